/*
 * Stores a copy's validators as four newline-ended lines and gives them back only when the first
 * two match the caller's address and making. Reader and writer share that line order, so they must
 * change together. A missing or misshapen file counts as nothing kept.
 */
#include "KeptValidators.h"

#include <string>
#include <system_error>
#include <vector>

#include "AtomicFile.h"
#include "FileServices.h"
#include "Text.h"

namespace tw {

namespace {

// One value a line: the address, what the copy was made with, the ETag, the Last-Modified.
constexpr std::size_t kLines = 4;

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Text after the last newline is dropped, so a file cut short inside its fourth line yields
    // three and is refused.
    if (end == std::string_view::npos) break;
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool FitsALine(std::string_view value) {
  // The explicit length 3 keeps the NUL in the set; a line break inside a value would shift the
  // lines after it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

std::optional<Validators> KeptValidatorsFor(const std::filesystem::path& copy,
                                            const std::filesystem::path& keptIn,
                                            std::u16string_view address,
                                            std::u16string_view madeWith) {
  if (!FileExists(copy)) return std::nullopt;
  const std::optional<std::string> text = ReadWholeFile(keptIn);
  if (!text) return std::nullopt;
  std::vector<std::string> lines = Lines(*text);
  if (lines.size() != kLines || lines[0] != ToNarrow(address) || lines[1] != ToNarrow(madeWith)) {
    return std::nullopt;
  }
  Validators validators{std::move(lines[2]), std::move(lines[3])};
  if (!validators.Any()) return std::nullopt;
  return validators;
}

void KeepValidators(const std::filesystem::path& keptIn, std::u16string_view address,
                    std::u16string_view madeWith, const Validators& validators) {
  const std::string values[kLines] = {ToNarrow(address), ToNarrow(madeWith), validators.etag,
                                      validators.lastModified};
  std::string text;
  bool fits = validators.Any();
  for (const std::string& value : values) {
    fits = fits && FitsALine(value);
    // An empty value still gets its newline: with an ETag alone the file ends in an empty fourth
    // line, and the count holds.
    text += value + "\n";
  }
  // On failure the older validators must go too, since they may describe a copy already replaced.
  if (!fits || !CreateFolderOfFile(keptIn) || !WriteFileAtomically(keptIn, text)) {
    ForgetValidators(keptIn);
  }
}

void ForgetValidators(const std::filesystem::path& keptIn) {
  std::error_code ignored;
  std::filesystem::remove(keptIn, ignored);
}

}  // namespace tw
