#include "ConsoleOutput.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace tw {

bool PrintOut(std::string_view text) {
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cout.flush();
  if (std::cout) return true;
  PrintError("cannot write to standard output");
  return false;
}

void PrintError(std::string_view message) {
  // Messages name files as the user gave them; a line end in a name must not start a new message.
  std::string line(message);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  std::cerr << "tidewire-cli: " << line << '\n';
}

}  // namespace tw
