/*
 * Checks how an address is split into scheme, host, port and path, how the parts are joined again,
 * and when two addresses share an origin. SplitUrl fills a UrlParts that the caller hands in, and
 * the scheme already in it serves as input when the address names none. The other two tests build
 * their parts with SplitUrl as well, so they also depend on the default ports it fills in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Text.h"
#include "UrlParts.h"

namespace tw {
namespace {

// The address and the scheme set beforehand are the input; the other fields are what the split
// must give.
struct Case {
  std::u16string address;
  UrlScheme before;
  UrlScheme scheme;
  std::u16string host;
  // Zero stands for no usable port: 99999 does not fit in 16 bits, "web" is no number, and the
  // file scheme has no default.
  std::uint16_t port;
  std::u16string path;
};

TEST(SplitUrlTest, TakesAddressesApart) {
  // Longer than the 519 characters that are kept of a host. The path of 2000 must come through
  // whole, so the cut applies to the host alone.
  const std::u16string longHost(600, u'h');
  const std::u16string longPath(2000, u'p');
  const std::vector<Case> cases = {
      {u"http://server:8080/feeds/a.xml", UrlScheme::Http, UrlScheme::Http, u"server", 8080,
       u"feeds/a.xml"},
      {u"server/feeds/a.xml", UrlScheme::Http, UrlScheme::Http, u"server", 80, u"feeds/a.xml"},
      // Without a prefix the scheme stays as it was, and so does its default port.
      {u"server/a.xml", UrlScheme::Https, UrlScheme::Https, u"server", 443, u"a.xml"},
      {u"https://secure.example/feed", UrlScheme::Http, UrlScheme::Https, u"secure.example", 443,
       u"feed"},
      {u"HTTPS://Secure.Example/Feed", UrlScheme::Http, UrlScheme::Https, u"Secure.Example", 443,
       u"Feed"},
      {u"ftp://files.example/pub/a.mp3", UrlScheme::Http, UrlScheme::Ftp, u"files.example", 21,
       u"pub/a.mp3"},
      {u"file://host/path", UrlScheme::Http, UrlScheme::File, u"host", 0, u"path"},
      {u"http://server", UrlScheme::Http, UrlScheme::Http, u"server", 80, u""},
      {u"http://server:8080", UrlScheme::Http, UrlScheme::Http, u"server", 8080, u""},
      {u"http://server/", UrlScheme::Http, UrlScheme::Http, u"server", 80, u""},
      {u"http://server/a:b/c?d=e#f", UrlScheme::Http, UrlScheme::Http, u"server", 80,
       u"a:b/c?d=e#f"},
      {u"http://server?id=7", UrlScheme::Http, UrlScheme::Http, u"server", 80, u"?id=7"},
      {u"http://[::1]:8080/x", UrlScheme::Http, UrlScheme::Http, u"[::1]", 8080, u"x"},
      {u"http://[::1]/x", UrlScheme::Http, UrlScheme::Http, u"[::1]", 80, u"x"},
      {u"http://server:99999/x", UrlScheme::Http, UrlScheme::Http, u"server", 0, u"x"},
      {u"http://server:web/x", UrlScheme::Http, UrlScheme::Http, u"server", 0, u"x"},
      {u"http://" + longHost + u"/" + longPath, UrlScheme::Http, UrlScheme::Http,
       longHost.substr(0, 519), 80, longPath},
  };
  for (const Case& c : cases) {
    // Shortened because the longest address has 2608 characters and would swamp the message of a
    // failure.
    SCOPED_TRACE(ToNarrow(c.address).substr(0, 60));
    UrlParts url;
    // Has to be set before the split, which reads it for addresses without a prefix.
    url.scheme = c.before;
    SplitUrl(url, c.address);
    EXPECT_EQ(url.scheme, c.scheme);
    EXPECT_EQ(ToNarrow(url.host), ToNarrow(c.host));
    EXPECT_EQ(url.port, c.port);
    // The path comes without its leading slash, but a query directly after the host keeps its
    // question mark.
    EXPECT_EQ(ToNarrow(url.path), ToNarrow(c.path));
  }
}

// The split gives port 443 and the path "?id=7". Composing writes the port even though it is the
// default, and puts in the slash that the address lacked.
TEST(SplitUrlTest, ComposedAddressNamesThePortAndTheRoot) {
  UrlParts url;
  SplitUrl(url, u"https://secure.example?id=7");
  EXPECT_EQ(ComposeUrl(url), "https://secure.example:443/?id=7");
}

TEST(SplitUrlTest, SameOriginNeedsSchemeHostAndPort) {
  const auto parts = [](std::u16string_view address) {
    UrlParts url;
    SplitUrl(url, address);
    return url;
  };
  const UrlParts origin = parts(u"https://feeds.example/a");
  // Equal in spite of the other path: the host is compared without regard to case, and the port
  // missing from the first address was filled in as 443.
  EXPECT_TRUE(SameOrigin(origin, parts(u"https://FEEDS.example:443/b")));
  // The scheme brings its default port along, so this one differs in port too, 80 against 443. The
  // next two differ in port alone and in host alone.
  EXPECT_FALSE(SameOrigin(origin, parts(u"http://feeds.example/a")));
  EXPECT_FALSE(SameOrigin(origin, parts(u"https://feeds.example:8443/a")));
  EXPECT_FALSE(SameOrigin(origin, parts(u"https://other.example/a")));
}

}  // namespace
}  // namespace tw
