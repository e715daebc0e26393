#include "book/vcard_card.h"

#include <array>
#include <cstddef>
#include <functional>

namespace folkroll {

namespace {

// Appends what the escape of next (the character after a backslash) stands for. An unknown escape
// keeps its backslash: older programs write Windows paths without doubling it.
void AppendEscaped(std::string& out, char next) {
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

// Resolves the escapes of a value; the plain runs between escapes go in whole.
std::string Unescape(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  std::size_t run = 0;
  // A backslash that ends the value stays as it is.
  for (std::size_t slash = raw.find('\\');
       slash != std::string_view::npos && slash + 1 < raw.size(); slash = raw.find('\\', run)) {
    out.append(raw.substr(run, slash - run));
    AppendEscaped(out, raw[slash + 1]);
    run = slash + 2;
  }
  out.append(raw.substr(run));
  return out;
}

}  // namespace

std::vector<std::string> VCardProperty::ParameterValues(std::string_view parameterName) const {
  std::vector<std::string> values;
  for (const VCardParameter& parameter : parameters)
    if (SameVCardName(parameter.name, parameterName))
      values.insert(values.end(), parameter.values.begin(), parameter.values.end());
  return values;
}

bool VCardProperty::HasParameterValue(std::string_view parameterName,
                                      std::string_view value) const {
  for (const VCardParameter& parameter : parameters) {
    if (!SameVCardName(parameter.name, parameterName)) continue;
    for (const std::string& held : parameter.values)
      if (SameVCardName(held, value)) return true;
  }
  return false;
}

std::string VCardProperty::Text() const {
  return Unescape(value);
}

void VisitVCardComponents(std::string_view value,
                          const std::function<void(std::size_t, std::string_view)>& onValue) {
  // One pass: a separator that a backslash escapes is part of the text. The plain runs between
  // separators and escapes go in whole; a value without escapes is handed over as it stands.
  std::string unescaped;
  bool escaped = false;
  std::size_t component = 0;
  std::size_t start = 0;  // of the value
  std::size_t run = 0;    // of the plain run since the last escape
  auto end = [&](std::size_t at) {
    if (!escaped) {
      onValue(component, value.substr(start, at - start));
      return;
    }
    unescaped.append(value.substr(run, at - run));
    onValue(component, unescaped);
    unescaped.clear();
    escaped = false;
  };
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      if (!escaped)
        unescaped.assign(value.substr(start, i - start));
      else
        unescaped.append(value.substr(run, i - run));
      escaped = true;
      AppendEscaped(unescaped, value[++i]);
      run = i + 1;
    } else if (c == ';' || c == ',') {
      end(i);
      if (c == ';') ++component;
      start = run = i + 1;
    }
  }
  end(value.size());
}

std::vector<std::vector<std::string>> VCardProperty::Components() const {
  std::vector<std::vector<std::string>> components;
  // Room for the components of an address.
  components.reserve(7);
  VisitVCardComponents(value, [&components](std::size_t component, std::string_view text) {
    if (component == components.size()) components.emplace_back();
    components.back().emplace_back(text);
  });
  return components;
}

namespace {

// The characters a value escapes, looked up rather than compared one by one: every byte of every
// value written passes here.
constexpr auto kSpecial = [] {
  std::array<bool, 256> special{};
  for (const unsigned char c : {'\\', ',', ';', '\r', '\n'}) special[c] = true;
  return special;
}();

bool IsSpecial(char c) {
  return kSpecial[static_cast<unsigned char>(c)];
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
