#pragma once
// A written DPV data set opened as the library would: the directory
// loader's part (reading the blocks registered for deferred loading) is
// done here, as a DPV-only open does it, and the process-wide DPV state is put back afterwards. For
// tests, fuzz targets and benchmarks.

#include <string>

#include "addons/dpv/data_set_checks.h"
#include "addons/dpv/shared_tables.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_hooks.h"
#include "lookup/lookup_options.h"

namespace tarnwicktest {

// The options of the DPV tables beside dph.hsa and dph.hsf.
inline constexpr Option kDpvTableOptions[] = {
    Option::kDpvTableHsx, Option::kDpvTableHsv, Option::kDpvTableHsc, Option::kDpvTableHsp, Option::kDpvTableHsu,
    Option::kDpvTableHsn, Option::kDpvTableHst, Option::kDpvTableHsy, Option::kDpvTableHsr, Option::kDpvTableHsd,
};

// Reads every registered block from its file and empties the registry;
// false when one could not be read whole.
inline bool ReadRegisteredBlocks() { return ReadRegisteredDpvFiles(); }

// Switches on the options of every DPV table (and RDI) and the given mode.
inline void SetDpvTableOptions(bool split, bool disk) {
  for (const Option option : kDpvTableOptions) lookupOptions.Set(option, 1);
  lookupOptions.Set(Option::kRdi, 1);
  lookupOptions.Set(Option::kDpvSplit, split ? 1 : 0);
  lookupOptions.Set(Option::kDpvFromDisk, disk ? 1 : 0);
}

// Keeps the options and the DPV folders of a test and puts them back.
class DpvStateGuard {
 public:
  DpvStateGuard() : options_(lookupOptions) {}
  ~DpvStateGuard() {
    lookupOptions = options_;
    dpv::SetDpvFolder("");
    dpv::SetDpvDatabaseFolder("");
    LoadedFileTable.Clear();
  }
  DpvStateGuard(const DpvStateGuard&) = delete;
  DpvStateGuard& operator=(const DpvStateGuard&) = delete;

 private:
  LookupOptions options_;
};

}  // namespace tarnwicktest
