/*
 * Converts the key texts of the menu resources into Qt key sequences.
 */
#include "CommandKeys.h"

#include "MenuResources.h"

namespace tw {

// Portable text is read the same whatever the user's language, as in "Ctrl+S".
QKeySequence KeySequence(const std::string& keys) {
  return QKeySequence(QString::fromStdString(keys), QKeySequence::PortableText);
}

QList<QKeySequence> KeySequencesOf(const MenuResources& resources, int command) {
  QList<QKeySequence> sequences;
  for (const std::string& keys : resources.KeysOf(command)) sequences.push_back(KeySequence(keys));
  return sequences;
}

}  // namespace tw
