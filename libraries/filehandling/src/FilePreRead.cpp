/*
 * Reads a stretch of a file and drops the bytes, so that later reads may find them in the system's
 * file cache. The work can run on its own thread, which Stop ends between two chunks; a failure
 * just ends it early.
 */
#include "filehandling/FilePreRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fileio.h"
#include "platform/path.h"
#include "platform/text.h"

namespace FileHandling {

std::uint64_t PreReadFileStretch(const std::u16string& path, std::uint32_t offset, std::uint32_t length,
                                 std::stop_token stop) {
  std::uint64_t total = 0;
  try {
    const std::string native = platform::ResolvePath(platform::WideToNarrow(path));
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::uint8_t chunk[kPreReadChunk];
    std::uint64_t position = offset;
    std::uint64_t requested = 0;
    while (requested < length && !stop.stop_requested()) {
      const std::int64_t n = platform::ReadFullyAt(fd, chunk, kPreReadChunk, position);
      if (n <= 0) break;  // the end of the file, or a failed read
      position += static_cast<std::uint64_t>(n);
      total += static_cast<std::uint64_t>(n);
      // Whole chunks are counted, so a length of one chunk and one byte reads up to two chunks,
      // and total can exceed length.
      requested += kPreReadChunk;
    }
    ::close(fd);
  } catch (...) {
  }
  return total;
}

void CFilePreReadThread::Stop() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  thread_.join();
}

CFilePreReadThread StartFilePreReadThread(const std::u16string& path, std::uint32_t offset, std::uint32_t length) {
  CFilePreReadThread started;
  // The thread gets its own copy of path, as the caller's string may be gone before it runs.
  started.thread_ = std::jthread([path, offset, length](std::stop_token stop) {
    PreReadFileStretch(path, offset, length, stop);
  });
  return started;
}

}  // namespace FileHandling
