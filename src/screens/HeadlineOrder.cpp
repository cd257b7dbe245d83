/*
 * Compares two headlines by a sort key and direction, and turns a marker bitmap into its index
 * among the row images; no state is kept.
 */
#include "HeadlineOrder.h"

#include <cstddef>
#include <cstdint>

namespace tw {

namespace {

int Ordered(bool firstGoesFirst) { return firstGoesFirst ? -1 : 1; }

}  // namespace

int CompareHeadlines(const FeedItem& first, const FeedItem& second, SortKind kind,
                     SortDirection direction) {
  if (direction != SortDirection::Ascending && direction != SortDirection::Descending) return 0;
  const bool up = direction == SortDirection::Ascending;
  switch (kind) {
    case SortKind::ByDate: {
      // File times of valid dates are never negative; an invalid date is 0, before all of them.
      const auto a = static_cast<std::uint64_t>(first.DateKey());
      const auto b = static_cast<std::uint64_t>(second.DateKey());
      if (a == b) return 0;
      // For keys 5 and 9, a < b holds, so ascending gives -1 and descending 1.
      return Ordered((a < b) == up);
    }
    case SortKind::ByStatus:
      if (first.read == second.read) return 0;
      // The two differ here, so first.read settles it: an unread first item gives -1 ascending and
      // 1 descending.
      return Ordered(first.read != up);
    case SortKind::None:
      break;
  }
  return 0;
}

int HeadlineRowIcon(int markerBitmap) {
  for (std::size_t i = 0; i < kHeadlineRowBitmaps.size(); ++i) {
    if (kHeadlineRowBitmaps[i] == markerBitmap) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace tw
