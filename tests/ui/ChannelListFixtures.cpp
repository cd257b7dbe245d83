/*
 * Builds channels files and feeds as XML text, puts them into a temporary data folder and runs the
 * real main window over them. A test writes its files first and then calls Open, which creates the
 * application objects and the window; both pointers are null before that, so the screen, menu and
 * tap helpers work only afterwards. The free functions read a list back as text, with titles in
 * column 0 and counts in column 1, or act on it with mouse events.
 */
#include "ChannelListFixtures.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include "CategoryScreen.h"
#include "OwnerDrawnList.h"
#include "SoftKeyBar.h"

namespace tw::test {

namespace {

namespace fs = std::filesystem;

}  // namespace

// The strings go into the markup as given, so a title with special characters must be passed
// already escaped.
std::string ChannelOutline(const OutlineSpec& wanted) {
  std::string outline = "<outline ID=\"" + std::to_string(wanted.id) + "\" text=\"" + wanted.title +
                        "\" xmlUrl=\"" + wanted.url + "\"";
  // With 12 items and 3 new this adds itemCount="12" newItemCount="3". With no items both
  // attributes are left out, and newItems is then ignored.
  if (wanted.items > 0) {
    outline += " itemCount=\"" + std::to_string(wanted.items) + "\" newItemCount=\"" +
               std::to_string(wanted.newItems) + "\"";
  }
  if (wanted.failed) outline += " tw_hasErrors=\"yes\" tw_errorText=\"Failed to parse the channel\"";
  return outline + "/>\n";
}

std::string CategoryOutline(const std::string& name, const std::string& channels) {
  return "<outline text=\"" + name + "\">\n" + channels + "</outline>\n";
}

std::string ChannelsOpml(const std::string& categories, int categoryFilter, bool newChannelsOnly) {
  return "<?xml version=\"1.0\"?>\n<opml version=\"1.0\">\n<head><options><channels categoryID=\"" +
         std::to_string(categoryFilter) + "\" newChannels=\"" + (newChannelsOnly ? "yes" : "no") +
         "\"/></options></head>\n<body>\n" + categories + "</body>\n</opml>\n";
}

// Items are numbered from 1, so with items 3 and read 1 only "<title> 1" carries the read mark.
std::string RssFeed(const std::string& title, int items, int read) {
  std::string feed = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>" + title +
                     "</title><link>https://example.org/" + title + "</link>\n";
  for (int n = 1; n <= items; ++n) {
    feed += std::string("<item") + (n <= read ? " tw_wasRead=\"yes\"" : "") + "><title>" + title +
            " " + std::to_string(n) + "</title><link>https://example.org/" + title + "/" +
            std::to_string(n) + "</link><description>Story " + std::to_string(n) +
            "</description></item>\n";
  }
  return feed + "</channel></rss>\n";
}

Reader::Reader() = default;

// The window goes first because it was built on a reference to *objects.
Reader::~Reader() {
  window.reset();
  objects.reset();
}

fs::path Reader::DataFolder() const { return documents / "TWChannelsData"; }

void Reader::WriteChannelsFile(const std::string& opml) const {
  fs::create_directories(DataFolder());
  WriteFileBytes(DataFolder() / "TWChannels.opml", opml);
}

void Reader::WriteStoredFeed(int id, const std::string& feed) const {
  fs::create_directories(DataFolder());
  WriteFileBytes(DataFolder() / ("Channel" + std::to_string(id) + ".xml"), feed);
}

// saveDelay is read here, so a later change to it has no effect on these objects. The objects must
// exist before the window that takes them by reference.
void Reader::Open(QSize size, const Platform& platform) {
  objects =
      std::make_unique<AppObjects>(std::make_unique<FolderVolumes>(documents.Path()), saveDelay);
  window = std::make_unique<MainWindow>(*objects, platform, messages, links);
  window->resize(size);
  window->show();
}

// Returns an empty string when there is no popup or no such item, and then leaves `enabled` and
// `checked` untouched.
QString Reader::MenuText(int command, bool* enabled, bool* checked) {
  QMenu* popup = window->SoftKeys() ? window->SoftKeys()->RightPopup() : nullptr;
  if (!popup) return QString();
  // What the popup does just before it shows.
  emit popup->aboutToShow();
  QAction* action = FindAction(*popup, command);
  if (!action) return QString();
  if (enabled) *enabled = action->isEnabled();
  if (checked) *checked = action->isCheckable() && action->isChecked();
  return action->text();
}

void Reader::TapRow(int row) { TapListRow(Category().List(), row); }

// Searches depth first. An action that opens a submenu is never a match itself; its submenu is
// searched instead.
QAction* FindAction(QMenu& menu, int command) {
  for (QAction* action : menu.actions()) {
    if (QMenu* inner = action->menu()) {
      if (QAction* found = FindAction(*inner, command)) return found;
    } else if (action->data().toInt() == command) {
      return action;
    }
  }
  return nullptr;
}

// The events go to the viewport, because that is the widget in which a scroll area receives the
// mouse.
void TapListRow(OwnerDrawnList& list, int row) {
  const QPoint centre = list.RowRect(row).center();
  QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centre);
}

QStringList Titles(const OwnerDrawnList& list) {
  QStringList titles;
  for (int row = 0; row < list.RowCount(); ++row) titles << list.RowText(row, 0);
  return titles;
}

QStringList Counts(const OwnerDrawnList& list) {
  QStringList counts;
  for (int row = 0; row < list.RowCount(); ++row) counts << list.RowText(row, 1);
  return counts;
}

// Clipping to the image keeps pixelColor within range; an area wholly outside leaves an empty
// rectangle, for which the loops do not run and the result is 0.
int InkIn(const QImage& image, const QRect& area) {
  int ink = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (image.pixelColor(x, y).lightness() < 128) ++ink;
    }
  }
  return ink;
}

}  // namespace tw::test
