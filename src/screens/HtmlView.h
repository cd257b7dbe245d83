#pragma once

// The HTML pages of the welcome, headlines, item and story screens. Pages carry feed content, so
// the view never runs scripts, never fetches anything from the network and never navigates by
// itself: a followed link is reported to the owning screen (LinkClicked), and the shell decides
// what leaves the program. Pictures come from two places only: the owner answers the inline
// images of the program's own pages ("tw_podcast_image", "tw_logo.bmp"), and "file://" pictures
// are read from disk when they are image files inside the data folder the owner names.
//
// Left and Right, released while the page has nothing to scroll sideways, are reported as KeyPrev
// and KeyNext with the view's control id; on a wider page they only scroll it.

#include <QFont>
#include <QImage>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QVariant>
#include <filesystem>
#include <functional>

#include "PictureHandler.h"

namespace tw {

class HtmlView : public QTextBrowser {
  Q_OBJECT

public:
  // The picture for one of the program's inline images, asked for by the name the page gives; a
  // null image leaves the picture out.
  using InlineImageSource = std::function<QImage(const QString& name)>;

  explicit HtmlView(int controlId, QWidget* parent = nullptr);

  int ControlId() const { return controlId_; }
  void SetInlineImageSource(InlineImageSource source);
  // Local pictures are shown only from inside this folder; without one, none are.
  void SetDataFolder(const std::filesystem::path& folder);

  // Replaces the page; the new page starts at its top.
  void SetContent(const QString& html);
  // Text size from 0 (smallest) to 4 (largest), 2 being the normal size; anything else shows as 2.
  void SetZoom(int level);
  // Fit to screen: pictures wider than the view are scaled down to it. Without it they keep their
  // own size, and the page scrolls sideways when one is wider than the view. Lines always wrap at
  // the view's width.
  void SetShrink(bool on);
  bool Shrinks() const;
  // Font smoothing.
  void SetClearType(bool on);

signals:
  // The address as the page wrote it: a URL object would lose what the shell still needs to see,
  // such as a "tw_" prefix.
  void LinkClicked(const QString& address);
  void KeyPrev(int controlId);
  void KeyNext(int controlId);

protected:
  QVariant loadResource(int type, const QUrl& name) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void ApplyFont();
  QVariant LocalPicture(const QUrl& address) const;
  void FollowLink(const QUrl& address);

  int controlId_;
  PictureHandler* pictures_;
  InlineImageSource inlineImages_;
  std::filesystem::path dataFolder_;
  QFont baseFont_;
  int zoomLevel_ = 2;
  bool clearType_ = true;
  // The link a click or a key is activating, as written, while the browser handles the event.
  QString activatedHref_;
};

}  // namespace tw
