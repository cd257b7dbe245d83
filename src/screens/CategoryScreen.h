#pragma once

// The list of subscribed channels. For now a plain list of the channel titles of the categories the
// store shows, in title order.

#include <QWidget>

class QListWidget;

namespace tw {

class ChannelStore;

class CategoryScreen : public QWidget {
  Q_OBJECT

public:
  explicit CategoryScreen(QWidget* parent = nullptr);

  // Lists the channels of the shown categories; with `newChannelsOnly` only those with new items.
  void Fill(const ChannelStore& store, bool newChannelsOnly);
  void Empty();

private:
  QListWidget* list_;
};

}  // namespace tw
