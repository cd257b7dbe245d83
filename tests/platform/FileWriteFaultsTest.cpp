/*
 * Checks the simulated full disk: a ScopedWriteFault gives a folder a number of free bytes, and
 * AllowedWriteSize tells how much of each write still fits and deducts it.
 */
#include "FileWriteFaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FileServices.h"
#include "ScopedWriteFault.h"
#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(FileWriteFaults, OnlyFilesBelowTheFolderShareItsSpace) {
  const test::ScopedWriteFault full("/data/disk", 10);
  struct Case {
    const char* file;
    std::uintmax_t size;
    std::uintmax_t allowed;
  };
  // In order: each write below the folder takes from what the earlier ones left.
  const Case cases[] = {
      {"/data/disk/a", 4, 4},  {"/data/disk/sub/../b", 4, 4}, {"/data/diskette/c", 50, 50},
      {"/data/other", 50, 50}, {"/data/disk/sub/d", 4, 2},    {"/data/disk/e", 1, 0},
  };
  // Of 10 bytes, a takes 4 and b, once its path is resolved, another 4. That leaves 2 of the 4
  // that d wants and none for e. The name diskette merely begins like disk, so it is not limited.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(AllowedWriteSize(c.file, c.size), c.allowed);
  }
}

TEST(FileWriteFaults, WithoutAFaultEveryWriteGoesAhead) {
  { const test::ScopedWriteFault full("/data/disk/", 0); }
  // The fault ended with its block above.
  EXPECT_EQ(AllowedWriteSize("/data/disk/a", 1000), 1000u);
}

TEST(FileWriteFaults, ACopyOntoAFullDiskIsCutAndFails) {
  test::TempDir source;
  test::TempDir disk;
  test::WriteFileBytes(source / "feed.xml", "0123456789");
  test::WriteFileBytes(disk / "feed.xml", "older and longer content");
  const test::ScopedWriteFault full(disk.Path(), 4);
  EXPECT_FALSE(CopyFile(source / "feed.xml", disk / "feed.xml"));
  // Unlike an atomic write, a copy that fails has already lost the old content.
  EXPECT_EQ(test::ReadFileBytes(disk / "feed.xml"), "0123");
}

}  // namespace
}  // namespace tw
