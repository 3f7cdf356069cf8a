// The tests a lookup result answers about its address, its record type and
// SuiteLink outcome, and the transfer of a LACSLink conversion.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"

namespace {

// A result under default options, with no lookup behind it. Each test fills just the fields its
// question reads.
LookupResult AddressResult() { return LookupResult{LookupOptions{}}; }

// Writes text into a blank-padded field the way the conversion delivers it, without a terminator.
// The blanks come first, so a shorter text leaves nothing of a longer one behind. The text must
// not be longer than N, because the copy does not cut it.
template <std::size_t N>
void PutField(std::array<char, N>& field, std::string_view text) {
  field.fill(' ');
  std::copy(text.begin(), text.end(), field.begin());
}

TEST(LookupResultAddressTest, DeliveryLinesAreTestedForBoxesAndRoutes) {
  // A box line needs PO and BOX, with or without the blank between them, so BOX 12 and PO 12 both
  // fail. A route line needs its number and a box: HC 3 BOX 5 passes while HCR 3 and RR2 do not.
  // The BOX of a route line does not make it a PO Box line.
  const struct {
    std::string line;
    bool poBox, route;
  } cases[] = {{"BOX 12", false, false},   {"PO BOX 12", true, false}, {"POBOX 3", true, false},
               {"PO 12", false, false},    {"HC 3 BOX 5", false, true}, {"HCR 3", false, false},
               {"RR 2 BOX 9", false, true}, {"RR2", false, false},      {"", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto result = AddressResult();
    SetFixedText(result.deliveryLine, c.line);
    EXPECT_EQ(result.IsPoBoxLine(), c.poBox);
    EXPECT_EQ(result.IsRuralRouteLine(), c.route);
  }
}

TEST(LookupResultAddressTest, SecondaryNumbersAreGivenOrMissingByRecordType) {
  // The two answers are not opposites. Record 20 counts as missing its secondary even when it has
  // one, so with a 4 both are true; record 50 with a number and record 17 without one answer false
  // to both. Records 33 and 34 follow the number.
  const struct {
    std::int32_t type;
    std::string number;
    bool given, missing;
  } cases[] = {{20, "", false, true},  {20, "4", true, true},   {33, "", false, true}, {33, "4", true, false},
               {34, "4", true, false}, {49, "", false, true},   {50, "4", false, false}, {17, "", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto result = AddressResult();
    result.recordTypeCode = c.type;
    SetFixedText(result.numberText, c.number);
    EXPECT_EQ(result.IsSecondaryGiven(), c.given);
    EXPECT_EQ(result.IsSecondaryMissing(), c.missing);
  }
}

TEST(LookupResultAddressTest, TheZipChangedWhenTheInputReadsOtherDigits) {
  // The ZIP is compared as five digits with leading zeros: 2134 becomes 02134, which equals the
  // start of 021341234 but not the input 2134. What follows the fifth character is ignored. A ZIP
  // of 0 counts as changed even against 00000, since no ZIP was assigned.
  const struct {
    std::int32_t zip;
    std::string input;
    bool changed;
  } cases[] = {{2134, "021341234", false}, {2134, "2134", true},    {12345, "12345", false},
               {12345, "1234?", true},     {0, "00000", true},      {99999, "99999", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    auto result = AddressResult();
    result.assignedCodes = ZipCodeTriple(c.zip, 0, -1, 32);
    SetFixedText(result.inputZip, c.input);
    EXPECT_EQ(result.IsZipChanged(), c.changed);
  }
}

TEST(LookupResultAddressTest, NamesDifferingByOneInnerBlank) {
  // Either name may hold the extra blank, but there must be exactly one and the other letters must
  // agree: two blanks or a different letter give false. A leading blank counts, while a trailing
  // one is padding, so MAINST with a blank at its end equals MAINST.
  const struct {
    std::string street, parsed;
    bool differs;
  } cases[] = {{"MAIN ST", "MAINST", true},  {"MAINST", "MAIN ST", true}, {"MAINST ", "MAINST", false},
               {"MAINST", " MAINST", true},  {"MAIN  ST", "MAINST", false}, {"MAINST", "MAINST", false},
               {"MAIN SX", "MAINST", false}, {"", " ", false},           {"A", "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.street + "|" + c.parsed);
    auto result = AddressResult();
    SetFixedText(result.streetName, c.street);
    SetFixedText(result.parsed.parsedStreetName, c.parsed);
    EXPECT_EQ(result.DiffersByOneBlank(), c.differs);
  }
}

class LookupResultChangeTest : public ::testing::Test {
 protected:
  // Sets up a street that reads the same in input and directory, with the record kind and match
  // kind under which differences are looked for. Any change a test sees then comes from the field
  // it alters.
  LookupResultChangeTest() {
    result_.recordKind = 2;
    result_.streetMatchKind = 18;
    SetFixedText(result_.streetName, "MAIN");
    SetFixedText(result_.parsed.parsedStreetName, "MAIN");
  }
  // Declared before the result so that the word tables are built first; the rows below call
  // GetSuffixCode, and the directional test looks up codes and spellings.
  tarnwicktest::LoadedWordTables tables_;
  LookupResult result_ = AddressResult();
};

// The control for the rows below: the unaltered fixture must answer false, or every expected true
// would mean nothing.
TEST_F(LookupResultChangeTest, AnUnchangedStreetIsNotReported) { EXPECT_FALSE(result_.IsAddressChanged()); }

TEST_F(LookupResultChangeTest, EachDifferenceReportsAChange) {
  // Each row alters the unchanged street in one respect. Match kind 17 ignores even the changed
  // flag. A suffix counts when the street has a suffix code and the word is not its spelling. A
  // secondary that differs is forgiven if it equals the number as read or if two pound signs were
  // found. Kind 1 does not compare the primary number, while kind 4 compares it with numberText.
  const struct {
    std::string name;
    // The lambdas capture nothing, so they convert to a plain function pointer. A row that needs
    // outside values would have to change this type.
    void (*change)(LookupResult&);
    bool changed;
  } cases[] = {
      {"punctuation", [](LookupResult& r) { r.hasPunctuation = 1; }, true},
      {"double blank", [](LookupResult& r) { r.hasDoubleBlank = 1; }, true},
      {"changed flag", [](LookupResult& r) { r.changedFlag = 1; }, true},
      {"other kind", [](LookupResult& r) { r.streetMatchKind = 17, r.changedFlag = 1; }, false},
      {"suffix word", [](LookupResult& r) { SetFixedText(r.parsed.parsedSuffixWord, "STREET"), r.preferredStreet.suffixCode = GetSuffixCode("ST"); }, true},
      {"same suffix", [](LookupResult& r) { SetFixedText(r.parsed.parsedSuffixWord, "ST"), r.preferredStreet.suffixCode = GetSuffixCode("ST"); }, false},
      {"suffix without code", [](LookupResult& r) { SetFixedText(r.parsed.parsedSuffixWord, "ST"); }, false},
      {"unit designator", [](LookupResult& r) { SetFixedText(r.lacsUnitDesignator, "APT"); }, true},
      {"same unit", [](LookupResult& r) { SetFixedText(r.lacsUnitDesignator, "APT"), SetFixedText(r.parsed.parsedUnitDesignator, "APT"); }, false},
      {"primary numbers", [](LookupResult& r) { SetFixedText(r.parsed.parsedPrimaryNumber, "12"), SetFixedText(r.preferredStreet.number, "14"); }, true},
      {"same primary", [](LookupResult& r) { SetFixedText(r.parsed.parsedPrimaryNumber, "12"), SetFixedText(r.preferredStreet.number, "12"); }, false},
      {"candidate primary", [](LookupResult& r) { r.candidateTag = 1, SetFixedText(r.parsed.parsedPrimaryNumber, "12"), SetFixedText(r.primaryNumber, "14"); }, true},
      {"primary without candidate", [](LookupResult& r) { SetFixedText(r.parsed.parsedPrimaryNumber, "12"), SetFixedText(r.primaryNumber, "14"); }, false},
      {"address changed", [](LookupResult& r) { r.addressChangedFlag = 1; }, true},
      {"one blank", [](LookupResult& r) { SetFixedText(r.streetName, "MA IN"); }, true},
      {"secondary", [](LookupResult& r) { SetFixedText(r.parsed.parsedSecondaryNumber, "4"), SetFixedText(r.numberText, "5"); }, true},
      {"secondary as read", [](LookupResult& r) { SetFixedText(r.parsed.parsedSecondaryNumber, "4"), SetFixedText(r.numberText, "5"), SetFixedText(r.numberAsRead, "4"); }, false},
      {"two pound signs", [](LookupResult& r) { SetFixedText(r.parsed.parsedSecondaryNumber, "4"), SetFixedText(r.numberText, "5"), r.hasTwoPoundSigns = 1; }, false},
      {"po box changed", [](LookupResult& r) { r.recordKind = 1, r.changedFlag = 1; }, true},
      {"po box number", [](LookupResult& r) { r.recordKind = 1, SetFixedText(r.parsed.parsedPrimaryNumber, "3"); }, false},
      {"route number", [](LookupResult& r) { r.recordKind = 4, SetFixedText(r.parsed.parsedPrimaryNumber, "3"); }, true},
      {"route same number", [](LookupResult& r) { r.recordKind = 4, SetFixedText(r.parsed.parsedPrimaryNumber, "3"), SetFixedText(r.numberText, "3"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Works on a copy, so the alterations do not add up from row to row.
    LookupResult result = result_;
    c.change(result);
    EXPECT_EQ(result.IsAddressChanged(), c.changed);
  }
}

TEST_F(LookupResultChangeTest, APredirectionalWordIsComparedWithTheStreet) {
  const int north = GetDirectionalCode("N");
  // A code of 0 or an empty spelling would make the comparisons below meaningless, so the test
  // stops here in that case.
  ASSERT_NE(north, 0);
  const std::string spelling = DirectionalSpelling(north);
  ASSERT_FALSE(spelling.empty());
  LookupResult result = result_;
  result.preferredStreet.preDirectionalCode = north;
  // NORTHX is not the spelling of the street's directional, and the street name MAIN does not
  // contain it, so the address counts as changed.
  SetFixedText(result.parsed.parsedPreDirectionalWord, "NORTHX");
  EXPECT_TRUE(result.IsAddressChanged());
  // Now the street name begins with the same word. The word is part of the name and not a
  // directional that was replaced, so no change is reported.
  SetFixedText(result.streetName, "NORTHXFIELD");
  SetFixedText(result.parsed.parsedStreetName, "NORTHXFIELD");
  EXPECT_FALSE(result.IsAddressChanged());
  // The exception for the name holds while no separate directional was parsed. With N present as
  // well, the differing word counts again.
  SetFixedText(result.parsed.parsedPreDirectional, "N");
  EXPECT_TRUE(result.IsAddressChanged());
  // Back to a blank directional and the plain name, this time with the directory's own spelling as
  // the word, which is no change without help from the name.
  SetFixedText(result.parsed.parsedPreDirectional, "");
  SetFixedText(result.parsed.parsedPreDirectionalWord, spelling);
  SetFixedText(result.streetName, "MAIN");
  SetFixedText(result.parsed.parsedStreetName, "MAIN");
  EXPECT_FALSE(result.IsAddressChanged());
}

TEST(LookupResultAddressTest, RecordTypeCodesAndKindsOfLetters) {
  // The qualifier, 31 against a blank, matters for three letters: R gives 36 or 20, F 57 or 58 and
  // H 49 or 33. P, G and S give the same code either way. An unknown letter gives code 0, but as a
  // kind it comes back as itself.
  const struct {
    char letter;
    std::int32_t withQualifier, withBlank, kind;
  } cases[] = {{'R', 36, 20, 4}, {'F', 57, 58, 2}, {'H', 49, 33, 2}, {'P', 48, 48, 1},
               {'G', 35, 35, 2}, {'S', 17, 17, 2}, {'X', 0, 0, 'X'}, {'Z', 0, 0, 'Z'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    EXPECT_EQ(RecordTypeCodeOf(31, c.letter), c.withQualifier);
    EXPECT_EQ(RecordTypeCodeOf(' ', c.letter), c.withBlank);
    // The cast keeps the letter in the range 0 to 255, whether or not char is signed on the
    // platform.
    EXPECT_EQ(RecordKindOf(static_cast<std::uint8_t>(c.letter)), c.kind);
  }
}

TEST(LookupResultAddressTest, TheLetterGivesTheRecordTypeCode) {
  // With no qualifier at hand R gives 20 and F gives 57. H and a blank give no code, so the 99 set
  // beforehand must still be there.
  const struct {
    char letter;
    std::int32_t code;
  } cases[] = {{'F', 57}, {'G', 35}, {'M', 37}, {'P', 48}, {'R', 20}, {'S', 17}, {'H', 99}, {' ', 99}};
  for (const auto& c : cases) {
    auto result = AddressResult();
    result.recordTypeCode = 99;
    result.recordTypeLetter = c.letter;
    result.SetRecordTypeCode();
    EXPECT_EQ(result.recordTypeCode, c.code) << c.letter;
  }
}

TEST(LookupResultAddressTest, TheRecordTypeLetterFollowsTheCodeOfAnAssignedAddress) {
  LookupOptions plain;
  LookupOptions thirtyEight;
  // Option 38 gets an options object of its own here and is passed in, so nothing global has to be
  // put back.
  thirtyEight.Set(Option::kProfileNineRules, 1);
  // A letter needs a ZIP and, as a rule, an add-on. The match flag replaces a missing add-on but
  // not a missing ZIP, and a foreign destination leaves the letter blank. Under option 38 a
  // confirmation of N gives S without an add-on, while Y gives a blank. The 64 bit is dropped, so
  // 64 + 48 = 112 reads as 48 and gives P.
  const struct {
    std::string name;
    std::int32_t zip, zip4, code;
    bool zip4Match, foreign, highriseFlag, option38;
    char confirmation, letter;
  } cases[] = {
      {"general delivery", 12345, 1, 35, false, false, false, false, ' ', 'G'},
      {"no add-on", 12345, 0, 35, false, false, false, false, ' ', ' '},
      {"no add-on, match flag", 12345, 0, 35, true, false, false, false, ' ', 'G'},
      {"no zip", 0, 0, 35, true, false, false, false, ' ', ' '},
      {"foreign", 12345, 1, 35, false, true, false, false, ' ', ' '},
      {"option 38 unconfirmed", 12345, 0, 17, false, false, false, true, 'N', 'S'},
      {"option 38 confirmed", 12345, 0, 17, false, false, false, true, 'Y', ' '},
      {"street", 12345, 1, 1, false, false, false, false, ' ', 'S'},
      {"route", 12345, 1, 36, false, false, false, false, ' ', 'R'},
      {"firm", 12345, 1, 58, false, false, false, false, ' ', 'F'},
      {"firm 37", 12345, 1, 37, false, false, false, false, ' ', 'F'},
      {"po box", 12345, 1, 48, false, false, false, false, ' ', 'P'},
      {"highrise", 12345, 1, 50, false, false, false, false, ' ', 'H'},
      {"highrise 33", 12345, 1, 33, false, false, false, false, ' ', 'H'},
      {"highrise letter", 12345, 1, 34, false, false, true, false, ' ', 'S'},
      {"highrise letter 49", 12345, 1, 49, false, false, true, false, ' ', 'H'},
      {"high bits", 12345, 1, 64 + 48, false, false, false, false, ' ', 'P'},
      {"unknown", 12345, 1, 2, false, false, false, false, ' ', ' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = AddressResult();
    result.assignedCodes = ZipCodeTriple(c.zip, c.zip4, -1, 32);
    result.recordTypeCode = c.code;
    result.statusBytes[LookupResult::kZip4MatchFlag] = c.zip4Match ? 1 : 0;
    result.SetForeignDestination(c.foreign ? 1 : 0);
    // With this flag set, record 34 is written as S instead of H, but 49 keeps its H.
    result.statusBytes[LookupResult::kHighriseLetterFlag] = c.highriseFlag ? 1 : 0;
    result.dpv.bytes[DpvDetailRecord::kConfirmation] = c.confirmation;
    // No row expects Q, so the check also shows that a blank is really written when no letter
    // applies.
    result.recordTypeLetter = 'Q';
    result.SetRecordTypeLetter(c.option38 ? thirtyEight : plain);
    EXPECT_EQ(result.recordTypeLetter, c.letter);
  }
}

TEST(LookupResultAddressTest, SuiteLinkCodesNeedAMatchOfAHighriseOrACandidate) {
  // A SuiteLink match alone is not enough: the record must also be a highrise or carry the
  // candidate flag. Record 17 thus gives A with the flag and 00 without it, and without a match
  // neither the flag nor record 49 helps.
  const struct {
    std::uint8_t matched;
    std::int32_t type;
    std::uint8_t candidate;
    std::string code;
    char indicator;
  } cases[] = {{1, 49, 0, "A ", 'Y'}, {1, 17, 1, "A ", 'Y'}, {1, 17, 0, "00", 'N'}, {0, 49, 1, "00", 'N'}};
  for (const auto& c : cases) {
    auto result = AddressResult();
    result.suiteLinkDetail.matched = c.matched;
    result.recordTypeCode = c.type;
    // This is the same flag that the bare-designator mark sets, which is how a record that is no
    // highrise comes to its SuiteLink code.
    result.SetSuiteLinkCandidateFlag(c.candidate);
    result.SetSuiteLinkCodes();
    EXPECT_EQ(result.SuiteLinkReturnCode(), c.code);
    EXPECT_EQ(result.suiteLinkCodes[LookupResult::kSuiteLinkIndicator], c.indicator);
  }
}

TEST(LookupResultAddressTest, SuiteLinkSecondariesFillTheDesignatorAndNumber) {
  // A blank designator is filled from the number when that is a designator word, so REAR serves as
  // both, while 12A stays a number. A blank number takes the designator instead, as RM does,
  // without setting the flag. The dash before 12 is dropped.
  const struct {
    std::string designator, number;
    std::string outDesignator, outNumber;
    std::uint8_t asDesignator;
  } cases[] = {
      {"STE ", "200     ", "STE", "200", 0},  {"    ", "REAR    ", "REAR", "REAR", 1},
      {"STE ", "-12     ", "STE", "12", 0},   {"RM  ", "        ", "RM", "RM", 0},
      {"    ", "        ", "", "", 0},        {"    ", "12A     ", "", "12A", 0},
      {"APT ", "ABCDEFGH", "APT", "ABCDEFGH", 0}, {"    ", "PENTHOUS", "PENT", "PENTHOUS", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.designator + "|" + c.number);
    auto result = AddressResult();
    // Starts at 1, so the rows that expect 0 show that the call clears the flag as well as setting
    // it.
    result.choiceFlags[LookupResult::kNumberAsDesignatorFlag] = 1;
    // The texts in the rows are padded to the full four and eight characters, so each copy
    // replaces the whole field and stays within it.
    std::copy(c.designator.begin(), c.designator.end(), result.suiteLinkDetail.designator.begin());
    std::copy(c.number.begin(), c.number.end(), result.suiteLinkDetail.unitNumber.begin());
    result.SetSuiteLinkSecondary();
    EXPECT_EQ(result.SuiteLinkSecondaryDesignator(), c.outDesignator);
    EXPECT_EQ(result.SuiteLinkSecondaryNumber(), c.outNumber);
    // The short designator holds four characters, so PENTHOUS becomes PENT there, while this field
    // takes the whole word. That is why the expected text changes with the flag.
    EXPECT_EQ(FixedText(result.lacsUnitDesignator), c.asDesignator ? c.outNumber : c.outDesignator);
    EXPECT_EQ(FixedText(result.numberText), c.outNumber);
    EXPECT_EQ(result.GetNumberAsDesignatorFlag(), c.asDesignator);
  }
}

// A complete street conversion as LACSLink would hand it over, used as it is and as the base of
// the box test. It has no urbanization, which leaves the result's own in place.
lacs::LookupOutput StreetConversion() {
  lacs::LookupOutput output;
  PutField(output.deliveryLine, "12 N MAIN ST APT 4");
  PutField(output.primaryNumber, "12");
  PutField(output.preDirectional, "N");
  PutField(output.streetName, "MAIN");
  PutField(output.suffix, "ST");
  PutField(output.postDirectional, "SW");
  PutField(output.unitDesignator, "APT");
  PutField(output.secondaryNumber, "4");
  PutField(output.lastLine, "SPRINGFIELD IL 62701-1234");
  PutField(output.city, "SPRINGFIELD");
  PutField(output.state, "IL");
  PutField(output.carrierRoute, "C001");
  output.recordTypeLetter = 'H';
  // Five digits of ZIP, four of add-on and two of delivery point without separators: 62701, 1234
  // and 05, which the transfer reads as the number 5.
  PutField(output.zipCodes, "62701123405");
  output.returnCode = "A";
  return output;
}

TEST(LookupResultAddressTest, AStreetConversionReplacesTheAddress) {
  auto result = AddressResult();
  // The conversion brings no urbanization, so this one has to survive and also reach
  // urbanizationOut.
  SetFixedText(result.urbanization, "URB SOL");
  result.ApplyLacsLinkOutput(StreetConversion());
  EXPECT_EQ(result.lacsOutput.returnCode, "A");
  EXPECT_EQ(result.statusBytes[LookupResult::kAltCarrierRouteFlag], 1);
  // The first six characters are text, and the same array also holds the box-line flag, so the
  // length is given to keep the flag out of the comparison.
  EXPECT_EQ(FixedText(result.unitDesignatorText.data(), 6), "APT");
  EXPECT_EQ(result.unitDesignatorText[LookupResult::kBoxLineFlag], 0);
  EXPECT_EQ(FixedText(result.cityName), "SPRINGFIELD");
  EXPECT_EQ(FixedText(result.stateName), "IL");
  EXPECT_EQ(FixedText(result.lacsLastLine), "SPRINGFIELD IL 62701-1234");
  EXPECT_EQ(FixedText(result.deliveryLine), "12 N MAIN ST APT 4");
  EXPECT_EQ(FixedText(result.streetName), "MAIN");
  EXPECT_EQ(FixedText(result.preferredStreet.name), "MAIN");
  // Slot 1 takes the directional before the name, 3 the suffix and 4 the directional after it.
  EXPECT_EQ(result.streetParts.texts[1], "N");
  EXPECT_EQ(result.streetParts.texts[3], "ST");
  EXPECT_EQ(result.streetParts.texts[4], "SW");
  EXPECT_EQ(FixedText(result.lacsUnitDesignator), "APT");
  EXPECT_EQ(FixedText(result.preferredStreet.number), "12");
  // The result describes a range of numbers, but a conversion gives a single address, so the low
  // and high ends both become 12. The secondary number and the add-on are treated in the same way.
  EXPECT_EQ(FixedText(result.primaryNumber), "12");
  EXPECT_EQ(FixedText(result.primaryLow), "12");
  EXPECT_EQ(FixedText(result.primaryHigh), "12");
  EXPECT_EQ(FixedText(result.numberText), "4");
  EXPECT_EQ(FixedText(result.secondaryLow), "4");
  EXPECT_EQ(FixedText(result.secondaryHigh), "4");
  EXPECT_EQ(result.assignedCodes.zip, 62701);
  EXPECT_EQ(result.assignedCodes.zip4, 1234);
  EXPECT_EQ(result.assignedCodes.deliveryPoint, 5);
  EXPECT_EQ(result.addonLow, 1234);
  EXPECT_EQ(result.addonHigh, 1234);
  EXPECT_EQ(result.hasDeliveryPoint, 1);
  EXPECT_EQ(FixedText(result.lacsCarrierRoute), "C001");
  EXPECT_EQ(result.carrierRouteCode, 1);
  EXPECT_EQ(FixedText(result.lacsStatusText), "A");
  EXPECT_EQ(result.recordTypeLetter, 'H');
  EXPECT_EQ(FixedText(result.urbanization), "URB SOL");
  EXPECT_EQ(FixedText(result.urbanizationOut), "URB SOL");
}

TEST(LookupResultAddressTest, ABoxConversionPutsTheBoxIntoTheNumber) {
  // Overwrites the street conversion in place. The unit number 4 stays in the output, which lets
  // the test show that a box line does not take it over.
  auto output = StreetConversion();
  PutField(output.deliveryLine, "PO BOX 77");
  PutField(output.primaryNumber, "77");
  PutField(output.urbanization, "URB LUNA");
  // A ZIP of zeros with blanks for the rest gives 0 for ZIP and add-on. The delivery point becomes
  // -1, because 0 would be a valid one.
  PutField(output.zipCodes, "00000      ");
  auto result = AddressResult();
  SetFixedText(result.carrierRoute, "R777");
  result.ApplyLacsLinkOutput(output);
  EXPECT_EQ(result.unitDesignatorText[LookupResult::kBoxLineFlag], 1);
  // On a box line the box number takes the place of the secondary number: 77 lands here and in
  // primaryLow, while primaryNumber and secondaryLow stay empty.
  EXPECT_EQ(FixedText(result.numberText), "77");
  EXPECT_EQ(FixedText(result.primaryLow), "77");
  EXPECT_TRUE(FixedText(result.primaryNumber).empty());
  EXPECT_TRUE(FixedText(result.secondaryLow).empty());
  EXPECT_EQ(result.assignedCodes.zip, 0);
  EXPECT_EQ(result.assignedCodes.zip4, 0);
  EXPECT_EQ(result.assignedCodes.deliveryPoint, -1);
  EXPECT_EQ(result.hasDeliveryPoint, 0);
  EXPECT_EQ(result.deliveryPointCheck, -1);
  EXPECT_EQ(result.carrierRouteCode, 0);
  // An urbanization in the conversion does replace the result's own, and both fields get it.
  EXPECT_EQ(FixedText(result.urbanization), "URB LUNA");
  EXPECT_EQ(FixedText(result.urbanizationOut), "URB LUNA");
}

TEST(LookupResultAddressTest, ConversionTextsWithoutBlanksStayWithinTheirFields) {
  lacs::LookupOutput output;
  // With every field filled to its last character there is no blank to end a text, so each copy
  // has to stop at the field's width and not run into the neighbouring field.
  output.deliveryLine.fill('D');
  output.city.fill('C');
  output.streetName.fill('S');
  output.primaryNumber.fill('1');
  output.secondaryNumber.fill('2');
  output.unitDesignator.fill('U');
  output.urbanization.fill('B');
  // The return code is a string and not a fixed field, so it can be longer than its target: of 40
  // characters 15 are kept.
  output.returnCode = std::string(40, 'R');
  auto result = AddressResult();
  result.ApplyLacsLinkOutput(output);
  // The expected lengths are the widths at which each text has to end: 50 for the delivery line,
  // 28 for the names, 10 for the primary number and 8 for the secondary.
  EXPECT_EQ(FixedText(result.deliveryLine), std::string(50, 'D'));
  EXPECT_EQ(FixedText(result.cityName), std::string(28, 'C'));
  EXPECT_EQ(FixedText(result.streetName), std::string(28, 'S'));
  EXPECT_EQ(FixedText(result.primaryNumber), std::string(10, '1'));
  EXPECT_EQ(FixedText(result.numberText), std::string(8, '2'));
  // Six characters are asked for and four come back, so the text is ended after the designator's
  // own four.
  EXPECT_EQ(FixedText(result.unitDesignatorText.data(), 6), "UUUU");
  EXPECT_EQ(FixedText(result.lacsStatusText), std::string(15, 'R'));
  EXPECT_EQ(FixedText(result.urbanization), std::string(28, 'B'));
}

}  // namespace
