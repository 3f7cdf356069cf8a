// A data folder of the generated z4 sample that lacks one file the
// inquiries need, through libQuorbit.so over the real engine: the bridge
// opens, the opening thread's last error and the error stream name the
// missing file, and an inquiry gets the engine's failure, not an answer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_road.h"
#include "inquiry_block.h"
#include "testing/environment.h"
#include "testing/process.h"
#include "testing/standard_streams.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace {

TEST(PartialDataFolder, AMissingFileIsNamedAndNoInquiryIsAnswered) {
  // The sample the other engine tests read: the engine keeps tables of the
  // address data it read first for the life of the process.
  testkit::TempDir dir;
  const std::string sample = dir.Join("sample");
  ASSERT_EQ(testkit::RunProgram({QUORBIT_CAS_SAMPLE, "5", "1500", "240", sample}), 0);
  const std::vector<quorbittest::RoadInquiry> inquiries =
      quorbittest::ParseRoadInquiries(testkit::ReadFile(sample + "/inquiries.txt"));
  ASSERT_FALSE(inquiries.empty());

  const struct {
    const char* file;
    std::int32_t fileCode;
    const char* fileName;     // as z4geterror and the error stream name it
    const char* diagnostics;  // the name in z4geterror's diagnostics
  } rows[] = {{"SuiteLink.cas", 7306, "SuiteLink.cas", "SuiteLink.cas"},
              {"LACSLink.cas", 7304, "LACSLink.cas", "LACSLink.cas"},
              {"DPV.cas", 237, "DPV.cas", "DPV.cas"},
              {"ELot.cas", 235, "ELot.cas", "ELot.cas"},
              {"RTS.hs9", 7314, "rts.h11 and rts.hs9", "RDI files"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const std::string folder = dir.Join(std::string("without-") + row.file);
    std::filesystem::copy(sample, folder, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(folder + "/" + row.file));

    testkit::LoadedLibrary bridge(OSTREL_LIB_QUORBIT);
    Z4OPEN_PARM open;
    std::memset(&open, 0, sizeof open);
    const char* path = folder.c_str();
    std::memcpy(reinterpret_cast<unsigned char*>(&open) + offsetof(Z4OPEN_PARM, config.address1), &path,
                sizeof path);
    open.rsvd2[Z4OPEN_RSVD2_LOGFLAG] = '0';
    testkit::StandardStreamsCapture streams;
    const int opened = bridge.Function<int(Z4OPEN_PARM*)>("z4opencfg")(&open);
    const testkit::StandardStreamsCapture::Caught caught = streams.Finish();
    ASSERT_EQ(opened, 0);
    EXPECT_EQ(caught.output, "");
    EXPECT_EQ(caught.error, "");

    Z4_ERROR error;
    std::memset(&error, 0x55, sizeof error);
    bridge.Function<int(Z4_ERROR*)>("z4geterror")(&error);
    EXPECT_EQ(error.iErrorCode, 1);
    EXPECT_EQ(error.iFileCode, row.fileCode);
    EXPECT_STREQ(error.strErrorMessage, "Error code 1  - opening a file");
    EXPECT_STREQ(error.strFileName, row.fileName);
    EXPECT_EQ(std::string(error.strDiagnostics), std::string("ERROR_FILE_OPEN - ") + row.diagnostics);

    const auto parm = quorbittest::ZeroBlock();
    quorbittest::FillInquiryBlock(*parm, inquiries.front(), false);
    EXPECT_NE(bridge.Function<int(ZIP4_PARM*)>("z4adrinq")(parm.get()), 0);
    EXPECT_EQ(quorbittest::TextOf(parm->addon), "");
    EXPECT_EQ(quorbittest::TextOf(parm->cris), "");
  }
}

}  // namespace
