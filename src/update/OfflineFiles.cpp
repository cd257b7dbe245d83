/*
 * Matches the files in a channel's folder with its items, so that unreferenced ones can be deleted
 * and ones named by an item's place can be renamed after their addresses. ReferencedOfflineFiles
 * gathers the names to keep, and RemoveUnreferencedOfflineFiles checks the folder against that
 * set. AdoptPlaceNamedFiles passes each file to one PlaceNamedFiles, which finds the item by its
 * index and renames the file. Both routes name pictures through PictureNameFor, so an adopted
 * picture carries the name that the removal looks up.
 */
#include "OfflineFiles.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "ChannelFiles.h"
#include "FileServices.h"
#include "ImageTags.h"
#include "StorageNames.h"
#include "WebAddress.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// The regular files of the channel's folder by name; links and folders are nobody's offline
// files.
std::vector<std::u16string> FilesInFolder(int channelId, StorageLayout& layout) {
  // The names are gathered before the callers rename or delete anything, because it is unspecified
  // whether an iterator sees changes made to its folder meanwhile.
  std::vector<std::u16string> names;
  const std::optional<fs::path> folder = layout.DataPath(ChannelFolderName(channelId));
  if (!folder) return names;
  std::error_code error;
  // With the error code a missing or unreadable folder does not throw: the loop ends and the names
  // read so far are returned.
  for (fs::directory_iterator entry(*folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    if (entry->symlink_status(ignored).type() == fs::file_type::regular) {
      names.push_back(ToWide(entry->path().filename().string()));
    }
  }
  return names;
}

std::u16string InFolder(int channelId, std::u16string_view fileName) {
  return ChannelFolderName(channelId) + u"/" + std::u16string(fileName);
}

// The sources of the item's pictures by the number the text gives each, from 1.
std::map<int, std::u16string> PictureSources(const FeedItem& item) {
  std::map<int, std::u16string> sources;
  std::u16string text = ImageWorkingCopy(item.description);
  // Used here for its numbering alone; the text is a local copy, so the item's description stays
  // as it is. If a number came twice, emplace would keep the first source.
  ReplaceImageSources(text, [&sources](std::u16string_view source, int number) -> OptionalText {
    sources.emplace(number, source);
    return std::nullopt;
  });
  return sources;
}

// The pictures and their unfinished downloads go by the name of the picture they are.
std::u16string_view WithoutDownloadSuffix(std::u16string_view name) {
  // At most one suffix comes off: "a.jpg.part" and "a.jpg.resume" both give "a.jpg", while
  // "a.part.resume" gives "a.part".
  constexpr std::u16string_view kSuffixes[] = {u".part", u".resume"};
  for (const std::u16string_view suffix : kSuffixes) {
    if (name.ends_with(suffix)) return name.substr(0, name.size() - suffix.size());
  }
  return name;
}

bool Rename(StorageLayout& layout, const std::u16string& from, const std::u16string& to) {
  const std::optional<fs::path> source = layout.DataPath(from);
  const std::optional<fs::path> target = layout.DataPath(to);
  // fs::rename would replace an existing target, so a file already there makes this fail and both
  // files stay.
  if (!source || !target || FileExists(*target)) return false;
  std::error_code error;
  fs::rename(*source, *target, error);
  return !error;
}

// Takes over the files of one channel's folder, item by item.
class PlaceNamedFiles {
public:
  PlaceNamedFiles(Channel& channel, StorageLayout& layout) : channel_(channel), layout_(layout) {}

  void Adopt(std::u16string_view fileName) {
    const std::optional<PlaceName> place = PlaceNameOf(fileName);
    if (!place) return;
    const std::u16string name = InFolder(channel_.ID, fileName);
    const Channel::ItemList& items = channel_.Items();
    // The cast turns a negative index into a huge one, so this single comparison rejects it along
    // with places past the end of the list.
    FeedItem* item = static_cast<std::size_t>(place->itemIndex) < items.size()
                         ? items[static_cast<std::size_t>(place->itemIndex)].get()
                         : nullptr;
    const OptionalText target = item ? AddressNameOf(*place, *item, name) : std::nullopt;
    if (target) {
      // The list changes only after a rename that worked; otherwise its entry goes on naming the
      // file where it still lies.
      if (Rename(layout_, name, *target) && place->kind == OfflineFileKind::Picture) {
        FollowInList(*item, name, *target);
      }
    } else if (place->kind == OfflineFileKind::Podcast) {
      // Only podcasts get this fallback, since the removal of unreferenced files passes them over.
      // If the "Old" name is taken, the file keeps its present name.
      Rename(layout_, name, InFolder(channel_.ID, u"Old" + std::u16string(fileName)));
    }
  }

private:
  OptionalText AddressNameOf(const PlaceName& place, const FeedItem& item,
                             const std::u16string& name) {
    switch (place.kind) {
      case OfflineFileKind::Story:
        return StoryNameOf(channel_, item);
      case OfflineFileKind::Podcast:
        // The extension tells the enclosure the file was fetched from.
        if (!item.HasEnclosure() || PodcastFileNameAt(channel_.ID, place.itemIndex,
                                                      *item.enclosureUrl, item.mediaKind) != name) {
          return std::nullopt;
        }
        return PodcastNameOf(channel_, item);
      case OfflineFileKind::Picture:
        // Only the item's list says the picture was fetched for it, not for an item before it.
        if (std::find(item.embeddedImages.begin(), item.embeddedImages.end(), name) ==
            item.embeddedImages.end()) {
          return std::nullopt;
        }
        return PictureName(item, place.imageNumber);
    }
    return std::nullopt;
  }

  OptionalText PictureName(const FeedItem& item, int imageNumber) {
    // An item's text is parsed once, at its first picture, however many files it has. The item
    // pointers hold as keys because nothing here adds or removes items during the adoption.
    auto found = sources_.find(&item);
    if (found == sources_.end()) found = sources_.emplace(&item, PictureSources(item)).first;
    const auto source = found->second.find(imageNumber);
    if (source == found->second.end()) return std::nullopt;
    return PictureNameFor(channel_.ID, source->second, item.link);
  }

  void FollowInList(FeedItem& item, const std::u16string& from, const std::u16string& to) {
    // The loop goes on after a match, so an entry listed twice is changed in both places.
    for (std::u16string& entry : item.embeddedImages) {
      if (entry == from) {
        entry = to;
        channel_.itemsChanged = true;
      }
    }
  }

  Channel& channel_;
  StorageLayout& layout_;
  std::map<const FeedItem*, std::map<int, std::u16string>> sources_;
};

}  // namespace

std::u16string PictureNameFor(int channelId, std::u16string_view source, const OptionalText& link) {
  const OptionalText address = FetchableImageAddress(source, link);
  return EmbeddedImageFileName(channelId, address ? std::u16string_view(*address) : source);
}

OfflineFileNames ReferencedOfflineFiles(const Channel& channel) {
  OfflineFileNames names;
  for (const auto& item : channel.Items()) {
    for (const auto& [number, source] : PictureSources(*item)) {
      names.insert(PictureNameFor(channel.ID, source, item->link));
    }
    names.insert(item->embeddedImages.begin(), item->embeddedImages.end());
    if (const OptionalText story = StoryNameOf(channel, *item)) names.insert(*story);
  }
  return names;
}

void RemoveUnreferencedOfflineFiles(int channelId, const OfflineFileNames& referenced,
                                    StorageLayout& layout) {
  for (const std::u16string& fileName : FilesInFolder(channelId, layout)) {
    const std::optional<OfflineFileKind> kind = OfflineFileKindOf(fileName);
    // A name of no known kind is kept, as podcasts are.
    if (!kind || *kind == OfflineFileKind::Podcast) continue;
    // The lookup drops the suffix but the deletion below uses the full name: while
    // "Channel7/a.jpg" is referenced, an "a.jpg.part" beside it stays too.
    if (referenced.contains(InFolder(channelId, WithoutDownloadSuffix(fileName)))) continue;
    if (const std::optional<fs::path> path = layout.DataPath(InFolder(channelId, fileName))) {
      std::error_code ignored;
      fs::remove(*path, ignored);
    }
  }
}

bool HoldsPlaceNamedFiles(int channelId, StorageLayout& layout) {
  const std::vector<std::u16string> names = FilesInFolder(channelId, layout);
  return std::any_of(names.begin(), names.end(),
                     [](const std::u16string& name) { return PlaceNameOf(name).has_value(); });
}

void AdoptPlaceNamedFiles(Channel& channel, StorageLayout& layout) {
  PlaceNamedFiles files(channel, layout);
  for (const std::u16string& fileName : FilesInFolder(channel.ID, layout)) files.Adopt(fileName);
}

}  // namespace tw
