// The answers the address inquiry writes into the tail of the block: each
// writer keeps to its own bytes, the DPV footnotes end before the
// caller's switches, and a closed module writes nothing.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "exports/inquiry_answers.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"

namespace {

// Every byte starts as '@', so a byte still '@' after a call was left alone by the writer, and any
// other value was put there by the writer or by the test itself.
ZIP4_PARM MarkedInquiryBlock() {
  ZIP4_PARM parm;
  std::memset(&parm, '@', sizeof parm);
  return parm;
}

// The length is fixed and a zero byte does not end the text, so terminators and untouched markers
// both show up in it. Index plus length must stay within rsvd4.
std::string InquiryTailText(const ZIP4_PARM& parm, std::size_t index, std::size_t length) {
  return std::string(parm.rsvd4 + index, length);
}

// A result with n footnote codes of its own.
LookupResult ResultWithFootnoteCodes(int n) {
  // There are twelve codes, so n may be 0 to 12; a larger n would read past the array.
  static const char* const kCodes[] = {"AA", "A1", "BB", "CC", "N1", "M1", "M3", "P1", "P3", "RR", "R1", "F1"};
  LookupResult result;
  for (int i = 0; i < n; ++i) result.dpvFootnotes.Add(kCodes[i]);
  return result;
}

TEST(InquiryAnswersTest, TheDpvFootnotesEndBeforeTheCallersSwitches) {
  tarnwicktest::OptionScope dpv(Option::kDpv, 1);
  struct Case {
    int codes;
    std::size_t written;
  };
  // Each code takes two bytes. Twelve codes are cut to the first five, which fill ten bytes just
  // as five codes do; two codes take four bytes; no code at all still writes two, the "A1" checked
  // below.
  for (const Case c : {Case{12, 10}, Case{5, 10}, Case{2, 4}, Case{0, 2}}) {
    ZIP4_PARM parm = MarkedInquiryBlock();
    // The switches are set before the call, so a footnote running on past its room, as twelve
    // uncut codes would, shows up as a lost 'Y'.
    parm.rsvd4[Z4_RSVD4_CAND_LIST] = 'Y';
    parm.rsvd4[Z4_RSVD4_ASK_HSC] = 'Y';
    parm.rsvd4[Z4_RSVD4_ASK_HSV] = 'Y';
    const LookupResult result = ResultWithFootnoteCodes(c.codes);
    WriteDpvAnswers(parm, result);
    const std::string footnotes = InquiryTailText(parm, Z4_RSVD4_DPV_FOOT, Z4_TARNWICK_DPV_FOOT_ROOM);
    // The first '@' left marks where the writing stopped. With ten bytes written the room is full,
    // so no marker may be found; with two codes the first one is at index 4.
    EXPECT_EQ(footnotes.find('@'), c.written == 10 ? std::string::npos : c.written) << c.codes << " " << footnotes;
    if (c.codes == 0) {
      EXPECT_EQ(footnotes.substr(0, 2), "A1");
    }
    // The switches stay; the answers at 3566 and 3568 are the result's.
    EXPECT_EQ(parm.rsvd4[Z4_RSVD4_CAND_LIST], 'Y') << c.codes;
    EXPECT_EQ(parm.rsvd4[Z4_RSVD4_ASK_HSC], 'Y') << c.codes;
    EXPECT_EQ(parm.rsvd4[Z4_RSVD4_ASK_HSV], 'Y') << c.codes;
    EXPECT_EQ(parm.rsvd4[Z4_RSVD4_DPV_VACANT], ' ') << c.codes;
    EXPECT_EQ(parm.rsvd4[Z4_RSVD4_DPV_NOSTAT], ' ') << c.codes;
  }
}

TEST(InquiryAnswersTest, TheDpvLettersGoToTheirPlacesAndTheNumbersOnlyAfterAYes) {
  tarnwicktest::OptionScope dpv(Option::kDpv, 1);
  LookupResult result;
  result.dpv.bytes[DpvDetailRecord::kConfirmation] = 'D';
  result.dpv.bytes[DpvDetailRecord::kHscResult] = 'N';
  result.dpv.bytes[DpvDetailRecord::kHsvResult] = 'Y';
  result.dpv.bytes[DpvDetailRecord::kHsxResult] = 'Y';
  result.dpv.bytes[DpvDetailRecord::kHsyResult] = 'N';
  // This is a number, not a letter. It must not reach the block, because kHsyResult above is 'N';
  // the last check finds both bytes of its place still '@'.
  result.dpv.bytes[DpvDetailRecord::kHszValue] = 6;
  result.dpv.bytes[DpvDetailRecord::kHsrCode] = 'C';
  result.dpv.bytes[DpvDetailRecord::kConfirmationCopy] = 'R';
  result.dpv.bytes[DpvDetailRecord::kHsdResult] = 'Y';
  result.rdiIndicator = 'N';
  ZIP4_PARM parm = MarkedInquiryBlock();
  WriteDpvAnswers(parm, result);
  EXPECT_EQ(parm.rsvd4[Z4_RSVD4_DPV_IND], 'D');
  EXPECT_EQ(parm.rsvd4[Z4_RSVD4_DPV_CMRA], 'N');
  // The test sets nothing in the result for this byte, yet it has to become a blank instead of
  // keeping its marker.
  EXPECT_EQ(parm.rsvd4[Z4_RSVD4_DPV_RSVD], ' ');
  EXPECT_EQ(parm.rsvd4[Z4_RSVD4_DPV_VACANT], 'Y');
  EXPECT_EQ(parm.rsvd4[Z4_RSVD4_DPV_NOSTAT], 'Y');
  EXPECT_EQ(parm.rsvd4[Z4_RSVD4_DPV_NDD], 'N');
  EXPECT_EQ(parm.rsvd4[Z4_RSVD4_DPV_ENH], 'R');
  EXPECT_EQ(parm.rsvd4[Z4_RSVD4_DPV_DROP], 'Y');
  EXPECT_EQ(parm.rsvd4[Z4_RSVD4_RDI_IND], 'N');
  std::int16_t value = 0;
  // The code is stored as a two-byte number at a place in a char array, so it is copied out
  // instead of read through a cast pointer. Writing only one byte would leave '@' in the other and
  // the comparison would fail.
  std::memcpy(&value, parm.rsvd4 + Z4_RSVD4_DPV_HSR, sizeof value);
  EXPECT_EQ(value, 'C');
  // 3618 is 'N': the no-delivery-days number stays the caller's.
  EXPECT_EQ(InquiryTailText(parm, Z4_RSVD4_DPV_NDD_FLAG, 2), "@@");
}

TEST(InquiryAnswersTest, ClosedModulesWriteNothing) {
  tarnwicktest::SavedOptions saved;
  for (const Option option : {Option::kDpv, Option::kLacsLinkInMemory, Option::kLacsLinkFromDisk, Option::kSuiteLink, Option::kSuiteLinkFromDisk}) lookupOptions.Set(option, 0);
  // Three footnote codes give the DPV writer something to write, so an unchanged block comes from
  // the options being off and not from an empty result.
  const LookupResult result = ResultWithFootnoteCodes(3);
  ZIP4_PARM parm = MarkedInquiryBlock();
  const ZIP4_PARM before = parm;
  WriteDpvAnswers(parm, result);
  WriteSuiteLinkAnswers(parm, result);
  WriteLacsLinkAnswers(parm, result);
  // The whole block is compared, so a stray write outside the tail fails as well.
  EXPECT_EQ(std::memcmp(&parm, &before, sizeof parm), 0);
}

TEST(InquiryAnswersTest, TheSuiteLinkCodeAndIndicatorAreTheResults) {
  tarnwicktest::OptionScope suiteLink(Option::kSuiteLink, 1);
  LookupResult result;
  std::memcpy(&result.suiteLinkCodes[LookupResult::kSuiteLinkReturnCode], "A ", 2);
  result.suiteLinkCodes[LookupResult::kSuiteLinkIndicator] = 'Y';
  ZIP4_PARM parm = MarkedInquiryBlock();
  WriteSuiteLinkAnswers(parm, result);
  // Three bytes are read for a two-byte code: the '@' after "A " shows that neither a terminator
  // nor a third character is written.
  EXPECT_EQ(InquiryTailText(parm, Z4_RSVD4_STELNK_CODE, 3), "A @");
  EXPECT_EQ(parm.rsvd4[Z4_RSVD4_STELNK_IND], 'Y');
}

TEST(InquiryAnswersTest, TheFlagBytesAreOnlyEverSet) {
  vqm::LookupData data;
  data.result.SetDpvStepFlag(1);
  // A zero count must leave its flag byte alone, not clear it. The 'Y' put there below has to
  // survive, while the other two flags turn from '@' to 'Y' and the byte after them stays marked.
  data.countWord = 0;
  data.secondFlag = 1;
  ZIP4_PARM parm = MarkedInquiryBlock();
  parm.rsvd4[Z4_RSVD4_COUNT_SET] = 'Y';
  WriteLookupFlags(parm, data);
  EXPECT_EQ(InquiryTailText(parm, Z4_RSVD4_DPV_STEP, 4), "YYY@");
}

// retcc is a number; blank is the byte ' ', which is 32 (a default match).
TEST(InquiryAnswersTest, TheSingleMatchByteWantsCategory18WithoutAListAndAnExactRetcc) {
  struct Case {
    std::int32_t category;
    std::uint8_t listed;
    std::int8_t retcc;
    char answer;
  };
  // The three 'N' cases each change one thing in the first case: retcc 22 instead of 31, the
  // listed flag set, or category 17 instead of 18.
  const Case cases[] = {
      {18, 0, 31, 'Y'}, {18, 0, ' ', 'Y'}, {18, 0, 22, 'N'}, {18, 1, 31, 'N'}, {17, 0, 31, 'N'},
  };
  for (const Case& c : cases) {
    LookupResult result;
    result.matchQuality = c.category;
    result.listedZipFlag = c.listed;
    ZIP4_PARM parm = MarkedInquiryBlock();
    // This has to come after the marking, which leaves retcc at 64, the value of '@'.
    parm.retcc = c.retcc;
    WriteSingleMatchByte(parm, result);
    // The one-byte fields are cast to int because a stream would print them as characters.
    EXPECT_EQ(parm.rsvd4[Z4_RSVD4_SINGLE_MATCH], c.answer) << c.category << " " << int(c.listed) << " " << int(c.retcc);
  }
}

}  // namespace
