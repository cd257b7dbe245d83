#include "JsonValues.h"

#include <iostream>
#include <string>

namespace tw {

nlohmann::ordered_json JsonText(const OptionalText& text) {
  if (!text) return nullptr;
  return ToNarrow(*text);
}

nlohmann::ordered_json JsonTime(const TimeStamp& time) {
  if (!time.IsValid()) return nullptr;
  return time.FormatRfc822();
}

bool PrintJsonLine(const nlohmann::ordered_json& value) {
  // Serialised before anything is written, so that a failure leaves no half object behind.
  const std::string line = value.dump() + '\n';
  std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
  std::cout.flush();
  return static_cast<bool>(std::cout);
}

}  // namespace tw
