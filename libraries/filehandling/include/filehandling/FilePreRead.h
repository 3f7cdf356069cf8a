#pragma once
// Warming the operating system's file cache: a background thread reads a
// stretch of a file once, 64 KiB at a time, and throws the data away, so that
// the engine's random reads later find the pages in memory.

#include <cstdint>
#include <stop_token>
#include <string>
#include <thread>

namespace FileHandling {

constexpr std::uint32_t kPreReadChunk = 65536;

// The body of a pre-read: opens the file, positions it at offset and reads
// 64 KiB requests until length bytes were requested, the file ends, a read
// fails or a stop is requested. Returns the bytes read. Failures end it
// silently.
std::uint64_t PreReadFileStretch(const std::u16string& path, std::uint32_t offset, std::uint32_t length,
                                 std::stop_token stop);

// A running pre-read. Its owner keeps it while the file is open: destroying
// (or stopping) it asks the thread to stop after its current 64 KiB read and
// joins it, so no thread outlives the file or the library.
class CFilePreReadThread {
 public:
  CFilePreReadThread() = default;
  CFilePreReadThread(CFilePreReadThread&&) noexcept = default;
  CFilePreReadThread& operator=(CFilePreReadThread&&) noexcept = default;
  ~CFilePreReadThread() = default;

  bool IsStarted() const { return thread_.joinable(); }
  void Stop();

 private:
  friend CFilePreReadThread StartFilePreReadThread(const std::u16string&, std::uint32_t, std::uint32_t);
  std::jthread thread_;
};

// Starts a pre-read of the stretch and returns at once. A thread that cannot
// be started raises std::system_error; nothing else is reported.
CFilePreReadThread StartFilePreReadThread(const std::u16string& path, std::uint32_t offset, std::uint32_t length);

}  // namespace FileHandling
