// The primary and secondary number tests on the scan's record buffer.
#include "scan/number_tests.h"

#include <gtest/gtest.h>

#include "scan_test_support.h"

namespace zemmitt::number_tests_cases {
namespace {

using scan_test::bind_scan;
using scan_test::load_record;
using scan_test::ScanFixtureData;
using scan_test::street_record;

// Loads hand-made records into the scan's record buffer, sets fields of the parsed input, and
// calls the primary and secondary number tests directly. Both tests take no arguments: they read
// the shared scan state, which SetUp binds to data_, and return 0 when the number fits and 1 when
// it does not. They also write into the loaded record or into run_flags, so a test loads its
// record again, or resets the flags, before it expects a fresh result.
class NumberTests : public ::testing::Test {
 protected:
  void SetUp() override { bind_scan(data_); }
  CANDIDATE_REC& Rec() { return *scan_state().rec; }
  PARSED_ADDR& Parsed() { return data_.parsed; }
  // A high-rise record whose secondary range is 1 to 10. Tests change the returned copy before
  // loading it, so each starts from the same record.
  ADDR_DETAIL HighRise() {
    ADDR_DETAIL d = street_record(7);
    d.rec_type_bits = REC_HIGH_RISE;
    d.flags_c = 0x60 | 0x03;
    bounded_copy(d.sec_low, "1", sizeof d.sec_low);
    bounded_copy(d.sec_high, "10", sizeof d.sec_high);
    return d;
  }
  ScanFixtureData data_;
};

TEST_F(NumberTests, SecondaryNumberIsRetriedAsTheOrdinalOfLineOne) {
  ADDR_DETAIL d = street_record(1);
  d.rec_type_bits = REC_HIGH_RISE;
  bounded_copy(d.sec_high, "2ND", sizeof d.sec_high);
  d.flags_c = 0x20;
  load_record(d);
  bounded_copy(Parsed().psnum, "2", sizeof Parsed().psnum);
  bounded_copy(Parsed().adl1, "100 MAIN ST 2ND FL", sizeof Parsed().adl1);
  EXPECT_EQ(check_secondary_number(), 0);
  EXPECT_STREQ(Rec().msnum, "2ND");
  EXPECT_EQ(Rec().wfull.flags & WFLAG_SEC_REWRITTEN, WFLAG_SEC_REWRITTEN);

  // Loaded again because the successful check above wrote the matched number and the rewrite flag
  // into the record buffer.
  load_record(d);
  bounded_copy(Parsed().adl1, "100 MAIN ST FL 2", sizeof Parsed().adl1);
  EXPECT_EQ(check_secondary_number(), 1);
  // Only a single digit has an ordinal here: "12" gets none from ordinal_for_digit, so no retry
  // can help it.
  bounded_copy(Parsed().psnum, "12", sizeof Parsed().psnum);
  EXPECT_EQ(check_secondary_number(), 1);
}

TEST_F(NumberTests, SecondaryRangeWithLeadingZeroTakesTheZeroedForm) {
  ADDR_DETAIL d = HighRise();
  d.flags_f = 0x02;
  load_record(d);
  bounded_copy(Parsed().psnum, "5", sizeof Parsed().psnum);
  EXPECT_EQ(check_secondary_number(), 0);
  // 11 lies just past the record's high end of 10, so the leading-zero flag must not widen the
  // range.
  bounded_copy(Parsed().psnum, "11", sizeof Parsed().psnum);
  EXPECT_EQ(check_secondary_number(), 1);
}

TEST_F(NumberTests, OrdinalForDigitFollowsItsCaseTable) {
  // Without a line the digit alone decides. With one, the ordinal must appear in it: "1ST FLOOR"
  // confirms 1ST, but "FLOOR 1" gives null. Zero, a letter, two digits and an empty text have no
  // ordinal in either case.
  EXPECT_STREQ(ordinal_for_digit("3", nullptr), "3RD");
  EXPECT_STREQ(ordinal_for_digit("1", "1ST FLOOR"), "1ST");
  EXPECT_EQ(ordinal_for_digit("1", "FLOOR 1"), nullptr);
  EXPECT_EQ(ordinal_for_digit("0", nullptr), nullptr);
  EXPECT_EQ(ordinal_for_digit("A", nullptr), nullptr);
  EXPECT_EQ(ordinal_for_digit("12", nullptr), nullptr);
  EXPECT_EQ(ordinal_for_digit("", nullptr), nullptr);
}

TEST_F(NumberTests, EmptyPrimaryRangeWithSignificantLeadingZeroAcceptsZero) {
  ADDR_DETAIL d = street_record(1);
  // Both ends are empty and the primary flag is cleared next, so the "0" and the flag found
  // afterwards can only have been set by the check.
  d.prim_low[0] = d.prim_high[0] = '\0';
  d.flags_b = 0;
  d.flags_a = 0x02;
  load_record(d);
  bounded_copy(Parsed().ppnum, "0", sizeof Parsed().ppnum);
  EXPECT_EQ(check_primary_number(), 0);
  EXPECT_STREQ(Rec().detail.prim_high, "0");
  EXPECT_EQ(Rec().detail.flags_b & FLAG_B_PRIMARY, FLAG_B_PRIMARY);
}

TEST_F(NumberTests, SignificantLeadingZeroPutsAZeroBeforeTheMatchedNumber) {
  ADDR_DETAIL d = street_record(1);
  bounded_copy(d.prim_low, "1", sizeof d.prim_low);
  bounded_copy(d.prim_high, "9", sizeof d.prim_high);
  d.flags_a = 0x02;
  load_record(d);
  bounded_copy(Parsed().ppnum, "5", sizeof Parsed().ppnum);
  EXPECT_EQ(check_primary_number(), 0);
  // The range is 1 to 9 and the input is 5, yet the matched number is "05" because of the record's
  // flag 0x02; the same record without the flag keeps "5".
  EXPECT_STREQ(Rec().mpnum, "05");
  d.flags_a = 0;
  load_record(d);
  EXPECT_EQ(check_primary_number(), 0);
  EXPECT_STREQ(Rec().mpnum, "5");
  bounded_copy(Parsed().ppnum, "200", sizeof Parsed().ppnum);
  EXPECT_EQ(check_primary_number(), 1);
}

TEST_F(NumberTests, HyphenatedPrimaryNumberIsSplitIntoPrimaryAndSecondary) {
  load_record(HighRise());
  bounded_copy(Parsed().ppnum, "120-4", sizeof Parsed().ppnum);
  // The zero-based index of the hyphen in "120-4", which splits the number into 120 and 4; the 4
  // lies within the record's 1 to 10.
  scan_state().hyphen_pos = 3;
  // The check still returns 1 when both halves fit, since the unsplit number matches nothing. The
  // finding is passed on through run_flags alone, so a caller has to look there as well.
  EXPECT_EQ(check_primary_number(), 1);
  EXPECT_EQ(scan_state().run_flags, RUN_PRIMARY_FITS | RUN_SECONDARY_FITS);

  // A street record never takes the split; a secondary part that fits
  // already stops it.
  scan_state().run_flags = 0;
  load_record(street_record(2));
  EXPECT_EQ(check_primary_number(), 1);
  EXPECT_EQ(scan_state().run_flags, 0);
  // The secondary flag is set beforehand. The same record that set both flags above now adds
  // nothing, so the primary flag must stay off.
  scan_state().run_flags = RUN_SECONDARY_FITS;
  load_record(HighRise());
  EXPECT_EQ(check_primary_number(), 1);
  EXPECT_EQ(scan_state().run_flags, RUN_SECONDARY_FITS);
}

}  // namespace
}  // namespace zemmitt::number_tests_cases
