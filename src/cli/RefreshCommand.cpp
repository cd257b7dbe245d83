#include "RefreshCommand.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <string>

#include "ChannelFiles.h"
#include "ConsoleOutput.h"
#include "ConsoleRefreshObserver.h"
#include "DataConnection.h"
#include "InterruptSignals.h"
#include "RefreshEngine.h"
#include "StoreSession.h"
#include "StoredFeed.h"

namespace tw {

namespace {

constexpr const char* kHelp = "Refresh the channels of the store and save it";
constexpr const char* kFooter =
    "Refreshes every channel as the reader's Refresh All Channels does: downloads its feed, reads\n"
    "it in keeping what was read, fetches its logo and the offline content it asks for (embedded\n"
    "images, stories, podcasts), then saves the store. The feeds of the next channels are fetched\n"
    "ahead, at most 8 at once and 2 from one server.\n"
    "--due refreshes only the channels whose update interval has run out, as automatic updates\n"
    "do.\n"
    "Standard error shows the progress: on a terminal one line per channel that follows its\n"
    "steps, otherwise one line per channel as it ends, with the reason in words for what failed.\n"
    "Standard output gets \"Refreshed N channels, M failed\".\n"
    "A channel that failed waits before --due tries it again: 5 minutes, doubling with each\n"
    "failure in a row up to its update interval; a server that answered 429 or 503 with\n"
    "Retry-After is not asked again before then. Without --due every channel is tried at once.\n"
    "Ctrl+C or SIGTERM stops the refresh: the transfers in flight end, the channel being\n"
    "refreshed keeps what it had, no further channel is begun, and the store is saved.\n"
    "--data-dir DIR, before or after the subcommand, names the data folder to refresh.\n"
    "Exit codes: 0 every channel refreshed, 1 some channel failed, some file found no room on\n"
    "the disk or the store could not be saved, 2 the command line is wrong, the data folder does\n"
    "not exist or is no folder, the channels file does not read or another Tidewire program has\n"
    "the data folder, 130 stopped by Ctrl+C or SIGTERM.";

bool HasChannels(const ChannelStore& store) {
  for (const auto& category : store.categories) {
    if (category->ChannelCount() > 0) return true;
  }
  return false;
}

// Nothing here shows a channel's items, and its stored feed is where they last: once its refresh
// has ended they leave memory, so that what a refresh takes does not grow with the store. Read
// marks or picture lists that only memory holds are written first; items whose state cannot be
// written stay for the save at the end.
void ReleaseItems(Channel& channel, StorageLayout& layout) {
  const std::optional<std::filesystem::path> storedFeed =
      ConfinedDataPath(layout, channel.ID, channel.storedFeedName);
  if (channel.itemsChanged && (!storedFeed || !WriteItemState(channel, *storedFeed))) return;
  channel.ReplaceItems({});
}

std::optional<RefreshTally> RefreshAll(StoreSession& session, bool force, TransferStops& stops,
                                       const InterruptSignals& interrupts) {
  StorageLayout& layout = session.Layout();
  ConsoleRefreshObserver observer(
      ::isatty(STDERR_FILENO) == 1, session.Store(),
      {[&interrupts] { interrupts.RenewStop(); },
       [&layout](const ChannelPtr& channel) { ReleaseItems(*channel, layout); }});
  AlwaysOnDataConnection connection;
  RefreshEngine engine(
      RefreshServices{session.Store(), layout, session.Passwords(), connection, observer, stops});
  return engine.RefreshAllNow(force, {});
}

}  // namespace

CLI::App& RefreshCommand::Declare(CLI::App& program) {
  CLI::App* command = program.add_subcommand("refresh", kHelp);
  command->footer(kFooter);
  command->add_flag("--due", due_, "Refresh only the channels whose update interval has run out");
  return *command;
}

int RefreshCommand::Run() {
  StoreSession session(dataFolder_.Folder());
  if (!session.Open(StoreAccess::Update)) return kExitStoreUnreadable;
  TransferStops stops;
  const InterruptSignals interrupts(stops.refresh);
  RefreshTally tally;
  // A store without channels has nothing to refresh, and no channels file is to be made for it.
  if (HasChannels(session.Store())) {
    // None only while another refresh of all channels runs, which this process never starts.
    const std::optional<RefreshTally> done = RefreshAll(session, !due_, stops, interrupts);
    const bool saved = session.Save();
    if (!done || !saved) return kExitFailure;
    tally = *done;
  }
  const std::string summary = "Refreshed " + std::to_string(tally.refreshed + tally.failed) +
                              " channels, " + std::to_string(tally.failed) + " failed\n";
  if (!PrintOut(summary)) return kExitFailure;
  if (interrupts.Received()) {
    PrintError("stopped; what was refreshed is saved");
    return kExitInterrupted;
  }
  return tally.failed > 0 || tally.lackedRoom ? kExitFailure : kExitSuccess;
}

}  // namespace tw
