#pragma once

// How the screens show the store: which channels the category screen lists, and how the headline
// list is ordered and filtered. The channels file keeps them as numbers and flags; values read
// from it are kept as they are, also outside the names below.

#include <cstdint>

namespace tw {

enum class SortKind : std::int32_t { None = 0, ByDate = 1, ByStatus = 2 };
enum class SortDirection : std::int32_t { Descending = 0, Ascending = 1 };

struct ViewSettings {
  // Index into the store's categories of the category the screens show; -1 shows all. Any other
  // value is treated as an index out of range.
  std::int32_t categoryFilter = -1;
  // The category screen lists only channels with new items.
  bool newChannelsOnly = false;
  SortKind sortKind = SortKind::None;
  SortDirection sortDirection = SortDirection::Descending;
  // The headline list shows only unread items.
  bool newHeadlinesOnly = false;

  friend bool operator==(const ViewSettings&, const ViewSettings&) = default;
};

}  // namespace tw
