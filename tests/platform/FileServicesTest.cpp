/*
 * Checks the small helpers for files and folders against real files in a temporary folder made
 * anew for each test. The helpers report failure by returning false or an empty optional, and the
 * tests cover missing, empty and obstructed paths besides the plain case. FolderOf is tested on
 * paths alone, with nothing on disk.
 */
#include "FileServices.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(FileServices, FileExistsForFilesAndFoldersOnly) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "a.xml", "x");
  EXPECT_TRUE(FileExists(dir / "a.xml"));
  EXPECT_TRUE(FileExists(dir.Path()));
  EXPECT_FALSE(FileExists(dir / "missing.xml"));
  EXPECT_FALSE(FileExists(fs::path()));
}

TEST(FileServices, FolderOfCutsTheLastComponent) {
  EXPECT_EQ(FolderOf("/data/Channel7/Story1.htm"), fs::path("/data/Channel7"));
  EXPECT_EQ(FolderOf("Channel7/Story1.htm"), fs::path("Channel7"));
  // Without a folder part the name itself comes back, not the empty path that parent_path would
  // give.
  EXPECT_EQ(FolderOf("Story1.htm"), fs::path("Story1.htm"));
}

TEST(FileServices, CreateFolderPathCreatesEveryMissingLevel) {
  test::TempDir dir;
  const fs::path deep = dir / "one/two/three";
  EXPECT_TRUE(CreateFolderPath(deep));
  EXPECT_TRUE(fs::is_directory(deep));
  // A folder that already exists counts as success, so callers need not check first.
  EXPECT_TRUE(CreateFolderPath(deep));
  EXPECT_FALSE(CreateFolderPath(fs::path()));
}

TEST(FileServices, CreateFolderPathFailsWhenAFileIsInTheWay) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "file", "x");
  // The path exists here, but as a file, so it does not count as a folder already made. In the
  // next line the file blocks a level further up.
  EXPECT_FALSE(CreateFolderPath(dir / "file"));
  EXPECT_FALSE(CreateFolderPath(dir / "file/below"));
}

TEST(FileServices, CreateFolderOfFileCreatesTheFoldersAboveTheFile) {
  test::TempDir dir;
  EXPECT_TRUE(CreateFolderOfFile(dir / "TWChannelsData/Channel7/Podcast3.mp3"));
  EXPECT_TRUE(fs::is_directory(dir / "TWChannelsData/Channel7"));
  // The last component is taken as a file name and is not created, neither as a file nor as a
  // folder.
  EXPECT_FALSE(fs::exists(dir / "TWChannelsData/Channel7/Podcast3.mp3"));
}

// The bytes D0 9A become U+041A and C3 A9 become U+00E9. Following the declared windows-1251 would
// turn each pair into two characters. The declaration stays in the text unchanged.
TEST(FileServices, ReadTextFileDecodesUtf8WhateverTheFileDeclares) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "feed.xml",
                       "<?xml version=\"1.0\" encoding=\"windows-1251\"?><t>\xD0\x9A\xC3\xA9</t>");
  EXPECT_EQ(ReadTextFile(dir / "feed.xml"),
            u"<?xml version=\"1.0\" encoding=\"windows-1251\"?><t>\u041A\u00E9</t>");
}

TEST(FileServices, ReadTextFileGivesNoneForEmptyMissingAndFolders) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "empty.xml", "");
  // An empty file gives the same result as a missing one, so a caller cannot tell them apart.
  EXPECT_EQ(ReadTextFile(dir / "empty.xml"), std::nullopt);
  EXPECT_EQ(ReadTextFile(dir / "missing.xml"), std::nullopt);
  EXPECT_EQ(ReadTextFile(dir.Path()), std::nullopt);
}

TEST(FileServices, DeleteFileRemovesFilesButNoFolder) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "a.xml", "x");
  fs::create_directory(dir / "Channel7");
  EXPECT_TRUE(DeleteFile(dir / "a.xml"));
  EXPECT_FALSE(fs::exists(dir / "a.xml"));
  EXPECT_FALSE(DeleteFile(dir / "a.xml"));
  // The folder is empty, so std::filesystem::remove alone would have deleted it.
  EXPECT_FALSE(DeleteFile(dir / "Channel7"));
  EXPECT_TRUE(fs::is_directory(dir / "Channel7"));
}

TEST(FileServices, CopyFileReplacesTheTarget) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "new.mp3", "new");
  // Longer than the source, so old bytes left after the first three would show.
  test::WriteFileBytes(dir / "old.mp3", "old and longer");
  EXPECT_TRUE(CopyFile(dir / "new.mp3", dir / "old.mp3"));
  EXPECT_EQ(test::ReadFileBytes(dir / "old.mp3"), "new");
  EXPECT_EQ(test::ReadFileBytes(dir / "new.mp3"), "new");
  EXPECT_FALSE(CopyFile(dir / "missing.mp3", dir / "other.mp3"));
  // A failed copy must not leave an empty target behind.
  EXPECT_FALSE(fs::exists(dir / "other.mp3"));
}

}  // namespace
}  // namespace tw
