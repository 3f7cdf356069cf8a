#pragma once
// Positioned reads and writes on an open file, with failures raised as
// system errors that name the operation.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ferrolin {

// Reads up to size bytes at the offset; answers how many were read (fewer
// at the end of the file). The path names the file in error messages.
std::size_t ReadAt(int fd, void* data, std::size_t size, std::int64_t offset, const std::string& path);
// Writes every byte at the offset.
void WriteAt(int fd, const void* data, std::size_t size, std::int64_t offset, const std::string& path);
// Size of the open file.
std::int64_t FileSize(int fd, const std::string& path);

}  // namespace ferrolin
