/*
 * Moves the reading screens between the window and a three-pane splitter. The stored option and
 * the width decide which arrangement shows; Take then fills the panes and Release empties them,
 * and holds_ makes a repeated call of either do nothing. Between a Release and the next Take the
 * splitter's state waits in sizes_. Finding a pane relies on the order in which Take inserts the
 * screens.
 */
#include "WideLayout.h"

#include <QSplitter>
#include <QStackedWidget>
#include <array>

namespace tw {

namespace {

constexpr int kSideBySideFrom = 900;
constexpr int kOneScreenBelow = 860;
constexpr int kWideDisplayFrom = 1000;
// The page wants the most room, the channel names the least.
constexpr std::array<int, 3> kPaneStretch = {1, 2, 3};
constexpr int kStretchTotal = 6;

}  // namespace

ViewLayout ViewLayoutOf(std::uint32_t option) {
  switch (option) {
    case 1:
      return ViewLayout::OneScreen;
    case 2:
      return ViewLayout::SideBySide;
    default:
      return ViewLayout::Automatic;
  }
}

bool ShowsSideBySide(ViewLayout choice, int width, bool sideBySideNow) {
  switch (choice) {
    case ViewLayout::OneScreen:
      return false;
    case ViewLayout::SideBySide:
      return true;
    case ViewLayout::Automatic:
      break;
  }
  // The current arrangement picks the threshold: at 880 pixels panes that show stay and a single
  // screen stays too, while 859 ends the panes and 900 brings them.
  return width >= (sideBySideNow ? kOneScreenBelow : kSideBySideFrom);
}

bool WideDisplay(int availableWidth) { return availableWidth >= kWideDisplayFrom; }

WideLayout::WideLayout(QWidget& window)
    : window_(window), splitter_(new QSplitter(Qt::Horizontal, &window)), page_(new QStackedWidget) {
  splitter_->setChildrenCollapsible(false);
  splitter_->addWidget(page_);
  splitter_->hide();
}

void WideLayout::Take(QWidget& category, QWidget& headlines, QWidget& item, QWidget& story) {
  if (holds_) return;
  holds_ = true;
  // Inserting at 0 and 1 pushes page_, in the splitter since construction, to 2; kPaneStretch,
  // Release and NextPane count on these places.
  splitter_->insertWidget(0, &category);
  splitter_->insertWidget(1, &headlines);
  page_->addWidget(&item);
  page_->addWidget(&story);
  for (int pane = 0; pane < splitter_->count(); ++pane) {
    splitter_->setStretchFactor(pane, kPaneStretch[static_cast<std::size_t>(pane)]);
    splitter_->widget(pane)->show();
  }
  item.show();
  story.show();
  if (sizes_.isEmpty() || !splitter_->restoreState(sizes_)) {
    // The screens come in at the sizes one-screen showing left them; the stretch decides instead.
    const int width = window_.width();
    QList<int> sizes;
    // A window 1200 wide gives 200, 400 and 600.
    for (const int stretch : kPaneStretch) sizes.push_back(width * stretch / kStretchTotal);
    splitter_->setSizes(sizes);
  }
  splitter_->show();
}

void WideLayout::Release() {
  if (!holds_) return;
  holds_ = false;
  // Saved while all three panes are still there; once the screens have left, the state would
  // describe the page pane alone.
  sizes_ = splitter_->saveState();
  splitter_->hide();
  // All four are collected before the first is moved, since setParent takes a screen out of its
  // container and shifts the places of those behind it.
  const std::array<QWidget*, 4> screens = {splitter_->widget(0), splitter_->widget(1),
                                           page_->widget(0), page_->widget(1)};
  for (QWidget* screen : screens) {
    screen->hide();
    screen->setParent(&window_);
  }
}

void WideLayout::ShowPage(QWidget& page) { page_->setCurrentWidget(&page); }

QWidget* WideLayout::Page() const { return page_->currentWidget(); }

QWidget* WideLayout::PaneScreenOf(const QWidget* widget) const {
  if (!holds_) return nullptr;
  // Climbs from the widget to the direct child of the splitter or the stack; running out of
  // parents means that it lies outside the panes.
  for (const QWidget* shown = widget; shown; shown = shown->parentWidget()) {
    if (shown == page_) return page_->currentWidget();
    const QWidget* parent = shown->parentWidget();
    if (parent == splitter_ || parent == page_) return const_cast<QWidget*>(shown);
  }
  return nullptr;
}

QWidget* WideLayout::NextPane(const QWidget* focus, bool forward) const {
  if (!holds_) return nullptr;
  const std::array<QWidget*, 3> panes = {splitter_->widget(0), splitter_->widget(1), Page()};
  const QWidget* current = PaneScreenOf(focus);
  int index = 0;
  while (index < 3 && panes[static_cast<std::size_t>(index)] != current) ++index;
  // Focus outside the panes starts at the first one, in either direction.
  if (index == 3) return panes[0];
  // Adding 2 modulo 3 is a step back without a negative index: from pane 0 it gives 2.
  const int next = (index + (forward ? 1 : 2)) % 3;
  return panes[static_cast<std::size_t>(next)];
}

QByteArray WideLayout::Sizes() const { return holds_ ? splitter_->saveState() : sizes_; }

void WideLayout::RestoreSizes(const QByteArray& sizes) {
  sizes_ = sizes;
  if (holds_) splitter_->restoreState(sizes);
}

}  // namespace tw
