#pragma once

// The menus as Qt popups. A popup that a menu holds inside another (such as "Text Size") is built
// once and shared by every Menu popup that shows it, so that its state set on one screen is the
// state seen on the next.

#include <QObject>
#include <map>
#include <memory>

#include "MenuResources.h"

class QMenu;

namespace tw {

class MenuLibrary : public QObject {
  Q_OBJECT

public:
  explicit MenuLibrary(const MenuResources& resources, QObject* parent = nullptr);
  ~MenuLibrary() override;

  const MenuResources& Resources() const { return resources_; }

  // Appends the items of `popup` to `target`, at most 100: commands and separators as actions that
  // `target` owns, popups as the shared popup.
  void AppendItems(QMenu& target, const MenuItem& popup);

signals:
  // A command of any popup built here was chosen.
  void commandChosen(int command);

private:
  QMenu* SharedPopup(const MenuItem& popup);

  const MenuResources& resources_;
  // The resources live as long as the program, so their items can key the shared popups.
  std::map<const MenuItem*, std::unique_ptr<QMenu>> popups_;
};

}  // namespace tw
