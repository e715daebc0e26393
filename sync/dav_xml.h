#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace folkroll {

// The WebDAV XML of a CardDAV sync: request bodies, and the multistatus answers read by element
// namespace and local name, whatever prefixes the server chose.

// An answer the sync cannot read; what() says why.
class DavFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One response of a multistatus: a resource and the properties it gave with status 200.
struct DavResource {
  std::string href;           // as the server wrote it (percent-encoded)
  int status = 200;           // the response's own status, when it has one (404: gone)
  std::string etag;
  std::string addressData;    // the card
  bool isAddressBook = false;
  std::string displayName;
  std::string principal;      // current-user-principal
  std::string addressBookHome;  // addressbook-home-set
};

struct DavMultistatus {
  std::vector<DavResource> resources;
  std::string syncToken;
};

// Throws DavFormatError for text that is not XML or not a DAV:multistatus.
DavMultistatus ParseMultistatus(std::string_view xml);

// PROPFIND asking for what discovery needs.
std::string PropfindBody();
// REPORT sync-collection from token ("" for everything), asking for ETags.
std::string SyncCollectionBody(const std::string& token);
// REPORT addressbook-multiget of the cards at hrefs (percent-encoded paths).
std::string MultigetBody(const std::vector<std::string>& hrefs);

}  // namespace folkroll
