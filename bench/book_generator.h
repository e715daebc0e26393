#pragma once

#include <cstdint>
#include <string>

namespace folkroll::bench {

// A book file of persons as the program writes one (declaration line, then the root element with
// no whitespace between elements), shaped like a real contact book: 1 to 3 addresses per person,
// 1 or 2 street and phone lines, names with letters outside ASCII and in mixed letter case, some
// values holding "<" and "&", some blank fields (one space, empty or missing) and some persons
// with equal names. The same persons and seed always give the same bytes.
std::string GenerateBook(int persons, std::uint64_t seed);

// Writes GenerateBook(persons, seed) to path; throws std::runtime_error when it cannot.
void WriteBook(const std::string& path, int persons, std::uint64_t seed);

}  // namespace folkroll::bench
