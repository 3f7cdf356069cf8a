#pragma once
// Runs one piece of work on several threads at once and gathers what each
// thread answered, so that a test can hold every answer against the answer
// of a run on one thread.

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace testkit {

// Starts count threads, lets them begin together, runs work(index) on each
// and answers the results in thread order. The result type must be default
// constructible.
template <typename Work>
auto OnThreads(int count, Work work) -> std::vector<decltype(work(0))> {
  std::vector<decltype(work(0))> results(static_cast<std::size_t>(count));
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(count));
  for (int index = 0; index < count; ++index) {
    threads.emplace_back([&, index] {
      while (!go.load()) std::this_thread::yield();
      results[static_cast<std::size_t>(index)] = work(index);
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
  return results;
}

}  // namespace testkit
