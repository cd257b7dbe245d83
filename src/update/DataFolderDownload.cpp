/*
 * Transfers end in DownloadToDataFolder, which turns a relative name into a path in the data
 * folder before anything is fetched. The podcast functions stack on top of it: DownloadPodcast
 * picks the name and credentials, DownloadPodcastFile adds the limits and resuming. Each works on
 * its own copy of the options, so the caller's stay as they were.
 */
#include "DataFolderDownload.h"

#include "ChannelFiles.h"
#include "Downloader.h"
#include "FileServices.h"
#include "TransferLimits.h"
#include "UrlParts.h"

namespace tw {

DownloadResult DownloadToDataFolder(std::u16string_view url, std::u16string_view relativeName,
                                    const DownloadOptions& options, StorageLayout& layout,
                                    DataConnection& connection) {
  const auto file = DataFolderPath(layout, relativeName);
  if (!file) return {false, kDownloadFailedInside};
  // A folder that cannot be made shows as the downloader's own failure to write the file.
  CreateFolderOfFile(*file);
  return DownloadToFile(url, *file, options, connection);
}

std::optional<Credentials> CredentialsFor(const Channel& channel, std::u16string_view address) {
  if (!channel.xmlUrl) return std::nullopt;
  UrlParts feed;
  UrlParts target;
  SplitUrl(feed, *channel.xmlUrl);
  SplitUrl(target, address);
  // None means that the request goes out without a user name or password.
  if (!SameOrigin(feed, target)) return std::nullopt;
  return Credentials{channel.userName.value_or(u""), channel.password.value_or(u"")};
}

DownloadResult DownloadPodcastFile(std::u16string_view url, std::u16string_view relativeName,
                                   const DownloadOptions& options, StorageLayout& layout,
                                   DataConnection& connection) {
  DownloadOptions podcast = options;
  podcast.keepPartialForResume = true;
  LimitTransfer(podcast, TransferKind::Podcast);
  return DownloadToDataFolder(url, relativeName, podcast, layout, connection);
}

DownloadResult DownloadPodcast(const Channel& channel, const FeedItem& item,
                               const DownloadOptions& options, StorageLayout& layout,
                               DataConnection& connection) {
  // The channel's credentials go only with its own items.
  const OptionalText name =
      channel.IndexOfItem(&item) >= 0 ? PodcastNameOf(channel, item) : std::nullopt;
  // A name also vouches for the enclosure, whose address is dereferenced below.
  if (!name) return {false, kDownloadFailedInside};
  DownloadOptions podcast = options;
  // Replaces whatever credentials the caller's options carried, also with none when the enclosure
  // is on another server.
  podcast.credentials = CredentialsFor(channel, *item.enclosureUrl);
  return DownloadPodcastFile(*item.enclosureUrl, *name, podcast, layout, connection);
}

}  // namespace tw
