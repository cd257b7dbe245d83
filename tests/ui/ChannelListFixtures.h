#pragma once

// A reader over a data folder of its own for the tests of the category and welcome screens: the
// channels file and the stored feeds are written before the main window opens them, and feeds
// can be served from 127.0.0.1.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "AppObjects.h"
#include "ChannelStore.h"
#include "MainWindow.h"
#include "Platform.h"
#include "ScopedEnv.h"
#include "ShellFakes.h"
#include "TempDir.h"

class QAction;
class QMenu;

namespace tw {

class CategoryScreen;
class OwnerDrawnList;

namespace test {

struct OutlineSpec {
  int id = 0;
  std::string title;
  // Nothing listens there, so a channel that is opened by chance fails at once.
  std::string url = "http://127.0.0.1:9/feed.xml";
  int items = 0;
  int newItems = 0;
  bool failed = false;
};

// A channel outline of the channels file.
std::string ChannelOutline(const OutlineSpec& wanted);
// A category outline holding the channel outlines.
std::string CategoryOutline(const std::string& name, const std::string& channels);
std::string ChannelsOpml(const std::string& categories, int categoryFilter = -1,
                         bool newChannelsOnly = false);
// RSS 2.0 with that many items, "<title> 1" and on, each linking to ".../<title>/<n>"; the first
// `read` items are stored as read.
std::string RssFeed(const std::string& title, int items, int read = 0);

class Reader {
public:
  Reader();
  ~Reader();

  std::filesystem::path DataFolder() const;
  void WriteChannelsFile(const std::string& opml) const;
  void WriteStoredFeed(int id, const std::string& feed) const;
  // The window at that size, over the files written so far.
  void Open(QSize size = QSize(240, 320), const Platform& platform = kDesktopPlatform);

  ChannelStore& Store() { return objects->Store(); }
  CategoryScreen& Category() { return objects->Category(); }
  MainWindow& Window() { return *window; }
  // The text of the Menu popup's item of that command after the popup was prepared for showing,
  // as the user would see it; with `enabled` and `checked` when asked for.
  QString MenuText(int command, bool* enabled = nullptr, bool* checked = nullptr);
  // Taps the row as a user would.
  void TapRow(int row);

  TempDir documents;
  RecordingMessageBoxes messages;
  RecordingUrlOpener links;
  // How long after a change the store is saved; set before Open.
  std::chrono::milliseconds saveDelay = kSaveDelay;
  std::unique_ptr<AppObjects> objects;
  std::unique_ptr<MainWindow> window;

private:
  ScopedEnv noProxy_{"no_proxy", "*"};
};

// The menu item of that command, looked for in the submenus too; none when the menu lacks it.
QAction* FindAction(QMenu& menu, int command);
// Taps the row as a user would.
void TapListRow(OwnerDrawnList& list, int row);

// The titles of the rows from the top, and their counts.
QStringList Titles(const OwnerDrawnList& list);
QStringList Counts(const OwnerDrawnList& list);
// Pixels darker than mid grey inside the rectangle: how much ink a text left.
int InkIn(const QImage& image, const QRect& area);

}  // namespace test
}  // namespace tw
