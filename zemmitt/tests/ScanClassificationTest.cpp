// The outcome classification over candidate slots set up by hand.
#include "app/scan_classification.h"

#include <gtest/gtest.h>

#include "scan_test_support.h"

namespace zemmitt::scan_classification_cases {
namespace {

using scan_test::bind_scan;
using scan_test::ScanFixtureData;
using scan_test::street_record;

// Fixture that runs the classification on slots and a response stack in data_, without reading
// files. bind_scan ties the engine's scan state to data_, so it has to run before a test fills
// anything.
class ScanClassification : public ::testing::Test {
 protected:
  void SetUp() override { bind_scan(data_); }
  CANDIDATE_REC& Slot(int i) { return data_.slots[i]; }
  // Gives the full and the street weight the same value, so candidates tie unless a test passes
  // another weight.
  void Put(int i, const ADDR_DETAIL& d, char state, int weight = 100) {
    Slot(i) = CANDIDATE_REC{};
    Slot(i).detail = d;
    Slot(i).slotstate = state;
    Slot(i).wfull.weight = Slot(i).wstreet.weight = static_cast<std::uint16_t>(weight);
    bounded_copy(Slot(i).mpnum, "150", sizeof Slot(i).mpnum);
  }
  // Filler entries are numbered from block 1000 up, which keeps them apart from the small block
  // numbers most tests give their slots. count may not exceed the stack's size.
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

// The stack starts as 1000, 5. The box in slot 2 wins over the street in slot 8, its block 5 moves
// to the top and 1000 slides down, so the count stays 2.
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

// Both candidates weigh 100, so the flag 0x80 in flags_e decides: with it the street's block 8
// wins, without it the building's block 7.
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
  highRise.flags_e = 0;
  Put(7, highRise, SLOT_CANDIDATE);
  Put(8, street_record(8), SLOT_CANDIDATE);
  classify_scan_result();
  EXPECT_EQ(Slot(0).detail.block, 7);
}

// The value 0x40 says that only a name was given, without a number. The route is then demoted and
// the answer is multiple, not exact.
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

// Block 9 isn't among the fillers, yet the stack is already full. Both demoted slots must go in
// front, in slot order, without the count growing past the limit.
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

// A lone candidate isn't enough here: with the flag 0x04 set, a street penalty of 4 turns the
// answer into multiple.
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

TEST_F(ScanClassification, DefaultRecordsGiveResult32) {
  ADDR_DETAIL highRise = street_record(3);
  highRise.rec_type_bits = REC_HIGH_RISE;
  Put(7, highRise, SLOT_CANDIDATE);
  Stack(1);
  classify_scan_result();
  EXPECT_EQ(data_.match.retcc, RESULT_DEFAULT);
  EXPECT_EQ(is_default_record(data_.slots, 7), 1);
  EXPECT_EQ(is_default_record(nullptr, 7), 0);
  // Slot 8 counts as a default only while slot 6 holds no live candidate: demoted gives 1,
  // candidate gives 0.
  Slot(6).slotstate = SLOT_DEMOTED;
  Slot(8).detail = street_record(1);
  EXPECT_EQ(is_default_record(data_.slots, 8), 1);
  Slot(6).slotstate = SLOT_CANDIDATE;
  EXPECT_EQ(is_default_record(data_.slots, 8), 0);
  // For a route record without a number range the fourth key byte decides: 0xF3 gives 0 and 0x10
  // gives 1, although slot 6 is still a candidate.
  Slot(8).detail.key[3] = 0xF3;
  Slot(8).detail.rec_type_bits = REC_RURAL_ROUTE;
  Slot(8).detail.prim_low[0] = Slot(8).detail.prim_high[0] = '\0';
  EXPECT_EQ(is_default_record(data_.slots, 8), 0);
  Slot(8).detail.key[3] = 0x10;
  EXPECT_EQ(is_default_record(data_.slots, 8), 1);
}

}  // namespace
}  // namespace zemmitt::scan_classification_cases
