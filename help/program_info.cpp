/*
 * Gives kProgramVersion its text from the build's FOLKROLL_VERSION definition.
 */
#include "help/program_info.h"

#ifndef FOLKROLL_VERSION
#error "FOLKROLL_VERSION must be defined by the build"
#endif

namespace folkroll {

const char kProgramVersion[] = FOLKROLL_VERSION;

}  // namespace folkroll
