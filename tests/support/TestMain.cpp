// Every test program starts here: no test may read or write the user's real home, so HOME and the
// XDG folders point into a temporary folder for the whole run, and the time zone is fixed to UTC
// unless a test sets its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "TempDir.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  tw::test::TempDir home;
  const auto set = [&](const char* name, const std::filesystem::path& path) {
    std::filesystem::create_directories(path);
    setenv(name, path.c_str(), 1);
  };
  set("HOME", home.Path());
  set("XDG_CONFIG_HOME", home / ".config");
  set("XDG_DATA_HOME", home / ".local/share");
  set("XDG_CACHE_HOME", home / ".cache");
  set("XDG_RUNTIME_DIR", home / "run");
  setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
  setenv("TZ", "UTC", 1);
  tzset();
  return RUN_ALL_TESTS();
}
