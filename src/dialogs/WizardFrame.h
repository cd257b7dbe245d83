#pragma once

// A modal, full-screen host for a dialog of several pages: it shows one page at a time, asks the
// current page where Back and Next lead and ends with Finish or Cancel. Smartphones get "Next" or
// "Finish" and "Cancel" on their soft keys; Pocket PCs and the desktop get a bold title strip at
// the top and "< Back", "Next >", "Finish" and "Cancel" buttons at the bottom. The frame knows
// nothing of what its pages edit.

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

#include "MenuLibrary.h"
#include "Platform.h"

class QPushButton;

namespace tw {

class SoftKeyBar;
class WizardPage;

class WizardFrame : public QDialog {
  Q_OBJECT

public:
  explicit WizardFrame(const Platform& platform, QWidget* parent = nullptr);
  ~WizardFrame() override;

  // Shown in the title strip, or as the caption on a Smartphone; cut at 519 characters.
  void SetTitle(const QString& title);
  QString Title() const { return title_; }
  // Appends a page; the frame owns it.
  void AddPage(std::unique_ptr<WizardPage> page);

  // Covers the parent's window (without a parent it keeps its size), shows page 0 and waits for
  // the user. True unless the wizard ended with Cancel.
  bool Run();

  // -1 until the first page is shown.
  int CurrentPage() const { return current_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  WizardPage* Page(int index) const;
  // Nothing for the current page or an index outside the list.
  void GoToPage(int index);
  // Back, Next, Finish or Cancel; other commands are ignored.
  void RunCommand(int command);
  // None on devices with buttons.
  SoftKeyBar* SoftKeys() const { return softKeys_; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  bool UsesSoftKeys() const;
  int QueryPrev() const;
  int QueryNext() const;
  QRect ClientRect() const;
  void Layout();
  void LayOutButtons(const QRect& client);
  void UpdateButtons();
  void UpdateSoftKeys(int next);
  void Back();
  void Next();
  void Finish();
  QPushButton* AddButton(const QString& text, int command);

  const Platform platform_;
  MenuLibrary menus_;
  QString title_;
  QFont boldFont_;
  int headerHeight_;
  int buttonStripHeight_;
  int headerMargin_;
  std::vector<WizardPage*> pages_;
  int current_ = -1;
  SoftKeyBar* softKeys_ = nullptr;
  QPushButton* cancel_;
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* finish_;
};

}  // namespace tw
