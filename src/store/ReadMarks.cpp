/*
 * Reads a stored feed into a temporary channel, marks its items there and writes their state back.
 */
#include "ReadMarks.h"

#include <new>

#include "StoredFeed.h"

namespace tw {

bool MarkStoredFeed(Channel& channel, const std::filesystem::path& storedFeed, bool read) {
  try {
    Channel marked;
    marked.ID = channel.ID;
    if (!ReadStoredFeed(marked, storedFeed)) return false;
    marked.MarkAllItems(read);
    if (!WriteItemState(marked, storedFeed)) return false;
    // Reached only after the write succeeded, so the counts never run ahead of the file.
    channel.SetItemCount(marked.ItemCount());
    channel.SetNewItemCount(marked.NewItemCount());
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace tw
