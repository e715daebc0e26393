#include "book/vcard_card.h"

#include <cstddef>

namespace folkroll {

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Resolves the escapes of one piece of a value. An unknown escape keeps its backslash: older
// programs write Windows paths without doubling it.
std::string Unescape(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c != '\\' || i + 1 == raw.size()) {
      out += c;
      continue;
    }
    const char next = raw[++i];
    switch (next) {
      case 'n':
      case 'N':
        out += '\n';
        break;
      case '\\':
      case ',':
      case ';':
      case ':':
        out += next;
        break;
      default:
        out += '\\';
        out += next;
    }
  }
  return out;
}

// Splits raw at each separator that no backslash escapes; the pieces stay escaped.
std::vector<std::string_view> SplitUnescaped(std::string_view raw, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\') {
      ++i;
    } else if (raw[i] == separator) {
      pieces.push_back(raw.substr(start, i - start));
      start = i + 1;
    }
  }
  pieces.push_back(raw.substr(start));
  return pieces;
}

}  // namespace

bool SameVCardName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

std::vector<std::string> VCardProperty::ParameterValues(std::string_view parameterName) const {
  std::vector<std::string> values;
  for (const VCardParameter& parameter : parameters)
    if (SameVCardName(parameter.name, parameterName))
      values.insert(values.end(), parameter.values.begin(), parameter.values.end());
  return values;
}

bool VCardProperty::HasType(std::string_view type) const {
  for (const std::string& value : ParameterValues("TYPE"))
    if (SameVCardName(value, type)) return true;
  return false;
}

std::string VCardProperty::Text() const {
  return Unescape(value);
}

std::vector<std::vector<std::string>> VCardProperty::Components() const {
  std::vector<std::vector<std::string>> components;
  for (std::string_view component : SplitUnescaped(value, ';')) {
    std::vector<std::string>& values = components.emplace_back();
    for (std::string_view piece : SplitUnescaped(component, ',')) values.push_back(Unescape(piece));
  }
  return components;
}

namespace {

bool IsSpecial(char c) {
  return c == '\\' || c == ',' || c == ';' || c == '\r' || c == '\n';
}

}  // namespace

void AppendEscapedVCardText(std::string& out, std::string_view text) {
  std::size_t pos = 0;
  while (true) {
    // Plain runs go in whole: most text has nothing to escape.
    std::size_t special = pos;
    while (special < text.size() && !IsSpecial(text[special])) ++special;
    if (special == text.size()) {
      out.append(text.substr(pos));
      return;
    }
    out.append(text.substr(pos, special - pos));
    pos = special + 1;
    switch (text[special]) {
      case '\r':
        if (pos < text.size() && text[pos] == '\n') ++pos;
        [[fallthrough]];
      case '\n':
        out += "\\n";
        break;
      default:
        out += '\\';
        out += text[special];
    }
  }
}

std::string EscapeVCardText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  AppendEscapedVCardText(out, text);
  return out;
}

std::string JoinVCardComponents(const std::vector<std::vector<std::string>>& components) {
  std::string out;
  for (std::size_t c = 0; c < components.size(); ++c) {
    if (c > 0) out += ';';
    for (std::size_t v = 0; v < components[c].size(); ++v) {
      if (v > 0) out += ',';
      AppendEscapedVCardText(out, components[c][v]);
    }
  }
  return out;
}

}  // namespace folkroll
