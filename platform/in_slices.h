#pragma once

// The window's passes over many items share the book's helper for running on all cores.
#include "book/in_slices.h"
