#include "platform/text_fold.h"

#include <QChar>
#include <QList>
#include <array>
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

// The character of the well-formed sequence of length bytes at text, or -1; a zero byte ends
// the sequence early.
long DecodeAt(const char* text, int length) {
  if (length == 0) return -1;
  const auto lead = static_cast<unsigned char>(text[0]);
  long character = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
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

// ASCII, most of a book, is folded through a table.
constexpr std::array<char, 128> kAscii = [] {
  std::array<char, 128> table{};
  for (std::size_t c = 0; c < table.size(); ++c) table[c] = FoldAscii(static_cast<char>(c));
  return table;
}();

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
  // A zero character, which only a pasted query can hold, is a control character like the others
  // and no end of the text.
  const QByteArray utf8 = QString(text).replace(QChar(u'\0'), u' ').toUtf8();
  std::string out;
  TextFolder().AppendFolded(utf8.constData(), out);
  return QString::fromStdString(out);
}

void TextFolder::AppendFolded(const char* utf8, std::string& out) {
  // The zero byte ends the text.
  const char* at = utf8;
  while (*at != '\0') {
    // A run of ASCII is copied whole and folded in place.
    const char* end = at;
    while (static_cast<unsigned char>(*end - 1) < 0x7F) ++end;
    if (end != at) {
      const std::size_t start = out.size();
      out.append(at, end);
      for (auto it = out.begin() + static_cast<std::ptrdiff_t>(start); it != out.end(); ++it)
        *it = kAscii[static_cast<unsigned char>(*it)];
      at = end;
      continue;
    }
    const auto c = static_cast<unsigned char>(*at);
    // A sequence ends at the zero byte at the latest, which is no continuation byte.
    const int length = SequenceLength(c);
    const long character = DecodeAt(at, length);
    if (character < 0) {
      out += *at;
      ++at;
      continue;
    }
    out += FoldedCharacter(static_cast<char32_t>(character));
    at += length;
  }
}

const std::string& TextFolder::FoldedCharacter(char32_t character) {
  const auto found = folded_.find(character);
  if (found != folded_.end()) return found->second;
  return folded_.emplace(character, FoldCharacter(character)).first->second;
}

}  // namespace folkroll
