#pragma once
// The full-size table files in a folder that the loader is pointed at. The
// loaded tables are read once per process, at their first use: every case
// that uses them writes the same files, so whichever comes first, they hold
// what these files hold.

#include "testing/environment.h"
#include "testing/reference_tables.h"
#include "testing/tempdir.h"

struct FullSizeFiles {
  explicit FullSizeFiles(const testkit::reftables::ReferenceSets& sets = {}) {
    testkit::reftables::WriteReferenceTables(dir.path(), sets);
  }
  testkit::TempDir dir;
  testkit::ScopedEnv env{"OSTREL_REFERENCE_DIR", dir.path()};
};
