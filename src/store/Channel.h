#pragma once

// One subscribed feed: its settings, counters, error state and items.
//
// Threads. A channel of the store, with its items, belongs to the thread that owns the store (the
// user-interface thread, or the command-line program's main thread), and no other thread reads
// or changes it. A refresh works on a snapshot and a channel of its own on its worker, and its
// result comes back to the owner as a value.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ChannelImage.h"
#include "FeedItem.h"
#include "FeedKind.h"
#include "Text.h"
#include "TimeStamp.h"
#include "UpdateInterval.h"

namespace tw {

enum class ChannelStatus : std::int32_t { Idle = 0, Updating = 1, Failed = 2 };

// Names one item of a channel by its place in the list that the channel holds. A refresh, or a
// read of the stored feed, gives the channel a new list, and the key then names no item: whoever
// keeps a key finds out whether its item is still there, without holding on to the item.
struct ItemKey {
  std::int32_t channelId = 0;
  // Every list a channel is given has a number of its own, unique in the program.
  std::uint64_t list = 0;
  int position = -1;

  friend bool operator==(const ItemKey&, const ItemKey&) = default;
};

class Channel {
public:
  using ItemList = std::vector<std::unique_ptr<FeedItem>>;

  // Unique in the store and names all of the channel's files; 0 until one is handed out.
  std::int32_t ID = 0;
  ChannelStatus status = ChannelStatus::Idle;
  OptionalText title;
  OptionalText xmlUrl;
  OptionalText userName;
  OptionalText password;
  // A saved password that did not open (its key was lost, or another key took its place), kept as
  // it was saved, so that it opens again once the key is back. It is never sent: the channel is
  // not refreshed while it holds one. Only while `password` is absent.
  OptionalText sealedPassword;
  // -1: the store-wide interval applies.
  std::int32_t updateValue = -1;
  UpdateUnit updateUnit = UpdateUnit{-1};
  // Relative to the data folder; set the first time it is needed.
  OptionalText storedFeedName;
  // Carried from the channels file and written back; only ClearItems changes it.
  std::int32_t matchCount = 0;
  // Read flags changed that the stored feed does not hold yet, so saving rewrites it. Only a
  // save that wrote them clears it: one that could not leaves it for the next.
  bool itemsChanged = false;
  OptionalText encoding;
  bool hasErrors = false;
  OptionalText errorText;
  // Why files besides the feed did not come at the last refresh that fetched them, each once in
  // words. Held for the user to see and never saved: the next refresh tries them again.
  std::vector<std::u16string> offlineFailures;
  // The dialect of the stored feed, which names the item elements of the write-back.
  FeedKind feedKind = FeedKind::Unknown;
  bool showEmbedImages = true;
  bool dwnldEmbedImages = true;
  bool dwnldStories = false;
  bool dwnldPodcasts = false;
  // UTC time of the last successful refresh.
  TimeStamp updateTime;
  // Refreshes that failed in a row since the last success, and the time before which the channel
  // is not due again: the back-off after the last failure, or later when the server asked to be
  // left alone until serverRetryTime. A refresh the user asks for tries at once all the same.
  std::int32_t failuresInRow = 0;
  TimeStamp retryTime;
  TimeStamp serverRetryTime;
  ChannelImage image;
  // The title the feed gives itself, as last read; not kept in the channels file.
  OptionalText feedTitle;

  // What the user typed as the password in Properties; none for an empty field. A typed password
  // replaces a saved one that did not open; an empty field keeps that one for its key's return.
  void TakeTypedPassword(OptionalText typed);

  // A count of 0 or less is ignored: only ClearItems and RecountItems empty a channel.
  std::int32_t ItemCount() const { return itemCount_; }
  void SetItemCount(std::int32_t count);
  // A negative count is ignored.
  std::int32_t NewItemCount() const { return newItemCount_; }
  void SetNewItemCount(std::int32_t count);

  // With the time flag, "@" and the current local time follow the text (AtTimeOfNow), so the
  // user sees when the failure happened.
  void SetErrorText(const OptionalText& text, bool withTime);

  // Swaps in a fresh list and hands back the previous one. The keys of the previous items name
  // nothing from now on; the counts are left to the caller.
  ItemList ReplaceItems(ItemList items);
  // Takes the items of a feed just read and what the feed said of the channel, as if the list had
  // been cleared and filled: the counts follow, and the match count becomes 0.
  void AdoptFeed(FeedKind kind, ItemList items, ChannelImage feedImage, OptionalText feedEncoding);

  const ItemList& Items() const { return items_; }
  // The number of the list held now.
  std::uint64_t ItemListId() const { return listId_; }
  // The key of the item at that place in the list held now.
  ItemKey KeyOfItem(int position) const { return {ID, listId_, position}; }
  // None when the key names another channel, a list the channel no longer holds, or no place.
  FeedItem* ItemOf(const ItemKey& key) const;
  // The channel owns the item from now on; an empty pointer is ignored, so every held item
  // can be used without a test.
  void AppendItem(std::unique_ptr<FeedItem> item);
  // -1 when the item is not in the list.
  int IndexOfItem(const FeedItem* item) const;
  // Links compare case-insensitively; two absent links are equal.
  FeedItem* FindItemByLink(const OptionalText& link) const;
  // Searches behind the given item; nothing when that item is not in the list.
  FeedItem* FindNextItemByLink(const OptionalText& link, const FeedItem* after) const;
  // Destroys all items, which gives the channel a new list; the item, new-item and match counts
  // become 0.
  void ClearItems();
  // The item count becomes the number of items held.
  std::int32_t RecountItems();
  std::int32_t CountReadItems() const;
  // Marks every item read or unread and sets the new-item count to match.
  void MarkAllItems(bool read);
  // The item's read flag, with the count of new items and the change mark; false, and nothing
  // changed, for an item that is gone or already so.
  bool MarkItem(const ItemKey& key, bool read);

private:
  static std::uint64_t NewItemListId();
  FeedItem* FindItemByLinkFrom(std::size_t start, const OptionalText& link) const;

  std::int32_t itemCount_ = 0;
  std::int32_t newItemCount_ = 0;
  std::uint64_t listId_ = NewItemListId();
  ItemList items_;
};

// The text, "@" and the current local time, as a failure is shown.
std::u16string AtTimeOfNow(std::u16string_view text);

using ChannelPtr = std::shared_ptr<Channel>;
using ChannelList = std::vector<ChannelPtr>;

// Copies title, address and ID. With items, the destination's items are replaced by copies of the
// source's, as the read-state carry-over keeps them.
void CopyChannel(const Channel& source, Channel& destination, bool withItems);

}  // namespace tw
