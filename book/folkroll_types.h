#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "book/date_time.h"
#include "book/xml_node.h"

namespace folkroll {

class IXMLPersonType;
class IXMLAddressType;
class IXMLPersonTypeList;
class IXMLAddressTypeList;
class IXMLString_List;

// Text fields are UTF-8. Reading a missing field creates it, empty, after the element's last
// child; writing one creates it the same way. Every creation and write is a change of the
// document.

// The root element Folkroll: the book title and the persons.
class IXMLFolkrollType : public IXMLNode {
 public:
  virtual std::string Remark() = 0;
  virtual std::shared_ptr<IXMLPersonTypeList> Person() = 0;
  virtual void SetRemark(std::string_view value) = 0;
};

// One Person element.
class IXMLPersonType : public IXMLNode {
 public:
  virtual std::string FirstName() = 0;
  virtual std::string Middle() = 0;
  virtual std::string LastName() = 0;
  virtual std::string Birthday() = 0;
  virtual std::shared_ptr<IXMLAddressTypeList> Address() = 0;
  virtual void SetFirstName(std::string_view value) = 0;
  virtual void SetMiddle(std::string_view value) = 0;
  virtual void SetLastName(std::string_view value) = 0;
  virtual void SetBirthday(std::string_view value) = 0;

  // The attribute UID that vCards know the person by: "" when there is none. Unlike the fields,
  // reading creates nothing, so exporting a book that has its UIDs leaves it unchanged.
  virtual std::string UID() = 0;
  virtual void SetUID(std::string_view value) = 0;
  // The element VCardProperties: the vCard properties that have no field here (ORG, PHOTO, X-...),
  // one unfolded 4.0 content line each, separated by line feeds, written back on export. "" when
  // there is none; reading creates nothing, and writing "" removes the element.
  virtual std::string VCardProperties() = 0;
  virtual void SetVCardProperties(std::string_view value) = 0;
};

// One Address element. AddrType is an attribute; a missing one is created empty when read.
class IXMLAddressType : public IXMLNode {
 public:
  virtual std::string AddrType() = 0;
  virtual std::shared_ptr<IXMLString_List> Street() = 0;
  virtual std::string Town() = 0;
  virtual std::string State() = 0;
  virtual std::string County() = 0;
  virtual std::string PostalCode() = 0;
  virtual std::shared_ptr<IXMLString_List> Phone() = 0;
  virtual std::string Email() = 0;
  virtual std::string URL() = 0;
  // Parses the text in the document's regional format; empty or unreadable text fails with
  // "'<text>' is not a valid date and time".
  virtual TDateTime Modified() = 0;
  // The text of Modified as stored, whatever regional format wrote it.
  virtual std::string ModifiedText() = 0;
  virtual std::string Title() = 0;
  virtual std::string Position() = 0;
  virtual std::string Fax() = 0;
  virtual std::string Comment() = 0;
  virtual std::string Country() = 0;
  virtual void SetAddrType(std::string_view value) = 0;
  virtual void SetTown(std::string_view value) = 0;
  virtual void SetState(std::string_view value) = 0;
  virtual void SetCounty(std::string_view value) = 0;
  virtual void SetPostalCode(std::string_view value) = 0;
  virtual void SetEmail(std::string_view value) = 0;
  virtual void SetURL(std::string_view value) = 0;
  virtual void SetModified(const TDateTime& value) = 0;
  virtual void SetTitle(std::string_view value) = 0;
  virtual void SetPosition(std::string_view value) = 0;
  virtual void SetFax(std::string_view value) = 0;
  virtual void SetComment(std::string_view value) = 0;
  virtual void SetCountry(std::string_view value) = 0;
};

// The Person children of the root.
class IXMLPersonTypeList : public IXMLNodeCollection {
 public:
  // A new Person after the last child of the root; it becomes the last item.
  virtual std::shared_ptr<IXMLPersonType> Add() = 0;
  // A new Person before the root's child number childIndex (all children counted);
  // childIndex equal to the number of children puts it last.
  virtual std::shared_ptr<IXMLPersonType> Insert(int childIndex) = 0;
  virtual std::shared_ptr<IXMLPersonType> Items(int index) = 0;
};

// The Address children of one person.
class IXMLAddressTypeList : public IXMLNodeCollection {
 public:
  virtual std::shared_ptr<IXMLAddressType> Add() = 0;
  virtual std::shared_ptr<IXMLAddressType> Insert(int childIndex) = 0;
  virtual std::shared_ptr<IXMLAddressType> Items(int index) = 0;
};

// The Street (or Phone) lines of one address.
class IXMLString_List : public IXMLNodeCollection {
 public:
  // A new line after the last child of the address, holding text.
  virtual IXMLNodePtr Add(std::string_view text) = 0;
  virtual IXMLNodePtr Insert(int childIndex, std::string_view text) = 0;
  virtual std::string Items(int index) = 0;
  virtual void SetItems(int index, std::string_view text) = 0;
};

class TXMLDocument;

// Binds the typed view to the document: opens it when closed (reading its file), rebuilds the
// root wrapper over the same tree when open, creates a Folkroll root in a tree without one.
// A root of another name fails with "Interface not supported"; the document stays open.
std::shared_ptr<IXMLFolkrollType> GetFolkroll(TXMLDocument& document);

}  // namespace folkroll
