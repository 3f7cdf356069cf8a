// Result steps: the eLOT lookup of a result on written eLOT data.
#include "app/result_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ams_test_files.h"
#include "app/config.h"
#include "app/elot_file.h"
#include "app/engine_dispatch.h"
#include "app/zip5_file.h"
#include "engine_test_data.h"
#include "testing/ams_dataset.h"
#include "testing/ams_elot.h"

namespace zemmitt {
namespace {

// Fixture that writes eLOT items for route C001 of the sample ZIP Code and runs lookup_elot on a
// request filled by hand, without a scan before it.
class ResultLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    // The first item holds add-on 0, delivery digits 1 to 1 and sequence 5; the second holds
    // add-ons 1020 to 1029, digits 10 to 20 and sequence 300.
    set.elot = {{enginetest::kZip, {{"C001", {{0, 0, 1, 1, 5, false, 0x30 | 0x03}, {1020, 1029, 10, 20, 300, true, -1}}}}}};
    for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir_, "data", set)) {
      config_set(name.c_str(), -1, folder.c_str(), -1);
    }
    config_set("ELOTFLAG", -1, "Y", -1);
    ASSERT_EQ(zip5_file_op('O', nullptr, nullptr), 0);
    ASSERT_EQ(elot_file_op('O', nullptr, engine_elot_zip_record()), 0);
  }
  void TearDown() override {
    // One test switches the flag to N, and the configuration outlives the fixture, so it is set
    // back here.
    config_set("ELOTFLAG", -1, "Y", -1);
    elot_file_op('C', nullptr, nullptr);
    zip5_file_op('C', nullptr, nullptr);
  }
  // Places the result in candidate slot 0 of a new request. The preset 9999 and X show whether the
  // lookup wrote the fields or left them alone.
  std::string Lookup(const char* zip, const char* addon, const char* dpbc) {
    request_ = std::make_unique<ENGINE_REQ>();
    ADDR_DETAIL& result = candidate_slot(request_.get(), 0)->detail;
    std::strcpy(result.zip_code, zip);
    std::strcpy(result.carr_rt, "C001");
    std::strcpy(request_->addon, addon);
    std::strcpy(request_->dpbc, dpbc);
    std::strcpy(request_->elot_num, "9999");  // what an earlier result left
    request_->elot_code = 'X';
    lookup_elot(request_.get());
    return std::string(request_->elot_num) + "|" + request_->elot_code;
  }

  testkit::TempDir dir_;
  std::unique_ptr<ENGINE_REQ> request_;
};

// "014" gives delivery digits 01, which match the first item. "155" gives 15, inside 10 to 20, and
// add-on 1025 lies in 1020 to 1029, so sequence 300 is answered as "0300".
TEST_F(ResultLinesTest, ElotLookupAnswersFromTheRouteItems) {
  EXPECT_EQ(Lookup("62701", "0000", "014"), "0005|A");
  EXPECT_EQ(Lookup("62701", "1025", "155"), "0300|D");
}

// An add-on that isn't a number gives blanks, unlike a failed search, which gives zeros and D.
TEST_F(ResultLinesTest, ElotWithoutAddonIsBlank) { EXPECT_EQ(Lookup("62701", "ND", ""), "    | "); }

TEST_F(ResultLinesTest, ElotNothingFoundGivesZerosAndD) {
  EXPECT_EQ(Lookup("62701", "0000", "500"), "0000|D");  // no item holds the digits
  EXPECT_EQ(Lookup("62799", "1025", "155"), "0000|D");  // the read fails: no earlier value stays
}

TEST_F(ResultLinesTest, ElotSwitchedOffLeavesTheFields) {
  config_set("ELOTFLAG", -1, "N", -1);
  EXPECT_EQ(Lookup("62701", "0000", "014"), "9999|X");
}

}  // namespace
}  // namespace zemmitt
