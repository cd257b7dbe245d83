#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace tw::test {

// An HTTP or HTTPS server on 127.0.0.1 for one test, on a port the system picks. Routes are added
// to Routes() before Start(). The destructor releases handlers waiting in Hold, stops the server
// and joins its thread. The HTTPS server has a self-signed certificate made for this run, which
// no client trusts.
class LocalHttpServer {
public:
  enum class Kind { Http, HttpsSelfSigned };

  explicit LocalHttpServer(Kind kind = Kind::Http);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  httplib::Server& Routes() { return *server_; }
  void Start();
  int Port() const { return port_; }
  // "http://127.0.0.1:<port><path>"; another host name (such as "localhost") reaches the same
  // server under a different name.
  std::string Url(std::string_view path, std::string_view host = "127.0.0.1") const;
  // For a handler that must keep a client waiting: returns when the server is being stopped, or
  // after the limit at the latest.
  void Hold(std::chrono::milliseconds limit);

private:
  Kind kind_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
};

}  // namespace tw::test
