// A channel's password stays out of everything tidewire-cli prints, plain or sealed, and the files
// that hold it are the user's alone.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "CliDataFolder.h"
#include "LocalHttpServer.h"
#include "RunCli.h"
#include "ScopedEnv.h"
#include "TempDir.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "s3cret-Tr0ub4dor";

// A channels file written before passwords were sealed: the password stands in clear.
std::string ChannelsFileWithPassword(const std::string& feedUrl) {
  return "<?xml version=\"1.0\"?>\n<opml version=\"1.0\"><head><options><channels nextID=\"2\"/>"
         "</options></head><body><outline text=\"Private\"><outline ID=\"1\" "
         "text=\"Members Only\" xmlUrl=\"" +
         feedUrl + "\" userName=\"reader\" password=\"" + kPassword +
         "\"/></outline></body></opml>\n";
}

// The value of the first password attribute; empty when there is none.
std::string StoredPassword(const std::string& channelsFile) {
  std::smatch match;
  const std::regex password("password=\"([^\"]*)\"");
  return std::regex_search(channelsFile, match, password) ? match[1].str() : "";
}

fs::perms PermissionsOf(const fs::path& file) { return fs::status(file).permissions(); }

TEST(SecretsTest, NoPasswordPlainOrSealedIsPrintedAndItsFilesAreTheUsersAlone) {
  const TempDir config;
  const ScopedEnv configEnv("XDG_CONFIG_HOME", config.Path().string());
  // The feed is missing, so that the refresh fails and says why.
  LocalHttpServer server;
  server.Start();
  const CliDataFolder data;
  WriteFileBytes(data.ChannelsFile(), ChannelsFileWithPassword(server.Url("/members.xml")));

  const TempDir exports;
  const fs::path exported = exports / "more.opml";
  WriteFileBytes(exported, "<opml version=\"1.0\"><body><outline text=\"More\" xmlUrl=\"" +
                               server.Url("/more.xml") + "\"/></body></opml>\n");

  std::vector<CliRun> runs = {data.List()};
  // Any save seals the password.
  runs.push_back(data.Import(exported));
  ASSERT_EQ(runs.back().exitCode, 0) << runs.back().err;
  const std::string sealed = StoredPassword(data.ChannelsBytes());
  ASSERT_NE(sealed, "");
  ASSERT_NE(sealed, kPassword);
  runs.push_back(data.List());
  runs.push_back(data.Run({"dump-feed", data.ChannelsFile().string()}));
  runs.push_back(data.Run({"refresh"}));
  ASSERT_EQ(runs.back().exitCode, 1) << runs.back().err;

  // Each save seals the password anew.
  const std::string resealed = StoredPassword(data.ChannelsBytes());
  for (const CliRun& run : runs) {
    for (const std::string& secret : {std::string(kPassword), sealed, resealed}) {
      EXPECT_EQ(run.out.find(secret), std::string::npos) << run.out;
      EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;
    }
  }
  EXPECT_EQ(PermissionsOf(data.ChannelsFile()), fs::perms(0600));
  EXPECT_EQ(PermissionsOf(config / "Quorvane/Tidewire/ChannelKey"), fs::perms(0600));
}

// The key file lost, or replaced by another: the sealed password must neither be sent nor sealed
// again under the other key, so that putting the old key back brings it back.
TEST(SecretsTest, APasswordWhoseKeyIsGoneIsNeverSentAndWorksAgainWhenTheKeyIsBack) {
  const TempDir config;
  const ScopedEnv configEnv("XDG_CONFIG_HOME", config.Path().string());
  const fs::path key = config / "Quorvane/Tidewire/ChannelKey";
  std::atomic<int> requests = 0;
  LocalHttpServer server;
  server.Routes().Get(
      "/members.xml", [&requests](const httplib::Request& request, httplib::Response& response) {
        ++requests;
        // reader:s3cret-Tr0ub4dor
        if (request.get_header_value("Authorization") != "Basic cmVhZGVyOnMzY3JldC1UcjB1YjRkb3I=") {
          response.status = 401;
          return;
        }
        response.set_content("<rss version=\"2.0\"><channel><title>Members</title></channel></rss>",
                             "application/xml");
      });
  server.Start();
  const CliDataFolder data;
  WriteFileBytes(data.ChannelsFile(), ChannelsFileWithPassword(server.Url("/members.xml")));
  ASSERT_EQ(data.Run({"refresh"}).exitCode, 0) << "the password is sealed by this save";
  ASSERT_EQ(requests, 1);
  const std::string sealed = StoredPassword(data.ChannelsBytes());
  const std::string keyBytes = ReadFileBytes(key);

  for (const std::string& keyNow : {std::string(), std::string(32, 'k')}) {
    fs::remove(key);
    if (!keyNow.empty()) WriteFileBytes(key, keyNow);
    const CliRun run = data.Run({"refresh"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("Members Only: failed: The saved password of this channel could not be "
                           "read. Please enter it again in Properties."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(requests, 1) << "nothing is fetched without the password";
    EXPECT_EQ(StoredPassword(data.ChannelsBytes()), sealed) << "kept as it was";
  }

  WriteFileBytes(key, keyBytes);
  const CliRun back = data.Run({"refresh"});
  EXPECT_EQ(back.exitCode, 0) << back.err;
  EXPECT_EQ(requests, 2);
}

}  // namespace
}  // namespace tw::test
