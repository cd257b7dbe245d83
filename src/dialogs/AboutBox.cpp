/*
 * Builds the About box once in the constructor and fits it to its width afterwards. Both logos
 * exist from the start and ShowFittingLogo switches between them, while ElideDataFolder derives
 * the displayed path from the full text kept in dataFolderText_. The constructor chooses a logo
 * for the initial width; each resize to a non-empty size repeats that choice and shortens the
 * path.
 */
#include "AboutBox.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>

#include "BundledResources.h"
#include "CommandIds.h"
#include "DialogLabel.h"
#include "DialogPage.h"
#include "Resources.h"
#include "StorageLayout.h"

namespace tw {

namespace {

constexpr int kDesignedHeight = 105;
constexpr int kLargeLogoBitmap = 1051;
constexpr int kSmallLogoBitmap = 1054;
constexpr int kLineWidth = 128;
constexpr int kLineHeight = 8;

QLabel* NewLogo(int bitmap, QWidget& page) {
  auto* logo = new QLabel(&page);
  const QPixmap picture = QPixmap::fromImage(ResourceBitmap(bitmap));
  logo->setPixmap(picture);
  // As the phone's picture control, the banner takes its bitmap's own size at the top left.
  logo->setGeometry(QRect(QPoint(0, 0), picture.size()));
  return logo;
}

// The home folder is written "~", so that the path fits the line more often.
QString DataFolderText(const std::optional<std::filesystem::path>& folder) {
  if (!folder) return QStringLiteral("No data folder");
  const QString path = QString::fromStdString(folder->string());
  const QString home = QDir::homePath();
  // The slash in the comparison keeps /home/media from passing for a folder below /home/me. What
  // follows the home folder keeps its own slash, so /home/me/feeds reads "~/feeds".
  if (path.startsWith(home + '/')) return QStringLiteral("Data: ~") + path.mid(home.size());
  return QStringLiteral("Data: ") + path;
}

// A long path keeps its beginning, which tells the volume, and the data folder's own name.
QString ElidedPath(const QString& text, const QFontMetrics& metrics, int room) {
  if (metrics.horizontalAdvance(text) <= room) return text;
  // For "Data: ~/a/long/feeds" the tail is "/feeds", and only what stands before it is shortened,
  // to the room the tail leaves. The tail is never cut. A text without a slash is all tail and
  // stays whole.
  const QString tail = text.mid(text.lastIndexOf(QLatin1Char('/')));
  const QString head = text.left(text.size() - tail.size());
  return metrics.elidedText(head, Qt::ElideRight, room - metrics.horizontalAdvance(tail)) + tail;
}

}  // namespace

AboutBox::AboutBox(const std::optional<std::filesystem::path>& dataFolder, const Platform& platform,
                   QWidget* owner)
    : FullScreenDialog(QStringLiteral("About Tidewire"), kMenuBarAbout, SoftKeys::WherePhoneHasThem,
                       BackKey::ClosesDialog, platform, owner),
      dataFolderText_(DataFolderText(dataFolder)) {
  auto* page = new DialogPage(kDesignedHeight);
  largeLogo_ = NewLogo(kLargeLogoBitmap, *page);
  smallLogo_ = NewLogo(kSmallLogoBitmap, *page);
  const auto line = [page](QLabel* label, int top) {
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    page->Place(*label, QRect(0, top, kLineWidth, kLineHeight), Placement::Centred);
    return label;
  };
  line(NewDialogLabel(QString::fromStdU16String(ResourceString(StringId::ProgramTitle)),
                      LabelWeight::Bold),
       44)
      ->setObjectName(QStringLiteral("programName"));
  line(NewDialogLabel(QStringLiteral("version ") + QStringLiteral("2.0"), LabelWeight::Normal), 54)
      ->setObjectName(QStringLiteral("version"));
  line(NewDialogLabel(QStringLiteral("Offline news-feed reader"), LabelWeight::Normal), 68);
  line(NewDialogLabel(QStringLiteral("License: MIT"), LabelWeight::Normal), 81);
  // A path is longer than the other lines: it has the whole width.
  dataFolder_ = NewDialogLabel(dataFolderText_, LabelWeight::Normal);
  dataFolder_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  page->Place(*dataFolder_, QRect(0, 89, 0, kLineHeight), Placement::Stretched);
  dataFolder_->setObjectName(QStringLiteral("dataFolder"));
  // The tool tip keeps the full text, since the line itself may show a shortened one.
  dataFolder_->setToolTip(dataFolderText_);
  SetBody(page);
  ShowFittingLogo();
}

void AboutBox::resizeEvent(QResizeEvent* event) {
  FullScreenDialog::resizeEvent(event);
  // An empty size gives nothing to fit to, so the logo and the path stay as they are.
  if (event->size().isEmpty()) return;
  ShowFittingLogo();
  ElideDataFolder();
}

void AboutBox::ShowFittingLogo() {
  // One flag drives both banners, so that they never show together: they share the top left corner
  // and would overlap. A width of 220 shows the large one, 219 the small one.
  const bool large = width() >= kLargeLogoMinimumWidth;
  largeLogo_->setVisible(large);
  smallLogo_->setVisible(!large);
}

// Starts from the full text and not from what the label shows, so that a box that grows wider gets
// back what a narrower one cut away.
void AboutBox::ElideDataFolder() {
  dataFolder_->setText(ElidedPath(dataFolderText_, dataFolder_->fontMetrics(), width()));
}

void ShowAboutBox(QWidget* owner, const DialogContext& context) {
  AboutBox box(context.layout.DataFolder(), context.platform, owner);
  box.exec();
}

}  // namespace tw
