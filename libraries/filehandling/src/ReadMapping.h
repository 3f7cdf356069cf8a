#pragma once
// A whole file mapped into memory for reading, sharing the file system's
// cache: a read inside the mapping costs a copy instead of a system call and
// sees what was written to the file since, as a read of the file would.

#include <cstdint>

namespace FileHandling {

class CReadMapping {
 public:
  CReadMapping() = default;
  CReadMapping(const CReadMapping&) = delete;
  CReadMapping& operator=(const CReadMapping&) = delete;
  ~CReadMapping();

  // Maps the descriptor's file at its present size; false (nothing mapped)
  // for an empty file or one that cannot be mapped.
  bool Map(int fd);
  // Copies count bytes at position when the mapping holds all of them.
  bool CopyOut(void* buffer, std::uint32_t count, std::uint64_t position) const;

 private:
  const std::uint8_t* data_ = nullptr;
  std::uint64_t length_ = 0;
};

}  // namespace FileHandling
