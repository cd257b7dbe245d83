#include "FolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Each FolderLock opens the lock file anew, so two of them in one process meet as two programs
// would: flock belongs to the open file, not to the process.
TEST(FolderLock, ASecondLockOfTheFolderFailsUntilTheFirstIsReleased) {
  test::TempDir folder;
  std::optional<FolderLock> first(std::in_place, folder.Path());
  ASSERT_EQ(first->State(), FolderLockState::Held);
  EXPECT_TRUE(fs::exists(folder / kFolderLockFileName));

  const FolderLock second(folder.Path());
  EXPECT_EQ(second.State(), FolderLockState::InUse);
  EXPECT_FALSE(second.Held());

  first.reset();
  EXPECT_TRUE(fs::is_empty(folder.Path()));
  const FolderLock third(folder.Path());
  EXPECT_EQ(third.State(), FolderLockState::Held);
}

// The lock is the kernel's, not the file's: what a program that crashed left behind locks nothing.
TEST(FolderLock, ALockFileLeftBehindIsTakenOver) {
  test::TempDir folder;
  test::WriteFileBytes(folder / kFolderLockFileName, "");
  const FolderLock lock(folder.Path());
  EXPECT_EQ(lock.State(), FolderLockState::Held);
  EXPECT_EQ(FolderLock(folder.Path()).State(), FolderLockState::InUse);
}

TEST(FolderLock, AMissingFolderIsNotMadeAndCannotBeLocked) {
  test::TempDir parent;
  const fs::path missing = parent / "not-yet";
  EXPECT_EQ(FolderLock(missing).State(), FolderLockState::Unavailable);
  EXPECT_FALSE(fs::exists(missing));
}

TEST(FolderLock, AMoveHandsTheLockOverAndTheEmptyLockReleasesNothing) {
  test::TempDir folder;
  FolderLock first(folder.Path());
  FolderLock moved(std::move(first));
  EXPECT_FALSE(first.Held());
  EXPECT_TRUE(moved.Held());
  first = FolderLock();
  EXPECT_EQ(FolderLock(folder.Path()).State(), FolderLockState::InUse);

  FolderLock assigned;
  assigned = std::move(moved);
  EXPECT_TRUE(assigned.Held());
  EXPECT_EQ(FolderLock(folder.Path()).State(), FolderLockState::InUse);
  assigned = FolderLock();
  EXPECT_EQ(FolderLock(folder.Path()).State(), FolderLockState::Held);
}

}  // namespace
}  // namespace tw
