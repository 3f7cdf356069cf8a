/*
 * Checks how a data file is found, opened and dated from its component id. The id and the current
 * edition choose a table row, the row names a settings-file key or a registry value, the value
 * found there becomes a CFileLocation, and the head of the file at that place gives the dates.
 * Edition and store come from LocationSettings, which live outside the fixture, so TearDown puts
 * the defaults back after each test. Settings, registry and data files are kept to an isolated
 * system and a temporary folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "datafiles/DataFileInfo.h"
#include "errorhandling/ResultCodes.h"
#include "filehandling/PathHelpers.h"
#include "generalcode/ConfigAccess.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "testing/datafile.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"

namespace {

using readertest::kEngineKey;

using readertest::Date;

using namespace DataFileInfo;
using AddressMatching::DataFiles::CDataFileDate;
using AddressMatching::DataFiles::CDataFileHeader;
using AddressMatching::DataFiles::CDataFilePrefix;
using ErrorHandling::CGenericError;
using FileHandling::CFileLocation;
namespace ResultCode = ErrorHandling::ResultCode;


// A data file whose prefix gives its dates and its own length.
std::string DataFileBytes(const std::string& kind, testkit::PackedDate data, testkit::PackedDate release,
                          std::size_t bodyLength = 64) {
  testkit::ByteWriter w;
  // The three offsets point just past the 32-byte version-4 prefix. The length is written as 0 and
  // patched at the end, so with the default body it becomes 32 + 64 = 96.
  testkit::WriteFilePrefix(w, {{4, kind, data, 0, release}, 32, 32, 32});
  w.Fill(bodyLength, 0x5A);
  testkit::PatchFileLength(w);
  return w.str();
}


CFileLocation At(const std::string& path) {
  CFileLocation l;
  l.SetFullPath(platform::NarrowToWide(path));
  return l;
}

std::string Narrow(const std::u16string& s) { return platform::WideToNarrow(s); }

class DataFileInfoTest : public ::testing::Test {
 protected:
  void TearDown() override { SetLocationSettings(LocationSettings()); }

  void UseEdition(int edition) {
    // Starts from default settings, so the call replaces the locator as well; a test that needs
    // both an edition and the registry has to fill one LocationSettings itself.
    LocationSettings s;
    s.edition = edition;
    SetLocationSettings(s);
  }

  void UseRegistry() {
    LocationSettings s;
    s.locator = LocatorKind::Registry;
    SetLocationSettings(s);
  }

  // Sets a text value below the engine's registry key.
  void SetRegistryValue(const std::string& subkey, const std::string& name, const std::string& value) {
    // Creates the engine's key on the way to the subkey, which tests use to bring just part of the
    // key path into being. A failed ASSERT here leaves this helper alone, not the test that called
    // it.
    platform::registry::Key key = nullptr;
    ASSERT_EQ(platform::registry::CreateKey(platform::registry::LocalMachine(), std::string(kEngineKey) + "\\" + subkey,
                                            platform::registry::KEY_ALL_ACCESS, &key),
              0u);
    ASSERT_EQ(platform::registry::SetStringValue(key, name, value), 0u);
    platform::registry::CloseKey(key);
  }

  std::string RegistryValue(const std::string& subkey, const std::string& name) {
    platform::registry::Key key = nullptr;
    if (platform::registry::OpenKey(platform::registry::LocalMachine(), std::string(kEngineKey) + "\\" + subkey,
                                    platform::registry::KEY_READ, &key) != 0) {
      return "<no key>";
    }
    std::string value;
    const auto rc = platform::registry::QueryStringValue(key, name, &value, 1000);
    platform::registry::CloseKey(key);
    return rc == 0 ? value : "<no value>";
  }

  void WriteSettingsFile(const std::string& text) { system.root().WriteFile("windows/Vokra.INI", text); }

  testkit::FreshConfiguration fresh;
  testkit::IsolatedSystem system;
  testkit::TempDir data;
};

TEST_F(DataFileInfoTest, RowsAreChosenByIdAndEdition) {
  DataFileInfoEntry e;
  ASSERT_TRUE(FindDataFileInfo(FileIDs::AddressFile, e));
  EXPECT_EQ(e.fileName, "Address.cas");
  EXPECT_EQ(e.iniSection, "AddressDataFiles");
  EXPECT_EQ(e.iniKey, "Address");
  EXPECT_EQ(e.registryValue, "AddressFile");
  // Edition -1 marks the row used when no row belongs to the current edition.
  EXPECT_EQ(e.edition, -1);
  EXPECT_TRUE(FindDataFileInfo(FileIDs::UkSortData, e));
  EXPECT_EQ(e.registrySubkey, "Paths");

  UseEdition(30);
  ASSERT_TRUE(FindDataFileInfo(FileIDs::AddressFile, e));
  EXPECT_EQ(e.iniSection, "Quillet");
  EXPECT_EQ(e.iniKey, "AddressPath");
  EXPECT_EQ(e.settingsFile, "USSettings.config");

  UseEdition(5);
  ASSERT_TRUE(FindDataFileInfo(FileIDs::UkSortData, e));
  EXPECT_EQ(e.registrySubkey, "UKPaths");
  // AddressFile still gets its general section under edition 5, while UkSortData has a row for
  // that edition and its subkey changes from Paths to UKPaths.
  EXPECT_EQ(GetIniSection(FileIDs::AddressFile), "AddressDataFiles");

  for (const ComponentID id : {static_cast<ComponentID>(15), FileIDs::EndOfTable, static_cast<ComponentID>(99)}) {
    EXPECT_FALSE(FindDataFileInfo(id, e));
    EXPECT_EQ(GetDataFileName(id), "");
    EXPECT_EQ(GetDataFileDescription(id), "");
    EXPECT_EQ(GetIniKey(id), "");
    EXPECT_EQ(GetIniSection(id), "");
    EXPECT_EQ(GetRegistrySubkey(id), "");
    EXPECT_EQ(GetRegistryValueName(id), "");
    EXPECT_EQ(GetSettingsFilePath(id), "");
  }
  EXPECT_EQ(GetDataFileName(FileIDs::Rdi), "RTS.hs9");
  EXPECT_EQ(GetDataFileDescription(FileIDs::Dpv), "DPV data file");
}

TEST_F(DataFileInfoTest, SettingsFileIsABareNameOrBelowTheCommonDataFolder) {
  EXPECT_EQ(GetSettingsFilePath(FileIDs::AddressFile), "Vokra.INI");
  EXPECT_EQ(GetSettingsFilePath(FileIDs::UkGeocode), "VokraUK.ini");
  // Edition 30 moves the same ids to other files: the row's file name is placed below the common
  // data folder, under a US or UK subfolder.
  UseEdition(30);
  EXPECT_EQ(GetSettingsFilePath(FileIDs::AddressFile),
            system.appDataDir() + "\\Ostrel Software\\Brevane\\US\\USSettings.config");
  EXPECT_EQ(GetSettingsFilePath(FileIDs::UkAddressFile),
            system.appDataDir() + "\\Ostrel Software\\Brevane\\UK\\UKSettings.config");
}

TEST_F(DataFileInfoTest, ConfiguredValuesNameAFolderOrTheFile) {
  const std::string folder = data.MakeDir("US");
  CFileLocation l;
  // A value naming a folder gets the row's default file name added, here DPV.cas; a value that
  // already names a file keeps that name. Other.cas is not written in this test, so the file need
  // not exist for that.
  SetLocationFromFolder(l, folder, FileIDs::Dpv);
  EXPECT_EQ(Narrow(l.GetFullPath()), Narrow(FileHandling::ToLocationForm(platform::NarrowToWide(folder))) + "\\DPV.cas");

  SetLocationFromFolder(l, folder + "/Other.cas", FileIDs::Dpv);
  EXPECT_EQ(Narrow(l.GetFileName()), "Other.cas");
  EXPECT_EQ(Narrow(l.GetDirectory()), Narrow(FileHandling::ToLocationForm(platform::NarrowToWide(folder))) + "\\");

  SetLocationFromFolder(l, "", FileIDs::Ews);
  EXPECT_EQ(Narrow(l.GetFileName()), "EWS.cas");
}

TEST_F(DataFileInfoTest, ValuesRelativeToTheWorkingFolderAreTakenFromThere) {
  const std::string folder = data.MakeDir("US");
  data.WriteFile("US/DPV.cas", "x");
  data.WriteFile("US/Other.cas", "x");
  const testkit::ScopedWorkingDirectory working(data.path());
  const struct {
    const char* value;
    const char* file;
  } cases[] = {{"US", "DPV.cas"}, {"./US/", "DPV.cas"}, {"US\\Other.cas", "Other.cas"}, {"US/Other.cas", "Other.cas"}};
  for (const auto& c : cases) {
    CFileLocation l;
    SetLocationFromFolder(l, c.value, FileIDs::Dpv);
    EXPECT_TRUE(platform::SameFile(Narrow(l.GetDirectory()), folder)) << c.value << ": " << Narrow(l.GetDirectory());
    EXPECT_EQ(Narrow(l.GetFileName()), c.file) << c.value;
    EXPECT_TRUE(l.FileExists()) << c.value;
  }
}

TEST_F(DataFileInfoTest, OpenDataFileNamesWhatIsMissing) {
  FileHandling::COstrelFile file;
  // The folder is checked before the file, which decides the message: "nowhere" is missing as a
  // whole, while in the next call only DPV.cas is missing from an existing folder. The code is the
  // same for both.
  CGenericError e = OpenDataFile(At(data.Join("nowhere/DPV.cas")), file);
  EXPECT_EQ(e.type, 2);
  EXPECT_EQ(e.code, ResultCode::DatafileNotFound);
  EXPECT_EQ(e.message, "Directory does not exist.");
  e = OpenDataFile(At(data.Join("DPV.cas")), file);
  EXPECT_EQ(e.code, ResultCode::DatafileNotFound);
  EXPECT_EQ(e.message, "DPV.cas does not exist.");
  data.WriteFile("DPV.cas", "x");
  EXPECT_FALSE(OpenDataFile(At(data.Join("DPV.cas")), file).IsError());
  EXPECT_TRUE(file.IsOpen());
}

TEST_F(DataFileInfoTest, HeadsAreReadAndCheckedAgainstTheFileSize) {
  const std::string good = data.WriteFile("good.cas", DataFileBytes("CASS", {2010, 12, 31}, {2011, 1, 15}));
  CDataFilePrefix prefix;
  ASSERT_FALSE(ReadDataFileHead(At(good), prefix).IsError());
  EXPECT_TRUE(prefix.head.HasKind("CASS"));
  EXPECT_EQ(prefix.head.length, 96u);

  CDataFileHeader head;
  ASSERT_FALSE(ReadDataFileHeadStart(At(good), head).IsError());
  EXPECT_EQ(head.length, 96u);

  struct Case {
    std::string name, bytes;
    std::string message;
  };
  // The recorded length stays 96 while the file grows to 101 bytes, and the mismatch counts as
  // corruption.
  const std::string longer = DataFileBytes("CASS", {2010, 12, 31}, {2011, 1, 15}) + "extra";
  // short.cas has 30 bytes and ends inside the 32-byte prefix, hence the message about a cut
  // record. The text file is 46 bytes long, so its prefix can be filled and it fails on its
  // contents instead.
  const std::vector<Case> cases = {
      {"longer.cas", longer, "Data file has been corrupted."},
      {"text.cas", "This is a text file and no data file at all.\r\n", "Data file has been corrupted."},
      {"short.cas", longer.substr(0, 30), "Data file ends inside a record."},
      {"empty.cas", "", "Data file ends inside a record."},
  };
  for (const auto& c : cases) {
    const CGenericError e = ReadDataFileHead(At(data.WriteFile(c.name, c.bytes)), prefix);
    EXPECT_EQ(e.type, 8) << c.name;
    EXPECT_EQ(e.code, ResultCode::DatafileCorrupt) << c.name;
    EXPECT_EQ(e.message, c.message) << c.name;
  }
  // Relies on empty.cas, which the loop above left in the folder.
  EXPECT_EQ(ReadDataFileHeadStart(At(data.Join("empty.cas")), head).code, ResultCode::DatafileCorrupt);
  EXPECT_EQ(ReadDataFileHead(At(data.Join("none.cas")), prefix).code, ResultCode::DatafileNotFound);
}

TEST_F(DataFileInfoTest, DatesComeFromTheHeadOrAreRefused) {
  // Zone and clock are fixed so that today is 2024-01-02, since one refused id below sets the date
  // from the clock.
  platform::SetTimeZone("UTC");
  platform::SetManualClock(1704189600);  // 2024-01-02 10:00
  const std::string path = data.WriteFile("DPV.cas", DataFileBytes("DPVC", {2010, 12, 31}, {2011, 1, 15}));

  CDataFileDate date;
  ASSERT_FALSE(ReadDataFileDate(FileIDs::Dpv, At(path), date).IsError());
  EXPECT_EQ(date, Date(2010, 12, 31));
  ASSERT_FALSE(ReadDataFileReleaseDate(FileIDs::Dpv, At(path), date).IsError());
  EXPECT_EQ(date, Date(2011, 1, 15));

  // RDI: the file need only open; the date stays.
  date = Date(1999, 9, 9);
  // The path leads to a file with a valid 2010 head, so the unchanged date shows that the head is
  // not used for RDI.
  EXPECT_FALSE(ReadDataFileDate(FileIDs::Rdi, At(path), date).IsError());
  EXPECT_EQ(ReadDataFileDate(FileIDs::Rdi, At(data.Join("RTS.hs9")), date).code, ResultCode::DatafileNotFound);
  EXPECT_EQ(date, Date(1999, 9, 9));

  // Ids without a dated head.
  CGenericError e = ReadDataFileDate(FileIDs::GeneralDataFolder, At(path), date);
  EXPECT_EQ(e.type, 2);
  EXPECT_EQ(e.code, ResultCode::InvalidArgument);
  EXPECT_EQ(e.message, "");
  // This id overwrites the output with today's date although the call returns an error, so callers
  // cannot count on an untouched date after every failure.
  EXPECT_EQ(date, Date(2024, 1, 2));
  date = Date(1999, 9, 9);
  // Unlike the data date, the release date for the same id leaves the output alone, and so does
  // the data date for StringTable.
  EXPECT_EQ(ReadDataFileReleaseDate(FileIDs::GeneralDataFolder, At(path), date).code, ResultCode::InvalidArgument);
  EXPECT_EQ(ReadDataFileDate(FileIDs::StringTable, At(path), date).code, ResultCode::InvalidArgument);
  EXPECT_EQ(date, Date(1999, 9, 9));

  // A failed read leaves the date.
  EXPECT_EQ(ReadDataFileDate(FileIDs::Dpv, At(data.Join("none.cas")), date).code, ResultCode::DatafileNotFound);
  EXPECT_EQ(date, Date(1999, 9, 9));
  platform::ClearManualClock();
}

TEST_F(DataFileInfoTest, SettingsFileLocatorReadsAndStoresTheFolders) {
  const std::string us = data.MakeDir("US");
  data.WriteFile("US/Address.cas", DataFileBytes("CASS", {2012, 5, 1}, {2012, 6, 1}));
  data.WriteFile("US/DPV.cas", DataFileBytes("DPVC", {2012, 5, 2}, {2012, 6, 2}));
  // Address is given as a folder and ELOT as a full file path, so both forms of value are read;
  // DPV has no entry.
  WriteSettingsFile("[AddressDataFiles]\nAddress=" + us + "\nELOT=" + data.Join("ELot.cas") + "\n");

  CFileLocation l;
  // ELot.cas is not written in this test; finding a location needs just the configuration.
  EXPECT_FALSE(IniGetDataFileLocation(FileIDs::ELot, l).IsError());
  EXPECT_EQ(Narrow(l.GetFileName()), "ELot.cas");
  EXPECT_FALSE(UsesRegistryLocator());
  EXPECT_FALSE(LocateDataFile(FileIDs::AddressFile, l).IsError());
  EXPECT_TRUE(l.FileExists());

  // Without a folder of its own a file's dates are looked for in the
  // Address.cas folder.
  CDataFileDate date;
  // Address.cas is dated 2012-05-01 and DPV.cas 2012-05-02, so the result shows that the fallback
  // takes over the folder and not the Address.cas file itself.
  ASSERT_FALSE(GetDataFileDate(FileIDs::Dpv, date).IsError());
  EXPECT_EQ(date, Date(2012, 5, 2));
  ASSERT_FALSE(GetDataFileReleaseDate(FileIDs::AddressFile, date).IsError());
  EXPECT_EQ(date, Date(2012, 6, 1));

  EXPECT_EQ(GetDataFileFolder(FileIDs::AddressFile), Narrow(FileHandling::ToLocationForm(platform::NarrowToWide(us))) + "\\");
  // The string table's folder defaults to the data folder beside the engine.
  EXPECT_EQ(GetDataFileFolder(FileIDs::StringTable), GetDefaultDataFolder());
  EXPECT_EQ(GetDefaultDataFolder(),
            Narrow(FileHandling::ToLocationForm(platform::NarrowToWide(FileHandling::GetModuleDirectory()))) +
                "\\USData\\");

  SetDataFileLocation(FileIDs::Dpv, "C:\\data\\DPV.cas");
  platform::CString stored;
  Configuration::ReadConfigString("AddressDataFiles", "DPV", "", stored, "Vokra.INI");
  EXPECT_EQ(stored.str(), "C:\\data\\DPV.cas");
}

// Ids whose row names no settings file used to be written to an unnamed
// profile (which failed and raised); nothing is stored for them now.
TEST_F(DataFileInfoTest, NothingIsStoredForRowsWithoutASettingsFile) {
  EXPECT_NO_THROW(SetDataFileLocation(FileIDs::LogFile, "/var/log/x"));
  EXPECT_NO_THROW(SetDataFileLocation(static_cast<ComponentID>(15), "/x"));
  EXPECT_NO_THROW(SetDataFileLocation(FileIDs::Dpv, ""));
  // A store that went through would leave a profile in the windows folder, so an empty listing
  // shows that none was made.
  EXPECT_TRUE(testkit::ListDir(system.windowsDir()).empty());
}

TEST_F(DataFileInfoTest, RegistryLocatorReportsWhatItCannotRead) {
  UseRegistry();
  CFileLocation l;
  // The registry path is followed in steps, each with its own message: first the engine key, then
  // the row's subkey, then the value. Nothing exists yet, so the first step fails.
  CGenericError e = LocateDataFile(FileIDs::Dpv, l);
  EXPECT_EQ(e.type, 4);
  EXPECT_EQ(e.code, platform::E_FAIL);
  EXPECT_EQ(e.message, std::string("Unable to open registry key: ") + kEngineKey);

  // Writing under "Other" creates the engine key but no Paths subkey, which moves the failure to
  // the second step.
  SetRegistryValue("Other", "x", "y");
  e = LocateDataFile(FileIDs::Dpv, l);
  EXPECT_EQ(e.message, "Unable to open registry key");

  // Paths now exists with a value for AddressFile but none for DPV, so reading the value is what
  // fails.
  SetRegistryValue("Paths", "AddressFile", data.path());
  l.SetFileName(u"keep");
  e = LocateDataFile(FileIDs::Dpv, l);
  EXPECT_EQ(e.type, 4);
  EXPECT_EQ(e.message, "Unable to retrieve registry key value");
  EXPECT_EQ(Narrow(l.GetFileName()), "DPV.cas");  // the empty folder still gives the default name

  EXPECT_FALSE(LocateDataFile(FileIDs::AddressFile, l).IsError());
  EXPECT_EQ(Narrow(l.GetFileName()), "Address.cas");
  EXPECT_EQ(GetDataFileFolder(FileIDs::AddressFile),
            Narrow(FileHandling::ToLocationForm(platform::NarrowToWide(data.path()))) + "\\");

  // The file is written only now: locating it succeeded without it, but its dates have to be read
  // from its head.
  data.WriteFile("Address.cas", DataFileBytes("CASS", {2013, 3, 3}, {2013, 4, 4}));
  CDataFileDate date;
  ASSERT_FALSE(GetDataFileDate(FileIDs::AddressFile, date).IsError());
  EXPECT_EQ(date, Date(2013, 3, 3));
  ASSERT_FALSE(GetDataFileReleaseDate(FileIDs::AddressFile, date).IsError());
  EXPECT_EQ(date, Date(2013, 4, 4));
}

TEST_F(DataFileInfoTest, RegistryLocatorStoresWhereItReads) {
  UseRegistry();
  // Storing does not create the engine key; it must already be there.
  EXPECT_EQ(RegSetDataFileLocation(FileIDs::Dpv, "/data/DPV.cas").message,
            std::string("Unable to open registry key: ") + kEngineKey);
  SetRegistryValue("Paths", "AddressFile", data.path());
  const CGenericError e = RegSetDataFileLocation(static_cast<ComponentID>(15), "/x");  // no row
  EXPECT_EQ(e.type, 2);
  EXPECT_EQ(e.message, "Registry key name not resolved");

  SetDataFileLocation(FileIDs::Dpv, "/data/DPV.cas");
  EXPECT_EQ(RegistryValue("Paths", "DPVFile"), "/data/DPV.cas");

  // The edition-5 row reads the UK sort data from its own subkey, so the
  // path is stored there as well.
  LocationSettings s;
  s.locator = LocatorKind::Registry;
  s.edition = 5;
  SetLocationSettings(s);
  SetRegistryValue("UKPaths", "Other", "x");
  SetDataFileLocation(FileIDs::UkSortData, data.Join("UKMAILDB.STI"));
  EXPECT_EQ(RegistryValue("UKPaths", "UKSortDataFile"), data.Join("UKMAILDB.STI"));
  CFileLocation l;
  // Reading back through LocateDataFile shows that store and lookup use the same subkey under
  // edition 5.
  EXPECT_FALSE(LocateDataFile(FileIDs::UkSortData, l).IsError());
  EXPECT_EQ(Narrow(l.GetFileName()), "UKMAILDB.STI");
}

}  // namespace
