#pragma once
// Binary search for a fixed-width record by key in the memory image of a
// file sorted by that key. The comparison carries the record geometry, so
// searches run in parallel without shared state. Records are probed in the
// halving order of the C library's bsearch, so among several records of an
// equal key the same one is met first.

#include <cstdint>

#include "database/data_files/file_mapper_tables.h"

namespace ncla {

class Search {
 public:
  Search(FileImage image, std::uint32_t count, std::uint32_t width, std::uint32_t keyOffset,
         std::uint32_t keyLength);
  virtual ~Search() = default;

  // True when a record's key field equals the first key-length bytes of the
  // key (compared as unsigned bytes); the record is then kept as found.
  bool Run(const void* key);
  const std::uint8_t* Found() const { return found_; }

 private:
  // The key against the record's key field, as memcmp orders them.
  int CompareKeys(const void* key, const std::uint8_t* record) const;

  FileImage image_;
  std::uint32_t width_;
  std::uint32_t keyOffset_;
  std::uint32_t keyLength_;
  const std::uint8_t* found_ = nullptr;
  std::uint32_t count_;
};

}  // namespace ncla
