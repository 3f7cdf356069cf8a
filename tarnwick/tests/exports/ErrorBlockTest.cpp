// The last failure of the directory layer as z4geterror hands it out: the
// copied texts, the definition lines of the error and file codes, the cut at
// 300 characters of diagnostics and the memory error's published number.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "database/open/directory_errors.h"
#include "database/open/directory_interface.h"

namespace {

const std::string kNoMemLine =
    "Error Code definition from zip4.h: #define ERROR_NO_MEM 10   /*Error allocating memory for file */\n";
const std::string kOpenLine =
    "Error Code definition from zip4.h: #define ERROR_FILE_OPEN 1   /*Error opening a file */\n";
const std::string kSyncLine =
    "Error Code definition from zip4.h: #define ERROR_FILE_SYNC 6   /*AMS Database files are out of sync */ "
    "because the wrong cycle was provided\n";
const std::string kDpvFileLine = "File Code definition from zip4.h: #define FILE_ID_DPV 17";
const std::string kDirectoryFileLine = "File Code definition from zip4.h: #define FILE_ID_ZADRFLE 2   /*zadrfle.dat */";
const std::string kSuiteLinkFileLine = "File Code definition from zip4.h: #define FILE_ID_SLK 19 // Added by DNX";
const std::string kCityStateFileLine = "File Code definition from zip4.h: #define FILE_ID_CTYSTATE      4";

// Sets the process-wide record for a case and puts it back afterwards.
class ErrorBlockTest : public ::testing::Test {
 protected:
  ErrorBlockTest() : savedState_(directoryErrorState), savedText_(DatabaseErrorText) {}
  ~ErrorBlockTest() override {
    directoryErrorState = savedState_;
    DatabaseErrorText = savedText_;
  }

  static void SetRecord(std::int32_t code, std::int32_t fileCode, const std::string& diagnostic,
                        const std::string& fileName = "", const std::string& message = "") {
    directoryErrorState.errorKind = code;
    directoryErrorState.fileCode = fileCode;
    directoryErrorState.diagnostic = diagnostic;
    directoryErrorState.fileName = fileName;
    DatabaseErrorText = message;
  }

  // The block as a host gets it, over a block full of other bytes.
  static Z4_ERROR Read() {
    Z4_ERROR block;
    std::memset(&block, 'x', sizeof block);
    EXPECT_EQ(z4geterror(&block), 0);
    return block;
  }

 private:
  DirectoryErrorState savedState_;
  std::string savedText_;
};

TEST_F(ErrorBlockTest, NoFailureGivesABlockOfZeros) {
  SetRecord(0, 0, "");
  const Z4_ERROR block = Read();
  const Z4_ERROR zeros{};
  EXPECT_EQ(std::memcmp(&block, &zeros, sizeof block), 0);
}

TEST_F(ErrorBlockTest, DefinitionLinesFollowTheDiagnosticsWithinThreeHundredCharacters) {
  const std::string path = "Full File Pathname: /data/dpv/dph.hsa\n";
  const std::string long290(290, 'd');
  struct Case {
    std::int32_t code;
    std::int32_t fileCode;
    std::string diagnostic;
    std::int32_t reportedCode;
    std::string diagnostics;
  };
  const Case cases[] = {
      // The memory error is published as 10, its line and the file's follow.
      {8, 17, path, 10, path + kNoMemLine + kDpvFileLine},
      // An error code without a line: the file's line only.
      {3, 2, "", 3, kDirectoryFileLine},
      {1, 19, "", 1, kOpenLine + kSuiteLinkFileLine},
      {6, 4, path, 6, path + kSyncLine + kCityStateFileLine},
      // File codes without a line add nothing.
      {1, 14, path, 1, path + kOpenLine},
      {1, 0, "", 1, kOpenLine},
      {2, 20, "", 2, "Error Code definition from zip4.h: #define ERROR_FILE_READ 2   /*Error reading a file */\n"},
      // 290 characters leave room for ten of the error line and none of the file line.
      {4, 2, long290, 4, long290 + "Error Code"},
      {8, 17, std::string(300, 'e'), 10, std::string(300, 'e')},
  };
  for (const Case& c : cases) {
    SetRecord(c.code, c.fileCode, c.diagnostic);
    const Z4_ERROR block = Read();
    EXPECT_EQ(block.iErrorCode, c.reportedCode) << c.code;
    EXPECT_EQ(block.iFileCode, c.fileCode) << c.code;
    EXPECT_EQ(std::string(block.strDiagnostics), c.diagnostics) << c.code << " " << c.fileCode;
    EXPECT_EQ(block.strDiagnostics[300], '\0');
  }
}

TEST_F(ErrorBlockTest, TheTextsAreCopiedWithinTheirFieldsAndKeptWhenTheCodeIsCleared) {
  const std::string message(150, 'm');
  SetRecord(2, 2, "Full File Pathname: /data/zip4/out.ndx\n", "out.ndx", message);
  Z4_ERROR block = Read();
  EXPECT_EQ(std::string(block.strFileName), "out.ndx");
  EXPECT_EQ(std::string(block.strErrorMessage), message.substr(0, 100));
  EXPECT_EQ(block.strErrorMessage[100], '\0');

  // A lookup cleared the code: the texts stay, no line is added.
  directoryErrorState.errorKind = 0;
  block = Read();
  EXPECT_EQ(block.iErrorCode, 0);
  EXPECT_EQ(block.iFileCode, 2);
  EXPECT_EQ(std::string(block.strFileName), "out.ndx");
  EXPECT_EQ(std::string(block.strDiagnostics), "Full File Pathname: /data/zip4/out.ndx\n");

  // Reading does not clear the record.
  EXPECT_EQ(vqm::DirectoryInterface::ErrorFileCode(), 2);
  EXPECT_EQ(vqm::DirectoryInterface::ErrorMessage(), message);
}

TEST_F(ErrorBlockTest, ANullBlockIsAnsweredWithZero) { EXPECT_EQ(z4geterror(nullptr), 0); }

}  // namespace
