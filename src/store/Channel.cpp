/*
 * Keeps a channel's items together with counters and a list number that are stored, not derived.
 * Replacing or clearing the items draws a new number, which is how ItemOf turns down keys made for
 * an earlier list. Changing the items does not always move the counters, so whoever fills a list
 * has to recount. Marking items also sets itemsChanged, which tells a save that the stored feed is
 * behind.
 */
#include "Channel.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace tw {

void Channel::TakeTypedPassword(OptionalText typed) {
  // An empty field leaves a sealed password alone; with none sealed it goes on to clear the
  // password.
  if (!typed && sealedPassword) return;
  password = std::move(typed);
  sealedPassword.reset();
}

void Channel::SetItemCount(std::int32_t count) {
  if (count > 0) itemCount_ = count;
}

void Channel::SetNewItemCount(std::int32_t count) {
  if (count >= 0) newItemCount_ = count;
}

std::u16string AtTimeOfNow(std::u16string_view text) {
  TimeStamp now;
  now.Set(TimeStamp::NowUtc());
  return std::u16string(text) + u"@" + now.FormatDisplayWide();
}

void Channel::SetErrorText(const OptionalText& text, bool withTime) {
  errorText = text;
  // An absent text still becomes "@" and the time here; without the flag it stays absent.
  if (withTime) errorText = AtTimeOfNow(text.value_or(u""));
}

std::uint64_t Channel::NewItemListId() {
  // Channels are made on the workers too.
  static std::atomic<std::uint64_t> last{0};
  // The first number is 1, so a default ItemKey, whose list is 0, matches no list.
  return ++last;
}

Channel::ItemList Channel::ReplaceItems(ItemList items) {
  std::erase(items, nullptr);
  // After the swap the parameter holds the previous items; a caller that drops the result, as
  // AdoptFeed does, destroys them.
  items_.swap(items);
  listId_ = NewItemListId();
  return items;
}

void Channel::AdoptFeed(FeedKind kind, ItemList items, ChannelImage feedImage,
                        OptionalText feedEncoding) {
  ReplaceItems(std::move(items));
  feedKind = kind;
  encoding = std::move(feedEncoding);
  image = std::move(feedImage);
  matchCount = 0;
  // Ten items with four read give an item count of 10 and a new-item count of 6. An empty feed
  // gets its 0 through RecountItems, as SetItemCount would ignore it.
  const std::int32_t count = RecountItems();
  SetNewItemCount(count - CountReadItems());
}

FeedItem* Channel::ItemOf(const ItemKey& key) const {
  // The list number catches a key whose position is still in range but now belongs to another
  // item.
  if (key.channelId != ID || key.list != listId_ || key.position < 0 ||
      static_cast<std::size_t>(key.position) >= items_.size()) {
    return nullptr;
  }
  return items_[static_cast<std::size_t>(key.position)].get();
}

void Channel::AppendItem(std::unique_ptr<FeedItem> item) {
  // Neither the counts nor the list number change: existing keys stay good, because the places
  // before the new item do not move.
  if (item) items_.push_back(std::move(item));
}

int Channel::IndexOfItem(const FeedItem* item) const {
  const auto found = std::find_if(items_.begin(), items_.end(),
                                  [item](const auto& held) { return held.get() == item; });
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

FeedItem* Channel::FindItemByLink(const OptionalText& link) const {
  return FindItemByLinkFrom(0, link);
}

FeedItem* Channel::FindNextItemByLink(const OptionalText& link, const FeedItem* after) const {
  const int index = IndexOfItem(after);
  // Passing each hit back as `after` walks through all items that share a link.
  return index < 0 ? nullptr : FindItemByLinkFrom(static_cast<std::size_t>(index) + 1, link);
}

FeedItem* Channel::FindItemByLinkFrom(std::size_t start, const OptionalText& link) const {
  for (std::size_t i = start; i < items_.size(); ++i) {
    if (SameText(items_[i]->link, link)) return items_[i].get();
  }
  return nullptr;
}

void Channel::ClearItems() {
  items_.clear();
  listId_ = NewItemListId();
  itemCount_ = 0;
  newItemCount_ = 0;
  matchCount = 0;
}

std::int32_t Channel::RecountItems() {
  itemCount_ = static_cast<std::int32_t>(items_.size());
  return itemCount_;
}

std::int32_t Channel::CountReadItems() const {
  return static_cast<std::int32_t>(
      std::count_if(items_.begin(), items_.end(), [](const auto& item) { return item->read; }));
}

void Channel::MarkAllItems(bool read) {
  for (const auto& item : items_) item->read = read;
  // Marking unread also refreshes the item count; marking read leaves it as it was.
  newItemCount_ = read ? 0 : RecountItems();
  itemsChanged = true;
}

bool Channel::MarkItem(const ItemKey& key, bool read) {
  FeedItem* item = ItemOf(key);
  if (!item || item->read == read) return false;
  item->read = read;
  // A count of 3 becomes 2 when an item is read; at 0 the setter ignores the -1 and the count
  // stays 0.
  SetNewItemCount(newItemCount_ + (read ? -1 : 1));
  itemsChanged = true;
  return true;
}

void CopyChannel(const Channel& source, Channel& destination, bool withItems) {
  destination.title = source.title;
  destination.xmlUrl = source.xmlUrl;
  destination.ID = source.ID;
  // Copying a channel onto itself stops here, since ClearItems would destroy the items about to be
  // copied.
  if (!withItems || &source == &destination) return;
  destination.ClearItems();
  for (const auto& item : source.Items()) {
    auto copy = std::make_unique<FeedItem>();
    item->CopyTo(*copy);
    destination.AppendItem(std::move(copy));
  }
}

}  // namespace tw
