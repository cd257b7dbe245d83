#pragma once

// The desktop's arrangement of the reading screens: the channel list, the headlines and the page
// side by side in a splitter, the page pane showing the item or its stored story. The screens are
// the same widgets the one-screen arrangement shows one at a time; they are lent to the splitter
// while it shows and handed back to the window after.

#include <QByteArray>
#include <cstdint>

class QSplitter;
class QStackedWidget;
class QWidget;

namespace tw {

// As the options keep it.
enum class ViewLayout : std::uint32_t { Automatic = 0, OneScreen = 1, SideBySide = 2 };

ViewLayout ViewLayoutOf(std::uint32_t option);

// Whether a window this wide shows the panes. Automatic goes side by side from 900 pixels and back
// to one screen below 860, so that a window dragged about the threshold does not flap.
bool ShowsSideBySide(ViewLayout choice, int width, bool sideBySideNow);

// A first start on a display this wide opens big enough to show the panes.
bool WideDisplay(int availableWidth);

class WideLayout {
public:
  explicit WideLayout(QWidget& window);

  // Takes the screens into the panes; nothing when it holds them already.
  void Take(QWidget& category, QWidget& headlines, QWidget& item, QWidget& story);
  // Gives the screens back to the window, hidden.
  void Release();
  bool Holds() const { return holds_; }

  QSplitter& Splitter() const { return *splitter_; }
  // The item or the story screen.
  void ShowPage(QWidget& page);
  QWidget* Page() const;

  // The pane after (before) the one holding `focus`, round the three.
  QWidget* NextPane(const QWidget* focus, bool forward) const;
  // The screen whose pane holds the widget; none outside the panes.
  QWidget* PaneScreenOf(const QWidget* widget) const;

  // The panes' widths as the splitter keeps them; they outlast the screens' being handed back.
  QByteArray Sizes() const;
  // Applied now or when the panes show next; text that is not the splitter's is ignored.
  void RestoreSizes(const QByteArray& sizes);

private:
  QWidget& window_;
  QSplitter* splitter_;
  QStackedWidget* page_;
  bool holds_ = false;
  QByteArray sizes_;
};

}  // namespace tw
