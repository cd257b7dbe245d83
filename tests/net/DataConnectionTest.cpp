/*
 * Checks that a data connection is raised on demand and taken down only by the code that raised
 * it. The free functions and the scoped holder run against a fake that counts what it is asked,
 * then real downloads show that a transfer may raise the connection but leaves it up.
 */
#include <gtest/gtest.h>

#include "DataConnection.h"
#include "DownloadFixture.h"
#include "FakeDataConnection.h"
#include "ScopedDataConnection.h"

namespace tw::test {
namespace {

TEST(DataConnectionTest, EstablishWithoutAnAddressMapsAnInternetAddress) {
  FakeDataConnection connection(false);
  EXPECT_TRUE(EstablishDataConnection(u"", &connection));
  // The fake records the address handed to it, so the prefix shows that the empty one was replaced
  // before Establish was called.
  EXPECT_TRUE(StartsWith(connection.lastAddress, u"http://"));
  EXPECT_TRUE(IsDataConnected(connection));
  EXPECT_TRUE(ReleaseDataConnection(&connection));
  EXPECT_FALSE(IsDataConnected(connection));
}

TEST(DataConnectionTest, NoConnectionObjectFails) {
  EXPECT_FALSE(EstablishDataConnection(u"http://feeds.example/", nullptr));
  EXPECT_FALSE(ReleaseDataConnection(nullptr));
}

TEST(DataConnectionTest, OnlyWhoeverBroughtItUpTakesItDown) {
  struct Case {
    bool connected;
    bool canConnect;
    int establishes;
    int releases;
  };
  // Raised here, so released once; already up, so neither call is made; failed to come up, so
  // there is nothing to release.
  for (const Case& c :
       {Case{false, true, 1, 1}, Case{true, true, 0, 0}, Case{false, false, 1, 0}}) {
    SCOPED_TRACE(testing::Message()
                 << "connected " << c.connected << ", can connect " << c.canConnect);
    FakeDataConnection connection(c.connected, c.canConnect);
    {
      // The inner block ends the holder's life, and the release with it, before the counts are
      // read.
      ScopedDataConnection use(connection, u"http://feeds.example/a.xml");
      EXPECT_EQ(connection.releaseCount, 0);
    }
    EXPECT_EQ(connection.establishCount, c.establishes);
    EXPECT_EQ(connection.releaseCount, c.releases);
  }
}

class DownloadConnectionTest : public DownloadFixture {};

TEST_F(DownloadConnectionTest, DownloadBringsTheConnectionUpAndLeavesItUp) {
  Serve("/feed", 200, "new");
  server_.Start();

  FakeDataConnection down(false);
  EXPECT_TRUE(DownloadToFile(ToWide(server_.Url("/feed")), target_, QuickOptions(), down).success);
  EXPECT_EQ(down.establishCount, 1);
  EXPECT_EQ(ToNarrow(down.lastAddress), server_.Url("/feed"));
  EXPECT_EQ(down.releaseCount, 0);

  FakeDataConnection up(true);
  EXPECT_TRUE(DownloadToFile(ToWide(server_.Url("/feed")), target_, QuickOptions(), up).success);
  EXPECT_EQ(up.establishCount, 0);

  // A file address needs no network, so a connection that is down stays down.
  FakeDataConnection untouched(false);
  EXPECT_TRUE(DownloadToFile(u"file:///etc/hostname", target_, QuickOptions(), untouched).success);
  EXPECT_EQ(untouched.establishCount, 0);
}

}  // namespace
}  // namespace tw::test
