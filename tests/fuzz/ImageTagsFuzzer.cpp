// Arbitrary text as an item's description, through the two image steps that change it without
// fetching anything: pointing its picture sources at local files, and removing its img tags.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "AppOptions.h"
#include "Channel.h"
#include "DataConnection.h"
#include "FeedItem.h"
#include "FuzzSupport.h"
#include "ImageTags.h"
#include "OfflineContent.h"
#include "StorageLayout.h"
#include "Text.h"

namespace {

// Rewrite spells this number out in the prefix "Channel7/", so the two must change together.
constexpr int kChannelId = 7;

// Members are built in the order they are declared, and layout is made from volumes and options,
// so both must stay above it.
struct Fixture {
  Fixture() { layout.UseDataFolder(tw::fuzz::ScratchFolder() / "TWChannelsData"); }

  tw::fuzz::ScratchVolumes volumes;
  tw::AppOptions options;
  tw::StorageLayout layout{volumes, options};
  tw::AlwaysOnDataConnection connection;
  std::atomic<bool> stop{false};
};

// The fixture is built by the first input and reused by later ones, so nothing an input does may
// leave it changed.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Rewrite(const std::u16string& description, bool linked) {
  const tw::OptionalText link =
      linked ? tw::OptionalText(u"http://example.org/a/b.html") : std::nullopt;
  const tw::RewrittenImages images =
      tw::RewriteImageSource(tw::ImageWorkingCopy(description), kChannelId, link, Shared().layout);
  tw::fuzz::Require(images.text.size() <= tw::kWorkingTextLimit,
                    "a rewritten text stays within the working limit");
  tw::fuzz::Require(images.addresses.size() == images.localNames.size(),
                    "every address taken has its local file");
  for (const std::u16string& name : images.localNames) {
    // A name with ".." or a backslash could lead out of the channel's folder once it is joined to
    // a path, even with the right prefix.
    tw::fuzz::Require(name.starts_with(u"Channel7/") && name.find(u"..") == std::u16string::npos &&
                          name.find(u'\\') == std::u16string::npos,
                      "a picture's file stays in its channel's folder");
  }
}

// StripImages works on a channel in place, so the text is wrapped in a channel with one item and
// read back from that item.
void Strip(const std::u16string& description) {
  tw::Channel channel;
  channel.ID = kChannelId;
  auto item = std::make_unique<tw::FeedItem>();
  item->description = description;
  channel.AppendItem(std::move(item));
  Fixture& shared = Shared();
  const tw::OfflineContext context{shared.layout, shared.connection, {}, shared.stop, {}};
  tw::StripImages(channel, context);
  const tw::OptionalText& stripped = channel.Items().front()->description;
  tw::fuzz::Require(stripped.has_value(), "a stripped text stays present");
  // A description over the working limit is exempt from the length check.
  tw::fuzz::Require(stripped->size() <= description.size() || description.size() > tw::kWorkingTextLimit,
                    "stripping never lengthens a text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte is spent on the choice below, so an empty input has nothing to give.
  if (size == 0) return 0;
  const std::u16string description = tw::ToWide(tw::fuzz::Bytes(data + 1, size - 1));
  // The lowest bit decides whether the item has a link: a first byte of 0x31 gives one, 0x30 does
  // not.
  Rewrite(description, (data[0] & 1) != 0);
  Strip(description);
  return 0;
}
