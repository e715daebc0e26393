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
    // The first stretch has nothing before it to write: a small book is made on this thread alone.
    InThreads(slices + (made.empty() ? 0 : 1), [&](std::size_t task) {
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
  // person, whose XML is in its part's text.
  int personNo = -1;
  std::unique_ptr<PersonRecord> record;
};

// The cards of one part of the file; the new persons among them as XML text, in order.
struct ReadPart {
  std::vector<ReadCard> cards;
  std::string xml;
};

// An element of the document outside the book that new persons wait in until every card is read;
// it goes, with whatever is still in it, when the import ends, whether it succeeds or not.
class WaitingRoom {
 public:
  explicit WaitingRoom(pugi::xml_document& document)
      : document_(document), element_(document.prepend_child(pugi::node_element)) {}
  ~WaitingRoom() { document_.remove_child(element_); }
  WaitingRoom(const WaitingRoom&) = delete;
  WaitingRoom& operator=(const WaitingRoom&) = delete;

  pugi::xml_node Element() const { return element_; }

 private:
  pugi::xml_document& document_;
  pugi::xml_node element_;
};

}  // namespace

VCardImportCounts ImportVCards(const IXMLFolkrollType& book, std::string_view bytes,
                               const TDateTime& today) {
  const RegionalSettings& settings = SettingsOf(book);
  const IXMLPersonTypeList persons = book.Person();
  // The UIDs as the book holds them: nothing in the book changes while the map is used.
  std::unordered_map<std::string_view, int> personOfUid;
  const int count = persons.Count();
  for (int i = 0; i < count; ++i) {
    const std::string_view uid = detail::FindAttribute(persons.ItemElement(i), "UID").value();
    if (!uid.empty()) personOfUid.emplace(uid, i);
  }

  // The whole file is read before the book changes, so a fault leaves the book as it was: the
  // file is cut at cards into parts of about a megabyte, which the cores read in order, each card
  // made a person: one of the book's as a record to write, a new one as XML text. Meanwhile this
  // thread parses the new persons of each part read into an element outside the book.
  constexpr std::size_t kCardBytes = 256;
  constexpr std::size_t kPartBytes = 1 << 20;
  const std::size_t workers = SliceCount(bytes.size() / kCardBytes);
  const std::vector<VCardFilePart> parts =
      SplitVCardFile(bytes, std::max(workers, bytes.size() / kPartBytes));
  std::vector<ReadPart> read(parts.size());
  detail::DocumentTree& tree = book.Tree();
  const WaitingRoom waiting(tree.document);
  // The new persons' elements, in the order of their cards.
  std::vector<pugi::xml_node> parsed;
  InOrderOnWorkers(
      parts.size(), workers,
      [&](std::size_t p) {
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
            AppendNewPersonXml(record, part.xml);
          }
        });
      },
      [&](std::size_t p) {
        ReadPart& part = read[p];
        for (pugi::xml_node person = detail::ParseInto(waiting.Element(), part.xml); person;
             person = person.next_sibling())
          parsed.push_back(person);
        part.xml = std::string();
      });

  // Then the cards in the file's order: a UID seen before updates its person, the book's or one
  // this file added, which keeps its place.
  VCardImportCounts counts;
  std::vector<pugi::xml_node> added;
  std::unordered_map<std::string_view, std::size_t> addedOfUid;
  std::size_t next = 0;
  for (ReadPart& part : read) {
    for (ReadCard& card : part.cards) {
      if (card.personNo >= 0) {
        WritePersonRecord(persons.Items(card.personNo), *card.record);
        ++counts.updated;
        continue;
      }
      if (next == parsed.size()) throw BookError("Cannot add to the book: a person went missing");
      const pugi::xml_node person = parsed[next++];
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

  // The new persons go in at the end of the book.
  pugi::xml_node root = book.Node();
  std::vector<pugi::xml_node>& index = tree.PersonIndex(root).items;
  for (const pugi::xml_node person : added) {
    root.append_move(person);
    index.push_back(person);
  }
  if (!added.empty()) tree.Changed(root);
  return counts;
}

}  // namespace folkroll
