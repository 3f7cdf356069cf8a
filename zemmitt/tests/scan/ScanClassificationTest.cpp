// The outcome classification over candidate slots set up by hand.
#include "rules/standardize.h"
#include "scan/scan_classification.h"

#include <gtest/gtest.h>

#include "scan_test_support.h"

namespace zemmitt::scan_classification_cases {
namespace {

using scan_test::bind_scan;
using scan_test::ScanFixtureData;
using scan_test::street_record;

// Calls the classification directly, without files or a search. The tests put PO boxes in slot 2,
// firms in 3, routes in 4, high-rises in 6 or 7 and streets in 8, and expect the winner to be
// copied to slot 0.
class ScanClassification : public ::testing::Test {
 protected:
  void SetUp() override { bind_scan(data_); }
  CANDIDATE_REC& Slot(int i) { return data_.slots[i]; }
  // The slot is reset first, so nothing from an earlier case remains in it. Full and street weight
  // are set to the same value, and with the default of 100 two slots tie; the outcome then depends
  // on the other rules under test.
  void Put(int i, const ADDR_DETAIL& d, char state, int weight = 100) {
    Slot(i) = CANDIDATE_REC{};
    Slot(i).detail = d;
    Slot(i).slotstate = state;
    Slot(i).wfull.weight = Slot(i).wstreet.weight = static_cast<std::uint16_t>(weight);
    bounded_copy(Slot(i).mpnum, "150", sizeof Slot(i).mpnum);
  }
  // Blocks count up from 1000 and so differ from the small block numbers given to most slots. When
  // such a slot's block turns up at the top of the stack, the classification must have put it
  // there.
  void Stack(int count) {
    for (int i = 0; i < count; ++i) data_.stack[i] = STACK_ENTRY{1000 + i, 1, {0, 0}};
    scan_state().stack_count = count;
  }
  ScanFixtureData data_;
};

TEST_F(ScanClassification, EmptySlotsGiveNotFound) {
  EXPECT_EQ(classify_scan_result(), 0);
  EXPECT_EQ(data_.match.retcc, RESULT_NOT_FOUND);
  EXPECT_EQ(data_.match.respn, 0);
}

// Both candidates weigh 100, so the order of kinds decides. The box's position starts second on
// the stack, as 1000 then 5, and must end as 5 then 1000: the entry is moved, not added, and the
// count stays 2.
TEST_F(ScanClassification, PoBoxComesBeforeStreetAndTopsTheStack) {
  ADDR_DETAIL box = street_record(5);
  box.rec_type_bits = REC_PO_BOX;
  Put(2, box, SLOT_CANDIDATE);
  Put(8, street_record(6), SLOT_CANDIDATE);
  Stack(2);
  data_.stack[1] = STACK_ENTRY{5, 1, {0, 0}};
  EXPECT_EQ(classify_scan_result(), 1);
  EXPECT_EQ(data_.match.retcc, RESULT_EXACT);
  EXPECT_EQ(Slot(0).detail.block, 5);
  EXPECT_EQ(data_.stack[0].block, 5);
  EXPECT_EQ(data_.stack[1].block, 1000);
  EXPECT_EQ(data_.match.respn, 2);
}

// The high-rise record has a secondary number and flag 0x80 in flags_e. With the flag the street,
// block 8, wins the tie; without it the high-rise, block 7, does.
TEST_F(ScanClassification, StreetBeatsAnEquallyWeightedHighRiseDefault) {
  ADDR_DETAIL highRise = street_record(7);
  highRise.rec_type_bits = REC_HIGH_RISE;
  highRise.flags_e = 0x80;
  bounded_copy(highRise.sec_high, "5", sizeof highRise.sec_high);
  Put(7, highRise, SLOT_CANDIDATE);
  Put(8, street_record(8), SLOT_CANDIDATE);
  Stack(1);
  classify_scan_result();
  EXPECT_EQ(data_.match.retcc, RESULT_EXACT);
  EXPECT_EQ(Slot(0).detail.block, 8);
  // Without the default-alternate flag the high-rise record stands.
  bind_scan(data_);
  // The first run has already changed the slots, so the flag is cleared in the local copy and both
  // records are put in place again.
  highRise.flags_e = 0;
  Put(7, highRise, SLOT_CANDIDATE);
  Put(8, street_record(8), SLOT_CANDIDATE);
  classify_scan_result();
  EXPECT_EQ(Slot(0).detail.block, 7);
}

// The value 0x40 lacks the bit for a given number. The only candidate is demoted, and a slot that
// is merely demoted leads to a multiple result, not to not found.
TEST_F(ScanClassification, RouteCandidateWithoutBoxNumberIsDemoted) {
  ADDR_DETAIL route = street_record(4);
  route.rec_type_bits = REC_RURAL_ROUTE;
  Put(4, route, SLOT_CANDIDATE);
  data_.parsed.have = 0x40;
  Stack(1);
  classify_scan_result();
  EXPECT_EQ(Slot(4).slotstate, SLOT_DEMOTED);
  EXPECT_EQ(data_.match.retcc, RESULT_MULTIPLE);
}

// The stack has no free entry. Stack gives index 50 the block 1050, so the box moves up from
// there, while block 9 is new and has to be inserted. The former top, 1000, ends up third and the
// count does not grow past the limit.
TEST_F(ScanClassification, FullStackWithMultipleResultPutsCandidatesFirst) {
  Stack(RESPONSE_STACK_SIZE);
  ADDR_DETAIL box = street_record(1050);
  box.rec_type_bits = REC_PO_BOX;
  Put(2, box, SLOT_DEMOTED);
  Put(8, street_record(9), SLOT_DEMOTED);
  classify_scan_result();
  EXPECT_EQ(data_.match.retcc, RESULT_MULTIPLE);
  EXPECT_EQ(data_.stack[0].block, 1050);
  EXPECT_EQ(data_.stack[1].block, 9);
  EXPECT_EQ(data_.stack[2].block, 1000);
  EXPECT_EQ(data_.match.respn, RESPONSE_STACK_SIZE);
}

// A lone candidate would normally be exact. Here bit 0x04 of flags_f marks the magnet street and
// the street weight carries a penalty, which is enough to turn the answer into multiple.
TEST_F(ScanClassification, MagnetStreetNeedsTheExactComponents) {
  ADDR_DETAIL magnet = street_record(3);
  magnet.flags_f = 0x04;
  bounded_copy(magnet.suffix2, "AVE", sizeof magnet.suffix2);
  Put(8, magnet, SLOT_CANDIDATE);
  Slot(8).wstreet.penalty = 4;
  Stack(1);
  classify_scan_result();
  EXPECT_EQ(data_.match.retcc, RESULT_MULTIPLE);
  EXPECT_EQ(data_.match.respkind, 0);
}

// The first part classifies a high-rise record without a secondary range; the rest asks
// is_default_record directly. A null slot array answers 0.
TEST_F(ScanClassification, DefaultRecordsGiveResult32) {
  ADDR_DETAIL highRise = street_record(3);
  highRise.rec_type_bits = REC_HIGH_RISE;
  Put(7, highRise, SLOT_CANDIDATE);
  Stack(1);
  classify_scan_result();
  EXPECT_EQ(data_.match.retcc, RESULT_DEFAULT);
  EXPECT_EQ(is_default_record(data_.slots, 7), 1);
  EXPECT_EQ(is_default_record(nullptr, 7), 0);
  // The street in slot 8 counts as a default while slot 6 is only demoted, and stops counting once
  // slot 6 holds a candidate.
  Slot(6).slotstate = SLOT_DEMOTED;
  Slot(8).detail = street_record(1);
  EXPECT_EQ(is_default_record(data_.slots, 8), 1);
  Slot(6).slotstate = SLOT_CANDIDATE;
  EXPECT_EQ(is_default_record(data_.slots, 8), 0);
  // For a route with an empty box range the last byte looked at here decides: 0xF3 is not a
  // default, 0x10 is, even though slot 6 still holds a candidate.
  Slot(8).detail.key[3] = 0xF3;
  Slot(8).detail.rec_type_bits = REC_RURAL_ROUTE;
  Slot(8).detail.prim_low[0] = Slot(8).detail.prim_high[0] = '\0';
  EXPECT_EQ(is_default_record(data_.slots, 8), 0);
  Slot(8).detail.key[3] = 0x10;
  EXPECT_EQ(is_default_record(data_.slots, 8), 1);
}

// The firm in slot 3 gives way to the street only if several conditions hold together: its weight
// is marked low by 0x04, it has no suite or a misfit one, more than one entry is on the stack, and
// 0x10 is not set in scanflags. The last four rows break one condition at a time, and the firm,
// block 3, wins.
TEST_F(ScanClassification, WeakFirmWithoutFittingSuiteIsHeldBackForTheStreet) {
  struct Case {
    const char* name;
    int stackCount;
    std::uint8_t scanflags;
    std::int16_t evalflags;
    const char* msnum;
    std::uint16_t wflags;
    int winnerBlock;
  };
  const Case cases[] = {
      {"held back without suite", 2, 0, 0x04, "", 0, 8},
      {"held back with a misfit suite", 2, 0, 0x04, "5", 0x40, 8},
      {"fitting suite", 2, 0, 0x04, "5", 0, 3},
      {"one stack entry", 1, 0, 0x04, "", 0, 3},
      {"firm took the add-on", 2, 0x10, 0x04, "", 0, 3},
      {"firm weight not low", 2, 0, 0, "", 0, 3},
  };
  for (const Case& c : cases) {
    // A case leaves its winner in slot 0 and on the stack, so the state is bound afresh before the
    // next one.
    bind_scan(data_);
    ADDR_DETAIL firm = street_record(3);
    firm.rec_type_bits = REC_FIRM;
    Put(3, firm, SLOT_CANDIDATE);
    Slot(3).evalflags = c.evalflags;
    Slot(3).wfull.flags = c.wflags;
    bounded_copy(Slot(3).msnum, c.msnum, sizeof Slot(3).msnum);
    Put(8, street_record(8), SLOT_CANDIDATE);
    data_.match.scanflags = c.scanflags;
    Stack(c.stackCount);
    EXPECT_EQ(classify_scan_result(), 1) << c.name;
    EXPECT_EQ(data_.match.retcc, RESULT_EXACT) << c.name;
    EXPECT_EQ(Slot(0).detail.block, c.winnerBlock) << c.name;
    EXPECT_EQ(data_.stack[0].block, c.winnerBlock) << c.name;
  }
}

// Bit 0x01 of evalflags makes the answer multiple and sets 0x04 in scanflags, unless control flag
// 0x40 or 0x80 is set. Even a multiple result leaves the street in slot 0.
TEST_F(ScanClassification, AnswerOrderedByAddonIsMultipleOutsideUniqueZipCodes) {
  struct Case {
    const char* name;
    std::int16_t evalflags;
    std::uint8_t ctlflags;
    int retcc;
    int scanflag;
  };
  const Case cases[] = {
      {"ordered by add-on", 0x01, 0, RESULT_MULTIPLE, 0x04},
      {"not ordered", 0, 0, RESULT_EXACT, 0},
      {"unique ZIP Code", 0x01, 0x40, RESULT_EXACT, 0},
      {"control flag 0x80", 0x01, 0x80, RESULT_EXACT, 0},
  };
  for (const Case& c : cases) {
    bind_scan(data_);
    Put(8, street_record(8), SLOT_CANDIDATE);
    Slot(8).evalflags = c.evalflags;
    data_.match.ctlflags = c.ctlflags;
    // Cleared beforehand so that the 0x04 tested below can only come from this classification.
    data_.match.scanflags = 0;
    Stack(2);
    classify_scan_result();
    EXPECT_EQ(data_.match.retcc, c.retcc) << c.name;
    EXPECT_EQ(data_.match.scanflags & 0x04, c.scanflag) << c.name;
    EXPECT_EQ(Slot(0).detail.block, 8) << c.name;
  }
}

// The street wins only if its number begins with the high-rise number and goes on, the high-rise
// number is all digits, and the weights are equal. 150 against 150A passes; 150B against 150A
// fails on the letter, and a street weight of 90 fails on the tie.
TEST_F(ScanClassification, StreetWithTheSameNumberAndMoreTextBeatsTheHighRise) {
  struct Case {
    const char* name;
    const char* highRiseNumber;
    const char* streetNumber;
    int streetWeight;
    int winnerBlock;
  };
  const Case cases[] = {
      {"street number goes on", "150", "150A", 100, 8},
      {"same text", "150", "150", 100, 6},
      {"other number", "150", "151A", 100, 6},
      {"high-rise text not all digits", "150B", "150A", 100, 6},
      {"other weight", "150", "150A", 90, 6},
  };
  for (const Case& c : cases) {
    bind_scan(data_);
    ADDR_DETAIL highRise = street_record(6);
    highRise.rec_type_bits = REC_HIGH_RISE;
    bounded_copy(highRise.sec_low, "1", sizeof highRise.sec_low);
    bounded_copy(highRise.sec_high, "9", sizeof highRise.sec_high);
    Put(6, highRise, SLOT_CANDIDATE);
    bounded_copy(Slot(6).mpnum, c.highRiseNumber, sizeof Slot(6).mpnum);
    // Suite 5 lies within the range 1 to 9 set above, so the high-rise is a fitting answer in its
    // own right and loses only by the number rule.
    bounded_copy(Slot(6).msnum, "5", sizeof Slot(6).msnum);
    Put(8, street_record(8), SLOT_CANDIDATE, c.streetWeight);
    bounded_copy(Slot(8).mpnum, c.streetNumber, sizeof Slot(8).mpnum);
    Stack(1);
    classify_scan_result();
    EXPECT_EQ(data_.match.retcc, RESULT_EXACT) << c.name;
    EXPECT_EQ(Slot(0).detail.block, c.winnerBlock) << c.name;
  }
}

// Lines 1 and 3 read together differently from line 1 alone: when the
// exact answer is the joined reading, the lines it used up leave the parse.
TEST_F(ScanClassification, JoinedReadingClearsTheLinesItUsed) {
  // Clearing needs both the 0x80 bit in notes3 and a joined name equal to the answered street. The
  // last two rows remove one of these and the lines must stay.
  const struct {
    const char* name;
    std::uint8_t notes3;
    const char* joinedName;
    const char* joinedLine2;
    bool cleared;
  } cases[] = {
      {"joined reading answered", 0x80, "MAIN", "", true},
      {"joined reading keeps line 2", 0x80, "MAIN", "STE 5", true},
      {"readings agree", 0x00, "MAIN", "", false},
      {"joined reading names another street", 0x80, "MAINS", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bind_scan(data_);
    PARSED_ADDR& p = data_.parsed;
    p.notes3 = c.notes3;
    bounded_copy(p.adl2, "STE 5", sizeof p.adl2);
    bounded_copy(p.secraw, "SUITE 5", sizeof p.secraw);
    bounded_copy(p.adl3, "ST", sizeof p.adl3);
    bounded_copy(p.line3raw, "ST", sizeof p.line3raw);
    // The joined reading lives in a shared buffer that is not part of the test data, so it is
    // zeroed for each case.
    PARSED_ADDR& joined = *joined_lines_scratch();
    std::memset(&joined, 0, sizeof joined);
    bounded_copy(joined.ppnam, c.joinedName, sizeof joined.ppnam);
    bounded_copy(joined.psuf2, "ST", sizeof joined.psuf2);
    bounded_copy(joined.adl2, c.joinedLine2, sizeof joined.adl2);
    Put(8, street_record(6), SLOT_CANDIDATE);
    Stack(1);
    ASSERT_EQ(classify_scan_result(), 1);
    ASSERT_EQ(data_.match.retcc, RESULT_EXACT);
    const bool keepsLine2 = !c.cleared || c.joinedLine2[0] != '\0';
    EXPECT_STREQ(p.adl1, c.cleared ? "" : "100 MAIN ST");
    EXPECT_STREQ(p.adl3, c.cleared ? "" : "ST");
    EXPECT_STREQ(p.line3raw, c.cleared ? "" : "ST");
    EXPECT_STREQ(p.adl2, keepsLine2 ? "STE 5" : "");
    EXPECT_STREQ(p.secraw, keepsLine2 ? "SUITE 5" : "");
  }
}

}  // namespace
}  // namespace zemmitt::scan_classification_cases
