/*
 * Builds the user's text for a failed transfer from a numeric code, the kind of file and the
 * settings in force. FailureText puts the kind's lead and the code before what FailureReason says;
 * that in turn takes the words from CodeReason and adds the server's wait when there is one. Codes
 * whose words quote a limit are handled first, then HTTP statuses, then the table of transport
 * codes, and a code that none of them knows still gets a general reason.
 */
#include "FailureText.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "Resources.h"
#include "StringId.h"
#include "Text.h"

namespace tw {

namespace {

struct CodeWords {
  int code;
  StringId words;
};

// libcurl's numbers for what goes wrong between us and the server.
constexpr CodeWords kTransportWords[] = {
    {1, StringId::ReasonUnsupportedAddress},
    {3, StringId::ReasonBadAddress},
    {5, StringId::ReasonProxyNotFound},
    {6, StringId::ReasonHostNotFound},
    {7, StringId::ReasonCouldNotConnect},
    {8, StringId::ReasonAnswerNotUnderstood},
    {18, StringId::ReasonConnectionBroken},
    {23, StringId::ReasonFileNotWritten},
    {28, StringId::ReasonTimedOut},
    {35, StringId::ReasonSecureConnectionFailed},
    {52, StringId::ReasonNothingSent},
    {55, StringId::ReasonConnectionBroken},
    {56, StringId::ReasonConnectionBroken},
    {60, StringId::ReasonCertificateNotTrusted},
    {61, StringId::ReasonBadCompression},
    {kDownloadStopped, StringId::ReasonStopped},
    {kDownloadFailedInside, StringId::ReasonFailedInside},
    {kDownloadDiskFull, StringId::ReasonDiskFull},
    {kDownloadNoRoom, StringId::ReasonNoRoom},
};

// Only statuses with words of their own; the others get the words of their hundred in StatusWords.
constexpr CodeWords kStatusWords[] = {
    {401, StringId::ReasonCredentialsRefused}, {403, StringId::ReasonForbidden},
    {404, StringId::ReasonNotFound},           {410, StringId::ReasonGone},
    {429, StringId::ReasonTooManyRequests},    {503, StringId::ReasonServiceUnavailable},
};

// How the failure of each kind of file begins, and what its cap's words are.
struct KindWords {
  TransferKind kind;
  StringId lead;
  StringId tooLarge;
};

// The feed's row must stay first, because WordsOf falls back on it for a kind that has no row.
constexpr KindWords kKindWords[] = {
    {TransferKind::Feed, StringId::DownloadFailed, StringId::ReasonFeedTooLarge},
    {TransferKind::Logo, StringId::LogoDownloadFailed, StringId::ReasonLogoTooLarge},
    {TransferKind::Picture, StringId::PictureDownloadFailed, StringId::ReasonPictureTooLarge},
    {TransferKind::Story, StringId::StoryDownloadFailed, StringId::ReasonStoryTooLarge},
    {TransferKind::Podcast, StringId::PodcastDownloadFailed, StringId::ReasonFileTooLarge},
};

const KindWords& WordsOf(TransferKind kind) {
  for (const KindWords& known : kKindWords) {
    if (known.kind == kind) return known;
  }
  return kKindWords[0];
}

constexpr std::int64_t kKilobyte = 1024;
constexpr std::int64_t kMegabyte = 1024 * kKilobyte;

std::u16string Number(std::int64_t value) { return ToWide(std::to_string(value)); }

// In the largest unit that says it exactly, so that "64 MB" reads as the limit it is.
std::u16string SizeWords(std::int64_t bytes) {
  // Only whole multiples move up a unit: 67108864 bytes read as 64 MB and 65536 as 64 KB, while
  // 1536 stays in bytes. Zero would pass the remainder test, so it is kept out and is told in
  // bytes too.
  if (bytes > 0 && bytes % kMegabyte == 0) {
    return ResourceString(StringId::SizeInMegabytes, Number(bytes / kMegabyte));
  }
  if (bytes > 0 && bytes % kKilobyte == 0) {
    return ResourceString(StringId::SizeInKilobytes, Number(bytes / kKilobyte));
  }
  return ResourceString(StringId::SizeInBytes, Number(bytes));
}

std::u16string SecondsWords(std::chrono::milliseconds duration) {
  const std::int64_t ms = duration.count();
  std::u16string seconds = Number(ms / 1000);
  // One decimal, cut and not rounded, and none for whole seconds: 1500 ms gives 1.5, 2990 ms gives
  // 2.9 and 3000 ms gives 3.
  if (ms % 1000 != 0) seconds += u"." + Number(ms % 1000 / 100);
  return seconds;
}

std::u16string TooLargeWords(TransferKind kind, const DownloadSettings& settings) {
  const std::optional<std::int64_t> limit = SizeLimitOf(settings, kind);
  // Without a limit for this kind there is no size to quote.
  if (!limit) return ResourceString(StringId::ReasonFileTooLarge);
  return ResourceString(WordsOf(kind).tooLarge, SizeWords(*limit));
}

std::u16string StatusWords(int status) {
  for (const CodeWords& known : kStatusWords) {
    if (known.code == status) return ResourceString(known.words);
  }
  // Reached only by statuses without a row above: 404 has its own words, while 418 is told as a
  // refused request and 502 as a server error.
  if (status >= 300 && status < 400) return ResourceString(StringId::ReasonRedirectNotFollowed);
  if (status >= 400 && status < 500) return ResourceString(StringId::ReasonRequestRefused);
  if (status >= 500 && status < 600) return ResourceString(StringId::ReasonServerError);
  return ResourceString(StringId::ReasonTransferFailed);
}

std::u16string CodeReason(int code, TransferKind kind, const DownloadSettings& settings) {
  // These reasons quote a value from the settings, so they cannot come from a table of fixed
  // words. They are settled before the split at 100 below, whatever their numbers are.
  switch (code) {
    case kDownloadTooLarge:
      return TooLargeWords(kind, settings);
    case kDownloadDeadline:
      return ResourceString(StringId::ReasonDeadline, SecondsWords(settings.transferDeadline));
    case kDownloadTooSlow:
      return ResourceString(StringId::ReasonTooSlow,
                            SizeWords(settings.podcastLeastBytesPerSecond));
    default:
      break;
  }
  // HTTP statuses start at 100, where libcurl's numbers end.
  if (code >= 100) return StatusWords(code);
  // Holds our own codes beside libcurl's, so one of them finds its words here only if its number
  // is below 100.
  for (const CodeWords& known : kTransportWords) {
    if (known.code == code) return ResourceString(known.words);
  }
  return ResourceString(StringId::ReasonTransferFailed);
}

}  // namespace

std::u16string FailureReason(int code, TransferKind kind, const DownloadSettings& settings,
                             const TimeStamp& serverWait) {
  const std::u16string waits = serverWait.IsValid() ? ResourceString(StringId::ReasonServerWaits,
                                                                     serverWait.FormatDisplayWide())
                                                    : std::u16string();
  // Not asked at all: the wait is the whole reason.
  if (code == kDownloadServerWaits && !waits.empty()) return waits;
  // With a valid wait the two are joined: a 429 gives the words for too many requests, then a
  // semicolon and the time. A code for a server not asked, but without a valid time, takes this
  // way as well.
  std::u16string reason = CodeReason(code, kind, settings);
  if (!waits.empty()) reason += u"; " + waits;
  return reason;
}

std::u16string FailureText(int code, TransferKind kind, const DownloadSettings& settings,
                           const TimeStamp& serverWait) {
  return ResourceString(WordsOf(kind).lead) + IntToText(code) + u" (" +
         FailureReason(code, kind, settings, serverWait) + u")";
}

}  // namespace tw
