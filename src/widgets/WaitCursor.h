#pragma once

// Shows the wait cursor for one scope; the cursor shown before comes back at its end, also when
// scopes nest.

namespace tw {

class WaitCursor {
public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace tw
