#pragma once

// The Podcast popup of the headlines and item screens: Download Podcast (Stop Download while one
// runs), Play Podcast, Copy To and Delete Podcast, for the item selected in the headline list or
// shown on the item screen, and the state of their menu items.

#include "MenuStateUpdater.h"
#include "ScreenCommandContext.h"

namespace tw {

class UrlOpener;

inline constexpr int kCommandDownloadPodcast = 40151;
inline constexpr int kCommandPlayPodcast = 40152;
inline constexpr int kCommandCopyPodcast = 40153;
inline constexpr int kCommandDeletePodcast = 40154;

struct PodcastMenuFacts {
  bool refreshRunning = false;
  // An item is selected or shown, and it has an enclosure.
  bool hasPodcast = false;
  bool fileExists = false;
  bool podcastRunning = false;
};

// Everything greyed during a refresh or without a podcast; otherwise Download (or Stop
// Download while one runs) enabled until the file is there, and the other three only then.
MenuStates PodcastMenuStates(const PodcastMenuFacts& facts);

// The podcast file is handed to the desktop through `files`.
void AddPodcastCommands(const ScreenCommandContext& context, UrlOpener& files);

}  // namespace tw
