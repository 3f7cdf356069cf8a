// SuiteLink through libTolvane on the sample data set, as a host runs it. A
// batch record's full name is one of the business names the SuiteLink step
// looks up: a listed firm at the high-rise 200 MAIN ST gets its suite, an
// unlisted one "00"; at a street range without a business input the step
// leaves the answer alone. A damaged SuiteLink.cas is refused when the
// product is switched on.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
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

// One address through CheckAddress with SuiteLink on; returns the delivery
// line, the SuiteLink footnote and the ZIP+4 joined by '|'.
std::string CheckWithSuiteLink(ITolvaneSingle* single, const char* business, const char* line1, const char* line2,
                               const char* lastLine = "SPRINGFIELD IL 62704") {
  single->ClearFields();
  single->SetBusiness(business);
  single->SetAddressLine1(line1);
  single->SetAddressLine2(line2);
  single->SetLastLine(lastLine);
  const int result = single->CheckAddress();
  if (result < 0) return "error " + std::to_string(result);
  std::string got = singlehost::Read(single, &ITolvaneSingle::GetDeliveryAddressLine) + "|" +
                    singlehost::Read(single, &ITolvaneSingle::GetSuiteLinkFootnote) + "|" +
                    singlehost::Read(single, &ITolvaneSingle::GetZipCode);
  for (char& ch : got) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return got;
}

// The firm reaches the SuiteLink step whether the host sets it as the
// business or writes it as a line above the delivery line. The footnote is
// "A" with the listed suite, "00" for a firm the file does not list, and
// stays empty where the answer's kind does not qualify: the step asks the
// file nothing there (a street range without a high-rise at its number, a
// box).
TEST(SuiteLinkHostTest, CheckAddressAddsTheSuiteOfAListedFirm) {
  SuiteHost host;
  auto single = host.Create(host.folder, host.logs);
  ASSERT_NE(single, nullptr);
  ASSERT_EQ(single->PrepareTask(), 0);
  ASSERT_EQ(single->SetUseDPV(true), 0);
  ASSERT_EQ(single->SetUseSuiteLink(true), 0);
  const struct {
    const char* what;
    const char* business;
    const char* line1;
    const char* line2;
    const char* expected;  // delivery line | footnote | ZIP+4 (a prefix)
    const char* lastLine = "SPRINGFIELD IL 62704";
  } rows[] = {
      {"business field", "Acme Widgets, Inc.", "200 MAIN ST", "", "200 MAIN ST STE 410|A|62704-"},
      {"business field, other case", "the harbor group", "200 Main St", "", "200 MAIN ST FL 3|A|62704-"},
      {"firm line", "", "THE HARBOR GROUP", "200 MAIN ST", "200 MAIN ST FL 3|A|62704-"},
      {"unlisted firm", "Nobody Listed LLC", "200 MAIN ST", "", "200 MAIN ST|00|62704-2000"},
      {"no firm at all", "", "200 MAIN ST", "", "200 MAIN ST||62704-2000"},
      {"street range", "Baker & Sons Law", "150 MAIN ST", "", "150 MAIN ST||62704-1001"},
      {"box", "Acme Widgets, Inc.", "PO BOX 45", "", "PO BOX 45||62701-4045", "SPRINGFIELD IL 62701"},
  };
  for (const auto& row : rows) {
    const std::string got = CheckWithSuiteLink(single.get(), row.business, row.line1, row.line2, row.lastLine);
    EXPECT_EQ(got.substr(0, std::string(row.expected).size()), row.expected) << row.what << ": " << got;
  }
}

// Switching SuiteLink off after preparation closes nothing, but the checks
// that follow add no suite; switching it on again brings the suite back.
TEST(SuiteLinkHostTest, TheSwitchTurnedOffAddsNoSuite) {
  SuiteHost host;
  auto single = host.Create(host.folder, host.logs);
  ASSERT_NE(single, nullptr);
  ASSERT_EQ(single->PrepareTask(), 0);
  ASSERT_EQ(single->SetUseDPV(true), 0);
  const struct {
    bool on;
    const char* expected;
  } rows[] = {
      {true, "200 MAIN ST STE 410|A|62704-"},
      {false, "200 MAIN ST||62704-2000"},
      {true, "200 MAIN ST STE 410|A|62704-"},
  };
  for (const auto& row : rows) {
    ASSERT_EQ(single->SetUseSuiteLink(row.on), 0);
    const std::string got = CheckWithSuiteLink(single.get(), "Acme Widgets, Inc.", "200 MAIN ST", "");
    EXPECT_EQ(got.substr(0, std::string(row.expected).size()), row.expected) << row.on << ": " << got;
  }
}

// A damaged file is the corrupt-data error of SuiteLink's own code range
// (0x8004040E made SuiteLink's, 0x800404E2) when the switch is set; a check
// that asks for SuiteLink then matches without it.
TEST(SuiteLinkHostTest, ADamagedSuiteLinkFileIsRefused) {
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
  } rows[] = {
      {"signature", [](std::string& b) { b[5] = 'X'; }},
      {"header cut short", [](std::string& b) { b.resize(20); }},
      {"tables cut short", [](std::string& b) { b.resize(b.size() / 2); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    SuiteHost damaged;
    std::string file = testkit::ReadFile(damaged.folder + "/SuiteLink.cas");
    row.damage(file);
    damaged.dir.WriteFile("data/SuiteLink.cas", file);
    auto single = damaged.Create(damaged.folder, damaged.logs);
    ASSERT_NE(single, nullptr);
    // Asked for before preparation, SuiteLink is opened by the check, which
    // then matches without it.
    ASSERT_EQ(single->SetUseSuiteLink(true), 0);
    ASSERT_EQ(single->PrepareTask(), 0);
    EXPECT_EQ(CheckWithSuiteLink(single.get(), "Acme Widgets, Inc.", "200 MAIN ST", ""), "200 MAIN ST||62704-2000");
    bool on = true;
    single->GetUseSuiteLink(&on);
    EXPECT_FALSE(on);
    // Switched on after preparation, the switch itself reports the damage.
    EXPECT_EQ(single->SetUseSuiteLink(true), static_cast<int>(0x800404E2u));
    on = true;
    single->GetUseSuiteLink(&on);
    EXPECT_FALSE(on);
  }

  SuiteHost host;
  std::string bytes = testkit::ReadFile(host.folder + "/SuiteLink.cas");
  bytes[5] = 'X';  // the signature
  host.dir.WriteFile("data/SuiteLink.cas", bytes);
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
