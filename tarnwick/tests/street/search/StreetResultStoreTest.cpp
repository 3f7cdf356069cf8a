// Storing a street-name entry as the lookup's street result (kept as the
// preset street of a repeated pass), and the re-check bytes that make it
// the engine's preset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_analysis_step.h"
#include "street/street_stage.h"
#include "street_analysis_fixture.h"
#include "testing/tarnwick_directory.h"

namespace {

using tarnwicktest::AnalysisLine;

// Builds a street-name entry with a different value in nearly every field, so that a field copied
// to the wrong place shows up in the tests. StoreStreetResult spreads such an entry over the
// engine's match record, its street result, the match workspace and the lookup result, unless the
// entry carries a result code, in which case the code is stored and the match is left alone. An
// entry may first take its street name from a ZIP candidate filled from a directory hit. The last
// test covers PointPresetStreet, which chooses the engine's preset street from the two re-check
// bytes.
StreetNameCandidate StoredEntry(std::int32_t zip, std::int32_t level) {
  StreetNameCandidate e;
  e.zip = zip;
  e.addOn = 1234;
  e.recordCode = 17;
  e.start = 7;
  e.matchedLength = 6;
  e.skipCount = 2;
  e.secondStatus = 3;
  e.matchFlags = 0x39;
  e.rangeWordLow = 11;
  e.hitScore = 30;
  e.hitSecondScore = 36;
  e.hitRecord = 4;
  e.hitFlags = 8;
  e.hitValueA = 21;
  e.hitValueB = 22;
  e.record.grade = level;
  e.record.zip = zip;
  e.record.flags[0] = 1;
  e.record.flags[1] = 2;
  e.record.flags[2] = 9;
  e.record.SetZipText("C001");
  return e;
}

TEST(StreetResultStoreTest, AnEntryWithACodeStoresOnlyTheCode) {
  AnalysisLine line("12 OAK AVE");
  ZIP5& engine = line.Engine();
  // Set beforehand to show that storing clears them even when the entry ends in a code.
  line.result.partialRecord = 1;
  line.result.unitFlags = {1, 1};
  StreetNameCandidate e = StoredEntry(15203, 18);
  e.entryResult = kStreetNeedsConfirmation;
  EXPECT_EQ(engine.StoreStreetResult(e), kStreetNeedsConfirmation);
  EXPECT_EQ(engine.Bfbuf().result_code, kStreetNeedsConfirmation);
  // Still the ZIP Code from before the call, not the entry's 15203; the workspace's result ZIP
  // likewise stays 0.
  EXPECT_EQ(engine.Bfbuf().match.zip, 15201);
  EXPECT_EQ(line.Workspace().resultZip, 0);
  EXPECT_EQ(line.result.partialRecord, 0);
  EXPECT_EQ(line.result.unitFlags[0], 0);
}

TEST(StreetResultStoreTest, AStoredEntryFillsTheMatchRecordTheWorkspaceAndTheResult) {
  const struct {
    const char* row;
    std::int32_t level;
    // 10002 is too large for a four-digit add-on, and there the pair becomes the entry's own 1234
    // twice. With 1000, the pair is the record's two add-ons, 1000 and 1010.
    std::uint32_t recordAddOn;
    std::array<std::int32_t, 2> pair;
    std::uint8_t partial, exact;
    // The entry's record code (the assignment's result code, a signed
    // byte), the delivery point the assignment gave its record, and the
    // record type code and delivery point the match takes.
    std::int32_t recordCode, recordDeliveryPoint, recordType, deliveryPoint;
    // The room step's delivery point and the secondary record's designator
    // code, and the designator code the result answers with.
    std::int32_t roomDeliveryPoint = -1, designator = 0, resultDesignator = 0;
    // Whether a room list of the number gave no add-on, and whether the
    // answer is a high-rise answered without its unit.
    std::uint8_t noRoom = 0, highriseWithoutUnit = 0;
  } rows[] = {
      {"an exact record whose add-on stands for the entry's", 18, 10002, {1234, 1234}, 0, 1, 17, 23, 17, 23},
      {"a partial record with its own add-on pair", 12, 1000, {1000, 1010}, 1, 0, 49, 5, 49, 5},
      {"a range add-on the input's add-on confirmed", 18, 1000, {1000, 1010}, 0, 1, -111, 7, 17, 7},
      {"a high-rise default without a number", 18, 1000, {1000, 1010}, 0, 1, 33, 99, 33, 99},
      {"a record code never set", 12, 1000, {1000, 1010}, 1, 0, -1, -1, 0, -1},
      {"a unit a room list held", 18, 1000, {1000, 1010}, 0, 1, 49, 50, 49, 38, 38, 8, 8},
      {"a room the input's add-on confirmed", 18, 1000, {1000, 1010}, 0, 1, 57, 50, 57, 76, 76, 5, 5},
      {"a room list whose walk read no delivery point", 18, 1000, {1000, 1010}, 0, 1, 49, 50, 49, 50, -1, 0, 0},
      {"a high-rise default keeps the house number's", 18, 1000, {1000, 1010}, 0, 1, 33, 50, 33, 50, 99, 8, 0},
      {"a range for a building whose units the input did not name", 18, 1000, {1000, 1010}, 0, 1, 17, 50, 33, 50,
       -1, 0, 0, 1, 1},
      {"a room-list answer beside an empty list", 18, 1000, {1000, 1010}, 0, 1, 49, 50, 49, 38, 38, 8, 8, 1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    // A new engine for each row, so no stored street carries over to the next.
    AnalysisLine line("12 OAK AVE");
    ZIP5& engine = line.Engine();
    StreetNameCandidate e = StoredEntry(15203, row.level);
    e.record.detail.addOn = row.recordAddOn;
    e.record.detail.secondAddOn = 1010;
    e.recordCode = row.recordCode;
    e.record.detail.deliveryPoint = row.recordDeliveryPoint;
    e.record.detail.roomDeliveryPoint = row.roomDeliveryPoint;
    e.record.detail.designatorCode = row.designator;
    e.record.detail.noRoom = row.noRoom;
    // The checks below read what this call wrote, so a failure here ends the test.
    ASSERT_EQ(engine.StoreStreetResult(e), 0);
    const BFBUF& bf = engine.Bfbuf();
    EXPECT_EQ(bf.result_code, 0);
    EXPECT_EQ(bf.match.zip, 15203);
    EXPECT_EQ(bf.match.addon, 1234);
    EXPECT_EQ(bf.match.delivery_point, row.deliveryPoint);
    EXPECT_EQ(bf.match.record_type_code, row.recordType);
    EXPECT_EQ(bf.match.candidate.grade, row.level);
    EXPECT_EQ(bf.street_result.statusWord, 3);
    EXPECT_EQ(bf.street_result.matchFlags, 0x39u);
    EXPECT_EQ(bf.street_result.rangeWordLow, 11u);
    EXPECT_STREQ(bf.street_result.routeText.data(), "C001");
    EXPECT_EQ(bf.street_result.hitScore, 30);
    EXPECT_EQ(bf.street_result.hitSecondScore, 36);
    EXPECT_EQ(bf.street_result.hitRecord, 4);
    EXPECT_EQ(bf.street_result.hitFlags, 8);
    EXPECT_EQ(bf.street_result.hitValueA, 21u);
    EXPECT_EQ(bf.street_result.hitValueB, 22u);
    const StreetMatchWorkspace& ws = line.Workspace();
    EXPECT_EQ(ws.resultZip, 15203);
    EXPECT_EQ(ws.resultAddOn, 1234);
    EXPECT_EQ(ws.resultDeliveryPoint, row.deliveryPoint);
    EXPECT_EQ(engine.previousStreetNameStart, 7);
    // The matched length less the skipped count: 6 - 2 = 4.
    EXPECT_EQ(engine.previousStreetNameLength, 4);
    const LookupResult& r = line.result;
    // Level 18 sets the exact flag and level 12 the partial one; no row sets both.
    EXPECT_EQ(r.partialRecord, row.partial);
    EXPECT_EQ(r.exactRecord, row.exact);
    EXPECT_EQ(r.recordFlagA, 1);
    EXPECT_EQ(r.recordFlagB, 2);
    EXPECT_EQ(r.recordFlagByte, 9);
    EXPECT_EQ(r.streetAddOnPair, row.pair);
    EXPECT_EQ(r.streetMatchKind, row.level);
    EXPECT_EQ(r.standardization.unitDesignatorCode, row.resultDesignator);
    EXPECT_EQ(r.nineDigit.highriseWithoutUnit, row.highriseWithoutUnit);
    EXPECT_EQ(bf.highrise_without_unit, row.highriseWithoutUnit);
  }
}

TEST(StreetResultStoreTest, AnEntryFilledFromAnAcceptedMatchGivesTheResultTheMatchedStreetName) {
  // The evaluation fills a ZIP candidate from the accepted directory hit;
  // the entry takes the candidate and is stored: the result's street name
  // is the hit's stored name, after the hit's leading name character.
  const struct {
    const char* row;
    const char* storedName;  // none: a hit without a name
    std::uint8_t nameByte;
    const char* streetName;
  } rows[] = {
      {"a hit with its stored name", "HOLLYFIELD", 0, "HOLLYFIELD"},
      {"a hit whose first character is kept apart", "OLLYFIELD", 8, "HOLLYFIELD"},
      {"a hit without a name", nullptr, 0, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    AnalysisLine line("126 HOLLYFIELD BLVD");
    const std::vector<std::uint8_t> name =
        row.storedName != nullptr ? testkit::TarnwickStoredName(row.storedName) : std::vector<std::uint8_t>{};
    // The hit gets a bare pointer into this vector, which therefore has to outlive the hit's use
    // in the row.
    DirectoryMatch hit;
    hit.namePointer = name.empty() ? nullptr : name.data();
    // The byte is the letter's place in the alphabet: 8 is H, which goes before OLLYFIELD. With 0
    // nothing is put in front.
    hit.nameByte = row.nameByte;
    hit.directoryNumber = 15203;
    hit.keyIndex = 10;
    ZipCandidate zip;
    zip.InitFromMatch(hit, {});
    StreetNameCandidate e = StoredEntry(15203, 18);
    // Has to come before the store, since the result's street name is taken from the entry.
    e.TakeZipCandidate(zip, 0);
    ASSERT_EQ(line.Engine().StoreStreetResult(e), 0);
    EXPECT_STREQ(line.result.streetName.data(), row.streetName);
  }
}

TEST(StreetResultStoreTest, OnlyBothRecheckBytesMakeTheStoredStreetTheEnginesPreset) {
  const struct {
    std::array<std::uint8_t, 2> bytes;
    bool pointed;
  } rows[] = {{{1, 1}, true}, {{1, 0}, false}, {{0, 1}, false}, {{0, 0}, false}};
  ZIP5 engine;
  for (const auto& row : rows) {
    vqm::LookupData data;
    data.recheck = row.bytes;
    engine.Street().presetStreet = &engine.StreetWorkspace().entries[0];
    engine.PointPresetStreet(data);
    EXPECT_EQ(engine.Street().presetStreet, row.pointed ? &engine.StreetWorkspace().preset : nullptr);
  }
}

}  // namespace
