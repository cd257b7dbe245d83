#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

namespace tw::test {

struct CliRun {
  // -1 when the program did not exit by itself (a signal, a sanitizer abort).
  int exitCode = -1;
  std::string out;
  std::string err;
};

// The built tidewire-cli started with these arguments and the test's environment, with no shell
// in between, so that names from fixtures reach it as they are; for a test that acts while it
// runs. Standard error goes to the terminal given (a descriptor), else to a file like standard
// output. The destructor kills a program that was not waited for.
class CliProcess {
public:
  explicit CliProcess(const std::vector<std::string>& arguments, int errorTerminal = -1);
  ~CliProcess();
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  void Signal(int signal) const;
  // Standard error so far; empty when it goes to a terminal.
  std::string ErrorSoFar() const;
  CliRun Wait();

private:
  TempDir outputs_;
  std::filesystem::path outPath_;
  std::filesystem::path errPath_;
  bool errorToFile_ = true;
  pid_t pid_ = -1;
};

CliRun RunCli(const std::vector<std::string>& arguments);

}  // namespace tw::test
