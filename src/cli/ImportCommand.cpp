#include "ImportCommand.h"

#include <CLI/CLI.hpp>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "Category.h"
#include "ChannelStore.h"
#include "ConsoleOutput.h"
#include "FileServices.h"
#include "ImportedChannels.h"
#include "StoreSession.h"

namespace tw {

namespace {

constexpr const char* kHelp = "Subscribe to the channels of an OPML file";
constexpr const char* kFooter =
    "Reads FILE as the add-channel wizard reads an OPML file and adds every channel whose\n"
    "address the store does not have yet (letter case ignored), under a category of the same\n"
    "name; folders below a category count as that category, channels outside any as \"Default\".\n"
    "Settings that the file carries in its head (as a channels file of this program does) are\n"
    "left out: an import adds channels and nothing else.\n"
    "Prints \"Added N channels\" on standard output.\n"
    "--data-dir DIR, before or after the subcommand, names the data folder to change; a folder\n"
    "that does not exist yet is made.\n"
    "Exit codes: 0 the file was imported (also when it added nothing), 1 the file could not be\n"
    "read or is no OPML, or the channels file could not be written (the store is left as it was),\n"
    "2 the command line is wrong, the data folder is no folder, the channels file does not read\n"
    "or another Tidewire program has the data folder.";

std::size_t ChannelCount(const ChannelStore& store) {
  std::size_t count = 0;
  for (const auto& category : store.categories) count += category->ChannelCount();
  return count;
}

// As the wizard reads a chosen file: its bytes decoded as its declaration says, into a list of
// its own.
bool ReadOpmlFile(const std::string& file, CategoryList& parsed, StoreSession& session) {
  const std::optional<std::string> bytes = ReadWholeFile(file);
  if (!bytes) {
    PrintError("cannot read '" + file + "'");
    return false;
  }
  const bool read = ReadImportedFile(*bytes, parsed, session.Store(), session.Passwords());
  if (!read) PrintError("'" + file + "' is not an OPML file");
  return read;
}

// What the wizard's tree offers: every channel whose address is not subscribed in any category.
CategoryList Unsubscribed(const CategoryList& parsed, const ChannelStore& store) {
  CategoryList offered;
  for (const auto& category : parsed) {
    Category& kept = *offered.emplace_back(std::make_unique<Category>(category->Name()));
    for (const auto& channel : category->Channels()) {
      if (!store.IsUrlSubscribed(channel->xmlUrl)) kept.AppendChannel(channel);
    }
  }
  return offered;
}

}  // namespace

CLI::App& ImportCommand::Declare(CLI::App& program) {
  CLI::App* command = program.add_subcommand("import", kHelp);
  command->footer(kFooter);
  command->add_option("FILE", file_, "The OPML file, such as another reader's export")->required();
  return *command;
}

int ImportCommand::Run() {
  StoreSession session(dataFolder_.Folder());
  if (!session.Open(StoreAccess::Create)) return kExitStoreUnreadable;
  ChannelStore& store = session.Store();
  const std::size_t channelsBefore = ChannelCount(store);

  CategoryList parsed;
  if (!ReadOpmlFile(file_, parsed, session)) return kExitFailure;
  store.MergeCategories(Unsubscribed(parsed, store));

  const std::size_t added = ChannelCount(store) - channelsBefore;
  if (added > 0 && !session.Save()) return kExitFailure;
  return PrintOut("Added " + std::to_string(added) + " channels\n") ? kExitSuccess : kExitFailure;
}

}  // namespace tw
