// Arbitrary bytes as a downloaded feed: loaded from a file as the refresh does, and as text that is
// already decoded, and each loaded document read as a feed into a fresh channel.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "Channel.h"
#include "FuzzSupport.h"
#include "StoredFeed.h"
#include "Text.h"
#include "XmlDocument.h"

namespace {

void ReadAsFeed(const tw::XmlDocument& document) {
  tw::Channel channel;
  channel.ID = 7;
  tw::ReadFeedDocument(document, channel);
  tw::fuzz::Require(channel.ItemCount() == static_cast<std::int32_t>(channel.Items().size()),
                    "the item count is the number of items read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = tw::fuzz::Bytes(data, size);
  const auto path = tw::fuzz::ScratchFolder() / "Channel7.xml";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  tw::XmlDocument fromFile;
  if (fromFile.LoadFile(path)) ReadAsFeed(fromFile);

  tw::XmlDocument fromText;
  if (fromText.LoadText(tw::ToWide(bytes))) ReadAsFeed(fromText);
  return 0;
}
