#pragma once

// What a transfer reads from the answer to its last request.

#include <cstddef>
#include <optional>
#include <string>

#include "CurlHandle.h"
#include "DownloadOptions.h"
#include "Text.h"

namespace tw {

enum class HeaderKind {
  StatusCode,
  Location,
  ContentRange,
  ContentType,
  RetryAfter,
  ETag,
  LastModified
};

inline constexpr std::size_t kHeaderTextLimit = 519;

// The value cut to the limit, then without a leading and then a trailing double quote; none when
// the answer has no such header (or, for the status, no status line yet).
OptionalText QueryHeaderText(const CurlHandle& request, HeaderKind kind,
                             std::size_t limit = kHeaderTextLimit);
// TextToInt of the text; 0 when absent.
int QueryHeaderNumber(const CurlHandle& request, HeaderKind kind);
// The header's value as the server wrote it, quotes and all: what is sent back to it must be the
// same bytes. None when the answer has no such header.
std::optional<std::string> QueryHeaderValue(const CurlHandle& request, HeaderKind kind);
// The answer's ETag and Last-Modified.
Validators ValidatorsOf(const CurlHandle& request);
// What If-Range may carry to ask for the rest of this answer's file: its strong ETag, else its
// date; empty when it gave neither (a weak ETag may stand for other bytes).
std::string ResumeValidatorOf(const CurlHandle& request);

}  // namespace tw
