/*
 * Builds numbered placeholder titles and recognises them by the same resource text, so that a
 * feed's title replaces only a missing, blank or numbered one.
 */
#include "ChannelTitle.h"

#include <algorithm>

#include "Channel.h"
#include "Resources.h"

namespace tw {

std::u16string PlaceholderTitle(std::int32_t number) {
  return ResourceString(StringId::DefaultChannelTitle) + IntToText(number);
}

bool IsPlaceholderTitle(const OptionalText& title) {
  if (!title || TrimSpace(*title).empty()) return true;
  const std::u16string prefix = ResourceString(StringId::DefaultChannelTitle);
  // The prefix with nothing after it is no placeholder; without the size test, all_of over an
  // empty rest would say it is.
  if (title->size() <= prefix.size() || !StartsWith(*title, prefix)) return false;
  return std::all_of(title->begin() + static_cast<std::ptrdiff_t>(prefix.size()), title->end(),
                     [](char16_t unit) { return unit >= u'0' && unit <= u'9'; });
}

void TakeFeedTitle(Channel& channel) {
  if (channel.feedTitle && IsPlaceholderTitle(channel.title)) channel.title = channel.feedTitle;
}

// A feed title that is present but empty is returned as it is.
std::u16string FallbackTitle(const Channel& channel) {
  return channel.feedTitle ? *channel.feedTitle : PlaceholderTitle(channel.ID);
}

}  // namespace tw
