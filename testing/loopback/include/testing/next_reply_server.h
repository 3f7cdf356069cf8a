#pragma once
// A loopback server that answers every request with the reply set last, on
// one thread: for fuzz targets that hand each input's bytes to a client as
// the server's answer.

#include <mutex>
#include <utility>

#include "testing/loopbackserver.h"

namespace loopback {

class NextReplyServer {
 public:
  NextReplyServer()
      : server_([this](const RecordedRequest&) {
          std::lock_guard<std::mutex> guard(lock_);
          return next_;
        }, std::nullopt, 1) {}

  // The reply to the requests that follow; the requests recorded so far are
  // forgotten.
  void Answer(Reply reply) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      next_ = std::move(reply);
    }
    server_.ForgetRequests();
  }

  LoopbackServer& Server() { return server_; }

 private:
  std::mutex lock_;
  Reply next_ = Reply::Raw("");
  LoopbackServer server_;  // last: its threads read the reply above
};

}  // namespace loopback
