/*
 * Turns failed positioned reads, writes and size queries into std::system_error with errno and the
 * path, and serves small reads from one kept block, refilled through ReadAt when a request is not
 * wholly inside it.
 */
#include "file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/fileio.h"

namespace ferrolin {

std::size_t ReadAt(int fd, void* data, std::size_t size, std::int64_t offset, const std::string& path) {
  const std::int64_t done = platform::ReadFullyAt(fd, data, size, static_cast<std::uint64_t>(offset));
  // Tested before the conversion to size_t, which would turn a negative result into a huge count.
  if (done < 0) throw std::system_error(errno, std::generic_category(), "cannot read " + path);
  return static_cast<std::size_t>(done);
}

void WriteAt(int fd, const void* data, std::size_t size, std::int64_t offset, const std::string& path) {
  if (!platform::WriteFullyAt(fd, data, size, static_cast<std::uint64_t>(offset))) {
    throw std::system_error(errno, std::generic_category(), "cannot write " + path);
  }
}

std::int64_t FileSize(int fd, const std::string& path) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) throw std::system_error(errno, std::generic_category(), "cannot examine " + path);
  return static_cast<std::int64_t>(st.st_size);
}

std::string_view ReadWindow::read(int fd, std::int64_t offset, std::size_t size, const std::string& path) {
  // With start_ 0 and length_ 4096, 10 bytes at 4090 would end at 4100, so the window reloads from
  // 4090.
  if (offset < start_ || offset - start_ + static_cast<std::int64_t>(size) > static_cast<std::int64_t>(length_)) {
    const std::int64_t end = start_ + static_cast<std::int64_t>(length_);
    // An overlap counts as onward too (4090 - 4096 is -6); after clear() the small block is used.
    const bool onward = length_ != 0 && offset >= start_ && offset - end < static_cast<std::int64_t>(kBlockSize);
    const std::size_t block = std::max(size, onward ? kBlockSize : kSmallBlockSize);
    if (buffer_.size() < block) buffer_.resize(block);
    length_ = 0;  // a failed read leaves nothing behind
    const std::size_t got = ReadAt(fd, buffer_.data(), block, offset, path);
    start_ = offset;
    length_ = got;
  }
  const auto from = static_cast<std::size_t>(offset - start_);
  // A hit ends within length_ and a refill makes from 0, so the subtraction cannot wrap.
  return std::string_view(buffer_.data() + from, std::min(size, length_ - from));
}

}  // namespace ferrolin
