// The lookup result filled from a chosen candidate ZIP: its match detail is
// recorded by the engine, turned into the result's street candidate and
// match record, and read by SetFromStreetMatch.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "last_line_fixture.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/header_info.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_result_inputs.h"
#include "street/street_stage.h"
#include "support/fixed_text.h"
#include "testing/tarnwick_directory.h"

namespace {

// Takes a chosen candidate ZIP through the whole path to a lookup result and checks where each
// result field comes from. Chosen sets the engine's workspaces and matcher and has the engine fill
// the match detail, SourceOf gathers the parts the mapping needs, FillStreetMatchInputs writes the
// candidate and the match record, and SetFromStreetMatch reads those into the result. The steps
// must run in that order, since each reads what the one before wrote. The engine is shared by the
// rows of a test, so Chosen rewrites the fields it uses on each call.
void PutMappingText(std::array<std::uint8_t, 11>& to, const std::vector<std::uint8_t>& bytes) {
  to.fill('\0');
  std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), 10), to.begin());
}

// Ten characters at most are copied, and the eleventh byte stays zero as the terminator.
void PutMappingText(std::array<char, 11>& to, const char* text) {
  to.fill('\0');
  std::strncpy(to.data(), text, 10);
}

// The candidate ZIP as the mapping reads it.
StreetMatchSource SourceOf(const ZipCandidate& chosen) {
  const DirectoryMatch& hit = chosen.searchEntry;
  // C++ wants designated initializers in the order in which the struct declares its members, so
  // these lines cannot be rearranged freely. Four values come from the directory hit under other
  // names, for example the key index as the matched length.
  return {.detail = chosen.matchDetail,
          .record = chosen.bestRecord,
          .startPosition = chosen.startPosition,
          .level = chosen.level,
          .matchedLength = hit.keyIndex,
          .score = hit.score,
          .idealScore = hit.idealScore,
          .flags = hit.flags,
          .streetId = hit.groupNumber};
}

// The members down to splitUnit set the row up, and those from primaryNumber on are what the
// result must show.
struct MappingRow {
  const char* name;
  std::int32_t status;
  std::int32_t level;
  const char* choiceText;  // the street choice (the unit from the choice)
  const char* entered;     // the house number as the line gives it
  std::vector<std::string> suffixTexts;
  // It works both ways: it decides where the choice starts, and it is the value expected in the
  // result's candidateOwnFlag.
  std::uint8_t splitUnit;
  // The result.
  const char* primaryNumber;
  const char* secondaryLow;
  const char* secondaryHigh;
  const char* numberText;
  std::int32_t matchQuality;
  std::size_t alternateZips;
};

class StreetMatchResultInputsTest : public ::testing::Test {
 protected:
  StreetMatchResultInputsTest() : engine_({"123 ELM ST APT 5"}) {
    engine_.BinaryWorkspace().Clear();
    engine_.CandidateMatcher().ResetForLookup();
    storedName_ = testkit::TarnwickStoredName("ELM");
  }

  // A candidate ZIP as the per-ZIP street step leaves it for the row.
  ZipCandidate Chosen(const MappingRow& row) {
    BinaryMatchWorkspace& bw = engine_.BinaryWorkspace();
    PutMappingText(bw.matchedLow, "100");
    PutMappingText(bw.matchedHigh, "198");
    PutMappingText(bw.secondaryLowText, testkit::TarnwickCountedText("1"));
    PutMappingText(bw.secondaryHighText, testkit::TarnwickCountedText("9"));
    bw.matchedFlags = 'B';
    bw.unitKind = 2;
    bw.unitPosition = 2;
    bw.designatorCode = 0x82;
    StreetChoice choice;
    const std::vector<std::uint8_t> codes = testkit::TarnwickCodes(row.choiceText);
    choice.text.assign(codes.begin(), codes.end());
    choice.length = static_cast<std::int32_t>(choice.text.size());
    // The unit position is 2. A choice that starts at 3 therefore disagrees with it and makes the
    // unit split, while a start of 2 leaves it in one place.
    choice.start = row.splitUnit != 0 ? 3 : 2;
    engine_.CandidateMatcher().choices = {choice};
    StreetSearchInput input;
    std::strncpy(input.numberText.data(), row.entered, input.numberText.size() - 1);
    input.numberLength = static_cast<std::int32_t>(std::strlen(row.entered));
    input.alternativeSuffixTexts = row.suffixTexts;
    ZipCandidate chosen;
    chosen.level = row.level;
    chosen.startPosition = 6;
    chosen.searchEntry.keyIndex = 3;
    chosen.searchEntry.score = 18;
    chosen.searchEntry.idealScore = 18;
    chosen.searchEntry.groupNumber = -1;
    chosen.bestRecord.assignmentResult = row.status;
    chosen.bestRecord.primaryRange.lowNibble2 = 1;  // the record's predirectional
    chosen.bestRecord.primaryRange.firstByte = 4;   // and suffix
    chosen.bestRecord.rangeClassLetter = 'A';
    chosen.bestRecord.AddHeaderInfo(10, 2);
    // The fill reads the workspace, the matcher's choices and the record's status, so everything
    // above must be set before this call.
    engine_.Street().StreetCandidates().FillStreetMatchDetail(chosen.matchDetail, input, chosen.bestRecord, 0, 0);
    // The detail points into bytes owned by the fixture, so the returned candidate may be used
    // only while the fixture lives. The result's street name, "ELM", is read from these bytes.
    chosen.matchDetail.recordReference = storedName_.data();
    return chosen;
  }

  tarnwicktest::LastLineEngine engine_;
  std::vector<std::uint8_t> storedName_;
};

// The first two rows both have the unit "5". In the first it starts at 2, the same as the unit
// position, and numberText stays empty. In the second it starts at 3, so the unit is split and "5"
// reaches numberText. The choice "123456789AB" has eleven codes, one more than the ten that fit,
// and gives "Invalid".
TEST_F(StreetMatchResultInputsTest, TheResultFieldsComeFromTheChosenCandidate) {
  const MappingRow rows[] = {
      // The house number is the number as entered; the unit lies in one
      // place: its number texts stay the result's own.
      {"a unit range with the choice's unit", 33, 18, "5", "123", {}, 0, "123", "1", "9", "", 2, 0},
      {"a unit range with a split unit", 49, 12, "5", "123", {}, 1, "123", "1", "9", "5", 1, 0},
      {"a street range: no secondary", 17, 1, "7", "123", {"A", "B"}, 0, "123", "", "", "", 2, 2},
      {"a unit longer than ten codes", 33, 18, "123456789AB", "123", {}, 0, "123", "1", "9", "Invalid", 2, 0},
      // A choice that joined the number with the street's directional word
      // ("129 W ELM ST") leaves the house number alone; the choice stays
      // the unit's text.
      {"a choice joining the directional", 17, 1, "129W", "129", {}, 0, "129", "", "", "129W", 2, 0},
      {"a number with its own letter", 17, 1, "7", "123A", {}, 0, "123A", "", "", "", 2, 0},
  };
  for (const MappingRow& row : rows) {
    const ZipCandidate chosen = Chosen(row);
    // Candidate and match record are new for each row, so no value of an earlier row can pass for
    // a mapped one.
    vqm::StreetCandidate candidate;
    vqm::StreetMatchRecord match;
    FillStreetMatchInputs(SourceOf(chosen), candidate, match);
    LookupResult result{LookupOptions{}};
    // The database is built on a null pointer, so the values expected below have to come from the
    // candidate and the match record.
    AmsDatabase database{nullptr};
    vqm::ParseValues parse;
    vqm::MatchContext context;
    result.SetFromStreetMatch(candidate, 0, 0, &match, 0, parse, database, context);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FixedText(result.streetName), "ELM");
    EXPECT_EQ(FixedText(result.primaryLow), "100");
    EXPECT_EQ(FixedText(result.primaryHigh), "198");
    EXPECT_EQ(FixedText(result.primaryNumber), row.primaryNumber);
    EXPECT_EQ(FixedText(result.secondaryLow), row.secondaryLow);
    EXPECT_EQ(FixedText(result.secondaryHigh), row.secondaryHigh);
    EXPECT_EQ(FixedText(result.numberText), row.numberText);
    EXPECT_EQ(result.matchQuality, row.matchQuality);
    EXPECT_EQ(result.candidateOwnFlag, row.splitUnit);
    EXPECT_EQ(result.alternateZipTexts.size(), row.alternateZips);
    // The letter B comes from the workspace's matched flags, while the alias type A further down
    // comes from the record's range class letter.
    EXPECT_EQ(result.primaryParityCode, 'B');
    EXPECT_EQ(result.statusBytes[LookupResult::kCandidateStatusByte], row.status);
    EXPECT_EQ(result.streetMatchKind, row.level);
    EXPECT_EQ(result.suffixCode, 4);
    EXPECT_EQ(result.preDirectionalCode, 1);
    EXPECT_EQ(result.aliasTypeCode, 'A');
    // The pointers are compared, so the result must hold the candidate's own header record and not
    // a copy of it.
    EXPECT_EQ(result.headers[0], chosen.bestRecord.headers[0]);
    // Two null pointers would also be equal, and this line rules that out.
    EXPECT_NE(result.headers[0], nullptr);
    EXPECT_EQ(result.chosenLineIndex, 0);
    EXPECT_EQ(FixedText(result.matchedStreet.number), row.entered);
  }
}

// The outputs are filled with leftovers first, so a field the mapping skipped would still show 99,
// "X" or the old header.
TEST_F(StreetMatchResultInputsTest, EveryFieldIsWrittenEvenFromAnEmptyCandidate) {
  vqm::StreetCandidate candidate;
  candidate.firstWord = 99;
  candidate.numberText = {1, 2, 3};
  candidate.alternateZipTexts = {"X"};
  candidate.primaryText = {'9', '9'};
  vqm::StreetMatchRecord match;
  match.flagWord = 7;
  match.headers[3] = std::make_shared<vqm::HeaderInfo>();
  const ZipCandidate empty;
  FillStreetMatchInputs(SourceOf(empty), candidate, match);
  EXPECT_EQ(candidate.firstWord, 0);
  EXPECT_TRUE(candidate.numberText.empty());
  EXPECT_TRUE(candidate.alternateZipTexts.empty());
  EXPECT_EQ(FixedText(candidate.primaryText), "");
  // The empty candidate has no stored name, so the record pointer is null and its size is 0 with
  // it.
  EXPECT_EQ(candidate.streetRecord, nullptr);
  EXPECT_EQ(candidate.streetRecordSize, 0U);
  EXPECT_EQ(candidate.firstValue, -1) << "the matcher's span cleared";
  EXPECT_EQ(match.flagWord, 0U);
  EXPECT_EQ(match.headers[3], nullptr);
  // An empty candidate still gives the letter D here, so a cleared match record is not all zeros.
  EXPECT_EQ(match.aliasByte, 'D');
}

}  // namespace
