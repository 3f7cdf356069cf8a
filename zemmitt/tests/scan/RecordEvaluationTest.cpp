// The record evaluation: admission tests by rule family, then the ranking
// into the candidate slots and the response stack, told apart by the trace
// messages they leave.
#include "scan/record_evaluation.h"

#include <gtest/gtest.h>

#include "fresh_library.h"
#include "scan/match_trace.h"
#include "scan_test_support.h"

namespace zemmitt::record_evaluation_cases {
namespace {

using scan_test::bind_scan;
using scan_test::last_trace_message;
using scan_test::load_record;
using scan_test::ScanFixtureData;
using scan_test::street_record;

// Each test passes hand-made records to evaluate_record and reads the outcome from the newest
// trace message, the candidate slots and the response stack. A record first meets the admission
// tests, where a failure drops it with its own message. One that passes is then ranked against the
// records evaluated before it in the same test, so the order of the Evaluate calls matters. The
// shared scan state is bound to the fixture's data, and binding it again starts a new ranking.
constexpr int kNoTrace = -1;

class RecordEvaluation : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void SetUp() override { bind_scan(data_); }
  // The switches are set on a null handle, not on the fixture, so one left on would still be in
  // force for the next test.
  void TearDown() override { rtswitch_clear(nullptr); }

  // Evaluates d; the message of the trace entry it left, or kNoTrace.
  int Evaluate(const ADDR_DETAIL& d) {
    // The count is compared before and after the call, because the last message alone might belong
    // to an earlier record when this one was dropped without a trace.
    const int before = engine_trace_list()->count;
    load_record(d);
    // word_ and memory_ are members, so what one evaluation writes into them is still there for
    // the next record of the same test.
    evaluate_record(&word_, memory_);
    return engine_trace_list()->count > before ? last_trace_message() : kNoTrace;
  }
  // A firm record needs a second input line to be admitted; the tests that want it accepted set
  // adl2 to ACME, the name given here.
  ADDR_DETAIL Firm(int block) {
    ADDR_DETAIL d = street_record(block);
    d.rec_type_bits = REC_FIRM;
    bounded_copy(d.sec_name, "ACME", sizeof d.sec_name);
    return d;
  }
  ADDR_DETAIL PoBox(int block) {
    ADDR_DETAIL d = street_record(block);
    d.rec_type_bits = REC_PO_BOX;
    bounded_copy(d.prim_low, "1", sizeof d.prim_low);
    bounded_copy(d.prim_high, "99", sizeof d.prim_high);
    return d;
  }
  PARSED_ADDR& P() { return data_.parsed; }
  MATCH_CTX& K() { return data_.match; }
  // A street candidate appears in slot 8 and also in slot 0, a PO box in slot 2 and a firm in slot
  // 3.
  CANDIDATE_REC& Slot(int i) { return data_.slots[i]; }

  ScanFixtureData data_;
  std::int32_t word_ = 0;
  std::uint8_t memory_[2] = {0, 0};
};

TEST_F(RecordEvaluation, IgnoreSwitchDropsFirmsFirst) {
  rtswitch_set(nullptr, 'F', true);
  EXPECT_EQ(Evaluate(Firm(1)), TRACE_IGNORE_SWITCH);
  // The same switch lets a street record through, so the drop above is due to the record type.
  EXPECT_EQ(Evaluate(street_record(2)), TRACE_POTENTIAL_CANDIDATE);
}

TEST_F(RecordEvaluation, AdmissionTestsFollowTheirCaseTable) {
  ADDR_DETAIL box = PoBox(1);
  ADDR_DETAIL secondaryKeyedStreet = street_record(2);
  // Bit 0x80 of flags_c marks the secondary-keyed records. Pattern 1 drops a record without it,
  // pattern 20 drops one that has it, and pattern 2 drops a keyed record that is not a firm.
  secondaryKeyedStreet.flags_c = 0x80;
  ADDR_DETAIL secondaryKeyedHighRise = secondaryKeyedStreet;
  secondaryKeyedHighRise.rec_type_bits = REC_HIGH_RISE;
  ADDR_DETAIL moved = street_record(3);
  moved.flags_f = 0x40;
  bounded_copy(moved.suffix2, "AVE", sizeof moved.suffix2);
  ADDR_DETAIL otherZip = street_record(4);
  bounded_copy(otherZip.zip_code, "12399", sizeof otherZip.zip_code);
  ADDR_DETAIL outsideRange = street_record(5);
  bounded_copy(outsideRange.prim_low, "200", sizeof outsideRange.prim_low);
  bounded_copy(outsideRange.prim_high, "298", sizeof outsideRange.prim_high);
  ADDR_DETAIL weak = street_record(6);
  bounded_copy(weak.str_name, "ABCDEFGHIJKLMN", sizeof weak.str_name);

  struct Case {
    const char* name;
    ADDR_DETAIL record;
    // The search pattern in force, which decides whether the keyed bit is required or forbidden; 0
    // leaves these tests out.
    int pattern;
    const char* adl1;
    const char* ppnam;
    int message;
  };
  const Case cases[] = {
      {"buzon", box, 0, "BUZON 5", "MAIN", TRACE_BUZON},
      {"pattern 1 unkeyed", street_record(7), 1, "100 MAIN ST", "MAIN", TRACE_NOT_SEC_KEYED},
      {"pattern 2 high-rise", secondaryKeyedHighRise, 2, "100 MAIN ST", "MAIN", TRACE_SEC_KEYED_NOT_FIRM},
      {"pattern 20 keyed", secondaryKeyedStreet, 20, "100 MAIN ST", "MAIN", TRACE_SEC_KEYED},
      {"zip move", moved, 0, "100 MAIN ST", "MAIN", TRACE_ZIP_MOVE},
      {"primary number", outsideRange, 0, "100 MAIN ST", "MAIN", TRACE_PRIMARY_NUMBER},
      {"weight 66", weak, 0, "100 MAIN ST", "ABCDEFGHIJKLMNOPQRS", TRACE_NAME_WEIGHT},
  };
  for (const Case& c : cases) {
    // Bound anew for each case, and before the pattern and input fields are set, so that no case
    // sees the slots, stack or pattern of the one before.
    bind_scan(data_);
    K().pattern = static_cast<std::uint8_t>(c.pattern);
    bounded_copy(P().adl1, c.adl1, sizeof P().adl1);
    bounded_copy(P().ppnam, c.ppnam, sizeof P().ppnam);
    EXPECT_EQ(Evaluate(c.record), c.message) << c.name;
    // A dropped record must leave no mark in the ranking: neither a street candidate nor a stack
    // entry.
    EXPECT_EQ(Slot(8).slotstate, SLOT_EMPTY) << c.name;
    EXPECT_EQ(scan_state().stack_count, 0) << c.name;
  }
}

TEST_F(RecordEvaluation, NameWeightOf67Passes) {
  ADDR_DETAIL d = street_record(1);
  bounded_copy(d.str_name, "ELM", sizeof d.str_name);
  // Two of the three letters agree, which gives a weight of 67, just enough to be admitted.
  bounded_copy(P().ppnam, "ELX", sizeof P().ppnam);
  EXPECT_EQ(Evaluate(d), TRACE_POTENTIAL_CANDIDATE);
  EXPECT_EQ(Slot(8).wstreet.weight, 67);
}

TEST_F(RecordEvaluation, ZipMoveRecordLosesToTheSameStreetInSlotZero) {
  EXPECT_EQ(Evaluate(street_record(1)), TRACE_POTENTIAL_CANDIDATE);
  ADDR_DETAIL moved = street_record(2);
  // The unmoved street takes slot 0 first; the record marked as moved has the same name and is
  // refused in its favour.
  moved.flags_f = 0x40;
  EXPECT_EQ(Evaluate(moved), TRACE_ZIP_MOVE);
}

TEST_F(RecordEvaluation, MultiFinanceSearchKeepsTheCitysZipCodes) {
  // With no validated ZIP Code and two finance numbers, the search spans more than one area, so a
  // record's ZIP Code must be among the city's own.
  K().zip[0] = '\0';
  K().nfinance = 2;
  ADDR_DETAIL d = street_record(1);
  bounded_copy(d.zip_code, "12399", sizeof d.zip_code);
  EXPECT_EQ(Evaluate(d), TRACE_MULTI_FINANCE);
  EXPECT_EQ(Evaluate(street_record(2)), TRACE_POTENTIAL_CANDIDATE);
}

TEST_F(RecordEvaluation, AvenueLettersThatDifferAreDroppedSilently) {
  ADDR_DETAIL d = street_record(1);
  bounded_copy(d.str_name, "AVENUE A", sizeof d.str_name);
  // AVENUE and AVE count as the same word, so the single letter after it decides: A against B
  // drops the record, without even a trace entry, and A against A admits it.
  bounded_copy(P().ppnam, "AVE B", sizeof P().ppnam);
  EXPECT_EQ(Evaluate(d), kNoTrace);
  bounded_copy(P().ppnam, "AVE A", sizeof P().ppnam);
  EXPECT_EQ(Evaluate(d), TRACE_POTENTIAL_CANDIDATE);
}

TEST_F(RecordEvaluation, UniqueZipAcceptsOtherZipCodesOnlyExactly) {
  // With this control bit a record from another ZIP Code is accepted only if name and suffix agree
  // exactly. MAIM is one letter off and AVE is another suffix, so both fail; the third record
  // differs in its ZIP Code alone and passes.
  K().ctlflags = 0x40;
  ADDR_DETAIL d = street_record(1);
  bounded_copy(d.zip_code, "12346", sizeof d.zip_code);
  bounded_copy(d.str_name, "MAIM", sizeof d.str_name);
  EXPECT_EQ(Evaluate(d), TRACE_EXACT_REQUIRED);
  d = street_record(2);
  bounded_copy(d.zip_code, "12346", sizeof d.zip_code);
  bounded_copy(d.suffix2, "AVE", sizeof d.suffix2);
  EXPECT_EQ(Evaluate(d), TRACE_EXACT_REQUIRED);
  d = street_record(3);
  bounded_copy(d.zip_code, "12346", sizeof d.zip_code);
  EXPECT_EQ(Evaluate(d), TRACE_POTENTIAL_CANDIDATE);
}

TEST_F(RecordEvaluation, UniqueZipRecordWithADirectionalOutsideTheInputsIsDropped) {
  ADDR_DETAIL d = street_record(1);
  d.flags_f = 0x01;
  bounded_copy(d.str_name, "MAIM", sizeof d.str_name);
  bounded_copy(d.pre_dir1, "S", sizeof d.pre_dir1);
  bounded_copy(P().ppre1, "N", sizeof P().ppre1);
  EXPECT_EQ(Evaluate(d), TRACE_CARDINAL_POINT);
  // NE passes against the input N because it contains that direction, while S has nothing in
  // common with it.
  bounded_copy(d.pre_dir1, "NE", sizeof d.pre_dir1);
  EXPECT_EQ(Evaluate(d), TRACE_POTENTIAL_CANDIDATE);
}

TEST_F(RecordEvaluation, TiesGoOnTheStackAndContestTheSlot) {
  EXPECT_EQ(Evaluate(street_record(1)), TRACE_POTENTIAL_CANDIDATE);
  EXPECT_EQ(scan_state().stack_count, 1);
  // Even a lone street record is marked demoted in slot 0; the street slot 8 holds the actual
  // candidate.
  EXPECT_EQ(Slot(0).slotstate, SLOT_DEMOTED);
  EXPECT_EQ(Slot(0).detail.block, 1);
  EXPECT_EQ(Slot(8).slotstate, SLOT_CANDIDATE);
  EXPECT_EQ(K().respkind, 2);
  ADDR_DETAIL other = street_record(2);
  bounded_copy(other.carr_rt, "C002", sizeof other.carr_rt);
  EXPECT_EQ(Evaluate(other), TRACE_POTENTIAL_CANDIDATE);
  EXPECT_EQ(scan_state().stack_count, 2);
  EXPECT_EQ(data_.stack[1].block, 2);
  // Two equal records with different routes leave no single winner, so the street slot is demoted,
  // while the stack keeps both records for a multiple answer.
  EXPECT_EQ(Slot(8).slotstate, SLOT_DEMOTED);
  EXPECT_EQ(K().respkind, 1);
  EXPECT_EQ(memory_[0], 1);
  EXPECT_EQ(memory_[1], 1);
}

TEST_F(RecordEvaluation, RespkindFollowsTheSpreadOverZipCodesAndRoutes) {
  struct Case {
    const char* name;
    const char* zip;
    const char* carrier;
    // How far the equal answers agree: 2 for one ZIP Code and route, 1 for one ZIP Code with
    // several routes, 0 for several ZIP Codes.
    int respkind;
  };
  const Case cases[] = {
      {"same ZIP Code and route", "12345", "C001", 2},
      {"same ZIP Code, other route", "12345", "C002", 1},
      {"other ZIP Code", "12346", "C001", 0},
  };
  for (const Case& c : cases) {
    ADDR_DETAIL first = street_record(1);
    ADDR_DETAIL second = street_record(2);
    bounded_copy(second.zip_code, c.zip, sizeof second.zip_code);
    bounded_copy(second.carr_rt, c.carrier, sizeof second.carr_rt);
    // Equal add-ons keep the add-on order out of the comparison, so only the ZIP Code and the
    // route decide respkind.
    second.addon_low = first.addon_low;
    second.addon_high = first.addon_high;
    bind_scan(data_);
    // No validated ZIP Code, so records of both listed ZIP Codes weigh alike.
    K().zip[0] = '\0';
    P().zip[0] = '\0';
    // The second ZIP Code is listed for the city, so a record in 12346 is ranked as a tie and not
    // dropped for its last line.
    bounded_copy(K().ziplist[1], "12346", sizeof K().ziplist[1]);
    K().zipcount = 2;
    EXPECT_EQ(Evaluate(first), TRACE_POTENTIAL_CANDIDATE) << c.name;
    EXPECT_EQ(Evaluate(second), TRACE_POTENTIAL_CANDIDATE) << c.name;
    EXPECT_EQ(scan_state().stack_count, 2) << c.name;
    EXPECT_EQ(K().respkind, c.respkind) << c.name;
  }
  // Once the answers spread over ZIP Codes, a record of the first one does
  // not narrow them again.
  EXPECT_EQ(Evaluate(street_record(3)), TRACE_POTENTIAL_CANDIDATE);
  EXPECT_EQ(K().respkind, 0);
}

TEST_F(RecordEvaluation, LowerAddonOfTheSameAddressSwapsTheLastTwoStackEntries) {
  struct Case {
    const char* name;
    int addonLow;
    int addonHigh;
    int message;
    int stackFirst;
    int stackLast;
    int slotBlock;
  };
  // The second record differs from the first only in its add-ons. A lower range takes slot 8 and
  // moves ahead on the stack, giving blocks 2, 1. A higher range is still stacked, giving 1, 2,
  // but it leaves slot 8 alone and no trace message, so a missing trace does not mean that the
  // record was forgotten.
  const Case cases[] = {
      {"lower add-on takes the slot and the second to last place", 1100, 1199, TRACE_POTENTIAL_CANDIDATE, 2, 1, 2},
      {"higher add-on leaves slot and stack", 1300, 1399, kNoTrace, 1, 2, 1},
  };
  for (const Case& c : cases) {
    bind_scan(data_);
    ADDR_DETAIL second = street_record(2);
    second.addon_low = static_cast<std::uint16_t>(c.addonLow);
    second.addon_high = static_cast<std::uint16_t>(c.addonHigh);
    EXPECT_EQ(Evaluate(street_record(1)), TRACE_POTENTIAL_CANDIDATE) << c.name;
    EXPECT_EQ(Evaluate(second), c.message) << c.name;
    ASSERT_EQ(scan_state().stack_count, 2) << c.name;
    EXPECT_EQ(data_.stack[0].block, c.stackFirst) << c.name;
    EXPECT_EQ(data_.stack[1].block, c.stackLast) << c.name;
    EXPECT_EQ(Slot(8).detail.block, c.slotBlock) << c.name;
    EXPECT_EQ(Slot(8).slotstate, SLOT_CANDIDATE) << c.name;
  }
}

TEST_F(RecordEvaluation, ABetterRecordEmptiesTheStack) {
  ADDR_DETAIL worse = street_record(1);
  // The other suffix lowers the street weight without failing admission, so this record ranks
  // first only until an exact one arrives.
  bounded_copy(worse.suffix2, "AVE", sizeof worse.suffix2);
  EXPECT_EQ(Evaluate(worse), TRACE_POTENTIAL_CANDIDATE);
  EXPECT_EQ(Evaluate(street_record(2)), TRACE_POTENTIAL_CANDIDATE);
  // The better record replaces the stack instead of joining it: the count is 1 and not 2, and
  // block 2 is its only entry.
  EXPECT_EQ(scan_state().stack_count, 1);
  EXPECT_EQ(data_.stack[0].block, 2);
  EXPECT_EQ(Slot(0).detail.block, 2);
  EXPECT_EQ(Slot(8).detail.block, 2);
  // The worse one now ranks below the best street weight.
  EXPECT_EQ(Evaluate(worse), TRACE_LAST_LINE_WEIGHT);
}

TEST_F(RecordEvaluation, LastLineScoreZeroIsDroppedEvenFirst) {
  ADDR_DETAIL d = street_record(1);
  bounded_copy(d.zip_code, "99999", sizeof d.zip_code);
  // The ZIP Code and the key are both changed so that neither agrees with the input. The score is
  // then zero, and the record is dropped although no rival exists yet.
  d.key[0] = 9;
  EXPECT_EQ(Evaluate(d), TRACE_LAST_LINE_WEIGHT);
}

TEST_F(RecordEvaluation, PrimaryRangeAgainstNoPrimaryNumberGives15) {
  P().ppnum[0] = '\0';
  P().have = 0x40;
  EXPECT_EQ(Evaluate(street_record(1)), TRACE_PRIMARY_STATUS);
  // The same kind of record without a primary number in the input is admitted under pattern 4, so
  // the drop above depends on the pattern.
  K().pattern = 4;
  EXPECT_EQ(Evaluate(street_record(2)), TRACE_POTENTIAL_CANDIDATE);
}

TEST_F(RecordEvaluation, PoBoxTakesTheAddonAndLaterBoxesGive18) {
  P().addon = 1210;
  bounded_copy(P().ppnum, "5", sizeof P().ppnum);
  EXPECT_EQ(Evaluate(PoBox(1)), TRACE_POTENTIAL_CANDIDATE);
  // The first matching box takes the input's add-on. From then on further boxes are refused, so
  // slot 2 still holds block 1 although the second box has the same range.
  EXPECT_EQ(scan_values().addon_taken, 1);
  EXPECT_EQ(Slot(2).slotstate, SLOT_CANDIDATE);
  EXPECT_EQ(Evaluate(PoBox(2)), TRACE_ADDON_TAKEN);
  EXPECT_EQ(Slot(2).detail.block, 1);
}

TEST_F(RecordEvaluation, FirmsOfOneRouteAreOrderedByLowAddon) {
  bounded_copy(P().adl2, "ACME", sizeof P().adl2);
  EXPECT_EQ(Evaluate(Firm(1)), TRACE_POTENTIAL_CANDIDATE);
  // The second firm has the same low add-on as the first, and equal is not enough to replace it;
  // the third, with 1100, is lower and takes slot 3.
  EXPECT_EQ(Evaluate(Firm(2)), TRACE_FIRM_ADDON_ORDER);
  ADDR_DETAIL lower = Firm(3);
  lower.addon_low = 1100;
  EXPECT_EQ(Evaluate(lower), TRACE_POTENTIAL_CANDIDATE);
  EXPECT_EQ(Slot(3).detail.block, 3);
  EXPECT_EQ(Slot(3).slotstate, SLOT_CANDIDATE);
}

TEST_F(RecordEvaluation, FirmWithoutSecondLineIsDroppedWith12) {
  // The input has no second line here, so the firm is refused before any ranking.
  EXPECT_EQ(Evaluate(Firm(1)), TRACE_FIRM_RECORD);
}

TEST_F(RecordEvaluation, SpecialFirmSearchNeedsTheFirmName) {
  K().pattern = 2;
  ADDR_DETAIL d = Firm(1);
  // The keyed bit and the firm type together pass the admission test of pattern 2, so the record
  // gets as far as the name comparison, where ACME is not found in ZENITH BAKERY.
  d.flags_c = 0x80;
  bounded_copy(P().adl1std, "ZENITH BAKERY", sizeof P().adl1std);
  EXPECT_EQ(Evaluate(d), TRACE_SPECIAL_FIRM);
  // The flag is set on the record buffer although the record was dropped, so it has to be read
  // there and not in a slot.
  EXPECT_EQ(scan_state().rec->evalflags & 0x04, 0x04);
}

TEST_F(RecordEvaluation, TraceEntryCarriesTheRecordPositionAndWeights) {
  EXPECT_EQ(Evaluate(street_record(77)), TRACE_POTENTIAL_CANDIDATE);
  const TRACE_LIST* l = engine_trace_list();
  std::int32_t block = 0;
  // The position is kept as raw bytes, so the block number is copied out of its first four instead
  // of being read through a cast pointer.
  std::memcpy(&block, l->pos[0], sizeof block);
  EXPECT_EQ(block, 77);
  EXPECT_EQ(l->wgt0[0][2], 100);
  EXPECT_EQ(l->wgt1[0][2], 100);
}

}  // namespace
}  // namespace zemmitt::record_evaluation_cases
