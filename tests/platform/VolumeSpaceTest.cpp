#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "ScopedWriteFault.h"
#include "TempDir.h"
#include "VolumeSpace.h"

namespace tw {
namespace {

TEST(VolumeSpace, TellsTheRoomOfTheVolumeAPathIsOrWouldBeOn) {
  test::TempDir folder;
  const std::optional<VolumeSpace> real = SpaceOfVolume(folder.Path());
  ASSERT_TRUE(real);
  EXPECT_GT(real->total, 0u);
  EXPECT_LE(real->free, real->total);
  // A file not made yet, in folders not made yet, is on the volume of the folder that exists.
  const std::optional<VolumeSpace> planned = SpaceOfVolume(folder / "Channel1/Podcast1.mp3");
  ASSERT_TRUE(planned);
  EXPECT_EQ(planned->total, real->total);

  // A test's small volume answers below its folder only, and shrinks as it is written.
  const test::ScopedWriteFault small(folder / "data", 3000, 10000);
  const std::optional<VolumeSpace> injected = SpaceOfVolume(folder / "data/Channel1/a.part");
  ASSERT_TRUE(injected);
  EXPECT_EQ(injected->free, 3000u);
  EXPECT_EQ(injected->total, 10000u);
  AllowedWriteSize(folder / "data/Channel1/a.part", 1000);
  EXPECT_EQ(SpaceOfVolume(folder / "data")->free, 2000u);
  EXPECT_EQ(SpaceOfVolume(folder / "other")->total, real->total);
  // A fault without a volume size leaves the volume as it is.
  const test::ScopedWriteFault writesOnly(folder / "data", 3000);
  EXPECT_EQ(SpaceOfVolume(folder / "data")->total, real->total);
}

}  // namespace
}  // namespace tw
