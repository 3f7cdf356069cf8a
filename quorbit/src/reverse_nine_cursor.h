#pragma once
// Each host thread's place in its reverse ZIP+4 lookup: the list of its
// last z4xrfinq and how many records of it were delivered. A cursor is
// released when its thread ends, and every cursor when the bridge unloads
// (before the NCOALink engine goes, whose objects the lists are).

#include <pthread.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

#include "moravex/IKvReverse9List.h"

namespace quorbit {

struct ReverseNineCursor {
  std::unique_ptr<IKvReverse9List> list;
  std::uint32_t position = 0;
};

class ReverseNineCursors {
 public:
  ReverseNineCursors();
  ~ReverseNineCursors();
  ReverseNineCursors(const ReverseNineCursors&) = delete;
  ReverseNineCursors& operator=(const ReverseNineCursors&) = delete;

  // The calling thread's cursor, made on first use.
  ReverseNineCursor& ForThisThread();
  // Releases every thread's cursor; the threads keep no cursor after it.
  void ReleaseAll();

 private:
  static void ThreadEnded(void* cursor);
  void Forget(ReverseNineCursor* cursor);

  pthread_key_t key_{};
  bool hasKey_ = false;
  std::mutex lock_;
  std::set<ReverseNineCursor*> cursors_;
};

}  // namespace quorbit
