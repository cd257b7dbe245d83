#pragma once

// What a transfer reads from the answer to its last request.

#include <cstddef>

#include "CurlHandle.h"
#include "Text.h"

namespace tw {

enum class HeaderKind { StatusCode, Location, ContentRange, ContentType, RetryAfter };

inline constexpr std::size_t kHeaderTextLimit = 519;

// The value cut to the limit, then without a leading and then a trailing double quote; none when
// the answer has no such header (or, for the status, no status line yet).
OptionalText QueryHeaderText(const CurlHandle& request, HeaderKind kind,
                             std::size_t limit = kHeaderTextLimit);
// TextToInt of the text; 0 when absent.
int QueryHeaderNumber(const CurlHandle& request, HeaderKind kind);

}  // namespace tw
