/*
 * Runs a modal dialog that shows one page of a set at a time. Button clicks, soft keys, menu
 * choices, commands posted by a page and Enter all end in RunCommand, which moves to the page that
 * the current one names or closes the dialog. GoToPage changes the page: it lets the old one store
 * its input before the new one is shown, then lays out the window and refreshes the buttons. Pages
 * have to be added before Run. A Smartphone has a soft key bar in place of the header and the push
 * buttons.
 */
#include "WizardFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "CommandIds.h"
#include "DialogUnits.h"
#include "EditMenu.h"
#include "SoftKeyBar.h"
#include "WizardPage.h"

namespace tw {

namespace {

constexpr int kTitleLimit = 519;
constexpr QSize kDefaultSize(480, 640);
const QColor kHeaderTextColour(0, 0, 156);
const QColor kHeaderLineColour(0, 0, 0);

// The buttons of the frame's dialog, in dialog units.
struct ButtonPlace {
  int x;
  int width;
};
constexpr ButtonPlace kCancelPlace{12, 32};
constexpr ButtonPlace kBackPlace{56, 32};
constexpr ButtonPlace kNextPlace{92, 32};
constexpr int kFinishWidth = 28;
constexpr int kButtonTop = 136;
constexpr int kButtonHeight = 14;

}  // namespace

WizardFrame::WizardFrame(const Platform& platform, QWidget* parent)
    : QDialog(parent),
      platform_(platform),
      menus_(MenuResources::Embedded()),
      cancel_(AddButton(QStringLiteral("Cancel"), kWizardCancel)),
      back_(AddButton(QStringLiteral("< Back"), kWizardBack)),
      next_(AddButton(QStringLiteral("Next >"), kWizardNext)),
      finish_(AddButton(QStringLiteral("Finish"), kWizardFinish)) {
  setModal(true);
  resize(kDefaultSize);
  next_->setDefault(true);
  boldFont_ = font();
  boldFont_.setBold(true);
  // The phone's sizes suit its standard dialog font; they grow with a larger one.
  const DialogUnits units(font());
  const bool smartphone = platform_.IsSmartphone;
  headerHeight_ = smartphone ? 0 : units.ScaledPixels(25);
  buttonStripHeight_ = smartphone ? 0 : units.ScaledPixels(42);
  headerMargin_ = smartphone ? 0 : units.ScaledPixels(8);
  // Menu choices take the same road as button clicks; RunCommand ignores commands it does not
  // know.
  connect(&menus_, &MenuLibrary::commandChosen, this, &WizardFrame::RunCommand);
}

WizardFrame::~WizardFrame() = default;

QPushButton* WizardFrame::AddButton(const QString& text, int command) {
  auto* button = new QPushButton(text, this);
  connect(button, &QPushButton::clicked, this, [this, command] { RunCommand(command); });
  return button;
}

void WizardFrame::SetTitle(const QString& title) {
  title_ = title.left(kTitleLimit);
  setWindowTitle(title_);
  update();
}

void WizardFrame::AddPage(std::unique_ptr<WizardPage> page) {
  // setParent() makes the frame the page's owner, so pages_ holds plain pointers and deletes
  // nothing.
  WizardPage* added = page.release();
  added->setParent(this);
  added->hide();
  // Queued, so that a page may post a command from inside an event handler and have that handler
  // finish before the page is left and hidden.
  connect(added, &WizardPage::commandPosted, this, &WizardFrame::RunCommand, Qt::QueuedConnection);
  pages_.push_back(added);
}

WizardPage* WizardFrame::Page(int index) const {
  // An index out of range gives no page, and so does the -1 with which a page says there is no way
  // on.
  return index >= 0 && index < PageCount() ? pages_[index] : nullptr;
}

bool WizardFrame::Run() {
  // Covers the window it was opened from, in place of the default size.
  if (QWidget* owner = parentWidget()) setGeometry(owner->window()->geometry());
  // Pages added after this point would get no edit menus.
  for (WizardPage* page : pages_) AttachEditMenus(*page);
  GoToPage(0);
  return exec() == QDialog::Accepted;
}

void WizardFrame::GoToPage(int index) {
  WizardPage* shown = Page(index);
  // This also ends Back and Next where the query gave -1.
  if (index == current_ || !shown) return;
  // PageLeave comes first, as the next page's PageShow may read what it stored in the data the
  // pages share.
  if (WizardPage* left = Page(current_)) left->PageLeave();
  current_ = index;
  for (WizardPage* page : pages_) page->setVisible(page == shown);
  shown->PageShow();
  Layout();
  UpdateButtons();
}

void WizardFrame::RunCommand(int command) {
  switch (command) {
    case kWizardBack:
      Back();
      break;
    case kWizardNext:
      Next();
      break;
    case kWizardFinish:
    case kWizardFinishOk:
      Finish();
      break;
    case kWizardCancel:
      // The page being edited stores nothing.
      reject();
      break;
    default:
      break;
  }
}

int WizardFrame::QueryPrev() const {
  const WizardPage* page = Page(current_);
  return page ? page->QueryPrev(current_) : -1;
}

int WizardFrame::QueryNext() const {
  const WizardPage* page = Page(current_);
  return page ? page->QueryNext(current_) : -1;
}

void WizardFrame::Back() { GoToPage(QueryPrev()); }

void WizardFrame::Next() { GoToPage(QueryNext()); }

void WizardFrame::Finish() {
  // The last page is left without GoToPage, so its input has to be stored here before the dialog
  // closes.
  if (WizardPage* page = Page(current_)) page->PageLeave();
  accept();
}

// A desktop has room for the buttons, and Back among them saves starting again after a wrong
// choice of method.
bool WizardFrame::UsesSoftKeys() const { return platform_.IsSmartphone; }

void WizardFrame::UpdateButtons() {
  const int prev = QueryPrev();
  const int next = QueryNext();
  if (UsesSoftKeys()) {
    UpdateSoftKeys(next);
    return;
  }
  // A next of -1 marks the last page, which swaps Next for Finish; Back stays in its place and is
  // only greyed.
  back_->setEnabled(prev != -1);
  next_->setEnabled(next != -1);
  next_->setVisible(next != -1);
  finish_->setEnabled(next == -1);
  finish_->setVisible(next == -1);
  QPushButton* onward = next == -1 ? finish_ : next_;
  // A desktop user types into the page straight away; Enter still goes on.
  if (platform_.PlatformKind == PlatformKind::Desktop) {
    onward->setDefault(true);
  } else {
    onward->setFocus();
  }
}

void WizardFrame::UpdateSoftKeys(int next) {
  if (softKeys_) {
    // The bar may be the one whose key brought us here.
    softKeys_->hide();
    softKeys_->deleteLater();
  }
  softKeys_ =
      SoftKeyBar::Create(next != -1 ? kMenuBarWizardNext : kMenuBarWizardFinish, menus_, this);
  if (!softKeys_) return;
  connect(softKeys_, &SoftKeyBar::commandChosen, this, &WizardFrame::RunCommand);
  softKeys_->show();
  // GoToPage laid the page out before this bar existed; now ClientRect can leave out its height.
  Layout();
}

QRect WizardFrame::ClientRect() const {
  const int barHeight = softKeys_ ? softKeys_->sizeHint().height() : 0;
  return QRect(0, 0, width(), std::max(0, height() - barHeight));
}

void WizardFrame::Layout() {
  const QRect client = ClientRect();
  if (softKeys_) softKeys_->setGeometry(0, client.height(), width(), height() - client.height());
  // QRect's corner points are inclusive. In a client 640 high with a header of 25 and a strip of
  // 42, the header line is row 25 and the page runs from row 26 to 596, leaving row 597 free above
  // the strip at 598.
  const QRect pageRect =
      platform_.IsSmartphone
          ? client
          : QRect(QPoint(client.left(), client.top() + headerHeight_ + 1),
                  QPoint(client.right(), client.bottom() - buttonStripHeight_ - 1));
  for (int index = 0; index < PageCount(); ++index) {
    pages_[index]->setGeometry(index == current_ ? pageRect : QRect(0, 0, 0, 0));
  }
  if (UsesSoftKeys()) {
    for (QPushButton* button : {cancel_, back_, next_, finish_}) button->hide();
    return;
  }
  LayOutButtons(client);
}

// The row from the left of "Cancel" to the right of "Next >" keeps the dialog's spacing and is
// centred in the strip; "Finish" takes the place of "Next >", only one of the two being shown.
void WizardFrame::LayOutButtons(const QRect& client) {
  const DialogUnits units(font());
  const auto place = [&](int x, int width) {
    return units.Rect(x, kButtonTop, width, kButtonHeight);
  };
  const QRect cancel = place(kCancelPlace.x, kCancelPlace.width);
  const QRect back = place(kBackPlace.x, kBackPlace.width);
  const QRect next = place(kNextPlace.x, kNextPlace.width);
  const QRect finish = place(kNextPlace.x, kFinishWidth);
  // In dialog units the row is 112 wide, from 12 to 92 + 32 = 124. right() is the last pixel
  // inside, hence the 1.
  const int rowWidth = next.right() + 1 - cancel.left();
  const int left = client.left();
  const int right = client.right() + 1;
  const int bottom = client.bottom() + 1;
  // In a client 480 pixels wide, a row of 224 starts at 128.
  const int x = (left + right - rowWidth) / 2;
  const int y = bottom - buttonStripHeight_ + (buttonStripHeight_ - cancel.height()) / 2;
  const auto move = [&](QPushButton* button, const QRect& from) {
    // Only the distance from Cancel counts, so the gaps stay the same wherever the row starts.
    button->setGeometry(x + from.left() - cancel.left(), y, from.width(), from.height());
  };
  move(cancel_, cancel);
  move(back_, back);
  move(next_, next);
  move(finish_, finish);
  // Next and Finish are left out, as UpdateButtons decides which of them shows.
  cancel_->show();
  back_->show();
}

void WizardFrame::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (platform_.IsSmartphone) return;
  const QRect client = ClientRect();
  QPainter painter(this);
  const QRect strip(QPoint(client.left() + headerMargin_, client.top()),
                    QPoint(client.right() - headerMargin_, client.top() + headerHeight_ - 1));
  painter.setFont(boldFont_);
  painter.setPen(kHeaderTextColour);
  painter.drawText(strip, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title_);
  painter.setPen(kHeaderLineColour);
  painter.drawLine(client.left(), client.top() + headerHeight_, client.right(),
                   client.top() + headerHeight_);
}

void WizardFrame::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Layout();
}

// Enter and Escape that no control took. A Smartphone's Back key deletes a character in the box
// that has the focus and never leaves the wizard; elsewhere Escape cancels.
void WizardFrame::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
      // Taken here instead of through QDialog's default button, so Enter also works where soft
      // keys replace the buttons.
      RunCommand(QueryNext() != -1 ? kWizardNext : kWizardFinish);
      return;
    case Qt::Key_Escape:
      if (!platform_.IsSmartphone) {
        RunCommand(kWizardCancel);
      } else if (QWidget* focus = focusWidget()) {
        // The events live on the stack, which sendEvent allows because it delivers at once and
        // takes no ownership. A Backspace that comes back here unused goes to QDialog, not round
        // again.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
        QApplication::sendEvent(focus, &release);
      }
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace tw
