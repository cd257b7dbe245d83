#include "TransferSink.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "ResponseHeaders.h"
#include "VolumeSpace.h"

namespace tw {

namespace {

// Blocks are never larger than this, also when decompressing turns one read into more bytes, so
// that the stop check and the progress come at least this often.
constexpr std::size_t kBlockSize = 10240;

}  // namespace

TransferSink::TransferSink(const CurlHandle& request, PartFile& file,
                           const DownloadOptions& options, std::uintmax_t resumeFrom,
                           Clock::time_point transferBegan)
    : request_(request),
      file_(file),
      options_(options),
      resumeFrom_(resumeFrom),
      transferBegan_(transferBegan),
      crawl_({options.settings.receiveTimeout, options.settings.leastBytesPerTimeout}) {
  if (options.leastRate) leastRate_.emplace(*options.leastRate);
}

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
  if (!file_.Commit()) return file_.OutOfSpace() ? kDownloadDiskFull : CURLE_WRITE_ERROR;
  Report(DownloadPhase::Finished);
  return 0;
}

// What was cut for its size or for the room on the disk is never resumed: kept, it would take the
// very room that was missing.
void TransferSink::Abandon() {
  const bool limitReached =
      abort_ == Abort::TooLarge || abort_ == Abort::DiskFull || abort_ == Abort::NoRoom;
  if (options_.keepPartialForResume && !limitReached) {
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
  CountArrival(static_cast<std::int64_t>(line.size()));
  // Trailers after a chunked body end with an empty line too.
  if (begun_ || (line != "\r\n" && line != "\n")) return true;
  const int status = QueryHeaderNumber(request_, HeaderKind::StatusCode);
  if (status < 200) return true;  // an interim answer; the real one follows
  if (status == 304 && options_.ifChanged) return Fail(Abort::NotModified);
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
  if (length > 0 && LeavesTooLittleRoom(length)) return Fail(Abort::NoRoom);
  // A server that ignores the range sends the whole file again: the kept part is replaced.
  if (!file_.Open(resuming)) return Fail(file_.OutOfSpace() ? Abort::DiskFull : Abort::FileFailed);
  // Only a part known to be this file may be gone on from.
  if (!resuming && options_.keepPartialForResume) file_.Tag(ResumeValidatorOf(request_));
  total_ = length > 0 ? start + length : 0;
  done_ = start;
  begun_ = true;
  Report(DownloadPhase::Started);
  return true;
}

std::size_t TransferSink::Write(const char* data, std::size_t size) {
  CountArrival(static_cast<std::int64_t>(size));
  for (std::size_t offset = 0; offset < size; offset += kBlockSize) {
    if (!WriteBlock(data + offset, std::min(kBlockSize, size - offset))) return 0;
  }
  return size;
}

bool TransferSink::WriteBlock(const char* data, std::size_t size) {
  if (!begun_) return Fail(Abort::Refused);
  if (options_.StopRequested()) return Fail(Abort::Stopped);
  const auto bytes = static_cast<std::int64_t>(size);
  if (BeyondLimit(done_ + bytes)) return Fail(Abort::TooLarge);
  if (LeavesTooLittleRoom(bytes)) return Fail(Abort::NoRoom);
  if (!file_.Write(data, size)) {
    return Fail(file_.OutOfSpace() ? Abort::DiskFull : Abort::FileFailed);
  }
  done_ += bytes;
  Report(DownloadPhase::Block);
  return true;
}

bool TransferSink::Tick() {
  if (options_.StopRequested()) return Fail(Abort::Stopped);
  if (options_.PastDeadline(transferBegan_)) return Fail(Abort::DeadlinePassed);
  const Clock::time_point now = Clock::now();
  if (now - lastByte_ > options_.settings.receiveTimeout || crawl_.TooSlow(now)) {
    return Fail(Abort::TimedOut);
  }
  if (leastRate_ && leastRate_->TooSlow(now)) return Fail(Abort::TooSlow);
  return true;
}

// Every byte of the answer counts, its header lines too, so that the rates are judged from its
// first line on.
void TransferSink::CountArrival(std::int64_t bytes) {
  lastByte_ = Clock::now();
  crawl_.Count(lastByte_, bytes);
  if (leastRate_) leastRate_->Count(lastByte_, bytes);
}

// Asked again before every block, since other programs fill the disk too. A volume that cannot
// tell its space is not held back.
bool TransferSink::LeavesTooLittleRoom(std::int64_t bytes) const {
  if (!options_.keepFree) return false;
  const std::optional<VolumeSpace> space = SpaceOfVolume(file_.Folder());
  if (!space) return false;
  const FreeSpaceMargin& margin = *options_.keepFree;
  const std::uintmax_t kept = std::max<std::uintmax_t>(
      static_cast<std::uintmax_t>(std::max<std::int64_t>(margin.bytes, 0)),
      space->total / 100 * static_cast<std::uintmax_t>(std::max(margin.percentOfVolume, 0)));
  return space->free < kept || space->free - kept < static_cast<std::uintmax_t>(bytes);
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
