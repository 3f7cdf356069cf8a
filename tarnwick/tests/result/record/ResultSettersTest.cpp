// The result setters after the street step: a ZIP-Code-only result, the
// candidate marked used, the saved result restored around the chosen
// candidate with its city name, and the digit comparisons of the ZIP Code
// rating.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/digit_agreement.h"
#include "database/access/directory_accessors.h"
#include "last_line_fixture.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_result.h"
#include "testing/directory_writer.h"

namespace {

// 15201 belongs to Pittsburgh (city 0, marked for it) and to Avalon (city
// 1); 15202 to Pittsburgh alone. The cities' keys differ.
testkit::DirectoryDescription SetterDirectory() {
  testkit::DirectoryDescription d;
  d.format = 6;
  d.cycle = 11;
  d.states = {{"PA",
               {{.name = "PITTSBURGH", .zips = {15201, 15202}, .key = {1, 2, 3, 4}},
                {.name = "AVALON", .zips = {15201}, .key = {5, 6, 7, 8}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 1}, {0, 1}}}, {.zip = 15202, .cities = {{0, 0, 0, 1}}}};
  return d;
}

TEST(ResultSettersTest, AZipOnlyResultCarriesCodeFiftyAndNothingElse) {
  for (const std::int32_t zip : {0, 15201}) {
    tarnwicktest::LastLineEngine engine({"1 MAIN ST"});
    LookupResult& result = *engine.result;
    // The result starts with leftovers of an earlier answer, so the checks show that they are
    // reset. ZIP Code 0 is stored as given and still yields code 50.
    result.assignedCodes = ZipCodeTriple(15299, 1234, 5, 0);
    result.recordTypeCode = 17;
    result.deliveryPointValid = 1;
    result.deliveryPointCopy = 5;
    engine.Bfbuf().match.record_type_code = 9;
    engine.SetZipOnlyResult(zip);
    EXPECT_EQ(result.assignedCodes.zip, zip);
    EXPECT_EQ(result.assignedCodes.zip4, 0);
    EXPECT_EQ(result.assignedCodes.deliveryPoint, -1);
    EXPECT_EQ(result.deliveryPointValid, 0);
    EXPECT_EQ(result.deliveryPointCopy, -1);
    EXPECT_EQ(result.recordTypeCode, 0);
    EXPECT_EQ(result.resultCode, 50);
    EXPECT_EQ(engine.Bfbuf().match.record_type_code, 0);
  }
}

// The returned start is the later of street_start and the start of the candidate's word group: 0
// is raised to the start of group 1, 200 stays. Groups -1 and 9 lie outside the two lines given
// and leave street_start as it is. candidateZip is taken from the result (15201), not from the
// match (15299), whose codes are then cleared.
TEST(ResultSettersTest, AUsedCandidateIsMarkedAndTheStreetPartStartsNoEarlierThanItsGroup) {
  const struct {
    int streetStart;
    int group;
    bool groupStartWins;
  } cases[] = {{0, 1, true}, {200, 1, false}, {0, -1, false}, {0, 9, false}};
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({"1 MAIN ST", "PITTSBURGH PA 15201"});
    engine.result->assignedCodes.zip = 15201;
    BFBUF& bfbuf = engine.Bfbuf();
    bfbuf.match.zip = 15299;
    bfbuf.match.addon = 1234;
    bfbuf.candidateWordGroup = c.group;
    engine.Afbuf().street_start = c.streetStart;
    // GroupStart is asked just for the case where it wins, so it is not called with group -1 or 9.
    const int expected = c.groupStartWins ? engine.TextTable().GroupStart(c.group) : c.streetStart;
    EXPECT_EQ(engine.MarkCandidateUsed(), expected) << c.streetStart << " " << c.group;
    EXPECT_EQ(bfbuf.candidateUsed, 1);
    EXPECT_EQ(bfbuf.candidateTaken, 1);
    EXPECT_EQ(bfbuf.candidateZip, 15201);
    EXPECT_EQ(bfbuf.match.zip, 0);
    EXPECT_EQ(bfbuf.match.addon, 0);
  }
}

// The saved result replaces the current one, and then a candidate with a ZIP Code puts its own
// codes over it: 15202, 1234 and 5 instead of 15299, 7 and -1. With candidate ZIP Code 0 the saved
// codes stand, although the candidate still holds add-on 1234.
TEST(ResultSettersTest, TheSavedResultComesBackAroundTheCandidate) {
  for (const std::int32_t candidateZip : {15202, 0}) {
    tarnwicktest::LastLineEngine engine({"1 MAIN ST"});
    LookupResult saved;
    saved.assignedCodes = ZipCodeTriple(15299, 7, -1, 0);
    std::strcpy(saved.streetName.data(), "SAVED ST");
    LookupResult& result = *engine.result;
    result.SetHeader2(std::make_shared<vqm::HeaderInfo>());
    std::strcpy(result.streetName.data(), "CURRENT ST");
    MatchRecord& candidate = engine.Bfbuf().match;
    candidate.zip = candidateZip;
    candidate.addon = 1234;
    candidate.delivery_point = candidateZip != 0 ? 5 : -1;
    engine.RestoreResultWithCandidate(saved);
    EXPECT_EQ(std::string(result.streetName.data()), "SAVED ST") << candidateZip;
    // The shared lists of the current result are kept only for a candidate
    // with a ZIP Code.
    EXPECT_EQ(result.headers[2] != nullptr, candidateZip != 0) << candidateZip;
    EXPECT_EQ(result.assignedCodes.zip, candidateZip != 0 ? candidateZip : 15299) << candidateZip;
    EXPECT_EQ(result.assignedCodes.zip4, candidateZip != 0 ? 1234 : 7) << candidateZip;
    EXPECT_EQ(result.assignedCodes.deliveryPoint, candidateZip != 0 ? 5 : -1) << candidateZip;
    EXPECT_EQ(result.deliveryPointValid, candidateZip != 0 ? 1 : 0) << candidateZip;
    EXPECT_EQ(result.hasDeliveryPoint, candidateZip != 0 ? 1 : 0) << candidateZip;
    EXPECT_EQ(result.deliveryPointCopy, candidateZip != 0 ? 5 : -1) << candidateZip;
  }
}

// The resolved city is Pittsburgh, so a key of city 1 points elsewhere. On zip_kind 1 the key's
// city is taken directly, and an unknown key ends at PITTSBURGH. On zip_kind 0 a key for Avalon
// needs support from matchedZip or from a readable zipText; 152/1 gives none. A set fiveDigitZip,
// a key of the resolved city or chooseResultCity 0 leaves the name empty.
TEST(ResultSettersTest, TheResultsCityIsChosenByTheCandidatesKey) {
  tarnwicktest::WrittenImages images(SetterDirectory());
  const struct {
    const char* name;
    int lastLineKind;
    int keyCity;  // -1: a key no city of the ZIP Code has
    std::int32_t matchedZip;
    const char* zipText;
    std::int32_t fiveDigitZip;
    std::uint8_t choose;
    const char* city;  // "" none set
  } cases[] = {
      {"from the last line: the key's city", 1, 1, 0, "", 0, 1, "AVALON"},
      {"from the last line, an unknown key: the ZIP Code's city", 1, -1, 0, "", 0, 1, "PITTSBURGH"},
      {"the input's ZIP Code agrees with the key's city", 0, 1, 15201, "", 0, 1, "AVALON"},
      {"the ZIP Code text agrees with the key's city", 0, 1, 0, "15201", 0, 1, "AVALON"},
      {"no ZIP Code reading supports the key's city", 0, 1, 0, "152/1", 0, 1, ""},
      {"a five-digit ZIP Code decided the city", 0, 1, 15201, "", 1, 1, ""},
      {"the key's city is the resolved one", 0, 0, 15201, "", 0, 1, ""},
      {"no city choice asked for", 1, 1, 0, "", 0, 0, ""},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({"1 MAIN ST"});
    engine.chooseResultCity = c.choose;
    AFBUF& afbuf = engine.Afbuf();
    afbuf.city.Init(0, 0);
    afbuf.zip_kind = c.lastLineKind;
    afbuf.matchedZip = c.matchedZip;
    // Five digits fill the copied part without a terminating zero; a shorter text is padded with
    // zeros, so nothing of it is left unset.
    std::strncpy(afbuf.zipText.data(), c.zipText, 5);
    afbuf.fiveDigitZip = c.fiveDigitZip;
    MatchRecord& candidate = engine.Bfbuf().match;
    candidate.zip = 15201;
    std::memset(candidate.code.code, 0, sizeof candidate.code.code);
    // Both cities are in state 0. The five bytes of 0x77 in the other branch equal neither city's
    // key.
    if (c.keyCity >= 0) DirectoryImageAccessors::GetEntryKey(c.keyCity, 0, candidate.code.code);
    else std::memset(candidate.code.code, 0x77, 5);
    LookupResult saved;
    engine.RestoreResultWithCandidate(saved);
    EXPECT_EQ(std::string(engine.result->cityName.data()), c.city) << c.name;
  }
}

// Digits are compared place by place from the left, and a place with / counts as neither matched
// nor mismatched but sets the mask bit of its index: //201 sets bits 0 and 1, giving 0b00011. For
// 15201 against 25102 the 5 and the 0 agree, so 2 match and 3 do not. A number longer than the
// length keeps its last digits, so 1234 at length 2 is 3 and 4.
TEST(ResultSettersTest, DigitsAgreeDifferOrCannotBeRead) {
  const struct {
    std::int64_t number;
    int length;
    const char* text;
    int matched;
    int mismatched;
    std::uint32_t mask;
  } cases[] = {
      {152, 3, "152", 3, 0, 0},
      {152, 3, "1/3", 1, 1, 0b010},
      {7, 3, "007", 3, 0, 0},
      {15201, 5, "//201", 3, 0, 0b00011},
      {15201, 5, "25102", 2, 3, 0},
      {1234, 2, "34", 2, 0, 0},  // the last two digits
  };
  for (const auto& c : cases) {
    std::array<std::uint8_t, 8> digits{};
    ZIP5::SplitDigits(digits.data(), c.number, c.length);
    DigitAgreement agreement;
    // The count starts at a wrong value to show that CompareDigits sets it afresh and does not add
    // to it.
    agreement.matched = 99;
    const DigitAgreement& out = ZIP5::CompareDigits(agreement, digits.data(), c.text, c.length);
    EXPECT_EQ(&out, &agreement);
    EXPECT_EQ(out.matched, c.matched) << c.number << " " << c.text;
    EXPECT_EQ(out.mismatched, c.mismatched) << c.number << " " << c.text;
    EXPECT_EQ(out.unreadableMask, c.mask) << c.number << " " << c.text;
  }
  std::array<std::uint8_t, 5> split{};
  ZIP5::SplitDigits(split.data(), 15201, 5);
  // The digits are stored as numbers, not as characters, with the leading digit first.
  EXPECT_EQ(split, (std::array<std::uint8_t, 5>{1, 5, 2, 0, 1}));
}

}  // namespace
