#include "Options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "FileServices.h"
#include "IniFile.h"
#include "Text.h"
#include "UserFolders.h"

namespace tw {

namespace {

constexpr std::string_view kStorageVolume = "StorageVolume";
// The longest volume text the options ever held; a longer one cannot be a volume of ours.
constexpr std::size_t kLongestVolume = 259;
// Far more than a window's size and place or its panes' widths take; anything longer is not what
// this program wrote.
constexpr std::size_t kLongestGeometry = 1024;
constexpr std::string_view kViewLayout = "ViewLayout";

// What the windowing code keeps of the window, written only once there is something to keep.
struct WindowText {
  std::string_view name;
  std::string AppOptions::*field;
};

constexpr WindowText kWindowTexts[] = {
    {"WindowGeometry", &AppOptions::WindowGeometry},
    {"PaneSizes", &AppOptions::PaneSizes},
};

struct NumberOption {
  std::string_view name;
  std::uint32_t AppOptions::*field;
  bool isFlag;
};

// A row here is enough to have a numeric option both read and written. A flag is written as 0 or
// 1, a plain number unchanged.
constexpr NumberOption kNumberOptions[] = {
    {"FitToScreen", &AppOptions::FitToScreen, true}, {"ClearType", &AppOptions::ClearType, true},
    {"TextSize", &AppOptions::TextSize, false},      {"ShowImages", &AppOptions::ShowImages, true},
    {"AddressBar", &AppOptions::AddressBar, true},
};

// The whole text must be one decimal number that fits 32 bits: "12" gives 12, while "", "12a",
// "-1" and "4294967296" give none.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool IsBase64(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '+' || c == '/' || c == '=';
  });
}

void ChooseFirstCard(AppOptions& options, const Volumes& volumes) {
  const auto cards = volumes.CardNames();
  // Volume names start with a backslash and card names do not: card "SD" becomes volume "\SD".
  // Without cards the field keeps its value.
  if (!cards.empty()) options.StorageVolume = u"\\" + cards.front();
}

void ReadValues(const IniFile& file, AppOptions& options) {
  if (const auto volume = file.Value(kStorageVolume)) {
    const std::u16string text = ToWide(*volume);
    if (text.size() <= kLongestVolume) options.StorageVolume = text;
  }
  for (const NumberOption& option : kNumberOptions) {
    const auto text = file.Value(option.name);
    if (const auto number = text ? ParseNumber(*text) : std::nullopt)
      options.*option.field = *number;
  }
  for (const WindowText& option : kWindowTexts) {
    if (const auto text = file.Value(option.name);
        text && text->size() <= kLongestGeometry && IsBase64(*text)) {
      options.*option.field = *text;
    }
  }
  if (const auto text = file.Value(kViewLayout)) {
    if (const auto number = ParseNumber(*text)) options.ViewLayout = *number;
  }
}

}  // namespace

std::optional<std::filesystem::path> OptionsFilePath() {
  const auto config = ConfigFolder();
  if (!config) return std::nullopt;
  return *config / "Quorvane" / "Tidewire" / "Options.ini";
}

bool ReadOptions(AppOptions& options, const Volumes& volumes) {
  try {
    const auto path = OptionsFilePath();
    if (!path || !FileExists(*path)) {
      ChooseFirstCard(options, volumes);
      return false;
    }
    // A damaged file is not a first start: choosing a card now could hide the user's data.
    if (const auto file = IniFile::Load(*path)) ReadValues(*file, options);
    return true;
  } catch (const std::exception&) {
    // Reported like a file that was found, so that a failure is not taken for a first start.
    return true;
  }
}

bool WriteOptions(const AppOptions& options) {
  try {
    const auto path = OptionsFilePath();
    if (!path || !CreateFolderOfFile(*path)) return false;
    IniFile file;
    file.Set(kStorageVolume, ToNarrow(options.StorageVolume));
    for (const NumberOption& option : kNumberOptions) {
      const std::uint32_t value = options.*option.field;
      file.Set(option.name, std::to_string(option.isFlag && value != 0 ? 1 : value));
    }
    // Written only when chosen, so that an options file stays as it was for a user who never did.
    if (options.ViewLayout != 0) file.Set(kViewLayout, std::to_string(options.ViewLayout));
    for (const WindowText& option : kWindowTexts) {
      if (!(options.*option.field).empty()) file.Set(option.name, options.*option.field);
    }
    // Readable by the user alone, like the key file beside it and the channels file.
    return file.Save(*path, FileAccess::UserOnly);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace tw
