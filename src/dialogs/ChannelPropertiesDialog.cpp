/*
 * Shows the settings of one channel and writes them back only when the dialog is accepted. The
 * constructor creates the controls, BuildPage lays them out on a scrolling page and Fill loads
 * them from the channel; accept copies them back, so closing the dialog in another way leaves the
 * channel as it was. The channel is held by reference and must outlive the dialog. The update time
 * and the disk use are for display and are not written back.
 */
#include "ChannelPropertiesDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include "Channel.h"
#include "ChannelTitle.h"
#include "CommandIds.h"
#include "DialogLabel.h"
#include "DialogPage.h"
#include "EditMenu.h"
#include "IntervalBox.h"
#include "Resources.h"
#include "Text.h"
#include "TypedAddress.h"

namespace tw {

namespace {

constexpr int kDesignedHeight = 274;
// Applies to the address and the title; the user name and the password are taken at full length.
constexpr std::size_t kTextLimit = 1039;

// A text the channel does not have shows as an empty box, just as an empty text does.
QString ToQString(const OptionalText& text) {
  return QString::fromStdU16String(text.value_or(u""));
}

// An empty box means the channel needs no credentials: nothing is sent and nothing is kept.
OptionalText Credential(const QLineEdit& edit) {
  if (edit.text().isEmpty()) return std::nullopt;
  return edit.text().toStdU16String();
}

QLineEdit* NewEdit(const char* name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromLatin1(name));
  InstallEditMenu(*edit);
  return edit;
}

QCheckBox* NewCheckBox(const QString& text, const char* name) {
  auto* box = new QCheckBox(text);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// Kilobytes below a megabyte, rounded up so that a small file never reads as none; megabytes
// with one decimal above.
std::u16string DiskUseWords(std::uintmax_t bytes) {
  constexpr std::uintmax_t kKilobyte = 1024;
  constexpr std::uintmax_t kMegabyte = 1024 * kKilobyte;
  if (bytes < kMegabyte) {
    // Adding 1023 before the division rounds up: 1 and 1024 bytes give 1, 1025 give 2, and 0 stays
    // 0. The last byte count below a megabyte reads as 1024.
    const std::uintmax_t kilobytes = (bytes + kKilobyte - 1) / kKilobyte;
    return ResourceString(StringId::SizeInKilobytes, ToWide(std::to_string(kilobytes)));
  }
  // Counts tenths of a megabyte in whole numbers, with half a megabyte added to round to the
  // nearest tenth: 1,630,000 bytes give 16,824,288 / 1,048,576 = 16, shown as 1.6.
  const std::uintmax_t tenths = (bytes * 10 + kMegabyte / 2) / kMegabyte;
  const std::string number = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
  return ResourceString(StringId::SizeInMegabytes, ToWide(number));
}

}  // namespace

ChannelPropertiesDialog::ChannelPropertiesDialog(Channel& channel, const Platform& platform,
                                                 std::uintmax_t offlineBytes, QWidget* owner)
    : FullScreenDialog(QStringLiteral("Properties"), kMenuDialog, SoftKeys::WherePhoneHasThem,
                       BackKey::ErasesInFocusedControl, platform, owner),
      channel_(channel),
      url_(NewEdit("channelUrl")),
      title_(NewEdit("channelTitle")),
      updated_(NewDialogLabel(QString(), LabelWeight::Normal)),
      diskUse_(NewDialogLabel(QString::fromStdU16String(ResourceString(StringId::OfflineFilesUse,
                                                                       DiskUseWords(offlineBytes))),
                              LabelWeight::Normal)),
      userName_(NewEdit("userName")),
      password_(NewEdit("password")),
      showImages_(NewCheckBox(QStringLiteral("Show Embedded images"), "showEmbeddedImages")),
      downloadImages_(
          NewCheckBox(QStringLiteral("Pre-download Embedded images"), "downloadEmbeddedImages")),
      downloadStories_(NewCheckBox(QStringLiteral("Pre-download Stories"), "downloadStories")),
      downloadPodcasts_(NewCheckBox(QStringLiteral("Pre-download Podcasts"), "downloadPodcasts")),
      interval_(new IntervalBox(IntervalBox::Kind::Channel)) {
  updated_->setObjectName(QStringLiteral("lastUpdated"));
  diskUse_->setObjectName(QStringLiteral("offlineFilesUse"));
  password_->setEchoMode(QLineEdit::Password);
  // Connected to clicked, which setChecked does not emit, so Fill can load both image boxes
  // without the second being set to match the first.
  connect(showImages_, &QCheckBox::clicked, this, &ChannelPropertiesDialog::ShowImagesClicked);

  // The dialog is taller than a phone's screen, so it scrolls; it is never wider than the screen.
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The page follows the width of the viewport instead of keeping its own, since without a
  // horizontal bar nothing beyond the edge could be reached.
  scroll->setWidgetResizable(true);
  scroll->setWidget(BuildPage());
  SetBody(scroll);
  Fill();
  url_->setFocus();
}

// Lays the rows out from top to bottom in design units: captions keep their designed width, the
// other controls stretch. The last row ends at 256 + 14 = 270, 4 units above the designed height
// of 274, so a further row means moving those below it and raising kDesignedHeight.
QWidget* ChannelPropertiesDialog::BuildPage() {
  auto* page = new DialogPage(kDesignedHeight);
  const auto label = [page](const char* text, const QRect& designed) {
    page->Place(*NewDialogLabel(QString::fromLatin1(text), LabelWeight::Bold), designed,
                Placement::AsDesigned);
  };
  label("Channel URL:", QRect(4, 8, 140, 12));
  page->Place(*url_, QRect(4, 24, 140, 14), Placement::Stretched);
  label("Channel Title:", QRect(4, 44, 140, 12));
  page->Place(*title_, QRect(4, 60, 140, 14), Placement::Stretched);
  label("Last Updated:", QRect(4, 80, 140, 12));
  // A line of text is as tall as 8 units, so the date stands 4 units higher than the edit boxes
  // under their captions do: at 96 it would touch "User Name:".
  page->Place(*updated_, QRect(4, 92, 140, 8), Placement::Stretched);
  label("User Name:", QRect(4, 104, 140, 12));
  page->Place(*userName_, QRect(4, 120, 140, 14), Placement::Stretched);
  label("Password:", QRect(4, 140, 140, 12));
  page->Place(*password_, QRect(4, 156, 140, 14), Placement::Stretched);
  page->Place(*showImages_, QRect(4, 176, 140, 10), Placement::Stretched);
  // Set in by 12 units to show that it depends on the box above; 16 + 128 ends at 144, as 4 + 140
  // does for the others.
  page->Place(*downloadImages_, QRect(16, 188, 128, 10), Placement::Stretched);
  page->Place(*downloadStories_, QRect(4, 200, 140, 10), Placement::Stretched);
  page->Place(*downloadPodcasts_, QRect(4, 212, 140, 10), Placement::Stretched);
  page->Place(*diskUse_, QRect(4, 228, 140, 8), Placement::Stretched);
  page->Place(
      *NewDialogLabel(QString::fromStdU16String(ResourceString(StringId::UpdateIntervalLabel)),
                      LabelWeight::Bold),
      QRect(4, 240, 140, 12), Placement::AsDesigned);
  page->Place(*interval_, QRect(4, 256, 140, 14), Placement::Stretched);
  return page;
}

void ChannelPropertiesDialog::Fill() {
  url_->setText(ToQString(channel_.xmlUrl));
  title_->setText(ToQString(channel_.title));
  updated_->setText(QString::fromStdU16String(channel_.updateTime.FormatDisplayWide()));
  userName_->setText(ToQString(channel_.userName));
  password_->setText(ToQString(channel_.password));
  showImages_->setChecked(channel_.showEmbedImages);
  // The stored choice is shown even when images are off and the box is disabled; accept then
  // stores it as off.
  downloadImages_->setChecked(channel_.dwnldEmbedImages);
  // Images that are not shown are not fetched either, so the box only counts beside the first.
  downloadImages_->setEnabled(channel_.showEmbedImages);
  downloadStories_->setChecked(channel_.dwnldStories);
  downloadPodcasts_->setChecked(channel_.dwnldPodcasts);
  interval_->SetInterval(channel_.updateValue, channel_.updateUnit);
}

// Ticking the first box ticks the second as well, and clearing it clears both. To show images
// without downloading them ahead, the user clears the second box afterwards.
void ChannelPropertiesDialog::ShowImagesClicked(bool checked) {
  downloadImages_->setEnabled(checked);
  downloadImages_->setChecked(checked);
}

void ChannelPropertiesDialog::accept() {
  // The cut comes last, so the limit holds for the address as TypedFeedAddress returns it and not
  // for the typed text.
  channel_.xmlUrl = CopyText(TypedFeedAddress(url_->text().toStdU16String()), kTextLimit);
  const std::u16string title = title_->text().toStdU16String();
  // A title of blanks alone counts as empty, while any other keeps its blanks. FallbackTitle gets
  // a channel that already carries the new address, because xmlUrl is assigned first.
  channel_.title = CopyText(TrimSpace(title).empty() ? FallbackTitle(channel_) : title, kTextLimit);
  channel_.userName = Credential(*userName_);
  // The password goes through the channel's own method instead of being assigned like the other
  // fields; an emptied box passes none.
  channel_.TakeTypedPassword(Credential(*password_));
  channel_.showEmbedImages = showImages_->isChecked();
  // Both boxes are asked, because the second can be disabled and still ticked when the channel was
  // loaded that way.
  channel_.dwnldEmbedImages = showImages_->isChecked() && downloadImages_->isChecked();
  channel_.dwnldStories = downloadStories_->isChecked();
  channel_.dwnldPodcasts = downloadPodcasts_->isChecked();
  channel_.updateValue = interval_->Value();
  channel_.updateUnit = interval_->Unit();
  // Comes last, so that the channel holds all the new values when the dialog ends and exec returns
  // to the caller.
  FullScreenDialog::accept();
}

// Returns once the dialog is closed. The result is 1 whether it was accepted or cancelled, so it
// does not tell if the channel was changed.
int ShowChannelProperties(QWidget* owner, Channel& channel, const Platform& platform,
                          std::uintmax_t offlineBytes) {
  ChannelPropertiesDialog dialog(channel, platform, offlineBytes, owner);
  dialog.exec();
  return 1;
}

}  // namespace tw
