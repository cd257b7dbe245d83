#pragma once

#include <string>
#include <vector>

namespace tw::test {

struct CliRun {
  // -1 when the program did not exit by itself (a signal, a sanitizer abort).
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the built tidewire-cli with these arguments and the test's environment, with no shell in
// between, so that names from fixtures reach it as they are.
CliRun RunCli(const std::vector<std::string>& arguments);

}  // namespace tw::test
