// The batch mode of address_check called as the program calls it, on the
// engine library opened with dlopen and the sample data set: blocks with
// damaged records, clean files, and data folders given relative to the
// working folder or lacking files.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "batch_mode.h"
#include "testing/corpus_lot_rdi.h"
#include "testing/environment.h"
#include "testing/sample_data_set.h"
#include "testing/tempdir.h"

namespace {

// The library stays loaded while the program runs and keeps the word table
// of the first Address.cas it opens, so every case writes the same set.
constexpr std::size_t kStreets = 20;

// Lines replaced by damaged records, by line number.
using Damage = std::map<std::size_t, std::string>;

struct BatchRun {
  int result = -1;
  std::string errors;
  std::vector<std::string> output;
};

class BatchModeTest : public ::testing::Test {
 protected:
  BatchModeTest() : library_(::dlopen(OSTREL_LIB_TOLVANE, RTLD_NOW | RTLD_LOCAL)) {
    folder_ = dir_.MakeDir("data");
    set_ = testkit::WriteSampleDataSet(folder_, kStreets);
  }
  ~BatchModeTest() override {
    if (library_ != nullptr) ::dlclose(library_);
  }

  // count records "r<n>" with the addresses of the sample set in turn; a
  // line the damage names holds the text given there instead.
  std::string Records(std::size_t count, const Damage& damaged = {}) const {
    std::string text;
    for (std::size_t line = 1; line <= count; ++line) {
      const auto found = damaged.find(line);
      if (found != damaged.end()) {
        text += found->second + "\n";
        continue;
      }
      const auto& address = set_.corpus.addresses[line % set_.corpus.addresses.size()];
      text += "r" + std::to_string(line) + "\t" + address.line1 + "\t" + address.line2 + "\t" + address.lastLine + "\n";
    }
    return text;
  }

  BatchRun Run(const std::string& records, const std::string& dataFolder,
              const std::string& outputFields = BatchOptions().outputFields) {
    BatchOptions options;
    options.outputFields = outputFields;
    options.input = dir_.WriteFile("in.txt", records);
    options.output = dir_.Join("out.txt");
    std::filesystem::remove(options.output);
    BatchRun run;
    ::testing::internal::CaptureStderr();
    run.result = RunBatch(library_, dataFolder, options);
    run.errors = ::testing::internal::GetCapturedStderr();
    if (testkit::FileExists(options.output)) {
      const std::string text = testkit::ReadFile(options.output);
      for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        run.output.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
      }
    }
    return run;
  }

  // The record ids ("r<n>") of the output in order.
  static std::vector<std::string> Ids(const BatchRun& run) {
    std::vector<std::string> ids;
    for (const std::string& record : run.output) ids.push_back(record.substr(0, record.find('\t')));
    return ids;
  }

  testkit::IsolatedSystem system_;
  testkit::TempDir dir_;
  std::string folder_;
  testkit::SampleDataSet set_;
  void* library_;
};

TEST_F(BatchModeTest, DamagedRecordsAreNamedByLineAndEveryGoodRecordIsWritten) {
  ASSERT_NE(library_, nullptr);
  // One damaged record in each block of 1,000.
  const Damage damaged = {
      {500, "r500\t151 MAIN ST\tSPRINGFIELD IL 62704"}, {1500, ""}, {2999, "r2999\ta\tb\tc\td"}};
  const BatchRun run = Run(Records(3000, damaged), folder_);
  EXPECT_EQ(run.result, 1);
  std::vector<std::string> expected;
  for (std::size_t line = 1; line <= 3000; ++line) {
    if (damaged.count(line) == 0) expected.push_back("r" + std::to_string(line));
  }
  EXPECT_EQ(Ids(run), expected);
  EXPECT_NE(run.errors.find("line 500: 4 input fields were expected, but 3 fields were found. (error type 2)\n"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("line 1500: 4 input fields were expected, but 1 fields were found. (error type 2)\n"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("line 2999: 4 input fields were expected, but 5 fields were found. (error type 2)\n"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("3 of 3000 records were refused"), std::string::npos) << run.errors;
}

// A clean file runs whole, whether the data folder is given in full or
// relative to the working folder.
TEST_F(BatchModeTest, ACleanFileIsWrittenWholeFromAFullOrRelativeDataFolder) {
  ASSERT_NE(library_, nullptr);
  const testkit::ScopedWorkingDirectory working(dir_.path());
  for (const std::string& data : {folder_, std::string("data"), std::string("./data/")}) {
    SCOPED_TRACE(data);
    const BatchRun run = Run(Records(1001), data);
    EXPECT_EQ(run.result, 0) << run.errors;
    EXPECT_EQ(run.output.size(), 1001u);
    EXPECT_EQ(run.errors, "");
  }
}

// A folder of the user's that lacks a file the batch needs is named with
// what it lacks; its files stay as they were.
TEST_F(BatchModeTest, AFolderLackingAFileOfTheBatchNamesIt) {
  ASSERT_NE(library_, nullptr);
  std::filesystem::remove(folder_ + "/SuiteLink.cas");
  const BatchRun run = Run(Records(3), folder_);
  EXPECT_EQ(run.result, 2);
  EXPECT_NE(run.errors.find(folder_ + " lacks SuiteLink.cas"), std::string::npos) << run.errors;
}

// The products the data folder holds can be asked for: the LOT number with
// ELot.cas, the residence flag with the RDI files. A field whose files the
// folder lacks is named, with what it lacks, before the batch runs.
TEST_F(BatchModeTest, TheProductsOfTheFolderCanBeAskedForAndAFieldWithoutItsFilesIsNamed) {
  ASSERT_NE(library_, nullptr);
  const std::string outputs = "FLD_RECORD_ID,FLD_ZIPCODE,FLD_LOT_NUMBER,FLD_IS_RESIDENCE";
  const std::string records = "r1\t151 MAIN ST\t\tSPRINGFIELD IL 62704\n";
  struct Case {
    const char* name;
    const char* removed;  // a file taken from the folder, or none
    int result;
    const char* written;  // the output record, or none
    const char* message;  // on standard error
  };
  const Case cases[] = {
      {"both products", nullptr, 0, "r1\t62704-1002\tA1002\t0", ""},
      {"no ELot.cas", "ELot.cas", 2, nullptr, "FLD_LOT_NUMBER needs ELot.cas, which "},
      {"no RTS.hs9", "RTS.hs9", 2, nullptr, "FLD_IS_RESIDENCE needs RTS.hs9 and RTS.hs11, which "},
      {"no RTS.hs11", "RTS.hs11", 2, nullptr, "FLD_IS_RESIDENCE needs RTS.hs9 and RTS.hs11, which "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::WriteCorpusLotAndRdi(dir_, "data", set_.corpus, {"627041002"});
    if (c.removed != nullptr) std::filesystem::remove(folder_ + "/" + c.removed);
    const BatchRun run = Run(records, folder_, outputs);
    EXPECT_EQ(run.result, c.result) << run.errors;
    if (c.written != nullptr) {
      EXPECT_EQ(run.output, std::vector<std::string>{c.written});
    } else {
      EXPECT_TRUE(run.output.empty());
    }
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    if (c.removed != nullptr) {
      EXPECT_NE(run.errors.find(folder_ + " lacks"), std::string::npos) << run.errors;
    }
  }
}

}  // namespace
