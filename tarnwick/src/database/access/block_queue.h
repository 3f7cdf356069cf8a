#pragma once
// A first-in first-out queue of shared block objects between the readers'
// callers and their worker threads: Push adds at the back and counts one
// up; Pop waits for a count and takes the front (an empty pointer when the
// queue was emptied meanwhile).

#include <deque>
#include <memory>
#include <mutex>
#include <semaphore>

namespace dgu {

template <class Block>
class BlockQueue {
 public:
  void Push(std::shared_ptr<Block> block) {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      items_.push_back(std::move(block));
    }
    queued_.release();
  }

  std::shared_ptr<Block> Pop() {
    queued_.acquire();
    const std::lock_guard<std::mutex> hold(mutex_);
    if (items_.empty()) return {};
    std::shared_ptr<Block> front = std::move(items_.front());
    items_.pop_front();
    return front;
  }

 private:
  std::mutex mutex_;
  std::deque<std::shared_ptr<Block>> items_;
  std::counting_semaphore<> queued_{0};
};

}  // namespace dgu
