#pragma once

// A channel added by its address is called "Channel #" and a number until it has a title of its
// own: the user's, or the one its feed gives itself.

#include <cstdint>
#include <string>

#include "Text.h"

namespace tw {

class Channel;

std::u16string PlaceholderTitle(std::int32_t number);
// Absent, blank, or "Channel #" and digits alone.
bool IsPlaceholderTitle(const OptionalText& title);
// A channel that still has no title of its own takes its feed's.
void TakeFeedTitle(Channel& channel);
// What a title box left empty gives the channel: its feed's title, else its placeholder.
std::u16string FallbackTitle(const Channel& channel);

}  // namespace tw
