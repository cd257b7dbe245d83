#include "OfflineContent.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "AtomicFile.h"
#include "ChannelFiles.h"
#include "DataFolderDownload.h"
#include "FileServices.h"
#include "ImageTags.h"
#include "OfflineFiles.h"
#include "PageCharset.h"
#include "StorageNames.h"
#include "StoredFeed.h"
#include "TransferBatch.h"
#include "UrlParts.h"
#include "WebAddress.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

struct LocalImage {
  std::u16string name;
  fs::path path;
};

// The file of the picture with this source, confined to the channel's folder whatever the
// address's extension holds.
std::optional<LocalImage> LocalImageFor(StorageLayout& layout, int channelId,
                                        std::u16string_view source, const OptionalText& link) {
  std::u16string name = PictureNameFor(channelId, source, link);
  std::optional<fs::path> path = ConfinedDataPath(layout, channelId, name);
  if (!path) return std::nullopt;
  return LocalImage{std::move(name), std::move(*path)};
}

std::u16string FileReference(const fs::path& path) { return u"file://" + ToWide(path.string()); }

bool Stopped(const OfflineContext& context) { return context.stopRefresh.load(); }

DownloadOptions BaseOptions(const OfflineContext& context) {
  DownloadOptions options;
  options.settings = context.settings;
  options.stopRequested = [&stop = context.stopRefresh] { return stop.load(); };
  return options;
}

DownloadOptions OptionsFor(const Channel& channel, const OfflineContext& context,
                           std::u16string_view address, TransferKind kind) {
  DownloadOptions options = BaseOptions(context);
  options.credentials = CredentialsFor(channel, address);
  LimitTransfer(options, kind);
  return options;
}

void Tell(const OfflineContext& context, TransferKind kind, int code) {
  if (context.failures) context.failures->Add(kind, code);
}

// The story screen reads a story as UTF-8, so a page in another character set is kept converted;
// only here is the answer's Content-Type still known.
void KeepStoryInUtf8(StorageLayout& layout, const std::u16string& relativeName,
                     const std::optional<std::string>& contentType) {
  const std::optional<fs::path> path = layout.DataPath(relativeName);
  const std::optional<std::string> page = path ? ReadWholeFile(*path) : std::nullopt;
  if (!page) return;
  if (const std::optional<std::string> converted = PageInUtf8(*page, contentType.value_or(""))) {
    WriteFileAtomically(*path, *converted);
  }
}

// An item's rewritten text and what became of each of its pictures' transfers.
struct ImageItem {
  FeedItem* item = nullptr;
  RewrittenImages images;
  // One per address; a picture that is not fetched counts as arrived.
  std::vector<int> errorCodes;
};

// The items with pictures, rewritten, up to a stop.
std::vector<ImageItem> RewriteItems(Channel& channel, const OfflineContext& context) {
  std::vector<ImageItem> rewritten;
  for (const auto& held : channel.Items()) {
    if (Stopped(context)) break;
    FeedItem& item = *held;
    RewrittenImages images = RewriteImageSource(ImageWorkingCopy(item.description), channel.ID,
                                                item.link, context.layout);
    if (images.addresses.empty()) continue;
    const std::size_t count = images.addresses.size();
    rewritten.push_back({&item, std::move(images), std::vector<int>(count, 0)});
  }
  return rewritten;
}

bool InDataFolder(StorageLayout& layout, const std::u16string& name) {
  const std::optional<fs::path> path = layout.DataPath(name);
  return path && FileExists(*path);
}

// An address that is not fetched keeps its rewritten reference and its entry in the item's list,
// just as a picture whose download fails does. A picture already on disk is its address's, so it
// is not fetched again, and one that several items show is fetched once. The transfers are made
// ready here, in the refresh's thread, so that the threads that run them read nothing of the
// channel.
void FetchImages(const Channel& channel, std::vector<ImageItem>& items,
                 const OfflineContext& context) {
  TransferBatch batch(context.runTransfer);
  std::unordered_set<std::u16string> asked;
  for (ImageItem& pending : items) {
    const RewrittenImages& images = pending.images;
    for (std::size_t n = 0; n < images.addresses.size(); ++n) {
      const OptionalText address = FetchableImageAddress(images.addresses[n], pending.item->link);
      if (!address || !asked.insert(images.localNames[n]).second ||
          InDataFolder(context.layout, images.localNames[n])) {
        continue;
      }
      batch.Add(*address, [&context, &result = pending.errorCodes[n], url = *address,
                           name = images.localNames[n],
                           options =
                               OptionsFor(channel, context, *address, TransferKind::Picture)] {
        result =
            DownloadToDataFolder(url, name, options, context.layout, context.connection).errorCode;
      });
    }
  }
}

}  // namespace

void StripImages(Channel& channel, const OfflineContext& context) {
  for (const auto& item : channel.Items()) {
    if (Stopped(context)) return;
    std::u16string text = ImageWorkingCopy(item->description);
    if (!RemoveImageTags(text)) continue;
    item->description = std::move(text);
    channel.itemsChanged = true;
  }
}

// The pictures of all items are fetched together, but the items take their new texts in order:
// an item whose pictures a stop cut short stays as it was, and so does every item after it.
void DownloadEmbeddedImages(Channel& channel, const OfflineContext& context) {
  std::vector<ImageItem> items = RewriteItems(channel, context);
  FetchImages(channel, items, context);
  for (const ImageItem& pending : items) {
    for (const int code : pending.errorCodes) Tell(context, TransferKind::Picture, code);
  }
  for (ImageItem& pending : items) {
    const std::vector<int>& codes = pending.errorCodes;
    if (std::find(codes.begin(), codes.end(), kDownloadStopped) != codes.end()) return;
    FeedItem& item = *pending.item;
    item.embeddedImages.insert(item.embeddedImages.end(), pending.images.localNames.begin(),
                               pending.images.localNames.end());
    item.description = std::move(pending.images.text);
    channel.itemsChanged = true;
  }
}

void DownloadStories(Channel& channel, const OfflineContext& context) {
  for (const auto& item : channel.Items()) {
    if (Stopped(context)) return;
    const OptionalText& link = item->link;
    const OptionalText name = StoryNameOf(channel, *item);
    if (name && IsWebAddress(*link) && !InDataFolder(context.layout, *name)) {
      const DownloadResult story = DownloadToDataFolder(
          *link, *name, OptionsFor(channel, context, *link, TransferKind::Story), context.layout,
          context.connection);
      Tell(context, TransferKind::Story, story.errorCode);
      if (story.success) KeepStoryInUtf8(context.layout, *name, story.contentType);
    }
  }
}

DownloadResult DownloadPodcasts(Channel& channel, const OfflineContext& context) {
  DownloadResult last;
  for (const auto& item : channel.Items()) {
    if (Stopped(context)) return last;
    if (!item->HasEnclosure() || !IsWebAddress(*item->enclosureUrl) ||
        PodcastExists(channel, *item, context.layout)) {
      continue;
    }
    last =
        DownloadPodcast(channel, *item, BaseOptions(context), context.layout, context.connection);
    Tell(context, TransferKind::Podcast, last.errorCode);
  }
  return last;
}

RewrittenImages RewriteImageSource(std::u16string_view text, int channelId,
                                   const OptionalText& link, StorageLayout& layout) {
  RewrittenImages images{std::u16string(text), {}, {}};
  const auto take = [&](std::u16string_view address, int) -> OptionalText {
    std::optional<LocalImage> local = LocalImageFor(layout, channelId, address, link);
    if (!local) return std::nullopt;
    images.addresses.emplace_back(address);
    images.localNames.push_back(std::move(local->name));
    return FileReference(local->path);
  };
  ReplaceImageSources(images.text, take);
  return images;
}

void RewriteStoredImages(Channel& channel, StorageLayout& layout) {
  if (!channel.showEmbedImages) return;
  for (const auto& held : channel.Items()) {
    FeedItem& item = *held;
    const auto onDisk = [&](std::u16string_view address, int) -> OptionalText {
      const std::optional<LocalImage> local = LocalImageFor(layout, channel.ID, address, item.link);
      if (!local || !FileExists(local->path)) return std::nullopt;
      return FileReference(local->path);
    };
    std::u16string text = ImageWorkingCopy(item.description);
    if (ReplaceImageSources(text, onDisk) > 0) item.description = std::move(text);
  }
}

bool ReadStoredFeedToShow(Channel& channel, StorageLayout& layout) {
  const std::optional<fs::path> path = ConfinedDataPath(layout, channel.ID, channel.storedFeedName);
  if (!path || !ReadStoredFeed(channel, *path)) return false;
  if (HoldsPlaceNamedFiles(channel.ID, layout)) AdoptPlaceNamedFiles(channel, layout);
  RewriteStoredImages(channel, layout);
  return true;
}

}  // namespace tw
