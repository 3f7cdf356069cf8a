// A host-style test over the written z4 sample: the sample written as a
// directory tree below a working folder of its own, libtarnwick.so loaded
// as a host loads it, and the exports such a test calls. The library is
// closed and unloaded with the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "sample_inquiry_block.h"
#include "testing/environment.h"
#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace tarnwicktest {

class SampleLibraryTest : public ::testing::Test {
 protected:
  explicit SampleLibraryTest(const testkit::SampleDescription& description) : working_(work_.path()) {
    sample_ = testkit::WriteTarnwickSample(work_, "data", description);
    paths_ = std::make_unique<SampleOpenPaths>(sample_.folders);
    library_ = std::make_unique<testkit::LoadedLibrary>(OSTREL_LIB_TARNWICK);
    open_ = library_->Function<int(Z4OPEN_PARM*)>("z4opencfg");
    close_ = library_->Function<int()>("z4close");
    inquire_ = library_->Function<int(ZIP4_PARM*)>("z4adrinq");
    lastError_ = library_->Function<int(Z4_ERROR*)>("z4geterror");
    reload_ = library_->Function<int(Z4OPEN_PARM*)>("z4ReloadDpv");
  }
  ~SampleLibraryTest() override {
    close_();
    library_.reset();
  }

  // The open block of the sample with every product on and the given
  // number of lookup interfaces.
  Z4OPEN_PARM EveryProductBlock(char interfaces) const {
    Z4OPEN_PARM parm = SampleOpenBlock(*paths_, true, interfaces);
    OpenSampleAddOns(parm, *paths_);
    parm.rsvd2[Z4OPEN_RSVD2_TWRDIFLAG] = 'Y';
    return parm;
  }

  testkit::TempDir work_;
  testkit::ScopedWorkingDirectory working_;
  testkit::TarnwickSample sample_;
  std::unique_ptr<SampleOpenPaths> paths_;
  std::unique_ptr<testkit::LoadedLibrary> library_;
  int (*open_)(Z4OPEN_PARM*) = nullptr;
  int (*close_)() = nullptr;
  int (*inquire_)(ZIP4_PARM*) = nullptr;
  int (*lastError_)(Z4_ERROR*) = nullptr;
  int (*reload_)(Z4OPEN_PARM*) = nullptr;
};

}  // namespace tarnwicktest
