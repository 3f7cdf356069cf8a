// The single-address object as a host uses it: the library opened with
// dlopen, the settings, the factory, preparation, setters, the check and the
// results read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SingleHostSupport.h"
#include "testing/corpus_lot_rdi.h"

namespace {

using singlehost::Read;
using singlehost::SingleHost;
using singlehost::SingleHostData;
using singlehost::Take;
using singlehost::VtableEntry;

constexpr int kCallSequence = static_cast<int>(0x8004040Cu);
constexpr int kInvalidValue = static_cast<int>(0x80040408u);

// Every case has the library loaded as a host loads it; a case that checks
// addresses writes the street data set and makes a task over it.
class SingleHostTest : public ::testing::Test {
 protected:
  enum class Data { kStreets, kStreetsAndDpv };  // DPV and LACSLink data as well
  enum class Task { kCreated, kPrepared };

  void WriteData(Data files) { data.emplace(files == Data::kStreetsAndDpv); }

  // A task from settings over the written folder, prepared when asked.
  void OpenTask(Task state) {
    single = host.Create(data->folder, data->logs);
    ASSERT_NE(single, nullptr);
    if (state == Task::kPrepared) {
      ASSERT_EQ(single->PrepareTask(), 0);
    }
  }

  void Open(Data files, Task state) {
    WriteData(files);
    OpenTask(state);
  }

  const testkit::StreetCorpusAddress& FirstPlainAddress() const {
    return singlehost::FirstPlainStreetAddress(data->corpus);
  }

  // The address's first line and last line written into the task.
  void WriteLines(const testkit::StreetCorpusAddress& address) {
    single->SetAddressLine1(address.line1.c_str());
    single->SetLastLine(address.lastLine.c_str());
  }

  SingleHost host;
  std::optional<SingleHostData> data;
  std::unique_ptr<ITolvaneSingle> single;
};

TEST_F(SingleHostTest, PositionsFollowTheTable) {
  // The destructor fills entries 0 and 1, so position p is entry p + 1.
  struct Anchor {
    std::size_t position;
    std::size_t entry;
  };
  const Anchor anchors[] = {
      {3, VtableEntry(&ITolvaneSingle::PrepareTask)},
      {19, VtableEntry(&ITolvaneSingle::RunCandidateMatch)},
      {73, VtableEntry(&ITolvaneSingle::CheckAddress)},
      {74, VtableEntry(&ITolvaneSingle::SearchCandidates)},
      {77, VtableEntry(&ITolvaneSingle::GetErrorCode)},
      {122, VtableEntry(&ITolvaneSingle::ClearFields)},
      {225, VtableEntry(&ITolvaneSingle::GetFieldValue)},
      {226, VtableEntry(&ITolvaneSingle::SetFieldValue)},
      {227, VtableEntry(&ITolvaneSingle::GetAddressLine)},
      {228, VtableEntry(&ITolvaneSingle::IsErrorResult)},
      {229, VtableEntry(&ITolvaneSingle::IsLastLineError)},
      {230, VtableEntry(&ITolvaneSingle::IsCorrectedResult)},
      {231, VtableEntry(&ITolvaneSingle::IsExactResult)},
      {232, VtableEntry(&ITolvaneSingle::IsMultipleMatchResult)},
      {233, VtableEntry(&ITolvaneSingle::IsPOBoxResult)},
      {234, VtableEntry(&ITolvaneSingle::GetForceAddressLine1AsPrimaryOutput)},
      {235, VtableEntry(&ITolvaneSingle::SetForceAddressLine1AsPrimaryOutput)},
      {172, VtableEntry(&ITolvaneSingle::GetUpdateCaseBusiness)},
      {175, VtableEntry(&ITolvaneSingle::SetUpdateCaseBusinessAgain)},
  };
  for (const Anchor& a : anchors) EXPECT_EQ(a.entry, a.position + 1) << a.position;
  // The table's own first column counts up from 1 without a gap.
  const std::vector<int> positions = {
#define SINGLE_HOST_POSITION(position, form, name) position,
      TOLVANE_SINGLE_OPERATIONS(SINGLE_HOST_POSITION)
#undef SINGLE_HOST_POSITION
  };
  ASSERT_EQ(positions.size(), 235u);
  for (std::size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], static_cast<int>(i) + 1);
}

TEST_F(SingleHostTest, FactoryRefusesNullForeignAndFailingSettings) {
  EXPECT_EQ(host.createSingle(nullptr), nullptr);

  class HostSettings final : public ITolvaneSettings {
   public:
    bool SetBoolProperty(int, bool) override { return true; }
    bool SetIntProperty(int, int) override { return true; }
    bool SetStringProperty(int, const char*) override { return true; }
    bool GetBoolProperty(int, bool*) override { return false; }
    bool GetIntProperty(int, int*) override { return false; }
    bool GetStringProperty(int, IKvString**) override { return false; }
  } foreign;
  EXPECT_EQ(host.createSingle(&foreign), nullptr);

  WriteData(Data::kStreets);
  // Three folders are neither one nor one per product: the configuration fails.
  const std::string three = data->folder + "\t" + data->folder + "\t" + data->folder;
  EXPECT_EQ(host.Create(three, data->logs), nullptr);
  // The library stays usable for good settings, released right after the factory.
  ASSERT_NO_FATAL_FAILURE(OpenTask(Task::kCreated));
  EXPECT_EQ(single->PrepareTask(), 0);
}

TEST_F(SingleHostTest, VersionTwiceIntoOneVariable) {
  IKvString* version = nullptr;
  ASSERT_EQ(host.version(&version), 0);
  IKvString* first = version;
  ASSERT_EQ(host.version(&version), 0);  // releases the first string (the leak checker sees it)
  EXPECT_NE(version, nullptr);
  (void)first;
  EXPECT_EQ(Take(version), "3.1.0.O");
  EXPECT_EQ(host.version(nullptr), -1);
}

TEST_F(SingleHostTest, StateRulesAnswerWithTheCallOrderCode) {
  ASSERT_NO_FATAL_FAILURE(Open(Data::kStreets, Task::kCreated));
  EXPECT_EQ(single->CheckAddress(), kCallSequence);
  single->SetAddressLine1("100 MAIN ST");
  single->SetCountry("CA");
  ASSERT_EQ(single->PrepareTask(), 0);
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetAddressLine1), "");  // emptied by preparation
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetCountry), "CA");
  EXPECT_EQ(single->SetLoadDatafiles(false), kCallSequence);
  bool load = false;
  single->GetLoadDatafiles(&load);
  EXPECT_TRUE(load);
  IKvString* before = nullptr;
  ASSERT_EQ(single->GetDatafileLocation(&before), 0);
  const std::string folderBefore = Take(before);
  single->SetDatafileLocation("/elsewhere");
  IKvString* after = nullptr;
  ASSERT_EQ(single->GetDatafileLocation(&after), 0);
  EXPECT_EQ(Take(after), folderBefore);
  EXPECT_EQ(single->BrowseAddress(), 0);
  EXPECT_EQ(single->CloseDatafiles(), 0);
  EXPECT_EQ(single->CheckAddress(), kCallSequence);
}

TEST_F(SingleHostTest, LoadDatafilesOffRefusesTheCheck) {
  ASSERT_NO_FATAL_FAILURE(Open(Data::kStreets, Task::kCreated));
  EXPECT_EQ(single->SetLoadDatafiles(false), 0);
  EXPECT_EQ(single->CheckAddress(), kCallSequence);
  EXPECT_EQ(single->BrowseAddress() == 0, false);
  EXPECT_EQ(single->SetCertifyFlag(4), kCallSequence);
  int mode = 0;
  single->GetCertifyFlag(&mode);
  EXPECT_EQ(mode, 1);
  // A task of the same process that opens the data (the data layer's
  // process-wide state is then released with the library).
  auto prepared = host.Create(data->folder, data->logs);
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(prepared->PrepareTask(), 0);
}

TEST_F(SingleHostTest, ChecksCorpusAddressesAndReadsTheAnswer) {
  ASSERT_NO_FATAL_FAILURE(Open(Data::kStreetsAndDpv, Task::kPrepared));
  bool dpv = false;
  single->GetUseDPV(&dpv);
  EXPECT_TRUE(dpv);
  int checked = 0;
  for (const auto& address : data->corpus.addresses) {
    if (!singlehost::IsPlainStreetAddress(address) || checked == 12) continue;
    ++checked;
    single->ClearFields();
    single->SetAddressLine1(address.line1.c_str());
    single->SetAddressLine2(address.line2.c_str());
    single->SetLastLine(address.lastLine.c_str());
    const int code = single->CheckAddress();
    EXPECT_GE(code, 0) << address.line1;
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetZipCode), address.zip + "-" + address.addOn) << address.line1;
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetCarrierRoute), address.carrierRoute) << address.line1;
    char recordType = 0;
    single->GetRecordType(&recordType);
    EXPECT_EQ(recordType, 'S') << address.line1;
    char indicator = 0;
    single->GetDPVIndicator(&indicator);
    EXPECT_EQ(indicator, 'Y') << address.line1;
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetDeliveryPointCode).size(), 3u) << address.line1;
    int result = -5;
    single->GetErrorCode(&result);
    EXPECT_TRUE(single->IsExactResult() || single->IsCorrectedResult()) << result;
    EXPECT_FALSE(single->IsErrorResult());
    EXPECT_EQ(Take(single->GetFieldValue(24)), std::to_string(result));
    int word = 0;
    single->GetCassDate(&word);
    EXPECT_EQ(Take(single->GetFieldValue(23)), std::to_string(static_cast<unsigned>(word)));
    EXPECT_FALSE(Read(single.get(), &ITolvaneSingle::GetAddressLine1).empty());
    EXPECT_FALSE(Read(single.get(), &ITolvaneSingle::GetLastLine).empty());
  }
  EXPECT_GE(checked, 6);
}

TEST_F(SingleHostTest, AFailedCheckLeavesNoEarlierAnswer) {
  ASSERT_NO_FATAL_FAILURE(Open(Data::kStreetsAndDpv, Task::kPrepared));
  WriteLines(FirstPlainAddress());
  ASSERT_GE(single->CheckAddress(), 0);
  ASSERT_FALSE(Read(single.get(), &ITolvaneSingle::GetCarrierRoute).empty());
  single->CloseDatafiles();
  EXPECT_EQ(single->CheckAddress(), kCallSequence);
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetCarrierRoute), "");
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetDeliveryPointCode), "");
  int code = 0;
  single->GetErrorCode(&code);
  EXPECT_EQ(code, -1);
  char indicator = 0;
  single->GetDPVIndicator(&indicator);
  EXPECT_EQ(indicator, ' ');
  EXPECT_FALSE(Read(single.get(), &ITolvaneSingle::GetAddressLine1).empty());  // the input stays
}

TEST_F(SingleHostTest, ARefusedCheckOfNewLinesHandsOutNothingOfTheEarlierAnswer) {
  ASSERT_NO_FATAL_FAILURE(Open(Data::kStreetsAndDpv, Task::kPrepared));
  std::vector<const testkit::StreetCorpusAddress*> plain;
  for (const auto& address : data->corpus.addresses) {
    if (singlehost::IsPlainStreetAddress(address)) plain.push_back(&address);
  }
  ASSERT_GE(plain.size(), 2u);
  const auto& first = *plain[0];
  const auto& second = *plain[1];
  WriteLines(first);
  ASSERT_GE(single->CheckAddress(), 0);
  // The good check answers as it always has.
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetZipCode), first.zip + "-" + first.addOn);
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetCarrierRoute), first.carrierRoute);
  EXPECT_FALSE(Read(single.get(), &ITolvaneSingle::GetCity).empty());
  EXPECT_FALSE(Read(single.get(), &ITolvaneSingle::GetStreetName).empty());
  EXPECT_EQ(Take(single->GetFieldValue(348)), first.zip);

  WriteLines(second);
  single->CloseDatafiles();
  EXPECT_EQ(single->CheckAddress(), kCallSequence);
  struct Getter {
    const char* name;
    void (ITolvaneSingle::*get)(IKvString**);
  };
  const Getter getters[] = {
      {"ZipCode", &ITolvaneSingle::GetZipCode},
      {"City", &ITolvaneSingle::GetCity},
      {"State", &ITolvaneSingle::GetState},
      {"PrimaryNumber", &ITolvaneSingle::GetPrimaryNumber},
      {"PreDirectional", &ITolvaneSingle::GetPreDirectional},
      {"StreetName", &ITolvaneSingle::GetStreetName},
      {"Suffix", &ITolvaneSingle::GetSuffix},
      {"PostDirectional", &ITolvaneSingle::GetPostDirectional},
      {"AddressLine2", &ITolvaneSingle::GetAddressLine2},
      {"CarrierRoute", &ITolvaneSingle::GetCarrierRoute},
      {"DeliveryPointCode", &ITolvaneSingle::GetDeliveryPointCode},
      {"DeliveryPointBarcode", &ITolvaneSingle::GetDeliveryPointBarcode},
      {"CountyName", &ITolvaneSingle::GetCountyName},
      {"CountyCode", &ITolvaneSingle::GetCountyCode},
      {"CityAbbreviated", &ITolvaneSingle::GetCityAbbreviated},
      {"CityFullName", &ITolvaneSingle::GetCityFullName},
      {"AddressBlock", &ITolvaneSingle::GetAddressBlock},
      {"PrimaryAddressLine", &ITolvaneSingle::GetPrimaryAddressLine},
      {"DeliveryAddressLine", &ITolvaneSingle::GetDeliveryAddressLine},
      {"DPVFootnote", &ITolvaneSingle::GetDPVFootnote},
      {"AddressCorrectionFootnote", &ITolvaneSingle::GetAddressCorrectionFootnote},
  };
  for (const Getter& g : getters) EXPECT_EQ(Read(single.get(), g.get), "") << g.name;
  // The ZIP Code, add-on and matching state of the matching output are gone as well.
  for (int id : {343, 348}) EXPECT_EQ(Take(single->GetFieldValue(id)), "") << id;
  int code = 0;
  single->GetErrorCode(&code);
  EXPECT_EQ(code, -1);
  char recordType = 'x';
  single->GetRecordType(&recordType);
  EXPECT_EQ(recordType, ' ');
  bool flag = true;
  single->GetMatchedToDefault(&flag);
  EXPECT_FALSE(flag);
  // The lines the host wrote for the refused check stay.
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetAddressLine1), second.line1);
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetLastLine), second.lastLine);

  // Prepared again, the same lines are checked and answered.
  ASSERT_EQ(single->PrepareTask(), 0);
  WriteLines(second);
  ASSERT_GE(single->CheckAddress(), 0);
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetZipCode), second.zip + "-" + second.addOn);
}

// Two good checks in a row (the second reads the first one's answer as its
// input and answers in mixed case), then a refused one: every field the host wrote reads what the host
// wrote before the first check, not the first answer.
TEST_F(SingleHostTest, ARefusedCheckAfterTwoAnswersGivesBackWhatTheHostWroteBeforeTheFirst) {
  ASSERT_NO_FATAL_FAILURE(Open(Data::kStreetsAndDpv, Task::kPrepared));
  const auto& address = FirstPlainAddress();
  // Lower case and doubled spaces, so that the answer changes each field.
  auto Lowered = [](std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    std::string spaced;
    for (char c : text) spaced += c == ' ' ? std::string("  ") : std::string(1, c);
    return spaced;
  };
  struct Field {
    const char* name;
    void (ITolvaneSingle::*set)(const char*);
    void (ITolvaneSingle::*get)(IKvString**);
    std::string written;
  };
  const Field fields[] = {
      {"AddressLine1", &ITolvaneSingle::SetAddressLine1, &ITolvaneSingle::GetAddressLine1, Lowered(address.line1)},
      {"LastLine", &ITolvaneSingle::SetLastLine, &ITolvaneSingle::GetLastLine, Lowered(address.lastLine)},
      {"ZipCode", &ITolvaneSingle::SetZipCode, &ITolvaneSingle::GetZipCode, address.zip},
  };
  for (const Field& f : fields) (single.get()->*f.set)(f.written.c_str());
  single->SetUpperCase(true);
  ASSERT_GE(single->CheckAddress(), 0);
  const std::string firstZip = Read(single.get(), &ITolvaneSingle::GetZipCode);
  const std::string firstLine = Read(single.get(), &ITolvaneSingle::GetAddressLine1);
  EXPECT_EQ(firstZip, address.zip + "-" + address.addOn);
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetCarrierRoute), address.carrierRoute);
  EXPECT_NE(firstLine, fields[0].written);
  // The second answer is in mixed case: it changes the fields again.
  single->SetUpperCase(false);
  ASSERT_GE(single->CheckAddress(), 0);
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetZipCode), firstZip);
  EXPECT_NE(Read(single.get(), &ITolvaneSingle::GetAddressLine1), firstLine);
  single->CloseDatafiles();
  EXPECT_EQ(single->CheckAddress(), kCallSequence);
  for (const Field& f : fields) EXPECT_EQ(Read(single.get(), f.get), f.written) << f.name;
}

TEST_F(SingleHostTest, EveryRequestedProductIsTriedAndAFailedOneIsSwitchedOff) {
  ASSERT_NO_FATAL_FAILURE(Open(Data::kStreets, Task::kCreated));  // no eLOT, RDI, DPV or DSF2 file
  EXPECT_EQ(single->SetAssignLOT(true), 0);
  EXPECT_EQ(single->SetAssignRDI(true), 0);
  EXPECT_EQ(single->SetUseDSF(true), 0);  // before preparation: stored, nothing opened
  bool on = false;
  single->GetUseDSF(&on);
  EXPECT_TRUE(on);
  ASSERT_EQ(single->PrepareTask(), 0);
  const auto& address = FirstPlainAddress();
  WriteLines(address);
  EXPECT_GE(single->CheckAddress(), 0);  // the match still runs and answers
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetZipCode), address.zip + "-" + address.addOn);
  for (auto get : {&ITolvaneSingle::GetAssignLOT, &ITolvaneSingle::GetAssignRDI, &ITolvaneSingle::GetUseDPV,
                   &ITolvaneSingle::GetUseDSF}) {
    bool value = true;
    (single.get()->*get)(&value);
    EXPECT_FALSE(value);
  }
}

// With eLOT and RDI switched on, a checked address with a ZIP+4 reads its
// LOT number and whether it is residential (its ZIP+4 not listed by RDI);
// an address without ZIP+4 or a switch that is off reads nothing.
TEST_F(SingleHostTest, TheCheckAnswersTheLotNumberAndResidenceThatAreSwitchedOn) {
  WriteData(Data::kStreetsAndDpv);
  testkit::WriteCorpusLotAndRdi(data->dir, "data", data->corpus, {"627041002"});
  ASSERT_NO_FATAL_FAILURE(OpenTask(Task::kPrepared));
  const struct {
    const char* what;
    const char* line1;
    bool lot, rdi;  // the switches
    const char* lotNumber;
    bool residence;
  } rows[] = {
      {"ZIP+4 not listed", "150 MAIN ST", true, true, "A1001", true},
      {"ZIP+4 listed", "151 MAIN ST", true, true, "A1002", false},
      {"no ZIP+4", "150 MAIN", true, true, "", false},
      {"eLOT alone", "150 MAIN ST", true, false, "A1001", false},
      {"RDI alone", "150 MAIN ST", false, true, "", true},
      {"both off", "150 MAIN ST", false, false, "", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(single->SetAssignLOT(row.lot), 0);
    ASSERT_EQ(single->SetAssignRDI(row.rdi), 0);
    single->ClearFields();
    single->SetAddressLine1(row.line1);
    single->SetLastLine("SPRINGFIELD IL 62704");
    EXPECT_GE(single->CheckAddress(), 0);
    EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetLOTNumber), row.lotNumber);
    bool residence = !row.residence;
    single->GetIsResidence(&residence);
    EXPECT_EQ(residence, row.residence);
  }
}

TEST_F(SingleHostTest, SwitchesOnAPreparedTask) {
  ASSERT_NO_FATAL_FAILURE(Open(Data::kStreets, Task::kPrepared));
  // A missing file: the product's own code, the switch off.
  const int dpvCode = single->SetUseDPV(true);
  EXPECT_LT(dpvCode, 0);
  EXPECT_FALSE(single->IsDPVEnabled());
  const int lotCode = single->SetAssignLOT(true);
  EXPECT_LT(lotCode, 0);
  EXPECT_NE(lotCode, dpvCode);
  // Switching off opens and closes nothing.
  EXPECT_EQ(single->SetUseSuiteLink(false), 0);
  bool on = true;
  single->GetUseSuiteLink(&on);
  EXPECT_FALSE(on);
  // LACSLink keeps the request whatever opening gave.
  single->SetUseLACSLink(true);
  EXPECT_TRUE(single->IsLACSLinkEnabled());
}

TEST_F(SingleHostTest, FieldValuesPreferencesAndGeocodeFootnote) {
  ASSERT_NO_FATAL_FAILURE(Open(Data::kStreetsAndDpv, Task::kCreated));
  single->SetCountry("CANADA");
  EXPECT_EQ(Take(single->GetFieldValue(102)), "US");
  EXPECT_EQ(Take(single->GetFieldValue(23)), "0");
  EXPECT_EQ(Take(single->GetFieldValue(1)), "");

  EXPECT_EQ(single->SetUnitOutput(1), 0);
  EXPECT_EQ(single->SetUnitOutput(3), kInvalidValue);
  int unitOutput = -1;
  single->GetUnitOutput(&unitOutput);
  EXPECT_EQ(unitOutput, 1);
  EXPECT_EQ(single->SetUpperCase(false), 0);
  int casing = -1;
  single->GetCasing(&casing);
  EXPECT_EQ(casing, 2);
  single->SetUpdateCaseBusinessAgain(true);
  bool business = false;
  single->GetUpdateCaseBusiness(&business);
  EXPECT_TRUE(business);
  single->SetCity(nullptr);  // nothing happens
  single->GetUpperCase(nullptr);

  EXPECT_EQ(single->SetUseGeocode(true), 0);  // before preparation: nothing opened
  ASSERT_EQ(single->PrepareTask(), 0);
  WriteLines(FirstPlainAddress());
  ASSERT_GE(single->CheckAddress(), 0);
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetGeocodeFootnote), "00");
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetGeocodeLatitude), "");
}

}  // namespace

namespace {

TEST_F(SingleHostTest, CandidateLookupsFillComponentsAndLines) {
  ASSERT_NO_FATAL_FAILURE(Open(Data::kStreetsAndDpv, Task::kPrepared));
  single->SetAddressBlock("151 MAIN ST\r\nSPRINGFIELD IL 62704");
  EXPECT_GE(single->SearchCandidates(), 0);
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetPrimaryNumber), "151");
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetStreetName), "MAIN");
  EXPECT_EQ(Read(single.get(), &ITolvaneSingle::GetState), "IL");
  // The composed lines of a block alone: derived through the two lookups.
  single->ClearFields();
  single->SetAddressBlock("151 MAIN ST\r\nSPRINGFIELD IL 62704");
  IKvString* line1 = nullptr;
  IKvString* line2 = nullptr;
  IKvString* lastLine = nullptr;
  single->GetAddressLines(true, &line1, &line2, &lastLine);
  EXPECT_NE(Take(line1), "");
  EXPECT_EQ(Take(line2), "");
  EXPECT_NE(Take(lastLine), "");
}

}  // namespace
