// SuiteLink through libTolvane on the sample data set, as a host runs it. A
// batch record's full name is one of the business names the SuiteLink step
// looks up: a listed firm at the high-rise 200 MAIN ST gets its suite, an
// unlisted one "00"; at a street range without a business input the step
// leaves the answer alone. A damaged SuiteLink.cas is refused when the
// product is switched on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SingleHostSupport.h"
#include "testing/sample_data_set.h"
#include "tolvane/ITolvaneBatch.h"

namespace {

struct SuiteHost : singlehost::SingleHost {
  SuiteHost() {
    createBatch = library.Function<ITolvaneBatch*(ITolvaneSettings*)>("CreateTolvaneBatch");
    folder = dir.MakeDir("data");
    logs = dir.MakeDir("logs");
    testkit::WriteSampleDataSet(folder, 20);
  }
  ITolvaneBatch* (*createBatch)(ITolvaneSettings*) = nullptr;
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  std::string folder;
  std::string logs;
};

std::vector<std::string> SuiteRecords(const std::string& text) {
  std::vector<std::string> records;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find('\n', from);
    records.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return records;
    from = at + 1;
  }
}

TEST(SuiteLinkHostTest, ABatchFindsTheSuitesOfListedFirms) {
  SuiteHost host;
  ITolvaneSettings* settings = host.Settings(host.folder, host.logs);
  std::unique_ptr<ITolvaneBatch> batch(host.createBatch(settings));
  delete settings;
  ASSERT_NE(batch, nullptr);
  ASSERT_EQ(batch->PrepareTask(), 0);
  ASSERT_EQ(batch->SetStringProperty(200, "FLD_FULL_NAME\tFLD_ADDRESSLINE1\tFLD_LASTLINE"), 0);
  ASSERT_EQ(batch->SetStringProperty(201, "FLD_ADDRESSLINE1\tFLD_SUITELINK_FOOTNOTE\tFLD_ZIPCODE"), 0);
  ASSERT_EQ(batch->ValidateProperties(), 0);
  const struct {
    const char* firm;
    const char* line1;
    const char* expected;  // line 1, footnote, ZIP+4
  } cases[] = {
      {"Acme Widgets, Inc.", "200 MAIN ST", "200 MAIN ST STE 410\tA\t62704-"},
      {"THE HARBOR GROUP", "200 main st", "200 MAIN ST FL 3\tA\t62704-"},
      {"Nobody Listed LLC", "200 MAIN ST", "200 MAIN ST\t00\t62704-2000"},
      {"Baker & Sons Law", "150 MAIN ST", "150 MAIN ST\t\t62704-1001"},
  };
  std::string block;
  for (const auto& c : cases) {
    if (!block.empty()) block += "\n";
    block += std::string(c.firm) + "\t" + c.line1 + "\tSPRINGFIELD IL 62704";
  }
  IKvString* out = nullptr;
  ASSERT_EQ(batch->Update(block.c_str(), &out), 0);
  const std::vector<std::string> records = SuiteRecords(singlehost::Take(out));
  ASSERT_EQ(records.size(), std::size(cases));
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string upper = records[i];
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(upper.substr(0, std::string(cases[i].expected).size()), cases[i].expected) << records[i];
  }
}

TEST(SuiteLinkHostTest, ADamagedSuiteLinkFileIsRefused) {
  SuiteHost host;
  std::string bytes = testkit::ReadFile(host.folder + "/SuiteLink.cas");
  bytes[5] = 'X';  // the signature
  host.dir.WriteFile("data/SuiteLink.cas", bytes);
  auto single = host.Create(host.folder, host.logs);
  ASSERT_NE(single, nullptr);
  ASSERT_EQ(single->PrepareTask(), 0);
  EXPECT_NE(single->SetUseSuiteLink(true), 0);
  bool on = true;
  single->GetUseSuiteLink(&on);
  EXPECT_FALSE(on);
  // A batch always opens SuiteLink.cas: its validation reports the damage
  // (type 8).
  ITolvaneSettings* settings = host.Settings(host.folder, host.logs);
  std::unique_ptr<ITolvaneBatch> batch(host.createBatch(settings));
  delete settings;
  ASSERT_NE(batch, nullptr);
  ASSERT_EQ(batch->PrepareTask(), 0);
  ASSERT_EQ(batch->SetStringProperty(200, "FLD_ADDRESSLINE1\tFLD_LASTLINE"), 0);
  ASSERT_EQ(batch->SetStringProperty(201, "FLD_ADDRESSLINE1"), 0);
  EXPECT_EQ(batch->ValidateProperties(), 8);
}

}  // namespace
