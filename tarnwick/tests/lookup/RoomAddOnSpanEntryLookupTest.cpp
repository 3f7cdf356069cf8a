// Whole lookups of a room at the building of 123 MAIN ST (15201) whose
// add-on the last line writes: the candidate ZIP the input's add-on
// confirms carries the best entry of the word-span table, evaluated from
// the street name's start over its own ZIP Code's street list; a candidate
// confirmed otherwise carries none. Only a firm entry of the room list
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
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/word_span_match_table.h"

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
  std::vector<const ZipCandidate*> CandidatesFlagged(std::uint32_t flags) const {
    const StreetMatchWorkspace& ws = lookup->StreetWorkspace();
    std::vector<const ZipCandidate*> found;
    for (std::size_t n = 0; n < ws.zipCandidates.size(); ++n) {
      const ZipCandidate& z = ws.zipCandidates[n];
      if (z.matchFlags == flags) found.push_back(&z);
    }
    return found;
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
  const std::vector<const ZipCandidate*> confirmed = looked.CandidatesFlagged(kRoomConfirmedByInputFlags);
  ASSERT_FALSE(confirmed.empty());
  const int mainAt = looked.WordFirst("MAIN");
  ASSERT_GE(mainAt, 0);
  for (const ZipCandidate* z : confirmed) {
    EXPECT_EQ(z->Zip(), 15201);
    const WordSpanMatch& entry = z->rangeEntries[0];
    // The piece at MAIN found the street's name in 15201's list, all four
    // of its letters; no later piece (ST, APT, 5) names that record.
    EXPECT_GE(entry.recordKey, 0);
    EXPECT_EQ(entry.pieceEntries, 1);
    EXPECT_EQ(entry.pieces[0].start, mainAt);
    EXPECT_EQ(entry.pieces[0].matchedLength, 4);
    EXPECT_EQ(entry.coveredLength, 4);
  }
}

TEST(RoomAddOnSpanEntryLookupTest, ARoomFoundWithoutTheInputsAddOnKeepsItsSpanEntryCleared) {
  const OpenedRoomLookups opened;
  const RoomLookedUp looked("PITTSBURGH PA 15201", "123 MAIN ST APT 5");
  EXPECT_EQ(looked.data->result.assignedCodes.zip4, 5);
  EXPECT_TRUE(looked.CandidatesFlagged(kRoomConfirmedByInputFlags).empty());
  const std::vector<const ZipCandidate*> listed = looked.CandidatesFlagged(kRoomFromListFlags);
  ASSERT_FALSE(listed.empty());
  for (const ZipCandidate* z : listed) {
    EXPECT_EQ(z->rangeEntries[0].recordKey, -1);
    EXPECT_EQ(z->rangeEntries[0].score, 0);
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
    const std::vector<const ZipCandidate*> found =
        looked.CandidatesFlagged(c.confirmedByInput ? kRoomConfirmedByInputFlags : kRoomFromListFlags);
    ASSERT_FALSE(found.empty());
    for (const ZipCandidate* z : found) EXPECT_EQ(z->addOn, c.roomAddOn);
    if (!c.confirmedByInput) {
      EXPECT_TRUE(looked.CandidatesFlagged(kRoomConfirmedByInputFlags).empty());
    }
  }
}

}  // namespace
}  // namespace tarnwicktest
