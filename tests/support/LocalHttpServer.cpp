#include "LocalHttpServer.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <stdexcept>

namespace tw::test {

namespace {

struct X509Free {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

// A certificate for "127.0.0.1", valid for an hour and signed by its own key.
std::unique_ptr<httplib::Server> MakeSelfSignedServer() {
  std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
  std::unique_ptr<X509, X509Free> certificate(X509_new());
  if (!key || !certificate) throw std::runtime_error("cannot make a test certificate");
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
  X509_set_pubkey(certificate.get(), key.get());
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(certificate.get(), name);
  if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0) {
    throw std::runtime_error("cannot sign the test certificate");
  }
  // The server takes its own references to both.
  return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

}  // namespace

LocalHttpServer::LocalHttpServer(Kind kind)
    : kind_(kind),
      server_(kind == Kind::Http ? std::make_unique<httplib::Server>() : MakeSelfSignedServer()) {
  // Lingering keep-alive connections would hold up the stop at the end of a test.
  server_->set_keep_alive_timeout(1);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind a test server");
}

LocalHttpServer::~LocalHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  released_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

// The socket listens from the bind on, so a client may connect at once. The wait is for the
// stop: httplib ignores a stop that comes before its accept loop has begun.
void LocalHttpServer::Start() {
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running() && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string LocalHttpServer::Url(std::string_view path, std::string_view host) const {
  std::string url = kind_ == Kind::Http ? "http://" : "https://";
  url += host;
  url += ':';
  url += std::to_string(port_);
  url += path;
  return url;
}

void LocalHttpServer::Hold(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  released_.wait_for(lock, limit, [this] { return stopping_; });
}

}  // namespace tw::test
