#pragma once

// The Podcast popup of the headlines and item screens: Download Podcast (Stop Download while one
// runs), Play Podcast, Copy To and Delete Podcast, for the item selected in the headline list or
// shown on the item screen, and the state of their menu items. A download that fails says why in
// a message.

#include <QString>
#include <system_error>

#include "MenuStateUpdater.h"
#include "RefreshObserver.h"
#include "ScreenCommandContext.h"

namespace tw {

class UrlOpener;

struct PodcastMenuFacts {
  bool refreshRunning = false;
  // An item is selected or shown, and it has an enclosure.
  bool hasPodcast = false;
  bool fileExists = false;
  bool podcastRunning = false;
};

// The item the podcast commands act on: the headlines screen's channel and its selected headline,
// or the item screen's channel and item.
struct PodcastItem {
  ChannelPtr channel;
  ItemKey item;

  bool Present() const { return channel && item.position >= 0; }
};
// None (nothing present) on any other screen.
PodcastItem CurrentPodcastItem(const MainWindow& window);

// What a delete that failed with the error tells the user: the file being held (its permissions
// or another program's lock) is something the user can act on, anything else is not.
QString DeleteFailureText(const std::error_code& error);

// Everything greyed during a refresh or without a podcast; otherwise Download (or Stop
// Download while one runs) enabled until the file is there, and the other three only then.
MenuStates PodcastMenuStates(const PodcastMenuFacts& facts);

// The podcast file is handed to the desktop through `files`.
void AddPodcastCommands(const ScreenCommandContext& context, UrlOpener& files);

}  // namespace tw
