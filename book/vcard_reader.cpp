#include "book/vcard_reader.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "book/book_error.h"
#include "book/detail/text_encoding.h"

namespace folkroll {

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The first of the characters at or after pos; npos when there is none. The library's
// find_first_of looks each character of the line up in the set with a call of its own.
std::size_t FindAnyOf(std::string_view line, std::string_view characters, std::size_t pos) {
  for (; pos < line.size(); ++pos)
    for (const char c : characters)
      if (line[pos] == c) return pos;
  return std::string_view::npos;
}

// RFC 6868: ^n is a line break, ^' a double quote, ^^ a caret; any other ^ stands for itself.
std::string DecodeCarets(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == 'n' || next == 'N') {
        out += '\n';
        ++i;
        continue;
      }
      if (next == '\'') {
        out += '"';
        ++i;
        continue;
      }
      if (next == '^') {
        out += '^';
        ++i;
        continue;
      }
    }
    // A carriage return alone inside a line is a line break, the only one a value can hold.
    out += text[i] == '\r' ? '\n' : text[i];
  }
  return out;
}

// The words a 2.1 card may write without a name: encodings, the rest are types.
bool IsEncodingWord(std::string_view word) {
  for (std::string_view encoding : {"QUOTED-PRINTABLE", "BASE64", "8BIT", "7BIT"})
    if (SameVCardName(word, encoding)) return true;
  return false;
}

// Adds one value as read. A TYPE value holding commas is a list, as TYPE="work,voice" in the
// standard's own examples and a bare 2.1 word such as HOME,VOICE.
void AppendValue(VCardParameter& parameter, std::string value) {
  if (std::string_view(parameter.name) != "TYPE" || value.find(',') == std::string::npos) {
    parameter.values.push_back(std::move(value));
    return;
  }
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t end = value.find(',', start);
    if (end == std::string::npos) end = value.size();
    parameter.values.push_back(value.substr(start, end - start));
    start = end + 1;
  }
}

// Parses ";NAME=value,value" pieces from pos up to the colon that ends them into parameters,
// whose elements keep their room from line to line; gives the colon's position, or npos when the
// line has none outside quotes.
std::size_t ParseParameters(std::string_view line, std::size_t pos,
                            std::vector<VCardParameter>& parameters) {
  std::size_t used = 0;
  auto next = [&](std::string_view name) -> VCardParameter& {
    if (used == parameters.size()) parameters.emplace_back();
    VCardParameter& parameter = parameters[used++];
    parameter.name.assign(name);
    parameter.values.clear();
    return parameter;
  };
  while (pos < line.size() && line[pos] == ';') {
    ++pos;
    const std::size_t nameEnd = FindAnyOf(line, "=;:", pos);
    if (nameEnd == std::string_view::npos) return std::string_view::npos;
    const std::string_view name = line.substr(pos, nameEnd - pos);
    pos = nameEnd;
    if (line[pos] != '=') {
      // A bare 2.1 parameter: TEL;HOME;VOICE, ADR;QUOTED-PRINTABLE.
      if (name.empty()) continue;
      if (IsEncodingWord(name)) {
        next("ENCODING").values.emplace_back(name);
      } else {
        AppendValue(next("TYPE"), DecodeCarets(name));
      }
      continue;
    }
    ++pos;
    VCardParameter& parameter = next(name);
    for (char& c : parameter.name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    while (true) {
      std::string value;
      if (pos < line.size() && line[pos] == '"') {
        const std::size_t close = line.find('"', pos + 1);
        if (close == std::string_view::npos) return std::string_view::npos;
        value = DecodeCarets(line.substr(pos + 1, close - pos - 1));
        pos = close + 1;
        // Anything between the closing quote and the next separator belongs to the value.
        const std::size_t end = FindAnyOf(line, ",;:", pos);
        if (end == std::string_view::npos) return std::string_view::npos;
        value += DecodeCarets(line.substr(pos, end - pos));
        pos = end;
      } else {
        const std::size_t end = FindAnyOf(line, ",;:", pos);
        if (end == std::string_view::npos) return std::string_view::npos;
        value = DecodeCarets(line.substr(pos, end - pos));
        pos = end;
      }
      AppendValue(parameter, std::move(value));
      if (line[pos] != ',') break;
      ++pos;
    }
  }
  parameters.resize(used);
  if (pos < line.size() && line[pos] == ':') return pos;
  return std::string_view::npos;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=' && i + 2 < text.size()) {
      const int high = HexDigit(text[i + 1]);
      const int low = HexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Line breaks in decoded text as the \n escape, so that a value never holds a line break.
std::string EscapeLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
    } else if (text[i] == '\n') {
      out += "\\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

bool IsQuotedPrintable(const VCardProperty& property) {
  return property.HasParameterValue("ENCODING", "QUOTED-PRINTABLE");
}

// The first value of the parameters of that name; null when there is none.
const std::string* FirstParameterValue(const VCardProperty& property, std::string_view name) {
  for (const VCardParameter& parameter : property.parameters)
    if (SameVCardName(parameter.name, name) && !parameter.values.empty())
      return &parameter.values.front();
  return nullptr;
}

// Removes the parameters of that name.
void DropParameters(VCardProperty& property, std::string_view name) {
  std::erase_if(property.parameters,
                [name](const VCardParameter& p) { return SameVCardName(p.name, name); });
}

// Resolves quoted-printable and CHARSET; gives an error text, or nothing. A plain value of a part
// whose bytes are all UTF-8 (allUtf8) needs no check of its own.
std::optional<std::string> DecodeValue(VCardProperty& property, bool allUtf8) {
  if (property.parameters.empty()) {
    if (!allUtf8 && !detail::IsValidUtf8(property.value)) return "the text is not valid UTF-8";
    return std::nullopt;
  }
  const bool quotedPrintable = IsQuotedPrintable(property);
  const std::string* named = FirstParameterValue(property, "CHARSET");
  if (!quotedPrintable && !named) {
    if (!allUtf8 && !detail::IsValidUtf8(property.value)) return "the text is not valid UTF-8";
    return std::nullopt;
  }
  std::string bytes =
      quotedPrintable ? DecodeQuotedPrintable(property.value) : std::move(property.value);
  const std::string charset = named ? *named : std::string("UTF-8");
  std::optional<std::string> text = detail::CharsetToUtf8(bytes, charset);
  if (!text) return "the text is not valid in the character set " + charset;
  property.value = EscapeLineBreaks(*text);
  if (quotedPrintable) DropParameters(property, "ENCODING");
  DropParameters(property, "CHARSET");
  return std::nullopt;
}

bool IsLineEndOrBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The physical lines of a part of the file, each without its line end.
class LineSource {
 public:
  LineSource(std::string_view bytes, int firstLine) : bytes_(bytes), number_(firstLine - 1) {}
  bool Next(std::string_view& line) {
    if (pos_ >= bytes_.size()) return false;
    const std::size_t end = bytes_.find('\n', pos_);
    const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    line = bytes_.substr(pos_, stop - pos_);
    if (line.ends_with('\r')) line.remove_suffix(1);
    pos_ = end == std::string_view::npos ? bytes_.size() : end + 1;
    ++number_;
    return true;
  }
  // The first byte of the next line, or 0 at the end.
  char PeekFirst() const { return pos_ < bytes_.size() ? bytes_[pos_] : '\0'; }
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  int Number() const { return number_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int number_;
};

// The part of a logical line before its value, in capitals, names a quoted-printable value.
bool HeadNamesQuotedPrintable(std::string_view line) {
  const std::size_t colon = line.find(':');
  return Upper(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

// Gives the next logical line: unfolded, with 2.1 soft line breaks joined. A line that continues
// on none is given where it lies in the file; the others are put together in joined.
bool NextLogicalLine(LineSource& source, std::string& joined, std::string_view& logical,
                     int& firstLine) {
  if (!source.Next(logical)) return false;
  firstLine = source.Number();
  bool copied = false;
  while (!source.AtEnd()) {
    const char next = source.PeekFirst();
    const bool folded = next == ' ' || next == '\t';
    if (!folded && !(logical.ends_with('=') && HeadNamesQuotedPrintable(logical))) break;
    if (!copied) {
      joined.assign(logical);
      copied = true;
    }
    std::string_view line;
    source.Next(line);
    if (folded) {
      joined.append(line.substr(1));
    } else {
      joined.pop_back();
      joined.append(line);
    }
    logical = joined;
  }
  return true;
}

[[noreturn]] void Fail(int line, const std::string& reason) {
  throw BookError("Line " + std::to_string(line) + ": " + reason);
}

bool IsKnownVersion(std::string_view version) {
  return version == "2.1" || version == "3.0" || version == "4.0";
}

}  // namespace

void ParseVCardLine(std::string_view line, VCardProperty& property) {
  const std::size_t nameEnd = FindAnyOf(line, ";:", 0);
  if (nameEnd == std::string_view::npos) throw BookError("a line without a colon");
  std::string_view name = line.substr(0, nameEnd);
  property.group.clear();
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
    property.group.assign(name.substr(0, dot));
    name.remove_prefix(dot + 1);
  }
  property.name.assign(name);
  for (char& c : property.name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::size_t colon = ParseParameters(line, nameEnd, property.parameters);
  if (colon == std::string_view::npos) throw BookError("a line without a colon");
  property.value.assign(line.substr(colon + 1));
}

VCardProperty ParseVCardLine(std::string_view line) {
  VCardProperty property;
  ParseVCardLine(line, property);
  return property;
}

std::vector<VCardFilePart> SplitVCardFile(std::string_view bytes, std::size_t parts) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::vector<VCardFilePart> cut;
  std::size_t start = 0;
  int firstLine = 1;
  for (std::size_t part = 1; part < parts; ++part) {
    // A part begins at a BEGIN:VCARD line that no line before it continues (the line before
    // does not end a quoted-printable value with =) and that continues on no line after it:
    // reading the parts one after the other then finds the cards, and the first fault, that
    // reading the whole file finds.
    const std::size_t target = bytes.size() * part / parts;
    std::size_t at = std::max(start, target > 0 ? target - 1 : 0);
    std::size_t begin = std::string_view::npos;
    while ((at = bytes.find("\nBEGIN:VCARD", at)) != std::string_view::npos) {
      const std::size_t lineEnd = at + 12;
      const std::size_t next = bytes.compare(lineEnd, 2, "\r\n") == 0 ? lineEnd + 2 : lineEnd + 1;
      const bool endsHere = next <= bytes.size() && (bytes[next - 1] == '\n') &&
                            (next == bytes.size() || (bytes[next] != ' ' && bytes[next] != '\t'));
      const bool continuesBefore =
          at > 0 &&
          (bytes[at - 1] == '=' || (bytes[at - 1] == '\r' && at > 1 && bytes[at - 2] == '='));
      if (endsHere && !continuesBefore) {
        begin = at + 1;
        break;
      }
      at = lineEnd;
    }
    if (begin == std::string_view::npos) break;
    const std::string_view piece = bytes.substr(start, begin - start);
    cut.push_back({piece, firstLine, false});
    firstLine += static_cast<int>(std::count(piece.begin(), piece.end(), '\n'));
    start = begin;
  }
  cut.push_back({bytes.substr(start), firstLine, cut.empty()});
  return cut;
}

void ReadVCardPart(const VCardFilePart& part, const std::function<void(VCard&)>& onCard) {
  LineSource source(part.bytes, part.firstLine);
  // Most files are UTF-8 throughout: checked once, their values need no check of their own.
  const bool allUtf8 = detail::IsValidUtf8(part.bytes);
  std::string joined;
  std::string_view logical;
  int lineNo = 0;
  // One card, emptied for each: its properties keep their room from card to card.
  VCard card;
  std::size_t used = 0;
  bool inCard = false;
  int cardLine = 0;
  bool any = false;
  VCardProperty property;
  while (NextLogicalLine(source, joined, logical, lineNo)) {
    if (IsLineEndOrBlank(logical)) continue;
    // Inside a card the line is read straight into the card's next property.
    if (inCard && used == card.properties.size()) card.properties.emplace_back();
    VCardProperty& line = inCard ? card.properties[used] : property;
    try {
      ParseVCardLine(logical, line);
    } catch (const BookError& error) {
      Fail(lineNo, error.what());
    }
    const bool begin = std::string_view(line.name) == "BEGIN" && SameVCardName(line.value, "VCARD");
    if (!inCard) {
      if (!begin) Fail(lineNo, "BEGIN:VCARD expected");
      card.version.clear();
      used = 0;
      inCard = true;
      cardLine = lineNo;
      any = true;
      continue;
    }
    if (begin) Fail(cardLine, "the card that begins here has no END:VCARD");
    if (std::string_view(line.name) == "END" && SameVCardName(line.value, "VCARD")) {
      card.properties.resize(used);
      onCard(card);
      inCard = false;
      continue;
    }
    if (std::string_view(line.name) == "VERSION") {
      if (!IsKnownVersion(line.value)) Fail(lineNo, "unknown vCard version " + line.value);
      card.version = line.value;
      continue;
    }
    if (const std::optional<std::string> fault = DecodeValue(line, allUtf8)) Fail(lineNo, *fault);
    ++used;
  }
  if (inCard) Fail(cardLine, "the card that begins here has no END:VCARD");
  if (!any && part.whole) Fail(1, "BEGIN:VCARD expected");
}

void ReadVCards(std::string_view bytes, const std::function<void(VCard&)>& onCard) {
  ReadVCardPart(SplitVCardFile(bytes, 1).front(), onCard);
}

std::vector<VCard> ReadVCardList(std::string_view bytes) {
  std::vector<VCard> cards;
  ReadVCards(bytes, [&cards](VCard& card) { cards.push_back(std::move(card)); });
  return cards;
}

int CheckVCards(std::string_view bytes) {
  int count = 0;
  ReadVCards(bytes, [&count](VCard&) { ++count; });
  return count;
}

}  // namespace folkroll
