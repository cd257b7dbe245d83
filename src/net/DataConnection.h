#pragma once

// The device's data connection, one process-wide object that every transfer and thread shares,
// so implementations must be safe to call from several threads at once. Whoever finds it down
// may bring it up; only whoever brought it up takes it down again (ScopedDataConnection keeps
// that rule). A desktop is always online: AlwaysOnDataConnection.

#include <string_view>

namespace tw {

class DataConnection {
public:
  virtual ~DataConnection() = default;

  virtual bool IsConnected() = 0;
  // Brings up a connection to the network that serves the address; true when it is up.
  virtual bool Establish(std::u16string_view address) = 0;
  // Takes the connection down; true when it was released.
  virtual bool Release() = 0;
};

class AlwaysOnDataConnection final : public DataConnection {
public:
  bool IsConnected() override { return true; }
  bool Establish(std::u16string_view) override { return true; }
  bool Release() override { return true; }
};

bool IsDataConnected(DataConnection& connection);
// With an empty address a fixed internet address stands in, so that the connection reaches the
// internet rather than some local network. False without a connection object.
bool EstablishDataConnection(std::u16string_view address, DataConnection* connection);
bool ReleaseDataConnection(DataConnection* connection);

}  // namespace tw
