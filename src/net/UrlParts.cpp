#include "UrlParts.h"

#include <array>

#include "Text.h"

namespace tw {

namespace {

constexpr std::size_t kHostLimit = 519;

struct Prefix {
  std::u16string_view text;
  UrlScheme scheme;
};

constexpr std::array<Prefix, 4> kPrefixes = {{{u"http://", UrlScheme::Http},
                                              {u"https://", UrlScheme::Https},
                                              {u"ftp://", UrlScheme::Ftp},
                                              {u"file://", UrlScheme::File}}};

std::uint16_t DefaultPort(UrlScheme scheme) {
  switch (scheme) {
    case UrlScheme::Ftp:
      return 21;
    case UrlScheme::Http:
      return 80;
    case UrlScheme::Https:
      return 443;
    case UrlScheme::File:
      return 0;
  }
  return 0;
}

// A port beyond the 16-bit range would wrap onto some unrelated port; 0 makes the connect fail.
std::uint16_t PortFromText(std::u16string_view text) {
  const int number = TextToInt(text);
  return number > 0 && number <= 0xFFFF ? static_cast<std::uint16_t>(number) : 0;
}

std::string_view SchemeName(UrlScheme scheme) {
  return scheme == UrlScheme::Https ? "https" : "http";
}

}  // namespace

void SplitUrl(UrlParts& url, std::u16string_view address) {
  // Schemes are case-insensitive: "HTTP://host/" is the same address as "http://host/".
  for (const Prefix& prefix : kPrefixes) {
    if (address.size() >= prefix.text.size() &&
        SameText(address.substr(0, prefix.text.size()), prefix.text)) {
      url.scheme = prefix.scheme;
      address.remove_prefix(prefix.text.size());
      break;
    }
  }
  const std::size_t end = address.find_first_of(u"/?#");
  const std::u16string_view server = address.substr(0, end);
  if (end == std::u16string_view::npos) {
    url.path.clear();
  } else {
    // A query straight after the host ("host?a=1") is kept whole, only a "/" is dropped.
    url.path = address.substr(address[end] == u'/' ? end + 1 : end);
  }
  // The colons of a bracketed IPv6 address are not a port separator.
  const std::size_t colon = server.rfind(u':');
  const std::size_t bracket = server.rfind(u']');
  const bool hasPort = colon != std::u16string_view::npos &&
                       (bracket == std::u16string_view::npos || colon > bracket);
  url.host = CopyText(hasPort ? server.substr(0, colon) : server, kHostLimit);
  url.port = hasPort ? PortFromText(server.substr(colon + 1)) : DefaultPort(url.scheme);
}

std::string ComposeUrl(const UrlParts& url) {
  std::string composed(SchemeName(url.scheme));
  composed += "://";
  composed += ToNarrow(url.host);
  composed += ':';
  composed += std::to_string(url.port);
  // SplitUrl dropped the "/" that ended the server part; a bare query needs one all the same.
  composed += '/';
  composed += ToNarrow(url.path);
  return composed;
}

bool SameOrigin(const UrlParts& a, const UrlParts& b) {
  return a.scheme == b.scheme && a.port == b.port &&
         SameText(std::u16string_view(a.host), std::u16string_view(b.host));
}

}  // namespace tw
