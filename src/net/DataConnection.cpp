/*
 * Forwards to the shared connection object, answering false for a null pointer and filling in an
 * address when the caller gives none.
 */
#include "DataConnection.h"

namespace tw {

namespace {

// A view of a literal, valid for the whole run.
constexpr std::u16string_view kPlaceholderAddress = u"http://www.example.com/";

}  // namespace

bool IsDataConnected(DataConnection& connection) { return connection.IsConnected(); }

bool EstablishDataConnection(std::u16string_view address, DataConnection* connection) {
  if (connection == nullptr) return false;
  return connection->Establish(address.empty() ? kPlaceholderAddress : address);
}

bool ReleaseDataConnection(DataConnection* connection) {
  return connection != nullptr && connection->Release();
}

}  // namespace tw
