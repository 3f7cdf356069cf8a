#pragma once
// Where the engine's data files lie: the table of every data file the engine
// knows, the two locators that turn a file's identifier into a location (one
// reads the settings file or the JSON configuration, the other the registry),
// the date helpers, and InitDatafile, which opens a data file from its
// configured place, a secondary place, or a file the user chooses.

#include <cstdint>
#include <functional>
#include <string>

#include "datafiles/DataFileHeader.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "filehandling/OstrelFile.h"

namespace DataFileInfo {

namespace FileIDs {
enum ComponentID : std::int32_t {
  GeneralDataFolder = 0,  // "Address Correction Files"
  AddressFile = 1,
  StringTable = 2,
  ELot = 3,
  Dpv = 4,
  Rdi = 5,
  Ews = 6,
  Geocode = 7,
  LacsLink = 8,
  SuiteLink = 9,
  UkSortData = 10,
  UsSortData = 11,
  UkAddressFile = 12,
  UkGeocode = 13,
  NationalAddressFile = 14,
  UserDocuments = 16,
  ConfigurationFile = 17,
  ExportFiles = 18,
  ImportFiles = 19,
  LogFile = 20,
  EndOfTable = 21,  // names no file
  Dsf2 = 22,
};
}  // namespace FileIDs

using FileIDs::ComponentID;

// One row of the table.
struct DataFileInfoEntry {
  std::string settingsFolder;  // below the common application-data folder; empty: settingsFile as it stands
  std::string registrySubkey;
  std::string registryValue;
  std::string iniKey;
  std::string iniSection;
  std::string settingsFile;
  std::string description;  // for the file dialog
  std::string fileName;     // default file name
  ComponentID id = FileIDs::EndOfTable;
  std::int32_t edition = -1;  // -1: every edition
};

enum class LocatorKind { SettingsFile, Registry };

// Process-wide choices, made before the first lookup.
struct LocationSettings {
  std::int32_t edition = -1;  // the product edition served; -1 for none
  LocatorKind locator = LocatorKind::SettingsFile;
  // The engine's key below HKEY_LOCAL_MACHINE, for the registry locator.
  std::string registryKeyPath = "SOFTWARE\\Ostrel Software\\Vokra";
};
void SetLocationSettings(const LocationSettings& settings);
LocationSettings GetLocationSettings();

// Table access. Texts are empty when no row applies to the id.
bool FindDataFileInfo(ComponentID id, DataFileInfoEntry& entry);
std::string GetDataFileName(ComponentID id);
std::string GetDataFileDescription(ComponentID id);
std::string GetIniKey(ComponentID id);
std::string GetIniSection(ComponentID id);
std::string GetRegistrySubkey(ComponentID id);
std::string GetRegistryValueName(ComponentID id);
// The settings file that holds the id's folder: a bare name, or a path below
// the common application-data folder.
std::string GetSettingsFilePath(ComponentID id);
// The "USData" folder beside the engine library, ending in a separator.
std::string GetDefaultDataFolder();

// A configured value naming an existing folder gets the id's default file
// name; any other non-empty value is taken as the file's full path. A value
// relative to the working folder is taken from there.
void SetLocationFromFolder(FileHandling::CFileLocation& location, const std::string& folder, ComponentID id);
// Opens the file at the location for reading; a missing folder or file gives
// code 0x8004040D.
ErrorHandling::CGenericError OpenDataFile(const FileHandling::CFileLocation& location,
                                          FileHandling::COstrelFile& file);
// Reads the file's prefix and checks its length field against the file size.
ErrorHandling::CGenericError ReadDataFileHead(const FileHandling::CFileLocation& location,
                                              AddressMatching::DataFiles::CDataFilePrefix& prefix);
// Reads the first 16 bytes of the file's head.
ErrorHandling::CGenericError ReadDataFileHeadStart(const FileHandling::CFileLocation& location,
                                                   AddressMatching::DataFiles::CDataFileHeader& head);
ErrorHandling::CGenericError ReadDataFileDate(ComponentID id, const FileHandling::CFileLocation& location,
                                              AddressMatching::DataFiles::CDataFileDate& date);
ErrorHandling::CGenericError ReadDataFileReleaseDate(ComponentID id, const FileHandling::CFileLocation& location,
                                                     AddressMatching::DataFiles::CDataFileDate& date);

// Settings-file locator (the settings file, or the JSON configuration while
// one exists).
std::string IniReadDataFolder(ComponentID id);
ErrorHandling::CGenericError IniGetDataFileLocation(ComponentID id, FileHandling::CFileLocation& location);
std::string IniGetDataFileFolder(ComponentID id);
ErrorHandling::CGenericError IniGetDataFileDate(ComponentID id, AddressMatching::DataFiles::CDataFileDate& date);
ErrorHandling::CGenericError IniGetDataFileReleaseDate(ComponentID id,
                                                       AddressMatching::DataFiles::CDataFileDate& date);
// Stores the path under the id's key of its settings file. Nothing is stored
// for an empty path or for an id without a key, section and settings file.
// A failed write raises.
ErrorHandling::CGenericError IniSetDataFileLocation(ComponentID id, const std::string& path);

// Registry locator.
class CDataFileInfoReg {
 public:
  static ErrorHandling::CGenericError GetDataFileLocation(ComponentID id, FileHandling::CFileLocation& location);
};
std::string RegGetDataFileFolder(ComponentID id);
ErrorHandling::CGenericError RegGetDataFileDate(ComponentID id, AddressMatching::DataFiles::CDataFileDate& date);
ErrorHandling::CGenericError RegGetDataFileReleaseDate(ComponentID id,
                                                       AddressMatching::DataFiles::CDataFileDate& date);
ErrorHandling::CGenericError RegSetDataFileLocation(ComponentID id, const std::string& path);

// The entry points: each passes the call to the locator the settings name.
ErrorHandling::CGenericError LocateDataFile(ComponentID id, FileHandling::CFileLocation& location);
std::string GetDataFileFolder(ComponentID id);
ErrorHandling::CGenericError GetDataFileDate(ComponentID id, AddressMatching::DataFiles::CDataFileDate& date);
ErrorHandling::CGenericError GetDataFileReleaseDate(ComponentID id, AddressMatching::DataFiles::CDataFileDate& date);
// Stores a path that worked; only a raised error leaves it.
void SetDataFileLocation(ComponentID id, const std::string& path);
bool UsesRegistryLocator();

// Asks the user for the file through the host's file dialog (see
// platform/dialogs.h). True with the chosen path; false, path emptied, when
// cancelled or when no host dialog is installed.
bool ShowLocateFileDialog(const std::string& title, const std::string& description, const std::string& fileName,
                          std::string& path, bool allFiles);

// Opens and initialises the reader of one data file from a location; the
// matching module passes its InitDataFileByType. Type 0 means ready; code
// 0x8004040D means the folder or file is missing.
using DataFileOpener =
    std::function<ErrorHandling::CGenericError(const FileHandling::CFileLocation& location, ComponentID id)>;

// Opens the data file: at its configured location, then in the secondary
// location (the general data folder, or else the Address.cas folder), for the
// string table also in the default data folder, and finally, when allowed,
// at files the user chooses. A location found other than the configured one
// is stored back. Returns error: no error after a successful attempt,
// otherwise the error kept from the attempts.
ErrorHandling::CGenericError& InitDatafile(ErrorHandling::CGenericError& error, const DataFileOpener& open,
                                           ComponentID id, bool dialogAllowed, const std::string& logDomain);

}  // namespace DataFileInfo
