// The records of an 11-digit delivery point code through z4xrfinq11 over a
// written data set: PO Box ranges named through their add-ons, street and
// high-rise ranges listed number by number, the cap of ten candidates,
// codes of other lengths and ten-digit box numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine_test_data.h"
#include "fresh_library.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

testkit::AmsAddressRecord DpcRecord(std::uint8_t key, std::uint8_t type, const char* low, const char* high,
                                    std::uint16_t addonLow, std::uint16_t addonHigh) {
  testkit::AmsAddressRecord r = enginetest::StreetRecord(0, 0);
  r.streetKey = {key, 0x20, 0, 0};
  r.streetName = "STREET " + std::to_string(key);
  r.typeBits = type;
  r.primaryLow = low;
  r.primaryHigh = high;
  r.addonLow = addonLow;
  r.addonHigh = addonHigh;
  return r;
}

class DpcLookup : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void SetUp() override {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    testkit::AmsAddressRecord boxes = DpcRecord(0x10, 4, "100", "199", 100, 199);
    testkit::AmsAddressRecord oddBoxes = DpcRecord(0x11, 4, "301", "399", 301, 399);
    oddBoxes.primaryParity = 1;
    testkit::AmsAddressRecord evens = DpcRecord(0x12, 32, "100", "120", 0, 1000);
    evens.primaryParity = 2;
    testkit::AmsAddressRecord units = DpcRecord(0x13, 64, "500", "500", 0, 2000);
    units.unit = "APT";
    units.secondaryLow = "1";
    units.secondaryHigh = "20";
    testkit::AmsAddressRecord wide = DpcRecord(0x14, 32, "1", "2000", 0, 3000);
    wide.primaryParity = 3;
    testkit::AmsAddressRecord zeros = DpcRecord(0x15, 32, "0100", "0108", 0, 4000);
    zeros.primaryText = true;
    zeros.primaryParity = 3;
    testkit::AmsAddressRecord low = DpcRecord(0x16, 32, "1", "99", 0, 1);
    low.primaryParity = 3;
    testkit::AmsAddressRecord signedEdge = DpcRecord(0x17, 4, "2147483640", "2147483649", 5000, 5009);
    testkit::AmsAddressRecord tenDigits = DpcRecord(0x18, 4, "9999999990", "9999999999", 5010, 5019);
    set.addresses = {boxes, oddBoxes, evens, units, wide, zeros, low, signedEdge, tenDigits};
    set.xref.clear();
    set.xrefFromAddresses = true;
    settings_ = testkit::WriteAmsDataSet(dir_, "data", set);
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    ASSERT_EQ(z4opencfg(&parm), 0);
  }
  void TearDown() override { z4remove(); }

  // z4xrfinq11 with the code in iadl1; its answer.
  int Ask(const char* code) {
    parm_ = std::make_unique<ZIP4_PARM>();
    std::strcpy(parm_->iadl1, code);
    return z4xrfinq11(parm_.get());
  }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
  std::unique_ptr<ZIP4_PARM> parm_;
};

struct DpcCase {
  const char* code;
  int retcc;
  const char* street;   // of the single answer
  const char* primary;  // mpnum
  const char* secondary;  // msnum
};

TEST_F(DpcLookup, SingleAnswersFollowTheirCaseTable) {
  const DpcCase cases[] = {
      {"62701015050", 31, "PO BOX", "150", ""},     // box 199 - (199 - 150)
      {"62701035151", 31, "PO BOX", "351", ""},     // odd box of an odd range
      {"62701100008", 31, "STREET 18", "108", ""},     // one even number of 100-120
      {"62701200005", 31, "STREET 19", "500", "5"},    // unit 5 of the high-rise
      {"62701400008", 31, "STREET 21", "0108", ""},    // written with its leading zero
  };
  for (const DpcCase& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_EQ(Ask(c.code), 0);
    EXPECT_EQ(parm_->retcc, c.retcc);
    EXPECT_EQ(parm_->respn, 1);
    EXPECT_STREQ(parm_->stack[0].str_name, c.street);
    EXPECT_STREQ(parm_->mpnum, c.primary);
    EXPECT_STREQ(parm_->msnum, c.secondary);
    EXPECT_STREQ(parm_->zipc, "62701");
    EXPECT_STREQ(parm_->cris, "C001");
    EXPECT_STREQ(parm_->addon, std::string(c.code + 5, 4).c_str());
    EXPECT_STREQ(parm_->stack[0].addon_low, std::string(c.code + 5, 4).c_str());
    EXPECT_STREQ(parm_->stack[0].addon_high, std::string(c.code + 5, 4).c_str());
    EXPECT_EQ(std::string(parm_->dpbc, 2), std::string(c.code + 9, 2));
  }
}

TEST_F(DpcLookup, CodesWithoutAMatchingNumberAreNotFound) {
  const char* const codes[] = {
      "62701015051",  // box 150 has the digits 50
      "62701035050",  // add-on 0350 names box 350, even in an odd range
      "62701100009",  // odd digits in an even range
      "62701100022",  // 122 lies past the range
      "62701200021",  // unit 21 lies past the range
      "62701999908",  // add-on not listed
      "62799100008",  // ZIP Code not listed
  };
  for (const char* code : codes) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Ask(code), 0);
    EXPECT_EQ(parm_->retcc, 21);
    EXPECT_EQ(parm_->respn, 0);
    EXPECT_STREQ(parm_->zipc, "");
  }
}

TEST_F(DpcLookup, MoreThanTenNumbersGiveTheFirstTenInRangeOrder) {
  ASSERT_EQ(Ask("62701300008"), 0);  // 8, 108, ... 1908 all give 08
  EXPECT_EQ(parm_->retcc, 22);
  EXPECT_EQ(parm_->respn, 10);
  EXPECT_STREQ(parm_->zipc, "");
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(parm_->stack[i].str_name, "STREET 20");
    EXPECT_STREQ(parm_->stack[i].prim_low, enginetest::Padded(100 * i + 8, 10).c_str());
    EXPECT_STREQ(parm_->stack[i].addon_low, "3000");
  }
}

TEST_F(DpcLookup, TheCodeMayStandInTheCityLine) {
  parm_ = std::make_unique<ZIP4_PARM>();
  std::strcpy(parm_->iadl1, "MAIN ST");
  std::strcpy(parm_->ictyi, "62701100008");
  ASSERT_EQ(z4xrfinq11STD(parm_.get()), 0);
  EXPECT_EQ(parm_->retcc, 31);
  EXPECT_STREQ(parm_->mpnum, "108");
}

TEST_F(DpcLookup, OnlyAnElevenCharacterCodeFindsRecords) {
  // Add-on 0001 lists the numbers 1-99; 8 alone gives the digits 08.
  struct LengthCase {
    const char* code;
    int retcc;
    int respn;
  };
  const LengthCase cases[] = {
      {"", 21, 0},
      {"62701", 21, 0},
      {"6270101", 21, 0},
      {"6270100010", 21, 0},
      {"627010001080", 21, 0},
      {"62701000108", 31, 1},
      {"62701000108  ", 31, 1},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(std::string("[") + c.code + "]");
    ASSERT_EQ(Ask(c.code), 0);
    EXPECT_EQ(parm_->retcc, c.retcc);
    EXPECT_EQ(parm_->respn, c.respn);
    if (c.respn == 1) {
      EXPECT_STREQ(parm_->mpnum, "8");
      EXPECT_STREQ(parm_->zipc, "62701");
      EXPECT_STREQ(parm_->stack[0].str_name, "STREET 22");
    } else {
      EXPECT_STREQ(parm_->zipc, "");
      EXPECT_STREQ(parm_->stack[0].str_name, "");
    }
  }
}

TEST_F(DpcLookup, TenDigitPrimaryNumbersKeepTheirValueInTheStack) {
  // Boxes named through their add-ons: 5007 and 5008 are the boxes on
  // either side of 2^31, 5019 the highest ten-digit box; box 150 is short.
  struct NumberCase {
    const char* code;
    const char* primary;
    const char* mpnum;
  };
  const NumberCase cases[] = {
      {"62701500747", "2147483647", "2147483647"},
      {"62701500848", "2147483648", "2147483648"},
      {"62701501999", "9999999999", "9999999999"},
      {"62701015050", "0000000150", "150"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_EQ(Ask(c.code), 0);
    EXPECT_EQ(parm_->retcc, 31);
    ASSERT_EQ(parm_->respn, 1);
    EXPECT_STREQ(parm_->mpnum, c.mpnum);
    EXPECT_STREQ(parm_->stack[0].prim_low, c.primary);
    EXPECT_STREQ(parm_->stack[0].prim_high, c.primary);
  }
}

TEST(DpcLookupFrame, AnswersTwoWhenClosedAndOneForANullBlock) {
  auto parm = std::make_unique<ZIP4_PARM>();
  std::strcpy(parm->iadl1, "62701100008");
  EXPECT_EQ(z4xrfinq11(parm.get()), 2);
  EXPECT_EQ(z4xrfinq11(nullptr), 2);
}

TEST_F(DpcLookup, ANullBlockAnswersOne) { EXPECT_EQ(z4xrfinq11(nullptr), 1); }

}  // namespace
}  // namespace zemmitt
