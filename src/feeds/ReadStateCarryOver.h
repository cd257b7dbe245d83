#pragma once

#include "FeedContent.h"

namespace tw {

// A fresh copy of a feed does not know what the user read in the previous one, so each fresh
// item takes the read flag of the previous item it is (MatchFreshItems): the one with the same
// link and date, else the same guid, else the same title and date; items with none of these pair
// off in order. Links compare without case, dates to the minute in UTC (two invalid dates are
// equal). Items that match alike pair off in order, so each keeps its own flag. Nothing else is
// carried over. True when a fresh item ends with another flag than its file gave it.
bool CarryOverReadState(const FeedItemList& previous, FeedItemList& fresh);

// Copies of the items with only what the carry-over compares and carries: a previous list kept
// for a carry-over later need not hold the descriptions, which can be large.
FeedItemList ReadStateOf(const FeedItemList& items);

}  // namespace tw
