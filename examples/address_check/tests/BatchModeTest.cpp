// The batch mode of address_check called as the program calls it, on the
// engine library opened with dlopen and the sample data set: blocks with
// damaged records, clean files, and data folders given relative to the
// working folder or lacking files.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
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
               const std::string& outputFields = BatchOptions().outputFields,
               const std::string& inputFields = BatchOptions().inputFields) {
    BatchOptions options;
    options.outputFields = outputFields;
    options.inputFields = inputFields;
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
// relative to the working folder; standard error holds the summary alone.
TEST_F(BatchModeTest, ACleanFileIsWrittenWholeFromAFullOrRelativeDataFolder) {
  ASSERT_NE(library_, nullptr);
  const testkit::ScopedWorkingDirectory working(dir_.path());
  for (const std::string& data : {folder_, std::string("data"), std::string("./data/")}) {
    SCOPED_TRACE(data);
    const BatchRun run = Run(Records(1001), data);
    EXPECT_EQ(run.result, 0) << run.errors;
    EXPECT_EQ(run.output.size(), 1001u);
    EXPECT_EQ(run.errors.rfind(
                  "0 of 1001 records were refused; 1001 written to " + dir_.Join("out.txt") + ", by result code: ", 0),
              0u)
        << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  }
}

// Field k (from 0) of a tab-separated record.
std::string Field(const std::string& record, std::size_t k) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < k; ++i) at = record.find('\t', at) + 1;
  return record.substr(at, record.find('\t', at) - at);
}

// The field of each output record, counted by value, as the summary lists
// them: "0: 5, 412: 1".
std::string CountedByValue(const std::vector<std::string>& records, std::size_t field) {
  std::map<int, int> counts;
  for (const std::string& record : records) ++counts[std::stoi(Field(record, field))];
  std::string text;
  for (const auto& [code, count] : counts)
    text += (text.empty() ? "" : ", ") + std::to_string(code) + ": " + std::to_string(count);
  return text;
}

// The last line counts the records, the refused ones and the written ones
// by result code, whether or not the output fields hold the result code
// (which is then asked for and left out of the records written).
TEST_F(BatchModeTest, TheLastLineCountsTheRecordsByResultCode) {
  ASSERT_NE(library_, nullptr);
  const std::string records = Records(
      400, {{7, "r7\t1 NOWHERE RD\t\tSPRINGFIELD IL 62704"}, {9, "r9\tbad"}, {11, "r11\t1 MAIN ST\t\tNOWHERE ZZ"}});
  const BatchRun withCodes = Run(records, folder_);
  ASSERT_EQ(withCodes.result, 1) << withCodes.errors;
  ASSERT_EQ(withCodes.output.size(), 399u);
  const std::string counts = CountedByValue(withCodes.output, 7);
  EXPECT_NE(counts.find(", "), std::string::npos) << counts;  // more than one result code
  const std::string summary =
      "1 of 400 records were refused; 399 written to " + dir_.Join("out.txt") + ", by result code: " + counts + "\n";
  ASSERT_GE(withCodes.errors.size(), summary.size());
  EXPECT_EQ(withCodes.errors.substr(withCodes.errors.size() - summary.size()), summary) << withCodes.errors;

  const BatchRun withoutCodes = Run(records, folder_, "FLD_RECORD_ID,FLD_ZIPCODE");
  ASSERT_EQ(withoutCodes.output.size(), 399u);
  for (std::size_t i = 0; i < withoutCodes.output.size(); ++i) {
    const std::string& record = withCodes.output[i];
    EXPECT_EQ(withoutCodes.output[i], Field(record, 0) + "\t" + Field(record, 4));
  }
  EXPECT_EQ(withoutCodes.errors.substr(withoutCodes.errors.size() - summary.size()), summary) << withoutCodes.errors;
}

// A record holding a control byte is refused by its line with the byte and
// its field, and is not sent: no control byte reaches the output. A carriage
// return ending a line (CR LF line ends) is no part of the record.
TEST_F(BatchModeTest, ARecordHoldingAControlByteIsRefusedWithItsReasonAndNeverEchoed) {
  ASSERT_NE(library_, nullptr);
  const std::string tail = "\t151 MAIN ST\t\tSPRINGFIELD IL 62704";
  std::string records = "r1" + tail + "\n";
  records += std::string("r2\t151 MAIN ST\t\tSPRINGFIELD IL 6") + '\0' + "2704\n";
  records += "r" + std::string(1, '\x05') + "3" + tail + "\n";
  records += "r4\t151 MAIN\x7F ST\t\tSPRINGFIELD IL 62704\n";
  records += "r5" + tail + "\r\n";
  records += "r6\t151 MAIN ST\t\r\tSPRINGFIELD IL 62704\n";
  records += "r7" + tail + "\n";
  const BatchRun run = Run(records, folder_);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(Ids(run), (std::vector<std::string>{"r1", "r5", "r7"}));
  for (const char* line : {"line 2: the record holds the control byte 0x00 in field 4; it is not sent\n",
                           "line 3: the record holds the control byte 0x05 in field 1; it is not sent\n",
                           "line 4: the record holds the control byte 0x7F in field 2; it is not sent\n",
                           "line 6: the record holds the control byte 0x0D in field 3; it is not sent\n",
                           "4 of 7 records were refused; 3 written to "}) {
    EXPECT_NE(run.errors.find(line), std::string::npos) << line << run.errors;
  }
  for (const std::string& record : run.output) {
    EXPECT_EQ(std::count_if(record.begin(), record.end(),
                            [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; }),
              0)
        << record;
  }
  ASSERT_EQ(run.output.size(), 3u);
  std::string first = run.output[0];
  EXPECT_EQ(run.output[1], first.replace(0, 2, "r5"));
}

// A damaged data file refuses the batch with the file and its product named
// (and the ZIP+4 data first); a refusal the data files do not explain is
// that of the settings.
TEST_F(BatchModeTest, ADamagedDataFileIsNamedWithItsProduct) {
  ASSERT_NE(library_, nullptr);
  testkit::WriteCorpusLotAndRdi(dir_, "data", set_.corpus, {"627041002"});
  const std::string products = "FLD_RECORD_ID,FLD_ZIPCODE,FLD_LOT_NUMBER,FLD_IS_RESIDENCE";
  const std::string in = " in " + folder_ + " ";
  struct Case {
    const char* file;
    bool empty;  // else cut at half
    std::string message;
  };
  const Case cases[] = {
      {"Address.cas", true,
       "the ZIP+4 data can not be used: Address.cas" + in + "is damaged or no ZIP+4 data (0x800404D1)"},
      {"Address.cas", false,
       "the ZIP+4 data can not be used: Address.cas" + in + "is damaged or no ZIP+4 data (0x800404D1)"},
      {"ELot.cas", false, "the eLOT data can not be used: ELot.cas" + in + "is damaged or no eLOT data (0x800404DB)"},
      {"RTS.hs11", true,
       "the RDI data can not be used: RTS.hs9 or RTS.hs11" + in + "is damaged or no RDI data (0x800404C2)"},
      {"DPV.cas", false, "the DPV data can not be used: DPV.cas" + in + "is damaged or no DPV data (0x800404CC)"},
      {"LACSLink.cas", true,
       "the LACSLink data can not be used: LACSLink.cas" + in + "is damaged or no LACSLink data (0x800404D6)"},
      {"SuiteLink.cas", false,
       "the SuiteLink data can not be used: SuiteLink.cas" + in + "is damaged or no SuiteLink data (0x800404E2)"},
  };
  const std::string records = Records(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = folder_ + "/" + c.file;
    const std::string kept = testkit::ReadFile(path);
    dir_.WriteFile(std::string("data/") + c.file, c.empty ? std::string() : kept.substr(0, kept.size() / 2));
    const BatchRun run = Run(records, folder_, products);
    dir_.WriteFile(std::string("data/") + c.file, kept);
    EXPECT_EQ(run.result, 2);
    EXPECT_EQ(run.errors, c.message + "\n");
    EXPECT_TRUE(run.output.empty());
  }
  // Whole again: the batch runs; without an address line among the input
  // fields the settings are refused.
  EXPECT_EQ(Run(records, folder_, products).result, 0);
  const BatchRun noAddress = Run("r1\tSPRINGFIELD IL 62704\n", folder_, products, "FLD_RECORD_ID,FLD_LASTLINE");
  EXPECT_EQ(noAddress.result, 2);
  EXPECT_EQ(noAddress.errors, "the field lists or delimiters were refused (error type 11)\n");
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
