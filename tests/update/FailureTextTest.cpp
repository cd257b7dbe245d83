// Every failure a user meets says its code and then why in words, with the limits' own values.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Clock.h"
#include "DownloadOptions.h"
#include "FailureText.h"
#include "Resources.h"
#include "TimeStamp.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

TEST(FailureText, SaysTheCodeAndTheReasonInWords) {
  DownloadSettings small;
  small.pictureSizeLimit = 1000;
  small.transferDeadline = 1500ms;
  struct Case {
    int code;
    TransferKind kind;
    const DownloadSettings& settings;
    std::u16string_view text;
  };
  const DownloadSettings standard;
  const Case cases[] = {
      {7, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: 7 (could not connect)"},
      {6, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: 6 (host not found)"},
      {28, TransferKind::Story, standard,
       u"Failed to download a story; Error code: 28 (timed out)"},
      {56, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: 56 (the connection was broken)"},
      {99, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: 99 (the transfer failed)"},
      {404, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: 404 (not found)"},
      {401, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: 401 (the user name or password was not "
       u"accepted)"},
      {418, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: 418 (the server refused the request)"},
      {502, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: 502 (server error)"},
      {302, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: 302 (the redirect could not be followed)"},
      {61, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: 61 (the server's compressed answer is "
       u"broken)"},
      {kDownloadTooLarge, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: -3 (the feed is larger than 64 MB)"},
      {kDownloadTooLarge, TransferKind::Logo, standard,
       u"Failed to download the channel's logo; Error code: -3 (the logo is larger than 2 MB)"},
      {kDownloadTooLarge, TransferKind::Story, standard,
       u"Failed to download a story; Error code: -3 (the story is larger than 16 MB)"},
      {kDownloadTooLarge, TransferKind::Picture, small,
       u"Failed to download a picture; Error code: -3 (the picture is larger than 1000 bytes)"},
      {kDownloadDiskFull, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: -4 (the disk is full)"},
      {kDownloadNoRoom, TransferKind::Podcast, standard,
       u"Failed to download the podcast; Error code: -5 (not enough free space on the disk for "
       u"it)"},
      {kDownloadDeadline, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: -6 (timed out after 120 seconds)"},
      {kDownloadDeadline, TransferKind::Logo, small,
       u"Failed to download the channel's logo; Error code: -6 (timed out after 1.5 seconds)"},
      {kDownloadTooSlow, TransferKind::Podcast, standard,
       u"Failed to download the podcast; Error code: -7 (timed out: it came at less than 4 KB a "
       u"second)"},
      {kDownloadStopped, TransferKind::Podcast, standard,
       u"Failed to download the podcast; Error code: -1 (stopped)"},
      {kDownloadFailedInside, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: -2 (an internal failure)"},
      // Said to wait, but not until when.
      {kDownloadServerWaits, TransferKind::Feed, standard,
       u"Failed to download the channel; Error code: -8 (the transfer failed)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureText(c.code, c.kind, c.settings), c.text) << c.code;
  }
}

TEST(FailureText, SaysUntilWhenTheServerAskedToBeLeftAlone) {
  const ScopedFixedClock clock(std::chrono::sys_days{std::chrono::year{2024} / 3 / 15} + 12h);
  TimeStamp until;
  ASSERT_TRUE(until.Parse("Fri, 15 Mar 2024 14:00:00 GMT"));
  const std::u16string waits =
      ResourceString(StringId::ReasonServerWaits, until.FormatDisplayWide());
  EXPECT_EQ(FailureReason(429, TransferKind::Feed, {}, until), u"too many requests; " + waits);
  EXPECT_EQ(FailureReason(503, TransferKind::Feed, {}, until), u"service unavailable; " + waits);
  EXPECT_EQ(FailureReason(kDownloadServerWaits, TransferKind::Feed, {}, until), waits);
  EXPECT_EQ(FailureReason(503, TransferKind::Feed, {}), u"service unavailable");
}

}  // namespace
}  // namespace tw
