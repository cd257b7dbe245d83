/*
 * Orders two headlines by date or by read state, and finds the list icon for a marker bitmap. A
 * comparison is negative when the first goes ahead, and 0 for ties and unknown settings.
 */
#include "HeadlineOrder.h"

#include <cstddef>
#include <cstdint>

namespace tw {

namespace {

int Ordered(bool firstGoesFirst) { return firstGoesFirst ? -1 : 1; }

}  // namespace

int CompareHeadlines(const FeedItem& first, const FeedItem& second, int sortKind, int ascending) {
  if (ascending != 0 && ascending != 1) return 0;
  const bool up = ascending == 1;
  switch (static_cast<HeadlineSort>(sortKind)) {
    case HeadlineSort::ByDate: {
      // File times of valid dates are never negative; an invalid date is 0, before all of them.
      const auto a = static_cast<std::uint64_t>(first.DateKey());
      const auto b = static_cast<std::uint64_t>(second.DateKey());
      if (a == b) return 0;
      // For keys 5 and 9, ascending gives -1 and descending gives 1.
      return Ordered((a < b) == up);
    }
    case HeadlineSort::ByStatus:
      if (first.read == second.read) return 0;
      // Ascending puts unread items first, descending read ones.
      return Ordered(first.read != up);
    default:
      return 0;
  }
}

int HeadlineRowIcon(int markerBitmap) {
  for (std::size_t i = 0; i < kHeadlineRowBitmaps.size(); ++i) {
    if (kHeadlineRowBitmaps[i] == markerBitmap) return static_cast<int>(i);
  }
  // A bitmap that is not listed gets the first icon.
  return 0;
}

}  // namespace tw
