#pragma once
// Positioned reads and writes on an open file, with failures raised as
// system errors that name the operation, and a window of a file's bytes kept
// in memory for reading neighbouring fields.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ferrolin {

// Reads up to size bytes at the offset; answers how many were read (fewer
// at the end of the file). The path names the file in error messages.
std::size_t ReadAt(int fd, void* data, std::size_t size, std::int64_t offset, const std::string& path);
// Writes every byte at the offset.
void WriteAt(int fd, const void* data, std::size_t size, std::int64_t offset, const std::string& path);
// Size of the open file.
std::int64_t FileSize(int fd, const std::string& path);

// Bytes of a file read a block at a time and kept, so that the fields of
// neighbouring records cost no system call each. A read that goes on from
// the bytes held takes a large block; any other a small one, so that reading
// records out of order costs little more than reading just their fields.
// The owner clears the window whenever it changes bytes of the file that
// the window may hold.
class ReadWindow {
 public:
  static constexpr std::size_t kBlockSize = 64 * 1024;
  static constexpr std::size_t kSmallBlockSize = 4 * 1024;

  // The bytes from the offset on, size of them, or fewer when the file ends
  // first. The text stays valid until the next call.
  std::string_view read(int fd, std::int64_t offset, std::size_t size, const std::string& path);
  void clear() { length_ = 0; }

 private:
  std::vector<char> buffer_;
  std::int64_t start_ = 0;
  std::size_t length_ = 0;
};

}  // namespace ferrolin
