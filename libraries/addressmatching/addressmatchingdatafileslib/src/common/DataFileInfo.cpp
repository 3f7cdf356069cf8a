/*
 * Finds, opens and dates the engine's data files. A component id and the current edition select a
 * row of a fixed table, which names the settings entry holding the file's path and the file name
 * to use with a bare folder. The entry points then go through either the registry or a settings
 * file, depending on the locator in the shared, mutex-guarded settings, so these must be set
 * before lookups begin. The location found is opened to read its head or date, or handed to
 * InitDatafile, which tries fallback places, can ask the user, and stores the place that worked.
 */
#include "datafiles/DataFileInfo.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "datafiles/ReaderErrors.h"
#include "errorhandling/ResultCodes.h"
#include "filehandling/PathHelpers.h"
#include "generalcode/ConfigAccess.h"
#include "generalcode/Logger.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/path.h"
#include "platform/text.h"

namespace DataFileInfo {

using AddressMatching::DataFiles::CDataFileDate;
using AddressMatching::DataFiles::CDataFileHeader;
using AddressMatching::DataFiles::CDataFilePrefix;
using AddressMatching::DataFiles::FileCorruptError;
using AddressMatching::DataFiles::MissingDirectoryError;
using AddressMatching::DataFiles::MissingFileError;
using ErrorHandling::CGenericError;
using FileHandling::CFileLocation;
namespace ErrorType = ErrorHandling::ErrorType;
namespace ResultCode = ErrorHandling::ResultCode;

namespace {

constexpr const char* kInitSource = "libraries\\addressmatching\\addressmatchingdatafileslib\\datafileinfo";

// One way to find one file. An empty string means the row has no such entry, and edition -1 fits
// every edition. The registry columns serve the registry locator; the ini columns and the settings
// file serve the other one.
struct Row {
  const char* settingsFolder;
  const char* registrySubkey;
  const char* registryValue;
  const char* iniKey;
  const char* iniSection;
  const char* settingsFile;
  const char* description;
  const char* fileName;
  ComponentID id;
  std::int32_t edition;
};

// These are folders below the common application data folder; GetSettingsFilePath puts them
// between that folder and the settings file name.
constexpr const char* US = "Ostrel Software\\Brevane\\US";
constexpr const char* UK = "Ostrel Software\\Brevane\\UK";

// Every data file the engine knows, in lookup order; the last row ends it.
constexpr Row kRows[] = {
    {US, "", "", "NationalPath", "Quillet", "USSettings.config", "Quillet address file", "National.cas",
     FileIDs::NationalAddressFile, 30},
    {US, "", "", "AddressPath", "Quillet", "USSettings.config", "Quillet address file", "Address.cas",
     FileIDs::AddressFile, 30},
    {US, "", "", "DPVPath", "Quillet", "USSettings.config", "DPV data file", "DPV.cas", FileIDs::Dpv, 30},
    {US, "", "", "ELOTPath", "Quillet", "USSettings.config", "eLOT data file", "ELot.cas", FileIDs::ELot, 30},
    {US, "", "", "GeocodePath", "Quillet", "USSettings.config", "Geocode data file", "Geocode.cas", FileIDs::Geocode,
     30},
    {UK, "", "", "AddressPath", "Quillet", "UKSettings.config", "Quillet address file", "UKAddr.paf",
     FileIDs::UkAddressFile, 30},
    {UK, "", "", "GeocodePath", "Quillet", "UKSettings.config", "UK Geocode data file", "Geocode.paf",
     FileIDs::UkGeocode, 30},
    {"", "Paths", "AddressCorrectionFiles", "", "", "", "Address Correction Files", "", FileIDs::GeneralDataFolder,
     -1},
    {"", "Paths", "AddressFile", "Address", "AddressDataFiles", "Vokra.INI", "Address matching data file",
     "Address.cas", FileIDs::AddressFile, -1},
    {"", "Paths", "StringTable", "Strings", "AddressDataFiles", "Vokra.INI", "Strings data file", "USZP4Str.cas",
     FileIDs::StringTable, -1},
    {"", "Paths", "DSFFile", "DSF", "AddressDataFiles", "Vokra.INI", "DSF2 data file", "DSF.cas", FileIDs::Dsf2, -1},
    {"", "Paths", "DPVFile", "DPV", "AddressDataFiles", "Vokra.INI", "DPV data file", "DPV.cas", FileIDs::Dpv, -1},
    {"", "Paths", "ELotFile", "eLOT", "AddressDataFiles", "Vokra.INI", "eLOT data file", "ELot.cas", FileIDs::ELot,
     -1},
    {"", "Paths", "EWSFile", "EWS", "AddressDataFiles", "Vokra.INI", "EWS data file", "EWS.cas", FileIDs::Ews, -1},
    {"", "Paths", "LACSLinkFile", "LACS", "AddressDataFiles", "Vokra.INI", "LACSLink data file", "LACSLink.cas",
     FileIDs::LacsLink, -1},
    {"", "Paths", "SuiteLinkFile", "SuiteLink", "AddressDataFiles", "Vokra.INI", "SuiteLink data file",
     "SuiteLink.cas", FileIDs::SuiteLink, -1},
    {"", "Paths", "GeoCodeFile", "Geocode", "AddressDataFiles", "Vokra.INI", "Geocode data file", "Geocode.cas",
     FileIDs::Geocode, -1},
    {"", "Paths", "RDIFile", "RDI", "AddressDataFiles", "Vokra.INI", "RDI data file", "RTS.hs9", FileIDs::Rdi, -1},
    {"", "UKPaths", "UKSortDataFile", "UKSort", "UK Settings", "VokraUK.ini", "Sort data file", "UKMAILDB.STI",
     FileIDs::UkSortData, 5},
    {"", "Paths", "UKSortDataFile", "UKSort", "UK Settings", "VokraUK.ini", "Sort data file", "UKMAILDB.STI",
     FileIDs::UkSortData, -1},
    {"", "Paths", "USSortDataFile", "Sort", "AddressDataFiles", "Vokra.INI", "Sort data file", "SortData.sti",
     FileIDs::UsSortData, -1},
    {"", "Paths", "UKGeoCodeFile", "UKGeocode", "UK Settings", "VokraUK.ini", "UK Geocode data file", "Geocode.paf",
     FileIDs::UkGeocode, -1},
    {"", "Paths", "LogFile", "", "", "", "Log file", "", FileIDs::LogFile, -1},
    {"", "Paths", "HestormFiles", "", "", "", "User documents", "", FileIDs::UserDocuments, -1},
    {"", "Paths", "ConfigFile", "", "", "", "Configuration file", "", FileIDs::ConfigurationFile, -1},
    {"", "Paths", "ExportFiles", "", "", "", "Export file location", "", FileIDs::ExportFiles, -1},
    {"", "Paths", "ImportFiles", "", "", "", "Import file location", "", FileIDs::ImportFiles, -1},
    {"", "", "", "", "", "", "", "", FileIDs::EndOfTable, -1},
};

// A function-local static is built on first use, so the settings can be used even from the
// initialisers of other static objects.
std::mutex& SettingsLock() {
  static std::mutex lock;
  return lock;
}

// Hands out a bare reference, so the caller must hold SettingsLock, as SetLocationSettings and
// GetLocationSettings do.
LocationSettings& Settings() {
  static LocationSettings settings;
  return settings;
}

// The first fitting row wins, and rows for one edition stand before the -1 rows with the same id.
// For Dpv, edition 30 therefore gets the "DPVPath" row, and any other edition the later row with
// key "DPV". The pointer goes into a constant table and stays valid.
const Row* FindRow(ComponentID id) {
  const std::int32_t edition = GetLocationSettings().edition;
  for (const Row& row : kRows) {
    if (row.id == FileIDs::EndOfTable) break;
    if (row.id == id && (row.edition == -1 || row.edition == edition)) return &row;
  }
  return nullptr;
}

// Field is a pointer to a member of Row. An unknown id gives an empty text, just like a row whose
// column is empty, so callers cannot tell the two apart.
template <typename Field>
std::string RowText(ComponentID id, Field field) {
  const Row* row = FindRow(id);
  return row != nullptr ? std::string(row->*field) : std::string();
}

std::string Narrow(const std::u16string& text) { return platform::WideToNarrow(text); }

// Reads the head or the start of a head, as ReadDataFileHead and
// ReadDataFileHeadStart do: an error object raised by the reads is returned
// as it is, anything else becomes the error of the system's last error.
template <typename ReadStep>
CGenericError ReadFromDataFile(const CFileLocation& location, ReadStep read) {
  try {
    FileHandling::COstrelFile file;
    CGenericError error = OpenDataFile(location, file);
    // A file that cannot be opened is an ordinary return value; the catch blocks below deal with
    // what the read step throws.
    if (error.IsError()) return error;
    read(file);
    return CGenericError::NoError();
  } catch (const CGenericError& e) {
    return e;
  } catch (...) {
    CGenericError error = CGenericError::FromLastError(std::string());
    // The last error may hold no error although an exception was caught, so a system error with
    // E_FAIL is filled in to keep the failure from being lost.
    if (!error.IsError()) {
      error.type = ErrorType::SystemError;
      error.result = platform::E_FAIL;
    }
    return error;
  }
}

// Ids listed here have their dates read from the file's prefix. Adding an id requires that its
// file starts with a CDataFilePrefix and stores its own size there, since ReadDataFileHead checks
// both.
bool IsDatedId(ComponentID id) {
  switch (id) {
    case FileIDs::AddressFile:
    case FileIDs::ELot:
    case FileIDs::Dpv:
    case FileIDs::Ews:
    case FileIDs::Geocode:
    case FileIDs::LacsLink:
    case FileIDs::SuiteLink:
    case FileIDs::Dsf2:
      return true;
    default:
      return false;
  }
}

CGenericError UndatedIdError() {
  CGenericError error = CGenericError::CGenericErrorWithTextAndCode(ErrorType::InvalidArgument, "",
                                                                     ResultCode::InvalidArgument);
  // The code stays InvalidArgument while the result is set to E_FAIL, so the two fields differ on
  // purpose for callers that look at one of them.
  error.result = platform::E_FAIL;
  return error;
}

// The date of a data file: its data date or its release date.
CGenericError ReadDate(ComponentID id, const CFileLocation& location, CDataFileDate& date, bool release) {
  if (IsDatedId(id)) {
    CDataFilePrefix prefix;
    CGenericError error = ReadDataFileHead(location, prefix);
    // The date is written only when the head was read without error; otherwise the caller's value
    // stays as it was.
    if (!error.IsError()) date.Unpack(release ? prefix.head.releaseDate : prefix.head.dataDate);
    return error;
  }
  // This file is only opened, to show that it is there. Success leaves the date untouched, so the
  // caller must not take it as filled.
  if (id == FileIDs::Rdi) {
    FileHandling::COstrelFile file;
    return OpenDataFile(location, file);
  }
  // For the remaining ids the function returns an error even when it fills in today's date.
  // Release dates and the string table get the error alone.
  if (!release && id != FileIDs::StringTable) {
    // No dated head: today's date stands in.
    std::tm today{};
    if (platform::ToLocalTime(platform::UnixTimeNow(), &today)) {
      date.day = today.tm_mday;
      // std::tm counts months from 0 and years from 1900, so tm_mon 2 with tm_year 120 becomes
      // March 2020.
      date.month = today.tm_mon + 1;
      date.year = today.tm_year + 1900;
    } else {
      date = CDataFileDate();
    }
  }
  return UndatedIdError();
}

std::string Hex8(std::int32_t code) {
  char buffer[16];
  // The cast shows negative codes as their bit pattern: -2147467259 prints as 80004005.
  std::snprintf(buffer, sizeof buffer, "%08x", static_cast<std::uint32_t>(code));
  return buffer;
}

}  // namespace

void SetLocationSettings(const LocationSettings& settings) {
  std::lock_guard guard(SettingsLock());
  Settings() = settings;
}

// Returns a copy taken under the lock. One lookup calls this several times, so settings changed
// halfway through could mix the rows of two editions.
LocationSettings GetLocationSettings() {
  std::lock_guard guard(SettingsLock());
  return Settings();
}

bool FindDataFileInfo(ComponentID id, DataFileInfoEntry& entry) {
  const Row* row = FindRow(id);
  // The entry is left as it was when no row fits, so callers have to test the result before using
  // it.
  if (row == nullptr) return false;
  entry.settingsFolder = row->settingsFolder;
  entry.registrySubkey = row->registrySubkey;
  entry.registryValue = row->registryValue;
  entry.iniKey = row->iniKey;
  entry.iniSection = row->iniSection;
  entry.settingsFile = row->settingsFile;
  entry.description = row->description;
  entry.fileName = row->fileName;
  entry.id = row->id;
  entry.edition = row->edition;
  return true;
}

std::string GetDataFileName(ComponentID id) { return RowText(id, &Row::fileName); }
std::string GetDataFileDescription(ComponentID id) { return RowText(id, &Row::description); }
std::string GetIniKey(ComponentID id) { return RowText(id, &Row::iniKey); }
std::string GetIniSection(ComponentID id) { return RowText(id, &Row::iniSection); }
std::string GetRegistrySubkey(ComponentID id) { return RowText(id, &Row::registrySubkey); }
std::string GetRegistryValueName(ComponentID id) { return RowText(id, &Row::registryValue); }

std::string GetSettingsFilePath(ComponentID id) {
  const Row* row = FindRow(id);
  if (row == nullptr) return {};
  // Rows without a settings folder give the bare file name. The others give a full path: common
  // folder, settings folder and file, joined with backslashes.
  if (row->settingsFolder[0] == '\0') return row->settingsFile;
  const std::string common = platform::CommonAppDataFolder();
  // Without this test the result would start with a backslash and point below the root of the
  // current drive.
  if (common.empty()) return {};
  return common + "\\" + row->settingsFolder + "\\" + row->settingsFile;
}

// Gives the "USData" folder beside the module, so a module in C:\App leads to C:\App\USData. The
// string table falls back to it when its own setting does not help.
std::string GetDefaultDataFolder() {
  const std::string module = FileHandling::GetModuleDirectory();
  if (module.empty()) return {};
  CFileLocation location;
  location.SetDirectory(platform::NarrowToWide(FileHandling::JoinPath(module, "USData")));
  return Narrow(location.GetDirectory());
}

namespace {

// A folder or file named relative to the working folder, taken from there: a
// location reads the first element of a path as its root. Empty texts and
// those with a root of their own stay as they are.
std::string FromWorkingFolder(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  const std::filesystem::path working = std::filesystem::current_path(error);
  // When the working folder cannot be read, the path goes on unchanged, since there is nothing to
  // join it to.
  return error ? path : FileHandling::JoinPath(working.string(), path);
}

}  // namespace

// Accepts either a folder or the full path of a file, because InitDatafile stores full paths in
// the same setting. With an existing folder D:\Data, Dpv becomes D:\Data plus "DPV.cas";
// D:\Data\Other.cas is no folder, so it is taken whole as the file.
void SetLocationFromFolder(CFileLocation& location, const std::string& given, ComponentID id) {
  const std::string folder = FromWorkingFolder(given);
  location.SetDirectory(platform::NarrowToWide(folder));
  // A non-empty folder that does not exist also ends up here and is treated as a file path. An
  // empty text skips this branch and gets just the default file name.
  if (!folder.empty() && !location.DirectoryExists()) {
    location.SetFullPath(platform::NarrowToWide(folder));
    return;
  }
  location.SetFileName(platform::NarrowToWide(GetDataFileName(id)));
}

CGenericError OpenDataFile(const CFileLocation& location, FileHandling::COstrelFile& file) {
  // The folder is tested before the file so that a missing folder and a missing file give
  // different errors.
  if (!location.DirectoryExists()) return MissingDirectoryError();
  if (location.FileExists()) return file.Open(location, FileHandling::kReadAccess);
  return MissingFileError(Narrow(location.GetFileName()));
}

CGenericError ReadDataFileHead(const CFileLocation& location, CDataFilePrefix& prefix) {
  return ReadFromDataFile(location, [&prefix](FileHandling::COstrelFile& file) {
    AddressMatching::DataFiles::ReadDataFilePrefix(file, prefix);
    // The head stores the length of the whole file, so a cut-off or extended file shows up here.
    // The error is thrown, then caught in ReadFromDataFile and returned; by then the prefix has
    // already been filled.
    if (file.GetSize() != prefix.head.length) {
      FileCorruptError(ErrorType::DataFileCorrupt, "Data file").ThrowIfError();
    }
    file.Close();
  });
}

CGenericError ReadDataFileHeadStart(const CFileLocation& location, CDataFileHeader& head) {
  // Reads the short head without comparing the file size, so success says nothing about whether
  // the rest of the file is complete.
  return ReadFromDataFile(location, [&head](FileHandling::COstrelFile& file) { head.ReadShort(file); });
}

CGenericError ReadDataFileDate(ComponentID id, const CFileLocation& location, CDataFileDate& date) {
  return ReadDate(id, location, date, false);
}

CGenericError ReadDataFileReleaseDate(ComponentID id, const CFileLocation& location, CDataFileDate& date) {
  return ReadDate(id, location, date, true);
}

// Settings-file locator.

std::string IniReadDataFolder(ComponentID id) {
  platform::CString folder;
  // The default is empty, so an entry that is not set reads as an empty folder, which the callers
  // test for.
  Configuration::ReadConfigString(GetIniSection(id), GetIniKey(id), "", folder, GetSettingsFilePath(id));
  return folder.str();
}

CGenericError IniGetDataFileLocation(ComponentID id, CFileLocation& location) {
  // No error comes from here even if nothing is configured; a missing file shows only when the
  // location is opened.
  SetLocationFromFolder(location, IniReadDataFolder(id), id);
  return CGenericError::NoError();
}

std::string IniGetDataFileFolder(ComponentID id) {
  std::string folder = IniReadDataFolder(id);
  if (id == FileIDs::StringTable && folder.empty()) folder = GetDefaultDataFolder();
  CFileLocation location;
  SetLocationFromFolder(location, folder, id);
  return Narrow(location.GetDirectory());
}

namespace {

CGenericError IniDate(ComponentID id, CDataFileDate& date, bool release) {
  std::string folder = IniReadDataFolder(id);
  // A file with no folder of its own is looked for where the address file is set, under its own
  // default name if that setting is a folder.
  if (folder.empty()) folder = IniReadDataFolder(FileIDs::AddressFile);
  CFileLocation location;
  SetLocationFromFolder(location, folder, id);
  return ReadDate(id, location, date, release);
}

}  // namespace

CGenericError IniGetDataFileDate(ComponentID id, CDataFileDate& date) { return IniDate(id, date, false); }

CGenericError IniGetDataFileReleaseDate(ComponentID id, CDataFileDate& date) { return IniDate(id, date, true); }

CGenericError IniSetDataFileLocation(ComponentID id, const std::string& path) {
  // An empty path is ignored, so this cannot be used to clear a stored setting.
  if (path.empty()) return CGenericError::NoError();
  const std::string section = GetIniSection(id);
  const std::string key = GetIniKey(id);
  const std::string file = GetSettingsFilePath(id);
  // A row without a settings file names no place to store the path; it is
  // never written to an unnamed profile.
  if (section.empty() || key.empty() || file.empty()) return CGenericError::NoError();
  Configuration::WriteConfigString(section, key, path, file);
  return CGenericError::NoError();
}

// Entry points.

bool UsesRegistryLocator() { return GetLocationSettings().locator == LocatorKind::Registry; }

// The registry locator can fail and leave the location untouched, while the settings-file locator
// reports no error.
CGenericError LocateDataFile(ComponentID id, CFileLocation& location) {
  return UsesRegistryLocator() ? CDataFileInfoReg::GetDataFileLocation(id, location)
                               : IniGetDataFileLocation(id, location);
}

std::string GetDataFileFolder(ComponentID id) {
  return UsesRegistryLocator() ? RegGetDataFileFolder(id) : IniGetDataFileFolder(id);
}

CGenericError GetDataFileDate(ComponentID id, CDataFileDate& date) {
  return UsesRegistryLocator() ? RegGetDataFileDate(id, date) : IniGetDataFileDate(id, date);
}

CGenericError GetDataFileReleaseDate(ComponentID id, CDataFileDate& date) {
  return UsesRegistryLocator() ? RegGetDataFileReleaseDate(id, date) : IniGetDataFileReleaseDate(id, date);
}

void SetDataFileLocation(ComponentID id, const std::string& path) {
  if (UsesRegistryLocator()) {
    RegSetDataFileLocation(id, path);
  } else {
    IniSetDataFileLocation(id, path);
  }
}

// Opening a data file.

bool ShowLocateFileDialog(const std::string& title, const std::string& description, const std::string& fileName,
                          std::string& path, bool allFiles) {
  platform::FileOpenDialog dialog;
  dialog.title = title;
  dialog.filters.push_back({description + " (" + fileName + ")", fileName});
  if (allFiles) dialog.filters.push_back({"All Files (*.*)", "*.*"});
  dialog.filterIndex = 1;
  dialog.options = platform::OFN_FILEMUSTEXIST | platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
  // The path works both ways: it goes in as the starting choice and comes out as the selected
  // file, or empty if the dialog is cancelled.
  dialog.path = path;
  if (platform::ShowFileOpenDialog(dialog)) {
    path = dialog.path;
    return true;
  }
  path.clear();
  return false;
}

// Tries the configured place, then the general data folder, then for the string table the default
// folder, and last the user's choice. The opener decides whether a file is good. A place that
// works is stored, so the next start finds it first.
CGenericError& InitDatafile(CGenericError& error, const DataFileOpener& open, ComponentID id, bool dialogAllowed,
                            const std::string& logDomain) {
  CFileLocation primary;
  // The result is not needed: if the lookup fails, the opener gets an empty location and its error
  // takes over.
  LocateDataFile(id, primary);
  error = open(primary, id);

  if (error.IsError()) {
    CFileLocation secondary;
    LocateDataFile(FileIDs::GeneralDataFolder, secondary);
    // A bare root without a file name gives no usable folder, so the address file's folder is used
    // in its place. The location is reset first because a failed lookup may not write to it.
    if (secondary.IsRootDirectory() && secondary.GetFileName().empty()) {
      secondary = CFileLocation();
      LocateDataFile(FileIDs::AddressFile, secondary);
    }
    // Whatever file name the lookup produced is replaced, since only the folder matters here and
    // the file wanted is the one for this id.
    secondary.SetFileName(platform::NarrowToWide(GetDataFileName(id)));

    if (secondary.GetFileName().empty()) {
      OSTREL_LOG_FROM(logDomain, Logging::LogFatal, kInitSource,
                      "InitDatafile(): unable to locate data file number "
                          << static_cast<int>(id) << " in \"" << Narrow(primary.GetFullPath()) << "\" (error "
                          << Hex8(error.code) << ") and no secondary location was found.");
    } else {
      const CGenericError second = open(secondary, id);
      if (!second.IsError()) {
        SetDataFileLocation(id, Narrow(secondary.GetFullPath()));
        error = second;
      } else {
        OSTREL_LOG_FROM(logDomain, Logging::LogFatal, kInitSource,
                        "InitDatafile(): unable to locate data file number "
                            << static_cast<int>(id) << " in \"" << Narrow(primary.GetFullPath()) << "\" (error "
                            << Hex8(error.code) << ") or \"" << Narrow(secondary.GetFullPath()) << "\" (error "
                            << Hex8(second.code) << ").");
        // A plain "not found" gives way to the second error, but any other first error, such as a
        // corrupt file, is kept because it tells more.
        if (error.code == ResultCode::DatafileNotFound) error = second;
      }
    }

    if (error.IsError() && id == FileIDs::StringTable) {
      CFileLocation third;
      third.SetDirectory(platform::NarrowToWide(GetDefaultDataFolder()));
      third.SetFileName(platform::NarrowToWide(GetDataFileName(FileIDs::StringTable)));
      const CGenericError attempt = open(third, id);
      if (!attempt.IsError()) {
        SetDataFileLocation(id, Narrow(third.GetFullPath()));
        error = attempt;
      } else if (error.code == ResultCode::DatafileNotFound) {
        error = attempt;
      }
    }
  }

  if (dialogAllowed) {
    std::string path;
    // Repeats until a chosen file opens or the user cancels. Cancelling keeps the error of the
    // last attempt, and the path is kept between rounds, so the dialog starts again from the
    // previous choice.
    while (error.IsError()) {
      if (!ShowLocateFileDialog("Locate File", GetDataFileDescription(id), GetDataFileName(id), path, false)) break;
      CFileLocation chosen;
      chosen.SetFullPath(platform::NarrowToWide(path));
      error = open(chosen, id);
      if (!error.IsError()) {
        SetDataFileLocation(id, Narrow(chosen.GetFullPath()));
        break;
      }
      platform::ShowMessageBox("The selected file is not valid.\n" + error.message, "", platform::MB_TASKMODAL);
    }
  }
  return error;
}

}  // namespace DataFileInfo
