#pragma once

#include <string_view>

#include "Text.h"

namespace tw {

// The Windows encoding implied by a channel's language, for the five languages that have one:
// "ru" or "ru-..." (windows-1251), "zh-cn", "zh-tw", "ja", "ko". Absent for any other.
OptionalText LanguageEncoding(std::u16string_view language);

}  // namespace tw
