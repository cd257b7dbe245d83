#include "ResponseHeaders.h"

namespace tw {

namespace {

// The status comes in a line of its own, not in a header.
const char* HeaderName(HeaderKind kind) {
  switch (kind) {
    case HeaderKind::Location:
      return "Location";
    case HeaderKind::ContentRange:
      return "Content-Range";
    case HeaderKind::ContentType:
      return "Content-Type";
    case HeaderKind::RetryAfter:
      return "Retry-After";
    case HeaderKind::ETag:
      return "ETag";
    case HeaderKind::LastModified:
      return "Last-Modified";
    case HeaderKind::StatusCode:
      break;
  }
  return nullptr;
}

OptionalText RawHeaderText(const CurlHandle& request, HeaderKind kind) {
  if (kind == HeaderKind::StatusCode) {
    long status = 0;
    curl_easy_getinfo(request.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status == 0) return std::nullopt;
    return IntToText(static_cast<int>(status));
  }
  const std::optional<std::string> value = QueryHeaderValue(request, kind);
  if (!value) return std::nullopt;
  return ToWide(*value);
}

}  // namespace

OptionalText QueryHeaderText(const CurlHandle& request, HeaderKind kind, std::size_t limit) {
  OptionalText raw = RawHeaderText(request, kind);
  if (!raw) return std::nullopt;
  std::u16string text = CopyText(*raw, limit);
  // The cut came first, so with a limit of 4 the value "abcd" is already "abc and loses just its
  // opening quote. A lone quote is empty after this line, hence the second check.
  if (!text.empty() && text.front() == u'"') text.erase(0, 1);
  if (!text.empty() && text.back() == u'"') text.pop_back();
  return text;
}

int QueryHeaderNumber(const CurlHandle& request, HeaderKind kind) {
  return TextToInt(QueryHeaderText(request, kind).value_or(u""));
}

std::optional<std::string> QueryHeaderValue(const CurlHandle& request, HeaderKind kind) {
  const char* name = HeaderName(kind);
  if (name == nullptr) return std::nullopt;
  curl_header* header = nullptr;
  // Request -1 is the latest one; redirects are separate transfers here, so that is the answer
  // being looked at.
  if (curl_easy_header(request.get(), name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK) {
    return std::nullopt;
  }
  return std::string(header->value);
}

Validators ValidatorsOf(const CurlHandle& request) {
  return {QueryHeaderValue(request, HeaderKind::ETag).value_or(""),
          QueryHeaderValue(request, HeaderKind::LastModified).value_or("")};
}

std::string ResumeValidatorOf(const CurlHandle& request) {
  const Validators validators = ValidatorsOf(request);
  if (!validators.etag.empty() && !validators.etag.starts_with("W/")) return validators.etag;
  return validators.lastModified;
}

}  // namespace tw
