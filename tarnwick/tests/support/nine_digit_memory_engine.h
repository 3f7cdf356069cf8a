// The written nine-digit directory opened from memory once per process, with
// a lookup engine over it, as the fuzz targets of the nine-digit steps use
// it. The options the open must see are set before the first call.
#pragma once

#include <memory>
#include <optional>

#include "lookup/zip5.h"
#include "memory_directory.h"
#include "nine_digit_samples.h"

namespace tarnwicktest {

struct NineDigitMemoryEngine {
  std::optional<MemoryDirectory> directory;
  std::unique_ptr<ZIP5> engine;
};

inline NineDigitMemoryEngine& NineDigitMemoryEngineOnce() {
  static NineDigitMemoryEngine opened;
  static const bool ready = [] {
    LoadWordTables();
    opened.directory.emplace(NineDigitDirectory());
    opened.engine = std::make_unique<ZIP5>();
    return true;
  }();
  static_cast<void>(ready);
  return opened;
}

}  // namespace tarnwicktest
