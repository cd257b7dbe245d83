/*
 * Builds the relative names under which a channel's files are stored, and reads the kind and place
 * back out of such names. Offline files have two forms: by address, with a hash of the URL after
 * the prefix and "-", or by place, with the item's number. The parsing functions expect the bare
 * file name, without the channel folder in front. The place name builders spell their prefixes
 * out, so they must change together with kPrefixes.
 */
#include "StorageNames.h"

#include <array>

namespace tw {

namespace {

constexpr int kAudio = 1;
constexpr int kVideo = 2;
// Shared by UrlExtension, which supplies extensions, and PlaceNameOf, which checks them: with a
// lower limit, PlaceNameOf would refuse names already stored with a longer one.
constexpr std::size_t kLongestExtension = 4;

// The prefix of each kind's names; an address name goes on with "-", a place name with a digit.
struct KindPrefix {
  OfflineFileKind kind;
  std::u16string_view prefix;
};
constexpr std::array<KindPrefix, 3> kPrefixes{{
    {OfflineFileKind::Picture, u"EmbedImage"},
    {OfflineFileKind::Story, u"Story"},
    {OfflineFileKind::Podcast, u"Podcast"},
}};

std::u16string_view PrefixOf(OfflineFileKind kind) {
  for (const KindPrefix& entry : kPrefixes) {
    if (entry.kind == kind) return entry.prefix;
  }
  return {};
}

std::u16string ChannelFolder(int id) { return ChannelFolderName(id) + u"/"; }

// "name.ext", or just "name" when the URL gives no extension.
std::u16string WithUrlExtension(std::u16string name, std::u16string_view url) {
  const std::u16string extension = UrlExtension(url);
  return extension.empty() ? name : name + u"." + extension;
}

// The URL's own extension wins, and the media kind decides only when there is none. For a kind
// that is neither audio nor video the result is then empty, and the name ends in the dot that the
// callers add.
std::u16string PodcastExtension(std::u16string_view enclosureUrl, int mediaKind) {
  std::u16string extension = UrlExtension(enclosureUrl);
  if (extension.empty()) {
    extension = mediaKind == kAudio ? u"mp3" : mediaKind == kVideo ? u"mpg" : u"";
  }
  return extension;
}

// Made from the ID, the kind and the address alone, so the name stays the same when the item moves
// to another place in the feed.
std::u16string AddressName(int id, OfflineFileKind kind, std::u16string_view address) {
  return ChannelFolder(id) + std::u16string(PrefixOf(kind)) + u"-" + AddressHash(address);
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The number at the start of the text, and where it ends; none without a digit there, or for a
// number too large to be a place.
std::optional<int> LeadingNumber(std::u16string_view& text) {
  constexpr int kLargest = 100'000'000;
  std::size_t digits = 0;
  int number = 0;
  while (digits < text.size() && IsDigit(text[digits])) {
    number = number * 10 + (text[digits] - u'0');
    // Checked after each digit, before the next multiplication: from 100,000,000 the next step
    // gives at most 1,000,000,009, which still fits a 32-bit int.
    if (number > kLargest) return std::nullopt;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  // The caller's view moves past the digits: "3_1.png" gives 3 and leaves "_1.png". When there is
  // no number the view is untouched.
  text.remove_prefix(digits);
  return number;
}

}  // namespace

std::u16string ChannelFolderName(int id) { return u"Channel" + IntToText(id); }

std::u16string StoredFeedFileName(int id) { return u"Channel" + IntToText(id) + u".xml"; }

OptionalText ImageFileName(int id, const OptionalText& pictureUrl) {
  if (!pictureUrl) return std::nullopt;
  return WithUrlExtension(ImageBaseName(id), *pictureUrl);
}

std::u16string ImageBaseName(int id) { return u"Image" + IntToText(id); }

std::u16string FeedValidatorsFileName(int id) { return ChannelFolder(id) + u"Feed.validators"; }

std::u16string LogoValidatorsFileName(int id) { return ChannelFolder(id) + u"Logo.validators"; }

// FNV-1a over the address's UTF-8 bytes: fixed, unlike std::hash, so that a name stays the name
// of its address across versions and machines.
std::u16string AddressHash(std::u16string_view address) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char byte : ToNarrow(address)) {
    // Where char is signed, a byte above 0x7f would be sign-extended without the cast and change
    // the upper bits of the hash too.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3ULL;
  }
  constexpr std::u16string_view kDigits = u"0123456789abcdef";
  std::u16string text(16, u'0');
  // Filled from the last digit to the first, the lowest four bits going last, so leading zeros
  // stay and the text has 16 digits for every hash.
  for (std::size_t at = text.size(); at-- > 0; hash >>= 4) text[at] = kDigits[hash & 0xf];
  return text;
}

std::u16string EmbeddedImageFileName(int id, std::u16string_view address) {
  return WithUrlExtension(AddressName(id, OfflineFileKind::Picture, address), address);
}

std::u16string StoryFileName(int id, std::u16string_view link) {
  return AddressName(id, OfflineFileKind::Story, link) + u".htm";
}

std::u16string PodcastFileName(int id, std::u16string_view enclosureUrl, int mediaKind) {
  return AddressName(id, OfflineFileKind::Podcast, enclosureUrl) + u"." +
         PodcastExtension(enclosureUrl, mediaKind);
}

// The index counts from 0 and the name from 1: index 2 gives "Story3.htm", and PlaceNameOf takes
// the one off again.
std::u16string StoryFileNameAt(int id, int itemIndex) {
  return ChannelFolder(id) + u"Story" + IntToText(itemIndex + 1) + u".htm";
}

std::u16string PodcastFileNameAt(int id, int itemIndex, std::u16string_view enclosureUrl,
                                 int mediaKind) {
  return ChannelFolder(id) + u"Podcast" + IntToText(itemIndex + 1) + u"." +
         PodcastExtension(enclosureUrl, mediaKind);
}

std::optional<OfflineFileKind> OfflineFileKindOf(std::u16string_view fileName) {
  for (const KindPrefix& entry : kPrefixes) {
    // A name that is nothing but the prefix has no next character to look at, so it is passed over
    // before the index below. "Storyboard.htm" gets further, but its "b" is neither "-" nor a
    // digit.
    if (!fileName.starts_with(entry.prefix) || fileName.size() == entry.prefix.size()) continue;
    const char16_t next = fileName[entry.prefix.size()];
    if (next == u'-' || IsDigit(next)) return entry.kind;
  }
  return std::nullopt;
}

bool IsPodcastFileName(std::u16string_view fileName) {
  return OfflineFileKindOf(fileName) == OfflineFileKind::Podcast;
}

// "Story3.htm", "Podcast3.<ext>", "EmbedImage3_1[.<ext>]".
std::optional<PlaceName> PlaceNameOf(std::u16string_view fileName) {
  const std::optional<OfflineFileKind> kind = OfflineFileKindOf(fileName);
  if (!kind) return std::nullopt;
  std::u16string_view rest = fileName.substr(PrefixOf(*kind).size());
  // An address name has "-" here instead of a digit, so it ends with no place.
  const std::optional<int> place = LeadingNumber(rest);
  if (!place || *place < 1) return std::nullopt;
  PlaceName name{*kind, *place - 1, 0};
  if (*kind == OfflineFileKind::Picture) {
    // "EmbedImage3_1.png" gives item index 2 and image number 1; unlike the place, the image
    // number keeps counting from 1.
    if (!rest.starts_with(u'_')) return std::nullopt;
    rest.remove_prefix(1);
    const std::optional<int> number = LeadingNumber(rest);
    if (!number || *number < 1) return std::nullopt;
    name.imageNumber = *number;
  }
  // Nothing but the extension may follow, which holds no dot: "Story3.htm.part" is no story.
  if (!rest.empty() && (rest.front() != u'.' || rest.size() > kLongestExtension + 1 ||
                        rest.find(u'.', 1) != std::u16string_view::npos)) {
    return std::nullopt;
  }
  return name;
}

std::u16string UrlExtension(std::u16string_view url) {
  // Without a "?" rfind gives npos and substr keeps the whole URL.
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
