// The last error as z4geterror describes it: mapped codes, file names and
// the limits of the block's texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "last_error.h"

namespace {

// Only some recorded codes are translated: 0x8004040D is reported as 1 and a recorded 1 as 4,
// while 6, 7, 11, 12, 3 and -4 stay as they are. The file code is passed through unchanged and
// picks the file name, except when there is no error. Codes without a message, such as 3, still
// put the file name in the diagnostics.
TEST(LastErrorDescription, MapsRecordedCodesAndFileCodes) {
  struct Case {
    std::int32_t code;
    std::int32_t fileCode;
    std::int32_t reported;
    std::string message;
    std::string fileName;
    std::string diagnostics;
  } cases[] = {
      {0, 0, 0, "", "", ""},
      {0, 233, 0, "", "", ""},  // no error: no file name
      {static_cast<std::int32_t>(0x8004040Du), 233, 1, "Error code 1  - opening a file", "Address.cas",
       "ERROR_FILE_OPEN - Address.cas "},
      {static_cast<std::int32_t>(0x800404D7u), 237, 2, "Error code 2  - reading a file", "DPV.cas",
       "ERROR_FILE_READ - DPV.cas"},
      {1, 1, 4, "Error code 4 - finding a file", "z4config.dat", "ERROR_FILE_FIND - z4config.dat"},
      {6, 7316, 6, "Error code 6 - Tolvane Database files are out of sync", "EWS.cas", "ERROR_FILE_SYNC - EWS.cas"},
      {11, 0, 11, "Error code 11 - loading Tolvane library", "", "ERROR_PREPAREFAIL - "},
      {12, 7308, 12, "Error code 12 - when trying to prepare Tolvane library", "Geocode.cas",
       "ERROR_PREPAREFAIL - Geocode.cas"},
      {7, 7314, 7, "", "rts.h11 and rts.hs9", "RDI files"},
      {-4, 7294, -4, "", "", ""},
      {-4, 7304, -4, "", "LACSLink.cas", "LACSLink.cas"},
      {3, 7306, 3, "", "SuiteLink.cas", "SuiteLink.cas"},
      {3, 235, 3, "", "ELot.cas", "ELot.cas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + "/" + std::to_string(c.fileCode));
    Z4_ERROR out;
    // The 'x' fill makes bytes that the description fails to write show up, both in the texts and
    // in the last byte of the fields checked below.
    std::memset(&out, 'x', sizeof out);
    quorbit::DescribeLastError(c.code, c.fileCode, "", out);
    EXPECT_EQ(out.iErrorCode, c.reported);
    EXPECT_EQ(out.iFileCode, c.fileCode);
    EXPECT_EQ(std::string(out.strErrorMessage), c.message);
    EXPECT_EQ(std::string(out.strFileName), c.fileName);
    EXPECT_EQ(std::string(out.strDiagnostics), c.diagnostics);
    // Every byte past the texts is cleared.
    EXPECT_EQ(out.strErrorMessage[sizeof out.strErrorMessage - 1], '\0');
    EXPECT_EQ(out.strDiagnostics[sizeof out.strDiagnostics - 1], '\0');
  }
}

// The added text is cut, not dropped: 295 characters leave room for five of "ERROR_FILE_OPEN -
// Address.cas ", which gives 300 characters before the terminator. The file name has its own field
// and is not shortened.
TEST(LastErrorDescription, DiagnosticsStayWithinTheirField) {
  // Left uninitialised, so reading the texts as C strings relies on the description writing their
  // terminators.
  Z4_ERROR out;
  std::string diagnostics(295, 'd');
  quorbit::DescribeLastError(static_cast<std::int32_t>(0x8004040Du), 233, diagnostics, out);
  std::string text(out.strDiagnostics);
  EXPECT_EQ(text.size(), 300u);
  EXPECT_EQ(text, diagnostics + "ERROR");
  EXPECT_STREQ(out.strFileName, "Address.cas");
}

}  // namespace
