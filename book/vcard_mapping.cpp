#include "book/vcard_mapping.h"

#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "book/book_error.h"
#include "book/detail/field_walk.h"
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

// A field of a Person or an Address element: its name, whether only its first element is read,
// and the text or the list of lines of the record it goes to.
template <typename Record, typename Text>
struct RecordField {
  const char* name;
  bool single;
  Text Record::*text;
  std::vector<Text> Record::*lines;
};

template <typename Text>
using AddressField = RecordField<BasicAddressRecord<Text>, Text>;

template <typename Text>
using PersonField = RecordField<BasicPersonRecord<Text>, Text>;

template <typename Text, typename Record = BasicAddressRecord<Text>>
constexpr detail::FieldSet<AddressField<Text>, 14> kAddressFields(
    std::array<AddressField<Text>, 14>{{{"Street", false, nullptr, &Record::streets},
                                        {"Town", true, &Record::town, nullptr},
                                        {"State", true, &Record::state, nullptr},
                                        {"County", true, &Record::county, nullptr},
                                        {"PostalCode", true, &Record::postalCode, nullptr},
                                        {"Country", true, &Record::country, nullptr},
                                        {"Phone", false, nullptr, &Record::phones},
                                        {"Fax", true, &Record::fax, nullptr},
                                        {"Email", true, &Record::email, nullptr},
                                        {"URL", true, &Record::url, nullptr},
                                        {"Title", true, &Record::title, nullptr},
                                        {"Position", true, &Record::position, nullptr},
                                        {"Comment", true, &Record::comment, nullptr},
                                        {"Modified", true, &Record::modified, nullptr}}});

// Where the address element stands among the person's fields.
constexpr std::size_t kAddressField = 5;

template <typename Text, typename Record = BasicPersonRecord<Text>>
constexpr detail::FieldSet<PersonField<Text>, 6> kPersonFields(std::array<PersonField<Text>, 6>{
    {{"FirstName", true, &Record::firstName, nullptr},
     {"Middle", true, &Record::middle, nullptr},
     {"LastName", true, &Record::lastName, nullptr},
     {"Birthday", true, &Record::birthday, nullptr},
     {"VCardProperties", true, &Record::kept, nullptr},
     {"Address", false, nullptr, nullptr}}});

// The fields of a record that an element's set of fields fills, emptied: a list keeps its room.
template <typename Field, std::size_t N, typename Record>
void ClearFields(const detail::FieldSet<Field, N>& fields, Record& record) {
  for (const Field& field : fields.fields) {
    if (field.text) (record.*field.text) = {};
    if (field.lines) (record.*field.lines).clear();
  }
}

// Reads field element into the record's text or appends it as a line of its list.
template <typename Field, typename Record>
void ReadField(const Field& field, pugi::xml_node element, Record& record) {
  const char* text = detail::ElementText(element);
  if (field.text) {
    record.*field.text = text;
  } else {
    (record.*field.lines).emplace_back(text);
  }
}

template <typename Text>
void ReadAddress(pugi::xml_node address, BasicAddressRecord<Text>& record) {
  record.type = detail::FindAttribute(address, "AddrType").value();
  ClearFields(kAddressFields<Text>, record);
  detail::VisitFields(address, kAddressFields<Text>, [&](std::size_t i, pugi::xml_node field) {
    ReadField(kAddressFields<Text>.fields[i], field, record);
  });
}

template <typename Text>
void ReadPerson(pugi::xml_node node, BasicPersonRecord<Text>& record) {
  record.uid = detail::FindAttribute(node, "UID").value();
  ClearFields(kPersonFields<Text>, record);
  std::size_t addresses = 0;
  detail::VisitFields(node, kPersonFields<Text>, [&](std::size_t i, pugi::xml_node field) {
    if (i != kAddressField) {
      ReadField(kPersonFields<Text>.fields[i], field, record);
      return;
    }
    if (addresses == record.addresses.size()) record.addresses.emplace_back();
    ReadAddress(field, record.addresses[addresses++]);
  });
  record.addresses.resize(addresses);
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
template <typename Text>
std::string FormattedName(const BasicPersonRecord<Text>& person, std::string_view prefix,
                          std::string_view suffix) {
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

// A REV value: 20031127T101500. A date read from the book has a year of four digits at most.
void AppendTimestamp(std::string& out, const TDateTime& value) {
  char text[] = "00000000T000000";
  auto put = [&text](std::size_t end, int number, int width) {
    for (; width > 0; --width, number /= 10) text[--end] = static_cast<char>('0' + number % 10);
  };
  put(4, value.year, 4);
  put(6, value.month, 2);
  put(8, value.day, 2);
  put(11, value.hour, 2);
  put(13, value.minute, 2);
  put(15, value.second, 2);
  out.append(text, sizeof text - 1);
}

// A REV value (19961022T140000, 1996-10-22T14:00:00Z, 19961022) as a date and time; the zone is
// not converted. Nothing when it is not one.
std::optional<TDateTime> ParseTimestamp(std::string_view text) {
  // The digits of the date and of the time of day, the separators between them dropped.
  std::array<int, 8> date{};
  std::array<int, 6> time{};
  std::size_t dateDigits = 0;
  std::size_t timeDigits = 0;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'T'; ++i) {
    if (digit(text[i])) {
      if (dateDigits == date.size()) return std::nullopt;
      date[dateDigits++] = text[i] - '0';
    } else if (text[i] != '-') {
      return std::nullopt;
    }
  }
  if (dateDigits != date.size()) return std::nullopt;
  if (i < text.size()) {
    for (++i; i < text.size() && text[i] != 'Z' && text[i] != '+' && text[i] != '-'; ++i) {
      if (digit(text[i])) {
        if (timeDigits == time.size()) return std::nullopt;
        time[timeDigits++] = text[i] - '0';
      } else if (text[i] != ':') {
        return std::nullopt;
      }
    }
    if (timeDigits != 6 && timeDigits != 4 && timeDigits != 2) return std::nullopt;
  }
  auto number = [](const auto& digits, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t d = from; d < from + count; ++d) value = value * 10 + digits[d];
    return value;
  };
  TDateTime value;
  value.year = number(date, 0, 4);
  value.month = number(date, 4, 2);
  value.day = number(date, 6, 2);
  value.hour = number(time, 0, 2);
  value.minute = number(time, 2, 2);
  value.second = number(time, 4, 2);
  if (value.year < 1 || value.month < 1 || value.month > 12 || value.day < 1 || value.day > 31 ||
      value.hour > 23 || value.minute > 59 || value.second > 59)
    return std::nullopt;
  return value;
}

// The start of a content line: group.NAME, then ;TYPE= with types when there are any (plain
// words, written as they are). Gives where the line starts, for EndVCardLine.
std::size_t StartLine(std::string& lines, std::string_view group, std::string_view name,
                      std::string_view types = {}) {
  const std::size_t start = lines.size();
  if (!group.empty()) {
    lines += group;
    lines += '.';
  }
  lines += name;
  if (!types.empty()) {
    lines += ";TYPE=";
    lines += types;
  }
  return start;
}

// A whole content line of text, escaped.
void AddTextLine(std::string& lines, std::string_view group, std::string_view name,
                 std::string_view text, std::string_view types = {}) {
  const std::size_t start = StartLine(lines, group, name, types);
  lines += ':';
  AppendEscapedVCardText(lines, text);
  EndVCardLine(lines, start);
}

// A line of text that a date-valued property carries instead of a date.
void AddTextValueLine(std::string& lines, std::string_view group, std::string_view name,
                      std::string_view text) {
  const std::size_t start = StartLine(lines, group, name);
  lines += ";VALUE=text:";
  AppendEscapedVCardText(lines, text);
  EndVCardLine(lines, start);
}

// A property as a whole content line.
void AppendWholeLine(std::string& lines, const VCardProperty& property) {
  const std::size_t start = lines.size();
  AppendVCardLine(lines, property);
  EndVCardLine(lines, start);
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

std::vector<VCardProperty> KeptLines(std::string_view kept) {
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

// A telephone of a 4.0 card may come as a URI: the reader takes "tel:" (or "TEL:") off the number.
bool StartsWithTelScheme(std::string_view number) {
  return number.starts_with("tel:") || number.starts_with("TEL:");
}

// A number as a TEL value: one that itself starts with the scheme gets one more, which the reader
// takes off again, so that the number comes back as it is. That one is made in scratch.
std::string_view AsTelValue(std::string_view number, std::string& scratch) {
  if (!StartsWithTelScheme(number)) return number;
  scratch.assign("tel:").append(number);
  return scratch;
}

template <typename Text>
void AppendAddress(std::string& lines, const BasicAddressRecord<Text>& address, int number,
                   const RegionalSettings& settings, int currentYear) {
  char groupBuffer[16] = "item";
  const char* groupEnd =
      std::to_chars(groupBuffer + 4, groupBuffer + sizeof groupBuffer, number).ptr;
  const std::string_view group(groupBuffer, static_cast<std::size_t>(groupEnd - groupBuffer));
  const std::string_view types = address.type == "Home"   ? "home"
                                 : address.type == "Work" ? "work"
                                                          : std::string_view();
  const std::size_t start = lines.size();
  bool typed = false;

  bool anyStreet = false;
  for (const Text& street : address.streets) anyStreet = anyStreet || !IsBlankText(street);
  if (anyStreet || !IsBlankText(address.town) || !IsBlankText(address.state) ||
      !IsBlankText(address.postalCode) || !IsBlankText(address.country)) {
    const std::size_t adr = StartLine(lines, group, "ADR", types);
    lines += ":;;";
    bool first = true;
    for (const Text& street : address.streets) {
      if (IsBlankText(street)) continue;
      if (!first) lines += ',';
      first = false;
      AppendEscapedVCardText(lines, street);
    }
    for (const Text* part :
         {&address.town, &address.state, &address.postalCode, &address.country}) {
      lines += ';';
      if (!IsBlankText(*part)) AppendEscapedVCardText(lines, *part);
    }
    EndVCardLine(lines, adr);
    typed = true;
  }
  auto text = [&](std::string_view name, std::string_view value, bool withType) {
    if (IsBlankText(value)) return;
    AddTextLine(lines, group, name, value, withType ? types : std::string_view());
    typed = typed || (withType && !types.empty());
  };
  text("X-FOLKROLL-COUNTY", address.county, false);
  std::string scratch;
  for (const Text& phone : address.phones) text("TEL", AsTelValue(phone, scratch), true);
  if (!IsBlankText(address.fax)) {
    AddTextLine(lines, group, "TEL", AsTelValue(address.fax, scratch),
                types.empty()     ? std::string_view("fax")
                : types == "home" ? "home,fax"
                                  : "work,fax");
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
      const std::size_t rev = StartLine(lines, group, "REV");
      lines += ':';
      AppendTimestamp(lines, *stamp);
      EndVCardLine(lines, rev);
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

// Takes a value into a single field when the field is free; false when it is taken. A blank
// value is not written back, so it leaves the field free for the next.
bool TakeSingle(std::string& field, std::string value) {
  if (!IsBlankText(field)) return false;
  field = std::move(value);
  return true;
}

std::string PhoneNumber(const VCardProperty& property) {
  std::string number = property.Text();
  if (StartsWithTelScheme(number)) number.erase(0, 4);
  return number;
}

// Fills the draft from one address property; false when its field is taken, so it is kept.
bool FillAddress(AddressDraft& draft, const VCardProperty& property,
                 const RegionalSettings& settings) {
  AddressRecord& address = draft.record;
  if (draft.typeFromParameters.empty()) draft.typeFromParameters = TypeOfParameters(property);
  const std::string_view name = property.name;
  if (name == "ADR") {
    if (draft.hasAdr) return false;
    // A post office box and an extended address have no field; they lead the street lines.
    // A street value holding line breaks (CR LF, CR or LF, as they are written out) is as many
    // street lines. The values of a component after them are joined by commas; components past
    // the country have no field. Until this ADR the fields are empty.
    std::string* const joined[] = {&address.town, &address.state, &address.postalCode,
                                   &address.country};
    bool blank = true;
    std::size_t previous = std::string::npos;
    VisitVCardComponents(property.value, [&](std::size_t component, std::string_view value) {
      blank = blank && IsBlankText(value);
      if (component < 3) {
        std::size_t start = 0;
        while (start <= value.size()) {
          std::size_t end = value.find_first_of("\r\n", start);
          if (end == std::string_view::npos) end = value.size();
          if (end > start) address.streets.emplace_back(value.substr(start, end - start));
          start = end + (value.substr(end).starts_with("\r\n") ? 2 : 1);
        }
      } else if (component < 3 + std::size(joined)) {
        std::string& field = *joined[component - 3];
        if (component == previous) field += ',';
        field += value;
      }
      previous = component;
    });
    // An ADR or REV without text is not written back, so it leaves room for one that has some.
    if (blank) {
      address.streets.clear();
      for (std::string* field : joined) field->clear();
      return true;
    }
    draft.hasAdr = true;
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
  if (name == "ROLE") return TakeSingle(address.position, property.Text());
  if (name == "NOTE") return TakeSingle(address.comment, property.Text());
  if (name == "X-FOLKROLL-COUNTY") return TakeSingle(address.county, property.Text());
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
    const std::optional<TDateTime> stamp = isText ? std::nullopt : ParseTimestamp(property.Text());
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

PersonRecord ReadPersonRecord(const IXMLPersonType& person) {
  const pugi::xml_node node = person.Node();
  if (!node) throw BookError("The person is not part of a book");
  PersonRecord record;
  ReadPerson(node, record);
  return record;
}

void ReadPersonView(pugi::xml_node person, PersonView& view) {
  ReadPerson(person, view);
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

namespace {

// The content lines of the person's card, each ended and folded as a card's text has them.
template <typename Text>
void AppendLinesOfCard(const BasicPersonRecord<Text>& person, const RegionalSettings& settings,
                       int currentYear, std::string& lines) {
  std::vector<VCardProperty> kept = KeptLines(person.kept);
  const VCardProperty* keptN = nullptr;
  const VCardProperty* keptFN = nullptr;
  for (const VCardProperty& line : kept) {
    if (std::string_view(line.name) == "N" && !keptN) keptN = &line;
    if (std::string_view(line.name) == "FN" && !keptFN) keptFN = &line;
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
      std::erase_if(fn.parameters,
                    [](const VCardParameter& p) { return SameVCardName(p.name, kNamesParameter); });
      AppendWholeLine(lines, fn);
      fnWritten = true;
    }
  }
  if (!fnWritten) AddTextLine(lines, {}, "FN", formatted);
  const std::size_t n = lines.size();
  lines += "N:";
  for (const Text* name : {&person.lastName, &person.firstName, &person.middle}) {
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
  EndVCardLine(lines, n);
  if (!IsBlankText(person.birthday)) {
    if (IsDateShaped(person.birthday)) {
      const std::size_t bday = lines.size();
      lines += "BDAY:";
      lines += person.birthday;
      EndVCardLine(lines, bday);
    } else {
      AddTextValueLine(lines, {}, "BDAY", person.birthday);
    }
  }
  int number = 0;
  for (const BasicAddressRecord<Text>& address : person.addresses)
    AppendAddress(lines, address, ++number, settings, currentYear);
  for (const VCardProperty& line : kept) {
    if (std::string_view(line.name) == "N" || std::string_view(line.name) == "FN") continue;
    AppendWholeLine(lines, line);
  }
}

}  // namespace

void AppendPersonVCard(const PersonRecord& person, const RegionalSettings& settings,
                       int currentYear, VCardVersion version, std::string& out) {
  AppendVCardBegin(out, version);
  AppendLinesOfCard(person, settings, currentYear, out);
  AppendVCardEnd(out);
}

void AppendPersonVCard(const PersonView& person, const RegionalSettings& settings, int currentYear,
                       VCardVersion version, std::string& out) {
  AppendVCardBegin(out, version);
  AppendLinesOfCard(person, settings, currentYear, out);
  AppendVCardEnd(out);
}

VCard CardOfPerson(const PersonRecord& person, const RegionalSettings& settings) {
  std::string text;
  AppendPersonVCard(person, settings, CurrentYear(), VCardVersion::k40, text);
  return ReadVCardList(text).at(0);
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
  drafts.reserve(addressGroups.size() + 1);
  std::vector<DraftKey> draftOf;
  std::vector<const VCardProperty*> untyped;
  auto findDraft = [&](bool byType, std::string_view name) -> AddressDraft* {
    for (const DraftKey& key : draftOf)
      if (key.byType == byType && SameVCardName(key.name, name)) return &drafts[key.draft];
    return nullptr;
  };
  auto draftFor = [&](bool byType, std::string_view name,
                      const std::string& type) -> AddressDraft& {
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
    const std::string_view name = property.name;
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

  // The names: family, given, additional, prefixes, suffixes; a component's values joined by
  // commas.
  std::string prefix;
  std::string suffix;
  if (n) {
    std::string* const names[] = {&person.lastName, &person.firstName, &person.middle, &prefix,
                                  &suffix};
    std::size_t previous = std::string::npos;
    VisitVCardComponents(n->value, [&](std::size_t component, std::string_view value) {
      if (component >= std::size(names)) return;
      if (component == previous) *names[component] += ',';
      *names[component] += value;
      previous = component;
    });
  }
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

  person.addresses.reserve(drafts.size());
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
