#pragma once

#include <string>
#include <string_view>

#include "DataConnection.h"

namespace tw::test {

// A data connection that starts up or down as told and counts what is asked of it.
class FakeDataConnection final : public DataConnection {
public:
  explicit FakeDataConnection(bool connected, bool canConnect = true)
      : connected_(connected), canConnect_(canConnect) {}

  bool IsConnected() override { return connected_; }
  bool Establish(std::u16string_view address) override {
    ++establishCount;
    lastAddress = address;
    connected_ = canConnect_;
    return canConnect_;
  }
  bool Release() override {
    ++releaseCount;
    connected_ = false;
    return true;
  }

  int establishCount = 0;
  int releaseCount = 0;
  std::u16string lastAddress;

private:
  bool connected_;
  bool canConnect_;
};

}  // namespace tw::test
