/*
 * Starts the program under test as a child process and hands back its exit code and output. The
 * constructor sets up descriptors and signals, then spawns; Signal and ErrorSoFar act on the child
 * while it runs; Wait reaps it and reads its output files into a CliRun. pid_ ties them together:
 * it holds the child from the spawn until Wait, and the -1 set there tells Signal and the
 * destructor that nothing is left to act on.
 */
#include "RunCli.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace tw::test {

namespace {

class SpawnActions {
public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  void Open(int descriptor, const std::string& path, int flags) {
    // The action keeps its own copy of the path, so a temporary string, such as the one outPath_
    // converts to, need not live until the spawn. The mode 0600 counts only when O_CREAT makes the
    // file.
    posix_spawn_file_actions_addopen(&actions_, descriptor, path.c_str(), flags, 0600);
  }
  void Duplicate(int from, int to) { posix_spawn_file_actions_adddup2(&actions_, from, to); }
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

private:
  posix_spawn_file_actions_t actions_;
};

// A test run from a script's background job inherits Ctrl+C ignored, and so would the program.
class SpawnAttributes {
public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    // Without this flag the spawn would ignore the signal set above.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  const posix_spawnattr_t* Get() const { return &attributes_; }

private:
  posix_spawnattr_t attributes_;
};

}  // namespace

CliProcess::CliProcess(const std::vector<std::string>& arguments, int errorTerminal)
    : outPath_(outputs_ / "stdout"),
      errPath_(outputs_ / "stderr"),
      errorToFile_(errorTerminal < 0) {
  // The outputs go to files rather than pipes, so that neither can fill up and stall the program.
  SpawnActions actions;
  actions.Open(0, "/dev/null", O_RDONLY);
  actions.Open(1, outPath_, O_WRONLY | O_CREAT | O_TRUNC);
  if (errorToFile_) {
    actions.Open(2, errPath_, O_WRONLY | O_CREAT | O_TRUNC);
  } else {
    actions.Duplicate(errorTerminal, 2);
  }

  std::string program = TW_CLI_PATH;
  std::vector<char*> argv = {program.data()};
  // argv needs writable char pointers. They point into these strings, which must stay unchanged
  // until the spawn.
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const SpawnAttributes attributes;
  const int spawned =
      posix_spawn(&pid_, program.c_str(), actions.Get(), attributes.Get(), argv.data(), environ);
  if (spawned != 0) {
    throw std::runtime_error("cannot start " + program);
  }
}

CliProcess::~CliProcess() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGKILL);
  // Reaps the killed child so that no zombie stays behind; a wait interrupted by a signal is tried
  // again.
  while (::waitpid(pid_, nullptr, 0) == -1 && errno == EINTR) {
  }
}

void CliProcess::Signal(int signal) const {
  // kill with -1 would reach every process the user may signal, hence the check.
  if (pid_ >= 0) ::kill(pid_, signal);
}

std::string CliProcess::ErrorSoFar() const {
  return errorToFile_ ? ReadFileBytes(errPath_) : std::string();
}

CliRun CliProcess::Wait() {
  int status = 0;
  pid_t waited = 0;
  do {
    waited = ::waitpid(pid_, &status, 0);
  } while (waited == -1 && errno == EINTR);
  if (waited != pid_) throw std::runtime_error("lost " + std::string(TW_CLI_PATH));
  pid_ = -1;

  CliRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read after the wait, when the child can write nothing more.
  run.out = ReadFileBytes(outPath_);
  run.err = ErrorSoFar();
  return run;
}

CliRun RunCli(const std::vector<std::string>& arguments) { return CliProcess(arguments).Wait(); }

}  // namespace tw::test
