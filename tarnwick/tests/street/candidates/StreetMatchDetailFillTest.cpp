// The recording of a candidate's outcome in its match detail: the number as
// entered with its trailing letter, the range texts by the workspace's
// status, the unit taken from the input or the street choice, and the
// suffix-letter directional test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "database/access/coded_words.h"
#include "last_line_fixture.h"
#include "lookup/lookup_options.h"
#include "lookup_fixtures.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/secondary/secondary_stage.h"
#include "street/street_stage.h"

namespace {

// Runs FillStreetMatchDetail and its helper IsSuffixLetterDirectional against an engine built over
// one address line, then compares the detail they leave with expected values. A test first writes
// the state the fill draws on: the binary workspace, the street workspace, the candidate matcher
// and the street stage, all reached through the engine. It then hands over an input and a record
// candidate and reads the StreetMatchDetail. The fill also changes the input's number text and
// length, so the row loops build a new input each time. Where one engine serves several rows, each
// row must overwrite the engine fields it depends on.
constexpr std::int32_t kFillNorth = 1;
constexpr std::int32_t kFillWest = 4;

// At most ten characters are copied, so the eleventh byte keeps the zero from the fill and the
// text stays terminated. A text of exactly ten, such as "1234567890", fits whole.
void SetFillText(std::array<char, 11>& to, const char* text) {
  to.fill('\0');
  std::strncpy(to.data(), text, to.size() - 1);
}

// The length is given apart from the text so that a row can claim more characters than the text
// holds. "12" with length 3, for instance, leaves index 2 open for a suffix letter.
void SetFillNumber(StreetSearchInput& input, const char* text, std::int32_t length) {
  input.numberText.fill('\0');
  std::strncpy(input.numberText.data(), text, input.numberText.size() - 1);
  input.numberLength = length;
}

// An engine over "123N MAIN ST" (or another line) whose number's trailing
// letter is the first printed character's fourth.
class DetailFillEngine : public tarnwicktest::LastLineEngine {
 public:
  // The tests call the matcher and the workspaces directly, so both are emptied here. A test then
  // sees only the values it sets itself.
  explicit DetailFillEngine(const std::string& line) : LastLineEngine({line}) {
    LoadDirectionalTable();
    BinaryWorkspace().Clear();
    CandidateMatcher().ResetForLookup();
  }
  // The position of the last character of the n-th word.
  int LetterOf(int word) { return WordLow(word); }
};

// A span ends at the letter when its start plus its length minus one equals the letter's position:
// letter - 1 with length 2 does, letter + 1 with length 1 does not. Without such a span, a
// directional word counted in the workspace and the input's code W can still make the letter a
// directional, unless the record has a directional of its own.
TEST(StreetMatchDetailFillTest, ATrailingLetterIsTheStreetsDirectionalWhenTheDirectionalSpanEndsAtIt) {
  DetailFillEngine engine("123N MAIN ST");
  const int letter = engine.LetterOf(2);
  // The rows only make sense if this position really reads as "N", so the test stops here if the
  // line is laid out differently.
  ASSERT_EQ(engine.TextTable().PlainText(letter, letter), "N");
  // The codes pre and post stand for the record's directionals before and after the name. The
  // fields from spanStart to allowed are spread over the workspace and the input.
  const struct {
    const char* name;
    std::int32_t pre, post;
    std::int32_t spanStart, spanLength;
    std::int32_t inputCode, wordsSeen, collected;
    std::uint8_t allowed;
    const char* number;
    bool allowLonger;
    bool expected;
  } cases[] = {
      {"predirectional N ending at the letter", kFillNorth, 0, letter, 1, 0, 0, 0, 0, "123N", false, true},
      {"a span of two ending at the letter", kFillNorth, 0, letter - 1, 2, 0, 0, 0, 0, "123N", false, true},
      {"the span ends elsewhere", kFillNorth, 0, letter + 1, 1, 0, 0, 0, 0, "123N", false, false},
      {"the number's last character is no N", kFillNorth, 0, letter, 1, 0, 0, 0, 0, "123", false, false},
      {"a longer number allowed", kFillNorth, 0, letter, 1, 0, 0, 0, 0, "1234", true, true},
      {"a W word was seen", 0, 0, 0, 0, kFillWest, 1, 0, 0, "123N", false, true},
      {"a W code but no directional word", 0, 0, 0, 0, kFillWest, 0, 0, 0, "123N", false, false},
      {"the record's own N against an input W", kFillNorth, 0, 0, 0, kFillWest, 1, 0, 0, "123N", false, false},
      {"the postdirectional of the input's code", 0, kFillNorth, letter, 1, kFillNorth, 0, 0, 1, "123N", false, true},
      {"a postdirectional unlike the input's code", 0, 3, letter, 1, kFillNorth, 0, 0, 1, "123N", false, false},
      {"a directional already collected", 0, kFillNorth, letter, 1, kFillNorth, 0, 1, 1, "123N", false, false},
  };
  for (const auto& c : cases) {
    StreetSearchInput input;
    // The length is 4 even for the text "123". Its fourth character is then the terminating zero,
    // which is how that row gets a number whose last character is no N.
    SetFillNumber(input, c.number, 4);
    // Three is the length of the number without its letter: "123N" has four characters, three of
    // them digits.
    input.savedLength = 3;
    input.suffixLetterPosition = letter;
    input.directionalCode = c.inputCode;
    input.directionalAllowed = c.allowed;
    input.directionalCodeCount = c.collected;
    StreetMatchWorkspace& ws = engine.StreetWorkspace();
    // One engine serves all rows, so these three workspace fields must be set in every pass, or a
    // row would inherit the span of the one before.
    ws.directionalSpanStart = c.spanStart;
    ws.directionalSpanLength = c.spanLength;
    ws.directionalWordCount = c.wordsSeen;
    EXPECT_EQ(engine.Street().StreetCandidates().IsSuffixLetterDirectional(input, c.pre, c.post, c.allowLonger), c.expected) << c.name;
  }
  StreetSearchInput none;
  none.suffixLetterPosition = engine.LetterOf(1);  // the T of ST reads as neither N nor S
  EXPECT_FALSE(engine.Street().StreetCandidates().IsSuffixLetterDirectional(none, kFillNorth, 0, false));
  // The position lies far beyond the characters of this short line, and the answer must simply be
  // false.
  none.suffixLetterPosition = 5000;
  EXPECT_FALSE(engine.Street().StreetCandidates().IsSuffixLetterDirectional(none, kFillNorth, 0, false));
}

// The letter passes the directional test because the span starts at it with length 1 and the
// record's code is N. The fill then cuts "123N" to "123".
TEST(StreetMatchDetailFillTest, TheDirectionalLetterLeavesTheNumberAsEntered) {
  DetailFillEngine engine("123N MAIN ST");
  const int letter = engine.LetterOf(2);
  StreetSearchInput input;
  SetFillNumber(input, "123N", 4);
  input.suffixLetterPosition = letter;
  engine.StreetWorkspace().directionalSpanStart = letter;
  engine.StreetWorkspace().directionalSpanLength = 1;
  StreetRecordCandidate candidate;
  candidate.primaryRange.lowNibble2 = kFillNorth;  // the record's predirectional
  StreetMatchDetail detail;
  engine.Street().StreetCandidates().FillStreetMatchDetail(detail, input, candidate, 0, 0);
  EXPECT_STREQ(detail.NumberAsEntered(), "123");
  // The cut is made in the input as well as in the detail, so a caller that goes on using the
  // input sees the shorter number.
  EXPECT_STREQ(input.numberText.data(), "123");

  // Without the street's directional the letter stays.
  StreetSearchInput kept;
  SetFillNumber(kept, "123N", 4);
  kept.suffixLetterPosition = letter;
  StreetRecordCandidate plain;
  StreetMatchDetail other;
  // The workspace span still points at the letter here. What differs is the record, which has no
  // directional, and so "123N" is kept.
  engine.Street().StreetCandidates().FillStreetMatchDetail(other, kept, plain, 0, 0);
  EXPECT_STREQ(other.NumberAsEntered(), "123N");
}

// The matched texts are the normal source of the primary range, and the saved ones replace them
// for two status values. Status 59 sits in the list to show that this is a test for 57 and 58 and
// not for everything from 57 up.
TEST(StreetMatchDetailFillTest, SavedRangeTextsAreTakenAfterStatus57And58) {
  DetailFillEngine engine("123 MAIN ST");
  BinaryMatchWorkspace& bw = engine.BinaryWorkspace();
  SetFillText(bw.matchedLow, "100");
  SetFillText(bw.matchedHigh, "198");
  SetFillText(bw.savedLow, "101");
  // Ten characters fill the field up to its terminator, so a copy that dropped the last one would
  // show.
  SetFillText(bw.savedHigh, "1234567890");
  for (const std::int32_t status : {0, 17, 33, 49, 57, 58, 59}) {
    // The status is set on the workspace's chosen candidate, while the candidate passed to the
    // fill is a default one. The primary texts therefore follow the workspace's status and not the
    // argument's.
    bw.ChosenCandidate().assignmentResult = status;
    StreetSearchInput input;
    SetFillNumber(input, "123", 3);
    StreetMatchDetail detail;
    engine.Street().StreetCandidates().FillStreetMatchDetail(detail, input, StreetRecordCandidate(), 0, 0);
    const bool saved = status == 57 || status == 58;
    EXPECT_STREQ(detail.PrimaryLow(), saved ? "101" : "100") << status;
    EXPECT_STREQ(detail.PrimaryHigh(), saved ? "1234567890" : "198") << status;
    EXPECT_STREQ(detail.NumberAsEntered(), "123") << status;
  }
}

// The suffix goes to index length - 1, and only indexes 0 to 9 are written. For "12" with length 3
// that is index 2, giving "12A". With a hyphen, the hyphen takes index 2, the length grows to 4
// and the suffix lands at index 3, giving "12-A".
TEST(StreetMatchDetailFillTest, TheSuffixIsWrittenOnlyInsideTheNumberAsEntered) {
  DetailFillEngine engine("12A MAIN ST");
  // The length counts the place of the suffix, and lengthAfter tells whether a hyphen was put in.
  // It grows by one only where the hyphen itself fitted: "123456789" goes from 10 to 11, while
  // "1234567890" stays at 12.
  const struct {
    const char* number;
    std::int32_t length;
    std::uint8_t hyphen;
    const char* entered;
    std::int32_t lengthAfter;
  } cases[] = {
      {"12", 3, 0, "12A", 3},
      {"12", 3, 1, "12-A", 4},
      {"", 0, 0, "", 0},            // before the text: nothing written
      {"", 0, 1, "", 0},
      {"123456789", 10, 0, "123456789A", 10},
      {"123456789", 10, 1, "123456789-", 11},  // the suffix would fall past the text
      {"1234567890", 11, 0, "1234567890", 11},
      {"1234567890", 12, 1, "1234567890", 12},
      {"1234567890", 500, 1, "1234567890", 500},
  };
  for (const auto& c : cases) {
    StreetSearchInput input;
    SetFillNumber(input, c.number, c.length);
    input.suffixText = "A";
    // Both flags follow the hyphen column, so the rows without a hyphen also show that the suffix
    // text is written when suffixPresent is 0.
    input.suffixPresent = c.hyphen;
    input.hyphenFlag = c.hyphen;
    StreetMatchDetail detail;
    engine.Street().StreetCandidates().FillStreetMatchDetail(detail, input, StreetRecordCandidate(), 0, 0);
    EXPECT_STREQ(detail.NumberAsEntered(), c.entered) << c.number << " " << c.length;
    EXPECT_EQ(input.numberLength, c.lengthAfter) << c.number << " " << c.length;
    // Index 11 must stay zero whatever length the input claims, even 500, because the number is
    // read as a terminated string.
    EXPECT_EQ(detail.numberTexts[0][11], '\0');
  }
}

// The letter is added at index length - 1 when the option is on, no suffix is present and the
// index lies past the text but inside the ten characters. Length 4 puts B at index 3, length 3
// points at a digit already there, and length 11 points at index 10, which is outside.
TEST(StreetMatchDetailFillTest, TheSuffixLetterReadingCompletesTheNumberUnderOption35) {
  DetailFillEngine engine("123B MAIN ST");
  const int letter = engine.LetterOf(2);
  const struct {
    std::uint8_t option;
    std::int32_t length;
    std::uint8_t suffixPresent;
    const char* entered;
  } cases[] = {
      {1, 4, 0, "123B"}, {0, 4, 0, "123"}, {1, 4, 1, "123"},
      {1, 3, 0, "123"},  // no letter beyond the text's length
      {1, 11, 0, "123"}, {1, 40, 0, "123"},  // outside the ten characters: not written
  };
  for (const auto& c : cases) {
    // The option is held by an object that lives for one pass of the loop, so each row runs under
    // its own setting.
    const tarnwicktest::OptionScope option(Option::kSuffixAndUnitRules, c.option);
    StreetSearchInput input;
    SetFillNumber(input, "123", c.length);
    input.suffixLetterPosition = letter;
    input.suffixPresent = c.suffixPresent;
    input.secondaryPosition = 7;
    input.alternativeSuffixTexts = {"B", "8"};
    StreetMatchDetail detail;
    engine.Street().StreetCandidates().FillStreetMatchDetail(detail, input, StreetRecordCandidate(), 0, 0);
    EXPECT_STREQ(detail.NumberAsEntered(), c.entered) << int{c.option} << " " << c.length;
    // The secondary position and the suffix texts are kept only when the
    // letter was not the number's.
    const bool letterCase = c.length > 3;
    // These two depend on the length alone. The rows with the option off or with a suffix present
    // write no letter, yet they too lose the position 7 and both texts, because their length of 4
    // goes past the three digits.
    EXPECT_EQ(detail.secondaryPosition, letterCase ? 0 : 7);
    EXPECT_EQ(detail.texts.size(), letterCase ? 0U : 2U);
  }
}

// The sources are tried in order. A nonzero kind word of the matcher wins and leaves the position
// at 0 and the word at -1. Otherwise the workspace's unit is taken, provided its kind and position
// are both nonzero and it does not lie where the street name ends.
TEST(StreetMatchDetailFillTest, AUnitWithoutChoicesComesFromTheMatcherOrTheWorkspace) {
  DetailFillEngine engine("123 MAIN ST APT 5");
  BinaryMatchWorkspace& bw = engine.BinaryWorkspace();
  const int unitAt = engine.LetterOf(1);
  const struct {
    std::int32_t kindWord;
    std::int32_t unitKind, unitPosition;
    std::int32_t nameEnd;
    std::int32_t kind, position, word;
  } cases[] = {
      {7, 5, unitAt, 0, 7, 0, -1},      // the matcher's kind word first
      {0, 5, unitAt, 0, 5, unitAt, 0},  // the workspace's unit
      {0, 5, unitAt, unitAt, 0, 0, -1}, // the unit is where the street name ends
      {0, 0, unitAt, 0, 0, 0, -1},
      {0, 5, 0, 0, 0, 0, -1},
  };
  for (const auto& c : cases) {
    engine.CandidateMatcher().kindWord = c.kindWord;
    bw.unitKind = c.unitKind;
    bw.unitPosition = c.unitPosition;
    // The end of the street name belongs to the street stage and outlives the row, so it is set
    // each time, to 0 where it should not matter.
    engine.Street().streetNameEnd = c.nameEnd;
    StreetSearchInput input;
    SetFillNumber(input, "123", 3);
    // This position must not turn up in the detail's unit position, which is either 0 or the
    // workspace's.
    input.secondaryPosition = 99;
    StreetMatchDetail detail;
    // The detail starts with leftover text, so the zeros expected below prove that the fill clears
    // a unit and does not merely leave it alone.
    detail.packedText[0] = 9;
    detail.textLength = 3;
    engine.Street().StreetCandidates().FillStreetMatchDetail(detail, input, StreetRecordCandidate(), 0, 0);
    EXPECT_EQ(detail.unitKind, c.kind) << c.kindWord << " " << c.unitKind;
    EXPECT_EQ(detail.unitPosition, c.position);
    EXPECT_EQ(detail.unitWord, c.word);
    EXPECT_EQ(detail.textLength, 0);
    EXPECT_EQ(detail.packedText[0], 0);
    EXPECT_EQ(detail.trailingWord1, -1);
    EXPECT_EQ(detail.splitUnit, 0);
  }
}

// Statuses 33, 49, 57 and 58 take the range form, which copies the secondary texts from the
// workspace. Statuses 17 and 34 take the choice form, which leaves those texts as they were.
// Statuses 0 and 1 take neither, and the low text is emptied.
TEST(StreetMatchDetailFillTest, TheStatusChoosesBetweenTheRangeAndTheChoiceForms) {
  DetailFillEngine engine("123 MAIN ST APT 5");
  BinaryMatchWorkspace& bw = engine.BinaryWorkspace();
  bw.secondaryLowText = {'1'};
  bw.secondaryHighText = {'9'};
  bw.unitKind = 2;
  bw.unitPosition = 4;
  bw.designatorCode = 0x82;
  StreetCandidateMatcher& matcher = engine.CandidateMatcher();
  StreetChoice choice;
  choice.text = std::string(1, static_cast<char>(53));  // the code of '5'
  choice.length = 1;
  choice.start = 2;
  matcher.choices = {choice};
  matcher.lastLocatedSpan = {11, 12};
  const struct {
    std::int32_t status;
    bool secondary;  // the range form took the secondary texts
    bool unitFromChoice;
  } cases[] = {
      {17, false, true}, {33, true, true}, {49, true, true}, {57, true, true},
      {58, true, false},  // the range form without a unit string keeps the unit empty
      {34, false, true}, {1, false, false}, {0, false, false},
  };
  for (const auto& c : cases) {
    StreetSearchInput input;
    SetFillNumber(input, "123", 3);
    StreetRecordCandidate candidate;
    candidate.assignmentResult = c.status;
    // The record's flagWord ends up in the detail's detailFlag. The detail's own flagWord gets the
    // workspace's designator code, 0x82, so the two equal names are different values.
    candidate.detail.flagWord = 1;
    StreetMatchDetail detail;
    // A preset "X" separates three outcomes that would otherwise look alike: replaced by "1", left
    // as "X", or cleared to an empty text.
    SetFillText(detail.secondaryLow, "X");
    engine.Street().StreetCandidates().FillStreetMatchDetail(detail, input, candidate, 0, 0);
    EXPECT_STREQ(detail.secondaryLow.data(), c.secondary ? "1" : (c.status == 17 || c.status == 34 ? "X" : ""))
        << c.status;
    EXPECT_STREQ(detail.secondaryHigh.data(), c.secondary ? "9" : "") << c.status;
    EXPECT_EQ(detail.packedText[0], c.unitFromChoice ? 53 : 0) << c.status;
    if (c.unitFromChoice) {
      EXPECT_STREQ(detail.DecodedText(), "5") << c.status;
    }
    // Status 58 takes the unit's length and end from the record's words.
    EXPECT_EQ(detail.textLength, c.status == 58 ? 0 : 1) << c.status;
    EXPECT_EQ(detail.unitEnd, c.status == 58 ? 0 : 2);
    EXPECT_EQ(detail.unitPosition, 4);
    EXPECT_EQ(detail.unitKind, 2);
    EXPECT_EQ(detail.flagWord, 0x82);
    EXPECT_EQ(detail.detailFlag, 1);
    EXPECT_EQ(detail.trailingWord1, 11);
    EXPECT_EQ(detail.trailingWord2, 12);
    // Status 58 has unit position 4 and unit end 0 and still is not split, so a difference counts
    // only when there is an end to compare.
    EXPECT_EQ(detail.splitUnit, c.status == 58 ? 0 : 1) << "unit position 4 and unit end 2 differ";
    EXPECT_EQ(detail.record.assignmentResult, c.status);
  }
}

// The matcher's choices are set against the unit text the detail took:
// the equal choice is marked matched, the other set aside; a single
// choice that gave a range unit text is left alone, and so is a unit the
// matcher already settled.
TEST(StreetMatchDetailFillTest, TheChoicesAreReconciledWithTheUnitText) {
  const std::string five(1, static_cast<char>(53));   // the code of '5'
  const std::string seven(1, static_cast<char>(55));  // the code of '7'
  const struct {
    const char* name;
    std::int32_t status;
    int choices;
    std::uint8_t unitDone;
    bool reconciled;
  } cases[] = {
      {"range form, two choices", 33, 2, 0, true},
      {"choice form, two choices", 17, 2, 0, true},
      {"choice form, one choice", 17, 1, 0, true},
      {"range form, one choice with its text", 33, 1, 0, false},
      {"unit settled by the matcher", 17, 2, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reconciling changes the matcher's choices, its count and its list of unmatched choices, so
    // each row gets a new engine.
    DetailFillEngine engine("123 MAIN ST APT 5");
    BinaryMatchWorkspace& bw = engine.BinaryWorkspace();
    bw.unitKind = 2;
    bw.unitPosition = 4;
    StreetCandidateMatcher& matcher = engine.CandidateMatcher();
    StreetChoice first;
    first.text = five;
    first.length = 1;
    first.start = 2;
    // The values 7 here and -1 for the match count are ones that reconciling would replace.
    // Finding them unchanged proves that the step did not run.
    first.matched = 7;
    // The second choice copies everything, the mark 7 included, so the text is the one thing that
    // can tell the two apart.
    StreetChoice second = first;
    second.text = seven;
    matcher.choices = {first};
    if (c.choices == 2) matcher.choices.push_back(second);
    matcher.unitDone = c.unitDone;
    matcher.matchCount = -1;
    StreetSearchInput input;
    SetFillNumber(input, "123", 3);
    StreetRecordCandidate candidate;
    candidate.assignmentResult = c.status;
    StreetMatchDetail detail;
    engine.Street().StreetCandidates().FillStreetMatchDetail(detail, input, candidate, 0, 0);
    // The choice that was set aside stays in this vector with its mark at 0 and is added to the
    // unmatched list. The size must not shrink.
    ASSERT_EQ(matcher.choices.size(), static_cast<std::size_t>(c.choices));
    if (!c.reconciled) {
      EXPECT_EQ(matcher.matchCount, -1);
      EXPECT_EQ(matcher.choices[0].matched, 7);
      continue;
    }
    EXPECT_EQ(matcher.matchCount, 1);
    EXPECT_EQ(matcher.choices[0].matched, 1);
    if (c.choices == 2) {
      EXPECT_EQ(matcher.choices[1].matched, 0);
      ASSERT_EQ(matcher.unmatchedChoices.size(), 1u);
      EXPECT_EQ(matcher.unmatchedChoices[0].text, seven);
    }
  }
}

// With a unit string in the record, the length comes from the string, here 2, and the end from the
// record's end word, here 6. No matcher choice is set up, so the unit cannot come from there.
TEST(StreetMatchDetailFillTest, TheRecordsUnitStringIsTheUnitText) {
  DetailFillEngine engine("123 MAIN ST");
  StreetSearchInput input;
  SetFillNumber(input, "123", 3);
  StreetRecordCandidate candidate;
  candidate.assignmentResult = 33;
  candidate.detail.rangeFlag = 1;
  candidate.detail.unitString = std::string{static_cast<char>(49), static_cast<char>(2)};  // "1B"
  candidate.detail.unitEndWord = 6;
  StreetMatchDetail detail;
  engine.Street().StreetCandidates().FillStreetMatchDetail(detail, input, candidate, 0, 0);
  EXPECT_EQ(detail.textLength, 2);
  EXPECT_EQ(detail.unitEnd, 6);
  EXPECT_STREQ(detail.DecodedText(), "1B");

  // Status 58 with an empty string takes the length from the record's length word instead. The
  // detail then holds length 3 with no text codes, so a length above 0 does not prove that text is
  // present.
  candidate.assignmentResult = 58;
  candidate.detail.unitString.clear();
  candidate.detail.unitLengthWord = 3;
  StreetMatchDetail saved;
  engine.Street().StreetCandidates().FillStreetMatchDetail(saved, input, candidate, 0, 0);
  EXPECT_EQ(saved.textLength, 3);
  EXPECT_EQ(saved.packedText[0], 0);
}

// Text, length and kind all change places with the second unit, so neither side keeps a mix of the
// two.
TEST(StreetMatchDetailFillTest, SwappingExchangesTheTwoUnits) {
  StreetMatchDetail detail;
  detail.packedText[0] = 1;
  detail.textLength = 1;
  detail.unitKind = 200;
  detail.secondUnitText[0] = 2;
  detail.secondUnitText[1] = 3;
  detail.secondUnitLength = 2;
  detail.secondDesignatorCode = 65;
  SecondaryStage::SwapUnitTexts(detail);
  EXPECT_EQ(detail.packedText[0], 2);
  EXPECT_EQ(detail.packedText[1], 3);
  EXPECT_EQ(detail.textLength, 2);
  EXPECT_EQ(detail.unitKind, 65);
  EXPECT_EQ(detail.secondUnitText[0], 1);
  // The second text had a code at this index before the swap. The zero shows that the shorter text
  // replaced it entirely and left no tail behind.
  EXPECT_EQ(detail.secondUnitText[1], 0);
  EXPECT_EQ(detail.secondUnitLength, 1);
  EXPECT_EQ(detail.secondDesignatorCode, 200);
}

}  // namespace
