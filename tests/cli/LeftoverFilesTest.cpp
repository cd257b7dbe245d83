// What a refresh or a save killed halfway leaves in the data folder goes when the next program
// opens the store to write it; a program that only reads touches none of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CliDataFolder.h"
#include "LocalHttpServer.h"
#include "RunCli.h"
#include "TempDir.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// In the order the test comes to them.
enum class Goes { AtOpening, AtRefresh, Never };

struct Leftover {
  const char* name;
  Goes goes;
};

// Channel 5 is in the store; channel 9 is not.
const Leftover kFiles[] = {
    {"Channel5.xml", Goes::Never},
    {"Image5.png", Goes::Never},
    {"Channel5.xml.ahead", Goes::AtOpening},
    {"Channel5.xml.ahead.part", Goes::AtOpening},
    {".Channel5.xml.ahead.Ab3dEf", Goes::AtOpening},
    {"Channel5.xml.new", Goes::AtOpening},
    {"Channel5.xml.new.part", Goes::AtOpening},
    {".Channel5.xml.q9W8e7", Goes::AtOpening},
    {"Image5.png.part", Goes::AtOpening},
    {".TWChannels.opml.x1Y2z3", Goes::AtOpening},
    {".TWChannels.opml.bad.Zz00aa", Goes::AtOpening},
    {"Channel9.xml.ahead", Goes::Never},
    {".Channel5.xml.not-random", Goes::Never},
    {"notes.part", Goes::Never},
    // Podcasts stay until the user deletes them; a story goes once no item refers to it.
    {"Channel5/Podcast1.mp3.part", Goes::Never},
    {"Channel5/Story2.htm", Goes::AtRefresh},
    {"Channel5/Story1.htm.part", Goes::AtRefresh},
    {"Channel5/EmbedImage1_1.jpg.part", Goes::AtRefresh},
    {"Channel5/.Story1.htm.AbCdEf", Goes::AtRefresh},
    {"Channel5/.EmbedImage1_1.jpg.0Ab9Zy", Goes::AtRefresh},
};

// The files that are still there, of those the test made.
std::vector<std::string> Present(const CliDataFolder& data) {
  std::vector<std::string> present;
  for (const Leftover& file : kFiles) {
    if (fs::exists(data.Path() / file.name)) present.emplace_back(file.name);
  }
  return present;
}

// What is left once the stage is done: the files that go later, or never. Before any stage
// (none), all of them.
std::vector<std::string> Kept(std::optional<Goes> done) {
  std::vector<std::string> kept;
  for (const Leftover& file : kFiles) {
    if (!done || file.goes > *done) kept.emplace_back(file.name);
  }
  return kept;
}

TEST(LeftoverFilesTest, TheNextProgramThatWritesTheStoreRemovesWhatAnInterruptedRefreshLeft) {
  LocalHttpServer server;
  server.Routes().Get("/feed.xml", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<rss version=\"2.0\"><channel><title>Gazette</title></channel></rss>",
                         "application/xml");
  });
  server.Start();
  const CliDataFolder data;
  WriteFileBytes(data.ChannelsFile(),
                 "<opml version=\"1.0\"><body><outline text=\"News\"><outline ID=\"5\" "
                 "text=\"Gazette\" xmlUrl=\"" +
                     server.Url("/feed.xml") +
                     "\" tw_dwnldEmbedImages=\"no\"/></outline></body></opml>\n");
  for (const Leftover& file : kFiles) WriteFileBytes(data.Path() / file.name, "left");

  ASSERT_EQ(data.List().exitCode, 0);
  EXPECT_EQ(Present(data), Kept(std::nullopt)) << "list only reads";

  const TempDir exports;
  WriteFileBytes(exports / "none.opml", "<opml version=\"1.0\"><body/></opml>\n");
  ASSERT_EQ(data.Import(exports / "none.opml").exitCode, 0);
  EXPECT_EQ(Present(data), Kept(Goes::AtOpening)) << "a channel's folder waits for its refresh";

  const CliRun refresh = data.Run({"refresh"});
  ASSERT_EQ(refresh.exitCode, 0) << refresh.err;
  EXPECT_EQ(Present(data), Kept(Goes::AtRefresh));
}

}  // namespace
}  // namespace tw::test
