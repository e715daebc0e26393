/*
 * Finds how a book's bytes are encoded and turns them into UTF-8 text, with an error message at
 * the first byte that does not decode; EncodeBookText does the reverse. The encoding comes from a
 * byte order mark, from the UTF-16 pattern of "<?", or from the name in the XML declaration.
 * EncodingNamed maps a name to a TextEncoding, and DecodeBookBytes, CharsetToUtf8, EncodeBookText
 * and FirstUnencodable then branch on its kind. 8-bit encodings go through iconv by way of the
 * Iconv wrapper, while UTF-8 and UTF-16 are handled by hand with NextCodePoint and AppendUtf8.
 * ValidUtf8Length is the shared scanner: it skips plain ASCII a word at a time and, for
 * IsPlainUtf8Book, collects the offsets of character references as it goes.
 */
#include "book/detail/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>

#include "book/book_error.h"

namespace folkroll::detail {

namespace {

// Lowercases ASCII letters only; the cast to unsigned char keeps bytes above 0x7F from reaching
// tolower as negative values, which it does not accept.
std::string Lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

// Owns one iconv conversion descriptor; copying is deleted so that the descriptor is closed once,
// and only when opening it succeeded.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // iconv_open reports failure by returning (iconv_t)-1, so a converter for an unknown name is
  // kept but unusable.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // One conversion step; gives false with errno set when iconv stops early.
  bool Step(const char*& in, std::size_t& inLeft, std::string& out) {
    // Output goes through a fixed buffer, so one call writes at most 4096 bytes. For 10000 bytes
    // of ASCII the first call stops with E2BIG after 4096, leaves inLeft at 5904 and returns true,
    // and the caller calls again.
    char buffer[4096];
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    char* from = const_cast<char*>(in);  // iconv's interface is not const-correct
    const std::size_t result = iconv(cd_, &from, &inLeft, &to, &toLeft);
    // errno is saved at once and set again after the append, so the caller sees iconv's error
    // rather than whatever the string's allocation left.
    const int error = errno;
    in = from;
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    errno = error;
    // E2BIG only means the buffer is full, so it counts as progress. Any other stop (a sequence
    // that is invalid, incomplete or not representable) gives false, with in left at the byte
    // where conversion stopped.
    return result != static_cast<std::size_t>(-1) || error == E2BIG;
  }

 private:
  iconv_t cd_;
};

// The 8-bit encodings we read and write: ISO-8859-n, windows-125n and US-ASCII, which all keep
// ASCII as it is, so their XML declaration can be read before the encoding is known.
std::optional<std::string> EightBitIconvName(const std::string& lower) {
  // Accepts the three spellings with a number of one or two digits; "iso_8859-15" gives
  // "ISO-8859-15". The number is not checked here: EncodingNamed later asks iconv whether it can
  // open it.
  for (std::string_view prefix : {"iso-8859-", "iso8859-", "iso_8859-"}) {
    if (lower.starts_with(prefix)) {
      const std::string number = lower.substr(prefix.size());
      // Rejects "iso-8859-" with nothing after it, three digits such as "iso-8859-123", and any
      // non-digit such as "iso-8859-1a", without trying the other prefixes.
      if (number.empty() || number.size() > 2 ||
          !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
      return "ISO-8859-" + number;
    }
  }
  if (lower == "latin1") return "ISO-8859-1";
  // Exactly one digit from 0 to 8 must follow the prefix, so "cp1252" gives "WINDOWS-1252" while
  // "cp1259" and "windows-12520" give nothing.
  for (std::string_view prefix : {"windows-125", "cp125"}) {
    if (lower.starts_with(prefix) && lower.size() == prefix.size() + 1 && lower.back() >= '0' &&
        lower.back() <= '8')
      return std::string("WINDOWS-125") + lower.back();
  }
  if (lower == "us-ascii" || lower == "ascii") return "ASCII";
  return std::nullopt;
}

// The encoding name of an XML declaration at the start of ASCII-compatible bytes, or "".
std::string DeclaredEncodingName(std::string_view bytes) {
  // Only a declaration that starts the bytes and has whitespace after "<?xml" counts; the size
  // check keeps bytes[5] in range for input of exactly five bytes.
  if (!bytes.starts_with("<?xml") || bytes.size() < 6 ||
      !std::isspace(static_cast<unsigned char>(bytes[5])))
    return {};
  // Searching stops at "?>". Without one, find returns npos and substr keeps all the bytes, so an
  // unterminated declaration is still searched.
  const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  std::size_t pos = declaration.find("encoding");
  // A match counts only after whitespace, so an attribute such as "xencoding" is skipped. pos is
  // at least 5 here because the declaration starts with "<?xml", so pos - 1 stays in range.
  while (pos != std::string_view::npos &&
         !std::isspace(static_cast<unsigned char>(declaration[pos - 1])))
    pos = declaration.find("encoding", pos + 1);
  if (pos == std::string_view::npos) return {};
  // Moves past the eight letters of "encoding"; whitespace is allowed on both sides of the equals
  // sign.
  pos += 8;
  auto skipSpace = [&] {
    while (pos < declaration.size() && std::isspace(static_cast<unsigned char>(declaration[pos])))
      ++pos;
  };
  skipSpace();
  if (pos >= declaration.size() || declaration[pos] != '=') return {};
  ++pos;
  skipSpace();
  // For <?xml version="1.0" encoding = 'latin1'?> this reaches the single quote and returns
  // "latin1". Any malformed form gives "", which EncodingNamed takes as UTF-8.
  if (pos >= declaration.size() || (declaration[pos] != '"' && declaration[pos] != '\'')) return {};
  const char quote = declaration[pos++];
  const std::size_t end = declaration.find(quote, pos);
  if (end == std::string_view::npos) return {};
  return std::string(declaration.substr(pos, end - pos));
}

// kHighBits has the top bit of each of the eight bytes set, and kLowBits has the value 1 in each
// byte; multiplying kLowBits by a byte repeats that byte in every position.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;

// The bytes of word that stop a run of plain ASCII: those with the high bit set and, with
// stopAtNul, NUL. The lowest byte so marked is exact (the NUL test may also mark bytes after a
// NUL).
std::uint64_t StopBytes(std::uint64_t word, bool stopAtNul) {
  // Subtracting 1 from every byte sets the top bit of a byte that was 0, and masking with ~word
  // drops bytes whose own top bit was set. A borrow out of a zero byte can also mark the byte
  // above it, which is why only the lowest mark is exact.
  const std::uint64_t nulBytes = stopAtNul ? (word - kLowBits) & ~word : 0;
  // ORing in the word itself marks every byte with its high bit set, which either starts a
  // multibyte UTF-8 sequence or is invalid.
  return (word | nulBytes) & kHighBits;
}

// The bytes of word equal to byte; the lowest byte so marked is exact.
std::uint64_t BytesEqualTo(std::uint64_t word, unsigned char byte) {
  // XOR with the byte repeated eight times turns each matching byte into 0, which the same zero
  // test as in StopBytes then marks.
  const std::uint64_t differences = word ^ (kLowBits * byte);
  return (differences - kLowBits) & ~differences & kHighBits;
}

// The length of the longest start of bytes that is valid UTF-8 and, with stopAtNul, holds no NUL.
// Books are mostly ASCII: runs of it are skipped eight bytes at a time, with letters of two bytes
// in between. With references, the offset of every "&#" met on the way is added to it, so that
// the character references need no pass of their own.
std::size_t ValidUtf8Length(std::string_view bytes, bool stopAtNul,
                            std::vector<std::size_t>* references = nullptr) {
  const std::size_t size = bytes.size();
  const char* data = bytes.data();
  std::size_t pos = 0;
  while (pos < size) {
    // The word scan runs only on little-endian machines, where the lowest set bit of a loaded word
    // belongs to the first byte in memory; elsewhere every byte goes through the byte path below.
    if constexpr (std::endian::native == std::endian::little) {
      for (; pos + 8 <= size; pos += 8) {
        std::uint64_t word;
        // memcpy loads the eight bytes from any alignment.
        std::memcpy(&word, data + pos, sizeof word);
        const std::uint64_t stop =
            StopBytes(word, stopAtNul) | (references != nullptr ? BytesEqualTo(word, '&') : 0);
        if (stop != 0) {
          // countr_zero of the lowest mark, divided by 8, is the index of the stopping byte: a
          // mark at bit 23 moves pos forward by 2. The byte path below then handles that byte.
          pos += static_cast<std::size_t>(std::countr_zero(stop)) / 8;
          break;
        }
      }
      // Every byte so far was plain ASCII. Fewer than eight trailing bytes leave the word loop
      // with pos < size and are taken one at a time below.
      if (pos >= size) break;
    }
    const auto lead = static_cast<unsigned char>(data[pos]);
    // Without stopAtNul a NUL is an ordinary ASCII byte and passes through the next branch.
    if (lead == 0 && stopAtNul) return pos;
    if (lead < 0x80) {
      // Only an "&" directly followed by "#" is recorded. The word scan stops at every "&", so
      // none is missed between words.
      if (lead == '&' && references != nullptr && pos + 1 < size && data[pos + 1] == '#')
        references->push_back(pos);
      ++pos;
    } else if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < size &&
               (static_cast<unsigned char>(data[pos + 1]) & 0xC0) == 0x80) {
      pos += 2;
    } else if (!NextCodePoint(bytes, pos)) {
      return pos;
    }
  }
  return pos;
}

// The longest start of bytes that is valid UTF-8, for showing where a fault lies.
std::string ValidPrefix(std::string_view bytes) {
  // Scans without stopAtNul, so a NUL does not cut the prefix short.
  return std::string(bytes.substr(0, ValidUtf8Length(bytes, false)));
}

std::string InvalidBytes(const TextEncoding& encoding) {
  return "Invalid byte sequence for encoding " + encoding.name;
}

// The text keeps everything before the first invalid byte, and the error is set only when that cut
// is shorter than the input: "abc\xFF" gives "abc" and an error.
DecodedText DecodeUtf8(std::string_view bytes, TextEncoding encoding) {
  DecodedText result{ValidPrefix(bytes), std::move(encoding), {}};
  if (result.text.size() != bytes.size()) result.error = InvalidBytes(result.encoding);
  return result;
}

DecodedText DecodeUtf16(std::string_view bytes, TextEncoding encoding) {
  DecodedText result{{}, std::move(encoding), {}};
  const bool big = result.encoding.bigEndian;
  // Combines two bytes into one 16-bit unit in the encoding's byte order; the loop below keeps i +
  // 1 in range.
  auto unitAt = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(big ? (first << 8 | second) : (second << 8 | first));
  };
  std::size_t i = 0;
  // A trailing odd byte ends the loop with i one short of the size, which becomes an error below.
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t unit = unitAt(i);
    // A low surrogate with no high surrogate before it ends decoding.
    if (unit >= 0xDC00 && unit <= 0xDFFF) break;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A high surrogate needs the two bytes of a following unit; with fewer than four bytes left,
      // decoding stops there.
      if (i + 3 >= bytes.size()) break;
      const char32_t low = unitAt(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) break;
      // For D83D DE00 this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      // Skips the low unit here; the loop's own step skips the high one.
      i += 2;
    }
    AppendUtf8(result.text, unit);
  }
  // Every break leaves i at the unit that failed, so only a full pass makes i equal the size.
  if (i != bytes.size()) result.error = InvalidBytes(result.encoding);
  return result;
}

DecodedText DecodeEightBit(std::string_view bytes, TextEncoding encoding) {
  DecodedText result{{}, std::move(encoding), {}};
  // Converts from the encoding's iconv name to UTF-8. A converter that fails to open gives an
  // error with no text, but empty input gives neither.
  Iconv converter("UTF-8", result.encoding.iconvName.c_str());
  const char* in = bytes.data();
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    // Step returns true on a full buffer, so the loop runs until the input is used up or a byte
    // does not convert; text then holds what came before that byte.
    if (!converter.ok() || !converter.Step(in, inLeft, result.text)) {
      result.error = InvalidBytes(result.encoding);
      break;
    }
  }
  return result;
}

// Converts UTF-8 to an 8-bit encoding. Each character the encoding lacks goes to missing, which
// appends a stand-in and gives true, or gives false to stop the conversion.
std::string ToEightBit(std::string_view text, const std::string& iconvName,
                       const std::function<bool(char32_t, std::string&)>& missing) {
  std::string out;
  // Converting from UTF-8 makes iconv stop at each character the target lacks and at each byte
  // that is not UTF-8.
  Iconv converter(iconvName.c_str(), "UTF-8");
  // EncodingNamed only gives encodings iconv knows; without a converter every character would
  // turn into a reference, markup included.
  if (!converter.ok()) throw BookError("the encoding " + iconvName + " is not supported");
  const char* in = text.data();
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    // A true result only means the output buffer was full or the input ended; the loop condition
    // tells which.
    if (converter.Step(in, inLeft, out)) continue;
    // A character the encoding lacks (or a byte that is not UTF-8): hand it over and go on.
    std::size_t pos = static_cast<std::size_t>(in - text.data());
    const std::size_t start = pos;
    std::optional<char32_t> codePoint = NextCodePoint(text, pos);
    // A byte that begins no valid UTF-8 sequence is reported as U+FFFD and skipped alone, so
    // conversion always moves forward.
    if (!codePoint) {
      codePoint = U'\uFFFD';
      pos = start + 1;
    }
    // When missing gives false, out keeps the text converted so far and the rest of the input is
    // dropped.
    if (!missing(*codePoint, out)) break;
    in = text.data() + pos;
    inLeft = text.size() - pos;
  }
  return out;
}

// Writes one 16-bit unit as two bytes, high byte first for big-endian: 0xFEFF gives FE FF
// big-endian and FF FE little-endian. Units above 0xFFFF must be split into surrogates before they
// get here.
void AppendUtf16Unit(std::string& out, char32_t unit, bool big) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += big ? high : low;
  out += big ? low : high;
}

std::string ToUtf16(std::string_view text, const TextEncoding& encoding) {
  std::string out;
  // A UTF-8 sequence of n bytes gives at most 2n bytes of UTF-16, and the extra 2 leaves room for
  // a byte order mark.
  out.reserve(text.size() * 2 + 2);
  if (encoding.byteOrderMark) AppendUtf16Unit(out, 0xFEFF, encoding.bigEndian);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::optional<char32_t> codePoint = NextCodePoint(text, pos);
    if (!codePoint) {
      codePoint = U'\uFFFD';  // only text that was never valid UTF-8 gets here
      ++pos;
    }
    // Code points beyond 16 bits become a surrogate pair: for U+1F600, rest is 0xF600, giving D83D
    // and DE00.
    if (*codePoint >= 0x10000) {
      const char32_t rest = *codePoint - 0x10000;
      AppendUtf16Unit(out, 0xD800 + (rest >> 10), encoding.bigEndian);
      AppendUtf16Unit(out, 0xDC00 + (rest & 0x3FF), encoding.bigEndian);
    } else {
      AppendUtf16Unit(out, *codePoint, encoding.bigEndian);
    }
  }
  return out;
}

// Builds a UTF-16 encoding for DecodeBookBytes; the name is "UTF-16" whichever the byte order.
TextEncoding Utf16(bool bigEndian, bool byteOrderMark) {
  TextEncoding encoding;
  encoding.kind = TextEncoding::Kind::kUtf16;
  encoding.bigEndian = bigEndian;
  encoding.byteOrderMark = byteOrderMark;
  encoding.name = "UTF-16";
  return encoding;
}

}  // namespace

// Names are matched without regard to case. The encoding keeps the spelling it was given, and an
// empty name is recorded as "UTF-8".
std::optional<TextEncoding> EncodingNamed(std::string_view name) {
  const std::string lower = Lower(name);
  TextEncoding encoding;
  encoding.name = name.empty() ? "UTF-8" : std::string(name);
  // An empty name and both UTF-8 spellings return the encoding with only its name set.
  if (lower.empty() || lower == "utf-8" || lower == "utf8") return encoding;
  // Plain UTF-16 is written with a byte order mark, and its byte order is left at the default.
  if (lower == "utf-16" || lower == "utf16") {
    encoding.kind = TextEncoding::Kind::kUtf16;
    encoding.byteOrderMark = true;
    return encoding;
  }
  // The LE and BE forms fix the byte order and set no byte order mark.
  if (lower == "utf-16le" || lower == "utf-16be") {
    encoding.kind = TextEncoding::Kind::kUtf16;
    encoding.bigEndian = lower == "utf-16be";
    encoding.fixedOrder = true;
    return encoding;
  }
  const std::optional<std::string> iconvName = EightBitIconvName(lower);
  // An 8-bit name is accepted only when iconv can open a converter to it from UTF-8, so
  // "iso-8859-99" passes the name check but gives nullopt. The test converter is closed at once.
  if (!iconvName || !Iconv(iconvName->c_str(), "UTF-8").ok()) return std::nullopt;
  encoding.kind = TextEncoding::Kind::kEightBit;
  encoding.iconvName = *iconvName;
  return encoding;
}

TextEncoding PlainUtf8Encoding() {
  TextEncoding utf8;
  utf8.name = "UTF-8";
  return utf8;
}

// Plain means the bytes can be used as they are: no byte order mark or UTF-16 pattern, a
// declaration naming no 8-bit encoding, and every byte valid UTF-8 with no NUL. references is
// filled during the scan, so it is complete only when the result is true.
bool IsPlainUtf8Book(std::string_view bytes, std::vector<std::size_t>* references) {
  if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
      bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("<\0?\0", 4)) ||
      bytes.starts_with(std::string_view("\0<\0?", 4)))
    return false;
  // A declaration naming UTF-16 still counts as plain here, matching DecodeBookBytes, which reads
  // such bytes as UTF-8.
  const std::optional<TextEncoding> encoding = EncodingNamed(DeclaredEncodingName(bytes));
  return encoding && encoding->kind != TextEncoding::Kind::kEightBit &&
         ValidUtf8Length(bytes, true, references) == bytes.size();
}

DecodedText DecodeBookBytes(std::string_view bytes) {
  auto startsWith = [&](std::string_view prefix) { return bytes.starts_with(prefix); };
  DecodedText result;
  // A UTF-8 byte order mark is stripped and recorded, so that EncodeBookText writes it again.
  if (startsWith("\xEF\xBB\xBF")) {
    TextEncoding utf8;
    utf8.name = "UTF-8";
    utf8.byteOrderMark = true;
    result = DecodeUtf8(bytes.substr(3), utf8);
  } else if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
    // FE FF means big-endian and FF FE little-endian; the mark is stripped and remembered.
    result = DecodeUtf16(bytes.substr(2), Utf16(bytes[0] == '\xFE', true));
  } else if (startsWith(std::string_view("<\0?\0", 4)) ||
             startsWith(std::string_view("\0<\0?", 4))) {
    // Without a mark, "<?" written as two UTF-16 units gives the byte order, and a leading NUL
    // byte means big-endian. These bytes are part of the text and stay.
    result = DecodeUtf16(bytes, Utf16(bytes[0] == '\0', false));
  } else {
    const std::string declared = DeclaredEncodingName(bytes);
    const std::optional<TextEncoding> encoding = EncodingNamed(declared);
    // An unknown name is reported together with the first line of the bytes, cut to their valid
    // UTF-8 start; the encoding is left at its default.
    if (!encoding) {
      const std::string prefix = ValidPrefix(bytes);
      return {prefix.substr(0, prefix.find_first_of("\r\n")),
              {},
              "Unsupported encoding \"" + declared + "\""};
    }
    if (encoding->kind == TextEncoding::Kind::kEightBit) {
      result = DecodeEightBit(bytes, *encoding);
    } else {
      // A declaration naming UTF-16 over bytes without a UTF-16 pattern: the bytes are UTF-8.
      result = DecodeUtf8(bytes, PlainUtf8Encoding());
    }
  }
  // XML text never holds U+0000; the parser would take it for the end of the text.
  if (const std::size_t nul = result.text.find('\0'); nul != std::string::npos) {
    // The text is cut at the first NUL. An earlier decoding error is kept in preference to this
    // one.
    result.text.resize(nul);
    if (result.error.empty()) result.error = "Invalid character U+0000";
  }
  return result;
}

bool IsValidUtf8(std::string_view text) {
  // Unlike IsPlainUtf8Book, NUL bytes count as valid here.
  return ValidUtf8Length(text, false) == text.size();
}

std::optional<std::string> CharsetToUtf8(std::string_view bytes, std::string_view charset) {
  const std::optional<TextEncoding> encoding = EncodingNamed(charset);
  // UTF-16 charsets are refused. An empty charset means UTF-8, and those bytes are only checked
  // and copied.
  if (!encoding || encoding->kind == TextEncoding::Kind::kUtf16) return std::nullopt;
  if (encoding->kind == TextEncoding::Kind::kUtf8) {
    if (!IsValidUtf8(bytes)) return std::nullopt;
    return std::string(bytes);
  }
  DecodedText decoded = DecodeEightBit(bytes, *encoding);
  // A partly decoded 8-bit text is never returned: any error gives nullopt.
  if (!decoded.error.empty()) return std::nullopt;
  return std::move(decoded.text);
}

std::string EncodeBookText(std::string_view text, const TextEncoding& encoding) {
  switch (encoding.kind) {
    case TextEncoding::Kind::kUtf8:
      // UTF-8 text goes out unchanged, behind a byte order mark only when the book was read with
      // one.
      return (encoding.byteOrderMark ? std::string("\xEF\xBB\xBF") : std::string()) +
             std::string(text);
    case TextEncoding::Kind::kUtf16:
      return ToUtf16(text, encoding);
    case TextEncoding::Kind::kEightBit:
      break;
  }
  // Characters the 8-bit encoding lacks become decimal character references, so U+20AC in
  // ISO-8859-1 is written as "&#8364;". The callback always gives true, so the whole text is
  // converted.
  return ToEightBit(text, encoding.iconvName, [](char32_t codePoint, std::string& out) {
    out += "&#" + std::to_string(static_cast<std::uint32_t>(codePoint)) + ";";
    return true;
  });
}

std::optional<char32_t> FirstUnencodable(std::string_view text, const TextEncoding& encoding) {
  // Only 8-bit encodings can lack characters, so UTF-8 and UTF-16 give nullopt.
  if (encoding.kind != TextEncoding::Kind::kEightBit) return std::nullopt;
  std::optional<char32_t> first;
  // The callback keeps the first missing code point and gives false to stop at once; the converted
  // text is thrown away. A byte that is not UTF-8 is reported as U+FFFD.
  ToEightBit(text, encoding.iconvName, [&first](char32_t codePoint, std::string&) {
    first = codePoint;
    return false;
  });
  return first;
}

// Decodes one UTF-8 sequence at pos. On success pos moves past it; on failure or at the end, pos
// is unchanged and nullopt is returned.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return text[pos++];
  int length = 0;
  char32_t codePoint = 0;
  char32_t minimum = 0;
  // Continuation bytes 0x80 to 0xBF, 0xC0 and 0xC1 (which only start overlong forms) and leads
  // above 0xF4 (beyond U+10FFFF) are all rejected. The lead's low bits start the value: for E2 82
  // AC it goes 0x2, then 0x82, then 0x20AC.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is rejected without reading past it.
  if (pos + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values above U+10FFFF (F4 90 80
  // 80) and surrogates (ED A0 80 gives 0xD800).
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return std::nullopt;
  pos += static_cast<std::size_t>(length);
  return codePoint;
}

// Encodes by bit layout alone, with no checks: 0x20AC gives E2 82 AC. Callers here pass code
// points from NextCodePoint or DecodeUtf16, which are already in range and not surrogates.
void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | codePoint >> 6);
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | codePoint >> 12);
    out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | codePoint >> 18);
    out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace folkroll::detail
