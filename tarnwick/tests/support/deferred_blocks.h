#pragma once
// Fills the memory blocks that loads registered for the directory's
// deferred loading step, as that step does, and empties the registry: for
// tests and fuzz targets that load data files without opening a directory.

#include <cstdio>

#include "database/open/deferred_reads.h"

namespace tarnwicktest {

inline void FillDeferredBlocks() {
  for (const auto& [buffer, read] : LoadedFileTable.Snapshot()) {
    std::FILE* file = std::fopen(read.path.c_str(), "rb");
    if (file == nullptr) continue;
    if (std::fseek(file, static_cast<long>(read.offset), SEEK_SET) == 0)
      static_cast<void>(std::fread(const_cast<void*>(buffer), 1, read.size, file));
    std::fclose(file);
  }
  LoadedFileTable.Clear();
}

}  // namespace tarnwicktest
