#pragma once
// The full-size table files in a folder that the loader is pointed at; the
// tables load once per process, and each test runs in its own.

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
