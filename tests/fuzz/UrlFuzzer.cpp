// Arbitrary bytes as an address and, after the first line break, a redirect's Location: the
// address is taken apart and composed as a transfer does, and the Location is resolved against it
// and taken apart again as the next hop is.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "CurlUrl.h"
#include "FuzzSupport.h"
#include "Text.h"
#include "UrlParts.h"

namespace {

constexpr std::size_t kHostLimit = 519;

bool IsWebScheme(tw::UrlScheme scheme) {
  return scheme == tw::UrlScheme::Http || scheme == tw::UrlScheme::Https;
}

std::optional<std::string> Held(const tw::UrlParts& url, tw::CurlUrl& address) {
  const std::string composed = tw::ComposeUrl(url);
  return address.Set(composed) ? address.Address() : std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = tw::fuzz::Bytes(data, size);
  const std::size_t lineBreak = bytes.find('\n');
  const std::string_view first = bytes.substr(0, lineBreak);
  const std::optional<std::string_view> location =
      lineBreak == std::string_view::npos ? std::nullopt
                                          : std::optional(bytes.substr(lineBreak + 1));

  tw::UrlParts url;
  tw::SplitUrl(url, tw::ToWide(first));
  tw::fuzz::Require(url.host.size() <= kHostLimit, "the host is kept cut");
  if (!IsWebScheme(url.scheme) || !location) return 0;
  const tw::UrlParts origin = url;

  tw::CurlUrl address;
  if (!Held(url, address)) return 0;
  // The Location reaches the resolution through the wide text of the response headers.
  if (!address.Set(tw::ToNarrow(tw::ToWide(*location)))) return 0;
  const std::optional<std::string> scheme = address.Scheme();
  if (scheme != "http" && scheme != "https") return 0;
  const std::optional<std::string> resolved = address.Address();
  tw::fuzz::Require(resolved.has_value(), "a resolved address can be had whole");
  tw::SplitUrl(url, tw::ToWide(*resolved));
  tw::fuzz::Require(IsWebScheme(url.scheme), "a web redirect stays on the web");
  tw::SameOrigin(origin, url);
  tw::CurlUrl next;
  Held(url, next);
  return 0;
}
