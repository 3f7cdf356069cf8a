// Whole lookups of a room at the building of 123 MAIN ST (15201) whose
// add-on the last line writes: the candidate ZIP the input's add-on
// confirms carries what the word-span table's evaluation from the street
// name's start reads of the line, for its own ZIP Code's street list, and
// its score once weighed; a candidate confirmed otherwise carries none. Only a firm entry of the room list
// (flag bit 0x01) confirms the input's add-on: the add-on of a plain room
// entry is found by the walk over the rooms, or not at all.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/last_line/last_line_stage.h"
#include "database/open/unit_word_list.h"
#include "joined_delivery_directory.h"
#include "loaded_lookup_directory.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/word_span_match_table.h"
#include "street/street_stage.h"

namespace tarnwicktest {
namespace {

// The unit directory with a firm entry of add-on 0007 in the building's
// room list besides its apartments (0005) and suites (0006).
testkit::DirectoryDescription RoomAddOnDirectory() {
  testkit::DirectoryDescription d = UnitDeliveryDirectory();
  for (testkit::DirectoryZip& zip : d.zips) {
    if (zip.zip != 15201) continue;
    zip.streets->block->streets[0].records[0].ranges.back().holdouts.push_back({.addOn = 0x0007, .firm = true});
  }
  return d;
}

// The same building with a plain room entry of add-on 0008 (rooms 900-999)
// after the firm's.
testkit::DirectoryDescription PlainRoomAddOnDirectory() {
  testkit::DirectoryDescription d = RoomAddOnDirectory();
  for (testkit::DirectoryZip& zip : d.zips) {
    if (zip.zip != 15201) continue;
    zip.streets->block->streets[0].records[0].ranges.back().holdouts.push_back(
        {.addOn = 0x0008, .secondaryLow = "900", .secondaryHigh = "999", .designator = 8});
  }
  return d;
}

struct RoomLookups {
  const LoadedLookupDirectory directory{RoomAddOnDirectory()};
  const LoadedWordTables words;
};

struct PlainRoomLookups {
  const LoadedLookupDirectory directory{PlainRoomAddOnDirectory()};
  const LoadedWordTables words;
};

// The profile of a z4 open (9) switches on the room step's use of the
// input's add-on (options 63 and 64).
using OpenedRoomLookups = UnderOpenProfile<RoomLookups>;
using OpenedPlainRoomLookups = UnderOpenProfile<PlainRoomLookups>;

// One whole lookup of the street line under the last line.
struct RoomLookedUp {
  RoomLookedUp(const char* lastLine, const char* line)
      : lookup(std::make_unique<vqm::AddressLookupInterface>(0, 0)), data(std::make_unique<vqm::LookupData>()) {
    lookup->LastLine().stateNames = JoinedDeliveryStateNames();
    lookup->LastLine().specialNames = JoinedDeliverySpecialNames();
    std::vector<std::string> lines{lastLine, line};
    for (std::string& text : lines) data->lines.AddLine(text.data(), static_cast<int>(text.size()));
    lookup->LookupTheAddress(data.get(), 7, 41, 0, nullptr, 0);
  }
  // The candidate ZIPs the street step left with these match flags.
  std::vector<ZipCandidate*> CandidatesFlagged(std::uint32_t flags) const {
    StreetMatchWorkspace& ws = lookup->StreetWorkspace();
    std::vector<ZipCandidate*> found;
    for (std::size_t n = 0; n < ws.zipCandidates.size(); ++n) {
      ZipCandidate& z = ws.zipCandidates[n];
      if (z.matchFlags == flags) found.push_back(&z);
    }
    return found;
  }
  // The best entry of the evaluation of what the candidate took, as the
  // choice's weighing runs it; a default entry when no piece found a name.
  WordSpanMatch SpanEntryOf(const ZipCandidate& z) const {
    const WordSpanMatch* best =
        lookup->Street().WordSpanTable().Evaluate(z.spanScore.input, lookup->SearchStep(), z.spanScore.zip);
    return best != nullptr ? *best : WordSpanMatch();
  }
  int WordFirst(const std::string& text) const { return StreetLineWordFirst(*lookup, text); }
  std::unique_ptr<vqm::AddressLookupInterface> lookup;
  std::unique_ptr<vqm::LookupData> data;
};

constexpr std::uint32_t kRoomConfirmedByInputFlags = 0x39;
constexpr std::uint32_t kRoomFromListFlags = 0x31;

TEST(RoomAddOnSpanEntryLookupTest, TheRoomTheInputsAddOnConfirmsTakesTheStreetNamesSpanEntry) {
  const OpenedRoomLookups opened;
  const RoomLookedUp looked("PITTSBURGH PA 15201-0007", "123 MAIN ST APT 5");
  EXPECT_EQ(looked.data->result.assignedCodes.zip4, 7);
  const std::vector<ZipCandidate*> confirmed = looked.CandidatesFlagged(kRoomConfirmedByInputFlags);
  ASSERT_FALSE(confirmed.empty());
  const int mainAt = looked.WordFirst("MAIN");
  ASSERT_GE(mainAt, 0);
  for (ZipCandidate* z : confirmed) {
    EXPECT_EQ(z->Zip(), 15201);
    EXPECT_EQ(z->spanScore.zip, 15201);
    // One candidate ZIP: no choice weighed its span score.
    EXPECT_TRUE(z->spanScore.pending);
    const WordSpanMatch entry = looked.SpanEntryOf(*z);
    // The piece at MAIN found the street's name in 15201's list, all four
    // of its letters; no later piece (ST, APT, 5) names that record.
    EXPECT_GE(entry.recordKey, 0);
    EXPECT_EQ(entry.pieceEntries, 1);
    EXPECT_EQ(entry.pieces[0].start, mainAt);
    EXPECT_EQ(entry.pieces[0].matchedLength, 4);
    EXPECT_EQ(entry.coveredLength, 4);
    looked.lookup->Street().StreetCandidates().SettleSpanScore(*z);
    EXPECT_FALSE(z->spanScore.pending);
    EXPECT_EQ(z->spanScore.score, entry.score);
  }
}

TEST(RoomAddOnSpanEntryLookupTest, ARoomFoundWithoutTheInputsAddOnKeepsItsSpanEntryCleared) {
  const OpenedRoomLookups opened;
  const RoomLookedUp looked("PITTSBURGH PA 15201", "123 MAIN ST APT 5");
  EXPECT_EQ(looked.data->result.assignedCodes.zip4, 5);
  EXPECT_TRUE(looked.CandidatesFlagged(kRoomConfirmedByInputFlags).empty());
  const std::vector<ZipCandidate*> listed = looked.CandidatesFlagged(kRoomFromListFlags);
  ASSERT_FALSE(listed.empty());
  for (const ZipCandidate* z : listed) {
    EXPECT_FALSE(z->spanScore.pending);
    EXPECT_EQ(z->spanScore.input.pieceCount, 0);
    EXPECT_EQ(z->spanScore.score, 0);
  }
}

// The answer takes the input's add-on under this profile either way; the
// room step's own add-on is the candidate's.
TEST(RoomAddOnSpanEntryLookupTest, OnlyAFirmEntryConfirmsTheInputsAddOn) {
  const OpenedPlainRoomLookups opened;
  struct Case {
    const char* lastLine;
    const char* line;
    std::int32_t roomAddOn;  // the add-on the room step gives the candidate
    bool confirmedByInput;   // the candidate's flags are exactly 0x39, else 0x31
  } cases[] = {
      {"PITTSBURGH PA 15201-0007", "123 MAIN ST APT 5", 7, true},
      {"PITTSBURGH PA 15201-0008", "123 MAIN ST APT 5", 5, false},
      {"PITTSBURGH PA 15201-0008", "123 MAIN ST APT 950", 8, false},
      {"PITTSBURGH PA 15201-0005", "123 MAIN ST APT 950", 8, false},
      {"PITTSBURGH PA 15201-0006", "123 MAIN ST APT 5", 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lastLine) + " | " + c.line);
    const RoomLookedUp looked(c.lastLine, c.line);
    EXPECT_EQ(looked.data->result.assignedCodes.zip, 15201);
    const std::vector<ZipCandidate*> found =
        looked.CandidatesFlagged(c.confirmedByInput ? kRoomConfirmedByInputFlags : kRoomFromListFlags);
    ASSERT_FALSE(found.empty());
    for (const ZipCandidate* z : found) EXPECT_EQ(z->addOn, c.roomAddOn);
    if (!c.confirmedByInput) {
      EXPECT_TRUE(looked.CandidatesFlagged(kRoomConfirmedByInputFlags).empty());
    }
  }
}


// The street line as a later candidate's number reading may leave it: each
// letter of the word at p rewritten by the engine's own repair of a
// position, as the digit 7.
void RewriteWordAsSevens(const RoomLookedUp& looked, int p) {
  InputTextTable& t = looked.lookup->TextTable();
  WordGroup& g = t.groups[1];
  for (int i = 0; i < g.wordCount; ++i) {
    WordAlternative& w = g.words[static_cast<std::size_t>(i)];
    if (w.first != p) continue;
    for (int k = 0; k < w.length; ++k) {
      looked.lookup->Street().StreetCandidates().OverridePosition(k, kFirstDigitCode + 7, kClassDigit, w, w.kind);
    }
    return;
  }
  ADD_FAILURE() << "no word at " << p;
}

// The span score a choice weighs is that of the line as the candidate took
// it: a rewrite of the street name after the take changes what a fresh take
// evaluates to, not what the candidate keeps.
TEST(RoomAddOnSpanEntryLookupTest, TheSpanScoreIsThatOfTheLineTheCandidateTook) {
  const OpenedRoomLookups opened;
  const RoomLookedUp looked("PITTSBURGH PA 15201-0007", "123 MAIN ST APT 5");
  const std::vector<ZipCandidate*> confirmed = looked.CandidatesFlagged(kRoomConfirmedByInputFlags);
  ASSERT_FALSE(confirmed.empty());
  ZipCandidate& z = *confirmed[0];
  const WordSpanMatch taken = looked.SpanEntryOf(z);
  ASSERT_EQ(taken.coveredLength, 4);
  const int mainAt = looked.WordFirst("MAIN");
  RewriteWordAsSevens(looked, mainAt);
  WordSpanMatchTable& table = looked.lookup->Street().WordSpanTable();
  const WordSpanInput now = table.TakeInput(looked.lookup->TextTable(), looked.lookup->Lexicon(), mainAt);
  const WordSpanMatch* fresh = table.Evaluate(now, looked.lookup->SearchStep(), 15201);
  ASSERT_TRUE(fresh == nullptr || fresh->coveredLength != taken.coveredLength);
  EXPECT_EQ(looked.SpanEntryOf(z).coveredLength, taken.coveredLength);
  looked.lookup->Street().StreetCandidates().SettleSpanScore(z);
  EXPECT_EQ(z.spanScore.score, taken.score);
}

// Two candidates alike but for the street list their span was taken in
// (15201, which holds MAIN, and 15203, which holds no street): the choice
// weighs their span scores, settled from what each took although the line
// was rewritten since, and prefers the higher one.
TEST(RoomAddOnSpanEntryLookupTest, TheChoiceWeighsTheSpanScoresTheCandidatesTook) {
  const OpenedRoomLookups opened;
  const RoomLookedUp looked("PITTSBURGH PA 15201-0007", "123 MAIN ST APT 5");
  const std::vector<ZipCandidate*> confirmed = looked.CandidatesFlagged(kRoomConfirmedByInputFlags);
  ASSERT_FALSE(confirmed.empty());
  StreetMatchWorkspace& ws = looked.lookup->StreetWorkspace();
  const int inMain = static_cast<int>(confirmed[0] - &ws.zipCandidates[0]);
  const int inNone = inMain == 0 ? 1 : 0;
  const std::int32_t mainScore = looked.SpanEntryOf(*confirmed[0]).score;
  ASSERT_NE(mainScore, 0);
  StreetNameCandidate name;
  name.start = looked.WordFirst("MAIN");
  ZipCandidate& other = ws.zipCandidates[static_cast<std::size_t>(inNone)];
  other = *confirmed[0];
  {
    // The same hit taken in 15203's list.
    const std::int32_t zip = other.searchEntry.directoryNumber;
    other.searchEntry.directoryNumber = 15203;
    looked.lookup->Street().StreetCandidates().TakeSpanEntry(name, other);
    other.searchEntry.directoryNumber = zip;
  }
  ASSERT_EQ(other.spanScore.zip, 15203);
  RewriteWordAsSevens(looked, name.start);
  ws.entryCount = 1;
  ws.zipCandidateCount = 2;
  ws.entries[0].zipIndexes[0] = inMain;
  ws.entries[0].zipIndexes[1] = inNone;
  std::int32_t addOn = 0, zip = 0, score = 0, slot = -1;
  bool unique = false;
  looked.lookup->Street().StreetCandidates().ChooseZipCandidate(0, addOn, zip, score, slot, unique);
  EXPECT_FALSE(ws.zipCandidates[static_cast<std::size_t>(inMain)].spanScore.pending);
  EXPECT_FALSE(other.spanScore.pending);
  EXPECT_EQ(ws.zipCandidates[static_cast<std::size_t>(inMain)].spanScore.score, mainScore);
  EXPECT_EQ(other.spanScore.score, 0);
  EXPECT_EQ(slot, mainScore > 0 ? inMain : inNone);
}

}  // namespace
}  // namespace tarnwicktest
