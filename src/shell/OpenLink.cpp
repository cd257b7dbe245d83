/*
 * Reduces an address from a page to a URL that may leave the program, and opens it only if one
 * remains.
 */
#include "OpenLink.h"

#include "UrlOpener.h"

namespace tw {

namespace {

const QString kLinkPrefix = QStringLiteral("tw_");

}  // namespace

std::optional<QUrl> LinkTarget(const QString& address) {
  QString text = address;
  // Case-sensitive: the pages write the prefix themselves.
  if (text.startsWith(kLinkPrefix)) text.remove(0, kLinkPrefix.size());
  const QUrl url(text.trimmed());
  if (!url.isValid()) return std::nullopt;
  const QString scheme = url.scheme();
  // QUrl lowercases the scheme, so capitals are accepted as well. A plain path has no scheme and
  // fails both tests.
  const bool web = (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
  const bool mail = scheme == u"mailto" && !url.path().isEmpty();
  if (!web && !mail) return std::nullopt;
  return url;
}

bool OpenLink(const QString& address, UrlOpener& opener) {
  const auto target = LinkTarget(address);
  return target && opener.Open(*target);
}

}  // namespace tw
