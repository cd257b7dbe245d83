/*
 * Converts an item's fields to and from the text forms used around it: dates go through TimeStamp,
 * and picture names travel as one text joined by ";".
 */
#include "FeedItem.h"

namespace tw {

void FeedItem::SetPubDate(const OptionalText& text) {
  if (!text) return;
  // Parsing an empty text fails without touching the old value, so this Clear is what makes the
  // date invalid then.
  if (!pubDate.ParseWide(text)) pubDate.Clear();
}

std::u16string FeedItem::DisplayDate() const { return pubDate.FormatDisplayWide(); }

std::int64_t FeedItem::DateKey() const { return pubDate.AsFileTime(); }

bool FeedItem::HasEnclosure() const { return enclosureUrl && !enclosureUrl->empty(); }

OptionalText FeedItem::EmbeddedImage(std::size_t index) const {
  if (index >= embeddedImages.size()) return std::nullopt;
  return embeddedImages[index];
}

std::u16string FeedItem::JoinEmbeddedImages(std::size_t capacity) const {
  std::u16string joined;
  for (const std::u16string& name : embeddedImages) {
    if (!joined.empty()) AppendText(joined, capacity, u";");
    AppendText(joined, capacity, name);
  }
  return joined;
}

void FeedItem::SetEmbeddedImagesFromText(std::u16string_view text) {
  for (;;) {
    const std::size_t separator = text.find(u';');
    // "a;;b" adds "a", "" and "b"; an empty text adds one empty name.
    embeddedImages.emplace_back(text.substr(0, separator));
    if (separator == std::u16string_view::npos) return;
    text.remove_prefix(separator + 1);
  }
}

void FeedItem::Reset() { *this = FeedItem(); }

void FeedItem::CopyTo(FeedItem& other) const {
  // Copying onto itself would clear the date below before it is read.
  if (&other == this) return;
  other.title = title;
  other.link = link;
  other.description = description;
  other.read = read;
  other.pubDate.Clear();
  if (pubDate.IsValid()) other.pubDate.Parse(pubDate.FormatRfc822());
  other.embeddedImages = embeddedImages;
}

}  // namespace tw
