#include "AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"

namespace tw {
namespace {

TEST(AtomicFile, ReplacesTheTargetAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "a.xml", "old");
  ASSERT_TRUE(WriteFileAtomically(dir / "a.xml", "new content"));
  EXPECT_EQ(test::ReadFileBytes(dir / "a.xml"), "new content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(AtomicFile, FailureLeavesTheOldFileWhole) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "a.xml", "old");
  // A folder where the file should go cannot be replaced by a rename of a file.
  std::filesystem::create_directory(dir / "b.xml");
  EXPECT_FALSE(WriteFileAtomically(dir / "b.xml", "new"));
  EXPECT_FALSE(WriteFileAtomically(dir / "missing" / "c.xml", "new"));
  EXPECT_EQ(test::ReadFileBytes(dir / "a.xml"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST(AtomicFile, KeepsThePermissionsOfTheReplacedFile) {
  test::TempDir dir;
  using std::filesystem::perms;
  ASSERT_TRUE(WriteFileAtomically(dir / "new", "x"));
  EXPECT_EQ(std::filesystem::status(dir / "new").permissions(), perms(0644));
  ASSERT_TRUE(WriteFileAtomically(dir / "secret", "x", perms::owner_read | perms::owner_write));
  ASSERT_TRUE(WriteFileAtomically(dir / "secret", "y"));
  EXPECT_EQ(std::filesystem::status(dir / "secret").permissions(), perms(0600));
}

}  // namespace
}  // namespace tw
