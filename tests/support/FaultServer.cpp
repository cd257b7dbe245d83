/*
 * Listens on a loopback port and misbehaves towards each client in the one way chosen at
 * construction. An acceptor thread starts a further thread for every connection, which plays out
 * the fault and then closes the socket. Pauses and polls watch a stopping flag guarded by the
 * mutex. The destructor sets that flag and joins the acceptor before the connections, so that the
 * list of threads no longer grows while it is walked.
 */
#include "FaultServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tw::test {

namespace {

using namespace std::chrono_literals;

// At one byte a second this would take more than five hours; the reset comes after 10000 bytes.
constexpr std::size_t kBodySize = 20000;
// The trickled body takes 500 such blocks, a quarter of a second apart, so about two minutes.
constexpr std::size_t kTrickleBlock = 2000;
// Below the size limit of every kind of file.
constexpr std::size_t kTrickleSize = 1'000'000;
// Short enough that a stop is never waited for long.
constexpr int kPollMilliseconds = 50;

// The length is a promise the faults break, which lets a client tell a cut body from a complete
// one.
std::string Headers(std::size_t length) {
  return "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: " +
         std::to_string(length) + "\r\n\r\n";
}

}  // namespace

FaultServer::FaultServer(Fault fault) : fault_(fault) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Zeroed, so the port is 0 and bind picks a free one. The getsockname call below reads back
  // which.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    // The destructor does not run when a constructor throws, so the socket has to be closed here.
    if (listener_ >= 0) ::close(listener_);
    throw std::runtime_error("cannot bind a fault server");
  }
  port_ = ntohs(address.sin_port);
  // Started last, once the socket listens and the port is known.
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

FaultServer::~FaultServer() {
  {
    // Changing the flag under the lock keeps a thread in Pause from missing the wake-up between
    // its check and its sleep.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  acceptor_.join();
  // Only the acceptor adds connections, and it has ended.
  for (std::thread& connection : connections_) connection.join();
  ::close(listener_);
}

std::string FaultServer::Url(std::string_view path, std::string_view scheme) const {
  std::string url(scheme);
  url += "://127.0.0.1:";
  url += std::to_string(port_);
  url += path;
  return url;
}

void FaultServer::AcceptLoop() {
  while (!Stopping()) {
    pollfd waiting{listener_, POLLIN, 0};
    // Covers both a time-out and an error. The short wait lets the loop see a stop even if no
    // client ever comes.
    if (::poll(&waiting, 1, kPollMilliseconds) <= 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // Counted before the connection's thread starts, so a client that has received anything is
    // already in the count.
    ++accepted_;
    connections_.emplace_back([this, client] { Serve(client); });
  }
}

void FaultServer::Serve(int client) {
  // However the answer ends, the socket is closed in one place. For the reset, this close is what
  // sends it.
  Answer(client);
  ::close(client);
}

void FaultServer::Answer(int client) {
  switch (fault_) {
    case Fault::NeverAnswers:
      Pause(10min);
      return;
    case Fault::ResetsMidBody: {
      if (!ReadRequest(client) || !Send(client, Headers(kBodySize)) ||
          !Send(client, std::string(kBodySize / 2, 'x'))) {
        return;
      }
      // Lets the client take in the first half, so that it is cut with a part file open.
      if (!Pause(200ms)) return;
      // Closing with a zero linger sends a reset in place of the orderly end.
      const linger reset{1, 0};
      ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
      return;
    }
    case Fault::OneByteASecond:
      if (!ReadRequest(client) || !Send(client, Headers(kBodySize))) return;
      // A failed send ends the loop as well, so the thread does not go on once the client has
      // left.
      for (std::size_t sent = 0; sent < kBodySize && Send(client, "x"); ++sent) {
        if (!Pause(1s)) return;
      }
      return;
    case Fault::Trickles:
      if (!ReadRequest(client) || !Send(client, Headers(kTrickleSize))) return;
      for (std::size_t sent = 0; sent < kTrickleSize; sent += kTrickleBlock) {
        if (!Send(client, std::string(kTrickleBlock, 'x')) || !Pause(250ms)) return;
      }
      return;
  }
}

// Up to the empty line that ends the headers; false when the client went away first.
bool FaultServer::ReadRequest(int client) {
  std::string request;
  while (request.find("\r\n\r\n") == std::string::npos) {
    // Checked on each round, so a client that never completes its request cannot hold up the stop.
    if (Stopping()) return false;
    pollfd waiting{client, POLLIN, 0};
    if (::poll(&waiting, 1, kPollMilliseconds) <= 0) continue;
    char buffer[4096];
    const ssize_t received = ::recv(client, buffer, sizeof(buffer), 0);
    if (received <= 0) return false;
    request.append(buffer, static_cast<std::size_t>(received));
  }
  return true;
}

bool FaultServer::Send(int client, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
    // connection into an error instead of a signal that would end the test process.
    const ssize_t sent = ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool FaultServer::Pause(std::chrono::milliseconds length) {
  std::unique_lock lock(mutex_);
  // wait_for returns the flag's value, hence the negation. The flag is checked before sleeping, so
  // a pause begun after the stop returns false at once.
  return !wake_.wait_for(lock, length, [this] { return stopping_; });
}

bool FaultServer::Stopping() {
  const std::lock_guard lock(mutex_);
  return stopping_;
}

}  // namespace tw::test
