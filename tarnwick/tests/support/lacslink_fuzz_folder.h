// The LACSLink folder of a fuzz target: a folder of its own, named as the
// LACSLink data's folder with the data-file registry cleared when the target
// first asks for it. Use() chooses the LACSLink file names again, since the
// steps of a run may choose others.
#pragma once

#include "database/data_files/data_file_registry.h"
#include "database/data_files/ncoalink_file_sets.h"
#include "testing/tempdir.h"

namespace tarnwicktest {

class LacsLinkFuzzFolder {
 public:
  LacsLinkFuzzFolder() {
    SetLacsLinkFolder(folder_.path() + "/");
    ncla::ClearDataFileRegistry();
  }
  LacsLinkFuzzFolder(const LacsLinkFuzzFolder&) = delete;
  LacsLinkFuzzFolder& operator=(const LacsLinkFuzzFolder&) = delete;

  const testkit::TempDir& Files() const { return folder_; }
  void Use() const { ncla::UseLacsLinkFileNames(); }

 private:
  testkit::TempDir folder_;
};

}  // namespace tarnwicktest
