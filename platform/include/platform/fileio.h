#pragma once
// Whole reads and writes, and whole-file locks, on file descriptors:
// interrupted calls are retried and short transfers continued, so callers see
// either all the bytes (or the end of the file) or a failure.

#include <cstddef>
#include <cstdint>

namespace platform {

// Reads size bytes at offset, fewer only at the end of the file: the count
// read, or -1 with errno set.
std::int64_t ReadFullyAt(int fd, void* data, std::size_t size, std::uint64_t offset);

// Writes all size bytes at offset, or at the descriptor's position and
// moving it: true, or false with errno set (EIO when nothing more could be
// written).
bool WriteFullyAt(int fd, const void* data, std::size_t size, std::uint64_t offset);
bool WriteFully(int fd, const void* data, std::size_t size);

// flock(fd, operation), waited out again when a signal interrupts it: true,
// or false with errno set (EWOULDBLOCK when LOCK_NB found the lock taken).
bool LockWhole(int fd, int operation);

}  // namespace platform
