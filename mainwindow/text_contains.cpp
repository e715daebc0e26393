/*
 * Tests whether one byte string occurs in another. Where SSE2 is available, a prefilter on the
 * word's first and last bytes picks the candidate starts; otherwise a plain string_view search is
 * used.
 */
#include "mainwindow/text_contains.h"

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define FOLKROLL_HAS_SSE2 1
#endif

namespace folkroll {

bool TextContains(std::string_view text, std::string_view word) {
#ifdef FOLKROLL_HAS_SSE2
  const std::size_t length = word.size();
  // A word of one byte is found as fast by the library; a text shorter than a block has no block.
  constexpr std::size_t kBlock = 16;
  std::size_t at = 0;
  if (length >= 2) {
    const __m128i first = _mm_set1_epi8(word.front());
    const __m128i last = _mm_set1_epi8(word.back());
    // A block tries the 16 starts at..at+15 and reads up to at+length-2+16, so it must fit in
    // text. With 40 bytes and a word of 4, blocks start at 0 and 16, and the search below covers
    // the starts from 32.
    for (; at + length - 1 + kBlock <= text.size(); at += kBlock) {
      const char* start = text.data() + at;
      const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start));
      const __m128i lasts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + length - 1));
      auto places = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_and_si128(_mm_cmpeq_epi8(firsts, first), _mm_cmpeq_epi8(lasts, last))));
      for (; places != 0; places &= places - 1) {
        const auto place = static_cast<std::size_t>(std::countr_zero(places));
        // The first and last bytes already agree, so only the bytes between them are compared; a
        // word of two bytes has none.
        if (std::memcmp(start + place + 1, word.data() + 1, length - 2) == 0) return true;
      }
    }
  }
  return text.substr(at).find(word) != std::string_view::npos;
#else
  return text.find(word) != std::string_view::npos;
#endif
}

}  // namespace folkroll
