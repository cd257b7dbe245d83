/*
 * The constructor stores the result of its establish call and the destructor releases only on
 * true, so a failed attempt releases nothing.
 */
#include "ScopedDataConnection.h"

namespace tw {

ScopedDataConnection::ScopedDataConnection(DataConnection& connection, std::u16string_view address)
    : connection_(connection) {
  if (!IsDataConnected(connection_)) {
    establishedHere_ = EstablishDataConnection(address, &connection_);
  }
}

ScopedDataConnection::~ScopedDataConnection() {
  if (establishedHere_) ReleaseDataConnection(&connection_);
}

}  // namespace tw
