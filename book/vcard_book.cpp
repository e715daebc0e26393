#include "book/vcard_book.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "book/book_error.h"
#include "book/detail/document_tree.h"
#include "book/folkroll_types.h"
#include "book/vcard_mapping.h"
#include "book/vcard_reader.h"
#include "book/vcard_uid.h"
#include "book/vcard_writer.h"

namespace folkroll {

namespace {

const RegionalSettings& SettingsOf(const IXMLNode& node) {
  if (!node.Node()) throw BookError("The person is not part of a book");
  return node.Tree().settings;
}

}  // namespace

bool GiveUID(const IXMLPersonType& person) {
  if (!person.UID().empty()) return false;
  person.SetUID(NewVCardUID());
  return true;
}

int GiveUIDs(const IXMLFolkrollType& book) {
  const IXMLPersonTypeList persons = book.Person();
  const int count = persons.Count();
  int given = 0;
  for (int i = 0; i < count; ++i)
    if (GiveUID(persons.Items(i))) ++given;
  return given;
}

VCard CardOfBookPerson(const IXMLPersonType& person) {
  return CardOfPerson(ReadPersonRecord(person), SettingsOf(person));
}

void WriteBookVCards(const IXMLFolkrollType& book, VCardVersion version, detail::ByteSink& sink) {
  const RegionalSettings& settings = SettingsOf(book);
  const IXMLPersonTypeList persons = book.Person();
  const int count = persons.Count();
  PersonRecord record;
  std::string lines;
  std::string out;
  for (int i = 0; i < count; ++i) {
    ReadPersonRecord(persons.Items(i), record);
    lines.clear();
    AppendCardLines(record, settings, lines);
    AppendVCardText(out, lines, version);
    // The file goes out in pieces of about a megabyte, not as one copy of the whole book.
    if (out.size() >= (1u << 20)) {
      sink.Write(out);
      out.clear();
    }
  }
  sink.Write(out);
}

VCardImportCounts ImportVCards(const IXMLFolkrollType& book, std::string_view bytes,
                               const TDateTime& today) {
  CheckVCards(bytes);
  const RegionalSettings& settings = SettingsOf(book);
  const IXMLPersonTypeList persons = book.Person();
  std::unordered_map<std::string, int> personOfUid;
  const int count = persons.Count();
  for (int i = 0; i < count; ++i) {
    const std::string uid = persons.Items(i).UID();
    if (!uid.empty()) personOfUid.emplace(uid, i);
  }
  VCardImportCounts counts;
  ReadVCards(bytes, [&](VCard& card) {
    PersonRecord record = PersonOfCard(card, settings, today);
    if (record.uid.empty()) record.uid = NewVCardUID();
    const auto found = personOfUid.find(record.uid);
    if (found != personOfUid.end()) {
      WritePersonRecord(persons.Items(found->second), record);
      ++counts.updated;
    } else {
      WritePersonRecord(persons.Add(), record);
      personOfUid.emplace(record.uid, persons.Count() - 1);
      ++counts.added;
    }
  });
  return counts;
}

}  // namespace folkroll
