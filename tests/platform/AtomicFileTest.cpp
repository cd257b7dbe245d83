/*
 * Checks that an atomic write leaves either the complete new content or the untouched old file,
 * and no stray file beside it. Each test works in its own temporary folder and counts the entries
 * there, which reveals leftovers without knowing their names. Lack of space is simulated by a
 * ScopedWriteFault, which limits the bytes that can be written below a folder for as long as it
 * lives.
 */
#include "AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "ScopedWriteFault.h"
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
  // A missing parent folder is an error; it is not created on the way.
  EXPECT_FALSE(WriteFileAtomically(dir / "missing" / "c.xml", "new"));
  EXPECT_EQ(test::ReadFileBytes(dir / "a.xml"), "old");
  // The two entries are the old file and the folder b.xml, so neither failed write left anything.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

// Shared access keeps the permissions of the file it replaces and uses 0644 for a new one.
// UserOnly ends at 0600 whatever was there before.
TEST(AtomicFile, SharedFilesKeepTheirPermissionsAndUserOnlyFilesAreNarrowed) {
  using std::filesystem::perms;
  struct Case {
    const char* name;
    std::optional<perms> before;  // none: no file yet
    FileAccess access;
    perms after;
  };
  const Case cases[] = {
      {"new shared file", std::nullopt, FileAccess::Shared, perms(0644)},
      {"replaced shared file", perms(0640), FileAccess::Shared, perms(0640)},
      {"new user-only file", std::nullopt, FileAccess::UserOnly, perms(0600)},
      {"user-only file that others could read", perms(0644), FileAccess::UserOnly, perms(0600)},
      {"user-only file that others could write", perms(0666), FileAccess::UserOnly, perms(0600)},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir / c.name;
    if (c.before) {
      test::WriteFileBytes(file, "old");
      // Set explicitly after the write, so the starting permissions do not depend on the umask of
      // the process.
      std::filesystem::permissions(file, *c.before);
    }
    ASSERT_TRUE(WriteFileAtomically(file, "new", c.access));
    EXPECT_EQ(std::filesystem::status(file).permissions(), c.after);
    EXPECT_EQ(test::ReadFileBytes(file), "new");
  }
}

TEST(AtomicFile, AFullDiskLeavesTheOldFileWholeAndNoTemporaryFile) {
  test::TempDir dir;
  test::TempDir elsewhere;
  test::WriteFileBytes(dir / "a.xml", "old content");
  const std::string bigger(5000, 'n');
  // No room at all, room for the first byte only, and one byte too few for the 5000.
  for (const std::uintmax_t space : {0, 1, 4999}) {
    SCOPED_TRACE(space);
    const test::ScopedWriteFault full(dir.Path(), space);
    EXPECT_FALSE(WriteFileAtomically(dir / "a.xml", bigger));
    // The order matters. With 1 or 4999 bytes free this single byte would fit if it came first,
    // but the failed write before it has used up the space.
    EXPECT_FALSE(WriteFileAtomically(dir / "b.xml", "x"));
    EXPECT_EQ(test::ReadFileBytes(dir / "a.xml"), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    // Another disk has room.
    EXPECT_TRUE(WriteFileAtomically(elsewhere / "c.xml", bigger));
  }
  // Exactly enough for one write. Replacing the old file gives no space back, so the five bytes of
  // the next write fail although they are fewer than those they would replace.
  const test::ScopedWriteFault roomForOne(dir.Path(), 5000);
  EXPECT_TRUE(WriteFileAtomically(dir / "a.xml", bigger));
  EXPECT_EQ(test::ReadFileBytes(dir / "a.xml"), bigger);
  EXPECT_FALSE(WriteFileAtomically(dir / "a.xml", "again"));
  EXPECT_EQ(test::ReadFileBytes(dir / "a.xml"), bigger);
}

}  // namespace
}  // namespace tw
