#pragma once

// What a server said of a copy of one of its files that we keep (the stored feed, the logo), kept
// in a small file of its own, so that the next request for the same address asks whether the copy
// is still current and an unchanged file costs one short answer.
//
// The file holds the address, what else the copy was made with (for the stored feed, the offline
// steps that went with it: turning one on must fetch the feed whole once), and the ETag and
// Last-Modified. It is written after the copy it describes, so a crash in between leaves older
// validators, which only fetch the file once more.

#include <filesystem>
#include <optional>
#include <string_view>

#include "DownloadOptions.h"

namespace tw {

// Those kept for the copy, when the copy is there and they were kept for this address and made the
// same way; none otherwise.
std::optional<Validators> KeptValidatorsFor(const std::filesystem::path& copy,
                                            const std::filesystem::path& keptIn,
                                            std::u16string_view address,
                                            std::u16string_view madeWith);
// Keeps what the answer that gave the copy said, for the next request; an answer that said
// nothing forgets what was kept.
void KeepValidators(const std::filesystem::path& keptIn, std::u16string_view address,
                    std::u16string_view madeWith, const Validators& validators);
void ForgetValidators(const std::filesystem::path& keptIn);

}  // namespace tw
