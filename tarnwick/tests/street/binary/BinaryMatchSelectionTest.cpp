// The choice among the candidates the binary street match kept, and the
// directional conflicts of a candidate with the input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "street/binary/process_street_binary.h"

namespace binary_match_selection {
namespace {

// Candidates are put straight into the engine's pool, with no street match run before, and a
// ProcessStreetBinary bound to that engine chooses among them. SelectResult reads the first n pool
// entries and the status left in the workspace, and writes the chosen, secondary and best-effort
// candidates, the status and the pool header's last word. MarkDirectionalConflict compares one
// candidate's directionals with those of the input. Selection builds this state from a row and
// clears the options afterwards, because they are shared by the whole test program.
constexpr std::int32_t kN = 1, kS = 2, kE = 3, kW = 4, kNe = 5, kSe = 7;

// The defaults make an ordinary candidate, so a row names only what sets its entries apart.
// Designated initializers must follow the order of declaration, which matters when a field is
// added.
struct EntryOf {
  std::int32_t level = 12;
  std::int32_t result = 17;
  std::uint32_t addOn = 1000;
  // Equal in all entries unless a row says otherwise, so it is normally the add-on that makes two
  // entries different.
  std::int32_t deliveryPoint = 1;
  std::uint8_t copy = 0;
  std::uint8_t zipListed = 0;
  // Two entries alike in level and result are settled in favour of the first while their tie
  // values agree; 0 against 1 leaves them undecided.
  std::int32_t tie = 0;
  std::uint8_t noRoom = 0;
  std::uint8_t settled = 0;
};

// Left at its defaults, a row expects success with answer 0 and status 0, so a choosing row adds
// only the entry chosen. A failing row has to give both answer and status.
struct SelectRow {
  std::string name{};
  std::vector<EntryOf> entries{};
  std::int32_t statusBefore = 0;
  bool stop = false;
  std::vector<Option> options{};
  std::int32_t answer = 0;
  std::int32_t status = 0;
  // The entry chosen (its add-on is looked for in the chosen candidate);
  // -1 none.
  int chosen = -1;
  // Counts all kept entries, not just those that tie: 34 49 49 expects 3. It stays 0 when an
  // earlier 105 is kept instead.
  std::uint32_t ambiguity = 0;
  std::uint8_t copyFlag = 0;
};

class Selection {
 public:
  explicit Selection(const SelectRow& row)
      : step(engine, input, engine.BinaryWorkspace(), engine.CandidatePool(), engine.Database(),
             ProcessStreetBinary::BindOnly{}) {
    for (const Option option : row.options) lookupOptions.Set(option, 1);
    auto& pool = engine.CandidatePool();
    for (std::size_t k = 0; k < row.entries.size(); ++k) {
      const EntryOf& e = row.entries[k];
      StreetRecordCandidate& c = pool.candidates[k];
      // The reset comes before the assignments, so fields no row mentions hold their cleared
      // values and not those of a used slot.
      c.Reset();
      c.grade = e.level;
      c.assignmentResult = e.result;
      c.detail.addOn = e.addOn;
      c.detail.deliveryPoint = e.deliveryPoint;
      c.copyToSecondary = e.copy;
      c.recordZipListed = e.zipListed;
      c.tieValue = e.tie;
      c.detail.noRoom = e.noRoom;
      c.settledWith105 = e.settled;
    }
    engine.BinaryWorkspace().status = row.statusBefore;
  }
  ~Selection() {
    // Clears the three options used in this file's rows. A row with another option needs it added
    // here, or the option stays on for the tests that follow.
    for (const Option option : {Option::kDirectionalConflicts, Option::kStreetMatchRules, Option::kWordSpanPenalties}) lookupOptions.Set(option, 0);
  }

  // The step is bound to the engine and the input, and members are built in the order declared, so
  // it must stay below both of them.
  ZIP5 engine;
  StreetSearchInput input;
  ProcessStreetBinary step;
};

// For two entries the higher level wins, 18 over 12. An add-on of 10000 gives way to the other
// entry in either place, and result 49 goes before 34 and 17 wherever it stands. A differing tie
// value makes an otherwise equal pair ambiguous, unless just one entry has the no-room flag or,
// with kWordSpanPenalties on, just one has its ZIP listed. The stop flag passes over the
// comparison and takes the last entry.
std::vector<SelectRow> SelectRows() {
  // With three entries one must stand out. 17 17 49 takes the 49 and 33 17 10 the 17, but 33 17 17
  // and 34 49 49 end in 124, since two share the best result. An earlier status of 104 does not
  // alter that, whereas 105 is kept. Entries that agree in add-on and delivery point are no
  // conflict: the first is taken even where a later one has result 49.
  return {
      {.name = "no candidate", .entries = {}, .answer = 104, .status = 104},
      {.name = "one candidate", .entries = {{.addOn = 4321}}, .chosen = 0},
      {.name = "one settled with 105 under option 26", .entries = {{.addOn = 4321, .settled = 1}},
       .statusBefore = 105, .options = {Option::kStreetMatchRules}, .answer = 105, .status = 105},
      {.name = "one settled with 105 without option 26", .entries = {{.addOn = 4321, .settled = 1}},
       .statusBefore = 105, .chosen = 0},
      {.name = "higher level second", .entries = {{.level = 12, .addOn = 1}, {.level = 18, .addOn = 2}}, .chosen = 1},
      {.name = "the stop flag takes the last kept",
       .entries = {{.addOn = 1}, {.addOn = 2}, {.addOn = 3}},
       .stop = true,
       .chosen = 2},
      {.name = "add-on 10000 first", .entries = {{.addOn = 10000}, {.addOn = 2, .copy = 1}}, .chosen = 1,
       .copyFlag = 1},
      {.name = "add-on 10000 second", .entries = {{.addOn = 1}, {.addOn = 10000}}, .chosen = 0},
      {.name = "49 before 34", .entries = {{.result = 49, .addOn = 1}, {.result = 34, .addOn = 2}}, .chosen = 0},
      {.name = "34 before 49", .entries = {{.result = 34, .addOn = 1}, {.result = 49, .addOn = 2}}, .chosen = 1},
      {.name = "17 before 49", .entries = {{.result = 17, .addOn = 1}, {.result = 49, .addOn = 2}}, .chosen = 1},
      {.name = "equal candidates take the first", .entries = {{.result = 17, .addOn = 1}, {.result = 17, .addOn = 2}},
       .chosen = 0},
      {.name = "the one without the no-room flag",
       .entries = {{.addOn = 1, .tie = 1, .noRoom = 1}, {.addOn = 2}},
       .chosen = 1},
      {.name = "option 29 takes the listed ZIP",
       .entries = {{.addOn = 1}, {.addOn = 2, .zipListed = 1, .tie = 1}},
       .options = {Option::kWordSpanPenalties},
       .chosen = 1},
      {.name = "option 29 with both listed is ambiguous",
       .entries = {{.addOn = 1, .zipListed = 1}, {.addOn = 2, .zipListed = 1, .tie = 1}},
       .options = {Option::kWordSpanPenalties},
       .answer = 124,
       .status = 124,
       .ambiguity = 2},
      {.name = "undecided pair without option 29", .entries = {{.addOn = 1}, {.addOn = 2, .tie = 1}},
       .answer = 124, .status = 124, .ambiguity = 2},
      {.name = "34 49 49 is ambiguous",
       .entries = {{.result = 34, .addOn = 1}, {.result = 49, .addOn = 2}, {.result = 49, .addOn = 3}},
       .answer = 124,
       .status = 124,
       .ambiguity = 3},
      {.name = "34 49 49 after 104 with equal levels",
       .entries = {{.result = 34, .addOn = 1}, {.result = 49, .addOn = 2}, {.result = 49, .addOn = 3}},
       .statusBefore = 104,
       .answer = 124,
       .status = 124,
       .ambiguity = 3},
      {.name = "34 49 49 after 105 keeps 105",
       .entries = {{.result = 34, .addOn = 1}, {.result = 49, .addOn = 2}, {.result = 49, .addOn = 3}},
       .statusBefore = 105,
       .answer = 105,
       .status = 105},
      {.name = "33 does not outrank 17",
       .entries = {{.result = 33, .addOn = 1}, {.result = 17, .addOn = 2}, {.result = 17, .addOn = 3}},
       .answer = 124,
       .status = 124,
       .ambiguity = 3},
      {.name = "17 after 33 still outranks 10",
       .entries = {{.result = 33, .addOn = 1}, {.result = 17, .addOn = 2}, {.result = 10, .addOn = 3}},
       .chosen = 1},
      {.name = "a later 49 wins",
       .entries = {{.result = 17, .addOn = 1}, {.result = 17, .addOn = 2}, {.result = 49, .addOn = 3}},
       .chosen = 2},
      {.name = "all share entry 0's add-on and delivery point",
       .entries = {{.result = 17, .addOn = 7}, {.result = 49, .addOn = 7}, {.result = 33, .addOn = 7}},
       .chosen = 0},
  };
}

TEST(BinaryMatchSelectionTest, ChoicesAmongKeptCandidates) {
  for (const SelectRow& row : SelectRows()) {
    SCOPED_TRACE(row.name);
    Selection s(row);
    StreetRecordCandidate bestEffort;
    bestEffort.grade = 6;
    // 77 marks this candidate, so the checks below can tell whether it was handed to the
    // workspace.
    bestEffort.tieValue = 77;
    // The count has to match the slots the constructor filled, because the pool itself is not told
    // how many are in use.
    const auto n = static_cast<std::int32_t>(row.entries.size());
    const std::int32_t answer = s.step.SelectResult(n, bestEffort, row.stop);
    BinaryMatchWorkspace& w = s.engine.BinaryWorkspace();
    EXPECT_EQ(answer, row.answer);
    EXPECT_EQ(w.status, row.status);
    EXPECT_EQ(s.engine.CandidatePool().header.lastWord, row.ambiguity);
    if (row.chosen >= 0) {
      EXPECT_EQ(w.ChosenCandidate().detail.addOn, row.entries[static_cast<std::size_t>(row.chosen)].addOn);
      EXPECT_EQ(w.ChosenCandidate().assignmentResult, row.entries[static_cast<std::size_t>(row.chosen)].result);
      EXPECT_EQ(w.ChosenCandidate().copyToSecondary, row.copyFlag);
      // A successful choice leaves the workspace's best-effort candidate empty; the 77 must not
      // arrive there.
      EXPECT_EQ(w.BestEffortCandidate().tieValue, 0);
    } else {
      // Nothing chosen: the best-effort candidate is the workspace's and the
      // chosen candidate holds no assignment.
      EXPECT_EQ(w.ChosenCandidate().assignmentResult, 0);
      EXPECT_EQ(w.ChosenCandidate().detail.addOn, 0u);
      // Without any candidate the best-effort one is left unchecked.
      if (n > 0) {
        EXPECT_EQ(w.BestEffortCandidate().tieValue, 77);
      }
    }
  }
}

TEST(BinaryMatchSelectionTest, ACopyToSecondaryEntryHandsItsDeliveryPointToTheSecondaryCandidate) {
  // The two 49s would be ambiguous by themselves, as in the 34 49 49 row, but their copy flag
  // turns the outcome into a success.
  SelectRow row{.entries = {{.result = 17, .addOn = 1, .deliveryPoint = 11},
                            {.result = 49, .addOn = 2, .deliveryPoint = 22, .copy = 1},
                            {.result = 49, .addOn = 3, .deliveryPoint = 33, .copy = 1}}};
  Selection s(row);
  // Set beforehand so that the zeros expected below show the chosen candidate being cleared, and
  // not merely left untouched.
  s.engine.BinaryWorkspace().ChosenCandidate().assignmentResult = 49;
  s.engine.BinaryWorkspace().ChosenCandidate().grade = 18;
  StreetRecordCandidate bestEffort;
  EXPECT_EQ(s.step.SelectResult(3, bestEffort, false), 0);
  BinaryMatchWorkspace& w = s.engine.BinaryWorkspace();
  // 22 comes from the first of the two copy entries; the 33 of the later one is not used.
  EXPECT_EQ(w.SecondaryCandidate().detail.deliveryPoint, 22);
  EXPECT_EQ(w.ChosenCandidate().copyToSecondary, 1);
  EXPECT_EQ(w.ChosenCandidate().assignmentResult, 0);
  EXPECT_EQ(w.ChosenCandidate().grade, 0);
  ASSERT_NE(w.SecondaryCandidate().Header(StreetRecordCandidate::kSlotD), nullptr);
}

// A directional of 0 in the record means none. For the input, an empty list means none, and its
// size becomes the count.
struct ConflictRow {
  std::string name{};
  std::vector<std::int32_t> inputPre{}, inputPost{};
  std::uint8_t keepOut = 0;
  std::int32_t recordPre = 0, recordPost = 0;
  bool conflict = false;
};

TEST(BinaryMatchSelectionTest, DirectionalConflictsWithTheInputsFirstDirectionals) {
  // N conflicts with S but not with NE, while NE and SE conflict although both lie east. A match
  // on the record's other side also counts: pre E against W E is no conflict, because the E stands
  // behind the name. With two input directionals each needs its place, so post N pre E fails
  // against W N although the N agrees. A pre directional that is kept out is not compared, and 21
  // conflicts with nothing.
  const std::vector<ConflictRow> rows = {
      {.name = "post N against post S", .inputPost = {kN}, .recordPost = kS, .conflict = true},
      {.name = "post N against NE S", .inputPost = {kN}, .recordPre = kNe, .recordPost = kS},
      {.name = "post N against post NE", .inputPost = {kN}, .recordPost = kNe},
      {.name = "post NE against post SE", .inputPost = {kNe}, .recordPost = kSe, .conflict = true},
      {.name = "post N against no directionals", .inputPost = {kN}},
      {.name = "post N pre E against W N", .inputPre = {kE}, .inputPost = {kN}, .recordPre = kW, .recordPost = kN,
       .conflict = true},
      {.name = "post N pre E against E N", .inputPre = {kE}, .inputPost = {kN}, .recordPre = kE, .recordPost = kN},
      {.name = "post N pre E against post E", .inputPre = {kE}, .inputPost = {kN}, .recordPost = kE},
      {.name = "post N pre E against post S", .inputPre = {kE}, .inputPost = {kN}, .recordPost = kS,
       .conflict = true},
      {.name = "pre E against pre W", .inputPre = {kE}, .recordPre = kW, .conflict = true},
      {.name = "pre E against W E", .inputPre = {kE}, .recordPre = kW, .recordPost = kE},
      {.name = "pre E kept out", .inputPre = {kE}, .keepOut = 1, .recordPre = kW},
      {.name = "any directional counts not", .inputPost = {21}, .recordPost = kS},
  };
  for (const ConflictRow& row : rows) {
    SCOPED_TRACE(row.name);
    // No entries are needed: the candidate is passed in directly, and Selection only supplies the
    // bound step and its input.
    Selection s(SelectRow{});
    s.input.preDirectionalAlternativeCount = static_cast<std::int32_t>(row.inputPre.size());
    for (std::size_t i = 0; i < row.inputPre.size(); ++i) s.input.preDirectionalAlternatives[i] = row.inputPre[i];
    s.input.postDirectionalAlternativeCount = static_cast<std::int32_t>(row.inputPost.size());
    for (std::size_t i = 0; i < row.inputPost.size(); ++i) s.input.postDirectionalAlternatives[i] = row.inputPost[i];
    s.input.preDirectionalKeepOut = row.keepOut;
    StreetRecordCandidate entry;
    // lowNibble2 takes the record's pre directional and lowNibble3 its post directional;
    // exchanging them would turn the rows around.
    entry.primaryRange.lowNibble2 = row.recordPre;
    entry.primaryRange.lowNibble3 = row.recordPost;
    EXPECT_EQ(s.step.MarkDirectionalConflict(entry), row.conflict);
    // The verdict is both returned and stored in the candidate, and the two must agree.
    EXPECT_EQ(entry.directionalConflict, row.conflict ? 1 : 0);
  }
}

TEST(BinaryMatchSelectionTest, OptionTwentyThreeMarksTheConflictOfTheChosenCandidate) {
  SelectRow row{.entries = {{.addOn = 5}}, .options = {Option::kDirectionalConflicts}};
  Selection s(row);
  s.input.postDirectionalAlternativeCount = 1;
  s.input.postDirectionalAlternatives[0] = kN;
  s.engine.CandidatePool().candidates[0].primaryRange.lowNibble3 = kS;
  // Set in both halves of the test. Without the option the chosen candidate still ends with 0, so
  // the pool entry's own mark is not passed on.
  s.engine.CandidatePool().candidates[0].directionalConflict = 1;
  StreetRecordCandidate bestEffort;
  EXPECT_EQ(s.step.SelectResult(1, bestEffort, false), 0);
  EXPECT_EQ(s.engine.BinaryWorkspace().ChosenCandidate().directionalConflict, 1);
  // The first Selection lives until the end of the test, so its destructor would clear the option
  // too late for the second half.
  lookupOptions.Set(Option::kDirectionalConflicts, 0);
  Selection plain(SelectRow{.entries = {{.addOn = 5}}});
  plain.input.postDirectionalAlternativeCount = 1;
  plain.input.postDirectionalAlternatives[0] = kN;
  plain.engine.CandidatePool().candidates[0].primaryRange.lowNibble3 = kS;
  plain.engine.CandidatePool().candidates[0].directionalConflict = 1;
  EXPECT_EQ(plain.step.SelectResult(1, bestEffort, false), 0);
  EXPECT_EQ(plain.engine.BinaryWorkspace().ChosenCandidate().directionalConflict, 0);
}

TEST(BinaryMatchSelectionTest, TakePoolEntryCopiesTheEntry) {
  Selection s(SelectRow{.entries = {{.addOn = 1}, {.level = 18, .result = 49, .addOn = 4567}}});
  s.step.TakePoolEntry(1);
  EXPECT_EQ(s.engine.BinaryWorkspace().ChosenCandidate().detail.addOn, 4567u);
  EXPECT_EQ(s.engine.BinaryWorkspace().ChosenCandidate().grade, 18);
  // -1 and kCandidates lie just outside the pool on either side. Both calls are ignored, and the
  // candidate taken before stays as it was.
  s.step.TakePoolEntry(-1);
  s.step.TakePoolEntry(StreetCandidatePool::kCandidates);
  EXPECT_EQ(s.engine.BinaryWorkspace().ChosenCandidate().detail.addOn, 4567u);
}

}  // namespace
}  // namespace binary_match_selection
