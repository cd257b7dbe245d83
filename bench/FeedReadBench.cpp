// Times one read of a large stored feed and reports the process's peak memory. One process per
// measurement, so that the peak is this read's own:
//
//   feed-read-bench stored FILE   ReadStoredFeed into a fresh channel, as the reader does
//   feed-read-bench floor FILE    libxml2 tree of the file and a walk of every item's title, link,
//                                 pubDate and description into UTF-8 strings: what any reader
//                                 built on a libxml2 tree cannot go below
//
// Prints "mode=... items=N seconds=S peak_kb=K" on one line.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Channel.h"
#include "StoredFeed.h"

namespace {

struct XmlDocFree {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

struct XmlCharFree {
  void operator()(xmlChar* text) const { xmlFree(text); }
};

struct FloorItem {
  std::string title;
  std::string link;
  std::string pubDate;
  std::string description;
};

bool IsElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string Content(const xmlNode* node) {
  const std::unique_ptr<xmlChar, XmlCharFree> text(xmlNodeGetContent(node));
  return text ? std::string(reinterpret_cast<const char*>(text.get())) : std::string();
}

FloorItem ReadFloorItem(const xmlNode* item) {
  FloorItem result;
  for (const xmlNode* child = item->children; child; child = child->next) {
    if (IsElement(child, "title")) {
      result.title = Content(child);
    } else if (IsElement(child, "link")) {
      result.link = Content(child);
    } else if (IsElement(child, "pubDate")) {
      result.pubDate = Content(child);
    } else if (IsElement(child, "description")) {
      result.description = Content(child);
    }
  }
  return result;
}

// The same parser options as the program's own loads: no network, no entity substitution.
std::vector<FloorItem> ReadFloor(const char* file) {
  std::vector<FloorItem> items;
  const XmlDocPtr document(
      xmlReadFile(file, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!document) return items;
  const xmlNode* root = xmlDocGetRootElement(document.get());
  for (const xmlNode* channel = root ? root->children : nullptr; channel; channel = channel->next) {
    if (!IsElement(channel, "channel")) continue;
    for (const xmlNode* item = channel->children; item; item = item->next) {
      if (IsElement(item, "item")) items.push_back(ReadFloorItem(item));
    }
  }
  return items;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: feed-read-bench stored|floor FILE\n");
    return 2;
  }
  const std::string_view mode = argv[1];
  const char* file = argv[2];
  const auto start = std::chrono::steady_clock::now();
  std::size_t items = 0;
  // The results stay alive until the peak is taken, as a reader keeps what it read.
  tw::Channel channel;
  std::vector<FloorItem> floorItems;
  if (mode == "stored") {
    channel.ID = 1;
    if (!tw::ReadStoredFeed(channel, file)) {
      std::fprintf(stderr, "feed-read-bench: %s did not read\n", file);
      return 1;
    }
    items = channel.Items().size();
  } else if (mode == "floor") {
    floorItems = ReadFloor(file);
    items = floorItems.size();
  } else {
    std::fprintf(stderr, "feed-read-bench: unknown mode %s\n", argv[1]);
    return 2;
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::printf("mode=%s items=%zu seconds=%.3f peak_kb=%ld\n", argv[1], items, seconds.count(),
              PeakKilobytes());
  return items > 0 ? 0 : 1;
}
