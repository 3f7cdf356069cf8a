// The grades of the binary street match's record tests: one street record
// (suffix, predirectional, postdirectional) against the input's suffix and
// directional alternatives, per input kind, pass and round.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lookup/zip5.h"
#include "street/binary/process_street_binary.h"

namespace binary_record_grades {
namespace {

// Suffix codes (ST, AVE, and the two taken as equivalent) and directional
// codes.
constexpr std::uint8_t kSt = 20, kAve = 10, kSuffix98 = 98, kSuffix27 = 27;
// The directionals of the record rows run from 1 to 5, with 0 for none; kAny occurs among the
// input's alternatives but in no record. How it is met still counts: as a lone predirectional in
// pass 2 it is graded 15 against S and 12 against a plain record.
constexpr std::int32_t kN = 1, kS = 2, kE = 3, kNe = 5, kAny = 21;

// One case. The fields up to strict, and nearName at the end, build the input, the record and the
// engine's state; the others hold what GradeRecord must leave behind. Rows use designated
// initializers, so they must name the fields in declaration order, and reordering fields here
// stops the table from compiling. An expected field that a row leaves out means no grade or no
// side effect.
struct GradeRow {
  std::string name{};
  std::vector<std::uint8_t> suffixes{};
  // An alternative that misses does not spoil a later one: S and N against a record with
  // postdirectional N are graded 18 in pass 0.
  std::vector<std::int32_t> pre{}, post{};
  // A zero byte means that the record lacks the component, so {0, 0, 0} is a street with a name
  // alone.
  std::array<std::uint8_t, 3> record{};  // suffix, predirectional, postdirectional
  int pass = 0;
  int round = 0;
  // Goes into formCount. A second reading can withhold a weak grade: for an input without
  // components, the ST record with predirectional N is graded 3 in pass 3 with one reading and 0
  // with two.
  std::int32_t readings = 1;
  bool missing = false;
  // The pool's record count, which matters in late passes. For an input without components, pass 4
  // grades the ST N S record 1 when the count is 2, but ends with stop and status 108 when it is
  // 3.
  std::int32_t records = 5;
  // Can shut out a directional the input did not give: in pass 1 an input without components is
  // graded 12 against a record with postdirectional N, and 0 when this is set.
  bool strict = false;
  // Zero stands for no match. The pass does not fix the level: the rows of pass 3 expect 12, 9, 6,
  // 3 or 1, depending on what differs between input and record.
  std::int32_t level = 0;
  // Expected side effects.
  std::uint8_t extraSuffix = 0, extraPre = 0, opposite = 0, equivalence = 0;
  bool stop = false;
  // The value 108 goes together with stop except in round 2. For the ST input, pass 4 sets stop in
  // round 0, while in round 2 it answers 108 and leaves stop false.
  std::int32_t status = 0;
  // What StrictExemption answers after the call. An input without components sets it in pass 3
  // against ST with predirectional N; with the N as postdirectional the level is 3 as well, but
  // there is no exemption.
  bool exemption = false;
  // The street name was matched only near (not whole).
  bool nearName = false;
};

// Written to currentExactFlag; rows with a near name write 0 instead. The flag decides among weak
// matches: ST with predirectional E against a plain AVE record is graded 1 in pass 4 with it and 0
// without it.
constexpr std::int32_t kNameMatchedWhole = 0x80;

// Holds an engine, an input and a step bound to both, so that GradeRecord can be called on one
// record without walking a street. The tests reach into the members, because the effects of a call
// are spread over the input, the workspace and the step.
class BinaryRecordTests {
 public:
  // BindOnly selects a constructor that leaves out the walk; without the tag, construction itself
  // runs one. The step is bound while the input is still unfilled, and the body then fills that
  // same object, so the step sees the row's values.
  explicit BinaryRecordTests(const GradeRow& row)
      : step_(engine_, input_, engine_.BinaryWorkspace(), engine_.CandidatePool(), engine_.Database(),
              ProcessStreetBinary::BindOnly{}) {
    // Count and array must agree, because the count says how many leading places are in use. A
    // count of 0 makes the component absent and so takes part in selecting the input kind.
    input_.suffixCodeCount = static_cast<std::int32_t>(row.suffixes.size());
    for (std::size_t i = 0; i < row.suffixes.size(); ++i) input_.suffixCodes[i] = row.suffixes[i];
    input_.preDirectionalAlternativeCount = static_cast<std::int32_t>(row.pre.size());
    for (std::size_t i = 0; i < row.pre.size(); ++i) input_.preDirectionalAlternatives[i] = row.pre[i];
    input_.postDirectionalAlternativeCount = static_cast<std::int32_t>(row.post.size());
    for (std::size_t i = 0; i < row.post.size(); ++i) input_.postDirectionalAlternatives[i] = row.post[i];
    input_.formCount = row.readings;
    input_.numberMissing = row.missing ? 1 : 0;
    input_.strictDirectional = row.strict ? 1 : 0;
    engine_.StreetWorkspace().currentExactFlag = row.nearName ? 0 : kNameMatchedWhole;
    engine_.CandidatePool().header.recordCount = row.records;
    // The three codes fill the first bytes of the record; the other fourteen stay zero.
    record_[0] = row.record[0];
    record_[1] = row.record[1];
    record_[2] = row.record[2];
  }

  // Members are initialized in this order. The step is bound to the engine and the input, so both
  // must be declared ahead of it; on destruction it goes first, while they still exist.
  ZIP5 engine_;
  StreetSearchInput input_;
  ProcessStreetBinary step_;
  std::array<std::uint8_t, 17> record_{};
};

// Neighbouring rows often change one thing, and the difference shows the rule. ST against ST N is
// 0 in pass 0 but 12 with an extra predirectional in pass 1, and a further postdirectional S
// brings pass 1 back to 0. A grade belongs to its pass: ST with postdirectional N against an
// identical record is still graded 6 in pass 4.
std::vector<GradeRow> GradeRows() {
  return {
      // Kind 0: no suffix, no directionals.
      {.name = "none/plain record exact", .record = {0, 0, 0}, .pass = 0, .level = 18},
      {.name = "none/suffix record not in pass 0", .record = {kSt, 0, 0}, .pass = 0},
      {.name = "none/postdirectional record pass 1", .record = {0, 0, kN}, .pass = 1, .level = 12},
      {.name = "none/strict keeps pass 1 out", .record = {0, 0, kN}, .pass = 1, .strict = true},
      {.name = "none/pass 2 wants no postdirectional", .record = {0, kN, kS}, .pass = 2},
      {.name = "none/suffix record pass 3 extra suffix", .record = {kSt, 0, 0}, .pass = 3, .level = 12,
       .extraSuffix = 1},
      {.name = "none/suffix and postdirectional pass 3", .record = {kSt, 0, kN}, .pass = 3, .level = 3},
      {.name = "none/suffix and predirectional pass 3 exempts", .record = {kSt, kN, 0}, .pass = 3, .level = 3,
       .exemption = true},
      {.name = "none/two readings no grade pass 3", .record = {kSt, kN, 0}, .pass = 3, .readings = 2},
      {.name = "none/one reading two records never runs out", .record = {kSt, kN, kS}, .pass = 4, .records = 2,
       .level = 1},
      {.name = "none/three records run out", .record = {kSt, kN, kS}, .pass = 4, .records = 3, .stop = true,
       .status = 108},
      {.name = "none/missing number runs out", .record = {0, 0, 0}, .pass = 5, .missing = true, .records = 1,
       .stop = true, .status = 108},
      // Kind 1: suffix only.
      {.name = "suffix/ST against ST", .suffixes = {kSt}, .record = {kSt, 0, 0}, .pass = 0, .level = 18},
      {.name = "suffix/ST against ST N pass 0", .suffixes = {kSt}, .record = {kSt, kN, 0}, .pass = 0},
      {.name = "suffix/ST against ST N pass 1", .suffixes = {kSt}, .record = {kSt, kN, 0}, .pass = 1, .level = 12,
       .extraPre = 1},
      {.name = "suffix/ST against ST N S pass 1", .suffixes = {kSt}, .record = {kSt, kN, kS}, .pass = 1},
      {.name = "suffix/ST against AVE pass 1", .suffixes = {kSt}, .record = {kAve, 0, 0}, .pass = 1},
      {.name = "suffix/second alternative", .suffixes = {kAve, kSt}, .record = {kSt, 0, kE}, .pass = 1,
       .level = 12},
      {.name = "suffix/plain record pass 2", .suffixes = {kSt}, .record = {0, 0, 0}, .pass = 2, .level = 6},
      {.name = "suffix/ST numbered pass 3", .suffixes = {kSt}, .record = {kSt, kN, kS}, .pass = 3, .level = 3},
      {.name = "suffix/AVE pass 3", .suffixes = {kSt}, .record = {kAve, 0, 0}, .pass = 3, .level = 6},
      {.name = "suffix/AVE N S two readings", .suffixes = {kSt}, .record = {kAve, kN, kS}, .pass = 3, .readings = 2,
       .records = 2, .level = 1},
      {.name = "suffix/AVE N S two readings many records", .suffixes = {kSt}, .record = {kAve, kN, kS}, .pass = 3,
       .readings = 2, .records = 3},
      {.name = "suffix/pass 4 round 0 stops", .suffixes = {kSt}, .record = {kSt, 0, 0}, .pass = 4, .stop = true,
       .status = 108},
      {.name = "suffix/pass 4 round 2 goes on", .suffixes = {kSt}, .record = {kSt, 0, 0}, .pass = 4, .round = 2,
       .status = 108},
      // Kinds 2 and 4: one directional.
      {.name = "pre/N against N", .pre = {kN}, .record = {0, kN, 0}, .pass = 0, .level = 18},
      {.name = "pre/any against S", .pre = {kAny}, .record = {0, kS, 0}, .pass = 2, .level = 15},
      {.name = "pre/any against none", .pre = {kAny}, .record = {0, 0, 0}, .pass = 2, .level = 12},
      {.name = "pre/any against a suffixed record", .pre = {kAny}, .record = {kSt, kS, 0}, .pass = 2},
      {.name = "post/N against pre N pass 0", .post = {kN}, .record = {0, kN, 0}, .pass = 0},
      {.name = "post/N against pre N pass 1", .post = {kN}, .record = {0, kN, 0}, .pass = 1, .level = 18,
       .opposite = 1},
      {.name = "post/N against ST N pass 3", .post = {kN}, .record = {kSt, 0, kN}, .pass = 3, .level = 12,
       .extraSuffix = 1},
      {.name = "post/N against plain pass 3", .post = {kN}, .record = {0, 0, 0}, .pass = 3, .level = 9},
      {.name = "post/N against pre N post S pass 3", .post = {kN}, .record = {0, kN, kS}, .pass = 3, .level = 6,
       .opposite = 1},
      {.name = "post/later alternative overwrites", .post = {kS, kN}, .record = {0, 0, kN}, .pass = 0, .level = 18},
      {.name = "pre/suffixed record pass 4", .pre = {kN}, .record = {kSt, kS, 0}, .pass = 4, .level = 3},
      {.name = "pre/plain record pass 4", .pre = {kN}, .record = {0, kS, 0}, .pass = 4, .level = 6},
      {.name = "pre/plain record pass 4 strict", .pre = {kN}, .record = {0, kS, 0}, .pass = 4, .strict = true},
      {.name = "pre/pass 5 runs out", .pre = {kN}, .record = {0, kN, 0}, .pass = 5, .stop = true, .status = 108},
      // Kinds 3 and 5: suffix and one directional.
      {.name = "ST N/against ST N", .suffixes = {kSt}, .pre = {kN}, .record = {kSt, kN, 0}, .pass = 0, .level = 18},
      {.name = "ST N/against AVE N", .suffixes = {kSt}, .pre = {kN}, .record = {kAve, kN, 0}, .pass = 0},
      {.name = "ST N/against ST post N pass 1", .suffixes = {kSt}, .pre = {kN}, .record = {kSt, 0, kN}, .pass = 1,
       .level = 18},
      {.name = "ST any/against ST S pass 2", .suffixes = {kSt}, .pre = {kAny}, .record = {kSt, kS, 0}, .pass = 2,
       .level = 12},
      {.name = "ST N/against ST S NE pass 3", .suffixes = {kSt}, .pre = {kN}, .record = {kSt, kS, kNe}, .pass = 3,
       .level = 6},
      {.name = "ST N/against AVE N pass 3", .suffixes = {kSt}, .pre = {kN}, .record = {kAve, kN, 0}, .pass = 3,
       .level = 12},
      {.name = "ST N/against plain N pass 3", .suffixes = {kSt}, .pre = {kN}, .record = {0, kN, 0}, .pass = 3,
       .level = 6},
      {.name = "27 N/against 98 S pass 4", .suffixes = {kSuffix27}, .post = {kN}, .record = {kSuffix98, 0, kS},
       .pass = 4, .level = 12, .equivalence = 1},
      {.name = "ST N/against AVE S pass 4", .suffixes = {kSt}, .post = {kN}, .record = {kAve, 0, kS}, .pass = 4,
       .level = 1},
      {.name = "ST N/against ST N pass 4", .suffixes = {kSt}, .post = {kN}, .record = {kSt, 0, kN}, .pass = 4,
       .level = 6},
      // Kind 6: both directionals.
      {.name = "N N/against N N", .pre = {kN}, .post = {kN}, .record = {0, kN, kN}, .pass = 0, .level = 18},
      {.name = "N N/against ST N N", .pre = {kN}, .post = {kN}, .record = {kSt, kN, kN}, .pass = 0},
      {.name = "any any/against N S", .pre = {kAny}, .post = {kAny}, .record = {0, kN, kS}, .pass = 1, .level = 12},
      {.name = "any any/against N without post", .pre = {kAny}, .post = {kAny}, .record = {0, kN, 0}, .pass = 1},
      {.name = "N N/against ST N N pass 2", .pre = {kN}, .post = {kN}, .record = {kSt, kN, kN}, .pass = 2,
       .level = 12},
      {.name = "N N/against ST N pass 3", .pre = {kN}, .post = {kN}, .record = {kSt, kN, 0}, .pass = 3},
      {.name = "N N/against N pass 3", .pre = {kN}, .post = {kN}, .record = {0, kN, kS}, .pass = 3, .level = 6},
      {.name = "N S/two records pass 4", .pre = {kN}, .post = {kS}, .record = {kSt, kN, 0}, .pass = 4, .records = 2,
       .level = 1},
      {.name = "N S/two records other pre pass 4", .pre = {kN}, .post = {kS}, .record = {kSt, kE, 0}, .pass = 4,
       .records = 2},
      // Kind 7: all three.
      {.name = "all/exact", .suffixes = {kSt}, .pre = {kN}, .post = {kS}, .record = {kSt, kN, kS}, .pass = 0,
       .level = 18},
      {.name = "all/pass 1 suffixed record", .suffixes = {kSt}, .pre = {kN}, .post = {kAny}, .record = {kSt, kN, kS},
       .pass = 1},
      {.name = "all/pass 1 plain record", .suffixes = {kSt}, .pre = {kN}, .post = {kAny}, .record = {0, kN, kS},
       .pass = 1, .level = 12},
      {.name = "all/pass 2 predirectional only", .suffixes = {kSt}, .pre = {kN}, .post = {kS},
       .record = {kAve, kN, kE}, .pass = 2, .level = 12},
      {.name = "all/pass 4 suffix only", .suffixes = {kSt}, .pre = {kN}, .post = {kS}, .record = {kSt, kE, kE},
       .pass = 4, .level = 6},
      {.name = "all/pass 4 missing number", .suffixes = {kSt}, .pre = {kN}, .post = {kS}, .record = {kSt, kE, kE},
       .pass = 4, .readings = 2, .missing = true},
      {.name = "all/pass 4 lone record", .suffixes = {kSt}, .pre = {kN}, .post = {kS}, .record = {kAve, kE, kE},
       .pass = 4, .records = 1, .level = 1},
      // A name matched only near: a record that changes two of the three
      // is no match, one that changes one or none still is.
      {.name = "near name/suffix and dropped predirectional", .suffixes = {kSt}, .pre = {kE}, .record = {kAve, 0, 0},
       .pass = 4, .nearName = true},
      {.name = "whole name/suffix and dropped predirectional", .suffixes = {kSt}, .pre = {kE}, .record = {kAve, 0, 0},
       .pass = 4, .level = 1},
      {.name = "near name/suffix and changed predirectional", .suffixes = {kSt}, .pre = {kNe}, .record = {kAve, kN, 0},
       .pass = 4, .nearName = true},
      {.name = "near name/added suffix and postdirectional", .record = {kSt, 0, kS}, .pass = 4, .records = 1,
       .nearName = true},
      {.name = "whole name/added suffix and postdirectional", .record = {kSt, 0, kS}, .pass = 4, .records = 1,
       .level = 1},
      {.name = "near name/suffix alone", .suffixes = {kSt}, .pre = {kE}, .record = {kAve, kE, 0}, .pass = 3,
       .level = 12, .nearName = true},
      {.name = "near name/directional on the other side", .suffixes = {kAve}, .pre = {kN}, .record = {kAve, 0, kN},
       .pass = 1, .level = 18, .nearName = true},
      {.name = "all/pass 5 runs out", .suffixes = {kSt}, .pre = {kN}, .post = {kS}, .record = {kSt, kN, kS},
       .pass = 5, .stop = true, .status = 108},
  };
}

// Each row gets its own engine, input and step, so a flag or status left by one row cannot satisfy
// the next. After a single call of GradeRecord the effects are checked wherever they land.
TEST(BinaryStreetRecordTestsTest, GradesPerInputKindPassAndRound) {
  for (const GradeRow& row : GradeRows()) {
    SCOPED_TRACE(row.name);
    BinaryRecordTests t(row);
    StreetRecordCandidate working;
    // Starts as false, so a true value can come only from the call.
    bool stop = false;
    // A marker unlike the cleared value 0, which lets the last check tell a cleared assignment
    // from an untouched one.
    t.engine_.BinaryWorkspace().ChosenCandidate().assignmentResult = 17;
    const std::int32_t answer = t.step_.GradeRecord(stop, working, row.pass, row.round, t.record_.data());
    EXPECT_EQ(working.grade, row.level);
    // The level alone does not tell what differed. In pass 3, level 12 comes with this flag when
    // an input without components meets an ST record, but without a flag when ST N meets AVE N.
    EXPECT_EQ(working.extraSuffix, row.extraSuffix);
    EXPECT_EQ(working.extraPredirectional, row.extraPre);
    // The codes 27 and 98 show the effect of equivalence: with the postdirectional changed from N
    // to S, that pair is graded 12 in pass 4 and sets this flag, while ST against AVE under the
    // same change is graded 1.
    EXPECT_EQ(working.suffixEquivalence, row.equivalence);
    // This mark is left on the input, not on the candidate. It is expected where N is the input's
    // sole component and the record has it on the other side. For ST N against an ST record with
    // postdirectional N the level is 18 too, but the mark stays 0.
    EXPECT_EQ(t.input_.matchedOnOppositeSide, row.opposite);
    EXPECT_EQ(stop, row.stop);
    // The status is reported twice, as the return value and in the workspace, and the two must
    // agree.
    EXPECT_EQ(answer, row.status);
    EXPECT_EQ(t.engine_.BinaryWorkspace().status, row.status);
    EXPECT_EQ(t.step_.StrictExemption(), row.exemption);
    // Only the round-2 end goes through SetStatus, which clears the chosen
    // candidate's assignment.
    EXPECT_EQ(t.engine_.BinaryWorkspace().ChosenCandidate().assignmentResult,
              row.round == 2 && row.status != 0 ? 0 : 17);
  }
}

// The kind is a sum: 1 for a suffix, 2 for a predirectional and 4 for a postdirectional, so suffix
// and postdirectional give 1 + 4 = 5. One alternative is enough to make a component present.
TEST(BinaryStreetRecordTestsTest, InputKindsSelectTheirTest) {
  struct KindRow {
    bool suffix, pre, post;
    std::int32_t kind;
  };
  for (const KindRow& k : std::vector<KindRow>{{false, false, false, 0}, {true, false, false, 1},
                                               {false, true, false, 2}, {true, true, false, 3},
                                               {false, false, true, 4}, {true, false, true, 5},
                                               {false, true, true, 6}, {true, true, true, 7}}) {
    GradeRow row{.pass = 0};
    if (k.suffix) row.suffixes = {kSt};
    if (k.pre) row.pre = {kN};
    if (k.post) row.post = {kN};
    // The input is filled after the step was bound, so InputKind has to work from the input as it
    // is at the call.
    BinaryRecordTests t(row);
    EXPECT_EQ(t.step_.InputKind(), k.kind);
  }
}

// The side names the input's list and the index picks the alternative in it. SameSideCodes pairs
// that alternative with the record's directional on the same side, OtherSideCodes with the one
// across; the record's remaining directional is handed back as other.
TEST(BinaryStreetRecordTestsTest, SideCodesPickTheRecordsCodesByTheInputsSide) {
  GradeRow row{.pre = {kN, kS}, .post = {kE}, .record = {kSt, kNe, kS}, .pass = 0};
  BinaryRecordTests t(row);
  using Side = ProcessStreetBinary::Side;
  // Index 1 picks S from the input's predirectionals N and S, to be set against the record's
  // predirectional NE.
  const auto same = t.step_.SameSideCodes(t.record_.data(), Side::kPre, 1);
  EXPECT_EQ(same.record, kNe);
  EXPECT_EQ(same.other, kS);
  EXPECT_EQ(same.input, kS);
  const auto post = t.step_.SameSideCodes(t.record_.data(), Side::kPost, 0);
  EXPECT_EQ(post.record, kS);
  EXPECT_EQ(post.other, kNe);
  EXPECT_EQ(post.input, kE);
  // The input still supplies its predirectional N, but the record's codes have changed places: its
  // postdirectional S is now the one to compare and its predirectional NE the remaining one.
  const auto other = t.step_.OtherSideCodes(t.record_.data(), Side::kPre, 0);
  EXPECT_EQ(other.record, kS);
  EXPECT_EQ(other.other, kNe);
  EXPECT_EQ(other.input, kN);
}

}  // namespace
}  // namespace binary_record_grades
