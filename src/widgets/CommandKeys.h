#pragma once

// The key table's keys as Qt reads them.

#include <QKeySequence>
#include <QList>
#include <string>

namespace tw {

class MenuResources;

QKeySequence KeySequence(const std::string& keys);
// Empty for a command without keys.
QList<QKeySequence> KeySequencesOf(const MenuResources& resources, int command);

}  // namespace tw
