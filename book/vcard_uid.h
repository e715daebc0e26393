#pragma once

#include <string>

namespace folkroll {

// A new random UID for a person's card: "urn:uuid:" and a version 4 UUID in small letters.
std::string NewVCardUID();

}  // namespace folkroll
