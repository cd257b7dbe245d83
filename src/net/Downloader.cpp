#include "Downloader.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "CurlHandle.h"
#include "CurlHeaderList.h"
#include "CurlUrl.h"
#include "PartFile.h"
#include "ResponseHeaders.h"
#include "Text.h"
#include "TransferSink.h"
#include "UrlParts.h"

namespace tw {

namespace {

// Counted from depth 0: the hops at depth 0 and 1 may redirect, so one download follows two
// redirects, and a third ends it with its own status, such as 302, as the error code.
constexpr int kRedirectsFollowed = 2;
constexpr long kReadSize = 10240;

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The answers that may say when to ask again.
bool MayAskToWait(int status) { return status == 429 || status == 503; }

struct AbortCodeOf {
  TransferSink::Abort abort;
  int code;
};

// The codes of the ends the sink chose itself.
constexpr AbortCodeOf kAbortCodes[] = {
    {TransferSink::Abort::Stopped, kDownloadStopped},
    {TransferSink::Abort::FailedInside, kDownloadFailedInside},
    {TransferSink::Abort::TimedOut, CURLE_OPERATION_TIMEDOUT},
    {TransferSink::Abort::FileFailed, CURLE_WRITE_ERROR},
    {TransferSink::Abort::TooLarge, kDownloadTooLarge},
    {TransferSink::Abort::DiskFull, kDownloadDiskFull},
    {TransferSink::Abort::NoRoom, kDownloadNoRoom},
    {TransferSink::Abort::DeadlinePassed, kDownloadDeadline},
    {TransferSink::Abort::TooSlow, kDownloadTooSlow},
};

int AbortCode(TransferSink::Abort abort) {
  for (const AbortCodeOf& known : kAbortCodes) {
    if (known.abort == abort) return known.code;
  }
  return kDownloadFailedInside;
}

// The headers that make the request conditional: on the copy the caller keeps, and on the kept
// part being the file the server still has. False when one could not be added: the request
// would then ask for something else than meant.
bool AddConditions(CurlHeaderList& headers, const std::optional<Validators>& ifChanged,
                   const std::optional<ResumePoint>& resume) {
  bool added = true;
  if (ifChanged && !ifChanged->etag.empty()) {
    added = headers.Add("If-None-Match", ifChanged->etag) && added;
  }
  if (ifChanged && !ifChanged->lastModified.empty()) {
    added = headers.Add("If-Modified-Since", ifChanged->lastModified) && added;
  }
  if (resume && !resume->validator.empty()) {
    added = headers.Add("If-Range", resume->validator) && added;
  }
  return added;
}

// One transfer. Every redirect is a request of its own on the same handle, so that libcurl
// never follows one by itself and each hop is checked here: its scheme, and whether the user's
// credentials may go along.
class Downloader {
public:
  Downloader(const DownloadOptions& options, DataConnection& connection)
      : options_(options), connection_(connection) {}

  DownloadResult Fetch(std::u16string_view address, const std::filesystem::path& file);

private:
  int Request(PartFile& file, int depth, bool mayResume);
  int Redirect(CurlUrl& address, PartFile& file, int status, int depth, bool mayResume);
  int Finish(TransferSink& sink, CURLcode transport, int status);
  bool Prepare(TransferSink& sink, CurlHeaderList& headers, const std::string& address,
               const std::optional<ResumePoint>& resume);
  bool PrepareCredentials();
  void KeepRetryAfter();

  const DownloadOptions& options_;
  const std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
  DataConnection& connection_;
  CurlHandle handle_;
  UrlParts url_;
  // Where the credentials belong: the address first asked for.
  UrlParts origin_;
  // The address first asked for, as given: what a kept part is the file of.
  std::string address_;
  DownloadResult answer_;
};

DownloadResult Downloader::Fetch(std::u16string_view address, const std::filesystem::path& file) {
  try {
    SplitUrl(url_, address);
    if (url_.scheme == UrlScheme::Ftp || url_.scheme == UrlScheme::File) return {true, 0};
    if (!handle_) return {false, CURLE_FAILED_INIT};
    origin_ = url_;
    address_ = ToNarrow(address);
    PartFile part(file, address_);
    const int code = Request(part, 0, options_.keepPartialForResume);
    answer_.success = code == 0;
    answer_.errorCode = code;
    return answer_;
  } catch (...) {
    return {false, kDownloadFailedInside};
  }
}

int Downloader::Request(PartFile& file, int depth, bool mayResume) {
  if (options_.StopRequested()) return kDownloadStopped;
  if (options_.PastDeadline(began_)) return kDownloadDeadline;
  CurlUrl address;
  const std::optional<std::string> text =
      address.Set(ComposeUrl(url_)) ? address.Address() : std::nullopt;
  if (!text) return CURLE_URL_MALFORMAT;
  // The connection is left up for whoever comes next; bringing it down is not ours to do.
  if (!IsDataConnected(connection_)) EstablishDataConnection(ToWide(*text), &connection_);

  const std::optional<ResumePoint> resume =
      mayResume ? file.ResumePointFor(address_) : std::nullopt;
  TransferSink sink(handle_, file, options_, resume ? resume->size : 0, began_);
  CurlHeaderList headers;
  if (!Prepare(sink, headers, *text, resume)) return CURLE_FAILED_INIT;
  const CURLcode transport = curl_easy_perform(handle_.get());
  const int status = QueryHeaderNumber(handle_, HeaderKind::StatusCode);

  if (sink.AbortReason() == TransferSink::Abort::Refused && IsRedirect(status)) {
    return Redirect(address, file, status, depth, mayResume);
  }
  // What the server cannot continue is fetched whole, once.
  if (sink.AbortReason() == TransferSink::Abort::ResumeRefused) {
    file.Discard();
    return Request(file, depth, false);
  }
  return Finish(sink, transport, status);
}

int Downloader::Redirect(CurlUrl& address, PartFile& file, int status, int depth, bool mayResume) {
  if (depth >= kRedirectsFollowed) return status;
  // The whole Location, however long: a cut address would fetch something else.
  const OptionalText location =
      QueryHeaderText(handle_, HeaderKind::Location, std::u16string::npos);
  if (!location || !address.Set(ToNarrow(*location))) return status;
  const std::optional<std::string> scheme = address.Scheme();
  if (scheme != "http" && scheme != "https") return status;
  SplitUrl(url_, ToWide(address.Address().value_or("")));
  return Request(file, depth + 1, mayResume);
}

int Downloader::Finish(TransferSink& sink, CURLcode transport, int status) {
  const TransferSink::Abort abort = sink.AbortReason();
  if (abort == TransferSink::Abort::NotModified) {
    answer_.notModified = true;
    answer_.validators = ValidatorsOf(handle_);
    return 0;
  }
  int code = 0;
  if (abort == TransferSink::Abort::None) {
    code = transport != CURLE_OK ? transport : sink.Complete();
  } else if (abort == TransferSink::Abort::Refused || abort == TransferSink::Abort::ResumeRefused) {
    code = status;
    if (MayAskToWait(status)) KeepRetryAfter();
  } else {
    code = AbortCode(abort);
  }
  if (code != 0) {
    sink.Abandon();
    return code;
  }
  if (const OptionalText type = QueryHeaderText(handle_, HeaderKind::ContentType)) {
    answer_.contentType = ToNarrow(*type);
  }
  answer_.validators = ValidatorsOf(handle_);
  return code;
}

bool Downloader::Prepare(TransferSink& sink, CurlHeaderList& headers, const std::string& address,
                         const std::optional<ResumePoint>& resume) {
  const DownloadSettings& settings = options_.settings;
  curl_easy_reset(handle_.get());
  // libcurl's own "Accept: */*" is the header the servers expect.
  const bool ready =
      handle_.Set(CURLOPT_URL, address.c_str()) &&
      handle_.Set(CURLOPT_PROTOCOLS_STR, "http,https") &&
      handle_.Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https") &&
      handle_.Set(CURLOPT_FOLLOWLOCATION, 0L) &&
      handle_.Set(CURLOPT_USERAGENT, settings.userAgent.c_str()) &&
      handle_.Set(CURLOPT_ACCEPT_ENCODING, "") && handle_.Set(CURLOPT_BUFFERSIZE, kReadSize) &&
      handle_.Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count())) &&
      handle_.Set(CURLOPT_NOSIGNAL, 1L) && handle_.Set(CURLOPT_SSL_VERIFYPEER, 1L) &&
      handle_.Set(CURLOPT_SSL_VERIFYHOST, 2L) && PrepareCredentials() && sink.Attach() &&
      AddConditions(headers, options_.ifChanged, resume) &&
      handle_.Set(CURLOPT_HTTPHEADER, headers.get());
  if (!ready || !resume) return ready;
  return handle_.Set(CURLOPT_RANGE, (std::to_string(resume->size) + "-").c_str());
}

bool Downloader::PrepareCredentials() {
  const std::optional<Credentials>& credentials = options_.credentials;
  if (!credentials || credentials->userName.empty() || credentials->password.empty() ||
      !SameOrigin(url_, origin_)) {
    // Having nothing to send counts as success, since false would make Prepare fail and end the
    // transfer.
    return true;
  }
  const std::string userName = ToNarrow(credentials->userName);
  const std::string password = ToNarrow(credentials->password);
  return handle_.Set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC)) &&
         handle_.Set(CURLOPT_USERNAME, userName.c_str()) &&
         handle_.Set(CURLOPT_PASSWORD, password.c_str());
}

void Downloader::KeepRetryAfter() {
  if (const OptionalText wait = QueryHeaderText(handle_, HeaderKind::RetryAfter)) {
    answer_.retryAfter = ToNarrow(*wait);
  }
}

}  // namespace

DownloadResult DownloadToFile(std::u16string_view address, const std::filesystem::path& file,
                              const DownloadOptions& options, DataConnection& connection) {
  Downloader downloader(options, connection);
  return downloader.Fetch(address, file);
}

}  // namespace tw
