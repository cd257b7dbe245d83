#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tw::test {

// A server on 127.0.0.1, on a port the system picks, that misbehaves at the level of the socket,
// where an HTTP server library always behaves: every connection it accepts gets the same fault,
// on a thread of its own. It listens from construction on; the destructor wakes every connection,
// closes it and joins its thread.
class FaultServer {
public:
  enum class Fault {
    // Takes the connection and then neither reads nor sends a thing.
    NeverAnswers,
    // Reads the request, answers 200 with a length, sends half of the body and resets the
    // connection.
    ResetsMidBody,
    // Reads the request, answers 200 with a length, and sends the body one byte a second.
    OneByteASecond,
    // Reads the request, answers 200 with a length of a megabyte, and sends it 2000 bytes
    // every quarter of a second: steady enough for every time-out, and without end for a test.
    Trickles,
  };

  explicit FaultServer(Fault fault);
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  int Port() const { return port_; }
  // "<scheme>://127.0.0.1:<port><path>"; an https address gets the fault in place of the TLS
  // handshake.
  std::string Url(std::string_view path, std::string_view scheme = "http") const;
  int Accepted() const { return accepted_; }

private:
  void AcceptLoop();
  void Serve(int client);
  void Answer(int client);
  bool ReadRequest(int client);
  bool Send(int client, std::string_view bytes);
  // False once the server is being stopped: the wait ends early then.
  bool Pause(std::chrono::milliseconds length);
  bool Stopping();

  const Fault fault_;
  int listener_ = -1;
  int port_ = -1;
  std::atomic<int> accepted_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace tw::test
