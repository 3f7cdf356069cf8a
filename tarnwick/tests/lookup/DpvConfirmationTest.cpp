// The engine's direct DPV query on a written data set: confirmed and
// unconfirmed points, the unit-dropped answer, and the cases answered
// without a query.
#include <gtest/gtest.h>

#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addons/dpv/acquisition.h"
#include "dpv_table_set.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "street/candidates/street_match_records.h"
#include "street/secondary/secondary_stage.h"
#include "testing/dpv_set_writer.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace {

constexpr std::int32_t kApartment = 0x80 | 8;

class DpvConfirmationTest : public ::testing::Test {
 protected:
  DpvConfirmationTest() : cwd_(dir_.path()) {
    tarnwicktest::SetDpvTableOptions(false, false);
    lookupOptions.Set(Option::kDpv, 1);
    testkit::AddonDpvSet set;
    const auto point = [](const char* zip4, const char* primary, const char* designator, const char* secondary) {
      return testkit::DeliverablePoint(zip4, primary, designator, secondary);
    };
    set.points = {point("152010001", "123", "", ""), point("152010003", "9", "APT", "1B"),
                  point("152010005", "12", "", ""), point("152010002", "123", "", "")};
    set.translations = {{999990001, 1}};
    testkit::WriteAddonDpvSet(set, dir_.Join("dpv"));
    dpv::SetDpvFolder(dir_.Join("dpv/"));
    kept_ = std::make_unique<dpv::Acquisition>();
    tarnwicktest::ReadRegisteredBlocks();
    engine_.lookupContext.dpvTablesReady = 1;
  }
  ~DpvConfirmationTest() override { kept_.reset(); }

  tarnwicktest::DpvStateGuard guard_;
  testkit::TempDir dir_;
  testkit::ScopedWorkingDirectory cwd_;
  std::unique_ptr<dpv::Acquisition> kept_;
  ZIP5 engine_;
};

TEST_F(DpvConfirmationTest, WrittenPointsAreConfirmedAndOthersNot) {
  ASSERT_TRUE(kept_->Loaded());
  struct Case {
    std::int32_t addOn;
    const char* primary;
    const char* secondary;
    std::int32_t designator;
    bool confirmed;
  };
  const Case cases[] = {
      {1, "123", "", 0, true},            // 'Y'
      {1, "124", "", 0, false},           // 'N'
      {3, "9", "1B", kApartment, true},   // 'Y' with its unit
      {3, "9", "2B", kApartment, false},  // no unit, and no point without one
      {5, "12", "4", kApartment, true},   // 'S': the point holds without the unit
      {5, "13", "4", kApartment, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine_.DpvConfirms(15201, c.addOn, c.primary, c.secondary, c.designator), c.confirmed)
        << c.addOn << " " << c.primary << " " << c.secondary;
  }
}

TEST_F(DpvConfirmationTest, NoQueryIsMadeOutsideTheNumbersOrWithoutDpv) {
  EXPECT_FALSE(engine_.DpvConfirms(15201, 0, "123", "", 0));
  EXPECT_FALSE(engine_.DpvConfirms(15201, 10000, "123", "", 0));
  EXPECT_FALSE(engine_.DpvConfirms(100000, 1, "123", "", 0));
  engine_.lookupContext.dpvTablesReady = 0;
  EXPECT_FALSE(engine_.DpvConfirms(15201, 1, "123", "", 0));
  engine_.lookupContext.dpvTablesReady = 1;
  lookupOptions.Set(Option::kDpv, 0);
  EXPECT_FALSE(engine_.DpvConfirms(15201, 1, "123", "", 0));
  lookupOptions.Set(Option::kDpv, 1);
  EXPECT_TRUE(engine_.DpvConfirms(15201, 1, "123", "", 0));
}

TEST(DpvAnswerTest, DefaultAndUnitDroppedAnswersConfirm) {
  const std::pair<char, bool> answers[] = {{'Y', true}, {'D', true}, {'S', true},
                                           {'N', false}, {' ', false}, {'R', false}};
  for (const auto& [indicator, confirms] : answers) EXPECT_EQ(DpvAnswerConfirms(indicator), confirms) << indicator;
}

// A candidate of the given add-on (four packed digits).
StreetCandidate DpvCandidate(std::uint16_t addOn, std::uint8_t convert = 0) {
  StreetCandidate c;
  c.addOnCode = addOn;
  c.translateText = convert;
  c.remainderText = "7";
  return c;
}

TEST_F(DpvConfirmationTest, TheDpvPickerChoosesTheOneConfirmedCandidate) {
  struct Row {
    const char* name;
    std::vector<StreetCandidate> candidates;
    std::uint32_t addOn;
    std::uint8_t ambiguous;
  };
  const Row rows[] = {
      {"one confirmed", {DpvCandidate(0x0004), DpvCandidate(0x0001)}, 1, 0},
      {"two confirmed: ambiguous", {DpvCandidate(0x0001), DpvCandidate(0x0002)}, 0, 1},
      {"two confirmed, the second to be converted: the second", {DpvCandidate(0x0001), DpvCandidate(0x0002, 1)}, 2,
       0},
      {"none confirmed", {DpvCandidate(0x0004), DpvCandidate(0x0006)}, 0, 0},
      {"a single candidate is not asked about", {DpvCandidate(0x0001)}, 0, 0},
  };
  for (const Row& row : rows) {
    StreetCandidate out;
    const StreetRecordDetail d = engine_.Secondary().PickDpvConfirmed(
        15201, static_cast<std::int32_t>(row.candidates.size()), row.candidates, out, "123");
    EXPECT_EQ(d.addOn, row.addOn) << row.name;
    EXPECT_EQ(d.ambiguous, row.ambiguous) << row.name;
  }
  StreetCandidate out;
  const std::vector<StreetCandidate> converted{DpvCandidate(0x0001), DpvCandidate(0x0002, 1)};
  EXPECT_EQ(engine_.Secondary().PickDpvConfirmed(15201, 2, converted, out, "123").reading.spareText, "7");
}

// A candidate ZIP of 15201 with the add-on, the primary number and the
// (add-on, primary number) pairs of its best record.
ZipCandidate CandidateZip(std::int32_t addOn, const char* primary,
                          std::list<std::pair<std::uint32_t, std::string>> pairs = {}) {
  ZipCandidate k;
  k.searchEntry.directoryNumber = 15201;
  k.addOn = addOn;
  k.recordCode = -1;
  k.matchFlags = 0x39;
  k.bestRecord.locator = 7;
  k.bestRecord.detail.remainderScore = 0x142;
  k.bestRecord.detail.addOn = 55;
  k.bestRecord.detail.numberedTexts = std::move(pairs);
  std::snprintf(k.matchDetail.numberTexts[0].data(), k.matchDetail.numberTexts[0].size(), "%s", primary);
  return k;
}

TEST_F(DpvConfirmationTest, CandidateZipsAreConfirmedByTheirAddOnOrTheirPairs) {
  struct Row {
    const char* name;
    ZipCandidate candidate;
    bool confirmed;
    std::int32_t addOn;
    std::int8_t recordCode;
  };
  const Row rows[] = {
      {"add-on and primary confirmed", CandidateZip(1, "123"), true, 1, 0x42},
      {"an unconfirmed primary", CandidateZip(1, "124"), false, 1, -1},
      {"add-on 0", CandidateZip(0, "123"), false, 0, -1},
      {"add-on 10001", CandidateZip(10001, "123"), false, 10001, -1},
      {"add-on 10003", CandidateZip(10003, "123"), false, 10003, -1},
      {"one confirmed pair", CandidateZip(0, "", {{4, "123"}, {2, "123"}}), true, 2, 0x42},
      {"two confirmed pairs of one primary: the lower add-on", CandidateZip(0, "", {{2, "123"}, {1, "123"}}), true, 1,
       0x42},
      {"two confirmed pairs of two primaries", CandidateZip(0, "", {{1, "123"}, {5, "12"}}), false, 0, -1},
      {"no confirmed pair", CandidateZip(0, "", {{1, "124"}, {4, "123"}}), false, 0, -1},
  };
  for (const Row& row : rows) {
    ZipCandidate k = row.candidate;
    EXPECT_EQ(engine_.ConfirmZipCandidate(k), row.confirmed) << row.name;
    EXPECT_EQ(k.addOn, row.addOn) << row.name;
    EXPECT_EQ(k.recordCode, row.recordCode) << row.name;
    const bool clearedByPairs = !row.candidate.bestRecord.detail.numberedTexts.empty() && !row.confirmed;
    EXPECT_EQ(k.matchFlags, clearedByPairs ? 0u : 0x39u) << row.name;
    EXPECT_EQ(k.bestRecord.locator, clearedByPairs ? 0 : 7) << row.name;
    EXPECT_EQ(k.bestRecord.detail.remainderScore, clearedByPairs ? -1 : 0x142) << row.name;
    if (row.confirmed) {
      EXPECT_EQ(engine_.BinaryWorkspace().candidates[0].locator, 7) << row.name;
    }
  }
}

TEST_F(DpvConfirmationTest, WithoutDpvEveryCandidateZipIsConfirmedUnchanged) {
  for (const bool optionOff : {true, false}) {
    lookupOptions.Set(Option::kDpv, optionOff ? 0 : 1);
    engine_.lookupContext.dpvTablesReady = optionOff ? 1 : 0;
    ZipCandidate k = CandidateZip(10003, "124", {{1, "124"}});
    EXPECT_TRUE(engine_.ConfirmZipCandidate(k));
    EXPECT_EQ(k.addOn, 10003);
    EXPECT_EQ(k.recordCode, -1);
    EXPECT_EQ(k.matchFlags, 0x39u);
    // DpvConfirms answers the same situation as not confirmed.
    EXPECT_FALSE(engine_.DpvConfirms(15201, 1, "123", "", 0));
  }
  lookupOptions.Set(Option::kDpv, 1);
  engine_.lookupContext.dpvTablesReady = 1;
}

}  // namespace
