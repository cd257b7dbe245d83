#pragma once

// What a feed reader takes from a document. The caller fills the image and the encoding with the
// channel's values first, so that what the feed does not give keeps its value; a reader
// overwrites what the feed gives and appends the items in document order.

#include <memory>
#include <vector>

#include "ChannelImage.h"
#include "FeedItem.h"
#include "Text.h"
#include "XmlDocument.h"

namespace tw {

using FeedItemList = std::vector<std::unique_ptr<FeedItem>>;

struct FeedContent {
  ChannelImage image;
  // The feed named its picture: the picture's local file name, which is the channel's to make,
  // has to follow the new address.
  bool imageUrlRead = false;
  OptionalText encoding;
  // The feed's own title, white space around it dropped; none when it gives none.
  OptionalText title;
  FeedItemList items;
  // The element each item was read from, in the same order, for a caller that writes into the
  // document it read; they name nothing once the document is gone.
  std::vector<XmlNode> itemElements;
  // Set by a caller that only tells the items apart: their descriptions and enclosures, the bulk
  // of a feed, are not read.
  bool identitiesOnly = false;
};

}  // namespace tw
