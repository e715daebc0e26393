#include "book/vcard_mapping.h"

#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "book/book_error.h"
#include "book/node_wrapper.h"
#include "book/vcard_reader.h"
#include "book/vcard_writer.h"
#include "book/xml_names.h"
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

pugi::xml_node NodeOf(IXMLNode& handle) {
  const pugi::xml_node node = detail::NodeRef::NodeOf(&handle);
  if (!node) throw BookError("The person is not part of a book");
  return node;
}

// Reads the first element of each name once; later ones are never read, as everywhere in the book.
class FirstFields {
 public:
  // True, with the text, for the first element of that name.
  bool Take(pugi::xml_node child, std::string_view name, std::string& into) {
    if (!detail::NameMatches(child.name(), name)) return false;
    for (std::string_view seen : seen_)
      if (seen == name) return true;
    seen_.push_back(name);
    into = detail::ReadElementText(child);
    return true;
  }

 private:
  std::vector<std::string_view> seen_;
};

AddressRecord ReadAddress(pugi::xml_node address) {
  AddressRecord record;
  record.type = detail::FindAttribute(address, "AddrType").value();
  FirstFields first;
  for (pugi::xml_node child = address.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (detail::NameMatches(child.name(), "Street")) {
      record.streets.push_back(detail::ReadElementText(child));
    } else if (detail::NameMatches(child.name(), "Phone")) {
      record.phones.push_back(detail::ReadElementText(child));
    } else {
      first.Take(child, "Town", record.town) || first.Take(child, "State", record.state) ||
          first.Take(child, "County", record.county) ||
          first.Take(child, "PostalCode", record.postalCode) ||
          first.Take(child, "Country", record.country) || first.Take(child, "Fax", record.fax) ||
          first.Take(child, "Email", record.email) || first.Take(child, "URL", record.url) ||
          first.Take(child, "Title", record.title) ||
          first.Take(child, "Position", record.position) ||
          first.Take(child, "Comment", record.comment) ||
          first.Take(child, "Modified", record.modified);
    }
  }
  return record;
}

std::vector<std::string> NonBlank(const std::vector<std::string>& values) {
  std::vector<std::string> kept;
  for (const std::string& value : values)
    if (!IsBlankText(value)) kept.push_back(value);
  return kept;
}

std::string JoinWithBlanks(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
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

std::string Timestamp(const TDateTime& value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02d", value.year, value.month,
                value.day, value.hour, value.minute, value.second);
  return buffer;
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

VCardProperty Property(std::string group, std::string name, std::string value,
                       std::vector<std::string> types = {}) {
  VCardProperty property{std::move(group), std::move(name), {}, std::move(value)};
  if (!types.empty()) property.parameters.push_back({"TYPE", std::move(types)});
  return property;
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

void AppendAddress(VCard& card, const AddressRecord& address, int number,
                   const RegionalSettings& settings) {
  const std::string group = "item" + std::to_string(number);
  std::vector<std::string> types;
  if (address.type == "Home") types.push_back("home");
  if (address.type == "Work") types.push_back("work");
  const std::size_t start = card.properties.size();
  bool typed = false;

  const std::vector<std::string> streets = NonBlank(address.streets);
  if (!streets.empty() || !IsBlankText(address.town) || !IsBlankText(address.state) ||
      !IsBlankText(address.postalCode) || !IsBlankText(address.country)) {
    auto part = [](const std::string& value) {
      return std::vector<std::string>{IsBlankText(value) ? std::string() : value};
    };
    card.properties.push_back(Property(
        group, "ADR",
        JoinVCardComponents({{""},
                             {""},
                             streets.empty() ? std::vector<std::string>{""} : streets,
                             part(address.town),
                             part(address.state),
                             part(address.postalCode),
                             part(address.country)}),
        types));
    typed = true;
  }
  auto text = [&](const char* name, const std::string& value, bool withType) {
    if (IsBlankText(value)) return;
    card.properties.push_back(
        Property(group, name, EscapeVCardText(value), withType ? types : std::vector<std::string>{}));
    typed = typed || (withType && !types.empty());
  };
  text("X-FOLKROLL-COUNTY", address.county, false);
  for (const std::string& phone : NonBlank(address.phones)) text("TEL", phone, true);
  if (!IsBlankText(address.fax)) {
    std::vector<std::string> faxTypes = types;
    faxTypes.push_back("fax");
    card.properties.push_back(Property(group, "TEL", EscapeVCardText(address.fax), faxTypes));
  }
  text("EMAIL", address.email, true);
  text("URL", address.url, true);
  text("TITLE", address.title, false);
  text("ROLE", address.position, false);
  text("NOTE", address.comment, false);
  if (!IsBlankText(address.modified)) {
    try {
      card.properties.push_back(Property(
          group, "REV", Timestamp(ParseDateTime(address.modified, settings, CurrentYear()))));
    } catch (const BookError&) {
      VCardProperty rev = Property(group, "REV", EscapeVCardText(address.modified));
      rev.parameters.push_back({"VALUE", {"text"}});
      card.properties.push_back(std::move(rev));
    }
  }
  // The type goes as a label where TYPE cannot say it, or where no property carries the TYPE; an
  // address without any field still leaves its group behind.
  if (types.empty() || !typed || card.properties.size() == start)
    card.properties.push_back(Property(group, "X-ABLABEL", EscapeVCardText(address.type)));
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

// Takes a value into a single field when the field is free; false when it is taken.
bool TakeSingle(std::string& field, std::string value) {
  if (!field.empty()) return false;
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
    // A street value holding line breaks is as many street lines.
    for (int part : {0, 1, 2}) {
      for (const std::string& value : parts[static_cast<std::size_t>(part)]) {
        std::size_t start = 0;
        while (start <= value.size()) {
          std::size_t end = value.find('\n', start);
          if (end == std::string::npos) end = value.size();
          if (end > start) address.streets.push_back(value.substr(start, end - start));
          start = end + 1;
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
    const bool isText = [&] {
      for (const std::string& value : property.ParameterValues("VALUE"))
        if (SameVCardName(value, "text")) return true;
      return false;
    }();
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

PersonRecord ReadPersonRecord(IXMLPersonType& person) {
  const pugi::xml_node node = NodeOf(person);
  PersonRecord record;
  record.uid = detail::FindAttribute(node, "UID").value();
  FirstFields first;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (detail::NameMatches(child.name(), "Address")) {
      record.addresses.push_back(ReadAddress(child));
      continue;
    }
    first.Take(child, "FirstName", record.firstName) ||
        first.Take(child, "Middle", record.middle) ||
        first.Take(child, "LastName", record.lastName) ||
        first.Take(child, "Birthday", record.birthday) ||
        first.Take(child, "VCardProperties", record.kept);
  }
  return record;
}

void WritePersonRecord(IXMLPersonType& person, const PersonRecord& record) {
  person.SetFirstName(record.firstName);
  person.SetMiddle(record.middle);
  person.SetLastName(record.lastName);
  person.SetBirthday(record.birthday);
  person.SetUID(record.uid);
  const std::shared_ptr<IXMLAddressTypeList> addresses = person.Address();
  addresses->Clear();
  for (const AddressRecord& address : record.addresses) {
    const std::shared_ptr<IXMLAddressType> item = addresses->Add();
    item->SetAddrType(address.type);
    for (const std::string& street : address.streets) item->Street()->Add(street);
    item->SetTown(address.town);
    item->SetState(address.state);
    item->SetCounty(address.county);
    item->SetPostalCode(address.postalCode);
    for (const std::string& phone : address.phones) item->Phone()->Add(phone);
    item->SetEmail(address.email);
    item->SetURL(address.url);
    // The text as the card gave it, which need not be a date of this program's format.
    auto* ref = dynamic_cast<detail::NodeRef*>(item.get());
    detail::WriteField(ref->Tree(), ref->Node(), "Modified", address.modified);
    item->SetTitle(address.title);
    item->SetPosition(address.position);
    item->SetFax(address.fax);
    item->SetComment(address.comment);
    item->SetCountry(address.country);
  }
  person.SetVCardProperties(record.kept);
}

VCard CardOfPerson(const PersonRecord& person, const RegionalSettings& settings) {
  VCard card;
  card.version = "4.0";
  std::vector<VCardProperty> kept = KeptLines(person.kept);
  const VCardProperty* keptN = nullptr;
  const VCardProperty* keptFN = nullptr;
  for (const VCardProperty& line : kept) {
    if (line.name == "N" && !keptN) keptN = &line;
    if (line.name == "FN" && !keptFN) keptFN = &line;
  }

  auto nameOf = [](const std::string& value) {
    return std::vector<std::string>{IsBlankText(value) ? std::string() : value};
  };
  std::vector<std::vector<std::string>> names = {
      nameOf(person.lastName), nameOf(person.firstName), nameOf(person.middle), {""}, {""}};
  if (keptN) {
    std::vector<std::vector<std::string>> original = keptN->Components();
    original.resize(5, {""});
    names[3] = original[3];
    names[4] = original[4];
  }
  const std::string formatted =
      FormattedName(person, JoinWithCommas(names[3]), JoinWithCommas(names[4]));

  if (!person.uid.empty())
    card.properties.push_back(Property("", "UID", EscapeVCardText(person.uid)));
  VCardProperty fn = Property("", "FN", EscapeVCardText(formatted));
  if (keptFN) {
    const std::vector<std::string> namesThen = keptFN->ParameterValues(kNamesParameter);
    if (!namesThen.empty() && namesThen.front() == formatted) {
      fn = *keptFN;
      std::erase_if(fn.parameters, [](const VCardParameter& p) {
        return SameVCardName(p.name, kNamesParameter);
      });
    }
  }
  card.properties.push_back(std::move(fn));
  card.properties.push_back(Property("", "N", JoinVCardComponents(names)));
  if (!IsBlankText(person.birthday)) {
    if (IsDateShaped(person.birthday)) {
      card.properties.push_back(Property("", "BDAY", person.birthday));
    } else {
      VCardProperty bday = Property("", "BDAY", EscapeVCardText(person.birthday));
      bday.parameters.push_back({"VALUE", {"text"}});
      card.properties.push_back(std::move(bday));
    }
  }
  int number = 0;
  for (const AddressRecord& address : person.addresses)
    AppendAddress(card, address, ++number, settings);
  for (VCardProperty& line : kept)
    if (line.name != "N" && line.name != "FN") card.properties.push_back(std::move(line));
  return card;
}

PersonRecord PersonOfCard(const VCard& card, const RegionalSettings& settings,
                          const TDateTime& today) {
  PersonRecord person;
  std::vector<std::string> keptLines;
  auto keep = [&keptLines](const VCardProperty& property) {
    keptLines.push_back(FormatVCardLine(property));
  };

  // Groups holding an address property are addresses; their name in capitals.
  auto upper = [](std::string text) {
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
  };
  std::map<std::string, bool> addressGroups;
  for (const VCardProperty& property : card.properties)
    if (!property.group.empty() && IsAddressProperty(property.name) &&
        upper(property.group) != kKeptGroup)
      addressGroups[upper(property.group)] = true;
  auto keepApart = [&keep](VCardProperty property) {
    property.group = kKeptGroup;
    keep(property);
  };

  std::vector<AddressDraft> drafts;
  std::map<std::string, std::size_t> draftOf;  // group or type key -> draft
  std::vector<const VCardProperty*> untyped;
  auto draftFor = [&](const std::string& key, const std::string& type) -> AddressDraft& {
    auto found = draftOf.find(key);
    if (found != draftOf.end()) return drafts[found->second];
    draftOf[key] = drafts.size();
    AddressDraft& draft = drafts.emplace_back();
    draft.typeFromParameters = type;
    return draft;
  };

  // An address property with a type joins the address of that type, also one that a group
  // began: a second ADR of a type that already has one is then kept, as it was when the card
  // first came in ungrouped, so a card taken through the book twice comes out the same.
  auto DraftOfType = [&](const std::string& type) -> AddressDraft& {
    if (!draftOf.count("type:" + type)) {
      for (AddressDraft& draft : drafts)
        if (upper(draft.typeFromParameters) == upper(type)) return draft;
    }
    return draftFor("type:" + type, type);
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
    } else if (upper(property.group) == kKeptGroup) {
      keep(property);
    } else if (IsAddressProperty(name) && !property.group.empty() &&
               addressGroups.count(upper(property.group))) {
      if (!FillAddress(draftFor("group:" + upper(property.group), {}), property, settings))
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
    AddressDraft& draft = drafts.empty() ? draftFor("type:", "Other") : drafts.front();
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
