// "Save As": the path made of the volume's documents folder and the name, the cancelled cases,
// names that would leave the folder, and the question before an existing file is replaced.

#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "ChannelStore.h"
#include "DialogTestSupport.h"
#include "FakeVolumes.h"
#include "SaveAsDialog.h"
#include "ShellFakes.h"
#include "StorageLayout.h"
#include "TempDir.h"
#include "UiTestMain.h"
#include "VolumeList.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

// Members are built in the order they are declared. The constructor of layout takes volumes and
// store.Options(), so both must stay above it, even though the initialiser list doesn't mention
// store.
struct SaveAsFixture {
  SaveAsFixture() : volumes({u"Card"}), layout(volumes, store.Options()) {}
  DialogContext Context() { return {store, layout, messages, kDesktopPlatform}; }

  test::FakeVolumes volumes;
  ChannelStore store;
  StorageLayout layout;
  test::RecordingMessageBoxes messages;
};

// Shows the dialog without running it modally, so a test can press keys and read the state between
// steps. The fixture has to outlive it, which is why each test declares the fixture first.
struct ShownSaveAs {
  ShownSaveAs(SaveAsFixture& fixture, std::u16string_view suggested)
      : dialog(suggested, fixture.Context()) {
    dialog.show();
    // A failed QVERIFY would only return from this constructor and let the test carry on with a
    // hidden dialog, so qFatal ends the run instead.
    if (!QTest::qWaitForWindowExposed(&dialog)) qFatal("dialog not shown");
  }
  QLineEdit& Name() { return *dialog.findChild<QLineEdit*>(QStringLiteral("fileName")); }
  VolumeList& Volumes() { return *dialog.findChild<VolumeList*>(QStringLiteral("volumes")); }
  // Replaces the whole text through key events, as a user would. Deleting first matters for an
  // empty name: keyClicks then sends nothing, and the field stays empty.
  void Retype(const QString& name) {
    Name().selectAll();
    QTest::keyClick(&Name(), Qt::Key_Delete);
    QTest::keyClicks(&Name(), name);
  }
  // Passes on what ClickSoftKey returns, which doesn't tell whether the dialog closed. A refused
  // name also gives true here, so tests check result() or isVisible() afterwards.
  bool Done() { return test::ClickSoftKey(dialog, QStringLiteral("Done")); }

  SaveAsDialog dialog;
};

}  // namespace

class SaveAsDialogTest : public QObject {
  Q_OBJECT

private slots:
  void thePathIsTheVolumesDocumentsFolderAndTheName() {
    SaveAsFixture fixture;
    const StorageLayout& layout = fixture.layout;
    // A lone backslash names main memory, and a card is a backslash followed by its name.
    QCOMPARE(SaveAsPath(layout, u"\\", u"Episode.mp3"),
             std::optional(fixture.volumes.MainDocuments() / "Episode.mp3"));
    QCOMPARE(SaveAsPath(layout, u"\\Card", u"Episode 2.mp3"),
             std::optional(fixture.volumes.CardDocuments(u"Card") / "Episode 2.mp3"));
    // A card taken out: the file goes to main memory rather than nowhere.
    QCOMPARE(SaveAsPath(layout, u"\\Gone", u"Episode.mp3"),
             std::optional(fixture.volumes.MainDocuments() / "Episode.mp3"));
    // An empty name or an empty volume gives no path at all. The empty volume thus differs from
    // the unknown card above, which falls back to main memory.
    QCOMPARE(SaveAsPath(layout, u"\\", u""), std::nullopt);
    QCOMPARE(SaveAsPath(layout, u"", u"Episode.mp3"), std::nullopt);
  }

  void namesThatWouldLeaveTheFolderAreRefused() {
    QVERIFY(IsPlainFileName(u"Episode.mp3"));
    // Leading dots alone are no reason to refuse: only the exact names "." and ".." and names with
    // a forward slash are turned down below. A backslash counts as an ordinary character of the
    // name.
    QVERIFY(IsPlainFileName(u"..hidden"));
    QVERIFY(IsPlainFileName(u"back\\slash"));
    QVERIFY(!IsPlainFileName(u".."));
    QVERIFY(!IsPlainFileName(u"."));
    QVERIFY(!IsPlainFileName(u"../.profile"));
    QVERIFY(!IsPlainFileName(u"sub/Episode.mp3"));
  }

  void doneGivesThePathOnTheChosenVolume() {
    SaveAsFixture fixture;
    ShownSaveAs shown(fixture, u"Episode.mp3");
    QCOMPARE(shown.dialog.windowTitle(), QStringLiteral("Save As"));
    QCOMPARE(shown.Name().text(), QStringLiteral("Episode.mp3"));
    QCOMPARE(shown.Volumes().currentText(), QStringLiteral("Main Memory"));
    shown.Retype(QStringLiteral("Harbour Talk.mp3"));
    // One step to the right moves the choice from Main Memory to Card, so the path below must come
    // from the card's folder and not from the volume first shown.
    QTest::keyClick(&shown.Volumes(), Qt::Key_Right);
    QVERIFY(shown.Done());
    QCOMPARE(shown.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(shown.dialog.ChosenPath(),
             std::optional(fixture.volumes.CardDocuments(u"Card") / "Harbour Talk.mp3"));
    // Nothing of that name exists on the card, so neither a warning nor the replace question may
    // appear.
    QVERIFY(fixture.messages.shown.empty());
  }

  void theVolumeOfTheStoreIsSelectedFirst() {
    SaveAsFixture fixture;
    // Set before the dialog is built, because the test expects the card to be selected as soon as
    // the window is up, with no key pressed.
    fixture.store.Options().StorageVolume = u"\\Card";
    ShownSaveAs shown(fixture, u"Episode.mp3");
    QCOMPARE(shown.Volumes().currentText(), QStringLiteral("Card"));
  }

  void anEmptyNameEndsAsCancelled() {
    SaveAsFixture fixture;
    ShownSaveAs shown(fixture, u"Episode.mp3");
    shown.Retype(QString());
    // The key is Done, not Cancel, yet with nothing typed the dialog closes as Rejected and holds
    // no path, so callers have one cancelled case to handle.
    QVERIFY(shown.Done());
    QCOMPARE(shown.dialog.result(), int(QDialog::Rejected));
    QVERIFY(!shown.dialog.ChosenPath());
  }

  void aNameWithASlashIsRefusedAndTheDialogStays() {
    SaveAsFixture fixture;
    // The unsuitable name comes in as the suggestion and is never typed, which shows that Done
    // checks the field's content wherever it came from.
    ShownSaveAs shown(fixture, u"../../.profile");
    QVERIFY(shown.Done());
    QVERIFY(shown.dialog.isVisible());
    QVERIFY(!shown.dialog.ChosenPath());
    QCOMPARE(fixture.messages.shown.size(), std::size_t(1));
    QCOMPARE(fixture.messages.shown[0].icon, MessageIcon::Warning);
    // The refused text stays in the field, fully selected, so the next key typed replaces it.
    QCOMPARE(shown.Name().selectedText(), QStringLiteral("../../.profile"));
  }

  void anExistingFileIsReplacedOnlyAfterYes_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
  }

  void anExistingFileIsReplacedOnlyAfterYes() {
    QFETCH(bool, yes);
    SaveAsFixture fixture;
    const fs::path existing = fixture.volumes.MainDocuments() / "Episode.mp3";
    test::WriteFileBytes(existing, "the user's own file");
    // The answer must be set before Done is clicked, since the recording box returns it at once
    // and nobody can choose later.
    fixture.messages.answer = yes ? MessageAnswer::Yes : MessageAnswer::No;
    ShownSaveAs shown(fixture, u"Episode.mp3");
    QVERIFY(shown.Done());

    QCOMPARE(fixture.messages.shown.size(), std::size_t(1));
    const test::ShownMessage& question = fixture.messages.shown[0];
    QCOMPARE(question.buttons, MessageButtons::YesNo);
    QCOMPARE(question.icon, MessageIcon::Question);
    QCOMPARE(question.text, QStringLiteral("'%1' already exists. Do you want to replace it?")
                                .arg(QString::fromStdString(existing.string())));
    if (yes) {
      QCOMPARE(shown.dialog.result(), int(QDialog::Accepted));
      QCOMPARE(shown.dialog.ChosenPath(), std::optional(existing));
    } else {
      // The user may type another name and try again.
      QVERIFY(shown.dialog.isVisible());
      QVERIFY(!shown.dialog.ChosenPath());
      // The same dialog is used again after No. The new name is free, so Done accepts it and the
      // count of boxes below stays at one.
      shown.Retype(QStringLiteral("Episode (2).mp3"));
      QVERIFY(shown.Done());
      QCOMPARE(shown.dialog.ChosenPath(),
               std::optional(fixture.volumes.MainDocuments() / "Episode (2).mp3"));
      QCOMPARE(fixture.messages.shown.size(), std::size_t(1));
    }
    // Holds for both rows: even after Yes the dialog only hands back a path, and the file's bytes
    // are untouched.
    QCOMPARE(test::ReadFileBytes(existing), std::string("the user's own file"));
  }

  void aFolderOfThatNameIsNotOfferedForReplacing() {
    SaveAsFixture fixture;
    fs::create_directories(fixture.volumes.MainDocuments() / "Podcasts");
    // With Yes prepared, a replace question would be agreed to and the dialog would close. Staying
    // open after a single Ok box shows that no such question was put for a folder.
    fixture.messages.answer = MessageAnswer::Yes;
    ShownSaveAs shown(fixture, u"Podcasts");
    QVERIFY(shown.Done());
    QVERIFY(shown.dialog.isVisible());
    QCOMPARE(fixture.messages.shown.size(), std::size_t(1));
    QCOMPARE(fixture.messages.shown[0].buttons, MessageButtons::Ok);
  }

  void askSaveAsRunsModallyAndReturnsThePath() {
    SaveAsFixture fixture;
    bool seen = false;
    // Has to be arranged before AskSaveAs, which doesn't return until the dialog is finished. The
    // Return key in the name field then does the work of Done.
    test::WhenModal<SaveAsDialog>([](SaveAsDialog& dialog) {
      QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("fileName")), Qt::Key_Return);
    }, seen);
    QCOMPARE(AskSaveAs(nullptr, u"Episode.mp3", fixture.Context()),
             std::optional(fixture.volumes.MainDocuments() / "Episode.mp3"));
    QVERIFY(seen);

    test::WhenModal<SaveAsDialog>([](SaveAsDialog& dialog) {
      QVERIFY(test::ClickSoftKey(dialog, QStringLiteral("Cancel")));
    }, seen);
    // The name is valid and untouched, so the missing path comes from Cancel alone.
    QCOMPARE(AskSaveAs(nullptr, u"Episode.mp3", fixture.Context()), std::nullopt);
    QVERIFY(seen);
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::SaveAsDialogTest)
#include "SaveAsDialogTest.moc"
