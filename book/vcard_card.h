#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace folkroll {

// A card as a list of content lines, independent of the vCard version it came in or goes out as.
// Text is UTF-8.

// One parameter: NAME=value,value. Names are held in capitals; values without quotes or ^ escapes.
struct VCardParameter {
  std::string name;
  std::vector<std::string> values;

  bool operator==(const VCardParameter&) const = default;
};

// One property: group.NAME;params:value. The value is held escaped, as a vCard 4.0 line carries
// it (\\ \, \; \n, never a line break), so properties the program does not understand go back out
// exactly as they came; Text() and Components() give it unescaped.
struct VCardProperty {
  std::string group;  // as written ("item1"), empty when there is none
  std::string name;   // in capitals
  std::vector<VCardParameter> parameters;
  std::string value;  // escaped

  bool operator==(const VCardProperty&) const = default;

  // The values of every parameter of that name (any letter case), in order.
  std::vector<std::string> ParameterValues(std::string_view name) const;
  // True when a parameter of that name holds value (both in any letter case).
  bool HasParameterValue(std::string_view name, std::string_view value) const;
  // True when a TYPE parameter holds type (any letter case), "TYPE=home,fax" and
  // "TYPE=home;TYPE=fax" alike.
  bool HasType(std::string_view type) const { return HasParameterValue("TYPE", type); }
  // The value as one text, every escape resolved.
  std::string Text() const;
  // A structured value (N, ADR): its ;-separated components, each a list of ,-separated values,
  // escapes resolved.
  std::vector<std::vector<std::string>> Components() const;
};

// One card: BEGIN, VERSION and END are not kept as properties.
struct VCard {
  std::string version;  // "2.1", "3.0" or "4.0"
  std::vector<VCardProperty> properties;

  bool operator==(const VCard&) const = default;
};

enum class VCardVersion { k40, k30 };

// Escapes text for a value: backslash, comma, semicolon and line breaks (CR LF, CR or LF: \n).
std::string EscapeVCardText(std::string_view text);
// EscapeVCardText appended to out.
void AppendEscapedVCardText(std::string& out, std::string_view text);
// Hands each value of a structured value (N, ADR), its escapes resolved, to onValue with the
// number of its component, in order: every component has at least one value, maybe empty.
void VisitVCardComponents(std::string_view value,
                          const std::function<void(std::size_t, std::string_view)>& onValue);
// A structured value from its components, each a list of values.
std::string JoinVCardComponents(const std::vector<std::vector<std::string>>& components);

// True when two names of properties, parameters or groups are the same, letter case ignored.
// Compared many times for each card read: names mostly come in one spelling, so letters are
// brought to capitals only where they differ.
inline bool SameVCardName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace folkroll
