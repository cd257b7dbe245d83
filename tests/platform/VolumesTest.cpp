/*
 * Maps volume names to document folders, using a small directory tree that stands in for mounted
 * cards. SystemVolumes searches a list of parent folders, in which each subfolder is a card named
 * with a leading backslash. A lone backslash means main memory, whose folder comes from the
 * environment instead.
 */
#include "Volumes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ScopedEnv.h"
#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class SystemVolumesTest : public testing::Test {
protected:
  SystemVolumesTest() {
    fs::create_directories(dir / "media/b");
    fs::create_directories(dir / "media/Storage Card");
    fs::create_directories(dir / "run-media/A card");
    fs::create_directories(dir / "run-media/b");
    test::WriteFileBytes(dir / "run-media/not a card", "x");
  }

  test::TempDir dir;
  // The order matters for a name found twice, and the last parent folder does not exist, which
  // must do no harm.
  SystemVolumes volumes{{dir / "media", dir / "run-media", dir / "missing"}};
};

TEST_F(SystemVolumesTest, ListsTheMountedCardsInNameOrder) {
  // Capitals sort before small letters, so "b" comes last. It exists under both parents but is
  // listed once, and the plain file is left out.
  EXPECT_EQ(volumes.CardNames(), (std::vector<std::u16string>{u"A card", u"Storage Card", u"b"}));
}

TEST_F(SystemVolumesTest, ACardKeepsItsDocumentsInItsDocumentsFolder) {
  EXPECT_EQ(volumes.DocumentsFolderOf(u"\\Storage Card"), dir / "media/Storage Card/Documents");
  EXPECT_EQ(volumes.DocumentsFolderOf(u"\\A card"), dir / "run-media/A card/Documents");
  // The same name under both folders is the one listed first.
  EXPECT_EQ(volumes.DocumentsFolderOf(u"\\b"), dir / "media/b/Documents");
}

TEST_F(SystemVolumesTest, AVolumeThatIsNotPresentHasNoDocumentsFolder) {
  // A name needs its leading backslash and its exact letter case, and must belong to a folder.
  for (const std::u16string_view volume :
       {u"\\Removed", u"\\not a card", u"Storage Card", u"", u"\\storage card", u"\\media/b"}) {
    EXPECT_EQ(volumes.DocumentsFolderOf(volume), std::nullopt) << fs::path(volume);
  }
}

TEST_F(SystemVolumesTest, MainMemoryIsTheUsersDocumentsFolder) {
  {
    const test::ScopedEnv documents("XDG_DOCUMENTS_DIR", (dir / "Docs").string());
    EXPECT_EQ(volumes.DocumentsFolderOf(u"\\"), dir / "Docs");
  }
  const test::ScopedEnv home("HOME", dir.Path().string());
  // An unset variable and a relative path both fall back to Documents below HOME.
  for (const auto& documents :
       {std::optional<std::string>(), std::optional<std::string>("relative/Docs")}) {
    const test::ScopedEnv variable("XDG_DOCUMENTS_DIR", documents);
    EXPECT_EQ(volumes.DocumentsFolderOf(u"\\"), dir / "Documents");
  }
}

TEST(SystemVolumes, CardsAreLookedForUnderTheUsersMediaFolders) {
  // Only the user's own mount folders count, and a missing one is simply no card.
  const test::ScopedEnv user("USER", "tidewire-test-user-without-media");
  EXPECT_TRUE(SystemVolumes().CardNames().empty());
}

}  // namespace
}  // namespace tw
