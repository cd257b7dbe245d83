#include "HtmlView.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

namespace tw {

namespace {

// Font scale of each text size; 2 is the font the view was made with.
constexpr std::array<double, 5> kZoomFactors{0.75, 0.875, 1.0, 1.25, 1.5};
constexpr int kNormalZoom = 2;
// A view starts at 0.875 of its base font until SetZoom is called with another level.
constexpr int kCreationZoom = 1;

bool IsInlineImageName(const QString& name) {
  return name.compare(QLatin1String("tw_podcast_image"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("tw_logo.bmp"), Qt::CaseInsensitive) == 0;
}

// An empty answer rather than none: given none, the document would go and read local files
// itself.
QVariant Nothing() { return QVariant(QByteArray()); }

// Compares whole path parts, not characters: "/data/feeds2/a.png" is not inside "/data/feeds",
// though the text begins the same. The folder does not count as inside itself. Both paths must be
// canonical, or ".." parts would mislead the comparison.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const auto [inFolder, inFile] =
      std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return inFolder == folder.end() && inFile != file.end();
}

}  // namespace

HtmlView::HtmlView(int controlId, QWidget* parent)
    : QTextBrowser(parent),
      controlId_(controlId),
      pictures_(new PictureHandler(this)),
      baseFont_(font()) {
  // With both settings off the browser only reports a click, and FollowLink decides what happens.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setUndoRedoEnabled(false);
  document()->documentLayout()->registerHandler(QTextFormat::ImageObject, pictures_);
  connect(this, &QTextBrowser::anchorClicked, this, &HtmlView::FollowLink);
  SetZoom(kCreationZoom);
}

void HtmlView::SetInlineImageSource(InlineImageSource source) { inlineImages_ = std::move(source); }

void HtmlView::SetDataFolder(const std::filesystem::path& folder) { dataFolder_ = folder; }

void HtmlView::SetContent(const QString& html) {
  setHtml(html);
  verticalScrollBar()->setValue(verticalScrollBar()->minimum());
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

void HtmlView::SetZoom(int level) {
  // Levels outside 0 to 4 fall back to 2, the unscaled font, so zoomLevel_ is always a valid index
  // for ApplyFont.
  zoomLevel_ = level >= 0 && level < static_cast<int>(kZoomFactors.size()) ? level : kNormalZoom;
  ApplyFont();
}

void HtmlView::SetShrink(bool on) {
  pictures_->SetFitToWidth(on);
  document()->markContentsDirty(0, document()->characterCount());
}

bool HtmlView::Shrinks() const { return pictures_->FitsToWidth(); }

void HtmlView::SetClearType(bool on) {
  clearType_ = on;
  ApplyFont();
}

QVariant HtmlView::loadResource(int type, const QUrl& name) {
  // Style sheets and other resources that are not images get the empty answer.
  if (type != QTextDocument::ImageResource) return Nothing();
  const QString source = name.toString();
  if (IsInlineImageName(source)) {
    const QImage picture = inlineImages_ ? inlineImages_(source) : QImage();
    return picture.isNull() ? Nothing() : QVariant(picture);
  }
  return LocalPicture(name);
}

// A page has no text cursor to move, so the keys that go to the start and the end of a document
// scroll there, as Home and End do.
void HtmlView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::MoveToStartOfDocument) ||
      event->matches(QKeySequence::MoveToEndOfDocument)) {
    verticalScrollBar()->triggerAction(event->matches(QKeySequence::MoveToStartOfDocument)
                                           ? QAbstractSlider::SliderToMinimum
                                           : QAbstractSlider::SliderToMaximum);
    event->accept();
    return;
  }
  activatedHref_ = textCursor().charFormat().anchorHref();
  QTextBrowser::keyPressEvent(event);
  activatedHref_.clear();
}

void HtmlView::keyReleaseEvent(QKeyEvent* event) {
  const QScrollBar* sideways = horizontalScrollBar();
  // Left and Right act as previous and next only when the page cannot scroll sideways. Releases
  // made by auto-repeat are skipped, so holding a key down gives one signal.
  if (!event->isAutoRepeat() && sideways->maximum() <= sideways->minimum()) {
    if (event->key() == Qt::Key_Left) emit KeyPrev(controlId_);
    if (event->key() == Qt::Key_Right) emit KeyNext(controlId_);
  }
  QTextBrowser::keyReleaseEvent(event);
}

void HtmlView::mouseReleaseEvent(QMouseEvent* event) {
  activatedHref_ = anchorAt(event->position().toPoint());
  QTextBrowser::mouseReleaseEvent(event);
  activatedHref_.clear();
}

void HtmlView::ApplyFont() {
  // Scaling starts from the base font each time, so repeated changes do not add up. A font is
  // sized in either pixels or points, and the one in use is scaled: 13 pixels at level 3 give
  // 16.25, rounded to 16.
  QFont font = baseFont_;
  const double factor = kZoomFactors[static_cast<std::size_t>(zoomLevel_)];
  if (baseFont_.pixelSize() > 0) {
    font.setPixelSize(std::max(1, qRound(baseFont_.pixelSize() * factor)));
  } else {
    font.setPointSizeF(baseFont_.pointSizeF() * factor);
  }
  font.setStyleStrategy(clearType_ ? QFont::PreferAntialias : QFont::NoAntialias);
  setFont(font);
}

// Feed pages point at pictures anywhere; only image files that a refresh stored in the data
// folder are shown, whatever links or ".." the address goes through.
QVariant HtmlView::LocalPicture(const QUrl& address) const {
  if (!address.isLocalFile() || dataFolder_.empty()) return Nothing();
  const QString localName = address.toLocalFile().replace(QLatin1Char('\\'), QLatin1Char('/'));
  std::error_code error;
  // Resolves links and ".." to the file's real place and fails if it does not exist, so the folder
  // test below sees where the file really is.
  const std::filesystem::path file =
      std::filesystem::canonical(QFile::encodeName(localName).toStdString(), error);
  if (error) return Nothing();
  // The folder is resolved in the same way; if it were itself reached through a link, its files
  // would otherwise not match it.
  const std::filesystem::path folder = std::filesystem::canonical(dataFolder_, error);
  if (error || !IsInside(file, folder) || !std::filesystem::is_regular_file(file, error)) {
    return Nothing();
  }
  QImageReader reader(QFile::decodeName(file.c_str()));
  const QImage picture = reader.read();
  return picture.isNull() ? Nothing() : QVariant(picture);
}

// A link to a place in the same page moves there; every other link is the owner's to follow.
void HtmlView::FollowLink(const QUrl& address) {
  // The browser may have resolved the address against the page's own, which would hide a leading
  // "#", so the address as written is preferred when one was noted.
  const QString href = activatedHref_.isEmpty() ? address.toString() : activatedHref_;
  if (href.startsWith(QLatin1Char('#'))) {
    scrollToAnchor(href.mid(1));
    return;
  }
  emit LinkClicked(href);
}

}  // namespace tw
