#pragma once

#include <string_view>

namespace folkroll {

// True when word occurs in text. A search looks for a word of a few bytes in every person's texts
// on each keystroke; where the processor allows, sixteen places are tried at once by the word's
// first and last byte, and only the places where both fit are compared whole.
bool TextContains(std::string_view text, std::string_view word);

}  // namespace folkroll
