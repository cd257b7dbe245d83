#pragma once

#include "FeedContent.h"

namespace tw {

// A fresh copy of a feed does not know what the user read in the previous one, so each fresh
// item takes the read flag of the previous item with the same link and date. Links compare
// without case (two absent links are equal; an absent and an empty one are not), dates to the
// minute in UTC (two invalid dates are equal). Of fresh items that match alike, only the first
// takes a flag; of previous items that match alike, the last one's flag wins. Nothing else is
// carried over. True when a fresh item ends with another flag than its file gave it.
bool CarryOverReadState(const FeedItemList& previous, FeedItemList& fresh);

// Copies of the items with only what the carry-over compares and carries: a previous list kept
// for a carry-over later need not hold the descriptions, which can be large.
FeedItemList ReadStateOf(const FeedItemList& items);

}  // namespace tw
