#include "book/vcard_mapping.h"

#include <pugixml.hpp>

#include <charconv>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "book/book_error.h"
#include "book/detail/xml_names.h"
#include "book/folkroll_types.h"
#include "book/vcard_reader.h"
#include "book/vcard_writer.h"
#include "book/xml_text.h"

namespace folkroll {

namespace {

// The names of the properties a card's addresses are made of; a group holding one of them is an
// address.
constexpr std::string_view kAddressProperties[] = {
    "ADR", "TEL", "EMAIL", "URL", "TITLE", "ROLE", "NOTE", "REV", "X-ABLABEL", "X-FOLKROLL-COUNTY"};

// The group of our own that an address property goes in when it is kept with the person because
// its address had that field already. Its first group would, once the addresses are numbered
// afresh on export, name another address, which would take it on the next import.
constexpr char kKeptGroup[] = "FOLKROLL-KEPT";

// The parameter of a kept FN that records the names it went with: the FN comes back only while
// the names are still those.
constexpr char kNamesParameter[] = "X-FOLKROLL-NAMES";

bool IsAddressProperty(std::string_view name) {
  for (std::string_view known : kAddressProperties)
    if (name == known) return true;
  return false;
}

pugi::xml_node NodeOf(const IXMLNode& handle) {
  const pugi::xml_node node = handle.Node();
  if (!node) throw BookError("The person is not part of a book");
  return node;
}

// An element's name without its prefix: the book's fields match whatever namespace prefix
// they carry.
std::string_view LocalName(const char* name) {
  const char* local = name;
  const char* end = name;
  for (; *end; ++end)
    if (*end == ':') local = end + 1;
  return std::string_view(local, static_cast<std::size_t>(end - local));
}

// A field read only from the first element of its name; later ones are never read, as everywhere
// in the book.
template <typename Record>
struct SingleField {
  std::string_view name;
  std::string Record::*field;
};

// Reads child into the first of fields whose name it has, unless one of that name came before;
// true when it has one of the names.
template <typename Record, std::size_t N>
bool TakeFirst(pugi::xml_node child, std::string_view name, const SingleField<Record> (&fields)[N],
               Record& record, unsigned& seen) {
  static_assert(N <= sizeof(unsigned) * 8);
  for (std::size_t i = 0; i < N; ++i) {
    if (fields[i].name != name) continue;
    if (!(seen & (1u << i))) {
      seen |= 1u << i;
      record.*fields[i].field = detail::ElementText(child);
    }
    return true;
  }
  return false;
}

// Empties the fields that the element read had none of.
template <typename Record, std::size_t N>
void ClearUnseen(const SingleField<Record> (&fields)[N], Record& record, unsigned seen) {
  for (std::size_t i = 0; i < N; ++i)
    if (!(seen & (1u << i))) (record.*fields[i].field).clear();
}

constexpr SingleField<AddressRecord> kAddressFields[] = {
    {"Town", &AddressRecord::town},         {"State", &AddressRecord::state},
    {"County", &AddressRecord::county},     {"PostalCode", &AddressRecord::postalCode},
    {"Country", &AddressRecord::country},   {"Fax", &AddressRecord::fax},
    {"Email", &AddressRecord::email},       {"URL", &AddressRecord::url},
    {"Title", &AddressRecord::title},       {"Position", &AddressRecord::position},
    {"Comment", &AddressRecord::comment},   {"Modified", &AddressRecord::modified}};

constexpr SingleField<PersonRecord> kPersonFields[] = {
    {"FirstName", &PersonRecord::firstName}, {"Middle", &PersonRecord::middle},
    {"LastName", &PersonRecord::lastName},   {"Birthday", &PersonRecord::birthday},
    {"VCardProperties", &PersonRecord::kept}};

// Reads an address into record, whose strings keep their room from the address read before.
void ReadAddress(pugi::xml_node address, AddressRecord& record) {
  record.type = detail::FindAttribute(address, "AddrType").value();
  std::size_t streets = 0;
  std::size_t phones = 0;
  auto line = [](std::vector<std::string>& lines, std::size_t& used, pugi::xml_node child) {
    if (used == lines.size()) lines.emplace_back();
    lines[used++] = detail::ElementText(child);
  };
  unsigned seen = 0;
  for (pugi::xml_node child = address.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view name = LocalName(child.name());
    if (name == "Street") {
      line(record.streets, streets, child);
    } else if (name == "Phone") {
      line(record.phones, phones, child);
    } else {
      TakeFirst(child, name, kAddressFields, record, seen);
    }
  }
  record.streets.resize(streets);
  record.phones.resize(phones);
  ClearUnseen(kAddressFields, record, seen);
}

std::string JoinWithBlanks(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view part : parts) {
    if (IsBlankText(part)) continue;
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

std::string JoinWithCommas(const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    out += values[i];
  }
  return out;
}

// The name a card shows for the names, honorific prefix and suffix.
std::string FormattedName(const PersonRecord& person, const std::string& prefix,
                          const std::string& suffix) {
  return JoinWithBlanks({prefix, person.firstName, person.middle, person.lastName, suffix});
}

// A birthday that a card can carry as a date: ISO 8601 digits, with or without separators,
// "--MMDD" for one without year, a time of day after T.
bool IsDateShaped(std::string_view text) {
  if (text.empty()) return false;
  if (!(text.front() >= '0' && text.front() <= '9') && !text.starts_with("--")) return false;
  int digits = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c != '-' && c != ':' && c != 'T' && c != 'Z' && c != '+') {
      return false;
    }
  }
  return digits >= 4;
}

// Appends value as digits, at least width of them.
void AppendDigits(std::string& out, int value, int width) {
  char buffer[12];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  for (int pad = width - static_cast<int>(end - buffer); pad > 0; --pad) out += '0';
  out.append(buffer, end);
}

// A REV value: 20031127T101500.
void AppendTimestamp(std::string& out, const TDateTime& value) {
  AppendDigits(out, value.year, 4);
  AppendDigits(out, value.month, 2);
  AppendDigits(out, value.day, 2);
  out += 'T';
  AppendDigits(out, value.hour, 2);
  AppendDigits(out, value.minute, 2);
  AppendDigits(out, value.second, 2);
}

// A REV value (19961022T140000, 1996-10-22T14:00:00Z, 19961022) as a date and time; the zone is
// not converted. Nothing when it is not one.
std::optional<TDateTime> ParseTimestamp(std::string_view text) {
  std::string digits;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'T'; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits += text[i];
    } else if (text[i] != '-') {
      return std::nullopt;
    }
  }
  if (digits.size() != 8) return std::nullopt;
  std::string time;
  if (i < text.size()) {
    for (++i; i < text.size() && text[i] != 'Z' && text[i] != '+' && text[i] != '-'; ++i) {
      if (text[i] >= '0' && text[i] <= '9') {
        time += text[i];
      } else if (text[i] != ':') {
        return std::nullopt;
      }
    }
    if (time.size() != 6 && time.size() != 4 && time.size() != 2) return std::nullopt;
  }
  time.resize(6, '0');
  TDateTime value;
  value.year = std::stoi(digits.substr(0, 4));
  value.month = std::stoi(digits.substr(4, 2));
  value.day = std::stoi(digits.substr(6, 2));
  value.hour = std::stoi(time.substr(0, 2));
  value.minute = std::stoi(time.substr(2, 2));
  value.second = std::stoi(time.substr(4, 2));
  if (value.year < 1 || value.month < 1 || value.month > 12 || value.day < 1 || value.day > 31 ||
      value.hour > 23 || value.minute > 59 || value.second > 59)
    return std::nullopt;
  return value;
}

// The start of a content line: group.NAME, then ;TYPE= with types when there are any (plain
// words, written as they are).
void StartLine(std::string& lines, std::string_view group, std::string_view name,
               std::string_view types = {}) {
  if (!group.empty()) {
    lines += group;
    lines += '.';
  }
  lines += name;
  if (!types.empty()) {
    lines += ";TYPE=";
    lines += types;
  }
}

// A whole content line of text, escaped.
void AddTextLine(std::string& lines, std::string_view group, std::string_view name,
                 std::string_view text, std::string_view types = {}) {
  StartLine(lines, group, name, types);
  lines += ':';
  AppendEscapedVCardText(lines, text);
  lines += '\n';
}

// A line of text that a date-valued property carries instead of a date.
void AddTextValueLine(std::string& lines, std::string_view group, std::string_view name,
                      std::string_view text) {
  StartLine(lines, group, name);
  lines += ";VALUE=text:";
  AppendEscapedVCardText(lines, text);
  lines += '\n';
}

// Values of a structured value's component, escaped and separated by commas.
void AppendComponent(std::string& lines, const std::vector<std::string>& values) {
  bool first = true;
  for (const std::string& value : values) {
    if (!first) lines += ',';
    first = false;
    AppendEscapedVCardText(lines, value);
  }
}

std::vector<VCardProperty> KeptLines(const std::string& kept) {
  std::vector<VCardProperty> lines;
  std::size_t start = 0;
  while (start < kept.size()) {
    std::size_t end = kept.find('\n', start);
    if (end == std::string::npos) end = kept.size();
    std::string_view line = std::string_view(kept).substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    start = end + 1;
    if (line.empty()) continue;
    try {
      lines.push_back(ParseVCardLine(line));
    } catch (const BookError&) {
      // A line edited by hand into something that is no property has nothing to write back.
    }
  }
  return lines;
}

void AppendAddress(std::string& lines, const AddressRecord& address, int number,
                   const RegionalSettings& settings, int currentYear) {
  char groupBuffer[16] = "item";
  const char* groupEnd = std::to_chars(groupBuffer + 4, groupBuffer + sizeof groupBuffer, number).ptr;
  const std::string_view group(groupBuffer, static_cast<std::size_t>(groupEnd - groupBuffer));
  const std::string_view types = address.type == "Home"   ? "home"
                                 : address.type == "Work" ? "work"
                                                          : std::string_view();
  const std::size_t start = lines.size();
  bool typed = false;

  bool anyStreet = false;
  for (const std::string& street : address.streets) anyStreet = anyStreet || !IsBlankText(street);
  if (anyStreet || !IsBlankText(address.town) || !IsBlankText(address.state) ||
      !IsBlankText(address.postalCode) || !IsBlankText(address.country)) {
    StartLine(lines, group, "ADR", types);
    lines += ":;;";
    bool first = true;
    for (const std::string& street : address.streets) {
      if (IsBlankText(street)) continue;
      if (!first) lines += ',';
      first = false;
      AppendEscapedVCardText(lines, street);
    }
    for (const std::string* part :
         {&address.town, &address.state, &address.postalCode, &address.country}) {
      lines += ';';
      if (!IsBlankText(*part)) AppendEscapedVCardText(lines, *part);
    }
    lines += '\n';
    typed = true;
  }
  auto text = [&](std::string_view name, const std::string& value, bool withType) {
    if (IsBlankText(value)) return;
    AddTextLine(lines, group, name, value, withType ? types : std::string_view());
    typed = typed || (withType && !types.empty());
  };
  text("X-FOLKROLL-COUNTY", address.county, false);
  for (const std::string& phone : address.phones) text("TEL", phone, true);
  if (!IsBlankText(address.fax)) {
    AddTextLine(lines, group, "TEL", address.fax,
                types.empty() ? std::string_view("fax") : types == "home" ? "home,fax" : "work,fax");
  }
  text("EMAIL", address.email, true);
  text("URL", address.url, true);
  text("TITLE", address.title, false);
  text("ROLE", address.position, false);
  text("NOTE", address.comment, false);
  if (!IsBlankText(address.modified)) {
    std::optional<TDateTime> stamp;
    try {
      stamp = ParseDateTime(address.modified, settings, currentYear);
    } catch (const BookError&) {
    }
    if (stamp) {
      StartLine(lines, group, "REV");
      lines += ':';
      AppendTimestamp(lines, *stamp);
      lines += '\n';
    } else {
      AddTextValueLine(lines, group, "REV", address.modified);
    }
  }
  // The type goes as a label where TYPE cannot say it, or where no property carries the TYPE; an
  // address without any field still leaves its group behind.
  if (types.empty() || !typed || lines.size() == start)
    AddTextLine(lines, group, "X-ABLABEL", address.type);
}

// An X-ABLabel as the type it names; the label of another program's own types
// ("_$!<Home>!$_") without its marks.
std::string LabelType(const std::string& label) {
  if (label.starts_with("_$!<") && label.ends_with(">!$_") && label.size() >= 8)
    return label.substr(4, label.size() - 8);
  return label;
}

// An address being assembled from a card, with what is taken already.
struct AddressDraft {
  AddressRecord record;
  bool hasAdr = false;
  bool hasLabel = false;
  bool hasModified = false;
  std::string typeFromParameters;
};

std::string TypeOfParameters(const VCardProperty& property) {
  if (property.HasType("home")) return "Home";
  if (property.HasType("work")) return "Work";
  return {};
}

bool AllBlank(const std::vector<std::vector<std::string>>& parts) {
  for (const std::vector<std::string>& values : parts)
    for (const std::string& value : values)
      if (!IsBlankText(value)) return false;
  return true;
}

// Takes a value into a single field when the field is free; false when it is taken. A blank
// value is not written back, so it leaves the field free for the next.
bool TakeSingle(std::string& field, std::string value) {
  if (!IsBlankText(field)) return false;
  field = std::move(value);
  return true;
}

std::string PhoneNumber(const VCardProperty& property) {
  std::string number = property.Text();
  if (number.starts_with("tel:") || number.starts_with("TEL:")) number.erase(0, 4);
  return number;
}

// Fills the draft from one address property; false when its field is taken, so it is kept.
bool FillAddress(AddressDraft& draft, const VCardProperty& property,
                 const RegionalSettings& settings) {
  AddressRecord& address = draft.record;
  if (draft.typeFromParameters.empty()) draft.typeFromParameters = TypeOfParameters(property);
  const std::string& name = property.name;
  if (name == "ADR") {
    if (draft.hasAdr) return false;
    std::vector<std::vector<std::string>> parts = property.Components();
    // An ADR or REV without text is not written back, so it leaves room for one that has some.
    if (AllBlank(parts)) return true;
    draft.hasAdr = true;
    parts.resize(7);
    // A post office box and an extended address have no field; they lead the street lines.
    // A street value holding line breaks (CR LF, CR or LF, as they are written out) is as many
    // street lines.
    for (int part : {0, 1, 2}) {
      for (const std::string& value : parts[static_cast<std::size_t>(part)]) {
        std::size_t start = 0;
        while (start <= value.size()) {
          std::size_t end = value.find_first_of("\r\n", start);
          if (end == std::string::npos) end = value.size();
          if (end > start) address.streets.push_back(value.substr(start, end - start));
          start = end + (value.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
      }
    }
    address.town = JoinWithCommas(parts[3]);
    address.state = JoinWithCommas(parts[4]);
    address.postalCode = JoinWithCommas(parts[5]);
    address.country = JoinWithCommas(parts[6]);
    return true;
  }
  if (name == "TEL") {
    if (property.HasType("fax")) return TakeSingle(address.fax, PhoneNumber(property));
    address.phones.push_back(PhoneNumber(property));
    return true;
  }
  if (name == "EMAIL") return TakeSingle(address.email, property.Text());
  if (name == "URL") return TakeSingle(address.url, property.Text());
  if (name == "TITLE") return TakeSingle(address.title, property.Text());
  if (name == "ROLE")
    return TakeSingle(address.position, property.Text());
  if (name == "NOTE")
    return TakeSingle(address.comment, property.Text());
  if (name == "X-FOLKROLL-COUNTY")
    return TakeSingle(address.county, property.Text());
  if (name == "X-ABLABEL") {
    if (draft.hasLabel) return false;
    draft.hasLabel = true;
    address.type = LabelType(property.Text());
    return true;
  }
  if (name == "REV") {
    if (draft.hasModified) return false;
    if (IsBlankText(property.Text())) return true;
    draft.hasModified = true;
    const bool isText = property.HasParameterValue("VALUE", "text");
    const std::optional<TDateTime> stamp =
        isText ? std::nullopt : ParseTimestamp(property.Text());
    address.modified = stamp ? FormatDateTime(*stamp, settings) : property.Text();
    return true;
  }
  return false;
}

}  // namespace

bool IsBlankText(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

void ReadPersonRecord(const IXMLPersonType& person, PersonRecord& record) {
  const pugi::xml_node node = NodeOf(person);
  record.uid = detail::FindAttribute(node, "UID").value();
  std::size_t addresses = 0;
  unsigned seen = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view name = LocalName(child.name());
    if (name == "Address") {
      if (addresses == record.addresses.size()) record.addresses.emplace_back();
      ReadAddress(child, record.addresses[addresses++]);
    } else {
      TakeFirst(child, name, kPersonFields, record, seen);
    }
  }
  record.addresses.resize(addresses);
  ClearUnseen(kPersonFields, record, seen);
}

PersonRecord ReadPersonRecord(const IXMLPersonType& person) {
  PersonRecord record;
  ReadPersonRecord(person, record);
  return record;
}

void WritePersonRecord(const IXMLPersonType& person, const PersonRecord& record) {
  person.SetFirstName(record.firstName);
  person.SetMiddle(record.middle);
  person.SetLastName(record.lastName);
  person.SetBirthday(record.birthday);
  person.SetUID(record.uid);
  const IXMLAddressTypeList addresses = person.Address();
  addresses.Clear();
  for (const AddressRecord& address : record.addresses) {
    const IXMLAddressType item = addresses.Add();
    item.SetAddrType(address.type);
    // A new address is empty: its fields go in straight, in the order a new address has them.
    // Modified takes the text as the card gave it, which need not be a date of this program's
    // format.
    detail::DocumentTree& tree = item.Tree();
    const pugi::xml_node node = item.Node();
    auto field = [&](const char* name, const std::string& value) {
      detail::AppendTextElement(tree, node, name, value);
    };
    for (const std::string& street : address.streets) field("Street", street);
    field("Town", address.town);
    field("State", address.state);
    field("County", address.county);
    field("PostalCode", address.postalCode);
    for (const std::string& phone : address.phones) field("Phone", phone);
    field("Email", address.email);
    field("URL", address.url);
    field("Modified", address.modified);
    field("Title", address.title);
    field("Position", address.position);
    field("Fax", address.fax);
    field("Comment", address.comment);
    field("Country", address.country);
  }
  person.SetVCardProperties(record.kept);
}

void AppendNewPersonXml(const PersonRecord& record, std::string& xml) {
  using detail::AppendXmlText;
  using detail::AppendXmlTextElement;
  xml += "<Person UID=\"";
  AppendXmlText(xml, record.uid);
  xml += "\">";
  AppendXmlTextElement(xml, "FirstName", record.firstName);
  AppendXmlTextElement(xml, "Middle", record.middle);
  AppendXmlTextElement(xml, "LastName", record.lastName);
  AppendXmlTextElement(xml, "Birthday", record.birthday);
  for (const AddressRecord& address : record.addresses) {
    xml += "<Address AddrType=\"";
    AppendXmlText(xml, address.type);
    xml += "\">";
    for (const std::string& street : address.streets) AppendXmlTextElement(xml, "Street", street);
    AppendXmlTextElement(xml, "Town", address.town);
    AppendXmlTextElement(xml, "State", address.state);
    AppendXmlTextElement(xml, "County", address.county);
    AppendXmlTextElement(xml, "PostalCode", address.postalCode);
    for (const std::string& phone : address.phones) AppendXmlTextElement(xml, "Phone", phone);
    AppendXmlTextElement(xml, "Email", address.email);
    AppendXmlTextElement(xml, "URL", address.url);
    AppendXmlTextElement(xml, "Modified", address.modified);
    AppendXmlTextElement(xml, "Title", address.title);
    AppendXmlTextElement(xml, "Position", address.position);
    AppendXmlTextElement(xml, "Fax", address.fax);
    AppendXmlTextElement(xml, "Comment", address.comment);
    AppendXmlTextElement(xml, "Country", address.country);
    xml += "</Address>";
  }
  if (!record.kept.empty()) AppendXmlTextElement(xml, "VCardProperties", record.kept);
  xml += "</Person>";
}

void AppendCardLines(const PersonRecord& person, const RegionalSettings& settings, int currentYear,
                     std::string& lines) {
  std::vector<VCardProperty> kept = KeptLines(person.kept);
  const VCardProperty* keptN = nullptr;
  const VCardProperty* keptFN = nullptr;
  for (const VCardProperty& line : kept) {
    if (line.name == "N" && !keptN) keptN = &line;
    if (line.name == "FN" && !keptFN) keptFN = &line;
  }

  // The honorific prefixes and suffixes have no field: they come back from a kept N.
  std::vector<std::vector<std::string>> honorifics;
  if (keptN) {
    honorifics = keptN->Components();
    honorifics.resize(5, {""});
    honorifics.erase(honorifics.begin(), honorifics.begin() + 3);
  }
  const std::string prefix = honorifics.empty() ? std::string() : JoinWithCommas(honorifics[0]);
  const std::string suffix = honorifics.empty() ? std::string() : JoinWithCommas(honorifics[1]);
  const std::string formatted = FormattedName(person, prefix, suffix);

  if (!person.uid.empty()) AddTextLine(lines, {}, "UID", person.uid);
  bool fnWritten = false;
  if (keptFN) {
    const std::vector<std::string> namesThen = keptFN->ParameterValues(kNamesParameter);
    if (!namesThen.empty() && namesThen.front() == formatted) {
      VCardProperty fn = *keptFN;
      std::erase_if(fn.parameters, [](const VCardParameter& p) {
        return SameVCardName(p.name, kNamesParameter);
      });
      AppendVCardLine(lines, fn);
      lines += '\n';
      fnWritten = true;
    }
  }
  if (!fnWritten) AddTextLine(lines, {}, "FN", formatted);
  lines += "N:";
  for (const std::string* name : {&person.lastName, &person.firstName, &person.middle}) {
    if (!IsBlankText(*name)) AppendEscapedVCardText(lines, *name);
    lines += ';';
  }
  if (honorifics.empty()) {
    lines += ';';
  } else {
    AppendComponent(lines, honorifics[0]);
    lines += ';';
    AppendComponent(lines, honorifics[1]);
  }
  lines += '\n';
  if (!IsBlankText(person.birthday)) {
    if (IsDateShaped(person.birthday)) {
      lines += "BDAY:";
      lines += person.birthday;
      lines += '\n';
    } else {
      AddTextValueLine(lines, {}, "BDAY", person.birthday);
    }
  }
  int number = 0;
  for (const AddressRecord& address : person.addresses)
    AppendAddress(lines, address, ++number, settings, currentYear);
  for (const VCardProperty& line : kept) {
    if (line.name == "N" || line.name == "FN") continue;
    AppendVCardLine(lines, line);
    lines += '\n';
  }
}

VCard CardOfPerson(const PersonRecord& person, const RegionalSettings& settings) {
  std::string lines;
  AppendCardLines(person, settings, CurrentYear(), lines);
  VCard card;
  card.version = "4.0";
  std::size_t start = 0;
  while (start < lines.size()) {
    const std::size_t end = lines.find('\n', start);
    card.properties.push_back(ParseVCardLine(std::string_view(lines).substr(start, end - start)));
    start = end + 1;
  }
  return card;
}

PersonRecord PersonOfCard(const VCard& card, const RegionalSettings& settings,
                          const TDateTime& today) {
  PersonRecord person;
  std::vector<std::string> keptLines;
  auto keep = [&keptLines](const VCardProperty& property) {
    keptLines.push_back(FormatVCardLine(property));
  };

  // Groups holding an address property are addresses; a card has a few, so a list serves.
  std::vector<std::string_view> addressGroups;
  auto isAddressGroup = [&addressGroups](std::string_view group) {
    for (std::string_view known : addressGroups)
      if (SameVCardName(known, group)) return true;
    return false;
  };
  for (const VCardProperty& property : card.properties)
    if (!property.group.empty() && IsAddressProperty(property.name) &&
        !SameVCardName(property.group, kKeptGroup) && !isAddressGroup(property.group))
      addressGroups.push_back(property.group);
  auto keepApart = [&keep](VCardProperty property) {
    property.group = kKeptGroup;
    keep(property);
  };

  // The draft each group began, and each type among the ungrouped properties ("" for Other).
  struct DraftKey {
    bool byType;
    std::string name;
    std::size_t draft;
  };
  std::vector<AddressDraft> drafts;
  std::vector<DraftKey> draftOf;
  std::vector<const VCardProperty*> untyped;
  auto findDraft = [&](bool byType, std::string_view name) -> AddressDraft* {
    for (const DraftKey& key : draftOf)
      if (key.byType == byType && SameVCardName(key.name, name)) return &drafts[key.draft];
    return nullptr;
  };
  auto draftFor = [&](bool byType, std::string_view name, const std::string& type) -> AddressDraft& {
    if (AddressDraft* found = findDraft(byType, name)) return *found;
    draftOf.push_back({byType, std::string(name), drafts.size()});
    AddressDraft& draft = drafts.emplace_back();
    draft.typeFromParameters = type;
    return draft;
  };

  // An address property with a type joins the address of that type, also one that a group
  // began: a second ADR of a type that already has one is then kept, as it was when the card
  // first came in ungrouped, so a card taken through the book twice comes out the same.
  auto DraftOfType = [&](const std::string& type) -> AddressDraft& {
    if (!findDraft(true, type)) {
      for (AddressDraft& draft : drafts)
        if (SameVCardName(draft.typeFromParameters, type)) return draft;
    }
    return draftFor(true, type, type);
  };

  const VCardProperty* n = nullptr;
  const VCardProperty* fn = nullptr;
  bool haveUid = false;
  bool haveBirthday = false;
  for (const VCardProperty& property : card.properties) {
    const std::string& name = property.name;
    if (name == "UID" && !haveUid) {
      haveUid = true;
      person.uid = property.Text();
    } else if (name == "N" && !n) {
      n = &property;
    } else if (name == "FN" && !fn) {
      fn = &property;
    } else if (name == "BDAY" && !haveBirthday) {
      haveBirthday = true;
      person.birthday = property.Text();
    } else if (SameVCardName(property.group, kKeptGroup)) {
      keep(property);
    } else if (IsAddressProperty(name) && !property.group.empty() &&
               isAddressGroup(property.group)) {
      if (!FillAddress(draftFor(false, property.group, {}), property, settings))
        keepApart(property);
    } else if (IsAddressProperty(name) && name != "REV" && name != "X-ABLABEL" &&
               name != "X-FOLKROLL-COUNTY") {
      const std::string type = TypeOfParameters(property);
      if (type.empty()) {
        untyped.push_back(&property);
      } else if (!FillAddress(DraftOfType(type), property, settings)) {
        keep(property);
      }
    } else {
      keep(property);
    }
  }
  for (const VCardProperty* property : untyped) {
    AddressDraft& draft = drafts.empty() ? draftFor(true, "", "Other") : drafts.front();
    if (!FillAddress(draft, *property, settings)) keep(*property);
  }

  std::vector<std::vector<std::string>> names;
  if (n) names = n->Components();
  names.resize(5, {""});
  person.lastName = JoinWithCommas(names[0]);
  person.firstName = JoinWithCommas(names[1]);
  person.middle = JoinWithCommas(names[2]);
  const std::string prefix = JoinWithCommas(names[3]);
  const std::string suffix = JoinWithCommas(names[4]);
  if (!prefix.empty() || !suffix.empty()) keep(*n);
  // A card of a firm or of a name that the program could not split: the formatted name, so that
  // the person has a name in the list.
  if (IsBlankText(person.lastName + person.firstName + person.middle + prefix + suffix) && fn)
    person.lastName = fn->Text();
  if (fn) {
    const std::string formatted = FormattedName(person, prefix, suffix);
    if (fn->Text() != formatted || !fn->parameters.empty()) {
      VCardProperty keptFn = *fn;
      keptFn.parameters.push_back({kNamesParameter, {formatted}});
      keep(keptFn);
    }
  }

  for (AddressDraft& draft : drafts) {
    if (!draft.hasLabel)
      draft.record.type = draft.typeFromParameters.empty() ? "Other" : draft.typeFromParameters;
    if (!draft.hasModified) draft.record.modified = FormatDateTime(today, settings);
    person.addresses.push_back(std::move(draft.record));
  }
  for (std::size_t i = 0; i < keptLines.size(); ++i) {
    if (i > 0) person.kept += '\n';
    person.kept += keptLines[i];
  }
  return person;
}

}  // namespace folkroll
