#pragma once

// Transfers into the files of the data folder: the feeds, logos, pictures, stories and podcasts of
// the channels.
//
// Threads. They run on the refresh and podcast workers and read nothing shared but the layout.

#include <optional>
#include <string_view>

#include "Channel.h"
#include "DataConnection.h"
#include "DownloadOptions.h"
#include "FeedItem.h"
#include "StorageLayout.h"

namespace tw {

// Downloads the address into the file of that name in the data folder, creating its folder. The
// options carry the connection settings, credentials, stop check and progress routine. A name
// that leaves the data folder fails with kDownloadFailedInside and fetches nothing.
DownloadResult DownloadToDataFolder(std::u16string_view url, std::u16string_view relativeName,
                                    const DownloadOptions& options, StorageLayout& layout,
                                    DataConnection& connection);

// The channel's user name and password, for an address on the server of its feed only: the
// pictures, pages and podcasts that its items name may be anywhere, and a feed must not be able
// to have the password sent to a server of its choosing.
std::optional<Credentials> CredentialsFor(const Channel& channel, std::u16string_view address);

// Downloads a podcast into its file in the data folder with a podcast's limits, keeping a broken
// transfer's part for the next attempt to resume.
DownloadResult DownloadPodcastFile(std::u16string_view url, std::u16string_view relativeName,
                                   const DownloadOptions& options, StorageLayout& layout,
                                   DataConnection& connection);
// Downloads the item's enclosure into its podcast file, with the channel's user name and password
// when it is on the feed's server. An item without an enclosure, or not the channel's, fails with
// kDownloadFailedInside.
DownloadResult DownloadPodcast(const Channel& channel, const FeedItem& item,
                               const DownloadOptions& options, StorageLayout& layout,
                               DataConnection& connection);

}  // namespace tw
