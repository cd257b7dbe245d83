/*
 * Turns a store, its categories or a single channel into text that tests can compare for equality.
 * DumpStore writes a line of settings and then hands the categories to DumpCategories, which calls
 * DumpChannel for each channel; texts and times pass through Shown on the way. Of a channel's
 * items only the counts appear, so a change of items that leaves the counts alone does not show.
 */
#pragma once

// A stable text of everything the channels file keeps of a store, one field a line, values
// between brackets so that white space and absent texts show: two stores that dump alike read
// alike.

#include <sstream>
#include <string>

#include "ChannelStore.h"
#include "Text.h"

namespace tw::test {

// An empty text gives [] and an absent one (none), so the two never compare equal.
inline std::string Shown(const OptionalText& text) {
  return text ? "[" + ToNarrow(*text) + "]" : "(none)";
}

inline std::string Shown(const TimeStamp& time) {
  return time.IsValid() ? "[" + time.FormatRfc822() + "]" : "(invalid)";
}

// The password is written as the channel holds it in memory, so the dumps of a saved and a
// reopened store match only if it came back unchanged. The four flags at the end follow each other
// without separators.
inline std::string DumpChannel(const Channel& channel) {
  std::ostringstream out;
  out << "  channel ID=" << channel.ID << " status=" << static_cast<int>(channel.status)
      << " title=" << Shown(channel.title) << " xmlUrl=" << Shown(channel.xmlUrl)
      << " userName=" << Shown(channel.userName) << " password=" << Shown(channel.password)
      << " encoding=" << Shown(channel.encoding) << " update=" << channel.updateValue << "/"
      << static_cast<int>(channel.updateUnit) << " counts=" << channel.ItemCount() << "/"
      << channel.NewItemCount() << "/" << channel.matchCount
      << " updateTime=" << Shown(channel.updateTime) << " hasErrors=" << channel.hasErrors
      << " errorText=" << Shown(channel.errorText) << " flags=" << channel.showEmbedImages
      << channel.dwnldEmbedImages << channel.dwnldStories << channel.dwnldPodcasts;
  // Only a channel that is backing off shows it.
  if (channel.failuresInRow != 0 || channel.retryTime.IsValid() ||
      channel.serverRetryTime.IsValid()) {
    // Any one of the three values brings out all of them, so a retry time left behind without
    // failures is still seen.
    out << " backOff=" << channel.failuresInRow << " retryTime=" << Shown(channel.retryTime)
        << " serverRetryTime=" << Shown(channel.serverRetryTime);
  }
  out << "\n";
  return out.str();
}

// Keeps the order of the lists, so moving a channel or category changes the text even if nothing
// else did.
inline std::string DumpCategories(const CategoryList& categories) {
  std::string out;
  for (const auto& category : categories) {
    out += "category " + Shown(category->Name()) + "\n";
    for (const auto& channel : category->Channels()) out += DumpChannel(*channel);
  }
  return out;
}

inline std::string DumpStore(const ChannelStore& store) {
  std::ostringstream out;
  out << "filter=" << store.view.categoryFilter << " nextID=" << store.nextID
      << " newChannels=" << store.view.newChannelsOnly
      << " sort=" << static_cast<int>(store.view.sortKind) << "/"
      << static_cast<int>(store.view.sortDirection)
      << " newHeadlines=" << store.view.newHeadlinesOnly << " autoUpdate=" << store.autoUpdate
      << " update=" << store.updateValue << "/" << static_cast<int>(store.updateUnit)
      << " updateDate=" << Shown(store.updateDate) << "\n"
      << DumpCategories(store.categories);
  return out.str();
}

}  // namespace tw::test
