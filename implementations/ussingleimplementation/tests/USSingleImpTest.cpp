// The single-address task without data files: state rules and their
// messages, field access by record id, composed lines, result classes and
// coordinate texts.
#include <gtest/gtest.h>

#include <string>

#include "errorhandling/ResultCodes.h"
#include "ussingle/USSingleImp.h"

namespace {

using USImplementation::SingleSwitch;
using USImplementation::SingleText;
using USImplementation::USSingleImp;

constexpr std::int32_t kCallSequence = ErrorHandling::ResultCode::CallSequence;

// LoadDatafiles is on by default, which this test relies on: with it off, CheckAddress would give
// the other message, because that test comes first.
TEST(USSingleImpTest, CheckBeforePreparationIsRefusedWithTheCallOrderMessage) {
  USSingleImp task;
  const auto error = task.CheckAddress();
  EXPECT_EQ(error.code, kCallSequence);
  EXPECT_EQ(error.type, ErrorHandling::ErrorType::OutOfSequence);
  EXPECT_EQ(error.message, "PrepareTask must be called before this method.");
  EXPECT_EQ(task.RunCandidateMatch().message, "PrepareTask must be called before this method.");
  EXPECT_EQ(task.SearchCandidates().code, kCallSequence);
}

// The task is unprepared as well, so this also fixes the order of the two tests in CheckAddress.
TEST(USSingleImpTest, WithoutDataFilesTheCheckAndTheCertifyFlagNameTheSwitch) {
  USSingleImp task;
  ASSERT_FALSE(task.SetLoadDatafiles(false).IsError());
  EXPECT_FALSE(task.GetLoadDatafiles());
  const auto check = task.CheckAddress();
  EXPECT_EQ(check.code, kCallSequence);
  EXPECT_EQ(check.message, "The \"CheckAddress\" method can not be called when \"LoadDatafiles\" is set to false.");
  const auto certify = task.SetCertifyFlag(4);
  EXPECT_EQ(certify.message, "The \"CertifyFlag\" property can not be set when \"LoadDatafiles\" is set to false.");
  // The default is 1; the refused 4 was not stored.
  EXPECT_EQ(task.GetCertifyFlag(), 1);
  EXPECT_EQ(task.BrowseAddress(), kCallSequence);
}

// An unprepared task opens nothing, so the switches can be turned on here although there are no
// data files.
TEST(USSingleImpTest, CertifyFlagAndSwitchesBeforePreparationAreStoredWithoutOpening) {
  USSingleImp task;
  EXPECT_FALSE(task.SetCertifyFlag(4).IsError());
  EXPECT_EQ(task.GetCertifyFlag(), 4);
  // DPV and LACSLink start switched on and DSF starts off, so the loop below leaves out the first
  // two.
  EXPECT_TRUE(task.GetSwitch(SingleSwitch::UseDPV));
  EXPECT_TRUE(task.GetSwitch(SingleSwitch::UseLACS));
  EXPECT_FALSE(task.GetSwitch(SingleSwitch::UseDSF));
  for (SingleSwitch which : {SingleSwitch::AssignLOT, SingleSwitch::AssignRDI, SingleSwitch::UseDSF,
                             SingleSwitch::UseGeocode, SingleSwitch::UseSuiteLink}) {
    EXPECT_FALSE(task.SetSwitch(which, true).IsError());
    EXPECT_TRUE(task.GetSwitch(which));
  }
  EXPECT_FALSE(task.SetSwitch(SingleSwitch::UseDPV, false).IsError());
  EXPECT_FALSE(task.GetSwitch(SingleSwitch::UseDPV));
}

TEST(USSingleImpTest, FieldValuesByRecordId) {
  USSingleImp task;
  task.SetText(SingleText::Country, "CANADA");
  // 610 is writable through the separate list of ids, 17 through the range from 3 to 22.
  task.SetFieldValue(610, "62704-1234");
  task.SetFieldValue(17, "SPRINGFIELD");
  task.SetFieldValue(24, "7");     // the result code is not writable
  task.SetFieldValue(1, "ignored");
  struct Case {
    int id;
    std::string expected;
  };
  // 102 stays "US" although the country was set to "CANADA". Before a check the result code is -1
  // and the letters for 54 and 151 are a blank, not an empty text.
  const Case cases[] = {{102, "US"}, {23, "0"},         {24, "-1"}, {1, ""},   {610, "62704-1234"},
                        {17, "SPRINGFIELD"}, {54, " "}, {151, " "}, {149, "0"}, {598, "0"}, {536, "0"}};
  for (const Case& c : cases) EXPECT_EQ(task.GetFieldValue(c.id), c.expected) << c.id;
  // ClearFields empties the address but keeps the ZIP+4 fields and the country.
  task.SetText(SingleText::AddressLine1, "100 MAIN ST");
  task.userFlag = true;
  EXPECT_EQ(task.ClearFields(), 0);
  EXPECT_EQ(task.GetFieldValue(15), "");
  EXPECT_EQ(task.GetFieldValue(17), "");
  EXPECT_EQ(task.GetFieldValue(610), "62704-1234");
  EXPECT_EQ(task.Text(SingleText::Country), "CANADA");
  EXPECT_FALSE(task.userFlag);
}

// Covers GetAddressLines with retry off, so no matching call is made, and then the joining of the
// two address lines.
TEST(USSingleImpTest, ComposedLines) {
  struct Case {
    const char* city;
    const char* state;
    const char* zip;
    const char* lastLine;
    const char* expected;
  };
  // The parts are trimmed and empty ones leave no extra blank; in the last row a given last line
  // wins over all three parts.
  const Case cases[] = {
      {" SPRINGFIELD ", " IL", "62704 ", "", "SPRINGFIELD IL 62704"},
      {"", "IL", "62704", "", "IL 62704"},
      {"SPRINGFIELD", "", "", "", "SPRINGFIELD"},
      {"SPRINGFIELD", "IL", "62704", "MADISON WI 53703", "MADISON WI 53703"},
  };
  for (const Case& c : cases) {
    USSingleImp task;
    task.SetText(SingleText::City, c.city);
    task.SetText(SingleText::State, c.state);
    task.SetText(SingleText::ZipCode, c.zip);
    task.SetText(SingleText::LastLine, c.lastLine);
    // The lines start as "x", so the test notices if the call leaves an output alone instead of
    // emptying it.
    std::string line1 = "x", line2 = "x", lastLine;
    task.GetAddressLines(false, line1, line2, lastLine);
    EXPECT_EQ(lastLine, c.expected);
    EXPECT_EQ(line1, "");
  }
  USSingleImp task;
  task.SetText(SingleText::AddressLine1, " 100 MAIN ST ");
  EXPECT_EQ(task.GetAddressLine(), " 100 MAIN ST ");  // alone: unchanged
  task.SetText(SingleText::AddressLine2, "APT 4");
  EXPECT_EQ(task.GetAddressLine(), "100 MAIN ST\r\nAPT 4");
  task.SetText(SingleText::AddressLine1, "");
  EXPECT_EQ(task.GetAddressLine(), "APT 4");
}

// Takes the codes on both sides of each border, since a range that is off by one would show only
// there.
TEST(USSingleImpTest, ResultClassBounds) {
  struct Case {
    int code;
    bool exact, corrected, error, lastLine, multiple;
  };
  // Of note are 101 and 110, which belong to no class, and 422, an error that lies between the two
  // ranges of multiple matches.
  const Case cases[] = {
      {-1, false, false, false, false, false},  {0, true, false, false, false, false},
      {20, true, false, false, false, false},   {21, false, true, false, false, false},
      {100, false, true, false, false, false},  {101, false, false, false, false, false},
      {110, false, false, false, false, false}, {111, false, false, true, true, false},
      {215, false, false, true, true, false},   {216, false, false, true, false, false},
      {412, false, false, true, false, false},  {413, false, false, true, false, true},
      {421, false, false, true, false, true},   {422, false, false, true, false, false},
      {423, false, false, true, false, true},   {430, false, false, true, false, true},
      {431, false, false, true, false, false},  {500, false, false, true, false, false},
      {501, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(USImplementation::IsExactResultCode(c.code), c.exact) << c.code;
    EXPECT_EQ(USImplementation::IsCorrectedResultCode(c.code), c.corrected) << c.code;
    EXPECT_EQ(USImplementation::IsErrorResultCode(c.code), c.error) << c.code;
    EXPECT_EQ(USImplementation::IsLastLineErrorCode(c.code), c.lastLine) << c.code;
    EXPECT_EQ(USImplementation::IsMultipleMatchResultCode(c.code), c.multiple) << c.code;
  }
}

// Near 89.65 neighbouring floats are about 0.0000076 apart, so the stored value is off by at most
// 0.0000038. That is less than half of the fifth decimal, and the text still comes out as
// "-89.65000".
TEST(USSingleImpTest, CoordinatesHaveFiveDecimals) {
  EXPECT_EQ(USImplementation::FormatFixedFloat(40.5f), "40.50000");
  EXPECT_EQ(USImplementation::FormatFixedFloat(-89.65f), "-89.65000");
  EXPECT_EQ(USImplementation::FormatFixedFloat(0.0f), "0.00000");
}

TEST(USSingleImpTest, CountyNumberAndResultTexts) {
  USSingleImp task;
  // An empty county code counts as 0, not as an error.
  EXPECT_EQ(task.GetCountyNumber(), 0);
  task.SetText(SingleText::CountyCode, "17167");
  EXPECT_EQ(task.GetCountyNumber(), 17167);
  EXPECT_EQ(task.GetResultText(false), "");  // -1 is not in the table
  // 0x7E00 has nothing in its low nine bits, so reduced to the low bits it must give the text of
  // code 0.
  EXPECT_EQ(USSingleImp::GetResultCodeText(0, false, false), USSingleImp::GetResultCodeText(0x7E00, true, false));
  // Keeps the comparison above from passing merely because both texts are empty.
  EXPECT_FALSE(USSingleImp::GetResultCodeText(0, false, false).empty());
}

}  // namespace

namespace {
TEST(USSingleImpTest, PreparationWithoutDataFilesFails) {
  USSingleImp task;
  ASSERT_FALSE(task.SetLoadDatafiles(false).IsError());
  // Only the failure is checked, not its code.
  EXPECT_NE(task.PrepareTask(), 0);
  // A failed preparation leaves the task unprepared, so the settings guarded by CheckNotPrepared
  // can still be changed before another try.
  EXPECT_FALSE(task.IsPrepared());
}
}  // namespace
