// The reader as a program: a second start ends at once with code 0, and SIGTERM ends the first one
// cleanly, saving the channels file and the options on the way out.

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

void StartReader(QProcess& process) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(QStringLiteral(TW_READER_PATH), {});
}

}  // namespace

class ReaderProcessTest : public QObject {
  Q_OBJECT

private slots:
  void aSecondCopyEndsAtOnceAndTheFirstEndsCleanlyOnSigterm() {
    // Options already there, so that a first start does not look for storage cards.
    QVERIFY(WriteOptions(AppOptions()));
    const fs::path channels =
        fs::path(qgetenv("XDG_DOCUMENTS_DIR").toStdString()) / "TWChannelsData/TWChannels.opml";
    fs::create_directories(channels.parent_path());
    fs::copy_file(test::DataFile("shell/two_channels.opml"), channels);
    const fs::path socket = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR"))
                                .filePath(QStringLiteral("tidewire-%1").arg(::getuid()))
                                .toStdString();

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
};

}  // namespace tw

TW_QTEST_MAIN(tw::ReaderProcessTest)
#include "ReaderProcessTest.moc"
