// The address browse across a finance-number boundary: stepping back from
// the first record of a finance number, past records not for delivery,
// and a browse that goes on after the library is closed and opened again.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine_test_data.h"
#include "fresh_library.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

class AddressBrowse : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  // Finance 171234 (STREET 0 to 2, 100 to 106 each) then 171235 (62702,
  // STREET 0, 100 to 104); lastFlagged marks 171234's last two records
  // not for delivery.
  int Open(bool lastFlagged) {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    if (lastFlagged) {
      set.addresses[set.addresses.size() - 1].flagsE = 0x01;
      set.addresses[set.addresses.size() - 2].countyAsText = true;
    }
    for (const testkit::AmsAddressRecord& r : enginetest::OtherZipRecords(3)) set.addresses.push_back(r);
    set.zips.push_back(enginetest::Zip5Record(62702));
    settings_ = testkit::WriteAmsDataSet(dir_, "data", set);
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    return z4opencfg(&parm);
  }
  void TearDown() override { z4remove(); }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
};

TEST_F(AddressBrowse, BackFromAFinanceNumberReachesTheOneBefore) {
  ASSERT_EQ(Open(false), 0);
  ADDR_REC rec{};
  ASSERT_EQ(z4adrget(&rec, "171235"), 0);
  EXPECT_STREQ(rec.zip_code, "62702");
  EXPECT_STREQ(rec.prim_low, "0000000100");
  ASSERT_EQ(z4adrprv(&rec), 0);
  EXPECT_STREQ(rec.zip_code, "62701");
  EXPECT_STREQ(rec.str_name, "STREET 2");
  EXPECT_STREQ(rec.prim_low, "0000000106");
}

TEST_F(AddressBrowse, BackPastRecordsNotForDeliveryNeverRepeatsTheRecordHeld) {
  ASSERT_EQ(Open(true), 0);
  ADDR_REC rec{};
  ASSERT_EQ(z4adrget(&rec, "171235"), 0);
  ASSERT_EQ(z4adrprv(&rec), 0);
  EXPECT_STREQ(rec.zip_code, "62701");
  EXPECT_STREQ(rec.prim_low, "0000000102");  // 106 and 104 passed over
  ASSERT_EQ(z4adrnxt(&rec), 0);
  EXPECT_STREQ(rec.zip_code, "62702");
  EXPECT_STREQ(rec.prim_low, "0000000100");
}

TEST_F(AddressBrowse, TheBrowseGoesOnAfterCloseAndOpen) {
  ASSERT_EQ(Open(false), 0);
  ADDR_REC rec{};
  ASSERT_EQ(z4adrget(&rec, "171235"), 0);
  ASSERT_EQ(z4close(), 0);
  EXPECT_EQ(z4adrnxt(&rec), 2);
  Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
  ASSERT_EQ(z4opencfg(&parm), 0);
  ASSERT_EQ(z4adrnxt(&rec), 0);
  EXPECT_STREQ(rec.zip_code, "62702");
  EXPECT_STREQ(rec.prim_low, "0000000102");
}

}  // namespace
}  // namespace zemmitt
