#include "StorageNames.h"

namespace tw {

namespace {

constexpr int kAudio = 1;
constexpr int kVideo = 2;
constexpr std::size_t kLongestExtension = 4;
constexpr std::u16string_view kPodcastPrefix = u"Podcast";

std::u16string ChannelFolder(int id) { return ChannelFolderName(id) + u"/"; }

// "name.ext", or just "name" when the URL gives no extension.
std::u16string WithUrlExtension(std::u16string name, std::u16string_view url) {
  const std::u16string extension = UrlExtension(url);
  return extension.empty() ? name : name + u"." + extension;
}

}  // namespace

std::u16string ChannelFolderName(int id) { return u"Channel" + IntToText(id); }

std::u16string StoredFeedFileName(int id) { return u"Channel" + IntToText(id) + u".xml"; }

OptionalText ImageFileName(int id, const OptionalText& pictureUrl) {
  if (!pictureUrl) return std::nullopt;
  return WithUrlExtension(ImageBaseName(id), *pictureUrl);
}

std::u16string ImageBaseName(int id) { return u"Image" + IntToText(id); }

OptionalText EmbeddedImageFileName(int id, int itemIndex, int imageNumber,
                                   const OptionalText& imageUrl) {
  if (!imageUrl) return std::nullopt;
  return WithUrlExtension(
      ChannelFolder(id) + u"EmbedImage" + IntToText(itemIndex + 1) + u"_" + IntToText(imageNumber),
      *imageUrl);
}

std::u16string StoryFileName(int id, int itemIndex) {
  return ChannelFolder(id) + u"Story" + IntToText(itemIndex + 1) + u".htm";
}

std::u16string PodcastFileName(int id, int itemIndex, std::u16string_view enclosureUrl,
                               int mediaKind) {
  std::u16string extension = UrlExtension(enclosureUrl);
  if (extension.empty())
    extension = mediaKind == kAudio ? u"mp3" : mediaKind == kVideo ? u"mpg" : u"";
  return ChannelFolder(id) + std::u16string(kPodcastPrefix) + IntToText(itemIndex + 1) + u"." +
         extension;
}

bool IsPodcastFileName(std::u16string_view fileName) {
  return fileName.starts_with(kPodcastPrefix) && fileName.size() > kPodcastPrefix.size() &&
         fileName[kPodcastPrefix.size()] >= u'0' && fileName[kPodcastPrefix.size()] <= u'9';
}

std::u16string UrlExtension(std::u16string_view url) {
  const std::u16string_view beforeQuery = url.substr(0, url.rfind(u'?'));
  const std::size_t dot = beforeQuery.rfind(u'.');
  if (dot == std::u16string_view::npos) return {};
  const std::u16string_view extension = beforeQuery.substr(dot + 1);
  // A "\" counts too: stored names read it as a folder separator.
  if (extension.find_first_of(u"/\\") != std::u16string_view::npos ||
      extension.size() > kLongestExtension) {
    return {};
  }
  return std::u16string(extension);
}

}  // namespace tw
