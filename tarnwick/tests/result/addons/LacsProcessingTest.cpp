// The LACSLink step of a lookup over a LACSLink set written from the
// formats and preloaded in memory: which results are sent, the conversions
// to PO Box, rural, street and highrise record types with their address
// types, the return codes of addresses not converted, the input ZIP Code of
// a PO Box whose ZIP Code differs, the street pre-check and what a listed
// result skips, and the line that loses its trailing urbanization.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addons/lacslink/lookup.h"
#include "addons/lacslink/preload_data.h"
#include "database/data_files/data_file_registry.h"
#include "lacs_processing_sample.h"
#include "lacslink_set.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "result/addons/result_addons_stage.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {

// Puts matched results through the LACSLink step and checks what it converts, refuses or leaves
// alone. SetUp writes the sample set and preloads it; a test then calls a match helper, adjusts
// single fields, runs LacsProcessing on data_ and reads the result through r. One engine and one
// result serve all rows of a test, so each row has to start from Fresh, directly or through a
// helper, before its own values are set. Options and the lookup's static state are shared beyond
// the fixture. A smaller fixture at the end checks the address type rule without any tables.
class LacsProcessingTest : public LacsLinkSetTest {
 protected:
  LacsProcessingTest() {
    lookupOptions.Set(Option::kLacsLinkInMemory, 1);
    lookupOptions.Set(Option::kLacsLinkFromDisk, 0);
    lookupOptions.Set(Option::kLacsReverseNine, 1);
    // The state belongs to the class and not to one lookup object, so it is cleared both before
    // and after each test.
    lacs::Lookup::ResetState();
  }
  ~LacsProcessingTest() override { lacs::Lookup::ResetState(); }

  void SetUp() override {
    // The suffix code goes in before CodeText is read, because the sample is written with that
    // text. StreetMatch later uses the same suffix.
    r.suffixCode = GetSuffixCode("ST");
    WriteLacsLinkSample(ProcessingSample(r.CodeText()), folder.path());
    preload_ = std::make_unique<lacs::PreloadData>(lacs::PreloadData::kInMemory);
    ::testing::internal::CaptureStdout();
    const bool complete = preload_->CheckTables();
    ::testing::internal::GetCapturedStdout();
    // The assertion waits until the capture has ended: a failure returns from SetUp at once and
    // would otherwise leave standard output captured.
    ASSERT_TRUE(complete);
    // Reached only when the table check succeeded.
    preload_->PreloadHints();
  }

  // A fresh result matched to rural route "RR 1" box n with a ZIP Code
  // alone, as the route step leaves it.
  void RuralRouteMatch(const std::string& box) {
    Fresh();
    r.recordTypeCode = 20;
    r.assignedCodes.zip = 15201;
    r.assignedCodes.zip4 = 0;
    // -1 means no delivery point, in keeping with the missing add-on.
    r.assignedCodes.deliveryPoint = -1;
    SetFixedText(r.streetName, "RR 1");
    // The box is held in the number text; the primary number stays as Fresh left it.
    SetFixedText(r.numberText, box);
    // 3 is the line class of a route line; the pre-check rows use 2 for a PO Box line.
    engine_.Bfbuf().best[0] = 3;
    engine_.Bfbuf().match.zip = 15201;
  }

  // A fresh street match on 100 OAK ST in 15201-1234.
  void StreetMatch(const std::string& street = "OAK") {
    Fresh();
    // Type 17 with no termination code is not sent by the step. A test that wants a street match
    // queried must also set a code such as 104.
    r.recordTypeCode = 17;
    r.assignedCodes.zip = 15201;
    r.assignedCodes.zip4 = 1234;
    r.assignedCodes.deliveryPoint = 5;
    SetFixedText(r.primaryNumber, "100");
    SetFixedText(r.streetName, street);
    r.suffixCode = GetSuffixCode("ST");
    engine_.Bfbuf().match.zip = 15201;
  }

  void Fresh() {
    vqm::LookupData fresh;
    // The result is assigned over in place, so the references r and f stay bound to it. Its status
    // text then reads "Initial", which is how the tests recognize that no return code was stored.
    data_.result = fresh.result;
    engine_.Bfbuf().Clear();
    engine_.Afbuf().fiveDigitZip = 0;
    engine_.Afbuf().urbanization_word2 = 0;
    engine_.lookupContext.nineDigitHandled = 0;
    engine_.lookupContext.lacsConversionKind = 0;
    // The call switch is on by default, so a row that turns it off must do so after the match
    // helper. Options are not touched here and carry over from row to row.
    engine_.lookupContext.lacsLinkThisCall = 1;
  }

  std::string Text(const std::array<char, 128>& field) const { return std::string(FixedText(field)); }

  SavedOptions saved_;
  LoadedWordTables tables_;
  std::unique_ptr<lacs::PreloadData> preload_;
  ZIP5 engine_;
  vqm::LookupData data_;
  // A reference into data_, which must therefore be declared before it.
  LookupResult& r = data_.result;
  StandardizationFields& f = data_.result.standardization;
};

TEST_F(LacsProcessingTest, ConversionsTakeTheRecordTypeAndAddressTypeOfTheirNewLine) {
  struct Row {
    const char* box;
    const char* line;
    char letter;
    std::int32_t type;
    std::int32_t kind;
    const char* returnCode;
  };
  // The box number alone selects the conversion. The kind follows the new line: 2 for a street or
  // highrise, 1 for a PO Box, 4 for a rural box. Only the highrise changes the letter, to 'H'.
  const Row rows[] = {
      {"1", "100 OAK ST", 'S', 17, 2, "A"},
      {"2", "200 ELM AVE APT 4", 'H', 50, 2, "A"},
      {"3", "PO BOX 12", 'S', 48, 1, "A"},
      {"4", "RR 5 BOX 7", 'S', 36, 4, "A"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.box);
    RuralRouteMatch(row.box);
    // Bits above the six of the record type are dropped with it.
    r.recordTypeCode = 20 | 0x40;
    engine_.Addons().LacsProcessing(&data_);
    EXPECT_EQ(r.lacsAttempted, 1);
    EXPECT_EQ(FixedText(r.deliveryLine), row.line);
    EXPECT_EQ(r.recordTypeLetter, row.letter);
    EXPECT_EQ(r.recordTypeCode, row.type);
    EXPECT_EQ(engine_.lookupContext.lacsConversionKind, row.kind);
    EXPECT_EQ(r.recordKind, row.kind);
    // The stored text is padded to two characters, "A ", so only the first is compared.
    EXPECT_EQ(FixedText(r.lacsStatusText).substr(0, 1), row.returnCode);
    // Every conversion of the sample moves the address from 15201 to 15203, so the new ZIP Code
    // shows that the codes were replaced too.
    EXPECT_EQ(r.assignedCodes.zip, 15203);
  }
}

TEST_F(LacsProcessingTest, AddressesNotConvertedKeepTheirMatchAndGetTheReturnCode) {
  struct Row {
    const char* box;
    const char* returnCode;
  };
  const Row rows[] = {{"8", "09"}, {"9", "14"}, {"10", "00"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.box);
    RuralRouteMatch(row.box);
    engine_.Addons().LacsProcessing(&data_);
    // The attempt is recorded even though nothing was converted; success has to be read from the
    // return code or the conversion kind.
    EXPECT_EQ(r.lacsAttempted, 1);
    EXPECT_EQ(FixedText(r.lacsStatusText), row.returnCode);
    EXPECT_EQ(r.recordTypeCode, 20);
    EXPECT_EQ(r.assignedCodes.zip, 15201);
    EXPECT_EQ(engine_.lookupContext.lacsConversionKind, 0);
  }
}

TEST_F(LacsProcessingTest, OptionsFortyAndFortyOneAndTheCallSwitchDecideWhetherTheStepRuns) {
  struct Row {
    std::uint8_t inMemory, fromDisk, thisCall;
    std::uint8_t attempted;
  };
  // Either option is enough to run the step, but the call switch must be on as well: with option
  // 40 set and the switch at 0 nothing is attempted.
  const Row rows[] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 0, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.inMemory) + std::to_string(row.fromDisk) + std::to_string(row.thisCall));
    RuralRouteMatch("1");
    lookupOptions.Set(Option::kLacsLinkInMemory, row.inMemory);
    lookupOptions.Set(Option::kLacsLinkFromDisk, row.fromDisk);
    // Set after RuralRouteMatch, which turns the switch back on.
    engine_.lookupContext.lacsLinkThisCall = row.thisCall;
    engine_.Addons().LacsProcessing(&data_);
    EXPECT_EQ(r.lacsAttempted, row.attempted);
    EXPECT_EQ(r.recordTypeCode, row.attempted != 0 ? 17 : 20);
    EXPECT_EQ(FixedText(r.lacsStatusText), row.attempted != 0 ? "A " : "Initial");
  }
}

TEST_F(LacsProcessingTest, EligibleResultsAreQueriedAndOthersAreNot) {
  struct Row {
    const char* name;
    std::int32_t type;
    // 72, 104, 123 and 160 are accepted as single values; 105 is not, so this is no range.
    std::int32_t termcode;
    // Counts only while the add-on is 0: 104 with add-on 1234 is not sent.
    std::int32_t secondTermcode;
    std::int32_t zip4;
    std::int32_t inputZip;
    std::int32_t matchZip;
    std::int32_t addressType;
    // With the nine-digit mark set, the rural route is the one match still sent; the code 72 and
    // both PO Box cases that pass without it are stopped.
    std::uint8_t nineDigit;
    std::uint8_t attempted;
  };
  // The queries of PO Boxes in another ZIP Code go to the input's 15201,
  // where the pre-check finds OAK.
  const Row rows[] = {
      {"a street match", 17, 0, 0, 1234, 0, 15201, 2, 0, 0},
      {"a rural-route match", 20, 0, 0, 1234, 0, 15201, 4, 0, 1},
      {"termination code 72", 17, 72, 0, 1234, 0, 15201, 2, 0, 1},
      {"termination code 104", 17, 104, 0, 1234, 0, 15201, 2, 0, 1},
      {"termination code 123", 17, 123, 0, 1234, 0, 15201, 2, 0, 1},
      {"termination code 160", 17, 160, 0, 1234, 0, 15201, 2, 0, 1},
      {"termination code 105", 17, 105, 0, 1234, 0, 15201, 2, 0, 0},
      {"second code 104 without add-on", 17, 0, 104, 0, 0, 15201, 2, 0, 1},
      {"second code 104 with add-on", 17, 0, 104, 1234, 0, 15201, 2, 0, 0},
      {"PO Box in another ZIP Code", 48, 0, 0, 1234, 15201, 15299, 1, 0, 1},
      {"PO Box in its input ZIP Code", 48, 0, 0, 1234, 15201, 15201, 1, 0, 0},
      {"PO Box without input ZIP Code", 48, 0, 0, 1234, 0, 15299, 1, 0, 0},
      {"nothing matched on a PO Box line", 0, 0, 0, 1234, 0, 15201, 1, 0, 1},
      {"nothing matched on a street line", 0, 0, 0, 1234, 0, 15201, 2, 0, 0},
      {"nine-digit rural route", 20, 0, 0, 1234, 0, 15201, 4, 1, 1},
      {"nine-digit with code 72", 17, 72, 0, 1234, 0, 15201, 2, 1, 0},
      {"nine-digit PO Box line unmatched", 0, 0, 0, 1234, 0, 15201, 1, 1, 0},
      {"nine-digit PO Box in another ZIP Code", 48, 0, 0, 1234, 15201, 15299, 1, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Gives every row the same complete street match, after which the row overwrites only the
    // fields the choice depends on.
    StreetMatch();
    r.recordTypeCode = row.type;
    engine_.Bfbuf().match.termcode = row.termcode;
    engine_.Bfbuf().secondTermcode = row.secondTermcode;
    r.assignedCodes.zip4 = row.zip4;
    engine_.Afbuf().fiveDigitZip = row.inputZip;
    engine_.Bfbuf().match.zip = row.matchZip;
    r.recordKind = row.addressType;
    engine_.lookupContext.nineDigitHandled = row.nineDigit;
    // The sample holds OAK in 15201, so the street pre-check has a street to find and a row that
    // is not attempted was turned away by its eligibility.
    SetFixedText(r.parsed.parsedStreetName, "OAK");
    SetFixedText(r.deliveryLine, "100 OAK ST");
    engine_.Addons().LacsProcessing(&data_);
    EXPECT_EQ(r.lacsAttempted, row.attempted);
  }
}

TEST_F(LacsProcessingTest, APoBoxWhoseZipCodeDiffersIsQueriedInTheInputZipCodeWithoutStoringTheReturnCode) {
  struct Row {
    const char* name;
    const char* box;
    std::int32_t inputZip;
    const char* line;
    const char* returnCode;
  };
  // The match is always in 15299, so input 15201 differs and 15299 does not. Box 3 converts and
  // stores "A "; box 4 does not convert, and its "00" is stored only when the two ZIP Codes agree.
  const Row rows[] = {
      {"converted in the input ZIP Code", "3", 15201, "100 OAK ST", "A "},
      {"not converted: no return code", "4", 15201, "PO BOX 4", "Initial"},
      {"same ZIP Code: the return code", "4", 15299, "PO BOX 4", "00"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fresh();
    r.recordTypeCode = 48;
    r.assignedCodes.zip = 15299;
    r.assignedCodes.zip4 = 0;
    r.assignedCodes.deliveryPoint = -1;
    SetFixedText(r.streetName, "PO BOX");
    SetFixedText(r.numberText, row.box);
    SetFixedText(r.deliveryLine, std::string("PO BOX ") + row.box);
    engine_.Bfbuf().match.zip = 15299;
    engine_.Afbuf().fiveDigitZip = row.inputZip;
    // A listed result skips the street pre-check, so the rows depend on the query alone.
    r.nineDigit.lacsListed = 1;
    engine_.Addons().LacsProcessing(&data_);
    EXPECT_EQ(r.lacsAttempted, 1);
    EXPECT_EQ(FixedText(r.deliveryLine), row.line);
    EXPECT_EQ(FixedText(r.lacsStatusText), row.returnCode);
  }
}

TEST_F(LacsProcessingTest, TheStreetPrecheckStopsAStreetTheTablesDoNotHoldUnlessTheResultIsListed) {
  struct Row {
    const char* street;
    std::uint8_t listed;
    std::uint8_t attempted;
  };
  // PINE is not in the tables: unlisted it stops before the query, listed it goes through and gets
  // "00" like OAK.
  const Row rows[] = {{"OAK", 0, 1}, {"PINE", 0, 0}, {"PINE", 1, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.street) + std::to_string(row.listed));
    StreetMatch(row.street);
    // Makes the street match eligible; without a code the step would end before it reached the
    // pre-check.
    engine_.Bfbuf().match.termcode = 104;
    r.nineDigit.lacsListed = row.listed;
    engine_.Addons().LacsProcessing(&data_);
    EXPECT_EQ(r.lacsAttempted, row.attempted);
    EXPECT_EQ(FixedText(r.lacsStatusText), row.attempted != 0 ? "00" : "Initial");
    EXPECT_EQ(r.recordTypeCode, 17);
  }
}

TEST_F(LacsProcessingTest, ABoxLineWithoutPrimaryNumberIsQueriedWithTheBoxNumber) {
  // RR 2 is not among the streets: the listed result is sent as it is.
  RuralRouteMatch("15");
  SetFixedText(r.streetName, "RR 2");
  // This 9 must give way: for the query the box number 15 becomes the primary number and the
  // secondary is emptied.
  SetFixedText(r.nineDigit.matchedSecondaryNumber, "9");
  r.nineDigit.lacsListed = 1;
  engine_.Addons().LacsProcessing(&data_);
  EXPECT_EQ(FixedText(r.deliveryLine), "100 OAK ST");
  EXPECT_EQ(FixedText(r.lacsStatusText), "A ");
  struct Row {
    const char* line;
    const char* primaryIn;
    const char* primary;
    const char* secondary;
  };
  // The box moves only if the primary number is empty and the line is a route or PO Box line. "RR
  // 2 BOX 15" with primary 12 keeps 12 and 9, and "MAIN ST BOX 4" keeps its secondary although it
  // contains BOX. A box such as 4A is taken with its letter.
  const Row rows[] = {
      {"RR 2 BOX 15", "", "15", ""},    {"HC 3 BOX 4A", "", "4A", ""}, {"PO BOX 77", "", "77", ""},
      {"RR 2 BOX 15", "12", "12", "9"}, {"RR 2", "", "", "9"},         {"MAIN ST BOX 4", "", "", "9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    std::string primary = row.primaryIn;
    std::string secondary = "9";
    // Both numbers are changed in place.
    ResultAddonsStage::TakeLacsBoxNumber(row.line, primary, secondary);
    EXPECT_EQ(primary, row.primary);
    EXPECT_EQ(secondary, row.secondary);
  }
}

TEST_F(LacsProcessingTest, TrailingUrbanizationWordsLeaveTheLineButNeverMoreThanTheLine) {
  struct Row {
    const char* name;
    const char* deliveryLine;
    std::int32_t urbanizationLength;
    const char* line;
    const char* returnCode;
  };
  // "URB LOS ROBLES" is 14 characters and "URB X" is 5. Counting the 5 from the end of the padded
  // line would leave "RR 1 BOX 1 URB", so the blanks have to go first. "RR 1 BOX 1" has 10
  // characters, and a span of 10 or more leaves it whole.
  const Row rows[] = {
      {"urbanization words cut", "RR 1 BOX 1 URB LOS ROBLES", 14, "100 OAK ST", "A "},
      {"trailing blanks first", "RR 1 BOX 1 URB X   ", 5, "100 OAK ST", "A "},
      {"a span longer than the line", "RR 1 BOX 1", 200, "RR 1 BOX 1", "00"},
      {"a span as long as the line", "RR 1 BOX 1", 10, "RR 1 BOX 1", "00"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RuralRouteMatch("1");
    // Set after RuralRouteMatch, which clears this mark and the urbanization length. A rural route
    // stays eligible with the mark set.
    engine_.lookupContext.nineDigitHandled = 1;
    SetFixedText(r.deliveryLine, row.deliveryLine);
    SetFixedText(r.parsed.parsedPrimaryNumber, "1");
    r.nineDigit.lacsListed = 1;
    r.urbanizationTrailsStreetLine = 1;
    engine_.Afbuf().urbanization_word2 = row.urbanizationLength;
    engine_.Addons().LacsProcessing(&data_);
    EXPECT_EQ(r.lacsAttempted, 1);
    EXPECT_EQ(FixedText(r.deliveryLine), row.line);
    EXPECT_EQ(FixedText(r.lacsStatusText), row.returnCode);
  }
}

TEST_F(LacsProcessingTest, ThePrecheckTakesTheStreetOfABoxOrRouteLineFromTheLine) {
  struct Row {
    const char* name;
    std::int32_t lineClass;
    const char* streetIn;
    const char* line;
    const char* zip;
    const char* street;
    bool found;
  };
  // An empty street is filled from the line: the part before BOX on a route line, or all of "RR 1"
  // when there is no BOX, and "PO BOX" for class 2. A given street wins over the line and loses
  // its trailing blanks. The street is filled in even when the answer is false, as with "RR 7".
  const Row rows[] = {
      {"route line", 3, "", "RR 1 BOX 5", "15201", "RR 1", true},
      {"another route", 3, "", "RR 7 BOX 5", "15201", "RR 7", false},
      {"route line without BOX", 3, "", "RR 1", "15201", "RR 1", true},
      {"PO Box line", 2, "", "PO BOX 3", "15201", "PO BOX", true},
      {"PO Box line in another ZIP Code", 2, "", "PO BOX 3", "15209", "PO BOX", false},
      {"a given street with its suffix", 3, "OAK  ", "RR 1 BOX 5", "15201", "OAK", true},
      {"a given street elsewhere", 3, "OAK", "RR 1 BOX 5", "15209", "OAK", false},
  };
  // The pre-check is called directly here, without the step that is handed data_, so the engine
  // has to be given its result first.
  engine_.lookupContext.currentResult = &r;
  const auto lookup = std::make_shared<lacs::Lookup>(false, true);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine_.Bfbuf().best[0] = row.lineClass;
    std::string street = row.streetIn;
    std::string primary;
    std::string secondary;
    std::string unit;
    EXPECT_EQ(engine_.Addons().LacsStreetPrecheck(street, row.line, row.zip, primary, secondary, unit, lookup),
              row.found);
    EXPECT_EQ(street, row.street);
  }
  engine_.lookupContext.currentResult = nullptr;
}

TEST_F(LacsProcessingTest, TheStepChoosesTheLacsLinkFileNamesForItsThread) {
  // A thread on the other name set finds neither the paths nor the
  // preloaded images of the LACSLink tables.
  RuralRouteMatch("1");
  ncla::SetThreadFileSet(ncla::kNcoaLinkFileSet);
  engine_.Addons().LacsProcessing(&data_);
  // The step leaves its choice in place; it does not return the thread to the set it found.
  EXPECT_EQ(ncla::GetThreadFileSet(), ncla::kLacsLinkFileSet);
  EXPECT_EQ(FixedText(r.deliveryLine), "100 OAK ST");
  EXPECT_EQ(r.recordTypeCode, 17);
}

// Needs neither tables nor options, since the rule reads only the result and the engine's own
// buffers.
class LacsAddressTypeTest : public ::testing::Test {
 protected:
  LacsAddressTypeTest() { engine_.lookupContext.currentResult = &r; }

  ZIP5 engine_;
  LookupResult r;
};

TEST_F(LacsAddressTypeTest, TheKindIsStoredByTheRecordTypeAndTheLineItCameFrom) {
  struct Row {
    const char* name;
    std::int32_t type;
    std::uint8_t dual;
    std::int32_t kind;
    std::int32_t lineClass;
    std::uint8_t formatFlag;
    std::int32_t lineResult;
    std::uint8_t recordFlag;
    std::int32_t addressType;
  };
  // A matched record stores the kind as it is. Unmatched, kind 2 is stored at once and kind 0
  // unless the address is dual. Kind 1 needs line class 2 and kind 4 class 3, both without the
  // format flag and with a line result above 18, or exactly 18 with the record flag. So 17 fails
  // even with the flag set.
  const Row rows[] = {
      {"matched, kind 0", 17, 0, 0, 0, 0, 0, 0, 0},
      {"matched, kind 4", 48, 0, 4, 0, 0, 0, 0, 4},
      {"unmatched, kind 0", 0, 0, 0, 0, 0, 0, 0, 0},
      {"unmatched dual address", 0, 1, 0, 0, 0, 0, 0, 9},
      {"matched dual address", 17, 1, 0, 0, 0, 0, 0, 0},
      {"unmatched, kind 2", 0, 0, 2, 0, 0, 0, 0, 2},
      {"kind 1 on a PO Box line above 18", 0, 0, 1, 2, 0, 19, 0, 1},
      {"kind 1 at 18 with the record flag", 0, 0, 1, 2, 0, 18, 1, 1},
      {"kind 1 at 18 without the flag", 0, 0, 1, 2, 0, 18, 0, 9},
      {"kind 1 on another line class", 0, 0, 1, 3, 0, 19, 0, 9},
      {"kind 1 with the format flag", 0, 0, 1, 2, 1, 19, 0, 9},
      {"kind 4 on a route line", 0, 0, 4, 3, 0, 19, 0, 4},
      {"kind 4 on a PO Box line", 0, 0, 4, 2, 0, 19, 0, 9},
      {"kind 4 below 18", 0, 0, 4, 3, 0, 17, 1, 9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    r.recordTypeCode = row.type;
    r.dualAddress = row.dual;
    // No row passes 9 as its kind, so an expected 9 means the old address type was left standing.
    r.recordKind = 9;
    engine_.Bfbuf().best[0] = row.lineClass;
    engine_.FormatAnalysis().markerFlag = row.formatFlag;
    engine_.Bfbuf().lineResult = row.lineResult;
    engine_.BinaryWorkspace().currentRecord.recordFlag = row.recordFlag;
    engine_.Addons().SetAddressTypeAfterLacs(row.kind);
    EXPECT_EQ(r.recordKind, row.addressType);
  }
}

}  // namespace
}  // namespace tarnwicktest
