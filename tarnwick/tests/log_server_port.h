#pragma once
// Ports of this machine for the logger's server connection: one that refuses
// every connection (bound, never listening), so that a test's process never
// reaches a server it does not own, and one that accepts and counts them.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/log.h"

namespace tarnwicktest {

// A TCP socket on 127.0.0.1 with a port of its own.
class LocalPort {
 public:
  explicit LocalPort(bool listening) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        (listening && ::listen(socket_, 8) != 0)) {
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~LocalPort() {
    for (int accepted : accepted_) ::close(accepted);
    if (socket_ >= 0) ::close(socket_);
  }
  LocalPort(const LocalPort&) = delete;
  LocalPort& operator=(const LocalPort&) = delete;

  std::string Key() const { return "127.0.0.1:" + std::to_string(port_); }
  // Accepts the connections waiting now and answers how many arrived so far.
  int Connections() {
    pollfd waiting{socket_, POLLIN, 0};
    while (::poll(&waiting, 1, 0) > 0) {
      const int accepted = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
      if (accepted < 0) break;
      accepted_.push_back(accepted);
    }
    return static_cast<int>(accepted_.size());
  }

 private:
  int socket_;
  int port_ = 0;
  std::vector<int> accepted_;
};

// Points the logger's server key at a port that refuses, for the life of the
// object.
class RefusingLogServer {
 public:
  RefusingLogServer() { dxl::SetLogServerKey(port_.Key()); }
  ~RefusingLogServer() { dxl::SetLogServerKey(dxl::kLogServerKey); }
  RefusingLogServer(const RefusingLogServer&) = delete;
  RefusingLogServer& operator=(const RefusingLogServer&) = delete;

 private:
  LocalPort port_{false};
};

}  // namespace tarnwicktest
