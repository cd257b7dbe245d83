#include "ChannelStore.h"

#include <algorithm>
#include <limits>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Resources.h"

namespace tw {

namespace {

template <typename Test>
bool AnyChannel(const CategoryList& categories, Test test) {
  return std::any_of(categories.begin(), categories.end(), [&test](const auto& category) {
    const auto& channels = category->Channels();
    return std::any_of(channels.begin(), channels.end(),
                       [&test](const auto& channel) { return test(*channel); });
  });
}

bool HasChannelWithId(const CategoryList& categories, std::int32_t id) {
  return AnyChannel(categories, [id](const Channel& channel) { return channel.ID == id; });
}

std::int32_t WrappedIdAfter(std::int32_t id) {
  return id == std::numeric_limits<std::int32_t>::max() ? 1 : id + 1;
}

// Hands out `next`, or the first ID after it that is not in use. A value below 1 can only come
// from a damaged channels file; 0 and below are no IDs. An imported file's head can set nextID
// below IDs already in use, or at the largest ID: an ID names files, so one in use is never handed
// out again, and past the largest the search goes on from 1.
template <typename InUse>
std::int32_t TakeFreeId(std::int32_t& next, const InUse& inUse) {
  if (next < 1) next = 1;
  while (inUse(next)) next = WrappedIdAfter(next);
  const std::int32_t id = next;
  next = WrappedIdAfter(id);
  return id;
}

std::unordered_set<std::int32_t> IdsInUse(const CategoryList& categories) {
  std::unordered_set<std::int32_t> ids;
  for (const auto& category : categories) {
    for (const auto& channel : category->Channels()) ids.insert(channel->ID);
  }
  return ids;
}

// Addresses compare regardless of case, and a missing one matches only a missing one: the
// case-folded address stands for the address in a set, so that merging thousands of channels
// takes time in proportion to their number.
using AddressSet = std::unordered_set<OptionalText>;

OptionalText AddressKey(const OptionalText& address) {
  return address ? OptionalText(FoldCase(*address)) : std::nullopt;
}

AddressSet AddressesOf(const Category& category) {
  AddressSet addresses;
  for (const auto& channel : category.Channels()) addresses.insert(AddressKey(channel->xmlUrl));
  return addresses;
}

Category& FindOrAddCategory(CategoryList& categories, const Category& like) {
  const auto found =
      std::find_if(categories.begin(), categories.end(),
                   [&like](const auto& category) { return category->SameName(like); });
  if (found != categories.end()) return **found;
  return *categories.emplace_back(std::make_unique<Category>(like.Name()));
}

bool IntervalRunOut(const TimeStamp& since, std::int64_t interval) {
  if (!since.IsValid()) return true;
  return TimeStamp::SecondsBetween(TimeStamp::NowUtc(), since.Get()) > interval;
}

}  // namespace

Category* ChannelStore::FilteredCategory() const {
  if (view.categoryFilter < 0 ||
      static_cast<std::size_t>(view.categoryFilter) >= categories.size()) {
    return nullptr;
  }
  return categories[static_cast<std::size_t>(view.categoryFilter)].get();
}

std::int32_t ChannelStore::TakeNextID() {
  return TakeFreeId(nextID, [this](std::int32_t id) { return HasChannelWithId(categories, id); });
}

void ChannelStore::RecomputeNextID() {
  std::int32_t highest = 0;
  for (const auto& category : categories) {
    for (const auto& channel : category->Channels()) highest = std::max(highest, channel->ID);
  }
  nextID = IdAfter(highest);
}

bool ChannelStore::AddChannelByUrl(const OptionalText& url, const OptionalText& title) {
  try {
    Category* target = FilteredCategory();
    if (target == nullptr) {
      target = categories.empty() ? AddDefaultCategory(categories) : categories.front().get();
    }
    if (target->FindChannelByUrl(url)) return false;
    auto channel = std::make_shared<Channel>();
    channel->xmlUrl = url;
    channel->title = title;
    channel->updateValue = updateValue;
    channel->updateUnit = updateUnit;
    channel->ID = TakeNextID();
    target->AppendChannel(std::move(channel));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool ChannelStore::MergeCategories(const CategoryList& given) {
  try {
    std::unordered_set<std::int32_t> ids = IdsInUse(categories);
    const auto inUse = [&ids](std::int32_t id) { return ids.contains(id); };
    std::unordered_map<const Category*, AddressSet> addresses;
    for (const auto& category : given) {
      if (!category || category->ChannelCount() == 0) continue;
      try {
        Category& target = FindOrAddCategory(categories, *category);
        auto found = addresses.find(&target);
        if (found == addresses.end()) found = addresses.emplace(&target, AddressesOf(target)).first;
        AddressSet& known = found->second;
        for (const auto& channel : category->Channels()) {
          OptionalText address = AddressKey(channel->xmlUrl);
          if (known.contains(address)) continue;
          auto added = std::make_shared<Channel>();
          CopyChannel(*channel, *added, false);
          // An imported channels file brings IDs of its own, and IDs name files: one that another
          // channel already has would make the two share (and delete) each other's files.
          if (added->ID < 1 || inUse(added->ID)) {
            added->ID = TakeFreeId(nextID, inUse);
          } else {
            nextID = std::max(nextID, IdAfter(added->ID));
          }
          ids.insert(added->ID);
          target.AppendChannel(std::move(added));
          known.insert(std::move(address));
        }
      } catch (const std::bad_alloc&) {
        // What was merged stays; the rest of this category is left out.
      }
    }
  } catch (const std::bad_alloc&) {
    // Nothing was merged.
  }
  return true;
}

bool ChannelStore::RemoveChannel(const Channel* channel) {
  if (Category* shown = FilteredCategory()) {
    shown->RemoveChannel(channel);
    return true;
  }
  for (const auto& category : categories) category->RemoveChannel(channel);
  return true;
}

bool ChannelStore::IsUrlSubscribed(const OptionalText& url) const {
  return AnyChannel(categories,
                    [&url](const Channel& channel) { return SameText(channel.xmlUrl, url); });
}

ChannelPtr ChannelStore::FindChannel(std::int32_t id) const {
  for (const auto& category : categories) {
    for (const ChannelPtr& channel : category->Channels()) {
      if (channel->ID == id) return channel;
    }
  }
  return nullptr;
}

bool ChannelStore::AnyChannelDue() const {
  return AnyChannel(categories, [this](const Channel& channel) { return IsChannelDue(channel); });
}

bool ChannelStore::IsStoreUpdateDue() const {
  return IntervalRunOut(updateDate, UpdateInterval(updateValue, updateUnit));
}

void ChannelStore::StampUpdateDate() { updateDate.Set(TimeStamp::NowUtc()); }

bool ChannelStore::IsChannelDue(const Channel& channel) const {
  const bool backingOff =
      channel.retryTime.IsValid() &&
      TimeStamp::SecondsBetween(channel.retryTime.Get(), TimeStamp::NowUtc()) > 0;
  return !backingOff && IntervalRunOut(channel.updateTime, UpdateIntervalOf(channel));
}

std::int64_t ChannelStore::UpdateIntervalOf(const Channel& channel) const {
  if (channel.updateValue == -1) return UpdateInterval(updateValue, updateUnit);
  return UpdateInterval(channel.updateValue, channel.updateUnit);
}

std::int32_t IdAfter(std::int32_t id) {
  return id == std::numeric_limits<std::int32_t>::max() ? id : id + 1;
}

Category* FindDefaultCategory(const CategoryList& categories) {
  const OptionalText name = ResourceString(StringId::DefaultCategory);
  const auto found =
      std::find_if(categories.begin(), categories.end(),
                   [&name](const auto& category) { return category->HasName(name); });
  return found == categories.end() ? nullptr : found->get();
}

Category* AddDefaultCategory(CategoryList& categories) {
  return categories
      .emplace_back(std::make_unique<Category>(ResourceString(StringId::DefaultCategory)))
      .get();
}

}  // namespace tw
