#include "book/vcard_writer.h"

#include <cstddef>
#include <string_view>

namespace folkroll {

namespace {

constexpr std::size_t kFoldOctets = 75;

bool NeedsQuotes(std::string_view value) {
  return value.find_first_of(",;:\"\r\n") != std::string_view::npos;
}

void AppendParameterValue(std::string& out, std::string_view value) {
  const bool quoted = NeedsQuotes(value);
  if (quoted) out += '"';
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '^') {
      out += "^^";
    } else if (c == '"') {
      out += "^'";
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      out += "^n";
    } else {
      out += c;
    }
  }
  if (quoted) out += '"';
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Appends one content line folded: at most 75 octets per line, the leading blank of a
// continuation counted, never inside a UTF-8 sequence.
void AppendFolded(std::string& out, std::string_view line) {
  std::size_t limit = kFoldOctets;
  bool first = true;
  while (true) {
    if (!first) out += ' ';
    if (line.size() <= limit) {
      out.append(line);
      out.append("\r\n");
      return;
    }
    std::size_t cut = limit;
    while (cut > 0 && IsContinuationByte(line[cut])) --cut;
    // A run of continuation bytes as long as a line is not UTF-8; it is cut where it stands.
    if (cut == 0) cut = limit;
    out.append(line.substr(0, cut));
    out.append("\r\n");
    line.remove_prefix(cut);
    first = false;
    limit = kFoldOctets - 1;
  }
}

}  // namespace

void AppendVCardLine(std::string& out, const VCardProperty& property) {
  // A name read after an empty group (". x") may start with a blank: without the dot its line
  // would read back as the continuation of the line before.
  const bool blankName = property.name.starts_with(' ') || property.name.starts_with('\t');
  if (!property.group.empty() || blankName) {
    out += property.group;
    out += '.';
  }
  out += property.name;
  for (const VCardParameter& parameter : property.parameters) {
    out += ';';
    out += parameter.name;
    out += '=';
    for (std::size_t i = 0; i < parameter.values.size(); ++i) {
      if (i > 0) out += ',';
      AppendParameterValue(out, parameter.values[i]);
    }
  }
  out += ':';
  out += property.value;
}

std::string FormatVCardLine(const VCardProperty& property) {
  std::string out;
  out.reserve(property.group.size() + property.name.size() + property.value.size() + 16);
  AppendVCardLine(out, property);
  return out;
}

void EndVCardLine(std::string& out, std::size_t lineStart) {
  if (out.size() - lineStart <= kFoldOctets) {
    out.append("\r\n", 2);
    return;
  }
  // Long lines are few: the line is taken out and folded back in.
  const std::string line = out.substr(lineStart);
  out.resize(lineStart);
  AppendFolded(out, line);
}

void AppendVCardBegin(std::string& out, VCardVersion version) {
  out.append(version == VCardVersion::k30 ? "BEGIN:VCARD\r\nVERSION:3.0\r\n"
                                          : "BEGIN:VCARD\r\nVERSION:4.0\r\n");
}

void AppendVCardEnd(std::string& out) {
  out.append("END:VCARD\r\n");
}

void WriteVCard(const VCard& card, VCardVersion version, detail::ByteSink& sink) {
  std::string out;
  AppendVCardBegin(out, version);
  for (const VCardProperty& property : card.properties) {
    const std::size_t start = out.size();
    AppendVCardLine(out, property);
    EndVCardLine(out, start);
  }
  AppendVCardEnd(out);
  sink.Write(out);
}

std::string VCardText(const VCard& card, VCardVersion version) {
  std::string out;
  detail::StringSink sink(out);
  WriteVCard(card, version, sink);
  return out;
}

}  // namespace folkroll
