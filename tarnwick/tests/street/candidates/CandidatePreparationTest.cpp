// The preparation of a candidate ZIP's binary street match: the house
// number read from a packed text, the Puerto Rico fall-back to the
// street-candidate matcher's first choice, the secondary numbers copied
// from the AFBUF, the pass reset, and the search input emptied of another
// candidate's readings.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lookup/afbuf.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"

namespace tarnwicktest {
namespace {

// A packed text of single codes: digits 48-57, letters A-I 1-9.
std::string CodedDigits(const std::string& digits) {
  std::string out;
  // A digit keeps its character code, '7' giving 55. Any other character becomes 1, so the letters
  // of a test text are not told apart; they just have to be no digits.
  for (const char c : digits) out.push_back(static_cast<char>(c >= '0' && c <= '9' ? 48 + (c - '0') : 1));
  return out;
}

// The number forms expected from one text. The last three fields are read for texts that fill the
// input.
struct FillCase {
  const char* name;
  std::string text;
  bool filled;
  std::vector<std::uint8_t> bcd;
  std::int32_t digits;
  std::int32_t unknown;
};

// One to ten digits are packed two to a byte and aligned to the right, so an odd count starts with
// a zero nibble: 123 gives 01 23. A doubtful digit leaves the nibble F in its place, as in 01 F3.
// A letter, an empty text or an eleventh digit makes the call refuse.
TEST(CandidatePreparationTest, NumberFormsFromAPackedText) {
  // A position read as 2 or 7: a group of two codes.
  const std::string doubtful = std::string("\x31") + "\x72\xB7" + "\x33";
  const FillCase cases[] = {
      {"three digits", CodedDigits("123"), true, {0x01, 0x23}, 3, 0},
      {"four digits", CodedDigits("4711"), true, {0x47, 0x11}, 4, 0},
      {"ten digits", CodedDigits("1234567890"), true, {0x12, 0x34, 0x56, 0x78, 0x90}, 10, 0},
      {"a doubtful digit", doubtful, true, {0x01, 0xF3}, 3, 1},
      {"a letter", CodedDigits("12A"), false, {}, 0, 0},
      {"empty", "", false, {}, 0, 0},
      {"eleven digits", CodedDigits("12345678901"), false, {}, 0, 0},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    StreetSearchInput input;
    // Three forms from before: a text that fills the input replaces them with one, and a refused
    // text has to leave the count at 3.
    input.formCount = 3;
    input.readings.resize(3);
    EXPECT_EQ(input.FillFromText(c.text), c.filled);
    if (!c.filled) {
      EXPECT_EQ(input.formCount, 3);
      continue;
    }
    ASSERT_EQ(input.formCount, 1);
    ASSERT_EQ(input.readings.size(), 1u);
    const NumberReading& r = input.readings.front();
    EXPECT_EQ(r.digitCount, c.digits);
    EXPECT_EQ(r.unknownCount, c.unknown);
    ASSERT_EQ(r.alternatives.size(), 1u);
    EXPECT_EQ(r.alternatives.front().bcd, c.bcd);
  }
  StreetSearchInput input;
  ASSERT_TRUE(input.FillFromText(doubtful));
  // Positions count from 0 at the first digit, so the middle digit of three is 1. The lowest and
  // highest digit bound what may stand there, here 2 to 7.
  EXPECT_EQ(input.readings.front().unknownPositions[0], 1);
  EXPECT_EQ(input.readings.front().lowestDigit[0], 2);
  EXPECT_EQ(input.readings.front().highestDigit[0], 7);
}

StreetChoice ChoiceOf(std::string text, std::uint8_t textFlag, std::int32_t value) {
  StreetChoice c;
  // The parameter is moved from here, so the lines below read the text and its size from the
  // choice and not from the parameter.
  c.text = std::move(text);
  c.secondText = c.text;
  c.thirdText = std::string(c.text.size(), '\x01');
  c.length = static_cast<std::int32_t>(c.text.size());
  c.spareFlag = textFlag;
  c.spareNumber = value;
  return c;
}

// The state before the fall-back and what it leaves: whether the call rejects, whether the
// choice's number went into the input, the value kept and how many choices remain.
struct RejectCase {
  const char* name;
  std::int32_t puertoRico;
  std::int32_t exact;
  std::int32_t forms;  // -1: one placeholder form of one digit
  std::int32_t textLength;
  std::int32_t length;
  std::vector<StreetChoice> choices;
  std::int32_t guard;
  // Expected.
  bool rejects;
  bool applied;
  std::int32_t choiceValue;
  std::size_t choicesLeft;
};

// The fall-back runs for Puerto Rico with an exact flag of just 0x80, no house number, no text
// reading and a long enough match; 5 passes and 2 does not. From then on the call rejects, even
// without a usable choice. A choice with its text flag gives its number to the input and stays;
// one without it is removed and its value is kept unless the guard is set.
TEST(CandidatePreparationTest, ThePuertoRicoFallBackToTheFirstChoice) {
  const RejectCase cases[] = {
      {"not Puerto Rico", 0, 0x80, 0, 0, 5, {ChoiceOf(CodedDigits("12"), 1, 4)}, 0, false, false, 0, 1},
      {"not exact", 1, 0, 0, 0, 5, {ChoiceOf(CodedDigits("12"), 1, 4)}, 0, false, false, 0, 1},
      {"exact with edits", 1, 0x88, 0, 0, 5, {ChoiceOf(CodedDigits("12"), 1, 4)}, 0, false, false, 0, 1},
      {"a house number", 1, 0x80, 1, 0, 5, {ChoiceOf(CodedDigits("12"), 1, 4)}, 0, false, false, 0, 1},
      {"a text reading", 1, 0x80, 0, 3, 5, {ChoiceOf(CodedDigits("12"), 1, 4)}, 0, false, false, 0, 1},
      {"a short match", 1, 0x80, 0, 0, 2, {ChoiceOf(CodedDigits("12"), 1, 4)}, 0, false, false, 0, 1},
      {"no choice", 1, 0x80, 0, 0, 5, {}, 0, true, false, 0, 0},
      {"a choice that is no number", 1, 0x80, 0, 0, 5, {ChoiceOf(CodedDigits("AB"), 1, 4)}, 0, true, false, 0, 1},
      {"a choice with its text applied", 1, 0x80, 0, 0, 5, {ChoiceOf(CodedDigits("12"), 1, 4)}, 0, true, true, 0, 1},
      {"the placeholder form", 1, 0x80, -1, 0, 5, {ChoiceOf(CodedDigits("12"), 1, 4)}, 0, true, true, 0, 1},
      {"a choice without its text flag", 1, 0x80, 0, 0, 5, {ChoiceOf(CodedDigits("12"), 0, 4)}, 0, true, false, 4, 0},
      {"the value kept once", 1, 0x80, 0, 0, 5, {ChoiceOf(CodedDigits("12"), 0, 4)}, 1, true, false, 0, 0},
  };
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZIP5 engine;
    LookupResult result;
    // The suffix-text mark is written to the current result, so one has to be attached before the
    // call.
    engine.lookupContext.currentResult = &result;
    engine.Afbuf().puerto_rico = c.puertoRico;
    engine.CandidateMatcher().choices = c.choices;
    engine.StreetWorkspace().choiceValueGuard = c.guard;
    StreetSearchInput input;
    input.suffixTextMark = 1;
    input.textLength = c.textLength;
    // There must be one reading before front() can be used below.
    input.readings.resize(1);
    // The placeholder of a line without a number counts one form, yet the fall-back treats it as
    // no house number. The number-absent mark and the single digit set it apart from a real form.
    if (c.forms == -1) {
      input.formCount = 1;
      input.numberAbsent = 1;
      input.readings.front().digitCount = 1;
    } else {
      input.formCount = c.forms;
      // Three digits at the start, so that the two digits of an applied choice show that the
      // reading was replaced.
      input.readings.front().digitCount = 3;
    }
    EXPECT_EQ(engine.ChoiceRejects(c.exact, input, c.length), c.rejects);
    EXPECT_EQ(engine.StreetWorkspace().choiceValue, c.choiceValue);
    EXPECT_EQ(engine.CandidateMatcher().choices.size(), c.choicesLeft);
    if (c.applied) {
      EXPECT_EQ(input.textLength, 2);
      // 49 and 50 are the codes of the digits 1 and 2.
      EXPECT_EQ(input.textReadings[0], 49);
      EXPECT_EQ(input.textReadings[1], 50);
      EXPECT_EQ(input.packedNumberText, (std::vector<std::uint8_t>{49, 50}));
      EXPECT_EQ(input.formCount, 1);
      EXPECT_EQ(input.readings.front().digitCount, 2);
    } else if (!c.rejects || c.choices.empty()) {
      EXPECT_EQ(input.packedNumberText.size(), 0u);
    }
    // The suffix-text mark reaches the result once the choice gave a number.
    const bool filled = c.rejects && !c.choices.empty() && c.choices.front().text == CodedDigits("12");
    // The mark is carried over for a choice that is then removed as well, since its text was read
    // as a number first; for the letters it stays 0.
    EXPECT_EQ(result.suffixTextFlag, filled ? 1 : 0);
  }
}

// An entry is four bytes and the call returns the number of bytes copied, so two entries give 8.
// Without the present mark nothing is copied, whatever the count says.
TEST(CandidatePreparationTest, SecondaryNumbersAreCopiedAsInts) {
  ZIP5 engine;
  BinaryMatchWorkspace& w = engine.BinaryWorkspace();
  AFBUF& a = engine.Afbuf();
  a.secondary_present = 0;
  a.secondary_count = 1;
  a.secondary_entries = {1, 2, 3, 4};
  EXPECT_EQ(engine.CopySecondaryNumberList(w, a), 0);
  EXPECT_EQ(w.secondaryNumbers.present, 0);
  EXPECT_TRUE(w.secondaryNumbers.bytes.empty());

  a.secondary_present = 1;
  a.secondary_value = 77;
  a.secondary_count = 2;
  // The bytes above 127 check the widening: 0x81 has to arrive as 129 and not as a negative
  // number.
  a.secondary_entries = {0x81, 2, 0xFF, 4, 5, 6, 7, 0x90};
  EXPECT_EQ(engine.CopySecondaryNumberList(w, a), 8);
  EXPECT_EQ(w.secondaryNumbers.present, 1);
  EXPECT_EQ(w.secondaryNumbers.value, 77);
  EXPECT_EQ(w.secondaryNumbers.count, 2);
  EXPECT_EQ(w.secondaryNumbers.bytes, (std::vector<std::int32_t>{0x81, 2, 0xFF, 4, 5, 6, 7, 0x90}));

  // A count beyond the entries held copies the whole entries only.
  a.secondary_count = 5;
  // Six bytes hold one whole entry of four. The two bytes left over are dropped, and the stored
  // count is lowered from 5 to 1 so that it agrees with the bytes.
  a.secondary_entries = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(engine.CopySecondaryNumberList(w, a), 4);
  EXPECT_EQ(w.secondaryNumbers.count, 1);
  EXPECT_EQ(w.secondaryNumbers.bytes, (std::vector<std::int32_t>{1, 2, 3, 4}));
  // A negative count is treated as 0, both in the return value and in the stored count.
  a.secondary_count = -3;
  EXPECT_EQ(engine.CopySecondaryNumberList(w, a), 0);
  EXPECT_EQ(w.secondaryNumbers.count, 0);
}

TEST(CandidatePreparationTest, APassStartsWithClearedTextsAndChosenCandidate) {
  ZIP5 engine;
  BinaryMatchWorkspace& w = engine.BinaryWorkspace();
  w.primaryLowText = {'1', '0', '0'};
  w.primaryHighText = {'1', '9', '9'};
  w.ChosenCandidate().grade = 12;
  w.ChosenCandidate().detail.addOn = 1234;
  StreetRecordCandidate record;
  record.flags[8] = 5;
  record.flags[7] = 6;
  engine.ResetBinaryPass(w, record, 1);
  // A text is emptied by a 0 in its first place alone. The characters after it remain, so these
  // texts must be read up to the first 0 and not by their size.
  EXPECT_EQ(w.primaryLowText[0], 0);
  EXPECT_EQ(w.primaryLowText[1], '0');
  EXPECT_EQ(w.primaryHighText[0], 0);
  // Of the two flags set above, the reset clears number 8 and leaves number 7.
  EXPECT_EQ(record.flags[8], 0);
  EXPECT_EQ(record.flags[7], 6);
  EXPECT_EQ(w.oneStreet, 1);
  EXPECT_EQ(w.ChosenCandidate().grade, 0);
  EXPECT_EQ(w.ChosenCandidate().detail.addOn, 0u);
}

// Readings left from another candidate are cleared before the candidate's
// own are read; the workspace keeps the candidate's length and exact flag.
TEST(CandidatePreparationTest, TheSearchInputIsEmptiedForTheCandidate) {
  // Both kinds of street run through the same leftovers. They differ in the two small outputs and
  // in whether the candidate's own number is read again.
  for (const bool crossReferenced : {false, true}) {
    SCOPED_TRACE(crossReferenced ? "cross-referenced street" : "street");
    ZIP5 engine;
    // A choice left over from another candidate, which the preparation has to drop.
    engine.CandidateMatcher().choices = {ChoiceOf(CodedDigits("9"), 1, 1)};
    StreetSearchInput input;
    input.crossReferencedStreet = crossReferenced ? 1 : 0;
    input.neighbourSuffix = 1;
    input.preDirectionalAlternativeCount = 2;
    input.postDirectionalAlternativeCount = 3;
    input.fractionMark = 4;
    input.numberAbsent = 1;
    input.formCount = 2;
    input.preDirectionalKeepOut = 1;
    input.alternativeSuffixTexts = {"ST", "AVE"};
    input.suffixCodes[0] = 7;
    // Codes on both sides of a boundary: the clearing covers the indexes 0 to 7 and leaves index 8
    // with its 11.
    input.suffixCodes[7] = 9;
    input.suffixCodes[8] = 11;
    input.textLength = 4;
    input.textReadings[0] = 49;
    input.gridLength = 3;
    input.gridReadingCount = 2;
    input.hyphenFlag = 1;
    input.hyphenNextByte = 1;
    input.matchedOnOppositeSide = 1;
    input.streetHighriseFlag = 1;
    ZipCandidate zip;
    // The key index is taken over as the matched length. Of the flags just the exact bit is kept:
    // 0x84 becomes 0x80.
    zip.searchEntry.keyIndex = 6;
    zip.searchEntry.flags = 0x84;
    StreetNameCandidate name;
    // The start values let each branch show itself: the cross-referenced case turns x to 1 and
    // leaves r at 7, the other leaves x at 0 and clears r.
    std::uint8_t x = 0;
    std::uint8_t r = 7;
    engine.PrepareFirstCandidate(input, name, zip, x, r);
    EXPECT_EQ(engine.StreetWorkspace().currentMatchedLength, 6);
    EXPECT_EQ(engine.StreetWorkspace().currentExactFlag, 0x80);
    EXPECT_EQ(engine.StreetWorkspace().savedRecordTypeFlags[0], 1);
    EXPECT_EQ(x, crossReferenced ? 1 : 0);
    EXPECT_EQ(r, crossReferenced ? 7 : 0);
    EXPECT_EQ(input.neighbourSuffix, 0);
    EXPECT_EQ(input.preDirectionalAlternativeCount, 0);
    EXPECT_EQ(input.postDirectionalAlternativeCount, 0);
    EXPECT_EQ(input.fractionMark, 0);
    EXPECT_EQ(input.numberAbsent, 0);
    // The two forms left over are gone. A street of numeric records reads
    // the candidate's own number: on a line without one, the single
    // placeholder form of one digit without readings.
    EXPECT_EQ(input.formCount, crossReferenced ? 0 : 1);
    if (!crossReferenced) {
      EXPECT_EQ(input.readings[0].digitCount, 1);
      EXPECT_TRUE(input.readings[0].alternatives.empty());
    }
    EXPECT_EQ(input.preDirectionalKeepOut, 0);
    EXPECT_TRUE(input.alternativeSuffixTexts.empty());
    EXPECT_EQ(input.suffixCodes[0], 0);
    EXPECT_EQ(input.suffixCodes[7], 0);
    EXPECT_EQ(input.suffixCodes[8], 11);
    EXPECT_EQ(input.textLength, 0);
    EXPECT_EQ(input.textReadings[0], 0);
    EXPECT_EQ(input.gridLength, 0);
    EXPECT_EQ(input.gridReadingCount, 0);
    EXPECT_EQ(input.hyphenFlag, 0);
    EXPECT_EQ(input.hyphenNextByte, 0);
    EXPECT_EQ(input.matchedOnOppositeSide, 0);
    // Four readings are present in both cases although the form count is 0 or 1, so the count and
    // not the vector's size tells how many are in use.
    EXPECT_EQ(input.readings.size(), 4u);
    EXPECT_TRUE(engine.CandidateMatcher().choices.empty());
  }
}

}  // namespace
}  // namespace tarnwicktest
