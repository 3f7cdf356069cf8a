// The candidate ZIP Codes of a street match confirmed by DPV: by their own
// add-on and primary number, or by the one confirmed pair of their best
// record; without DPV every candidate stands.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <list>
#include <string>
#include <utility>

#include "dpv_point_set_fixture.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"
#include "street/street_stage.h"

namespace {

class CandidateZipDpvConfirmationTest : public tarnwicktest::DpvPointSetFixture {};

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

TEST_F(CandidateZipDpvConfirmationTest, CandidateZipsAreConfirmedByTheirAddOnOrTheirPairs) {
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
    EXPECT_EQ(engine_.Street().StreetCandidates().ConfirmZipCandidate(k), row.confirmed) << row.name;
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

TEST_F(CandidateZipDpvConfirmationTest, WithoutDpvEveryCandidateZipIsConfirmedUnchanged) {
  for (const bool optionOff : {true, false}) {
    lookupOptions.Set(Option::kDpv, optionOff ? 0 : 1);
    engine_.lookupContext.dpvTablesReady = optionOff ? 1 : 0;
    ZipCandidate k = CandidateZip(10003, "124", {{1, "124"}});
    EXPECT_TRUE(engine_.Street().StreetCandidates().ConfirmZipCandidate(k));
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
