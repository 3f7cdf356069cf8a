// The error record (first error wins), the diagnostic record (latest values
// win), the published error number and z4geterror.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "fresh_library.h"
#include "support/errors.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

// Each test starts from, and leaves, empty records; the readers of
// sub-engine error numbers that a test installs go with it.
class ErrorRecordsTest : public ::testing::Test {
 protected:
  // GoogleTest runs TearDown before the fixture's members are destroyed, so the readers are taken
  // out while fresh_ still exists. A reader left in place would put its number into the messages
  // of later tests.
  void TearDown() override {
    set_subengine_error_reader(Z4ERR_DPV, nullptr);
    set_subengine_error_reader(Z4ERR_SUITELINK, nullptr);
  }

  enginetest::FreshLibrary fresh_;
};
using ErrorRecord = ErrorRecordsTest;
using DiagnosticRecord = ErrorRecordsTest;

// Fills the record with 0x5A before the call, so that a byte z4geterror leaves unwritten shows up
// as wrong instead of passing for an empty field.
Z4_ERROR Fetch() {
  Z4_ERROR error;
  std::memset(&error, 0x5A, sizeof error);
  z4geterror(&error);
  return error;
}

// The diagnostic text can replace the file code the caller gave. "/data/ams/zadrfle.dat" arrives
// with FILE_AMS_DATABASE and is stored as FILE_ZADRFLE_DAT, because the name is found whatever its
// case. "/data/ams/other.bin" names no known file, so the caller's code stays. The message is then
// built from the resolved file's name; code 99 has no name and leaves the brackets empty.
TEST_F(ErrorRecord, RecognisesTheFileInTheDiagnostics) {
  struct {
    int code;
    int fileCode;
    const char* text;
    int resolvedFile;
    const char* fileName;
    const char* message;
  } const cases[] = {
      {Z4ERR_OPEN, FILE_AMS_DATABASE, "/data/ams/zadrfle.dat", FILE_ZADRFLE_DAT, "ZADRFLE.DAT",
       "Open Failure: [ZADRFLE.DAT]"},
      {Z4ERR_OPEN, FILE_AMS_DATABASE, "/data/ams/other.bin", FILE_AMS_DATABASE, "AMS DATABASE",
       "Open Failure: [AMS DATABASE]"},
      {Z4ERR_READ, FILE_AMS_DATABASE, "C:\\AMS\\Ctystate.Ndx", FILE_CTYSTATE_NDX, "CTYSTATE.NDX",
       "Read Failure: [CTYSTATE.NDX]"},
      // Names written in mixed case can never occur in the upper-cased text.
      {Z4ERR_FIND, FILE_AMS_DATABASE, "lacs link suitelink", FILE_AMS_DATABASE, "AMS DATABASE",
       "Find Failure: [AMS DATABASE]"},
      // Earlier codes win: DPV (17) is found before the out-of-range list (21).
      {Z4ERR_OPEN, FILE_AMS_DATABASE, "out of range alias dpv", FILE_DPV, "DPV", "Open Failure: [DPV]"},
      {Z4ERR_OUT_OF_SYNC, FILE_AMS_DATABASE, nullptr, FILE_AMS_DATABASE, "AMS DATABASE",
       "Files Out of Sync: [AMS DATABASE]"},
      {Z4ERR_COMPATIBILITY, FILE_ELTRVFLE_NDX, "eltrvfle", FILE_ELTRVFLE_NDX, "ELTRVFLE.NDX",
       "Compatibility Error: [ELTRVFLE.NDX]"},
      {Z4ERR_GEOLOCATOR, FILE_GEOLOCATOR, "Missing GEO Library", FILE_GEOLOCATOR, "GEO Locator",
       "GEO Locator Error: [GEO Locator]"},
      {Z4ERR_OPEN, 99, "x", 99, "", "Open Failure: []"},
  };
  // Each row needs an empty record first, since a second error would be refused with -2 and the
  // row would read the previous row's values.
  for (const auto& c : cases) {
    clear_last_error();
    ASSERT_EQ(set_last_error(c.code, c.fileCode, c.text), 0) << c.message;
    const Z4_ERROR error = Fetch();
    EXPECT_EQ(error.iErrorCode, c.code) << c.message;
    EXPECT_EQ(error.iFileCode, c.resolvedFile) << c.message;
    EXPECT_STREQ(error.strFileName, c.fileName) << c.message;
    EXPECT_STREQ(error.strErrorMessage, c.message);
    // A null diagnostic text is stored as an empty string, not refused.
    EXPECT_STREQ(error.strDiagnostics, c.text != nullptr ? c.text : "") << c.message;
  }
}

// The refused second error returns -2 and must leave code, file and text of the first untouched.
// Only after clear_last_error is the same call accepted with 0.
TEST_F(ErrorRecord, FirstErrorWinsUntilCleared) {
  ASSERT_EQ(set_last_error(Z4ERR_OPEN, FILE_EWS_TXT, "/data/ews.txt"), 0);
  EXPECT_EQ(set_last_error(Z4ERR_READ, FILE_DPV, "other"), -2);
  Z4_ERROR error = Fetch();
  EXPECT_EQ(error.iErrorCode, Z4ERR_OPEN);
  EXPECT_EQ(error.iFileCode, FILE_EWS_TXT);
  EXPECT_STREQ(error.strDiagnostics, "/data/ews.txt");
  clear_last_error();
  error = Fetch();
  // Comparing all bytes with a zeroed record shows that clearing wipes the text fields to their
  // ends, not just their first characters.
  const Z4_ERROR zero{};
  EXPECT_EQ(std::memcmp(&error, &zero, sizeof error), 0);
  EXPECT_EQ(set_last_error(Z4ERR_READ, FILE_DPV, "other"), 0);
}

// 0 and 15 lie just outside the accepted range. A refused code stores nothing, so the rounds need
// no clearing between them.
TEST_F(ErrorRecord, RefusesCodesOutsideOneToFourteen) {
  for (int code : {0, 15, -1}) {
    EXPECT_EQ(set_last_error(code, FILE_DPV, "x"), -1) << code;
    EXPECT_EQ(last_error_record().iErrorCode, 0) << code;
  }
}

// These codes are within range, so they are recorded with file name and diagnostics although the
// message stays empty. An empty message therefore does not mean an empty record; the error code
// decides that.
TEST_F(ErrorRecord, AcceptsCodesWithoutAMessageOfTheirOwn) {
  for (int code : {5, 7, 8}) {
    clear_last_error();
    EXPECT_EQ(set_last_error(code, FILE_ZADRFLE_DAT, "x"), 0) << code;
    EXPECT_EQ(last_error_record().iErrorCode, code);
    EXPECT_STREQ(last_error_record().strFileName, "ZADRFLE.DAT");
    EXPECT_STREQ(last_error_record().strDiagnostics, "x");
    EXPECT_STREQ(last_error_record().strErrorMessage, "");
  }
}

// The two numbers differ, so the number in the brackets shows which reader was asked.
int DpvErrorNumber() { return 105; }
int SuiteLinkErrorNumber() { return 7; }

// For these errors the brackets hold the number from the reader installed for that code, not the
// file name. The reader must be in place before set_last_error, which builds the message. No
// reader is installed here for the abbreviated street error, and its number reads 0.
TEST_F(ErrorRecord, SubengineErrorsCarryTheEngineNumber) {
  set_subengine_error_reader(Z4ERR_DPV, DpvErrorNumber);
  ASSERT_EQ(set_last_error(Z4ERR_DPV, FILE_DPV, "DPV could not be opened"), 0);
  EXPECT_STREQ(last_error_record().strErrorMessage, "DPV Error - Check DPV Error Code: [105]");
  EXPECT_STREQ(last_error_record().strFileName, "DPV");

  clear_last_error();
  set_subengine_error_reader(Z4ERR_SUITELINK, SuiteLinkErrorNumber);
  ASSERT_EQ(set_last_error(Z4ERR_SUITELINK, FILE_SUITELINK, nullptr), 0);
  EXPECT_STREQ(last_error_record().strErrorMessage, "SUITELink Error - Check SUITELink Error Code: [7]");

  // Clearing empties the record only; the readers installed above stay until TearDown.
  clear_last_error();
  ASSERT_EQ(set_last_error(Z4ERR_ABBR_STREET, FILE_ABBR_STREET, nullptr), 0);
  EXPECT_STREQ(last_error_record().strErrorMessage, "Abbreviated Street Error - Check ABS Error Code: [0]");
  EXPECT_STREQ(last_error_record().strFileName, "AbbrStreet");
}

// 400 characters are cut to 300, and the field still ends in a terminator, since it is read back
// as a C string. The long text leaves the message as it would be otherwise.
TEST_F(ErrorRecord, CutsTextsToTheirFields) {
  const std::string longText(400, 'q');
  ASSERT_EQ(set_last_error(Z4ERR_MEMORY, FILE_AMS_LIBRARY, longText.c_str()), 0);
  const Z4_ERROR error = Fetch();
  EXPECT_EQ(std::string(error.strDiagnostics), std::string(300, 'q'));
  EXPECT_STREQ(error.strErrorMessage, "Memory Error: [AMS LIBRARY]");
}

TEST_F(ErrorRecord, PublishesTheErrorNumber) {
  // Cleared first, so that the 117 checked below cannot be left over from an earlier call.
  errno = 0;
  ASSERT_EQ(set_last_error(Z4ERR_OPEN, FILE_DPV, nullptr), 0);
  EXPECT_EQ(publish_error_number(), 0);
  EXPECT_EQ(errno, 117);
}

// Both functions return the error code as well as copying the record. A null pointer skips the
// copy and still gives the code.
TEST_F(ErrorRecord, GetErrorAndItsTwinCopyTheWholeRecord) {
  ASSERT_EQ(set_last_error(Z4ERR_WRITE, FILE_ZIP5FLE_DAT, "zip5"), 0);
  Z4_ERROR viaStd;
  std::memset(&viaStd, 0x5A, sizeof viaStd);
  EXPECT_EQ(z4geterrorSTD(&viaStd), Z4ERR_WRITE);
  EXPECT_EQ(std::memcmp(&viaStd, &last_error_record(), sizeof viaStd), 0);
  EXPECT_EQ(z4geterror(nullptr), Z4ERR_WRITE);
  // Reading does not clear.
  EXPECT_EQ(Fetch().iErrorCode, Z4ERR_WRITE);
}

// The calls build on each other: a value marked DIAG_NOT_GIVEN keeps what the calls before it
// stored, so the order of the steps matters.
TEST_F(DiagnosticRecord, KeepsTheLatestValues) {
  DIAGNOSTIC_BLOCK block;
  EXPECT_EQ(diagnostic_recorded(&block), 0);

  set_diagnostic(30, DIAG_NOT_GIVEN, 7, 9, 1234);
  ASSERT_EQ(diagnostic_recorded(&block), 1);
  EXPECT_EQ(block.cls, 0);       // outside 0-21
  EXPECT_EQ(block.hint, 0);      // not given on the first call
  EXPECT_EQ(block.severity, 1);  // neither 1 nor 2 on the first call
  EXPECT_EQ(block.module, 9);
  EXPECT_EQ(block.location, 1234);

  // The location 55 is dropped because no module comes with it; the pair 9 and 1234 from the first
  // call stays together.
  set_diagnostic(6, 2, 2, DIAG_NOT_GIVEN, 55);
  ASSERT_EQ(diagnostic_recorded(&block), 1);
  EXPECT_EQ(block.cls, 6);
  EXPECT_EQ(block.hint, 2);
  EXPECT_EQ(block.severity, 2);
  EXPECT_EQ(block.module, 9);       // kept
  EXPECT_EQ(block.location, 1234);  // travels with the module
  // Hint 9 and module 40 are out of range and become 0, yet the module counts as given, so its
  // location 3 is taken. Severity 0 is neither 1 nor 2; on a record that already has a severity it
  // changes nothing, and the 2 stays.
  set_diagnostic(DIAG_NOT_GIVEN, 9, 0, 40, 3);
  ASSERT_EQ(diagnostic_recorded(&block), 1);
  EXPECT_EQ(block.hint, 0);
  EXPECT_EQ(block.module, 0);
  EXPECT_EQ(block.location, 3);
  EXPECT_EQ(block.severity, 2);
  const std::uint8_t zeros[72] = {};
  EXPECT_EQ(std::memcmp(block.reserved, zeros, sizeof zeros), 0);

  // With a null block the call only answers whether something is recorded.
  EXPECT_EQ(diagnostic_recorded(nullptr), 1);
  // DIAG_CLEAR in the place of the class empties the record; the other arguments are ignored.
  set_diagnostic(DIAG_CLEAR, 0, 0, 0, 0);
  EXPECT_EQ(diagnostic_recorded(&block), 0);
  // Severity alone records nothing.
  set_diagnostic(DIAG_NOT_GIVEN, DIAG_NOT_GIVEN, 2, DIAG_NOT_GIVEN, 0);
  EXPECT_EQ(diagnostic_recorded(nullptr), 0);
}

// Numbers outside a table give an empty string and not null, so the result can be printed without
// a check. Class 21 is the last one, 22 the first beyond it.
TEST_F(DiagnosticRecord, NamesItsNumbers) {
  EXPECT_STREQ(diagnostic_class_text(4), "Unable to open file.");
  EXPECT_STREQ(diagnostic_class_text(21), "Problem accessing file control table.");
  EXPECT_STREQ(diagnostic_hint_text(3), "Increase available system memory and retry.");
  EXPECT_STREQ(diagnostic_module_name(9), "Z4FPADDR");
  EXPECT_STREQ(diagnostic_module_name(23), "LACSLINK");
  EXPECT_STREQ(diagnostic_class_text(22), "");
  EXPECT_STREQ(diagnostic_module_name(-1), "");
}

}  // namespace
}  // namespace zemmitt
