// Renders the headlines, item and story screens with real-looking content at the phone sizes into
// the build folder (screenshots/), for a person to look at. The checks only make sure that the
// pictures show the screens.

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <filesystem>

#include "ChannelListFixtures.h"
#include "ChannelStore.h"
#include "CommandIds.h"
#include "FailureText.h"
#include "HeadlinesScreen.h"
#include "ItemScreen.h"
#include "OwnerDrawnList.h"
#include "ProgressBar.h"
#include "Screenshots.h"
#include "SoftKeyBar.h"
#include "TempDir.h"
#include "UiTestMain.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

// A wide logo as feeds give them: the name in white on the paper's blue.
void WriteLogo(const fs::path& file) {
  // The size matches the width and height that the test later enters for the channel's image.
  QImage logo(144, 36, QImage::Format_RGB32);
  logo.fill(QColor(22, 72, 128));
  QPainter painter(&logo);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(18);
  painter.setFont(font);
  painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("HARBOUR"));
  // The painter has to let go of the image before it is saved, so that all drawing is finished.
  painter.end();
  QVERIFY(logo.save(QString::fromStdString(file.string())));
}

// Gives the first channel with exactly this title, category by category, or null. The test uses
// the result without a check, so the titles it asks for have to be in the channels file it wrote.
ChannelPtr ChannelTitled(ChannelStore& store, const char16_t* title) {
  for (const auto& category : store.categories) {
    for (const auto& channel : category->Channels()) {
      if (channel->title == OptionalText(title)) return channel;
    }
  }
  return nullptr;
}

// Sends a press and a release to the middle of the row, the way a tap opens it. The row has to be
// within the visible part of the list for its centre to lie in the viewport.
void OpenRow(OwnerDrawnList& list, int row) {
  const QPoint centre = list.RowRect(row).center();
  QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centre);
}

}  // namespace

class ReadingScreenshotTest : public QObject {
  Q_OBJECT

private slots:
  void renderTheReadingScreensAtPhoneSizes_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("240x320") << QSize(240, 320);
    QTest::newRow("480x640") << QSize(480, 640);
  }

  void renderTheReadingScreensAtPhoneSizes() {
    QFETCH(QSize, size);
    // Keeps the pictures of the two sizes apart, for example "reading-item-240x320".
    const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
    test::Reader reader;
    // Everything is written before Open(), so the screens are filled from stored files and no
    // download is needed.
    reader.WriteChannelsFile(test::ReadFileBytes(test::DataFile("screens/three_channels.opml")));
    reader.WriteStoredFeed(1, test::ReadFileBytes(test::DataFile("screens/harbour_weekly.xml")));
    reader.WriteStoredFeed(2, test::ReadFileBytes(test::DataFile("screens/coastal_weather.xml")));
    WriteLogo(reader.DataFolder() / "Image1.png");
    // The folder has to exist before the story is written into it. The page serves the second
    // headline of channel 1, which the story picture is taken from.
    fs::create_directories(reader.DataFolder() / "Channel1");
    test::WriteFileBytes(reader.DataFolder() / "Channel1/Story2.htm",
                         test::ReadFileBytes(test::DataFile("screens/storm_story.htm")));
    reader.Open(size);
    // The window has to be on the screen and laid out before it is grabbed.
    QVERIFY(QTest::qWaitForWindowExposed(reader.window.get()));
    MainWindow& window = *reader.window;
    HeadlinesScreen& headlines = reader.objects->Headlines();

    const ChannelPtr harbour = ChannelTitled(reader.Store(), u"Harbour Weekly");
    // Points the loaded channel at the logo written above. This comes before the tap that opens
    // the channel, so the headlines screen finds the image when it is filled.
    harbour->image.localName = u"Image1.png";
    harbour->image.width = 144;
    harbour->image.height = 36;
    reader.TapRow(1);
    QCOMPARE(window.CurrentScreen(), ScreenId::Headlines);
    // Opening the first headline and going back marks it read, so the picture shows a read row
    // beside unread ones, with the third row selected.
    OpenRow(headlines.List(), 0);
    window.RunCommand(kCommandBack);
    headlines.List().SelectRow(2);
    test::SaveScreenshot(test::RenderWindow(window, false), "reading-headlines" + suffix);
    test::SaveScreenshot(test::RenderWindow(window, true), "reading-headlines-menu" + suffix);

    OpenRow(headlines.List(), 2);
    QCOMPARE(window.CurrentScreen(), ScreenId::Item);
    test::SaveScreenshot(test::RenderWindow(window, false), "reading-item" + suffix);
    test::SaveScreenshot(test::RenderWindow(window, true), "reading-item-menu" + suffix);
    ItemScreen& item = reader.objects->Item();
    // No refresh runs here. The strip is shown and filled by hand, at position 3 in a range from 0
    // to 5, and hidden again before the next pictures.
    item.ShowStrip(true);
    item.Strip().SetRange(0, 5, 1);
    item.Strip().SetPosition(3);
    item.Strip().SetCaptionFromString(StringId::DownloadingStories);
    test::SaveScreenshot(test::RenderWindow(window, false), "reading-item-strip" + suffix);
    item.ShowStrip(false);

    // Goes from the third headline to the second, the one with the stored story; without this step
    // there would be no page to read offline.
    window.RunCommand(kCommandPreviousNews);
    window.RunCommand(kCommandReadStoryOffline);
    QCOMPARE(window.CurrentScreen(), ScreenId::Story);
    test::SaveScreenshot(test::RenderWindow(window, false), "reading-story" + suffix);
    test::SaveScreenshot(test::RenderWindow(window, true), "reading-story-menu" + suffix);

    const ChannelPtr weather = ChannelTitled(reader.Store(), u"Coastal Weather");
    // The failure is put on the channel directly, which gives the message row its text without a
    // server.
    weather->hasErrors = true;
    weather->SetErrorText(FailureText(404, TransferKind::Feed, {}), true);
    // Three steps back: from the story to the item, to the headlines, to the category screen,
    // where Coastal Weather is row 0.
    window.RunCommand(kCommandBack);
    window.RunCommand(kCommandBack);
    window.RunCommand(kCommandBack);
    reader.TapRow(0);
    QCOMPARE(window.CurrentScreen(), ScreenId::Headlines);
    QVERIFY(headlines.ShowsMessageRow());
    test::SaveScreenshot(test::RenderWindow(window, false), "reading-headlines-error" + suffix);
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::ReadingScreenshotTest)
#include "ReadingScreenshotTest.moc"
