/*
 * Keeps an optional name and an ordered list of shared channels. Empty names are stored as absent
 * and null channels are dropped on entry, so the comparisons and searches needn't test for either.
 */
#include "Category.h"

#include <algorithm>
#include <utility>

namespace tw {

void Category::SetName(const OptionalText& name) {
  name_ = name && !name->empty() ? name : std::nullopt;
}

bool Category::SameName(const Category& other) const { return SameText(name_, other.name_); }

// SameText counts two absent texts as equal; without the first test an absent text would match an
// unnamed category.
bool Category::HasName(const OptionalText& text) const { return text && SameText(name_, text); }

std::shared_ptr<Channel> Category::ChannelAt(std::size_t index) const {
  return index < channels_.size() ? channels_[index] : nullptr;
}

void Category::AppendChannel(std::shared_ptr<Channel> channel) {
  if (channel) channels_.push_back(std::move(channel));
}

void Category::RemoveChannelAt(std::size_t index) {
  if (index < channels_.size())
    channels_.erase(channels_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Category::RemoveChannel(const Channel* channel) {
  // Compares by identity, so another channel object with the same address stays.
  std::erase_if(channels_, [channel](const auto& held) { return held.get() == channel; });
}

std::shared_ptr<Channel> Category::FindChannelByUrl(const OptionalText& url) const {
  const auto found = std::find_if(channels_.begin(), channels_.end(), [&url](const auto& channel) {
    return SameText(channel->xmlUrl, url);
  });
  return found == channels_.end() ? nullptr : *found;
}

}  // namespace tw
