#pragma once

// An address taken apart into what a transfer connects to. Only http and https are fetched; ftp
// and file addresses are recognised so that they can be passed over.

#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

enum class UrlScheme : std::int32_t { Ftp = 1, Http = 3, File = 4097, Https = 4107 };

struct UrlParts {
  UrlScheme scheme = UrlScheme::Http;
  std::u16string host;
  // Everything after the server part, without the "/" that ends it.
  std::u16string path;
  // 0 when the address names no usable port.
  std::uint16_t port = 0;
};

// Fills every part from the address. A known prefix ("http://", "https://", "ftp://", "file://",
// in any case) sets the scheme; without one the scheme stays as it was. The server part ends at
// the first "/", "?" or "#"; a ":" after any "]" in it separates the port, otherwise the scheme's
// default port applies. The host is kept up to 519 characters.
void SplitUrl(UrlParts& url, std::u16string_view address);

// The address a request to an http or https address goes to, with the port written out:
// "https://host:443/path".
std::string ComposeUrl(const UrlParts& url);

// True when both name the same scheme, host and port, the one place a user's credentials belong.
bool SameOrigin(const UrlParts& a, const UrlParts& b);

}  // namespace tw
