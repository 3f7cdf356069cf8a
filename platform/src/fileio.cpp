/*
 * Wraps the POSIX read, write and lock calls so that callers need not handle partial transfers or
 * interrupted calls. Reads and writes share one loop, and failures leave their cause in errno.
 */
#include "platform/fileio.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Repeats a transfer until size bytes moved, the transfer gives 0 or it
// fails; the count moved, or -1.
template <typename Transfer>
std::int64_t TransferFully(std::size_t size, Transfer transfer) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = transfer(done);
    if (n < 0) {
      // A signal interrupted the call before it moved anything, so the same position is tried
      // again.
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

bool AllWritten(std::int64_t written, std::size_t size) {
  if (written == static_cast<std::int64_t>(size)) return true;
  // A write that stopped short without an error set no errno, so one is supplied for callers that
  // look there.
  if (written >= 0) errno = EIO;
  return false;
}

}  // namespace

// A count below size means the end of the file was reached. The position is passed explicitly, so
// the descriptor's own offset does not move.
std::int64_t ReadFullyAt(int fd, void* data, std::size_t size, std::uint64_t offset) {
  auto* out = static_cast<char*>(data);
  return TransferFully(size, [&](std::size_t done) {
    return ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
  });
}

bool WriteFullyAt(int fd, const void* data, std::size_t size, std::uint64_t offset) {
  const auto* in = static_cast<const char*>(data);
  return AllWritten(TransferFully(size, [&](std::size_t done) {
                      return ::pwrite(fd, in + done, size - done, static_cast<off_t>(offset + done));
                    }),
                    size);
}

bool WriteFully(int fd, const void* data, std::size_t size) {
  const auto* in = static_cast<const char*>(data);
  return AllWritten(TransferFully(size, [&](std::size_t done) { return ::write(fd, in + done, size - done); }), size);
}

bool LockWhole(int fd, int operation) {
  // With LOCK_NB in the operation, a lock held elsewhere gives false at once; without it the call
  // waits.
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace platform
