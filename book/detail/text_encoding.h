#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folkroll::detail {

// How a book file's characters are stored as bytes.
struct TextEncoding {
  enum class Kind { kUtf8, kUtf16, kEightBit };
  Kind kind = Kind::kUtf8;
  // UTF-16: the byte order, and whether the name ("UTF-16LE", "UTF-16BE") fixes it.
  bool bigEndian = false;
  bool fixedOrder = false;
  // The bytes start with a byte order mark.
  bool byteOrderMark = false;
  // 8-bit only: the name iconv knows the encoding by.
  std::string iconvName;
  // The name as a declaration spells it, for messages.
  std::string name;

  bool operator==(const TextEncoding&) const = default;
};

// The encoding an XML declaration names (letter case ignored; empty means UTF-8), or nothing when
// books in that encoding are not supported.
std::optional<TextEncoding> EncodingNamed(std::string_view name);

// A book file's bytes as UTF-8. On failure, error holds the reason and text the characters read
// before the fault, so that the fault's line can be shown.
struct DecodedText {
  std::string text;
  TextEncoding encoding;
  std::string error;
};

// Reads bytes in the encoding a byte order mark shows, else the one the XML declaration names,
// else UTF-8; every byte must be valid in that encoding.
DecodedText DecodeBookBytes(std::string_view bytes);

// The encoding DecodeBookBytes gives UTF-8 bytes without a byte order mark.
TextEncoding PlainUtf8Encoding();
// True when DecodeBookBytes would take bytes as they are, without a fault: UTF-8 without a byte
// order mark or a NUL, whose declaration names no other encoding. Such bytes are parsed in place.
// With references, the offsets of every "&#" are added to it on the same pass (all of them when
// the answer is true).
bool IsPlainUtf8Book(std::string_view bytes, std::vector<std::size_t>* references = nullptr);

// Encodes UTF-8 text. A character an 8-bit encoding lacks is written as a character reference
// (&#NNN;), which is only correct in character data and attribute values; callers make sure that
// names, comments and the like hold no such character (see FirstUnencodable).
std::string EncodeBookText(std::string_view text, const TextEncoding& encoding);

// The first character of text that encoding cannot store, or nothing.
std::optional<char32_t> FirstUnencodable(std::string_view text, const TextEncoding& encoding);

// Reads the character at pos and moves pos past it; nothing (pos unchanged) on a byte that does not
// start a valid UTF-8 sequence (overlong forms and surrogates are invalid).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos);

void AppendUtf8(std::string& out, char32_t codePoint);

// True when every byte of text belongs to a valid UTF-8 sequence.
bool IsValidUtf8(std::string_view text);

// Bytes in the character set a vCard names (UTF-8, ISO-8859-n, windows-125n, US-ASCII; letter case
// ignored) as UTF-8; nothing when the set is another or a byte is not valid in it.
std::optional<std::string> CharsetToUtf8(std::string_view bytes, std::string_view charset);

}  // namespace folkroll::detail
