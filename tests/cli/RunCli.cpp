#include "RunCli.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <stdexcept>

#include "TempDir.h"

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
    posix_spawn_file_actions_addopen(&actions_, descriptor, path.c_str(), flags, 0600);
  }
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

CliRun RunCli(const std::vector<std::string>& arguments) {
  // Both outputs go to files rather than pipes, so that neither can fill up and stall the program.
  const TempDir outputs;
  const std::string outPath = outputs / "stdout";
  const std::string errPath = outputs / "stderr";
  SpawnActions actions;
  actions.Open(0, "/dev/null", O_RDONLY);
  actions.Open(1, outPath, O_WRONLY | O_CREAT | O_TRUNC);
  actions.Open(2, errPath, O_WRONLY | O_CREAT | O_TRUNC);

  std::string program = TW_CLI_PATH;
  std::vector<char*> argv = {program.data()};
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  int status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited == -1 && errno == EINTR);
  if (waited != pid) throw std::runtime_error("lost " + program);

  CliRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFileBytes(outPath);
  run.err = ReadFileBytes(errPath);
  return run;
}

}  // namespace tw::test
