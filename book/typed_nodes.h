/*
 * Typed views of a Folkroll book: the root, its Person elements and their Address elements. Each
 * view is a NodeBase over one pugixml node of a shared DocumentTree, with a getter and setter per
 * field. The Person and Address lists are ElementList instances that pick children by element
 * name. The root holds its person list, a person its address list, and an address its street and
 * phone lists, each in a shared_ptr field.
 */
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "book/document_tree.h"
#include "book/folkroll_types.h"
#include "book/item_lists.h"
#include "book/node_wrapper.h"

namespace folkroll {

// Declared ahead so the views below can hold their lists in fields; the list classes are defined
// at the end of the header.
class TXMLPersonTypeList;
class TXMLAddressTypeList;

// The root element Folkroll. Keeps its person list for its lifetime, so the list's index is built
// once for every pass over the persons.
class TXMLFolkrollType final : public detail::NodeBase<IXMLFolkrollType> {
 public:
  TXMLFolkrollType(std::shared_ptr<detail::DocumentTree> tree, pugi::xml_node node);

  std::string Remark() override;
  std::shared_ptr<IXMLPersonTypeList> Person() override;
  void SetRemark(std::string_view value) override;

 private:
  std::shared_ptr<TXMLPersonTypeList> persons_;
};

class TXMLPersonType final : public detail::NodeBase<IXMLPersonType> {
 public:
  TXMLPersonType(std::shared_ptr<detail::DocumentTree> tree, pugi::xml_node node);

  std::string FirstName() override;
  std::string Middle() override;
  std::string LastName() override;
  std::string Birthday() override;
  // Returns the person's Address children as a list of typed address views.
  std::shared_ptr<IXMLAddressTypeList> Address() override;
  void SetFirstName(std::string_view value) override;
  void SetMiddle(std::string_view value) override;
  void SetLastName(std::string_view value) override;
  void SetBirthday(std::string_view value) override;
  std::string UID() override;
  void SetUID(std::string_view value) override;
  std::string VCardProperties() override;
  void SetVCardProperties(std::string_view value) override;

 private:
  std::shared_ptr<TXMLAddressTypeList> addresses_;
};

class TXMLAddressType final : public detail::NodeBase<IXMLAddressType> {
 public:
  TXMLAddressType(std::shared_ptr<detail::DocumentTree> tree, pugi::xml_node node);

  std::string AddrType() override;
  // Street and Phone are repeated child lines rather than single texts, so they come back as lists
  // of strings.
  std::shared_ptr<IXMLString_List> Street() override;
  std::string Town() override;
  std::string State() override;
  std::string County() override;
  std::string PostalCode() override;
  std::shared_ptr<IXMLString_List> Phone() override;
  std::string Email() override;
  std::string URL() override;
  // Modified has both a date getter and a text getter, while its setter takes only a date.
  TDateTime Modified() override;
  std::string ModifiedText() override;
  std::string Title() override;
  std::string Position() override;
  std::string Fax() override;
  std::string Comment() override;
  std::string Country() override;
  void SetAddrType(std::string_view value) override;
  void SetTown(std::string_view value) override;
  void SetState(std::string_view value) override;
  void SetCounty(std::string_view value) override;
  void SetPostalCode(std::string_view value) override;
  void SetEmail(std::string_view value) override;
  void SetURL(std::string_view value) override;
  void SetModified(const TDateTime& value) override;
  void SetTitle(std::string_view value) override;
  void SetPosition(std::string_view value) override;
  void SetFax(std::string_view value) override;
  void SetComment(std::string_view value) override;
  void SetCountry(std::string_view value) override;

 private:
  std::shared_ptr<TXMLString_List> streets_;
  std::shared_ptr<TXMLString_List> phones_;
};

// The Person children of the root.
class TXMLPersonTypeList final
    : public detail::ElementList<IXMLPersonTypeList, IXMLPersonType, TXMLPersonType> {
 public:
  // The list holds the children named "Person" of the given root element.
  TXMLPersonTypeList(std::shared_ptr<detail::DocumentTree> tree, pugi::xml_node root)
      : ElementList(std::move(tree), root, "Person") {}
};

// The Address children of one person.
class TXMLAddressTypeList final
    : public detail::ElementList<IXMLAddressTypeList, IXMLAddressType, TXMLAddressType> {
 public:
  // The list holds the children named "Address" of the given person element.
  TXMLAddressTypeList(std::shared_ptr<detail::DocumentTree> tree, pugi::xml_node person)
      : ElementList(std::move(tree), person, "Address") {}
};

}  // namespace folkroll
