#pragma once

// Holds the data connection up for one piece of work (a refresh, a batch of downloads): brings it
// up when it is down and, at the end, releases it only when this piece was the one that brought
// it up. A connection found already up belongs to whoever established it and is left alone.

#include <string_view>

#include "DataConnection.h"

namespace tw {

class ScopedDataConnection {
public:
  ScopedDataConnection(DataConnection& connection, std::u16string_view address);
  ~ScopedDataConnection();
  ScopedDataConnection(const ScopedDataConnection&) = delete;
  ScopedDataConnection& operator=(const ScopedDataConnection&) = delete;

private:
  DataConnection& connection_;
  bool establishedHere_ = false;
};

}  // namespace tw
