// A lookup result filled from a hand-filled street candidate and match
// record over a written directory's street data.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "street_data_fixture.h"
#include "street_data_samples.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace {

// Checks which fields of a result SetFromStreetMatch fills, and under which conditions it takes a
// value from the candidate, from the match record or from the written directory. The fixture
// builds one ordinary case: candidate ELM with the range 100 to 198, and a match record whose
// preferred name is PINE. Tests either change that case and call Fill, or walk a table of rows
// that copy it and fill a fresh result per row, so that one row's values cannot hide a fault in
// the next. The options are global, so they are saved before a test sets them.
constexpr std::int32_t kSampleZip = 15201;
// Numbers of the sample ZIP's street-name list.
constexpr std::int32_t kPineName = 4;

// Texts as long as the field or longer are cut to N characters and leave no terminator, which one
// test uses to fill a 16-byte number text completely.
template <std::size_t N>
void Put(std::array<char, N>& field, const std::string& text) {
  // Clearing first matters when a field is reused: putting "" over "120" has to leave an empty
  // text, not the old digits.
  field.fill('\0');
  std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

// The bool parameter goes to the written street data, so the same expectations must hold in both
// modes. The constructor body runs after the members are built, so saved_ exists before the first
// option is changed.
class LookupResultStreetMatchTest : public ::testing::TestWithParam<bool> {
 protected:
  LookupResultStreetMatchTest() {
    // The list of 15201 is written in compact form, and without this option no name is found in
    // it, so PINE could not be read.
    lookupOptions.Set(Option::kCompactLists, 1);
    result_.namesWanted = 1;
    // The preferred name is looked up by number in the list of the assigned ZIP, so this has to be
    // set before the fill.
    result_.assignedCodes = ZipCodeTriple(kSampleZip, 0, -1, 32);
    SetName("ELM");
    // The match below covers four words from word 1, that is words 1 to 4. The candidate therefore
    // starts inside it at 3 and ends outside it at 6, and tests move these two bounds to reach the
    // other cases.
    candidate_.firstWord = 3;
    candidate_.lastWord = 6;
    // Equal to the default line index and value in Fill, so the candidate counts as belonging to
    // the line being filled unless a test changes one of them.
    candidate_.line = 7;
    Put(candidate_.lowRangeText, "100");
    Put(candidate_.highRangeText, "198");
    candidate_.numberText = testkit::TarnwickCodes("1 2");
    candidate_.numberLength = 3;
    Put(candidate_.primaryText, "120");
    match_.firstWord = 1;
    match_.wordCount = 4;
    // Number 4 is PINE, while the candidate's ELM is number 2 in the same list, so the preferred
    // name differs from the matched one.
    match_.streetNameCode = kPineName;
  }

  // The candidate holds only a pointer into storedName_, and assigning a new name may move that
  // buffer. Pointer and size are therefore set again here. Copies of the candidate share the
  // pointer and depend on the fixture's buffer staying unchanged.
  void SetName(const std::string& name) {
    storedName_ = testkit::TarnwickStoredName(name);
    candidate_.streetRecord = storedName_.data();
    candidate_.streetRecordSize = storedName_.size();
  }

  // Fills the shared result_, so a second call in one test runs over the values of the first. A
  // null match stands for a candidate without a match record.
  void Fill(const vqm::StreetMatchRecord* match, std::int32_t lineIndex = 7, std::int32_t value = 7) {
    result_.SetFromStreetMatch(candidate_, lineIndex, value, match, 0, parse_, database_, context_);
  }

  // Members are built in this order and destroyed in reverse: the options are saved before
  // anything else and restored last, and the database goes before the street data it reads.
  SavedOptions saved_;
  WrittenStreetData data_{SampleStreetDirectory(), GetParam()};
  AmsDatabase database_{nullptr};
  LookupResult result_{LookupOptions{}};
  std::vector<std::uint8_t> storedName_;
  vqm::StreetCandidate candidate_;
  vqm::StreetMatchRecord match_;
  vqm::ParseValues parse_;
  vqm::MatchContext context_;
};

TEST_P(LookupResultStreetMatchTest, TheStreetNameIsTheCandidatesAndThePreferredOneComesFromTheDirectory) {
  // The name code is put before the stored name, so 'N' and "ELM" give "NELM".
  candidate_.nameCode = testkit::TarnwickCode('N');
  Put(candidate_.primaryText, "");  // no house number: the matched name stays
  Fill(&match_);
  EXPECT_EQ(FixedText(result_.streetName), "NELM");
  EXPECT_EQ(FixedText(result_.matchedStreet.name), "NELM");
  EXPECT_EQ(FixedText(result_.preferredStreetName), "PINE");
  EXPECT_EQ(FixedText(result_.preferredStreet.name), "PINE");
  // Without a match record the preferred name is not read.
  LookupResult plain{LookupOptions{}};
  // Names are wanted and the ZIP is assigned here too, so the empty preferred name below comes
  // from the null match and not from a missing setting.
  plain.namesWanted = 1;
  plain.assignedCodes = ZipCodeTriple(kSampleZip, 0, -1, 32);
  candidate_.nameCode = 0;
  plain.SetFromStreetMatch(candidate_, 7, 7, nullptr, 0, parse_, database_, context_);
  EXPECT_EQ(FixedText(plain.streetName), "ELM");
  EXPECT_EQ(FixedText(plain.preferredStreetName), "");
}

TEST_P(LookupResultStreetMatchTest, ALongNameIsCutToItsFieldWithItsTerminator) {
  candidate_.nameCode = testkit::TarnwickCode('X');
  // This name has 32 characters, 33 with the leading 'X'. The field keeps 31 of them, 'X' and the
  // first 30 of the name, and index 31 holds the terminator.
  SetName("ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDE");
  Fill(nullptr);
  EXPECT_EQ(FixedText(result_.streetName), "XABCDEFGHIJKLMNOPQRSTUVWXYZ ABC");
  EXPECT_EQ(result_.streetName[31], '\0');
  EXPECT_EQ(result_.matchedStreet.name[31], '\0');
  // A candidate without a street record has no name.
  candidate_.nameCode = 0;
  // The record size keeps its old value, so the null pointer alone must mean no name. The result
  // still holds the long name, so the fill also has to clear it.
  candidate_.streetRecord = nullptr;
  Fill(nullptr);
  EXPECT_EQ(FixedText(result_.streetName), "");
}

TEST_P(LookupResultStreetMatchTest, TheMatchRecordsHeadersCodesAndFlagsAreTaken) {
  // Only the even slots get a header, so the comparison below covers null slots as well as set
  // ones.
  for (std::size_t k = 0; k < match_.headers.size(); k += 2) match_.headers[k] = std::make_shared<vqm::HeaderInfo>();
  match_.matchedCodes = {7, 2, 4};
  match_.preferredCodes = {9, 1, 3};
  match_.baseAlternateFlag = 1;
  match_.streetMatchKind = 12;
  match_.zipRestoreFlag2 = 1;
  match_.textOverrideFlag = 1;
  match_.flagWord = 0x4;
  match_.footnoteSFlag = 1;
  match_.aliasByte = -3;
  match_.addressChanged = 1;
  // A nonzero match byte also keeps the candidate's house number "120" from replacing the record's
  // "22" as the preferred number.
  match_.matchByte = 5;
  match_.zipRestoreCount = 6;
  match_.unitFlagByte = 9;
  Put(match_.numberText, "1234567890123456");
  Put(match_.primaryText, "22");
  Fill(&match_);
  // Compares the pointers, so the result must share the same header objects rather than hold equal
  // copies.
  for (std::size_t k = 0; k < match_.headers.size(); ++k) EXPECT_EQ(result_.headers[k], match_.headers[k]) << k;
  EXPECT_EQ(result_.suffixCode, 7);
  EXPECT_EQ(result_.preDirectionalCode, 2);
  EXPECT_EQ(result_.postDirectionalCode, 4);
  EXPECT_EQ(result_.matchedStreet.suffixCode, 7);
  EXPECT_EQ(result_.matchedStreet.postDirectionalCode, 4);
  EXPECT_EQ(result_.preferredStreet.suffixCode, 9);
  EXPECT_EQ(result_.preferredStreet.preDirectionalCode, 1);
  EXPECT_EQ(result_.preferredStreet.postDirectionalCode, 3);
  EXPECT_EQ(result_.statusBytes[LookupResult::kBaseAlternateFlag], 1);
  EXPECT_EQ(result_.streetMatchKind, 12);
  EXPECT_EQ(result_.GetZipRestoreFlag2(), 1);
  EXPECT_EQ(result_.GetTextOverrideFlag(), 1);
  EXPECT_EQ(result_.noStreetChangeFootnote, 1);
  EXPECT_EQ(result_.footnoteSFlag, 1);
  EXPECT_EQ(result_.aliasTypeCode, -3);
  EXPECT_EQ(result_.addressChangedFlag, 1);
  EXPECT_EQ(result_.matchFlag, 5);
  EXPECT_EQ(result_.GetZipRestoreCount(), 6);
  EXPECT_EQ(result_.unitDesignatorText[LookupResult::kUnitFlagByte], 9);
  // A number text filling its 16 bytes keeps 15 and the terminator.
  EXPECT_EQ(FixedText(result_.matchedStreet.number), "123456789012345");
  EXPECT_EQ(FixedText(result_.preferredStreet.number), "22");
  // Only bit 2 of the flag word marks the footnote.
  match_.flagWord = 0xFB;
  // Filling the same result again shows that the footnote flag is set back to 0, not merely left
  // unset.
  Fill(&match_);
  EXPECT_EQ(result_.noStreetChangeFootnote, 0);
}

// The move to the preferred name needs all of these: a preferred name other than the matched one,
// an input number, no own number, no match byte, no header in slot 1 and no secondary range. The
// engine value and the restore byte prevent it only together. When it happens, street, range and
// preferred number all change; otherwise ELM, 100 to 198 and "22" stay.
TEST_P(LookupResultStreetMatchTest, TheInputHouseNumberBecomesThePrimaryOnlyForAPlainPreferredName) {
  const struct {
    std::string name;
    std::int32_t engineValue9;
    std::uint8_t restoreByte;
    std::uint8_t matchByte;
    std::string ownNumber;
    // Number 2 is ELM, the candidate's own name, so that row has no other name to move to.
    std::int32_t preferredCode;
    std::string inputNumber;
    bool header1;
    std::vector<std::uint8_t> secondaryLow;
    std::string street;
    std::string primary;
    std::string lacsPrimary;
  } cases[] = {
      {"plain", 0, 0, 0, "", kPineName, "150", false, {}, "PINE", "150", "150"},
      {"restore byte alone", 0, 1, 0, "", kPineName, "150", false, {}, "PINE", "150", "150"},
      {"engine value and restore byte", 1, 1, 0, "", kPineName, "150", false, {}, "ELM", "100", "22"},
      {"match byte", 0, 0, 1, "", kPineName, "150", false, {}, "ELM", "100", "22"},
      {"own number", 0, 0, 0, "9", kPineName, "150", false, {}, "ELM", "100", "22"},
      {"same name", 0, 0, 0, "", 2, "150", false, {}, "ELM", "100", "22"},
      {"no input number", 0, 0, 0, "", kPineName, "", false, {}, "ELM", "100", "22"},
      {"a header", 0, 0, 0, "", kPineName, "150", true, {}, "ELM", "100", "22"},
      {"a secondary range", 0, 0, 0, "", kPineName, "150", false, {0x11, 0x20}, "ELM", "100", "22"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LookupResult result{LookupOptions{}};
    result.namesWanted = 1;
    result.assignedCodes = ZipCodeTriple(kSampleZip, 0, -1, 32);
    result.engineValue9 = c.engineValue9;
    vqm::StreetMatchRecord match = match_;
    match.restoreByte = c.restoreByte;
    match.matchByte = c.matchByte;
    Put(match.ownNumberText, c.ownNumber);
    match.streetNameCode = c.preferredCode;
    // Set in all rows, so the 0 expected with PINE shows that the move clears the flag.
    match.baseAlternateFlag = 1;
    Put(match.primaryText, "22");
    if (c.header1) match.headers[1] = std::make_shared<vqm::HeaderInfo>();
    vqm::StreetCandidate candidate = candidate_;
    candidate.secondaryLow = c.secondaryLow;
    Put(candidate.primaryText, c.inputNumber);
    result.SetFromStreetMatch(candidate, 7, 7, &match, 0, parse_, database_, context_);
    EXPECT_EQ(FixedText(result.streetName), c.street);
    EXPECT_EQ(FixedText(result.primaryLow), c.primary);
    // The input number replaces both ends of the range: 150 gives 150 to 150, while an unchanged
    // range still ends at 198.
    EXPECT_EQ(FixedText(result.primaryHigh), c.primary == "100" ? "198" : c.primary);
    EXPECT_EQ(FixedText(result.preferredStreet.number), c.lacsPrimary);
    EXPECT_EQ(result.statusBytes[LookupResult::kBaseAlternateFlag], c.street == "ELM" ? 1 : 0);
    // The matched street keeps the candidate's name even when the result's street name has become
    // PINE.
    EXPECT_EQ(FixedText(result.matchedStreet.name), "ELM");
  }
}

// "PINE" ends with "INE", so the two names are treated as the same street for the range. The
// preferred name and the input number 150 are still taken, but the range stays 100 to 198 instead
// of becoming 150 to 150.
TEST_P(LookupResultStreetMatchTest, APreferredNameEndingWithTheStreetKeepsTheRange) {
  SetName("INE");
  Put(candidate_.primaryText, "150");
  Fill(&match_);
  EXPECT_EQ(FixedText(result_.streetName), "PINE");
  EXPECT_EQ(FixedText(result_.preferredStreet.number), "150");
  EXPECT_EQ(FixedText(result_.primaryLow), "100");
  EXPECT_EQ(FixedText(result_.primaryHigh), "198");
}

// Two or more texts replace the whole earlier list, while a single text leaves it as it was. Each
// field is exactly eleven characters filled up with spaces, so "152011234567890" becomes
// "15201123456" and an empty text becomes eleven spaces.
TEST_P(LookupResultStreetMatchTest, AlternativeZipTextsArePaddedOrCutToElevenCharacters) {
  const struct {
    std::string name;
    std::vector<std::string> texts;
    std::vector<std::string> expected;
  } cases[] = {
      {"one text is not taken", {"15201"}, {"KEPT       "}},
      {"padded and cut", {"15201", "152011234567890", ""}, {"15201      ", "15201123456", "           "}},
      {"exactly eleven", {"15201-12345", "1"}, {"15201-12345", "1          "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LookupResult result{LookupOptions{}};
    std::array<char, 11> kept{};
    std::copy_n("KEPT       ", 11, kept.begin());
    result.alternateZipTexts.push_back(kept);
    vqm::StreetCandidate candidate = candidate_;
    candidate.alternateZipTexts = c.texts;
    result.SetFromStreetMatch(candidate, 7, 7, nullptr, 0, parse_, database_, context_);
    std::vector<std::string> got;
    // The fields have no terminator, so the length must be given when a string is made from one.
    for (const auto& field : result.alternateZipTexts) got.emplace_back(field.data(), field.size());
    EXPECT_EQ(got, c.expected);
  }
}

// A read count of 0 leaves the PMB number and the value copies untouched. Otherwise the value is
// copied, and a read text, cut to ten characters, becomes the PMB number. Only with such a text is
// the number as read cut to the read count: "1 2" with count 2 gives "1 ", with count 3 it stays
// whole.
TEST_P(LookupResultStreetMatchTest, ThePmbNumberIsTheReadTextAndCutsTheNumberAsRead) {
  const struct {
    std::string name;
    std::int32_t readCount;
    std::string readText;
    std::string pmb;
    std::string asRead;
    std::int32_t valueCopy;
  } cases[] = {
      {"nothing read", 0, "77", "KEEP", "1 2", 0},
      {"read text", 2, "77", "77", "1 ", 41},
      {"no read text", 2, "", "", "1 2", 41},
      {"long read text", 3, "123456789012345", "1234567890", "1 2", 41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LookupResult result{LookupOptions{}};
    SetFixedText(result.pmbNumber, "KEEP");
    vqm::StreetCandidate candidate = candidate_;
    candidate.readingText = testkit::TarnwickCodes("1 2");
    candidate.readCount = c.readCount;
    candidate.readText = testkit::TarnwickCodes(c.readText);
    candidate.value = 41;
    result.SetFromStreetMatch(candidate, 7, 7, nullptr, 0, parse_, database_, context_);
    EXPECT_EQ(FixedText(result.pmbNumber), c.pmb);
    EXPECT_EQ(FixedText(result.numberAsRead), c.asRead);
    EXPECT_EQ(result.candidateValueA, c.valueCopy);
    EXPECT_EQ(result.candidateValueCopy, c.valueCopy);
  }
}

TEST_P(LookupResultStreetMatchTest, NumbersAreTakenOnlyWhenTheCandidateStartsOutsideTheMatch) {
  const struct {
    std::string name;
    std::int32_t firstWord;
    std::int32_t lastWord;
    std::int32_t span;
    std::int32_t kind;
    std::int32_t streetStart;
    std::int32_t alternatives;
    std::int32_t value;
    std::string number;
  } cases[] = {
      {"outside the match", 7, 9, 0, 0, 0, 0, 7, "1 2"},
      {"inside the match", 3, 9, 0, 0, 0, 0, 7, ""},
      {"first word is the span's end", 7, 5, 3, 0, 0, 0, 7, ""},
      {"an address kind ignores the span", 7, 5, 3, 'A', 0, 0, 7, "1 2"},
      {"before the street", 7, 9, 0, 0, 8, 0, 7, ""},
      {"another line's value", 7, 9, 0, 0, 0, 0, 8, ""},
      {"too many alternatives", 7, 9, 0, 0, 0, 11, 7, "Invalid"},
      {"ten alternatives", 7, 9, 0, 0, 0, 10, 7, "1 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LookupResult result{LookupOptions{}};
    vqm::StreetCandidate candidate = candidate_;
    candidate.firstWord = c.firstWord;
    candidate.lastWord = c.lastWord;
    candidate.span = c.span;
    candidate.kind = c.kind;
    candidate.alternativeCount = c.alternatives;
    candidate.readingText = testkit::TarnwickCodes("1 2");
    // A fresh set of parse values per row keeps one row's street start from reaching the next.
    vqm::ParseValues parse;
    parse.streetStartWord = c.streetStart;
    result.SetFromStreetMatch(candidate, 7, c.value, &match_, 0, parse, database_, context_);
    EXPECT_EQ(FixedText(result.numberText), c.number);
    EXPECT_EQ(FixedText(result.numberAsRead), c.number);
    // The first word is recorded only with a real number; "Invalid" leaves it at 0 just as an
    // empty number does.
    EXPECT_EQ(result.candidateFirstWord, c.number == "1 2" ? c.firstWord : 0);
    EXPECT_EQ(FixedText(result.primaryNumber), "120") << "the house number, not the unit";
  }
}

// A nonzero own flag is the quality itself. Otherwise the quality is the candidate's kind, or 0
// when the candidate ends inside the match. Type 49, an end flag with kind 200, the candidate's
// own line or a missing match record keep the kind even then.
TEST_P(LookupResultStreetMatchTest, TheMatchQualityFollowsTheCandidatesEnd) {
  const struct {
    std::string name;
    std::int32_t own;
    std::int32_t kind;
    std::uint8_t endFlag;
    // Word 4 is the last word of the match and so inside it; word 9 lies beyond it.
    std::int32_t lastWord;
    std::int32_t line;
    std::uint8_t typeByte;
    bool withMatch;
    std::int32_t quality;
  } cases[] = {
      {"own flag", 3, 5, 0, 4, 1, 0, true, 3},
      {"end outside", 0, 5, 0, 9, 1, 0, true, 5},
      {"end inside", 0, 5, 0, 4, 1, 0, true, 0},
      {"end inside, type 49", 0, 5, 0, 4, 1, 49, true, 5},
      {"end inside, end kind", 0, 200, 1, 4, 1, 0, true, 200},
      {"end kind without end flag", 0, 200, 0, 4, 1, 0, true, 0},
      {"own line of a kind", 0, 5, 0, 4, 7, 0, true, 5},
      {"no match record", 0, 5, 0, 4, 1, 0, false, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LookupResult result{LookupOptions{}};
    vqm::StreetCandidate candidate = candidate_;
    candidate.ownFlag = static_cast<std::uint8_t>(c.own);
    candidate.kind = c.kind;
    candidate.endFlag = c.endFlag;
    candidate.lastWord = c.lastWord;
    candidate.line = c.line;
    vqm::StreetMatchRecord match = match_;
    match.typeByte = c.typeByte;
    result.SetFromStreetMatch(candidate, 7, 7, c.withMatch ? &match : nullptr, 0, parse_, database_, context_);
    EXPECT_EQ(result.matchQuality, c.quality);
    EXPECT_EQ(result.candidateOwnFlag, c.own);
  }
}

TEST_P(LookupResultStreetMatchTest, AnEndBeforeTheStreetCountsAsInsideUnderTheCandidateOption) {
  // The candidate ends before the street starts and outside the match.
  candidate_.firstWord = 0;
  // Word 2 comes before the street start 3 set below, which is the condition this rule looks at.
  candidate_.lastWord = 2;
  candidate_.kind = 5;
  candidate_.line = 1;
  parse_.streetStartWord = 3;
  // Quality drops to 0 only with the option on, engine flag 3 set and no end flag. Changing one of
  // the three brings back the kind, 5.
  const struct {
    std::uint8_t option;
    std::uint8_t flag3;
    std::uint8_t endFlag;
    std::int32_t quality;
  } cases[] = {{1, 1, 0, 0}, {0, 1, 0, 5}, {1, 0, 0, 5}, {1, 1, 1, 5}};
  for (const auto& c : cases) {
    // The braces turn the bytes into ints, so the trace shows digits and not control characters.
    SCOPED_TRACE(testing::Message() << int{c.option} << int{c.flag3} << int{c.endFlag});
    // The option is global, so it is set again in each row before the fill; the fixture's saved
    // options undo it after the test.
    lookupOptions.Set(Option::kStreetMatchRules, c.option);
    LookupResult result{LookupOptions{}};
    result.engineFlag3 = c.flag3;
    candidate_.endFlag = c.endFlag;
    result.SetFromStreetMatch(candidate_, 7, 7, &match_, 0, parse_, database_, context_);
    EXPECT_EQ(result.matchQuality, c.quality);
  }
}

TEST_P(LookupResultStreetMatchTest, CandidateValuesAndRangesAreCopied) {
  // The values differ from one another, so two fields copied in the wrong places would show up.
  candidate_.valueB = 11;
  candidate_.valueC = 12;
  candidate_.flag1 = 1;
  candidate_.flag2 = 2;
  candidate_.dpvStepFlag = 1;
  candidate_.tag = 13;
  candidate_.zipRestoreFlag = 1;
  candidate_.statusByte = 'Q';
  candidate_.parityByte = 'O';
  // The run of two spaces is reduced to one, giving "12 B" in the result.
  Put(candidate_.primaryText, "12  B");
  candidate_.secondaryLow = {0x21, 0x23};
  Fill(nullptr, 4, 9);
  EXPECT_EQ(result_.candidateValueB, 11);
  EXPECT_EQ(result_.candidateValueC, 12);
  EXPECT_EQ(result_.candidateFlag1, 1);
  EXPECT_EQ(result_.candidateFlag2, 2);
  EXPECT_EQ(result_.GetDpvStepFlag(), 1);
  EXPECT_EQ(result_.candidateTag, 13);
  EXPECT_EQ(result_.GetZipRestoreFlag1(), 1);
  EXPECT_EQ(result_.statusBytes[LookupResult::kCandidateStatusByte], 'Q');
  EXPECT_EQ(result_.primaryParityCode, 'O');
  EXPECT_EQ(result_.chosenLineIndex, 4);
  EXPECT_EQ(result_.rangeValue, 9);
  EXPECT_EQ(FixedText(result_.primaryNumber), "12 B");
  EXPECT_EQ(FixedText(result_.primaryLow), "100");
  EXPECT_EQ(FixedText(result_.primaryHigh), "198");
  EXPECT_FALSE(FixedText(result_.secondaryLow).empty());
  // The candidate gives only a low secondary value, and the high one takes the same text.
  EXPECT_EQ(result_.secondaryLow, result_.secondaryHigh);
  EXPECT_EQ(result_.GetZipRestoreBlockFlag(), 1);
  // A secondary range present leaves the block flag alone.
  LookupResult other{LookupOptions{}};
  candidate_.secondaryPresent = 1;
  other.SetFromStreetMatch(candidate_, 4, 9, nullptr, 0, parse_, database_, context_);
  EXPECT_EQ(other.GetZipRestoreBlockFlag(), 0);
  EXPECT_EQ(other.GetCandidateKind(), -1);
}

// Two separate flags are checked. Differing span values or a nonzero change word mark the name as
// changed. The other flag needs either spans of 21 with the footnote bit, a pre-directional and
// kind 18 together, or spans of 24 with a first value that differs.
TEST_P(LookupResultStreetMatchTest, TheMatchMarksStreetChanges) {
  const struct {
    std::string name;
    std::int32_t spanValue1;
    std::int32_t spanValue2;
    std::int32_t changeWord;
    std::uint32_t flagWord;
    std::int32_t preDirectional;
    std::int32_t kind;
    std::int32_t firstValue;
    std::uint8_t nameChanged;
    std::uint8_t changed;
  } cases[] = {
      {"nothing", 5, 5, 0, 0, 0, 0, 0, 0, 0},
      {"span values differ", 5, 6, 0, 0, 0, 0, 0, 1, 0},
      {"change word", 5, 5, 1, 0, 0, 0, 0, 1, 0},
      {"no-change footnote rule", 21, 21, 0, 4, 2, 18, 0, 0, 1},
      {"rule without the directional", 21, 21, 0, 4, 0, 18, 0, 0, 0},
      {"rule with another kind", 21, 21, 0, 4, 2, 17, 0, 0, 0},
      {"rule without the footnote", 21, 21, 0, 0, 2, 18, 0, 0, 0},
      {"whole words, values differ", 24, 24, 0, 0, 0, 0, 1, 0, 1},
      {"whole words, values equal", 24, 24, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LookupResult result{LookupOptions{}};
    vqm::StreetMatchRecord match = match_;
    match.spanValue1 = c.spanValue1;
    match.spanValue2 = c.spanValue2;
    match.changeWord = c.changeWord;
    match.flagWord = c.flagWord;
    match.matchedCodes.preDirectionalCode = c.preDirectional;
    match.streetMatchKind = c.kind;
    vqm::StreetCandidate candidate = candidate_;
    // With spans of 24, a first value of 1 against the untouched 0 on the other side sets the
    // changed flag; equal values do not.
    candidate.firstValue = c.firstValue;
    vqm::MatchContext context;
    // The result's candidate kind comes from this context code, not from the candidate's own kind
    // field.
    context.candidateCode = 14;
    result.SetFromStreetMatch(candidate, 7, 7, &match, 0, parse_, database_, context);
    EXPECT_EQ(result.statusBytes[LookupResult::kStreetNameChanged], c.nameChanged);
    EXPECT_EQ(result.changedFlag, c.changed);
    EXPECT_EQ(result.GetCandidateKind(), 14);
  }
}

// Runs the tests above once with false and once with true as the street data's mode.
INSTANTIATE_TEST_SUITE_P(Modes, LookupResultStreetMatchTest, ::testing::Bool());

}  // namespace
}  // namespace tarnwicktest
