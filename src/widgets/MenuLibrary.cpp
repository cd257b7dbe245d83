/*
 * Fills Qt menus from the menu resources and reports each chosen command through one signal,
 * commandChosen. Popups are built when first needed, then shared by the menus that name them;
 * filling one may build further popups inside it.
 */
#include "MenuLibrary.h"

#include <QAction>
#include <QMenu>
#include <cstddef>

#include "CommandKeys.h"

namespace tw {

namespace {

constexpr std::size_t kMostItems = 100;

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace

MenuLibrary::MenuLibrary(const MenuResources& resources, QObject* parent)
    : QObject(parent), resources_(resources) {}

MenuLibrary::~MenuLibrary() = default;

void MenuLibrary::AppendItems(QMenu& target, const MenuItem& popup) {
  // Separators and popups count towards the cap too; items beyond it are left out.
  for (std::size_t i = 0; i < popup.items.size() && i < kMostItems; ++i) {
    const MenuItem& item = popup.items[i];
    switch (item.kind) {
      case MenuItem::Kind::Separator:
        target.addSeparator();
        break;
      case MenuItem::Kind::Popup:
        // QMenu does not take ownership of a submenu added this way, so popups_ stays the owner
        // and one popup can hang in several menus.
        target.addMenu(SharedPopup(item));
        break;
      case MenuItem::Kind::Command: {
        QAction* action = target.addAction(ToQString(item.text));
        action->setData(item.command);
        action->setShortcuts(KeySequencesOf(resources_, item.command));
        // The window reads the keys itself, for the screen shown; the item only shows them.
        action->setShortcutContext(Qt::WidgetShortcut);
        const int command = item.command;
        connect(action, &QAction::triggered, this,
                [this, command] { emit commandChosen(command); });
        break;
      }
    }
  }
}

// Popups are known by the address of their resource item, so the items must stay where they are
// while the library is in use.
QMenu* MenuLibrary::SharedPopup(const MenuItem& popup) {
  auto& shared = popups_[&popup];
  if (!shared) {
    shared = std::make_unique<QMenu>(ToQString(popup.text));
    AppendItems(*shared, popup);
  }
  return shared.get();
}

}  // namespace tw
