// The WebDAV answers a sync reads, whatever prefixes the server chose, and those it refuses.
#include "sync/dav_xml.h"

#include <gtest/gtest.h>

namespace folkroll {
namespace {

TEST(DavXml, ReadsResponsesByNamespaceWhateverThePrefixes) {
  const DavMultistatus answer = ParseMultistatus(
      R"(<?xml version="1.0"?>
<multistatus xmlns="DAV:" xmlns:card="urn:ietf:params:xml:ns:carddav">
  <response><href>/ann/book/a.vcf</href>
    <propstat><prop><getetag>"e1"</getetag><card:address-data>BEGIN:VCARD&#13;
END:VCARD&#13;
</card:address-data></prop><status>HTTP/1.1 200 OK</status></propstat>
    <propstat><prop><displayname/></prop><status>HTTP/1.1 404 Not Found</status></propstat>
  </response>
  <response><href>/ann/book/gone.vcf</href><status>HTTP/1.1 404 Not Found</status></response>
  <x:response xmlns:x="DAV:"><x:href> /ann/book/ </x:href><x:propstat><x:prop>
    <x:resourcetype><x:collection/><y:addressbook xmlns:y="urn:ietf:params:xml:ns:carddav"/></x:resourcetype>
    <x:displayname>Friends</x:displayname>
    <x:current-user-principal><x:href>/ann/</x:href></x:current-user-principal>
    </x:prop><x:status>HTTP/1.1 200 OK</x:status></x:propstat></x:response>
  <response xmlns="urn:example:not-dav"><href>/ignored</href></response>
  <sync-token>http://example/sync/7</sync-token>
</multistatus>)");
  // The three are a.vcf, gone.vcf and the collection whose elements use the x: prefix bound to
  // DAV:; the response in urn:example:not-dav is not counted.
  ASSERT_EQ(answer.resources.size(), 3);
  EXPECT_EQ(answer.syncToken, "http://example/sync/7");
  EXPECT_EQ(answer.resources[0].href, "/ann/book/a.vcf");
  // The etag keeps the quotes the server sent around it.
  EXPECT_EQ(answer.resources[0].etag, "\"e1\"");
  // Each &#13; reference in the address data is read as a carriage return, which is why the vCard
  // ends its lines with "\r\n".
  EXPECT_EQ(answer.resources[0].addressData, "BEGIN:VCARD\r\nEND:VCARD\r\n");
  // gone.vcf has no propstat, only the 404 status on the response itself.
  EXPECT_EQ(answer.resources[1].status, 404);
  // The href was sent as " /ann/book/ " and is expected without the surrounding spaces.
  EXPECT_EQ(answer.resources[2].href, "/ann/book/");
  // The addressbook element sits in resourcetype under yet another prefix, y:, bound to the
  // CardDAV namespace.
  EXPECT_TRUE(answer.resources[2].isAddressBook);
  EXPECT_EQ(answer.resources[2].displayName, "Friends");
  // The principal is the href nested in current-user-principal, not the response's own href.
  EXPECT_EQ(answer.resources[2].principal, "/ann/");
}

// One refused answer: the case name used in listings, the XML text, and the exact message the
// DavFormatError must carry.
struct Refused {
  const char* name;
  const char* xml;
  const char* message;
};

// Printing only the name keeps the raw XML out of test listings and failure messages.
void PrintTo(const Refused& refused, std::ostream* out) {
  *out << refused.name;
}

class DavXmlRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(DavXmlRefused, SaysWhy) {
  try {
    ParseMultistatus(GetParam().xml);
    // Reaching this line means the text was accepted, which fails the case; an exception other
    // than DavFormatError also fails it, since it is not caught here.
    FAIL() << "read";
  } catch (const DavFormatError& error) {
    EXPECT_STREQ(error.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DavXmlRefused,
    ::testing::Values(
        Refused{"Empty", "", "the answer is not XML (No document element found)"},
        Refused{"Html", "<html><body>Login</body></html>",
                "the answer is not a WebDAV multistatus"},
        Refused{"OtherNamespace", "<multistatus xmlns=\"urn:x\"/>",
                "the answer is not a WebDAV multistatus"},
        Refused{"Cut", "<multistatus xmlns=\"DAV:\"><response><href>/a",
                "the answer is not XML (Start-end tags mismatch)"},
        Refused{"ResponseWithoutHref",
                "<multistatus xmlns=\"DAV:\"><response><status>HTTP/1.1 200 OK</status>"
                "</response></multistatus>",
                "a response of the answer names no resource"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DavXml, RequestBodiesEscapeWhatTheyCarry) {
  // An empty token is written as a self-closing sync-token element.
  EXPECT_NE(SyncCollectionBody("").find("<D:sync-token/>"), std::string::npos);
  // The XML specials in the token are escaped: & as &amp;, < as &lt; and > as &gt;.
  EXPECT_NE(SyncCollectionBody("t&<1>").find("<D:sync-token>t&amp;&lt;1&gt;</D:sync-token>"),
            std::string::npos);
  // The percent-encoded href passes unchanged while & is escaped, and the hrefs appear in the
  // order given.
  EXPECT_NE(MultigetBody({"/a/b%20c.vcf", "/a/&.vcf"})
                .find("<D:href>/a/b%20c.vcf</D:href><D:href>/a/&amp;.vcf</D:href>"),
            std::string::npos);
}

}  // namespace
}  // namespace folkroll
