#pragma once

// The main of every Qt Test program, in place of QTEST_MAIN: as for the GoogleTest programs, no
// test may read or write the user's real home, so HOME and the XDG folders point into a temporary
// folder for the whole run and the time zone is UTC. Widgets render offscreen unless the caller
// chose a platform.
//
//   class ListTest : public QObject { Q_OBJECT private slots: ... };
//   TW_QTEST_MAIN(ListTest)
//   #include "ListTest.moc"

#include <sys/stat.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "TempDir.h"

namespace tw::test {

class TemporaryHome {
public:
  TemporaryHome() {
    const auto set = [this](const char* name, const std::filesystem::path& path) {
      std::filesystem::create_directories(path);
      setenv(name, path.c_str(), 1);
    };
    set("HOME", home_.Path());
    set("XDG_CONFIG_HOME", home_ / ".config");
    set("XDG_DATA_HOME", home_ / ".local/share");
    set("XDG_CACHE_HOME", home_ / ".cache");
    set("XDG_RUNTIME_DIR", home_ / "run");
    // Qt refuses a runtime folder that others may read.
    chmod((home_ / "run").c_str(), 0700);
    setenv("XDG_DOCUMENTS_DIR", (home_ / "Documents").c_str(), 1);
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }

  const std::filesystem::path& Path() const { return home_.Path(); }

private:
  TempDir home_;
};

}  // namespace tw::test

#define TW_QTEST_MAIN(TestObject)                  \
  int main(int argc, char** argv) {                \
    const ::tw::test::TemporaryHome temporaryHome; \
    QApplication app(argc, argv);                  \
    app.setAttribute(Qt::AA_Use96Dpi, true);       \
    TestObject test;                               \
    QTEST_SET_MAIN_SOURCE_PATH                     \
    return QTest::qExec(&test, argc, argv);        \
  }
