// Street record candidates: their ranking, clearing and shared headers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "street/binary/street_record_candidate.h"
#include "street/binary/street_record_facts.h"

namespace {

// The fields of a candidate that the ordering rows vary. Rows name only what they set, so whatever
// they leave out is 0 on both sides and cannot decide the comparison.
struct CandidateShape {
  std::int32_t grade = 0;
  std::int32_t nibble1 = 0;
  std::uint8_t f0 = 0, f1 = 0, f4 = 0, f5 = 0, f6 = 0;
  std::int32_t tie = 0;
};

// nibble1 goes into lowNibble2 of the primary range and is the only part of the range key set
// here, so two candidates have equal range keys exactly when their nibble1 values match.
void ApplyCandidateShape(StreetRecordCandidate& c, const CandidateShape& s) {
  c.grade = s.grade;
  c.primaryRange.lowNibble2 = s.nibble1;
  c.flags[0] = s.f0;
  c.flags[1] = s.f1;
  c.flags[4] = s.f4;
  c.flags[5] = s.f5;
  c.flags[6] = s.f6;
  c.tieValue = s.tie;
}

// The rows pin down a chain of rules in which a later one counts only if the earlier ones tie.
// Grade comes first. Flag 0 wins next, but only if one side alone has it and the range keys are
// equal. Flag 4 lowers a candidate; flag 5 outranks flag 1, and flag 1 outranks flag 6. Last, a
// tie value beats none, but 5 against 9 is equal: only its presence counts.
TEST(StreetRecordCandidateTest, CompareTakesTheFirstDecidingRule) {
  const struct {
    const char* name;
    CandidateShape a, b;
    int want;
  } cases[] = {
      {"equal", {}, {}, 0},
      {"higher grade", {.grade = 18, .f4 = 1}, {.grade = 15, .f0 = 1}, 1},
      {"lower grade", {.grade = 3}, {.grade = 6}, -1},
      {"flag 0 on equal range keys", {.f0 = 1}, {.f5 = 1}, 1},
      {"flag 0 on the other", {}, {.f0 = 1}, -1},
      {"flag 0 ignored when the keys differ", {.nibble1 = 2, .f0 = 1}, {.f5 = 1}, -1},
      {"flag 0 ignored, flag 4 decides", {.nibble1 = 1, .f0 = 1, .f4 = 1}, {}, -1},
      {"flag 0 on both goes on", {.f0 = 1, .f4 = 1}, {.f0 = 1}, -1},
      {"flag 4 ranks below", {.f4 = 1}, {}, -1},
      {"flag 4 on the other", {}, {.f4 = 1}, 1},
      {"flag 5 above flag 1", {.f5 = 1}, {.f1 = 1}, 1},
      {"flag 1 above flag 6", {.f1 = 1}, {.f6 = 1}, 1},
      {"flag 6", {}, {.f6 = 1}, -1},
      {"tie value", {.tie = 5}, {}, 1},
      {"tie values on both", {.tie = 5}, {.tie = 9}, 0},
  };
  // Each row is compared in both directions, so the order must be antisymmetric: a row wanting 1
  // also demands -1 with the sides swapped. The four predicates must agree with the sign of
  // Compare.
  for (const auto& c : cases) {
    StreetRecordCandidate a, b;
    ApplyCandidateShape(a, c.a);
    ApplyCandidateShape(b, c.b);
    EXPECT_EQ(a.Compare(b), c.want) << c.name;
    EXPECT_EQ(b.Compare(a), -c.want) << c.name;
    EXPECT_EQ(a.IsEqual(b), c.want == 0) << c.name;
    EXPECT_EQ(a.IsBefore(b), c.want == -1) << c.name;
    EXPECT_EQ(a.IsAfter(b), c.want == 1) << c.name;
    EXPECT_EQ(a.IsNotBefore(b), c.want >= 0) << c.name;
    // What the street step keeps of a record orders as the record does.
    const StreetRecordFacts fa(a), fb(b);
    // Facts against facts, candidate against facts and facts against candidate must all give the
    // result Compare gave for the full candidates, or a record could change its rank once only its
    // facts are kept.
    EXPECT_EQ(CompareRecordOrder(fa, fb), c.want) << c.name;
    EXPECT_EQ(CompareRecordOrder(a, fb), c.want) << c.name;
    EXPECT_EQ(CompareRecordOrder(fb, a), -c.want) << c.name;
    EXPECT_EQ(fa.IsAfter(fb), c.want == 1) << c.name;
  }
}

// The step's results and the summaries start from default facts where
// they once held new candidates: every fact must read the same.
void ExpectFactsOfANewCandidate(const StreetRecordFacts& f, const char* what) {
  // The yardstick is a default-constructed object rather than written-out values, so the check
  // follows the defaults if they change.
  const StreetRecordFacts fresh;
  EXPECT_EQ(f.grade, fresh.grade) << what;
  EXPECT_EQ(f.recordKey, fresh.recordKey) << what;
  EXPECT_EQ(f.tieValue, fresh.tieValue) << what;
  EXPECT_EQ(f.locator, fresh.locator) << what;
  EXPECT_EQ(f.zip, fresh.zip) << what;
  EXPECT_EQ(f.rangeKey, fresh.rangeKey) << what;
  EXPECT_EQ(f.flags, fresh.flags) << what;
  EXPECT_EQ(f.settled, fresh.settled) << what;
  EXPECT_EQ(f.levelByte, fresh.levelByte) << what;
  EXPECT_EQ(f.levelByteNext, fresh.levelByteNext) << what;
  EXPECT_EQ(f.typeWords, fresh.typeWords) << what;
}

// Brings a candidate to its starting state in three ways, by construction, Reset and ResetAsNew,
// and compares the facts taken from it with default facts.
TEST(StreetRecordCandidateTest, DefaultFactsAreThoseOfANewOrResetCandidate) {
  ExpectFactsOfANewCandidate(StreetRecordFacts(StreetRecordCandidate()), "new");
  StreetRecordCandidate c;
  c.grade = 12;
  c.recordKey = 3;
  c.tieValue = 4;
  c.locator = 5;
  c.zip = 15201;
  c.primaryRange.firstByte = 6;
  c.primaryRange.lowNibble2 = 7;
  c.primaryRange.lowNibble3 = 8;
  c.flags.fill(1);
  c.settled = c.levelByte = c.levelByteNext = 1;
  c.typeWords = {1, 2, 3};
  // Taken while the fields are still set, to show that the constructor really copies them; one
  // that ignored its candidate would pass the comparisons with default facts. The range key is
  // built in the order firstByte, lowNibble2, lowNibble3, here 6, 7, 8.
  const StreetRecordFacts taken(c);
  EXPECT_EQ(taken.zip, 15201);
  EXPECT_EQ(taken.rangeKey, (RangeOrderKey{6, 7, 8}));
  EXPECT_EQ(taken.typeWords[2], 3);
  c.Reset();
  ExpectFactsOfANewCandidate(StreetRecordFacts(c), "reset");
  // Set again after Reset so that ResetAsNew has a value to undo.
  c.grade = 18;
  c.ResetAsNew();
  ExpectFactsOfANewCandidate(StreetRecordFacts(c), "reset as new");
}

// Two depths of clearing on one candidate, so the order of the calls matters. ClearFields drops
// the grade, flags and marks but keeps the primary range and the detail; Reset then clears those
// too. The header records outlive both.
TEST(StreetRecordCandidateTest, ResetKeepsTheHeadersAndClearFieldsKeepsTheRanges) {
  StreetRecordCandidate c;
  // Offsets are 10 times and numbers 1 times the slot's place plus one, which lets the loop at the
  // end work out what each slot should hold.
  c.AddHeaderInfo(10, 1);
  c.AddHeaderInfoP(20, 2);
  c.AddHeaderInfoA(30, 3);
  c.AddHeaderInfoC(40, 4);
  c.AddHeaderInfoO(50, 5, 7, 8, 9);
  c.grade = 12;
  c.flags[11] = 1;
  c.marks[5] = 1;
  c.primaryRange.number = 44;
  // The text has 19 characters; the check after ClearFields compares the first 16, the part up to
  // F.
  c.SetPrimaryText("0123456789ABCDEFXYZ");
  c.detail.addOn = 1234;
  c.ClearFields();
  EXPECT_EQ(c.grade, 0);
  EXPECT_EQ(c.flags[11], 0);
  EXPECT_EQ(c.marks[5], 0);
  // The cleared value here is -1, not 0, as it is for the range's number after Reset.
  EXPECT_EQ(c.spareIndex, -1);
  EXPECT_EQ(c.primaryRange.number, 44);
  EXPECT_EQ(std::memcmp(c.primaryRange.block, "0123456789ABCDEF", 16), 0);
  EXPECT_EQ(c.detail.addOn, 1234u);
  c.Reset();
  EXPECT_EQ(c.primaryRange.number, -1);
  EXPECT_EQ(c.primaryRange.block[0], 0);
  EXPECT_EQ(c.detail.addOn, 0u);
  const char kinds[] = {'D', 'P', 'A', 'C', 'O'};
  for (int slot = 0; slot < StreetRecordCandidate::kHeaderSlots; ++slot) {
    const auto& header = c.Header(static_cast<StreetRecordCandidate::HeaderSlot>(slot));
    ASSERT_NE(header, nullptr) << slot;
    EXPECT_EQ(header->kind, kinds[slot]);
    EXPECT_EQ(header->dataOffset, 10 * (slot + 1));
    EXPECT_EQ(header->number, slot + 1);
  }
  const auto& o = c.Header(StreetRecordCandidate::kSlotO);
  EXPECT_EQ(o->lowNibble2, 7);
  EXPECT_EQ(o->lowNibble3, 8);
  EXPECT_EQ(o->firstByte, 9);
}

TEST(StreetRecordCandidateTest, CopiesShareTheirHeadersAndKeepTheirRanges) {
  auto copy = std::make_unique<StreetRecordCandidate>();
  // A weak pointer watches the header without owning it, so use_count shows just the candidates
  // that hold it.
  std::weak_ptr<vqm::HeaderInfo> header;
  {
    StreetRecordCandidate c;
    c.AddHeaderInfoP(8, 80);
    header = c.Header(StreetRecordCandidate::kSlotP);
    PackedCode code;
    code.Init("C001", 'X');
    c.SetPrimaryCode(code);
    c.SetKindText("KIND");
    // Copies the code into the secondary range, where the checks on the copy read C001 and X.
    c.CopyPrimaryRange();
    *copy = c;
    EXPECT_EQ(header.use_count(), 2);
    c.AddHeaderInfoP(9, 90);  // a new record for the slot lets go of the old
    EXPECT_EQ(header.use_count(), 1);
  }
  // The first candidate is destroyed by now and had already let go of this header, so the copy
  // alone keeps it alive. Its number is still 80: the 90 given to the original did not reach the
  // copy.
  EXPECT_FALSE(header.expired());
  EXPECT_EQ(copy->Header(StreetRecordCandidate::kSlotP)->number, 80);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy->secondaryRange.code.code)), "C001");
  EXPECT_EQ(copy->secondaryRange.code.flag, 'X');
  copy.reset();
  EXPECT_TRUE(header.expired());
}

TEST(StreetRecordCandidateTest, MarksAndSameRecord) {
  StreetRecordCandidate a, b;
  // SetMark is tried on all six places but takes effect only on 1, 2 and 4; the others stay 0
  // without an error.
  for (int i = 0; i < 6; ++i) a.SetMark(i, 9);
  EXPECT_EQ(a.marks, (std::array<std::uint8_t, 6>{0, 9, 9, 0, 9, 0}));
  // Place 3 refuses SetMark, yet Mark returns a value stored there directly.
  a.marks[3] = 3;
  EXPECT_EQ(a.Mark(3), 3);
  EXPECT_EQ(a.Mark(0), 0);
  EXPECT_EQ(a.Mark(5), 0);
  a.flags[8] = 1;
  a.ClearFlag();
  EXPECT_EQ(a.flags[8], 0);
  // The marks of the two differ at this point, so marks play no part in record identity. The
  // record key, the locator and the add-on do, as the steps below show by changing one at a time.
  EXPECT_TRUE(a.SameRecord(b));
  a.recordKey = b.recordKey = 5;
  a.grade = 18;  // not part of the record
  EXPECT_TRUE(a.SameRecord(b));
  b.locator = 1;
  EXPECT_FALSE(a.SameRecord(b));
  // Put back to match a, so that the add-on is the only difference left for the last check.
  b.locator = 0;
  b.detail.addOn = 7;
  EXPECT_FALSE(a.SameRecord(b));
}

}  // namespace
