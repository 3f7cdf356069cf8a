/*
 * Maps a regular file read-only into memory and serves bounded copies from it; CopyOut fails until
 * Map has succeeded, and the destructor unmaps.
 */
#include "ReadMapping.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstring>

namespace FileHandling {

CReadMapping::~CReadMapping() {
  if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), static_cast<std::size_t>(length_));
}

bool CReadMapping::Map(int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
  const auto length = static_cast<std::uint64_t>(st.st_size);
  void* data = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) return false;
  data_ = static_cast<const std::uint8_t*>(data);
  length_ = length;
  return true;
}

bool CReadMapping::CopyOut(void* buffer, std::uint32_t count, std::uint64_t position) const {
  // Subtracting after the position check keeps the bound from wrapping: with length_ 10 and
  // position 8, a count of 3 exceeds 2 and fails.
  if (data_ == nullptr || position > length_ || count > length_ - position) return false;
  if (count != 0) std::memcpy(buffer, data_ + position, count);
  return true;
}

}  // namespace FileHandling
