#pragma once

// The program's document: every category and, through them, every channel, the view settings the
// screens share, the store-wide update interval and the options.

#include <cstdint>
#include <memory>

#include "AppOptions.h"
#include "Category.h"
#include "Channel.h"
#include "Text.h"
#include "TimeStamp.h"
#include "UpdateInterval.h"
#include "ViewSettings.h"

namespace tw {

// What the channels file keeps of the store besides its channels.
struct StoreSettings {
  // Kept above every channel ID in the store.
  std::int32_t nextID = 0;
  ViewSettings view;
  bool autoUpdate = false;
  std::int32_t updateValue = 1;
  UpdateUnit updateUnit = UpdateUnit::Hours;
  // Start of the current store-wide interval.
  TimeStamp updateDate;
};

class ChannelStore : public StoreSettings {
public:
  CategoryList categories;

  AppOptions& Options() { return options_; }
  const AppOptions& Options() const { return options_; }

  // The category at view.categoryFilter; none when the filter shows all or is out of range.
  Category* FilteredCategory() const;

  // Never 0, which marks a channel that has no ID yet.
  std::int32_t TakeNextID();
  // One above the largest channel ID; 1 for an empty store.
  void RecomputeNextID();
  // Adds to the shown category, else the first one, else a new default one. False when that
  // category already has the address (letter case ignored) or memory ran out.
  bool AddChannelByUrl(const OptionalText& url, const OptionalText& title);
  // Adds copies of the given channels to the store's categories of the same names, creating those
  // that are missing; channels whose address the category already has are skipped.
  bool MergeCategories(const CategoryList& given);
  // Takes the channel out of the shown category, or out of every category when all are shown.
  // Holders of the channel keep it alive.
  bool RemoveChannel(const Channel* channel);
  bool IsUrlSubscribed(const OptionalText& url) const;
  // The channel of that ID in any category; none when no category has it.
  ChannelPtr FindChannel(std::int32_t id) const;

  bool AnyChannelDue() const;
  bool IsStoreUpdateDue() const;
  void StampUpdateDate();
  // The channel's interval has run out since its last successful refresh, and it is not backing
  // off after a failure (Channel::retryTime).
  bool IsChannelDue(const Channel& channel) const;
  // The channel's own update interval in seconds, or the store's when it follows the store.
  std::int64_t UpdateIntervalOf(const Channel& channel) const;

private:
  AppOptions options_;
};

// The first category named "Default" in any letter case, or none.
Category* FindDefaultCategory(const CategoryList& categories);
Category* AddDefaultCategory(CategoryList& categories);

// The nextID that keeps above `id`: one more, except for the largest ID, which stays as it is
// rather than wrap round (TakeNextID then looks for a free ID from 1 on).
std::int32_t IdAfter(std::int32_t id);

}  // namespace tw
