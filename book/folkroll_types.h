#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "book/date_time.h"
#include "book/xml_node.h"

namespace folkroll {

// The typed view of a book: value handles over its elements (see TXMLNode). Text fields are
// UTF-8. Reading a missing field creates it, empty, after the element's last child; writing one
// creates it the same way. Every creation and write is a change of the document.

// The Street (or Phone) lines of one address; the lines are plain elements holding text.
class TXMLString_List : public TXMLNodeCollection {
 public:
  TXMLString_List(std::shared_ptr<detail::DocumentTree> tree, pugi::xml_node address,
                  const char* lineName)
      : TXMLNodeCollection(std::move(tree), address, lineName) {}

  // A new line after the last child of the address, holding text.
  TXMLNode Add(std::string_view text) const;
  TXMLNode Insert(int childIndex, std::string_view text) const;
  std::string Items(int index) const;
  void SetItems(int index, std::string_view text) const;

 private:
  TXMLNode Filled(pugi::xml_node line, std::string_view text) const;
};

// One Address element. AddrType is an attribute; a missing one is created empty when read.
class TXMLAddressType : public TXMLNode {
 public:
  using TXMLNode::TXMLNode;

  std::string AddrType() const;
  void SetAddrType(std::string_view value) const;
  TXMLString_List Street() const { return TXMLString_List(SharedTree(), Node(), "Street"); }
  TXMLString_List Phone() const { return TXMLString_List(SharedTree(), Node(), "Phone"); }
  // Parses the text in the document's regional format; empty or unreadable text fails with
  // "'<text>' is not a valid date and time".
  TDateTime Modified() const;
  void SetModified(const TDateTime& value) const;
  // The text of Modified as stored, whatever regional format wrote it.
  std::string ModifiedText() const { return GetField("Modified"); }

  std::string Town() const { return GetField("Town"); }
  std::string State() const { return GetField("State"); }
  std::string County() const { return GetField("County"); }
  std::string PostalCode() const { return GetField("PostalCode"); }
  std::string Email() const { return GetField("Email"); }
  std::string URL() const { return GetField("URL"); }
  std::string Title() const { return GetField("Title"); }
  std::string Position() const { return GetField("Position"); }
  std::string Fax() const { return GetField("Fax"); }
  std::string Comment() const { return GetField("Comment"); }
  std::string Country() const { return GetField("Country"); }
  void SetTown(std::string_view value) const { SetField("Town", value); }
  void SetState(std::string_view value) const { SetField("State", value); }
  void SetCounty(std::string_view value) const { SetField("County", value); }
  void SetPostalCode(std::string_view value) const { SetField("PostalCode", value); }
  void SetEmail(std::string_view value) const { SetField("Email", value); }
  void SetURL(std::string_view value) const { SetField("URL", value); }
  void SetTitle(std::string_view value) const { SetField("Title", value); }
  void SetPosition(std::string_view value) const { SetField("Position", value); }
  void SetFax(std::string_view value) const { SetField("Fax", value); }
  void SetComment(std::string_view value) const { SetField("Comment", value); }
  void SetCountry(std::string_view value) const { SetField("Country", value); }
};

// The Address children of one person.
class TXMLAddressTypeList : public TXMLElementList<TXMLAddressType> {
 public:
  TXMLAddressTypeList(std::shared_ptr<detail::DocumentTree> tree, pugi::xml_node person)
      : TXMLElementList(std::move(tree), person, "Address") {}
};

// One Person element.
class TXMLPersonType : public TXMLNode {
 public:
  using TXMLNode::TXMLNode;

  std::string FirstName() const { return GetField("FirstName"); }
  std::string Middle() const { return GetField("Middle"); }
  std::string LastName() const { return GetField("LastName"); }
  std::string Birthday() const { return GetField("Birthday"); }
  void SetFirstName(std::string_view value) const { SetField("FirstName", value); }
  void SetMiddle(std::string_view value) const { SetField("Middle", value); }
  void SetLastName(std::string_view value) const { SetField("LastName", value); }
  void SetBirthday(std::string_view value) const { SetField("Birthday", value); }
  TXMLAddressTypeList Address() const { return TXMLAddressTypeList(SharedTree(), Node()); }

  // The attribute UID that vCards know the person by: "" when there is none. Unlike the fields,
  // reading creates nothing, so exporting a book that has its UIDs leaves it unchanged.
  std::string UID() const;
  void SetUID(std::string_view value) const;
  // The element VCardProperties: the vCard properties that have no field here (ORG, PHOTO, X-...),
  // one unfolded 4.0 content line each, separated by line feeds, written back on export. "" when
  // there is none; reading creates nothing, and writing "" removes the element.
  std::string VCardProperties() const;
  void SetVCardProperties(std::string_view value) const;
};

// The Person children of the root. The tree keeps their index for its lifetime, so a list made
// for each item read still reaches every person at once.
class TXMLPersonTypeList : public TXMLElementList<TXMLPersonType> {
 public:
  TXMLPersonTypeList(std::shared_ptr<detail::DocumentTree> tree, pugi::xml_node root)
      : TXMLElementList(std::move(tree), root, "Person", true) {}
};

// The root element Folkroll: the book title and the persons.
class TXMLFolkrollType : public TXMLNode {
 public:
  using TXMLNode::TXMLNode;

  std::string Remark() const { return GetField("Remark"); }
  void SetRemark(std::string_view value) const { SetField("Remark", value); }
  TXMLPersonTypeList Person() const { return TXMLPersonTypeList(SharedTree(), Node()); }
};

using IXMLFolkrollType = TXMLFolkrollType;
using IXMLPersonType = TXMLPersonType;
using IXMLAddressType = TXMLAddressType;
using IXMLPersonTypeList = TXMLPersonTypeList;
using IXMLAddressTypeList = TXMLAddressTypeList;
using IXMLString_List = TXMLString_List;

class TXMLDocument;

// Binds the typed view to the document: opens it when closed (reading its file), hands out the
// root over the same tree when open, creates a Folkroll root in a tree without one.
// A root of another name fails with "Interface not supported"; the document stays open.
TXMLFolkrollType GetFolkroll(TXMLDocument& document);

}  // namespace folkroll
