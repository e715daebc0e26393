// The numbered lists of persons, addresses and street and phone lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "book_test_support.h"

namespace folkroll {
namespace {

using test::FailureText;

// Each test writes a book into a temporary folder and opens it by setting the document's file
// name. The list wrappers then read and change that document's tree.
class ItemListsTest : public testing::Test {
 protected:
  // Opens a book holding one person with one address whose children are given.
  IXMLAddressType AddressWith(const std::string& children) {
    // The root is kept in book_ so tests can compare the whole book text before and after a
    // change.
    book_ = Open("<Folkroll><Person><Address>" + children + "</Address></Person></Folkroll>");
    return book_.Person().Items(0).Address().Items(0);
  }

  IXMLFolkrollType Open(const std::string& text) {
    test::WriteBytes(folder_.File("book.xml"), text);
    document_.SetFileName(folder_.File("book.xml"));
    return GetFolkroll(document_);
  }

  test::TempFolder folder_;
  TXMLDocument document_;
  IXMLFolkrollType book_;
};

// A child counts as a street by its local name Street, so the prefixed x:Street is item 1.
// Lower-case street, Town, Phone and the comment are skipped, and numbering follows document
// order.
TEST_F(ItemListsTest, LinesAreNumberedInDocumentOrderSkippingOtherChildren) {
  const auto address = AddressWith(
      "<Street>One</Street><Town>T</Town><!--c--><Phone>P</Phone><x:Street>Two</x:Street>"
      "<street>not a line</street><Street>Three</Street>");
  const auto streets = address.Street();
  ASSERT_EQ(streets.Count(), 3);
  EXPECT_EQ(streets.Items(0), "One");
  EXPECT_EQ(streets.Items(1), "Two");
  EXPECT_EQ(streets.Items(2), "Three");
  EXPECT_EQ(address.Phone().Count(), 1);
}

// Add appends after the parent's last child of any kind, here after Country rather than after the
// last Street.
TEST_F(ItemListsTest, AddPutsTheNewItemAfterTheParentsLastChild) {
  const auto address = AddressWith("<Street>One</Street><Country> </Country>");
  address.Street().Add("Two");
  EXPECT_EQ(address.XML(),
            "<Address><Street>One</Street><Country> </Country><Street>Two</Street></Address>");
  EXPECT_EQ(address.Street().Items(1), "Two");

  const auto person = book_.Person().Items(0);
  // Calling Birthday on the person creates an empty Birthday element, so the added Address lands
  // after it, as the last thirty characters show.
  person.Birthday();
  const auto added = person.Address().Add();
  EXPECT_EQ(person.Address().Count(), 2);
  EXPECT_TRUE(person.Address().Items(1).IsSameNode(added));
  EXPECT_EQ(person.XML().substr(person.XML().size() - 30), "<Birthday/><Address/></Person>");
}

// Insert positions count all children of the parent, the comment included. Index 2 is the old
// street's place after Town and the comment. Index 4 equals the child count after the first
// insert, so it appends.
TEST_F(ItemListsTest, InsertCountsEveryChildOfTheParent) {
  const auto address = AddressWith("<Town>T</Town><!--c--><Street>Old</Street>");
  const auto streets = address.Street();
  streets.Insert(2, "Before old");  // before the third child, the old street
  streets.Insert(4, "Last");        // as many as there are children: at the end
  streets.Insert(0, "First");
  EXPECT_EQ(address.XML(),
            "<Address><Street>First</Street><Town>T</Town><!--c--><Street>Before old</Street>"
            "<Street>Old</Street><Street>Last</Street></Address>");
  const char* expected[] = {"First", "Before old", "Old", "Last"};
  ASSERT_EQ(streets.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(streets.Items(i), expected[i]);
}

TEST_F(ItemListsTest, DeleteAndRemoveMoveLaterItemsDown) {
  const auto book = Open(
      "<Folkroll><Person><FirstName>A</FirstName></Person><Remark/><Person><FirstName>B"
      "</FirstName></Person><Person><FirstName>C</FirstName></Person></Folkroll>");
  const auto persons = book.Person();
  // c is held as a node, so after Delete(0) moves it to index 1, Remove finds it there and returns
  // 1. A second Remove of it, the root or a null node each give -1.
  const auto c = persons.Items(2);
  persons.Delete(0);
  ASSERT_EQ(persons.Count(), 2);
  EXPECT_EQ(persons.Items(0).FirstName(), "B");
  EXPECT_EQ(persons.Remove(c), 1);
  EXPECT_EQ(persons.Remove(c), -1);
  EXPECT_EQ(persons.Remove(book), -1);
  EXPECT_EQ(persons.Remove(IXMLNodePtr()), -1);
  EXPECT_EQ(book.XML(), "<Folkroll><Remark/><Person><FirstName>B</FirstName></Person></Folkroll>");
  // Clear removes only the Person children; the Remark that stood between them stays.
  persons.Clear();
  EXPECT_EQ(persons.Count(), 0);
  EXPECT_EQ(book.XML(), "<Folkroll><Remark/></Folkroll>");
}

// Each bad index, negative or too large, throws a BookError naming the index. Insert accepts 0 up
// to the child count, so 3 fails with two children and 2 fails for the single person. The book
// text and the modified flag stay as they were.
TEST_F(ItemListsTest, ABadNumberFailsAndChangesNothing) {
  const auto address = AddressWith("<Street>One</Street><Phone>P</Phone>");
  const auto streets = address.Street();
  const std::string before = book_.XML();
  struct Case {
    std::function<void()> action;
    const char* text;
  };
  const Case cases[] = {
      {[&] { streets.Items(1); }, "List index out of bounds (1)"},
      {[&] { streets.Items(-1); }, "List index out of bounds (-1)"},
      {[&] { streets.SetItems(1, "x"); }, "List index out of bounds (1)"},
      {[&] { streets.Nodes(2); }, "List index out of bounds (2)"},
      {[&] { streets.Delete(1); }, "List index out of bounds (1)"},
      {[&] { streets.Insert(3, "x"); }, "List index out of bounds (3)"},
      {[&] { streets.Insert(-1, "x"); }, "List index out of bounds (-1)"},
      {[&] { book_.Person().Items(1); }, "List index out of bounds (1)"},
      {[&] { book_.Person().Insert(2); }, "List index out of bounds (2)"},
      {[&] { address.Phone().Delete(5); }, "List index out of bounds (5)"},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureText(c.action), c.text);
  EXPECT_EQ(book_.XML(), before);
  EXPECT_FALSE(document_.Modified());
}

// Two list objects over the same Address: a change made through either one shows in the other at
// once.
TEST_F(ItemListsTest, EveryListOverTheSameElementSeesEveryChange) {
  AddressWith("<Street>One</Street>");
  const auto first = book_.Person().Items(0).Address().Items(0).Street();
  const auto second = book_.Person().Items(0).Address().Items(0).Street();
  EXPECT_EQ(first.Count(), 1);
  EXPECT_EQ(second.Count(), 1);
  second.Add("Two");
  first.Insert(0, "Zero");
  EXPECT_EQ(first.Count(), 3);
  EXPECT_EQ(second.Items(0), "Zero");
  EXPECT_EQ(first.Items(2), "Two");
  second.Delete(1);
  EXPECT_EQ(first.Items(1), "Two");
}

// The list taken before the Add sees the new person, and a fresh GetFolkroll returns the same tree
// with it.
TEST_F(ItemListsTest, TheRootKeepsItsPersonList) {
  const auto book = Open("<Folkroll><Person/></Folkroll>");
  const auto persons = book.Person();
  book.Person().Add().SetFirstName("Added");
  EXPECT_EQ(persons.Count(), 2);
  EXPECT_EQ(GetFolkroll(document_).Person().Items(1).FirstName(), "Added");
}

}  // namespace
}  // namespace folkroll
