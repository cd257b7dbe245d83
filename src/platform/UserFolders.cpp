/*
 * Finds the user's name and folders by asking the environment first and the account database
 * second. Both folder lookups go through VariableOrHome, which needs the home only when the
 * specific variable gives no absolute path. Nothing is cached, so a changed variable shows at the
 * next call, and no folder is created or checked for existence.
 */
#include "UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tw {

namespace {

struct Account {
  std::string name;
  std::string home;
};

// getpwuid is not safe on worker threads; the _r form fills a buffer of our own.
std::optional<Account> CurrentAccount() {
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no suggested size, hence the fallback.
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an account entry is no error to getpwuid_r: it returns 0 and leaves found null,
  // so both are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    return std::nullopt;
  }
  // The entry's strings point into the local buffer and must be copied before it goes.
  return Account{found->pw_name ? found->pw_name : "", found->pw_dir ? found->pw_dir : ""};
}

std::optional<std::string> NonEmptyVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// The folder conventions ask to ignore a relative path in these variables.
std::optional<std::filesystem::path> AbsoluteVariable(const char* name) {
  const auto value = NonEmptyVariable(name);
  if (!value || !std::filesystem::path(*value).is_absolute()) return std::nullopt;
  return std::filesystem::path(*value);
}

std::optional<std::filesystem::path> HomeFolder() {
  // A relative HOME counts as unset, and the account's home is used instead.
  if (const auto home = AbsoluteVariable("HOME")) return home;
  const auto account = CurrentAccount();
  if (!account || account->home.empty()) return std::nullopt;
  return std::filesystem::path(account->home);
}

std::optional<std::filesystem::path> VariableOrHome(const char* name, const char* inHome) {
  if (const auto folder = AbsoluteVariable(name)) return folder;
  const auto home = HomeFolder();
  if (!home) return std::nullopt;
  return *home / inHome;
}

}  // namespace

std::optional<std::string> LoginName() {
  if (const auto user = NonEmptyVariable("USER")) return user;
  const auto account = CurrentAccount();
  if (!account || account->name.empty()) return std::nullopt;
  return account->name;
}

std::optional<std::filesystem::path> ConfigFolder() {
  return VariableOrHome("XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> DocumentsFolder() {
  return VariableOrHome("XDG_DOCUMENTS_DIR", "Documents");
}

}  // namespace tw
