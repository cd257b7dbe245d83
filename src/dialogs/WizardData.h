#pragma once

// What the pages of the add-channel wizard share for one run: the way chosen, the channels read
// from the catalog or a file, those ticked in the tree, and a typed address and title.

#include <filesystem>
#include <string>

#include "Category.h"

namespace tw {

enum class AddMethod { Catalog = 0, Address = 1, OpmlFile = 2 };

struct WizardData {
  AddMethod method = AddMethod::Catalog;
  // As the catalog or the chosen file holds them.
  CategoryList parsed;
  // For each category of the tree with ticked channels, one of the same name with just those, in
  // tree order. The channels are shared with `parsed`; adding them to the store copies them.
  CategoryList chosen;
  std::u16string address;
  std::u16string title;
  // The tree shows the built-in catalog, else the file at `opmlPath`.
  bool sourceIsCatalog = true;
  std::filesystem::path opmlPath;
};

}  // namespace tw
