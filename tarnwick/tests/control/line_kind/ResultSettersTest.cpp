// The result setters after the street step: a ZIP-Code-only result and
// the saved result restored around the chosen candidate; and the digit
// comparisons of the ZIP Code rating.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "control/digit_agreement.h"
#include "control/line_kind/second_control_step.h"
#include "last_line_fixture.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_result.h"

namespace {

// Checks two ways of overwriting a lookup result after the street step, and the digit comparison
// used for rating ZIP Codes. SetZipOnlyResult reduces the result to a bare ZIP Code, while
// RestoreResultWithCandidate puts a saved result back and lays the candidate in the match buffer
// over it if that candidate has a ZIP Code. The digit test needs no engine: SplitDigits turns a
// number into digits, which CompareDigits then holds against a text.
TEST(ResultSettersTest, AZipOnlyResultCarriesCodeFiftyAndNothingElse) {
  for (const std::int32_t zip : {0, 15201}) {
    tarnwicktest::LastLineEngine engine({"1 MAIN ST"});
    LookupResult& result = *engine.result;
    // The fields checked below start with values other than the expected ones, so one left
    // untouched by the setter would fail.
    result.assignedCodes = ZipCodeTriple(15299, 1234, 5, 0);
    result.recordTypeCode = 17;
    result.hasDeliveryPoint = 1;
    result.deliveryPointValid = 1;
    result.deliveryPointCopy = 5;
    engine.Bfbuf().match.record_type_code = 9;
    engine.SecondControl().SetZipOnlyResult(zip);
    EXPECT_EQ(result.assignedCodes.zip, zip);
    EXPECT_EQ(result.assignedCodes.zip4, 0);
    EXPECT_EQ(result.assignedCodes.deliveryPoint, -1);
    EXPECT_EQ(result.hasDeliveryPoint, 0);
    EXPECT_EQ(result.deliveryPointValid, 0);
    EXPECT_EQ(result.deliveryPointCopy, -1);
    EXPECT_EQ(result.recordTypeCode, 0);
    EXPECT_EQ(result.resultCode, 50);
    EXPECT_EQ(engine.Bfbuf().match.record_type_code, 0);
  }
}

// With candidate ZIP Code 15202 the saved street name returns but the codes are the candidate's.
// With 0 the saved codes 15299 and 7 stay as well.
TEST(ResultSettersTest, TheSavedResultComesBackAroundTheCandidate) {
  for (const std::int32_t candidateZip : {15202, 0}) {
    tarnwicktest::LastLineEngine engine({"1 MAIN ST"});
    LookupResult saved;
    saved.assignedCodes = ZipCodeTriple(15299, 7, -1, 0);
    std::strcpy(saved.streetName.data(), "SAVED ST");
    LookupResult& result = *engine.result;
    // Only the current result gets this header, so finding it afterwards shows that it was carried
    // across the restore.
    result.SetHeader2(std::make_shared<vqm::HeaderInfo>());
    std::strcpy(result.streetName.data(), "CURRENT ST");
    MatchRecord& candidate = engine.Bfbuf().match;
    candidate.zip = candidateZip;
    candidate.addon = 1234;
    candidate.delivery_point = candidateZip != 0 ? 5 : -1;
    engine.SecondControl().RestoreResultWithCandidate(saved);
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

// Positions are compared from the left, and a slash counts as neither match nor mismatch but sets
// the bit of its position. For 152 against "1/3", 1 matches, the slash sets bit 1, and 2 against 3
// is the one mismatch.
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
    // Short numbers are padded with leading zeros and long ones keep their last digits: 7 in three
    // places is 0, 0, 7 and 1234 in two is 3, 4.
    SplitDigits(digits.data(), c.number, c.length);
    DigitAgreement agreement;
    // A leftover count shows that CompareDigits starts afresh instead of adding to what it is
    // given.
    agreement.matched = 99;
    const DigitAgreement& out = CompareDigits(agreement, digits.data(), c.text, c.length);
    EXPECT_EQ(&out, &agreement);
    EXPECT_EQ(out.matched, c.matched) << c.number << " " << c.text;
    EXPECT_EQ(out.mismatched, c.mismatched) << c.number << " " << c.text;
    EXPECT_EQ(out.unreadableMask, c.mask) << c.number << " " << c.text;
  }
  std::array<std::uint8_t, 5> split{};
  SplitDigits(split.data(), 15201, 5);
  EXPECT_EQ(split, (std::array<std::uint8_t, 5>{1, 5, 2, 0, 1}));
}

}  // namespace
