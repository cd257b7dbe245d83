// Arbitrary texts as what a feed says of a channel and an item, built into the item page and the
// channel header. Titles, the character-set name and the logo's path are escaped, so the only tags
// outside the description are the builder's own.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "AppOptions.h"
#include "Channel.h"
#include "FeedItem.h"
#include "FuzzSupport.h"
#include "ItemPageBuilder.h"
#include "StorageLayout.h"
#include "Text.h"
#include "ViewRect.h"

namespace {

constexpr int kChannelId = 7;
constexpr std::size_t kPartLimit = 1039;
constexpr std::size_t kHeaderLimit = 519;
constexpr std::u16string_view kLogoName = u"Image7.png";

struct Fixture {
  Fixture() {
    const std::filesystem::path data = tw::fuzz::ScratchFolder() / "TWChannelsData";
    layout.UseDataFolder(data);
    std::filesystem::create_directories(data);
    std::ofstream(data / std::filesystem::path(kLogoName)) << "PNG";
  }

  tw::fuzz::ScratchVolumes volumes;
  tw::AppOptions options;
  tw::StorageLayout layout{volumes, options};
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Every "<" opens one of the builder's tags; at the very end of a part that was cut, it may open
// no more than the start of one.
bool OnlyOwnTags(std::u16string_view markup) {
  static constexpr std::array<std::u16string_view, 11> kOwnTags = {
      u"html", u"meta", u"body", u"table", u"tr", u"td", u"b", u"font", u"img", u"br", u"small"};
  for (std::size_t open = markup.find(u'<'); open != std::u16string_view::npos;
       open = markup.find(u'<', open + 1)) {
    std::size_t start = open + 1;
    if (start < markup.size() && markup[start] == u'/') ++start;
    std::size_t end = start;
    while (end < markup.size() && IsLetter(markup[end])) ++end;
    const std::u16string_view name = markup.substr(start, end - start);
    const bool cut = end == markup.size();
    bool known = false;
    for (std::u16string_view tag : kOwnTags) {
      known = known || name == tag || (cut && tag.starts_with(name));
    }
    if (!known) return false;
  }
  return true;
}

tw::OptionalText TextFrom(FuzzedDataProvider& input) {
  if (!input.ConsumeBool()) return std::nullopt;
  return tw::ToWide(input.ConsumeRandomLengthString());
}

void FillChannel(FuzzedDataProvider& input, tw::Channel& channel) {
  channel.ID = kChannelId;
  channel.title = TextFrom(input);
  channel.encoding = TextFrom(input);
  channel.image.localName =
      input.ConsumeBool() ? tw::OptionalText(kLogoName) : TextFrom(input);
  channel.image.width = input.ConsumeIntegral<std::int32_t>();
  channel.image.height = input.ConsumeIntegral<std::int32_t>();
}

std::unique_ptr<tw::FeedItem> ItemFrom(FuzzedDataProvider& input) {
  auto item = std::make_unique<tw::FeedItem>();
  item->title = TextFrom(input);
  item->link = TextFrom(input);
  item->enclosureUrl = TextFrom(input);
  item->mediaKind = input.ConsumeIntegralInRange(0, 3);
  item->SetPubDate(TextFrom(input));
  item->description = TextFrom(input);
  return item;
}

// A view as the screens lay one out, empty ones included.
tw::ViewRect ViewFrom(FuzzedDataProvider& input) {
  tw::ViewRect view;
  view.left = input.ConsumeIntegralInRange(-100, 2000);
  view.top = input.ConsumeIntegralInRange(-100, 2000);
  view.right = input.ConsumeIntegralInRange(-100, 4000);
  view.bottom = input.ConsumeIntegralInRange(-100, 4000);
  return view;
}

void CheckItemPage(const tw::OptionalText& page, const tw::FeedItem& item) {
  const bool hasDescription = item.description && !item.description->empty();
  tw::fuzz::Require(page.has_value() == hasDescription, "a page exactly for a description");
  if (!page) return;
  const std::u16string& description = *item.description;
  tw::fuzz::Require(page->size() <= description.size() + 2 * kPartLimit,
                    "the parts around the description are cut");
  // The description may also occur inside the builder's own markup: some place of it must split
  // the page into a head and a tail that hold only the builder's tags.
  const std::u16string_view view(*page);
  bool split = false;
  for (std::size_t at = view.find(description); !split && at <= kPartLimit;
       at = view.find(description, at + 1)) {
    split = OnlyOwnTags(view.substr(0, at)) && OnlyOwnTags(view.substr(at + description.size()));
  }
  tw::fuzz::Require(split, "the description goes in whole, and no text of the feed opens a tag");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const tw::ItemPageBuilder builder(Shared().layout, input.ConsumeBool());
  tw::Channel channel;
  FillChannel(input, channel);
  const auto made = ItemFrom(input);
  const tw::FeedItem& item = *made;
  channel.AppendItem(ItemFrom(input));
  const tw::ViewRect view = ViewFrom(input);

  CheckItemPage(builder.BuildItemPage(channel, item), item);
  const tw::OptionalText header = builder.BuildChannelHeader(channel, view);
  tw::fuzz::Require(header && header->size() <= kHeaderLimit && OnlyOwnTags(*header),
                    "the header is cut and holds only its own tags");
  builder.PodcastMarkerBitmap(&channel, &item);
  builder.PodcastMarkerBitmap(&channel, channel.Items().front().get());
  return 0;
}
