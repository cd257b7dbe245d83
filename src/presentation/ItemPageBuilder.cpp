#include "ItemPageBuilder.h"

#include <cstddef>
#include <exception>
#include <utility>

#include "FileServices.h"
#include "HtmlEscape.h"
#include "LogoScaling.h"
#include "StorageNames.h"

namespace tw {

namespace {

// The item page's text before and after the description, and the whole channel header, are cut at
// these lengths (plus one for the terminator that fixed buffers counted).
constexpr std::size_t kItemPartCapacity = 1040;
constexpr std::size_t kHeaderCapacity = 520;
// A longer full path is not the file it would be cut to, so such a logo is not shown.
constexpr std::size_t kPathLimit = 519;

constexpr std::u16string_view kRowOpen = u"<tr><td>";
constexpr std::u16string_view kRowClose = u"</td></tr>";
constexpr std::u16string_view kSpacer8 = u"<tr><td height =\"8\"></td></tr>";
constexpr std::u16string_view kSpacer4 = u"<tr><td height =\"4\"></td></tr>";
constexpr std::u16string_view kMetaOpen =
    u"<meta http-equiv=\"content-type\" content=\"text/html; charset=";
constexpr std::u16string_view kBody =
    u"<body bgColor=\"#ffffff\" leftMargin=\"2\" topMargin=\"2\" rightMargin=\"2\" "
    u"bottomMargin=\"2\">";
constexpr std::u16string_view kItemTable =
    u"<table border=\"0\" cellPadding=\"0\" cellSpacing=\"0\">";
constexpr std::u16string_view kHeaderTable =
    u"<table border=\"0\" cellPadding=\"0\" cellSpacing=\"0\" width=\"100%\">";
constexpr std::u16string_view kTitleOpen = u"<b><font color=\"#6898C8\">";
constexpr std::u16string_view kTitleClose = u"</font></b>";
constexpr std::u16string_view kImageOpen = u"<img src=\"";
constexpr std::u16string_view kPageEnd = u"</table></body></html>";
constexpr std::u16string_view kPodcastMarkerSource = u"tw_podcast_image";

// Text built with bounded appends: whatever would run past the capacity is dropped.
class BoundedText {
public:
  explicit BoundedText(std::size_t capacity) : capacity_(capacity) {}

  BoundedText& operator<<(std::u16string_view part) {
    AppendText(text_, capacity_, part);
    return *this;
  }
  std::u16string Take() { return std::move(text_); }

private:
  std::size_t capacity_;
  std::u16string text_;
};

bool HasText(const OptionalText& text) { return text && !text->empty(); }

// "<html>", the character-set line when the channel names one, and the body tag; there is no head
// element.
void AppendPageStart(BoundedText& page, const Channel& channel) {
  page << u"<html>";
  if (HasText(channel.encoding)) page << kMetaOpen << EscapeHtml(*channel.encoding) << u"\">";
  page << kBody;
}

std::u16string TitleMarkup(std::u16string_view title) { return EscapeHtml(DecodeHtmlText(title)); }

void AppendChannelTitle(BoundedText& page, const Channel& channel) {
  page << kTitleOpen << TitleMarkup(channel.title.value_or(u"")) << kTitleClose;
}

std::u16string ItemPageTail(const FeedItem& item) {
  BoundedText tail(kItemPartCapacity);
  tail << kRowClose << kSpacer8;
  const std::u16string date = item.DisplayDate();
  if (!date.empty()) {
    tail << kSpacer4 << kRowOpen << u"<small><font color='#808080'>" << u"Published: " << date
         << u"</font></small><br>" << kRowClose;
  }
  tail << kPageEnd;
  return tail.Take();
}

}  // namespace

ItemPageBuilder::ItemPageBuilder(StorageLayout& layout, bool isSmartphone)
    : layout_(layout), isSmartphone_(isSmartphone) {}

OptionalText ItemPageBuilder::BuildItemPage(const Channel& channel, const FeedItem& item) const {
  if (!HasText(item.description)) return std::nullopt;
  try {
    const std::u16string head = ItemPageHead(channel, item);
    const std::u16string tail = ItemPageTail(item);
    std::u16string page;
    page.reserve(head.size() + item.description->size() + tail.size());
    page.append(head).append(*item.description).append(tail);
    return page;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::u16string ItemPageBuilder::ItemPageHead(const Channel& channel, const FeedItem& item) const {
  BoundedText head(kItemPartCapacity);
  AppendPageStart(head, channel);
  head << kItemTable;
  if (const OptionalText logo = LogoSource(channel)) {
    head << kRowOpen << kImageOpen << *logo << u"\"><br>";
  } else {
    head << kSpacer8 << kRowOpen;
    AppendChannelTitle(head, channel);
  }
  head << kRowClose << kSpacer8;
  // The marker belongs to the title row: an item without a title shows none.
  if (HasText(item.title)) {
    head << kRowOpen;
    if (item.HasEnclosure()) head << kImageOpen << kPodcastMarkerSource << u"\">&nbsp;";
    head << u"<b>" << TitleMarkup(*item.title) << u"</b><br>" << kRowClose << kSpacer4;
  }
  head << kRowOpen;
  return head.Take();
}

OptionalText ItemPageBuilder::BuildChannelHeader(const Channel& channel,
                                                 const ViewRect& clientRect) const {
  try {
    BoundedText header(kHeaderCapacity);
    AppendPageStart(header, channel);
    header << kHeaderTable << u"<tr><td height=\""
           << IntToText(clientRect.Height() - kHeaderViewMargin) << u"\">";
    const OptionalText logo = LogoSource(channel);
    // A Smartphone's strip is too narrow for both, so its logo stands for the title.
    if (!(isSmartphone_ && logo)) AppendChannelTitle(header, channel);
    if (logo) {
      const LogoSize size = ScaleLogo(channel.image.width, channel.image.height, clientRect);
      // On a Pocket PC the logo has a cell of its own, right of the title.
      if (!isSmartphone_) header << u"</td><td>";
      header << kImageOpen << *logo << u"\"";
      if (size.width != 0) header << u" width=" << IntToText(size.width);
      if (size.height != 0) header << u" height=" << IntToText(size.height);
      header << (isSmartphone_ ? u" align=left" : u" align=right") << u" >";
    }
    header << kRowClose << kPageEnd;
    return header.Take();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

int ItemPageBuilder::PodcastMarkerBitmap(const Channel* channel, const FeedItem* item) const {
  if (!channel || !item || !item->HasEnclosure()) return kNewsPageBitmap;
  switch (item->mediaKind) {
    case 1:
      return PodcastDownloaded(*channel, *item) ? kAudioDownloadedBitmap
                                                : kAudioNotDownloadedBitmap;
    case 2:
      return PodcastDownloaded(*channel, *item) ? kVideoDownloadedBitmap
                                                : kVideoNotDownloadedBitmap;
    default:
      return kNewsPageBitmap;
  }
}

OptionalText ItemPageBuilder::LogoSource(const Channel& channel) const {
  // An empty name would make the data folder itself the logo.
  if (!HasText(channel.image.localName)) return std::nullopt;
  const auto path = layout_.DataPath(channel.image.localName);
  if (!path || !FileExists(*path)) return std::nullopt;
  const std::u16string fullPath = ToWide(path->native());
  if (fullPath.size() > kPathLimit) return std::nullopt;
  return u"file://" + EscapeHtml(fullPath);
}

bool ItemPageBuilder::PodcastDownloaded(const Channel& channel, const FeedItem& item) const {
  const auto path =
      layout_.DataPath(PodcastFileName(channel.ID, *item.enclosureUrl, item.mediaKind));
  return path && FileExists(*path);
}

bool IsPodcastMarkerSource(std::u16string_view source) {
  return SameText(source, kPodcastMarkerSource);
}

}  // namespace tw
