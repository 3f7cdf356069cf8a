// The batch object as a host uses it: the library opened with dlopen, the
// settings, the factory, the property slots with their conversions, the
// update with its return codes and output text, and the stage records run
// through the batch compared with the single-address check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "SingleHostSupport.h"
#include "testing/environment.h"
#include "testing/sample_data_set.h"
#include "testing/sample_file_damage.h"
#include "testing/stage_test.h"
#include "tolvane/ITolvaneBatch.h"

namespace {

using singlehost::Read;
using singlehost::Take;
using singlehost::VtableEntry;

// The single-address host with the batch factory besides.
struct BatchHost : singlehost::SingleHost {
  BatchHost() { createBatch = library.Function<ITolvaneBatch*(ITolvaneSettings*)>("CreateTolvaneBatch"); }
  std::unique_ptr<ITolvaneBatch> Batch(const std::string& paths, const std::string& logs) {
    ITolvaneSettings* settings = Settings(paths, logs);
    ITolvaneBatch* batch = createBatch(settings);
    delete settings;
    return std::unique_ptr<ITolvaneBatch>(batch);
  }
  ITolvaneBatch* (*createBatch)(ITolvaneSettings*) = nullptr;
};

// Update's result and the output text ("<none>" when none was handed out).
std::pair<int, std::string> RunUpdate(ITolvaneBatch& batch, const std::string& records) {
  IKvString* out = nullptr;
  const int result = batch.Update(records.c_str(), &out);
  return {result, out == nullptr ? "<none>" : Take(out)};
}

TEST(BatchHostTest, PositionsFollowTheTable) {
  // The destructor fills entries 0 and 1, so position p is entry p + 1.
  EXPECT_EQ(VtableEntry(&ITolvaneBatch::GetDataFileDate), 2u);
  EXPECT_EQ(VtableEntry(&ITolvaneBatch::PrepareTask), 4u);
  EXPECT_EQ(VtableEntry(&ITolvaneBatch::SetStringProperty), 8u);
  EXPECT_EQ(VtableEntry(&ITolvaneBatch::GetStringProperty), 12u);
  EXPECT_EQ(VtableEntry(&ITolvaneBatch::Update), 14u);
  EXPECT_EQ(VtableEntry(&ITolvaneBatch::IsPrepared), 16u);
}

TEST(BatchHostTest, TheFactoryRefusesNullForeignAndFailingSettings) {
  BatchHost host;
  EXPECT_EQ(host.createBatch(nullptr), nullptr);
  class HostSettings final : public ITolvaneSettings {
   public:
    bool SetBoolProperty(int, bool) override { return true; }
    bool SetIntProperty(int, int) override { return true; }
    bool SetStringProperty(int, const char*) override { return true; }
    bool GetBoolProperty(int, bool*) override { return false; }
    bool GetIntProperty(int, int*) override { return false; }
    bool GetStringProperty(int, IKvString**) override { return false; }
  } foreign;
  EXPECT_EQ(host.createBatch(&foreign), nullptr);
  singlehost::SingleHostData data(true);
  // Three folders are neither one nor one per product: the configuration fails.
  const std::string three = data.folder + "\t" + data.folder + "\t" + data.folder;
  EXPECT_EQ(host.Batch(three, data.logs), nullptr);
  // The library stays usable for good settings, released right after the factory.
  auto batch = host.Batch(data.folder, data.logs);
  ASSERT_NE(batch, nullptr);
  EXPECT_FALSE(batch->IsPrepared());
  EXPECT_EQ(batch->PrepareTask(), 0);
  EXPECT_TRUE(batch->IsPrepared());
  EXPECT_EQ(batch->SetStringProperty(200, "FLD_ADDRESSLINE1\tFLD_LASTLINE"), 0);
  EXPECT_EQ(batch->SetStringProperty(201, "FLD_ZIPCODE"), 0);
  EXPECT_EQ(batch->ValidateProperties(), 0);
}

TEST(BatchHostTest, PropertySlotsConvertAndIgnoreTheReservedId) {
  BatchHost host;
  singlehost::SingleHostData data(false);
  auto batch = host.Batch(data.dir.MakeDir("empty"), data.logs);
  ASSERT_NE(batch, nullptr);
  ASSERT_EQ(batch->PrepareTask(), 0);
  // 203 is taken and dropped by every setter.
  EXPECT_EQ(batch->SetIntProperty(203, 5), 0);
  EXPECT_EQ(batch->SetBoolProperty(203, true), 0);
  EXPECT_EQ(batch->SetCharProperty(203, 'x'), 0);
  EXPECT_EQ(batch->SetStringProperty(203, "x"), 0);
  EXPECT_EQ(batch->SetStringProperty(200, nullptr), -2);
  struct Case {
    int id;
    int set;  // set with SetIntProperty
    bool viaBool;
    int expectedInt;
  };
  const Case ints[] = {{202, 0, false, 1}, {202, -3, false, 1}, {202, 1000, false, 1000}};
  for (const Case& c : ints) {
    EXPECT_EQ(batch->SetIntProperty(c.id, c.set), 0);
    int value = -7;
    EXPECT_EQ(batch->GetIntProperty(c.id, &value), 0);
    EXPECT_EQ(value, c.expectedInt) << c.set;
  }
  for (int id : {409, 410, 412}) {
    EXPECT_EQ(batch->SetBoolProperty(id, false), 0) << id;
    bool on = false;
    EXPECT_EQ(batch->GetBoolProperty(id, &on), 0) << id;
    EXPECT_TRUE(on) << id;
    char letter = 0;
    EXPECT_EQ(batch->GetCharProperty(id, &letter), 0) << id;
    EXPECT_EQ(letter, 't') << id;
  }
  EXPECT_EQ(batch->SetStringProperty(200, "FLD_ADDRESSLINE1\tFLD_LASTLINE"), 0);
  char first = 0;
  EXPECT_EQ(batch->GetCharProperty(200, &first), 0);
  EXPECT_EQ(first, 'F');
  EXPECT_EQ(batch->GetCharProperty(201, &first), 0);
  EXPECT_EQ(first, '\0');
  // A refused id: its code, the variable untouched.
  int untouched = 42;
  EXPECT_EQ(batch->GetIntProperty(999, &untouched), static_cast<int>(0x80040408u));
  EXPECT_EQ(untouched, 42);
  EXPECT_EQ(batch->SetIntProperty(286, 3), static_cast<int>(0x80040408u));
  IKvString* version = nullptr;
  EXPECT_EQ(batch->GetStringProperty(212, &version), 0);
  EXPECT_EQ(Take(version), "2024.01.02.60130");
  // No ZIP+4 data installed: no date, and no failure.
  IKvString* date = nullptr;
  EXPECT_EQ(batch->GetDataFileDate(&date), 0);
  EXPECT_EQ(Take(date), "");
  int reserved = 9;
  EXPECT_EQ(batch->ReservedPosition2(&reserved), 0);
  EXPECT_EQ(reserved, 9);
}

TEST(BatchHostTest, UpdateReturnsZeroWithItsRecordsOrTheErrorTypeWithout) {
  BatchHost host;
  singlehost::SingleHostData data(true);
  auto batch = host.Batch(data.folder, data.logs);
  ASSERT_NE(batch, nullptr);
  const auto& a = singlehost::FirstPlainStreetAddress(data.corpus);
  const std::string record = a.line1 + "\t" + a.lastLine;
  EXPECT_EQ(RunUpdate(*batch, record).first, 5);  // not prepared
  ASSERT_EQ(batch->PrepareTask(), 0);
  EXPECT_EQ(batch->ValidateProperties(), 11);      // no input list
  ASSERT_EQ(batch->SetStringProperty(200, "FLD_ADDRESSLINE1\tFLD_LASTLINE"), 0);
  ASSERT_EQ(batch->SetStringProperty(201, "FLD_ZIPCODE\tFLD_CARRIER_ROUTE\tFLD_CASSDATE"), 0);
  ASSERT_EQ(batch->SetIntProperty(202, 2), 0);
  EXPECT_EQ(RunUpdate(*batch, record).first, 5);  // not validated
  ASSERT_EQ(batch->ValidateProperties(), 0);
  IKvString* out = nullptr;
  EXPECT_EQ(batch->Update(nullptr, &out), -2);
  EXPECT_EQ(out, nullptr);

  const auto [ok, text] = RunUpdate(*batch, record + "\n" + record + "\n");
  EXPECT_EQ(ok, 0);
  const std::string answer = a.zip + "-" + a.addOn + "\t" + a.carrierRoute + "\t";
  EXPECT_EQ(text.substr(0, answer.size()), answer) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  // Three records for a capacity of two, a short record, nothing at all.
  EXPECT_EQ(RunUpdate(*batch, record + "\n" + record + "\n" + record), std::make_pair(2, std::string("<none>")));
  EXPECT_EQ(RunUpdate(*batch, a.line1), std::make_pair(2, std::string("<none>")));
  EXPECT_EQ(RunUpdate(*batch, ""), std::make_pair(2, std::string("<none>")));
  // A failed update keeps the string the variable held.
  IKvString* kept = nullptr;
  ASSERT_EQ(batch->Update(record.c_str(), &kept), 0);
  IKvString* before = kept;
  EXPECT_EQ(batch->Update("", &kept), 2);
  EXPECT_EQ(kept, before);
  delete kept;
  EXPECT_EQ(batch->EndTask(), 0);
  EXPECT_FALSE(batch->IsPrepared());
  EXPECT_EQ(RunUpdate(*batch, record).first, 5);
}

// The first value of the counter list (270) is the release date of the
// address data that the validation recorded, as the low 32 bits of its local
// midnight. The release dates of the products in use are read after it,
// and the last read made decides: a SuiteLink head that cannot give one
// fails the validation, the address date already recorded, while a DPV or
// LACSLink head read before it does not; an address release date that is no
// date fails it as an unexpected error.
TEST(BatchHostTest, ValidationRecordsTheDataReleaseDateInTheCounterList) {
  std::tm midnight{};
  midnight.tm_year = 2024 - 1900;
  midnight.tm_mon = 5 - 1;
  midnight.tm_mday = 15;
  midnight.tm_isdst = -1;
  const std::string addressDate = std::to_string(static_cast<std::int32_t>(std::mktime(&midnight)));
  struct Case {
    const char* name;
    const char* misLength;  // the data file whose head names a wrong length, or none
    bool badAddressDate;
    int validated;
    std::string firstValue;
  };
  const Case cases[] = {
      {"whole data", nullptr, false, 0, addressDate},
      {"DPV head", "DPV.cas", false, 0, addressDate},
      {"LACSLink head", "LACSLink.cas", false, 0, addressDate},
      {"SuiteLink head", "SuiteLink.cas", false, 8, addressDate},
      {"address release month 13", nullptr, true, 11, "0"},
  };
  BatchHost host;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    singlehost::SingleHostData data(true);
    if (c.misLength != nullptr) {
      ASSERT_TRUE(testkit::WriteHeadLengthDamage(data.folder + "/" + c.misLength));
    }
    if (c.badAddressDate) {
      testkit::AddressCas cas = data.corpus.cas;
      cas.releaseDate = testkit::PackedDate{2024, 13, 15};
      data.dir.WriteFile("data/Address.cas", testkit::WriteAddressCas(cas).bytes);
    }
    auto batch = host.Batch(data.folder, data.logs);
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->PrepareTask(), 0);
    ASSERT_EQ(batch->SetStringProperty(200, "FLD_ADDRESSLINE1\tFLD_LASTLINE"), 0);
    ASSERT_EQ(batch->SetStringProperty(201, "FLD_ZIPCODE"), 0);
    EXPECT_EQ(batch->ValidateProperties(), c.validated);
    IKvString* counters = nullptr;
    ASSERT_EQ(batch->GetStringProperty(270, &counters), 0);
    const std::string list = Take(counters);
    EXPECT_EQ(list.substr(0, list.find(',')), "\"" + c.firstValue + "\"") << list;
  }
}

// A data folder named relative to the working folder serves the single
// and the batch object as a full one does.
TEST(BatchHostTest, DataFoldersRelativeToTheWorkingFolderServeBothObjects) {
  BatchHost host;
  singlehost::SingleHostData data(true);
  const auto& a = singlehost::FirstPlainStreetAddress(data.corpus);
  const testkit::ScopedWorkingDirectory working(data.dir.path());
  for (const std::string& folder : {data.folder, std::string("data"), std::string("./data/")}) {
    SCOPED_TRACE(folder);
    auto single = host.Create(folder, data.logs);
    ASSERT_NE(single, nullptr);
    ASSERT_EQ(single->PrepareTask(), 0);
    single->SetAddressLine1(a.line1.c_str());
    single->SetLastLine(a.lastLine.c_str());
    EXPECT_GE(single->CheckAddress(), 0);
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetZipCode), a.zip + "-" + a.addOn);
    single.reset();

    auto batch = host.Batch(folder, data.logs);
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->PrepareTask(), 0);
    ASSERT_EQ(batch->SetStringProperty(200, "FLD_ADDRESSLINE1\tFLD_LASTLINE"), 0);
    ASSERT_EQ(batch->SetStringProperty(201, "FLD_ZIPCODE"), 0);
    ASSERT_EQ(batch->ValidateProperties(), 0);
    EXPECT_EQ(RunUpdate(*batch, a.line1 + "\t" + a.lastLine), std::make_pair(0, a.zip + "-" + a.addOn));
  }
}

TEST(BatchHostTest, AReusedLastRecordStillHandsOutTheRecords) {
  BatchHost host;
  singlehost::SingleHostData data(true);
  auto batch = host.Batch(data.folder, data.logs);
  ASSERT_NE(batch, nullptr);
  const auto& a = singlehost::FirstPlainStreetAddress(data.corpus);
  ASSERT_EQ(batch->PrepareTask(), 0);
  ASSERT_EQ(batch->SetStringProperty(200, "FLD_ADDRESSLINE1\tFLD_LASTLINE"), 0);
  ASSERT_EQ(batch->SetStringProperty(201, "FLD_ADDRESSLINE1\tFLD_CITY\tFLD_STATE\tFLD_ZIPCODE\tFLD_CASSDATE"), 0);
  ASSERT_EQ(batch->ValidateProperties(), 0);
  const auto [first, standardized] = RunUpdate(*batch, a.line1 + "\t" + a.lastLine);
  ASSERT_EQ(first, 0);
  // The standardized record again, with its stored word, in recoding mode 0.
  ASSERT_EQ(batch->PrepareTask(), 0);
  ASSERT_EQ(batch->SetIntProperty(251, 0), 0);
  ASSERT_EQ(batch->SetStringProperty(200, "FLD_ADDRESSLINE1\tFLD_CITY\tFLD_STATE\tFLD_ZIPCODE\tFLD_CASSDATE"), 0);
  ASSERT_EQ(batch->SetStringProperty(201, "FLD_SKIPPED_CERTIFY\tFLD_ZIPCODE"), 0);
  ASSERT_EQ(batch->ValidateProperties(), 0);
  const auto [again, text] = RunUpdate(*batch, standardized);
  EXPECT_EQ(again, 0);
  EXPECT_EQ(text, "1\t" + a.zip + "-" + a.addOn);
}

// The done-when check: every stage record through the batch gives the
// fields that the single-address check gives for the same address. The set
// of 40 streets has a word table of its own, which the library takes only as
// the first of its process: the case runs in a process of its own.
TEST(BatchHostTest, StageRecordsGiveTheFieldsOfTheSingleAddressCheck) {
  BatchHost host;
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  const std::string folder = dir.MakeDir("data");
  const std::string logs = dir.MakeDir("logs");
  const testkit::SampleDataSet set = testkit::WriteSampleDataSet(folder, 40);
  const std::vector<testkit::StageCase> cases = testkit::BuildStageCases(set, 120);
  ASSERT_GE(cases.size(), 100u);

  ITolvaneSettings* settings = host.Settings(folder, logs);
  std::unique_ptr<ITolvaneSingle> single(host.createSingle(settings));
  std::unique_ptr<ITolvaneBatch> batch(host.createBatch(settings));
  delete settings;
  ASSERT_NE(single, nullptr);
  ASSERT_NE(batch, nullptr);
  ASSERT_EQ(single->PrepareTask(), 0);
  ASSERT_EQ(batch->PrepareTask(), 0);
  ASSERT_EQ(batch->SetStringProperty(200, "FLD_ADDRESSLINE1\tFLD_ADDRESSLINE2\tFLD_LASTLINE"), 0);
  ASSERT_EQ(batch->SetStringProperty(201,
                                     "FLD_ADDRESSLINE1\tFLD_ADDRESSLINE2\tFLD_LASTLINE\tFLD_CITY\tFLD_STATE\t"
                                     "FLD_ZIPCODE\tFLD_CARRIER_ROUTE\tFLD_ERRORCODE\tFLD_DPV_INDICATOR\t"
                                     "FLD_RECORD_TYPE"),
            0);
  ASSERT_EQ(batch->SetIntProperty(202, 25), 0);
  ASSERT_EQ(batch->ValidateProperties(), 0);

  std::size_t compared = 0;
  for (std::size_t start = 0; start < cases.size(); start += 25) {
    std::string block;
    const std::size_t end = std::min(cases.size(), start + 25);
    for (std::size_t i = start; i < end; ++i) {
      if (i > start) block += "\n";
      block += cases[i].line1 + "\t" + cases[i].line2 + "\t" + cases[i].lastLine;
    }
    const auto [result, text] = RunUpdate(*batch, block);
    ASSERT_EQ(result, 0) << block;
    std::vector<std::string> records;
    std::size_t from = 0;
    for (;;) {
      const std::size_t at = text.find('\n', from);
      records.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) break;
      from = at + 1;
    }
    ASSERT_EQ(records.size(), end - start);
    for (std::size_t i = start; i < end; ++i) {
      const testkit::StageCase& c = cases[i];
      single->ClearFields();
      single->SetAddressLine1(c.line1.c_str());
      single->SetAddressLine2(c.line2.c_str());
      single->SetLastLine(c.lastLine.c_str());
      single->CheckAddress();
      int code = -1;
      single->GetErrorCode(&code);
      char dpv = 0;
      single->GetDPVIndicator(&dpv);
      char type = 0;
      single->GetRecordType(&type);
      const std::string expected =
          Read(single.get(), &ITolvaneSingle::GetAddressLine1) + "\t" +
          Read(single.get(), &ITolvaneSingle::GetAddressLine2) + "\t" + Read(single.get(), &ITolvaneSingle::GetLastLine) +
          "\t" + Read(single.get(), &ITolvaneSingle::GetCity) + "\t" + Read(single.get(), &ITolvaneSingle::GetState) +
          "\t" + Read(single.get(), &ITolvaneSingle::GetZipCode) + "\t" +
          Read(single.get(), &ITolvaneSingle::GetCarrierRoute) + "\t" + std::to_string(code) + "\t" +
          std::string(1, dpv) + "\t" + std::string(1, type);
      EXPECT_EQ(records[i - start], expected) << c.line1 << " / " << c.line2 << " / " << c.lastLine;
      ++compared;
    }
  }
  EXPECT_EQ(compared, cases.size());
}

}  // namespace
