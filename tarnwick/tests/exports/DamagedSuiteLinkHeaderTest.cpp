// A SuiteLink translation file whose signed header is not the DPV data's
// (another date): SuiteLink does not start, the open fails, and the check
// marks the DPV files not valid, as it does for a DPV table; the log names
// the file. The DPV files are valid again once the failed open is closed.
#include <gtest/gtest.h>

#include <string>

#include "addons/dpv/data_set_checks.h"
#include "library_log.h"
#include "opened_inquiry_library.h"
#include "tarnwick/tarnwick.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace tarnwicktest {
namespace {

// The translation file behind a header of the SHA-1 form dated 1999-01-01.
void DateTheTranslationHeaderElsewhere(testkit::DirectoryDescription& d) {
  testkit::ByteVector& lcd = d.rawFiles.at("suitelink/lcd");
  const std::string header = std::string("ZAWK KORVEN+TASH") + "19990101";
  lcd.insert(lcd.begin(), header.begin(), header.end());
}

std::string DirectoryErrorLogText() { return ErrorLogText(kDirectoryErrorLogName); }

TEST(DamagedSuiteLinkHeaderTest, ATranslationHeaderOfAnotherDateFailsTheOpenAndMarksTheDpvFilesNotValid) {
  {
    testing::internal::CaptureStdout();
    OpenedInquiryLibrary library({.interfaces = 1,
                                  .poBoxZones = {},
                                  .dpv = true,
                                  .editDirectory = DateTheTranslationHeaderElsewhere});
    const bool validAfterOpen = dpv::DpvFilesValid.load();
    const std::string log = DirectoryErrorLogText();
    testing::internal::GetCapturedStdout();
    EXPECT_NE(library.OpenCode(), 0);
    EXPECT_FALSE(validAfterOpen);
    EXPECT_NE(log.find("DPV Error - AreFilesValid (lcd)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Suite link files"), std::string::npos) << log;
  }
  EXPECT_TRUE(dpv::DpvFilesValid.load());
  // The same sample without the damage opens with its DPV tables.
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  EXPECT_TRUE(dpv::DpvFilesValid.load());
}

}  // namespace
}  // namespace tarnwicktest
