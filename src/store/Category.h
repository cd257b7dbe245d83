#pragma once

// A named group of channels, in the order the channels file lists them.
//
// Channels are shared, not owned alone: a screen that still shows a channel, or a deletion that
// waits for its refresh to end, keeps it alive after it has been taken out of its categories.

#include <cstddef>
#include <memory>
#include <vector>

#include "Channel.h"
#include "Text.h"

namespace tw {

class Category {
public:
  using ChannelList = std::vector<std::shared_ptr<Channel>>;

  Category() = default;
  explicit Category(const OptionalText& name) { SetName(name); }

  const OptionalText& Name() const { return name_; }
  // An empty text leaves the category without a name, like an absent one.
  void SetName(const OptionalText& name);
  // Both tests ignore letter case; two categories without a name have the same name, and an
  // absent text matches no category.
  bool SameName(const Category& other) const;
  bool HasName(const OptionalText& text) const;

  const ChannelList& Channels() const { return channels_; }
  std::size_t ChannelCount() const { return channels_.size(); }
  // Empty when the index is out of range.
  std::shared_ptr<Channel> ChannelAt(std::size_t index) const;
  // An empty pointer is ignored.
  void AppendChannel(std::shared_ptr<Channel> channel);
  void RemoveChannelAt(std::size_t index);
  // Removes every occurrence of the channel.
  void RemoveChannel(const Channel* channel);
  // The first channel with this address, ignoring letter case.
  std::shared_ptr<Channel> FindChannelByUrl(const OptionalText& url) const;

private:
  OptionalText name_;
  ChannelList channels_;
};

using CategoryList = std::vector<std::unique_ptr<Category>>;

}  // namespace tw
