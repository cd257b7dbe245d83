// The reader as a program: a second start ends at once with code 0, and SIGTERM ends the first one
// cleanly, saving the channels file and the options on the way out; what a user did a moment
// before the program was killed outright is there when it starts again.

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTest>
#include <filesystem>

#include "AppOptions.h"
#include "Options.h"
#include "TempDir.h"
#include "UiTestMain.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 30000;
constexpr int kSavedMs = 10000;

// With a script, the reader carries out the plug-in's script of a user's steps and then writes
// that file.
void StartReader(QProcess& process, const fs::path& scriptDone = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  if (!scriptDone.empty()) {
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TW_SCRIPT_PLUGINS));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"),
                       QStringLiteral("twscript:") + QString::fromStdString(scriptDone.string()));
  }
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(QStringLiteral(TW_READER_PATH), {});
}

fs::path DataFolder() {
  return fs::path(qgetenv("XDG_DOCUMENTS_DIR").toStdString()) / "TWChannelsData";
}

fs::path InstanceSocket() {
  return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR"))
      .filePath(QStringLiteral("tidewire-%1").arg(::getuid()))
      .toStdString();
}

bool Holds(const fs::path& file, const std::string& text) {
  return test::ReadFileBytes(file).find(text) != std::string::npos;
}

}  // namespace

class ReaderProcessTest : public QObject {
  Q_OBJECT

private slots:
  void aSecondCopyEndsAtOnceAndTheFirstEndsCleanlyOnSigterm() {
    // Options already there, so that a first start does not look for storage cards.
    QVERIFY(WriteOptions(AppOptions()));
    const fs::path channels = DataFolder() / "TWChannels.opml";
    fs::create_directories(DataFolder());
    fs::copy_file(test::DataFile("shell/two_channels.opml"), channels,
                  fs::copy_options::overwrite_existing);
    const fs::path socket = InstanceSocket();

    QProcess first;
    StartReader(first);
    QVERIFY(first.waitForStarted(kStartMs));
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(socket), kStartMs);

    QProcess second;
    StartReader(second);
    QVERIFY(second.waitForFinished(kStartMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);

    // Both files come back only if the way out saves them.
    fs::remove(channels);
    fs::remove(*OptionsFilePath());
    first.terminate();
    QVERIFY(first.waitForFinished(kStartMs));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(test::ReadFileBytes(channels).find("Harbour Weekly") != std::string::npos);
    QVERIFY(fs::exists(*OptionsFilePath()));
    QVERIFY(!fs::exists(socket));
  }

  // The user adds a channel with the wizard and reads an item of Coastal Weather, whose stored
  // feed is there; then the program is killed, with no way out to save anything. Both changes
  // are on the disk within a few seconds of being made, and a start after the kill keeps them.
  void aChannelAddedAndAnItemReadSurviveAKill() {
    QVERIFY(WriteOptions(AppOptions()));
    const fs::path channels = DataFolder() / "TWChannels.opml";
    const fs::path coastal = DataFolder() / "Channel2.xml";
    fs::create_directories(DataFolder());
    fs::copy_file(test::DataFile("shell/two_channels.opml"), channels,
                  fs::copy_options::overwrite_existing);
    fs::copy_file(test::DataFile("screens/coastal_weather.xml"), coastal,
                  fs::copy_options::overwrite_existing);
    QVERIFY(!Holds(coastal, "tw_wasRead=\"yes\""));
    const auto saved = [&] {
      return Holds(channels, "xmlUrl=\"http://127.0.0.1:9/added.xml\"") &&
             Holds(coastal, "tw_wasRead=\"yes\"");
    };
    const test::TempDir scratch;
    const fs::path scriptDone = scratch / "done";

    QProcess reader;
    StartReader(reader, scriptDone);
    QVERIFY(reader.waitForStarted(kStartMs));
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(scriptDone), kStartMs);
    QTRY_VERIFY_WITH_TIMEOUT(saved(), kSavedMs);
    ::kill(static_cast<pid_t>(reader.processId()), SIGKILL);
    QVERIFY(reader.waitForFinished(kStartMs));
    QCOMPARE(reader.exitStatus(), QProcess::CrashExit);

    // The killed program left its socket behind; the next start takes the name over.
    fs::remove(InstanceSocket());
    QProcess again;
    StartReader(again);
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(InstanceSocket()), kStartMs);
    again.terminate();
    QVERIFY(again.waitForFinished(kStartMs));
    QCOMPARE(again.exitCode(), 0);
    QVERIFY(saved());
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::ReaderProcessTest)
#include "ReaderProcessTest.moc"
