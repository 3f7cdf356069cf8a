// The lookup result record: its values when new and after a reset, what
// clearing the names and resetting keep, copying a whole result, and the
// resets of the assignment and the header records.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "log_server_port.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "testing/environment.h"

namespace {

// Checks the values a new or reset result holds.
void ExpectNewResultValues(const LookupResult& r) {
  // Takes in nearly every initial value, but leaves out namesWanted, because that one depends on
  // the options the result is built from; each caller checks it apart.
  EXPECT_EQ(FixedText(r.lacsStatusText), "Initial");
  EXPECT_EQ(r.congressionalDistrict, -1);
  EXPECT_EQ(r.stateIndex, -1);
  EXPECT_EQ(r.nameIndex, -1);
  EXPECT_EQ(r.assignedCodes.zip, 0);
  EXPECT_EQ(r.assignedCodes.zip4, 0);
  // The delivery point starts at -1 and not at 0 like the zip and add-on, since 0 counts as a real
  // delivery point: the total-sort statistics put point 0 with the coded points and -1 without.
  EXPECT_EQ(r.assignedCodes.deliveryPoint, -1);
  EXPECT_EQ(r.assignedCodes.flag, 32);
  // 68 is the character code of 'D'. ClearHeaders goes back to this value, while ResetAssignment
  // leaves 0.
  EXPECT_EQ(r.aliasTypeCode, 68);
  EXPECT_EQ(r.levelMode, 2);
  EXPECT_EQ(r.rdiIndicator, ' ');
  EXPECT_EQ(r.scfCode, -1);
  EXPECT_EQ(r.workTextValue, -1);
  EXPECT_EQ(r.engineValue12, -1);
  EXPECT_EQ(r.engineValue18, -1);
  EXPECT_EQ(r.engineValue23, -1);
  EXPECT_EQ(r.lineChoice, -1);
  EXPECT_EQ(r.candidateKind, -1);
  EXPECT_EQ(r.blankPosition1, -1);
  EXPECT_EQ(r.blankPosition2, -1);
  EXPECT_EQ(r.blankPair[0], ' ');
  EXPECT_EQ(r.blankPair[1], ' ');
  EXPECT_EQ(r.statusBytes[LookupResult::kResetMarkByte], 1);
  EXPECT_EQ(r.cityFlags[LookupResult::kHighriseTypeLetter], 'S');
  EXPECT_EQ(r.suiteLinkCodes[LookupResult::kSuiteLinkIndicator], ' ');
  EXPECT_EQ(r.lacsOutput.returnCode, "Invalid");
  // The explicit length makes all 28 bytes count, so the field must be filled with blanks; a
  // zeroed or shorter text would not pass.
  EXPECT_EQ(std::string_view(r.lacsOutput.city.data(), 28), std::string(28, ' '));
  EXPECT_EQ(std::string_view(r.dpv.bytes.data(), r.dpv.bytes.size()), std::string(32, ' '));
  EXPECT_EQ(r.terminationCode, 0);
  EXPECT_EQ(r.recordTypeCode, 0);
  EXPECT_TRUE(FixedText(r.streetName).empty());
  EXPECT_TRUE(FixedText(r.cityName).empty());
  EXPECT_TRUE(r.dpvFootnotes.Codes().empty());
  EXPECT_TRUE(r.addressRecords.empty());
  EXPECT_TRUE(r.alternateZipTexts.empty());
  for (const auto& header : r.headers) EXPECT_EQ(header, nullptr);
  for (const auto& text : r.streetParts.texts) EXPECT_TRUE(text.empty());
}

// A result whose every kind of member holds something.
void FillEveryKind(LookupResult& r) {
  // The values differ from the initial ones almost throughout, so a test can tell a member that
  // was reset from one that was kept.
  r.candidateTag = 7;
  r.terminationCode = 104;
  r.recordTypeCode = 17;
  SetFixedText(r.cityName, "SPRINGFIELD");
  SetFixedText(r.stateName, "IL");
  SetFixedText(r.urbanization, "URB LAS LOMAS");
  SetFixedText(r.streetName, "MAIN");
  SetFixedText(r.inputZip, "62701");
  SetFixedText(r.lacsStatusText, "A ");
  r.uniqueZip = 1;
  r.engineValue4 = 4;
  r.engineValue5 = 5;
  r.stateIndex = 13;
  r.nameIndex = 2;
  // The arguments are zip, add-on, delivery point and flag. The flag 32 equals its initial value,
  // so it cannot show whether a reset touched it; the other three can.
  r.assignedCodes = ZipCodeTriple(62701, 1234, 5, 32);
  r.cityFlags[LookupResult::kCityNameAltChanged] = 1;
  r.streetParts.texts[3] = "ST";
  // Five separate characters with no terminator, so a reader has to go by the index and not by a
  // string end.
  r.alternateZipTexts.push_back({'6', '2', '7', '0', '2'});
  // Records and headers are held by shared pointer: copying a result shares these objects instead
  // of duplicating them.
  r.addressRecords.push_back(std::make_shared<vqm::AddressRecord>());
  r.headers[1] = std::make_shared<vqm::HeaderInfo>();
  // The list of codes and the flag of a code are filled by two calls, and the tests look at both
  // after a reset and after a copy.
  r.dpvFootnotes.Add("AA");
  r.SetDpvFootnoteFlag("AA");
  r.lacsOutput.returnCode = "A";
  r.dpv.bytes[8] = 'Y';
  r.congressionalDistrict = 12;
  r.blankPosition2 = 9;
  r.rangeEntries.push_back({});
  r.namesWanted = 1;
}

class LookupResultProfileTest : public ::testing::Test {
 protected:
  // Members are built in the order declared and destroyed in reverse, so server_ exists before
  // system_ and outlives it.
  tarnwicktest::RefusingLogServer server_;
  testkit::IsolatedSystem system_;
};

TEST_F(LookupResultProfileTest, NamesAreWantedOnlyUnderProfilesThreeAndTwelve) {
  // Each profile gets its own options and result, so nothing carries over from one round to the
  // next. Profile 8 is not in the list.
  for (std::uint32_t profile : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 9u, 10u, 11u, 12u}) {
    SCOPED_TRACE(profile);
    LookupOptions options;
    ASSERT_TRUE(options.InitProfile(profile));
    LookupResult result(options);
    // The conditional binds more loosely than ||, so the whole comparison selects 1 or 0: profiles
    // 3 and 12 give 1, the rest 0.
    const std::uint8_t wanted = profile == 3 || profile == 12 ? 1 : 0;
    EXPECT_EQ(result.namesWanted, wanted);
    ExpectNewResultValues(result);
    // Turns the switch to the opposite value, 1 to 0 or 0 to 1, so that the checks below pass only
    // if Restart really writes it again from the options. Restart also returns the value it
    // stores.
    result.namesWanted = 1 - wanted;
    EXPECT_EQ(result.Restart(options), wanted);
    EXPECT_EQ(result.namesWanted, wanted);
  }
}

TEST(LookupResultTest, ANewResultHoldsItsInitialValues) {
  // The options are a temporary that ends with this statement, so the result must have taken what
  // it needs from them while being built.
  const LookupResult result{LookupOptions{}};
  ExpectNewResultValues(result);
  EXPECT_EQ(result.namesWanted, 0);
}

TEST(LookupResultTest, ResetRestoresWhatALookupFillsAndKeepsTheNames) {
  LookupResult result{LookupOptions{}};
  FillEveryKind(result);
  // Reset is only a partial reset: it empties what a lookup found and leaves what ClearNames is
  // responsible for, so a caller who wants both gone must call both.
  result.Reset();
  EXPECT_EQ(FixedText(result.lacsStatusText), "Initial");
  EXPECT_EQ(result.candidateTag, 0);
  EXPECT_EQ(result.terminationCode, 0);
  EXPECT_TRUE(FixedText(result.streetName).empty());
  // assignedCodes is split by the reset: the add-on goes from 1234 to 0 and the point from 5 to
  // -1, but the zip 62701 stays, as checked further down.
  EXPECT_EQ(result.assignedCodes.zip4, 0);
  EXPECT_EQ(result.assignedCodes.deliveryPoint, -1);
  EXPECT_TRUE(result.addressRecords.empty());
  EXPECT_EQ(result.headers[1], nullptr);
  EXPECT_TRUE(result.dpvFootnotes.Codes().empty());
  EXPECT_EQ(result.GetDpvFootnoteFlag("AA"), 0);
  EXPECT_EQ(result.lacsOutput.returnCode, "Invalid");
  EXPECT_EQ(result.dpv.bytes[8], ' ');
  EXPECT_EQ(result.congressionalDistrict, -1);
  EXPECT_TRUE(result.streetParts.texts[3].empty());
  EXPECT_TRUE(result.rangeEntries.empty());
  // The names, the urbanization and the names switch stay for the next pass.
  EXPECT_EQ(FixedText(result.cityName), "SPRINGFIELD");
  EXPECT_EQ(FixedText(result.stateName), "IL");
  EXPECT_EQ(FixedText(result.urbanization), "URB LAS LOMAS");
  EXPECT_EQ(FixedText(result.inputZip), "62701");
  EXPECT_EQ(result.assignedCodes.zip, 62701);
  EXPECT_EQ(result.uniqueZip, 1);
  EXPECT_EQ(result.engineValue4, 4);
  EXPECT_EQ(result.engineValue5, 5);
  EXPECT_EQ(result.stateIndex, 13);
  EXPECT_EQ(result.nameIndex, 2);
  // Among the kept members is this flag, which belongs to the city name; ClearNames sets it back
  // to 0 together with the name.
  EXPECT_EQ(result.cityFlags[LookupResult::kCityNameAltChanged], 1);
  EXPECT_EQ(result.namesWanted, 1);
}

TEST(LookupResultTest, ClearingTheNamesLeavesTheUrbanizationAndTheRest) {
  LookupResult result{LookupOptions{}};
  FillEveryKind(result);
  // The counterpart of Reset: the zip, the state and name indexes and the city flag go with the
  // names, while the street name stays. The urbanization and engineValue4 survive both calls.
  result.ClearNames();
  EXPECT_TRUE(FixedText(result.cityName).empty());
  EXPECT_TRUE(FixedText(result.stateName).empty());
  // Compares 12 bytes by explicit length, so digits left over behind a leading zero byte would be
  // noticed too.
  EXPECT_EQ(std::string_view(result.inputZip.data(), 12), std::string(12, '\0'));
  EXPECT_EQ(result.assignedCodes.zip, 0);
  EXPECT_EQ(result.uniqueZip, 0);
  EXPECT_EQ(result.engineValue5, 0);
  EXPECT_EQ(result.stateIndex, -1);
  EXPECT_EQ(result.nameIndex, -1);
  EXPECT_EQ(result.cityFlags[LookupResult::kCityNameAltChanged], 0);
  EXPECT_EQ(FixedText(result.urbanization), "URB LAS LOMAS");
  EXPECT_EQ(result.engineValue4, 4);
  EXPECT_EQ(FixedText(result.streetName), "MAIN");
}

TEST(LookupResultTest, APassKeepsTheNamesOnlyWhenAsked) {
  LookupResult kept{LookupOptions{}};
  FillEveryKind(kept);
  // With true the names outlive the pass as they do under Reset; with false they are cleared as
  // well, and the termination code 104 still returns to 0.
  kept.ResetForPass(true);
  EXPECT_EQ(FixedText(kept.cityName), "SPRINGFIELD");
  LookupResult cleared{LookupOptions{}};
  FillEveryKind(cleared);
  cleared.ResetForPass(false);
  EXPECT_TRUE(FixedText(cleared.cityName).empty());
  EXPECT_EQ(cleared.terminationCode, 0);
}

TEST(LookupResultTest, CopyAssignmentSavesAndRestoresEveryMember) {
  LookupResult saved{LookupOptions{}};
  LookupResult working{LookupOptions{}};
  FillEveryKind(working);
  saved = working;
  // Both calls are needed to empty the working result, because Reset alone would keep the names
  // and the later check of the city name would prove nothing about the copy.
  working.Reset();
  working.ClearNames();
  working = saved;
  EXPECT_EQ(working.candidateTag, 7);
  EXPECT_EQ(working.terminationCode, 104);
  EXPECT_EQ(FixedText(working.streetName), "MAIN");
  EXPECT_EQ(FixedText(working.cityName), "SPRINGFIELD");
  EXPECT_EQ(FixedText(working.lacsStatusText), "A ");
  EXPECT_EQ(working.assignedCodes.zip4, 1234);
  EXPECT_EQ(working.assignedCodes.deliveryPoint, 5);
  EXPECT_EQ(working.streetParts.texts[3], "ST");
  ASSERT_EQ(working.alternateZipTexts.size(), 1U);
  EXPECT_EQ(working.alternateZipTexts[0][4], '2');
  ASSERT_EQ(working.addressRecords.size(), 1U);
  // Compares the pointers and not the contents: after the restore both results point to the same
  // address record, so a change made through one is seen through the other.
  EXPECT_EQ(working.addressRecords.front(), saved.addressRecords.front());
  EXPECT_EQ(working.headers[1], saved.headers[1]);
  // One owner is in saved and one in working. A count of 3 would mean that an assignment left an
  // extra owner behind, and 1 that the header was not shared.
  EXPECT_EQ(working.headers[1].use_count(), 2);
  EXPECT_EQ(working.dpvFootnotes.Codes(), std::list<std::string>{"AA"});
  EXPECT_EQ(working.GetDpvFootnoteFlag("AA"), 1);
  EXPECT_EQ(working.lacsOutput.returnCode, "A");
  EXPECT_EQ(working.dpv.bytes[8], 'Y');
  EXPECT_EQ(working.congressionalDistrict, 12);
  EXPECT_EQ(working.blankPosition2, 9);
  EXPECT_EQ(working.rangeEntries.size(), 1U);
  // Compilers may warn about a plain self-assignment; going through a reference avoids that and
  // still assigns the object to itself.
  LookupResult& self = working;
  working = self;
  // Assigning to itself must not empty the containers before they are read, so the one record and
  // the street text are still there.
  EXPECT_EQ(working.addressRecords.size(), 1U);
  EXPECT_EQ(working.streetParts.texts[3], "ST");
}

TEST(LookupResultTest, ResettingTheAssignmentKeepsTheZip) {
  LookupResult result{LookupOptions{}};
  FillEveryKind(result);
  result.hasDeliveryPoint = 1;
  result.deliveryPointCheck = 4;
  SetFixedText(result.primaryNumber, "12");
  SetFixedText(result.preferredStreetName, "MAIN ST");
  SetFixedText(result.preferredStreet.name, "MAIN");
  result.preferredStreet.suffixCode = 5;
  SetFixedText(result.carrierRoute, "C001");
  result.carrierRouteCode = 3;
  result.recordTypeLetter = 'S';
  result.unitDesignatorText[LookupResult::kUnitFlagByte] = 1;
  // Every byte is set to 'Y' so that the pattern below shows exactly which positions
  // ResetAssignment blanks.
  result.dpv.bytes.fill('Y');
  result.headers[0] = std::make_shared<vqm::HeaderInfo>();
  result.headers[0]->number = 5;
  result.ResetAssignment();
  EXPECT_EQ(result.assignedCodes.zip, 62701);
  EXPECT_EQ(result.assignedCodes.zip4, 0);
  EXPECT_EQ(result.assignedCodes.deliveryPoint, -1);
  EXPECT_EQ(result.hasDeliveryPoint, 0);
  EXPECT_EQ(result.deliveryPointCheck, -1);
  EXPECT_EQ(result.recordTypeCode, 0);
  // The test flags only AA itself, so the 1 for A1 has to come from the result's own code.
  EXPECT_EQ(result.GetDpvFootnoteFlag("A1"), 1);
  // Twelve of the 32 bytes turn blank: 8, 10, 11, each odd position from 13 to 25, then 29 and 31.
  // The others keep their 'Y', so this call clears less than Reset does.
  EXPECT_EQ(std::string_view(result.dpv.bytes.data(), 32), "YYYYYYYY Y  Y Y Y Y Y Y Y YYY Y ");
  EXPECT_TRUE(FixedText(result.streetName).empty());
  EXPECT_TRUE(FixedText(result.primaryNumber).empty());
  EXPECT_TRUE(FixedText(result.preferredStreetName).empty());
  EXPECT_TRUE(FixedText(result.preferredStreet.name).empty());
  EXPECT_EQ(result.preferredStreet.suffixCode, 0);
  EXPECT_EQ(result.recordTypeLetter, ' ');
  EXPECT_EQ(result.carrierRouteCode, 0);
  EXPECT_TRUE(FixedText(result.carrierRoute).empty());
  EXPECT_EQ(result.unitDesignatorText[LookupResult::kUnitFlagByte], 0);
  // Here the code drops from its initial 68 to 0, so a result after ResetAssignment is not the
  // same as a new one.
  EXPECT_EQ(result.aliasTypeCode, 0);
  // The header object stays in its slot and only its number goes from 5 to -1.
  EXPECT_EQ(result.headers[0]->number, -1);
}

TEST(LookupResultTest, ClearingTheHeadersKeepsThemAndReleasingDropsThem) {
  LookupResult result{LookupOptions{}};
  auto header = std::make_shared<vqm::HeaderInfo>();
  header->number = 8;
  result.SetHeader3(header);
  result.aliasTypeCode = 'O';
  result.footnoteSFlag = 1;
  result.statusBytes[LookupResult::kBaseAlternateFlag] = 1;
  result.choiceFlags[LookupResult::kReportedChoice] = 1;
  result.zipRestoreFlag2 = 1;
  result.textOverrideFlag = 1;
  result.zipRestoreBytes[LookupResult::kZipRestoreEngineFlag] = 1;
  result.unitDesignatorText[LookupResult::kUnitFlagByte] = 1;
  result.candidateKind = 104;
  result.ClearHeaders();
  // Read through the test's own pointer: the header is cleared in place, so whoever shares it sees
  // the change.
  EXPECT_EQ(header->number, -1);
  EXPECT_EQ(result.GetHeader3(), header);
  // The 'O' set above gives way to the initial 68, unlike the plain flags, which go to 0.
  EXPECT_EQ(result.aliasTypeCode, 68);
  EXPECT_EQ(result.footnoteSFlag, 0);
  EXPECT_EQ(result.statusBytes[LookupResult::kBaseAlternateFlag], 0);
  EXPECT_EQ(result.choiceFlags[LookupResult::kReportedChoice], 0);
  EXPECT_EQ(result.zipRestoreFlag2, 0);
  EXPECT_EQ(result.GetTextOverrideFlag(), 0);
  EXPECT_EQ(result.zipRestoreBytes[LookupResult::kZipRestoreEngineFlag], 0);
  EXPECT_EQ(result.unitDesignatorText[LookupResult::kUnitFlagByte], 0);
  EXPECT_EQ(result.GetCandidateKind(), -1);
  result.ReleaseHeaders();
  EXPECT_EQ(result.GetHeader3(), nullptr);
  // Only the test's pointer is left, so the result has given up its share and the header lives on
  // for its other owner.
  EXPECT_EQ(header.use_count(), 1);
}

TEST(LookupResultTest, CityNameFlagsAreSavedAndRestored) {
  LookupResult result{LookupOptions{}};
  result.cityFlags[LookupResult::kCityNameAltChanged] = 1;
  result.cityFlags[LookupResult::kCityNameValue] = 9;
  result.SaveCityNameFlags();
  // Zeroing both flags after the save shows that the saved values are kept apart from cityFlags;
  // the restore then brings back 1 and 9.
  result.cityFlags[LookupResult::kCityNameAltChanged] = 0;
  result.cityFlags[LookupResult::kCityNameValue] = 0;
  result.RestoreCityNameFlags();
  EXPECT_EQ(result.cityFlags[LookupResult::kCityNameAltChanged], 1);
  EXPECT_EQ(result.cityFlags[LookupResult::kCityNameValue], 9);
}

}  // namespace
