#pragma once

// The one fetch operation: an http or https address into a file. The answer goes to
// "<file>.part" and replaces the file only when it arrived whole, so a failure of any kind leaves
// the file as it was. ftp and file addresses are passed over: nothing is fetched, and that counts
// as success. Safe to run on several threads at once, each transfer with its own options.

#include <filesystem>
#include <string_view>

#include "DataConnection.h"
#include "DownloadOptions.h"

namespace tw {

// Brings the data connection up when it is down (and leaves it up), then asks for the address
// and follows up to two redirects (301, 302, 303, 307, 308) itself; a third fails with its
// status.
DownloadResult DownloadToFile(std::u16string_view address, const std::filesystem::path& file,
                              const DownloadOptions& options, DataConnection& connection);

}  // namespace tw
