// The page screens make their view only when it is first needed; what the program asked of the
// view before then must be on it once it exists.

#include <QTest>
#include <functional>
#include <memory>

#include "AppOptions.h"
#include "ChannelStore.h"
#include "HtmlView.h"
#include "ItemScreen.h"
#include "StorageLayout.h"
#include "StoryScreen.h"
#include "UiTestMain.h"
#include "Volumes.h"
#include "WelcomeScreen.h"

namespace tw {

namespace {

// Neither the default text size, nor fit to screen, nor ClearType.
AppOptions UnusualOptions() {
  AppOptions options;
  options.TextSize = 4;
  options.FitToScreen = 0;
  options.ClearType = 0;
  return options;
}

struct PageScreenCase {
  std::unique_ptr<QWidget> screen;
  std::function<HtmlView&()> view;
};

using MakeCase = std::function<PageScreenCase(StorageLayout&, const AppOptions&)>;

}  // namespace

}  // namespace tw

Q_DECLARE_METATYPE(tw::MakeCase)

namespace tw {

class LazyPageViewTest : public QObject {
  Q_OBJECT

private slots:
  void optionsGivenBeforeTheViewExistsAreOnItOnceShown_data() {
    QTest::addColumn<MakeCase>("make");
    QTest::newRow("welcome") << MakeCase([](StorageLayout&, const AppOptions& options) {
      auto screen = std::make_unique<WelcomeScreen>();
      screen->Prepare(kDesktopPlatform, options);
      WelcomeScreen* raw = screen.get();
      return PageScreenCase{std::move(screen), [raw]() -> HtmlView& { return raw->PageView(); }};
    });
    QTest::newRow("item") << MakeCase([](StorageLayout& layout, const AppOptions& options) {
      auto screen = std::make_unique<ItemScreen>(layout);
      screen->ApplyViewOptions(options);
      ItemScreen* raw = screen.get();
      return PageScreenCase{std::move(screen), [raw]() -> HtmlView& { return raw->View(); }};
    });
    QTest::newRow("story") << MakeCase([](StorageLayout& layout, const AppOptions& options) {
      auto screen = std::make_unique<StoryScreen>(layout);
      screen->ApplyViewOptions(options);
      StoryScreen* raw = screen.get();
      return PageScreenCase{std::move(screen), [raw]() -> HtmlView& { return raw->View(); }};
    });
  }

  void optionsGivenBeforeTheViewExistsAreOnItOnceShown() {
    QFETCH(MakeCase, make);
    ChannelStore store;
    SystemVolumes volumes;
    StorageLayout layout(volumes, store.Options());
    PageScreenCase page = make(layout, UnusualOptions());
    page.screen->resize(240, 320);
    page.screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.screen.get()));

    // A view made with the screen and given the same options.
    HtmlView expected(0);
    expected.SetZoom(4);
    expected.SetShrink(false);
    expected.SetClearType(false);
    HtmlView& view = page.view();
    QCOMPARE(view.font(), expected.font());
    QCOMPARE(view.lineWrapMode(), expected.lineWrapMode());
    QVERIFY(view.isVisible());
    // The keys reach the page, not the screen around it.
    QCOMPARE(page.screen->focusProxy(), &view);
    QVERIFY(view.geometry().width() >= 200);
  }
};

}  // namespace tw

TW_QTEST_MAIN(tw::LazyPageViewTest)
#include "LazyPageViewTest.moc"
