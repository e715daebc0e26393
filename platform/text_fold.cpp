#include "platform/text_fold.h"

#include <QChar>
#include <QList>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace folkroll {

namespace {

// Letters that keep their look under decomposition, in their case-folded form, and how a search
// spells them.
constexpr std::array<std::pair<char32_t, const char*>, 9> kSpelledOut = {{
    {U'ß', "ss"},
    {U'æ', "ae"},
    {U'ø', "o"},
    {U'ł', "l"},
    {U'đ', "d"},
    {U'ð', "d"},
    {U'œ', "oe"},
    {U'þ', "th"},
    {U'ı', "i"},
}};

// The length of the UTF-8 sequence that lead starts, or 0 for a byte that starts none.
int SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The character of the well-formed sequence at text[at], or -1.
long DecodeAt(std::string_view text, std::size_t at, int length) {
  if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return -1;
  const auto lead = static_cast<unsigned char>(text[at]);
  long character = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return -1;
    character = (character << 6) | (next & 0x3F);
  }
  // Overlong forms and surrogates are no characters.
  static constexpr std::array<long, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
  if (character < kSmallest[static_cast<std::size_t>(length)]) return -1;
  if (character >= 0xD800 && character <= 0xDFFF) return -1;
  return character;
}

constexpr char FoldAscii(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return ' ';
  return c;
}

// ASCII, most of a book, is folded through a table. The zero byte, which no text holds, stays:
// it keeps texts apart that are folded in one piece.
constexpr std::array<char, 128> kAscii = [] {
  std::array<char, 128> table{};
  for (std::size_t c = 1; c < table.size(); ++c) table[c] = FoldAscii(static_cast<char>(c));
  return table;
}();

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x80 * kEachByte;

// 0x01 in each byte whose high bit is set in mask.
constexpr std::uint64_t Ones(std::uint64_t mask) {
  return mask >> 7;
}

// FoldAscii for eight bytes below 0x80 at once. Adding a byte below 0x80 to one not above 0x80
// cannot carry into the next byte, so the high bit of each sum tells about one byte alone.
constexpr std::uint64_t FoldAsciiWord(std::uint64_t word) {
  const std::uint64_t fromA = (word + (0x80 - 'A') * kEachByte) & kHighBits;
  const std::uint64_t pastZ = (word + (0x80 - 'Z' - 1) * kEachByte) & kHighBits;
  const std::uint64_t fromBlank = (word + (0x80 - ' ') * kEachByte) & kHighBits;
  const std::uint64_t nonZero = (word + 0x7F * kEachByte) & kHighBits;
  const std::uint64_t del = (word + kEachByte) & kHighBits;
  const std::uint64_t capital = fromA & ~pastZ;
  // The zero byte stays; the other control characters become blanks.
  const std::uint64_t control = (~fromBlank & nonZero & kHighBits) | del;
  word += Ones(capital) * ('a' - 'A');
  return (word & ~(Ones(control) * 0xFF)) | (Ones(control) * ' ');
}

// The folding of one character outside ASCII, as UTF-8.
std::string FoldCharacter(char32_t character) {
  const QString decomposed =
      QString::fromUcs4(&character, 1).normalized(QString::NormalizationForm_KD);
  QString kept;
  for (const char32_t part : decomposed.toUcs4()) {
    if (QChar::category(part) == QChar::Mark_NonSpacing) continue;
    kept.append(QString::fromUcs4(&part, 1));
  }
  std::string out;
  for (const char32_t part : kept.toCaseFolded().toUcs4()) {
    const char* spelled = nullptr;
    for (const auto& [letter, spelling] : kSpelledOut)
      if (letter == part) spelled = spelling;
    if (spelled != nullptr) {
      out += spelled;
    } else if (part < 0x80) {
      out += FoldAscii(static_cast<char>(part));
    } else if (QChar::isSpace(part)) {
      out += ' ';
    } else {
      out += QString::fromUcs4(&part, 1).toUtf8().toStdString();
    }
  }
  return out;
}

}  // namespace

QString FoldText(const QString& text) {
  // A zero character, which only a pasted query can hold, is a control character like the others.
  const QByteArray utf8 = QString(text).replace(QChar(u'\0'), u' ').toUtf8();
  return QString::fromStdString(TextFolder().Folded(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

void TextFolder::AppendFolded(std::string_view utf8, std::string& out) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    // Runs of ASCII, most of a book, are folded straight into place, eight bytes at a time where
    // they come whole, then through the table: their folding is as long as they are.
    const std::size_t start = out.size();
    out.resize(start + utf8.size() - at);
    char* to = out.data() + start;
    for (std::uint64_t word; at + 8 <= utf8.size(); at += 8, to += 8) {
      std::memcpy(&word, utf8.data() + at, 8);
      if ((word & kHighBits) != 0) break;
      word = FoldAsciiWord(word);
      std::memcpy(to, &word, 8);
    }
    for (; at < utf8.size(); ++at) {
      const auto c = static_cast<unsigned char>(utf8[at]);
      if (c >= 0x80) break;
      *to++ = kAscii[c];
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    if (at == utf8.size()) break;
    const int length = SequenceLength(static_cast<unsigned char>(utf8[at]));
    const long character = DecodeAt(utf8, at, length);
    if (character < 0) {
      out += utf8[at];
      ++at;
      continue;
    }
    out += FoldedCharacter(static_cast<char32_t>(character));
    at += static_cast<std::size_t>(length);
  }
}

const std::string& TextFolder::FoldedCharacter(char32_t character) {
  const auto found = folded_.find(character);
  if (found != folded_.end()) return found->second;
  return folded_.emplace(character, FoldCharacter(character)).first->second;
}

}  // namespace folkroll
