#pragma once

// "Properties" of one channel: its address, title, user name and password, the four
// offline-content flags and its update interval, with the time of its last update and the disk its
// offline files use. Done stores what the boxes show into the channel (in memory; the channels file
// gets it at the next save); Cancel changes nothing.

#include <cstdint>

#include "FullScreenDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tw {

class Channel;
class IntervalBox;

class ChannelPropertiesDialog : public FullScreenDialog {
  Q_OBJECT

public:
  // offlineBytes: what the files in the channel's folder take (OfflineFilesSize).
  ChannelPropertiesDialog(Channel& channel, const Platform& platform,
                          std::uintmax_t offlineBytes = 0, QWidget* owner = nullptr);

  void accept() override;

private:
  QWidget* BuildPage();
  void Fill();
  void ShowImagesClicked(bool checked);

  Channel& channel_;
  QLineEdit* url_;
  QLineEdit* title_;
  QLabel* updated_;
  QLabel* diskUse_;
  QLineEdit* userName_;
  QLineEdit* password_;
  QCheckBox* showImages_;
  QCheckBox* downloadImages_;
  QCheckBox* downloadStories_;
  QCheckBox* downloadPodcasts_;
  IntervalBox* interval_;
};

// Runs the dialog modally on the channel; always 1, however it ended.
int ShowChannelProperties(QWidget* owner, Channel& channel, const Platform& platform,
                          std::uintmax_t offlineBytes);

}  // namespace tw
