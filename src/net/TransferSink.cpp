#include "TransferSink.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "ResponseHeaders.h"

namespace tw {

namespace {

// Blocks are never larger than this, also when decompressing turns one read into more bytes, so
// that the stop check and the progress come at least this often.
constexpr std::size_t kBlockSize = 10240;

}  // namespace

TransferSink::TransferSink(const CurlHandle& request, PartFile& file,
                           const DownloadOptions& options, std::uintmax_t resumeFrom)
    : request_(request), file_(file), options_(options), resumeFrom_(resumeFrom) {}

bool TransferSink::Attach() {
  return request_.Set(CURLOPT_HEADERFUNCTION, &TransferSink::OnHeader) &&
         request_.Set(CURLOPT_HEADERDATA, this) &&
         request_.Set(CURLOPT_WRITEFUNCTION, &TransferSink::OnBody) &&
         request_.Set(CURLOPT_WRITEDATA, this) && request_.Set(CURLOPT_NOPROGRESS, 0L) &&
         request_.Set(CURLOPT_XFERINFOFUNCTION, &TransferSink::OnTick) &&
         request_.Set(CURLOPT_XFERINFODATA, this) &&
         request_.Set(CURLOPT_PREREQFUNCTION, &TransferSink::OnConnected) &&
         request_.Set(CURLOPT_PREREQDATA, this);
}

bool TransferSink::Accepts(int status) const {
  return status == 200 || (status == 206 && resumeFrom_ > 0);
}

int TransferSink::Complete() {
  if (!ArrivedWhole()) return CURLE_PARTIAL_FILE;
  if (!file_.Commit()) return CURLE_WRITE_ERROR;
  Report(DownloadPhase::Finished);
  return 0;
}

void TransferSink::Abandon(bool keepPartial) {
  if (keepPartial) {
    file_.Keep();
  } else {
    file_.Discard();
  }
  if (begun_) Report(DownloadPhase::Finished);
}

// libcurl must not see an exception, so each entry point turns one into an abort.
std::size_t TransferSink::OnHeader(char* data, std::size_t size, std::size_t count, void* sink) {
  auto* self = static_cast<TransferSink*>(sink);
  const std::string_view line(data, size * count);
  try {
    return self->Header(line) ? line.size() : 0;
  } catch (...) {
    self->Fail(Abort::FailedInside);
    return 0;
  }
}

std::size_t TransferSink::OnBody(char* data, std::size_t size, std::size_t count, void* sink) {
  auto* self = static_cast<TransferSink*>(sink);
  try {
    return self->Write(data, size * count);
  } catch (...) {
    self->Fail(Abort::FailedInside);
    return 0;
  }
}

int TransferSink::OnTick(void* sink, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* self = static_cast<TransferSink*>(sink);
  try {
    return self->Tick() ? 0 : 1;
  } catch (...) {
    self->Fail(Abort::FailedInside);
    return 1;
  }
}

// The receive time-out starts once the connection is up; the connect has a time-out of its own.
int TransferSink::OnConnected(void* sink, char*, char*, int, int) {
  static_cast<TransferSink*>(sink)->lastByte_ = Clock::now();
  return CURL_PREREQFUNC_OK;
}

// The empty line that ends the headers is where the answer is judged, so that a body that is
// not the file is never waited for and an empty file is still created.
bool TransferSink::Header(std::string_view line) {
  lastByte_ = Clock::now();
  if (!countedSince_) countedSince_ = lastByte_;
  countedBytes_ += static_cast<std::int64_t>(line.size());
  // Trailers after a chunked body end with an empty line too.
  if (begun_ || (line != "\r\n" && line != "\n")) return true;
  const int status = QueryHeaderNumber(request_, HeaderKind::StatusCode);
  if (status < 200) return true;  // an interim answer; the real one follows
  // A kept part the server cannot continue (it may already be whole) is started over.
  if (status == 416 && resumeFrom_ > 0) return Fail(Abort::ResumeRefused);
  if (!Accepts(status)) return Fail(Abort::Refused);
  return Begin(status);
}

bool TransferSink::Begin(int status) {
  const bool resuming = status == 206;
  if (resuming && !ResumesWhereAsked()) return Fail(Abort::ResumeRefused);
  curl_off_t length = -1;
  curl_easy_getinfo(request_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  const std::int64_t start = resuming ? static_cast<std::int64_t>(resumeFrom_) : 0;
  // Refused before the part file is made. A compressed body is counted again as it unpacks.
  if (length > 0 && BeyondLimit(start + length)) return Fail(Abort::TooLarge);
  // A server that ignores the range sends the whole file again: the kept part is replaced.
  if (!file_.Open(resuming)) return Fail(Abort::FileFailed);
  total_ = length > 0 ? start + length : 0;
  done_ = start;
  begun_ = true;
  Report(DownloadPhase::Started);
  return true;
}

std::size_t TransferSink::Write(const char* data, std::size_t size) {
  lastByte_ = Clock::now();
  countedBytes_ += static_cast<std::int64_t>(size);
  for (std::size_t offset = 0; offset < size; offset += kBlockSize) {
    if (!WriteBlock(data + offset, std::min(kBlockSize, size - offset))) return 0;
  }
  return size;
}

bool TransferSink::WriteBlock(const char* data, std::size_t size) {
  if (!begun_) return Fail(Abort::Refused);
  if (options_.StopRequested()) return Fail(Abort::Stopped);
  if (BeyondLimit(done_ + static_cast<std::int64_t>(size))) return Fail(Abort::TooLarge);
  if (!file_.Write(data, size)) return Fail(Abort::FileFailed);
  done_ += static_cast<std::int64_t>(size);
  Report(DownloadPhase::Block);
  return true;
}

bool TransferSink::Tick() {
  if (options_.StopRequested()) return Fail(Abort::Stopped);
  const Clock::time_point now = Clock::now();
  if (now - lastByte_ > options_.settings.receiveTimeout || Crawling(now)) {
    return Fail(Abort::TimedOut);
  }
  return true;
}

// Counted in whole receive time-outs from the answer's first line on, so that the server's wait
// before it answers is judged as silence alone.
bool TransferSink::Crawling(Clock::time_point now) {
  const DownloadSettings& settings = options_.settings;
  if (!countedSince_ || now - *countedSince_ < settings.receiveTimeout) return false;
  const bool crawling = countedBytes_ < settings.leastBytesPerTimeout;
  countedSince_ = now;
  countedBytes_ = 0;
  return crawling;
}

// "Content-Range: bytes 1000-4999/5000" must start where the kept part ends.
bool TransferSink::ResumesWhereAsked() const {
  constexpr std::u16string_view kUnit = u"bytes ";
  const OptionalText range = QueryHeaderText(request_, HeaderKind::ContentRange);
  if (!range || !StartsWith(*range, kUnit)) return false;
  const std::string text = ToNarrow(std::u16string_view(*range).substr(kUnit.size()));
  std::uintmax_t start = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), start);
  return error == std::errc() && end != text.data() + text.size() && *end == '-' &&
         start == resumeFrom_;
}

// libcurl already fails a body cut short of its Content-Length; this keeps the promise even where
// it would not. Both counts are of the bytes as sent, before any decompression.
bool TransferSink::ArrivedWhole() const {
  curl_off_t expected = -1;
  curl_off_t received = 0;
  curl_easy_getinfo(request_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
  curl_easy_getinfo(request_.get(), CURLINFO_SIZE_DOWNLOAD_T, &received);
  return expected < 0 || expected == received;
}

bool TransferSink::BeyondLimit(std::int64_t size) const {
  return options_.sizeLimit && size > *options_.sizeLimit;
}

void TransferSink::Report(DownloadPhase phase) {
  if (options_.progress) options_.progress(phase, total_, done_);
}

// The first reason is the one that counts; false, for the callbacks to hand on.
bool TransferSink::Fail(Abort reason) {
  if (abort_ == Abort::None) abort_ = reason;
  return false;
}

}  // namespace tw
