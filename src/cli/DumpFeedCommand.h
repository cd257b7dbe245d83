#pragma once

// "dump-feed FILE [--id N]": reads a stored feed into a fresh channel, as the reader would, and
// prints the channel and its items as one JSON object, so that scripts and tests can see exactly
// what was read.

#include <cstdint>
#include <string>

#include "Command.h"

namespace tw {

class DumpFeedCommand final : public Command {
public:
  CLI::App& Declare(CLI::App& program) override;
  int Run() override;

private:
  std::string file_;
  // The channel's ID names the files the feed refers to, such as the image's local name.
  std::int32_t id_ = 1;
};

}  // namespace tw
