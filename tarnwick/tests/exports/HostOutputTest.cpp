// What the built library leaves on a host's side besides its answers: its
// standard output and standard error stay empty whatever the calls answer,
// and its error logs go into the folder of the log file that dnx_log.ini
// names, never into the host's working folder on their own. Each case
// loads the library in a process of its own (the logger reads its
// configuration once per process), in a working folder of its own.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstring>
#include <string>
#include <vector>

#include "library_log.h"
#include "opened_inquiry_library.h"
#include "testing/environment.h"
#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"
#include "testing/standard_streams.h"
#include "testing/tempdir.h"

namespace tarnwicktest {
namespace {

class HostOutputTest : public ::testing::Test {
 protected:
  HostOutputTest()
      : sample_(testkit::WriteTarnwickSample(data_, "data", testkit::SampleDescriptionFor(7, 3000, 150))),
        address1_(sample_.folders.directory + "/"),
        dpv_(sample_.folders.dpv + "/"),
        lacsLink_(sample_.folders.lacsLink + "/"),
        missing_(data_.Join("missing") + "/"),
        working_(work_.path()) {}

  // The sample's block: DPV, LACSLink and SuiteLink on, the DPV tables in
  // memory.
  Z4OPEN_PARM Block() const {
    Z4OPEN_PARM parm;
    std::memset(&parm, 0, sizeof parm);
    parm.config.address1 = address1_.c_str();
    parm.config.dpvpath = dpv_.c_str();
    parm.config.llkpath = lacsLink_.c_str();
    parm.config.stelnkpath = sample_.folders.suiteLink.c_str();
    parm.config.ewspath = sample_.folders.ewsFolder.c_str();
    parm.ewsflag = 'N';
    parm.elotflag = 'N';
    parm.llkflag = 'Y';
    parm.dpvflag = 'Y';
    parm.rsvd2[Z4OPEN_RSVD2_TWSTELNK] = 'M';
    parm.rsvd2[Z4OPEN_RSVD2_TWDPVMEMORY] = '2';
    return parm;
  }

  // An open whose DPV folder holds no tables: it fails with 1, which
  // writes error.txt, the DPV start's line and the directory's line.
  int OpenWithoutDpvTables(const testkit::LoadedLibrary& library) const {
    Z4OPEN_PARM parm = Block();
    parm.config.dpvpath = missing_.c_str();
    const int answer = library.Function<int(Z4OPEN_PARM*)>("z4opencfg")(&parm);
    library.Function<int()>("z4close")();
    return answer;
  }

  static Z4_ERROR LastError(const testkit::LoadedLibrary& library) {
    Z4_ERROR error;
    std::memset(&error, 0, sizeof error);
    library.Function<int(Z4_ERROR*)>("z4geterror")(&error);
    return error;
  }

  testkit::PrivateTemp temp_;
  testkit::TempDir data_;
  testkit::TarnwickSample sample_;
  std::string address1_, dpv_, lacsLink_, missing_;
  testkit::TempDir work_;
  testkit::ScopedWorkingDirectory working_;
};

// Failing and succeeding calls of every kind, before an open, after a
// failed one, over the open sample and after the close.
TEST_F(HostOutputTest, NoCallWritesToTheHostsStandardStreams) {
  testkit::StandardStreamsCapture streams;
  {
    const testkit::LoadedLibrary library(OSTREL_LIB_TARNWICK);
    const auto inquire = library.Function<int(ZIP4_PARM*)>("z4adrinq");
    const auto crossReference = library.Function<int(ZIP4_PARM*)>("z4xrfinq");
    const auto browse = library.Function<int(ADDR_REC*, char*)>("z4adrget");
    const auto city = library.Function<int(CITY_BLOCK*, const char*)>("z4ctyget");
    const auto open = library.Function<int(Z4OPEN_PARM*)>("z4opencfg");
    const auto close = library.Function<int()>("z4close");
    std::vector<int> answers;
    ZIP4_PARM parm = InquiryBlockOf(sample_.inquiries.front());
    ADDR_REC record{};
    CITY_BLOCK block{};
    char key[8] = "xxxxxx";
    // Before any open: the directory is not loaded.
    answers.push_back(inquire(&parm));
    answers.push_back(browse(&record, key));
    answers.push_back(city(&block, "15201"));
    answers.push_back(OpenWithoutDpvTables(library));
    Z4OPEN_PARM good = Block();
    answers.push_back(open(&good));
    for (const testkit::SampleInquiry& q : sample_.inquiries) {
      ZIP4_PARM each = InquiryBlockOf(q);
      inquire(&each);
    }
    ZIP4_PARM unknown{};
    std::memcpy(unknown.iadl1, "00001-0001", 10);
    answers.push_back(crossReference(&unknown));
    std::strcpy(key, "xxxxxx");
    answers.push_back(browse(&record, key));
    answers.push_back(close());
    answers.push_back(inquire(&parm));
    // The sample carries no cross-reference data and no finance index.
    EXPECT_EQ(answers, (std::vector<int>{2, 2, 2, 1, 0, 21, 1, 0, 2}));
  }
  const testkit::StandardStreamsCapture::Caught caught = streams.Finish();
  EXPECT_EQ(caught.output, "");
  EXPECT_EQ(caught.error, "");
}

// Without a log file named, a failed open writes no file anywhere the
// host would look; the host reads why through z4geterror.
TEST_F(HostOutputTest, WithoutALogFolderAFailedOpenWritesNoFile) {
  const testkit::LoadedLibrary library(OSTREL_LIB_TARNWICK);
  EXPECT_EQ(OpenWithoutDpvTables(library), 1);
  EXPECT_EQ(testkit::ListDir(work_.path()), std::vector<std::string>{});
  EXPECT_EQ(LastError(library).iFileCode, 17);
}

// A log file named in another folder takes the error logs beside it; the
// working folder keeps only the configuration.
TEST_F(HostOutputTest, TheErrorLogsGoIntoTheFolderOfTheNamedLogFile) {
  const testkit::TempDir logs;
  work_.WriteFile("dnx_log.ini", "OPEN " + logs.Join("dnx_log.txt") + "\n");
  const testkit::LoadedLibrary library(OSTREL_LIB_TARNWICK);
  EXPECT_EQ(OpenWithoutDpvTables(library), 1);
  EXPECT_EQ(testkit::ListDir(work_.path()), std::vector<std::string>{"dnx_log.ini"});
  EXPECT_EQ(testkit::ListDir(logs.path()),
            (std::vector<std::string>{"ErrorLogDirectory.txt", "ErrorLogDpv.txt", "dnx_log.txt", "error.txt"}));
  EXPECT_EQ(testkit::ReadFile(logs.Join("ErrorLogDpv.txt")), "Error - Could not find dpv files\n");
  EXPECT_EQ(testkit::ReadFile(logs.Join("ErrorLogDirectory.txt")), "DPV files: ERROR\n");
  EXPECT_EQ(testkit::ReadFile(logs.Join("error.txt")).rfind(sample_.folders.directory + ",7\n", 0), 0u)
      << testkit::ReadFile(logs.Join("error.txt"));
  EXPECT_EQ(LastError(library).iFileCode, 17);
}

// A bare file name puts the log, and with it the error logs, into the
// working folder: that is then what the settings say.
TEST_F(HostOutputTest, ABareLogFileNameKeepsTheErrorLogsInTheWorkingFolder) {
  work_.WriteFile("dnx_log.ini", "OPEN dnx_log.txt\n");
  const testkit::LoadedLibrary library(OSTREL_LIB_TARNWICK);
  EXPECT_EQ(OpenWithoutDpvTables(library), 1);
  EXPECT_EQ(testkit::ListDir(work_.path()), (std::vector<std::string>{"ErrorLogDirectory.txt", "ErrorLogDpv.txt",
                                                                      "dnx_log.ini", "dnx_log.txt", "error.txt"}));
}

}  // namespace
}  // namespace tarnwicktest
