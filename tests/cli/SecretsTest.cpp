// A channel's password stays out of everything tidewire-cli prints, plain or sealed, and the files
// that hold it are the user's alone.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tw::test
