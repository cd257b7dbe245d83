#include "ListCommand.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "Category.h"
#include "Channel.h"
#include "ConsoleOutput.h"
#include "PrintedAddress.h"
#include "StoreSession.h"
#include "TerminalText.h"
#include "Text.h"

namespace tw {

namespace {

constexpr const char* kHelp = "Print the channels of the store, one line each";
constexpr const char* kFooter =
    "Prints one line of UTF-8 per channel, in the order of the store, with these fields separated\n"
    "by tabs:\n"
    "  ID, category name, title, newItemCount, itemCount, status (0 idle, 1 updating, 2 failed),\n"
    "  xmlUrl (without the password of a user:password@ part), errorText\n"
    "An absent text is an empty field; tabs and line ends inside a value are printed as blanks,\n"
    "other control characters and bidirectional overrides are left out.\n"
    "An empty store prints nothing. Nothing is changed.\n"
    "--data-dir DIR, before or after the subcommand, names the data folder to read.\n"
    "Exit codes: 0 the store was listed, 1 standard output could not be written, 2 the command\n"
    "line is wrong, the data folder does not exist or is no folder, the channels file does not\n"
    "read (it is left as it is) or another Tidewire program has the data folder.";

std::string Field(const OptionalText& text) {
  return ToNarrow(PrintableText(text.value_or(std::u16string())));
}

std::string Field(std::int32_t number) { return std::to_string(number); }

OptionalText PrintedUrl(const Channel& channel) {
  if (!channel.xmlUrl) return std::nullopt;
  return AddressWithoutPassword(*channel.xmlUrl);
}

std::string ChannelLine(const Category& category, const Channel& channel) {
  const std::string fields[] = {
      Field(channel.ID),          Field(category.Name()),
      Field(channel.title),       Field(channel.NewItemCount()),
      Field(channel.ItemCount()), Field(static_cast<std::int32_t>(channel.status)),
      Field(PrintedUrl(channel)), Field(channel.errorText),
  };
  std::string line;
  for (const std::string& field : fields) line += field + '\t';
  line.back() = '\n';
  return line;
}

}  // namespace

CLI::App& ListCommand::Declare(CLI::App& program) {
  CLI::App* command = program.add_subcommand("list", kHelp);
  command->footer(kFooter);
  return *command;
}

int ListCommand::Run() {
  StoreSession session(dataFolder_.Folder());
  if (!session.Open(StoreAccess::Read)) return kExitStoreUnreadable;
  std::string lines;
  for (const auto& category : session.Store().categories) {
    for (const auto& channel : category->Channels()) lines += ChannelLine(*category, *channel);
  }
  return PrintOut(lines) ? kExitSuccess : kExitFailure;
}

}  // namespace tw
