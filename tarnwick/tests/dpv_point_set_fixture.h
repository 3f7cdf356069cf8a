#pragma once
// An engine whose DPV tables hold a small written set of points in ZIP Code
// 15201: add-on 1 primary 123, add-on 3 primary 9 APT 1B, add-on 5 primary
// 12, add-on 2 primary 123; option kDpv on and the tables ready.

#include <gtest/gtest.h>

#include <memory>

#include "addons/dpv/acquisition.h"
#include "dpv_table_set.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "testing/dpv_set_writer.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace tarnwicktest {

class DpvPointSetFixture : public ::testing::Test {
 protected:
  DpvPointSetFixture() : cwd_(dir_.path()) {
    tarnwicktest::SetDpvTableOptions(false, false);
    lookupOptions.Set(Option::kDpv, 1);
    testkit::AddonDpvSet set;
    const auto point = [](const char* zip4, const char* primary, const char* designator, const char* secondary) {
      return testkit::DeliverablePoint(zip4, primary, designator, secondary);
    };
    set.points = {point("152010001", "123", "", ""), point("152010003", "9", "APT", "1B"),
                  point("152010005", "12", "", ""), point("152010002", "123", "", "")};
    set.translations = {{999990001, 1}};
    testkit::WriteAddonDpvSet(set, dir_.Join("dpv"));
    dpv::SetDpvFolder(dir_.Join("dpv/"));
    kept_ = std::make_unique<dpv::Acquisition>();
    tarnwicktest::ReadRegisteredBlocks();
    engine_.lookupContext.dpvTablesReady = 1;
  }
  ~DpvPointSetFixture() override { kept_.reset(); }

  tarnwicktest::DpvStateGuard guard_;
  testkit::TempDir dir_;
  testkit::ScopedWorkingDirectory cwd_;
  std::unique_ptr<dpv::Acquisition> kept_;
  ZIP5 engine_;
};

}  // namespace tarnwicktest
