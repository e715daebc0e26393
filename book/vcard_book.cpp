#include "book/vcard_book.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "book/book_error.h"
#include "book/detail/document_tree.h"
#include "book/folkroll_types.h"
#include "book/in_slices.h"
#include "book/vcard_mapping.h"
#include "book/vcard_reader.h"
#include "book/vcard_uid.h"
#include "book/vcard_writer.h"
#include "book/xml_text.h"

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
  const auto count = static_cast<std::size_t>(persons.Count());
  // Every export asks this of each person, and after the first they all have one: the persons
  // without are found on all cores, each UID looked at where it stands, without a handle or a
  // copy. Giving changes the book, so that is done in order, on this thread.
  std::vector<std::vector<int>> without(SliceCount(count));
  InNumberedSlices(count, [&](std::size_t slice, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const pugi::xml_node person = persons.ItemElement(static_cast<int>(i));
      if (*detail::FindAttribute(person, "UID").value() == '\0')
        without[slice].push_back(static_cast<int>(i));
    }
  });
  int given = 0;
  for (const std::vector<int>& slice : without) {
    for (const int personNo : slice) {
      persons.Items(personNo).SetUID(NewVCardUID());
      ++given;
    }
  }
  return given;
}

VCard CardOfBookPerson(const IXMLPersonType& person) {
  return CardOfPerson(ReadPersonRecord(person), SettingsOf(person));
}

void WriteBookVCards(const IXMLFolkrollType& book, VCardVersion version, detail::ByteSink& sink) {
  const RegionalSettings& settings = SettingsOf(book);
  const IXMLPersonTypeList persons = book.Person();
  const auto count = static_cast<std::size_t>(persons.Count());
  const int currentYear = CurrentYear();
  // The cards are made on all cores, a stretch of persons at a time, each slice of the stretch
  // into a buffer of its own; meanwhile one more thread writes the stretch before, its buffers in
  // order. The file goes out stretch by stretch, never as one copy of the whole book.
  constexpr std::size_t kStretch = 8192;
  std::vector<std::string> made;
  std::vector<std::string> making;
  auto writeMade = [&] {
    for (const std::string& buffer : made) sink.Write(buffer);
  };
  for (std::size_t first = 0; first < count; first += kStretch) {
    const std::size_t size = std::min(count - first, kStretch);
    const std::size_t slices = SliceCount(size);
    making.resize(slices);
    InThreads(slices + 1, [&](std::size_t task) {
      if (task == slices) {
        writeMade();
        return;
      }
      std::string& out = making[task];
      out.clear();
      // One view per slice, its room reused from person to person.
      PersonView person;
      for (std::size_t i = first + SliceStart(size, task); i < first + SliceStart(size, task + 1);
           ++i) {
        ReadPersonView(persons.ItemElement(static_cast<int>(i)), person);
        AppendPersonVCard(person, settings, currentYear, version, out);
      }
    });
    made.swap(making);
  }
  writeMade();
}

namespace {

// A card read from the file, before anything in the book changes.
struct ReadCard {
  std::string uid;
  // The person of the book that has the card's UID, and what the card makes of it; -1 for a new
  // person, whose XML lies in its part's text from xmlBegin to xmlEnd.
  int personNo = -1;
  std::unique_ptr<PersonRecord> record;
  std::size_t xmlBegin = 0;
  std::size_t xmlEnd = 0;
};

// The cards of one part of the file; the new persons among them as XML text.
struct ReadPart {
  std::vector<ReadCard> cards;
  std::string xml;
};

// Where a new person's XML lies.
struct NewPerson {
  const std::string* xml;
  std::size_t begin;
  std::size_t end;
};

}  // namespace

VCardImportCounts ImportVCards(const IXMLFolkrollType& book, std::string_view bytes,
                               const TDateTime& today) {
  const RegionalSettings& settings = SettingsOf(book);
  const IXMLPersonTypeList persons = book.Person();
  std::unordered_map<std::string, int> personOfUid;
  const int count = persons.Count();
  for (int i = 0; i < count; ++i) {
    std::string uid = persons.Items(i).UID();
    if (!uid.empty()) personOfUid.emplace(std::move(uid), i);
  }

  // The whole file is read first, on all cores, one part each, so a fault leaves the book as it
  // was. Each card is made a person then: one of the book's as a record to write, a new one as
  // the XML the book will parse it from.
  // A file is cut as a list of that many cards would be: a card takes a few hundred bytes.
  constexpr std::size_t kCardBytes = 256;
  const std::vector<VCardFilePart> parts =
      SplitVCardFile(bytes, SliceCount(bytes.size() / kCardBytes));
  std::vector<ReadPart> read(parts.size());
  InThreads(parts.size(), [&](std::size_t p) {
    ReadPart& part = read[p];
    ReadVCardPart(parts[p], [&](VCard& card) {
      PersonRecord record = PersonOfCard(card, settings, today);
      if (record.uid.empty()) record.uid = NewVCardUID();
      ReadCard& result = part.cards.emplace_back();
      result.uid = record.uid;
      if (const auto found = personOfUid.find(record.uid); found != personOfUid.end()) {
        result.personNo = found->second;
        result.record = std::make_unique<PersonRecord>(std::move(record));
      } else {
        result.xmlBegin = part.xml.size();
        AppendNewPersonXml(record, part.xml);
        result.xmlEnd = part.xml.size();
      }
    });
  });

  // Then the cards in the file's order: a UID seen before updates its person, the book's or one
  // this file added.
  VCardImportCounts counts;
  std::vector<NewPerson> added;
  std::unordered_map<std::string_view, std::size_t> addedOfUid;
  for (ReadPart& part : read) {
    for (ReadCard& card : part.cards) {
      if (card.personNo >= 0) {
        WritePersonRecord(persons.Items(card.personNo), *card.record);
        ++counts.updated;
        continue;
      }
      const NewPerson person{&part.xml, card.xmlBegin, card.xmlEnd};
      if (const auto found = addedOfUid.find(card.uid); found != addedOfUid.end()) {
        added[found->second] = person;
        ++counts.updated;
      } else {
        addedOfUid.emplace(card.uid, added.size());
        added.push_back(person);
        ++counts.added;
      }
    }
  }

  // The new persons go in at the end of the book, parsed a megabyte of XML at a time.
  detail::DocumentTree& tree = book.Tree();
  const pugi::xml_node root = book.Node();
  std::vector<pugi::xml_node>& index = tree.PersonIndex(root).items;
  std::string xml;
  auto flush = [&] {
    for (pugi::xml_node person = detail::ParseAppend(tree, root, xml); person;
         person = person.next_sibling())
      index.push_back(person);
    xml.clear();
  };
  for (const NewPerson& person : added) {
    xml.append(std::string_view(*person.xml).substr(person.begin, person.end - person.begin));
    if (xml.size() >= (1u << 20)) flush();
  }
  flush();
  return counts;
}

}  // namespace folkroll
