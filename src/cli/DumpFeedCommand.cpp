#include "DumpFeedCommand.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <limits>
#include <utility>

#include "Channel.h"
#include "JsonValues.h"
#include "StoredFeed.h"

namespace tw {

namespace {

constexpr const char* kHelp = "Read a stored feed file into a channel and print it as JSON";
constexpr const char* kFooter =
    "Prints one JSON object in UTF-8 on a single line followed by a newline; the same file and ID\n"
    "always give the same bytes. Keys, in this order:\n"
    "  result        1 when the file loaded and read as a feed, else 0\n"
    "  feedKind      0 unknown, 1 RSS 1.0, 2 RSS 2.0, 3 Atom\n"
    "  encoding      the channel's encoding after reading\n"
    "  itemCount, newItemCount\n"
    "  image         {url, localName, width, height}\n"
    "  items         [{title, link, description, pubDate, read, enclosureUrl, mediaKind,\n"
    "                  embeddedImages}]\n"
    "Absent texts are null; pubDate is RFC 822 in UTC, null when the item has no valid date;\n"
    "mediaKind is 0 no podcast, 1 audio, 2 video.\n"
    "Exit codes: 0 the feed was read, 1 it was not (the object is still printed, with result 0),\n"
    "2 the command line is wrong.";

nlohmann::ordered_json ImageJson(const ChannelImage& image) {
  nlohmann::ordered_json json;
  json["url"] = JsonText(image.url);
  json["localName"] = JsonText(image.localName);
  json["width"] = image.width;
  json["height"] = image.height;
  return json;
}

nlohmann::ordered_json ItemJson(const FeedItem& item) {
  nlohmann::ordered_json embeddedImages = nlohmann::ordered_json::array();
  for (const std::u16string& name : item.embeddedImages) embeddedImages.push_back(ToNarrow(name));

  nlohmann::ordered_json json;
  json["title"] = JsonText(item.title);
  json["link"] = JsonText(item.link);
  json["description"] = JsonText(item.description);
  json["pubDate"] = JsonTime(item.pubDate);
  json["read"] = item.read;
  json["enclosureUrl"] = JsonText(item.enclosureUrl);
  json["mediaKind"] = item.mediaKind;
  json["embeddedImages"] = std::move(embeddedImages);
  return json;
}

nlohmann::ordered_json ChannelJson(const Channel& channel, bool result) {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const auto& item : channel.Items()) items.push_back(ItemJson(*item));

  nlohmann::ordered_json json;
  json["result"] = result ? 1 : 0;
  json["feedKind"] = channel.feedKind;
  json["encoding"] = JsonText(channel.encoding);
  json["itemCount"] = channel.ItemCount();
  json["newItemCount"] = channel.NewItemCount();
  json["image"] = ImageJson(channel.image);
  json["items"] = std::move(items);
  return json;
}

}  // namespace

CLI::App& DumpFeedCommand::Declare(CLI::App& program) {
  CLI::App* command = program.add_subcommand("dump-feed", kHelp);
  command->footer(kFooter);
  command->add_option("FILE", file_, "The stored feed (an RSS 1.0, RSS 2.0 or Atom file)")
      ->required();
  command->add_option("--id", id_, "The channel's ID, which names its files")
      ->check(CLI::Range(1, std::numeric_limits<std::int32_t>::max()))
      ->capture_default_str();
  return *command;
}

int DumpFeedCommand::Run() {
  Channel channel;
  channel.ID = id_;
  const bool read = ReadStoredFeed(channel, file_);
  if (!PrintJsonLine(ChannelJson(channel, read))) {
    std::cerr << "tidewire-cli: cannot write to standard output\n";
    return kExitFailure;
  }
  return read ? kExitSuccess : kExitFailure;
}

}  // namespace tw
