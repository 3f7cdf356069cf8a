// The data-file module on a whole written data set: Address.cas first, then
// eLOT, DPV, RDI, DSF2 and EWS from one folder, the folder and release checks,
// and the engines of the geographic, LACSLink and SuiteLink data.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "ReaderTestSupport.h"
#include "AddressCasSample.h"
#include "SemanticTableDouble.h"
#include "datafiles/DataFileModule.h"
#include "generalcode/ConfigAccess.h"
#include "generalcode/ConfigurationBuilder.h"
#include "testing/dpv_cas.h"
#include "testing/elot_cas.h"
#include "testing/environment.h"
#include "testing/ews_cas.h"
#include "testing/fresh_configuration.h"
#include "testing/rdi_files.h"
#include "testing/sha256.h"
#include "testing/tempdir.h"

namespace {

using readertest::kNewer;
using readertest::kOlder;

using readertest::kNotFound;

namespace DF = AddressMatching::DataFiles;
namespace FileIDs = DataFileInfo::FileIDs;
using DF::CDataFileDate;
using DF::CDataFileModule;
using ErrorHandling::CGenericError;
using FileHandling::CFileLocation;


// The delivery-point key of 12345-6789, primary number 100 (see the lookup
// tests for how keys are made).
constexpr std::uint64_t kDeliveryPointKey = 1234567890000100000ull;

// The defaults give each dated product the same day, 1 May 2024, so an unchanged Dates passes the
// release check. PackedDate is filled as year, month, day, while CDataFileDate{1, 5, 2024} in the
// tests is day, month, year. RDI and EWS have no entry because their writers are given no date.
struct Dates {
  testkit::PackedDate address{2024, 5, 1};
  testkit::PackedDate dpv{2024, 5, 1};
  testkit::PackedDate dsf{2024, 5, 1};
  testkit::PackedDate eLot{2024, 5, 1};
};

// Writes every product into the folder, each dated as given.
void WriteDataSet(const testkit::TempDir& dir, const std::string& folder, const Dates& dates = Dates()) {
  testkit::AddressCas cas = sample::MakeSample();
  cas.dataDate = dates.address;
  dir.WriteFile(folder + "/Address.cas", testkit::WriteAddressCas(cas).bytes);

  // The digest is made from the key that the lookup test asks for, ZIP 12345, add-on 6789 and
  // primary 100, so that the one delivery point is found in both DPV.cas and DSF.cas.
  testkit::DpvRecord record;
  record.zip = 12345;
  record.digest = testkit::KeyDigest(kDeliveryPointKey);
  record.flags0 = 0x01;
  testkit::DpvCas dpv;
  dpv.year = dates.dpv.year;
  dpv.month = dates.dpv.month;
  dpv.day = dates.dpv.day;
  dpv.records = {record};
  dir.WriteFile(folder + "/DPV.cas", testkit::WriteDpvCas(dpv).bytes);

  // DSF.cas starts as a copy of the DPV data, so each field that tells them apart has to be
  // overwritten: kind, flag, date and flags1 of the record.
  testkit::DpvCas dsf = dpv;
  dsf.kind = "SDSF";
  dsf.flag = 'f';
  dsf.year = dates.dsf.year;
  dsf.month = dates.dsf.month;
  dsf.day = dates.dsf.day;
  dsf.records[0].flags1 = 0x10;
  dir.WriteFile(folder + "/DSF.cas", testkit::WriteDpvCas(dsf).bytes);

  testkit::ELotCas eLot;
  eLot.dataDate = dates.eLot;
  testkit::ELotEntry range;
  // The range contains 1050, the number asked for by the lookup test, which expects A0012 for
  // sequence 10012.
  range.low = 1000;
  range.high = 1099;
  range.sequence = 10012;
  eLot.zips = {{12345, {{"C001", {range}}}}};
  dir.WriteFile(folder + "/ELot.cas", testkit::WriteELotCas(eLot).bytes);

  // RTS.hs9 lists a 9-digit key and RTS.hs11 an 11-digit one. The parts are joined as text before
  // hashing: 12345 + 1001 for the first, 12345 + 1002 + 01 for the second.
  dir.WriteFile(folder + "/RTS.hs9", testkit::WriteRdiFilter(1024, {testkit::Sha256("123451001")}));
  dir.WriteFile(folder + "/RTS.hs11", testkit::WriteRdiFilter(1024, {testkit::Sha256("12345100201")}));
  dir.WriteFile(folder + "/EWS.cas", testkit::WriteEwsCas({{"12345", "N", "MAIN", "ST", ""}}));
}

// Leaves the file name unset, so the module fills in the product's default name.
CFileLocation Folder(const std::string& path) {
  CFileLocation location;
  location.SetDirectory(platform::NarrowToWide(path));
  return location;
}

class DataFileModuleTest : public ::testing::Test {
 protected:
  // folder is initialised from dir, so dir has to stay declared before it. The word table likewise
  // stands before the module: the module is destroyed first, and its EWS reader was set up with
  // that table.
  DataFileModuleTest() : folder(dir.MakeDir("data")) {}

  CGenericError OpenAddress() { return module.InitAddressFiles(Folder(folder)); }
  CGenericError Open(DataFileInfo::ComponentID type) { return module.InitSecondaryDataFile(type, Folder(folder)); }

  testkit::TempDir dir;
  std::string folder;
  semantictest::WordTable table;
  CDataFileModule module;
};

TEST_F(DataFileModuleTest, OpensAWholeDataSetAndItsReadersAnswer) {
  WriteDataSet(dir, "data");
  ASSERT_FALSE(OpenAddress().IsError());
  EXPECT_TRUE(module.IsDataFileOpen(FileIDs::AddressFile));
  EXPECT_NE(module.GetAddressContainer(), nullptr);
  EXPECT_EQ(module.GetAddressDate(), (CDataFileDate{1, 5, 2024}));
  // Address.cas is open by now, which these four need, and equal dates let the dated ones past the
  // release check.
  for (auto type : {FileIDs::ELot, FileIDs::Dpv, FileIDs::Rdi, FileIDs::Dsf2}) {
    const CGenericError error = Open(type);
    EXPECT_FALSE(error.IsError()) << type << ": " << error.message;
    EXPECT_TRUE(module.IsDataFileOpen(type)) << type;
  }
  ASSERT_FALSE(module.InitEWSFile(Folder(folder), table).IsError());
  EXPECT_FALSE(module.IsDataFileOpen(FileIDs::Ews));  // never reported open
  EXPECT_FALSE(module.IsDataFileOpen(FileIDs::StringTable));
  EXPECT_TRUE(module.IsDPVFlagSet());

  // These fields give the key 12345-6789 with primary 100 that WriteDataSet put in both files, so
  // one input serves both readers.
  DF::DPVLookupInput in;
  in.zip = "12345";
  in.addon = "6789";
  in.primary = "100";
  in.matched = true;
  DF::DPVLookupResult dpv;
  module.GetDPVReader()->Lookup(in, dpv);
  EXPECT_EQ(dpv.confirmation, 'Y');
  EXPECT_EQ(dpv.footnotes, "AABB");
  DF::DPVLookupResult dsf;
  module.GetDSFReader()->Lookup(in, dsf);
  EXPECT_EQ(dsf.flags[0], 'Y');

  std::string lot;
  EXPECT_TRUE(module.GetELotReader()->GetLOT(12345, "C001", 1050, 0, lot));
  EXPECT_EQ(lot, "A0012");
  // 1001 is found through the 9-digit file even with 00 as the last part, 1002 through the
  // 11-digit file, and 1003 is in neither.
  EXPECT_TRUE(module.GetRDIReader()->IsListed("12345", "1001", "00"));
  EXPECT_TRUE(module.GetRDIReader()->IsListed("12345", "1002", "01"));
  EXPECT_FALSE(module.GetRDIReader()->IsListed("12345", "1003", "01"));
  // The reader is asked in the table's codes and keys, not in text; they stand for the N, MAIN, ST
  // row in ZIP 12345.
  EXPECT_TRUE(module.GetEWSReader()->IsListed(semantictest::kNorth, table.Keys("MAIN"), -1, semantictest::kStreet,
                                              12345));
}

TEST_F(DataFileModuleTest, SecondaryProductsNeedAddressCasFirst) {
  WriteDataSet(dir, "data");
  const CGenericError error = Open(FileIDs::Dpv);
  EXPECT_EQ(error.type, 5);
  // The code has its top bit set and does not fit a signed 32-bit value as written, hence the
  // cast; in error.code it is negative.
  EXPECT_EQ(error.code, static_cast<std::int32_t>(0x8004040Cu));
  EXPECT_EQ(error.message, "Address.cas must be initialized before the other datafiles.");
  EXPECT_FALSE(module.IsDataFileOpen(FileIDs::Dpv));
}

TEST_F(DataFileModuleTest, OnlyTheFourSecondaryTypesAreAccepted) {
  WriteDataSet(dir, "data");
  ASSERT_FALSE(OpenAddress().IsError());
  // Address.cas, EWS and geocode data are opened through InitAddressFiles, InitEWSFile and
  // InitGeographicFile, so the general call rejects their ids even with Address.cas open.
  for (auto type : {FileIDs::AddressFile, FileIDs::Ews, FileIDs::Geocode}) {
    const CGenericError error = Open(type);
    EXPECT_EQ(error.type, 11);
    EXPECT_EQ(error.code, static_cast<std::int32_t>(0x80040400u));
    EXPECT_EQ(error.message, "Invalid DataFileType passed to \"CDataFileModule::InitSecondaryDataFile\".");
  }
}

TEST_F(DataFileModuleTest, AMissingFolderOrFileIsNamedInTheMessage) {
  WriteDataSet(dir, "data");
  ASSERT_FALSE(OpenAddress().IsError());
  const CFileLocation none = Folder(dir.Join("none"));
  CGenericError error = module.InitSecondaryDataFile(FileIDs::Dpv, none);
  EXPECT_EQ(error.type, 2);
  EXPECT_EQ(error.code, kNotFound);
  EXPECT_EQ(error.message, "The input directory \"" + platform::WideToNarrow(none.GetDirectory()) + "\" is not valid.");

  std::filesystem::remove(dir.Join("data/DSF.cas"));
  error = Open(FileIDs::Dsf2);
  EXPECT_EQ(error.code, kNotFound);
  EXPECT_EQ(error.message, "Can not find \"DSF.cas\" in the directory \"" +
                               platform::WideToNarrow(Folder(folder).GetDirectory()) + "\".");
  // A location naming its file is looked up under that name.
  CFileLocation named = Folder(folder);
  named.SetFileName(u"DPV2.cas");
  // DPV.cas is present in the folder, so a failure naming DPV2.cas shows that the given name
  // replaces the default.
  EXPECT_NE(module.InitSecondaryDataFile(FileIDs::Dpv, named).message.find("\"DPV2.cas\""), std::string::npos);
}

TEST_F(DataFileModuleTest, ProductsOfAnotherReleaseAreRefusedAndNotKept) {
  Dates dates;
  // DPV is one day older than Address.cas and eLOT one day newer, so a single day is enough to
  // refuse a product. DSF2 is more than a year older but is not held to the release.
  dates.dpv = {2024, 4, 30};
  dates.eLot = {2024, 5, 2};
  dates.dsf = {2023, 1, 1};
  WriteDataSet(dir, "data", dates);
  ASSERT_FALSE(OpenAddress().IsError());

  CGenericError error = Open(FileIDs::Dpv);
  EXPECT_EQ(error.type, 8);
  EXPECT_EQ(error.code, kOlder);
  EXPECT_EQ(error.message, "The DPV.cas datafile can not be used because it is older than Address.cas.");
  EXPECT_FALSE(module.IsDataFileOpen(FileIDs::Dpv));
  EXPECT_FALSE(module.IsDPVFlagSet());

  error = Open(FileIDs::ELot);
  EXPECT_EQ(error.code, kNewer);
  EXPECT_EQ(error.message, "The ELot.cas datafile can not be used because it is newer than Address.cas.");
  EXPECT_FALSE(module.IsDataFileOpen(FileIDs::ELot));

  // DSF2 of any date, and RDI (which carries none), are taken.
  EXPECT_FALSE(Open(FileIDs::Dsf2).IsError());
  EXPECT_FALSE(Open(FileIDs::Rdi).IsError());
}

TEST_F(DataFileModuleTest, WithTheReleaseCheckOffProductsOfAnotherReleaseAreKept) {
  Dates dates;
  dates.dpv = {2024, 4, 30};
  dates.eLot = {2024, 5, 2};
  WriteDataSet(dir, "data", dates);
  EXPECT_TRUE(module.GetReleaseCheck());
  // The DPV and eLOT dates are the ones refused in the test before. The check is on by default and
  // is switched off before anything is opened.
  module.SetReleaseCheck(false);
  ASSERT_FALSE(OpenAddress().IsError());
  EXPECT_FALSE(Open(FileIDs::Dpv).IsError());
  EXPECT_TRUE(module.IsDataFileOpen(FileIDs::Dpv));
  EXPECT_FALSE(Open(FileIDs::ELot).IsError());
  EXPECT_TRUE(module.IsDataFileOpen(FileIDs::ELot));
}

TEST_F(DataFileModuleTest, AReleaseMismatchIsLogged) {
  testkit::FreshConfiguration fresh;
  testkit::IsolatedSystem system;
  // Unsets OSTRELLOGINI for the test, so that a value on the machine running it cannot affect the
  // logging.
  testkit::ScopedEnv noLogSource{"OSTRELLOGINI", std::nullopt};
  testkit::TempDir logs;
  ASSERT_TRUE(Configuration::ConfigurationBuilder(folder, '\t', "FATAL", true, "Tolvane"));
  Configuration::WriteConfigString("Logging", "LogDirectory", logs.path().c_str(), "");

  const CGenericError error =
      CDataFileModule::CheckDataFileVersion(CDataFileDate{1, 5, 2024}, CDataFileDate{1, 6, 2024}, FileIDs::SuiteLink);
  EXPECT_EQ(error.code, kNewer);
  std::string log;
  for (const auto& name : testkit::ListDir(logs.path())) log += testkit::ReadFile(logs.Join(name));
  EXPECT_NE(log.find("The SuiteLink.cas datafile can not be used because it is newer than Address.cas."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("datafilemodule:"), std::string::npos) << log;
}

TEST_F(DataFileModuleTest, DatesWithAZeroFieldPassTheReleaseCheck) {
  const CDataFileDate address{1, 5, 2024};
  // One zero field is enough to skip the comparison, on either side. Without this, a product with
  // no date would count as older than Address.cas.
  EXPECT_FALSE(CDataFileModule::CheckDataFileVersion(address, CDataFileDate{0, 5, 2024}, FileIDs::Dpv).IsError());
  EXPECT_FALSE(CDataFileModule::CheckDataFileVersion(CDataFileDate(), address, FileIDs::Dpv).IsError());
  EXPECT_FALSE(CDataFileModule::CheckDataFileVersion(address, address, FileIDs::Dpv).IsError());
  EXPECT_EQ(CDataFileModule::CheckDataFileVersion(address, CDataFileDate{1, 5, 2023}, FileIDs::Dpv).code, kOlder);
  // The year-old date refused for DPV above passes for DSF2, which is exempt by its id.
  EXPECT_FALSE(CDataFileModule::CheckDataFileVersion(address, CDataFileDate{1, 5, 2023}, FileIDs::Dsf2).IsError());
}

TEST_F(DataFileModuleTest, AFailingReaderIsReturnedAsAnErrorAndNotKept) {
  WriteDataSet(dir, "data");
  ASSERT_FALSE(OpenAddress().IsError());
  // The text is read as if it were a data file, so its first bytes fail as a version number. RDI
  // needs both of its files: RTS.hs9 is still there, but the missing RTS.hs11 is enough to refuse
  // the product.
  dir.WriteFile("data/DPV.cas", "too short");
  std::filesystem::remove(dir.Join("data/RTS.hs11"));
  // The reader's message is led by the name of the file it refused.
  EXPECT_EQ(Open(FileIDs::Dpv).message, "DPV.cas: Invalid version number");
  EXPECT_FALSE(module.IsDataFileOpen(FileIDs::Dpv));
  const CGenericError rdi = Open(FileIDs::Rdi);
  EXPECT_NE(rdi.message.find("The file RTS.hs11 can not be located"), std::string::npos) << rdi.message;
  EXPECT_FALSE(module.IsDataFileOpen(FileIDs::Rdi));
}

TEST_F(DataFileModuleTest, AnOpenProductIsKeptAndAddressCasAgainClosesEverything) {
  WriteDataSet(dir, "data");
  WriteDataSet(dir, "other");
  ASSERT_FALSE(OpenAddress().IsError());
  ASSERT_FALSE(Open(FileIDs::Dpv).IsError());
  const DF::CDPVFileInterface* first = module.GetDPVReader();
  EXPECT_FALSE(Open(FileIDs::Dpv).IsError());
  // The pointer must stay the same: opening an open product succeeds and leaves its reader in
  // place.
  EXPECT_EQ(module.GetDPVReader(), first);

  // A new Address.cas may be of another release, so the products checked against the old one are
  // closed. Readers obtained before, such as first, must not be used after this, and each
  // secondary product has to be opened again.
  ASSERT_FALSE(module.InitAddressFiles(Folder(dir.Join("other"))).IsError());
  EXPECT_FALSE(module.IsDataFileOpen(FileIDs::Dpv));
  EXPECT_EQ(module.GetDPVReader(), nullptr);
  module.CloseAll();
  EXPECT_FALSE(module.IsDataFileOpen(FileIDs::AddressFile));
  EXPECT_EQ(module.GetAddressDate(), CDataFileDate());
}

TEST_F(DataFileModuleTest, AFailedAddressOpenKeepsWhatOpened) {
  dir.MakeDir("data");
  CGenericError error = OpenAddress();
  EXPECT_EQ(error.code, kNotFound);
  EXPECT_EQ(module.GetAddressContainer(), nullptr);

  // A file whose ZIP+4 area is damaged: the container opens, the ZIP+4
  // reader does not.
  const testkit::WrittenAddressCas written = testkit::WriteAddressCas(sample::MakeSample());
  std::vector<std::uint8_t> bytes = written.bytes;
  bytes.at(written.layout.zip4 + 8) = 'X';  // the "ZIP4" name
  dir.WriteFile("data/Address.cas", bytes);
  error = OpenAddress();
  EXPECT_TRUE(error.IsError());
  // What opened before the failure is kept: the container stays although the ZIP+4 reader is
  // missing. A container alone does not count as an open Address.cas, so secondary products are
  // refused as if it had not been opened.
  EXPECT_NE(module.GetAddressContainer(), nullptr);
  EXPECT_EQ(module.GetZipPlus4Reader(), nullptr);
  EXPECT_FALSE(module.IsDataFileOpen(FileIDs::AddressFile));
  EXPECT_EQ(Open(FileIDs::Dpv).code, static_cast<std::int32_t>(0x8004040Cu));
}

TEST_F(DataFileModuleTest, TheStringTableFileAloneCarriesNoDate) {
  dir.WriteFile("data/USZP4Str.cas", testkit::WriteStringTableFile(sample::MakeSample().strings, false).bytes);
  CFileLocation named = Folder(folder);
  named.SetFileName(u"Anything.cas");  // the strings file has one name only
  ASSERT_FALSE(module.InitStringTableFile(named).IsError());
  EXPECT_NE(module.GetAddressContainer(), nullptr);
  EXPECT_FALSE(module.IsDataFileOpen(FileIDs::AddressFile));
  EXPECT_EQ(module.GetAddressDate(), CDataFileDate());
}

// Engines of the geographic, LACSLink and SuiteLink data, as the module sees
// them.
struct GeographicEngine : DF::IGeographicDataEngine {
  CGenericError OpenFile(const CFileLocation&) override { return result; }
  CGenericError result;
};

struct LACSLinkEngine : DF::ILACSLinkDataEngine {
  CGenericError Init(const CFileLocation&) override { return result; }
  CDataFileDate GetDataDate() const override {
    ++dateAsked;
    return date;
  }
  CGenericError result;
  CDataFileDate date;
  // Changed from a const method, hence mutable; the test uses the count to see whether the module
  // asked for a date.
  mutable int dateAsked = 0;
};

struct SuiteLinkEngine : DF::ISuiteLinkDataEngine {
  CGenericError Init(const CFileLocation&) override {
    // Throws a plain standard exception, to check that InitSuiteLinkFile turns it into a returned
    // error and lets nothing escape.
    if (raise) throw std::runtime_error("engine failure");
    return result;
  }
  void GetReleaseDate(CDataFileDate& out) const override { out = date; }
  CGenericError result;
  CDataFileDate date;
  bool raise = false;
};

TEST_F(DataFileModuleTest, EngineFilesAreOpenedByTheirEnginesAndHeldToTheRelease) {
  WriteDataSet(dir, "data");
  ASSERT_FALSE(OpenAddress().IsError());
  const CFileLocation location = Folder(folder);

  GeographicEngine geo;
  // For geographic data the engine's error is handed back with its message unchanged; the engine
  // here supplies no date, so no release is compared.
  geo.result = CGenericError::CGenericErrorWithTextAndCode(8, "Geocode.cas is damaged.", kNotFound);
  EXPECT_EQ(module.InitGeographicFile(geo, location).message, "Geocode.cas is damaged.");

  LACSLinkEngine lacs;
  lacs.date = CDataFileDate{30, 4, 2024};
  const CGenericError older = module.InitLACSLinkFile(lacs, location, FileIDs::LacsLink);
  EXPECT_EQ(older.code, kOlder);
  EXPECT_EQ(older.message, "The LACSLink.cas datafile can not be used because it is older than Address.cas.");
  lacs.result = CGenericError::CGenericErrorOfType(2);
  // The comparison above already asked for the date, so the count starts again here.
  lacs.dateAsked = 0;
  EXPECT_EQ(module.InitLACSLinkFile(lacs, location, FileIDs::LacsLink).type, 2);
  EXPECT_EQ(lacs.dateAsked, 0);  // a failed open is not compared
  lacs.result = CGenericError();
  lacs.date = CDataFileDate{1, 5, 2024};
  EXPECT_FALSE(module.InitLACSLinkFile(lacs, location, FileIDs::LacsLink).IsError());

  SuiteLinkEngine suite;
  suite.date = CDataFileDate{2, 5, 2024};
  EXPECT_EQ(module.InitSuiteLinkFile(suite, location, FileIDs::SuiteLink).code, kNewer);
  suite.date = CDataFileDate();  // nothing loaded: no date to compare
  EXPECT_FALSE(module.InitSuiteLinkFile(suite, location, FileIDs::SuiteLink).IsError());
  suite.raise = true;
  const CGenericError raised = module.InitSuiteLinkFile(suite, location, FileIDs::SuiteLink);
  EXPECT_TRUE(raised.IsError());
  EXPECT_NE(raised.message.find("engine failure"), std::string::npos);
}

}  // namespace
