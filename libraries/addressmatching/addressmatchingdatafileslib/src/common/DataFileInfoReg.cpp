/*
 * Keeps data file locations in the registry, as the counterpart of the settings-file locator.
 * Reads and writes first open the engine's key below HKEY_LOCAL_MACHINE, using the configured key
 * path, and then the subkey named by the id's table row. The value found there is turned into a
 * location by SetLocationFromFolder, and the date functions pass that location on to the shared
 * readers.
 */
#include "datafiles/DataFileInfo.h"

#include "generalcode/ConfigAccess.h"
#include "generalcode/LoadTimeConstants.h"
#include "generalcode/Logger.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace DataFileInfo {

using AddressMatching::DataFiles::CDataFileDate;
using ErrorHandling::CGenericError;
using FileHandling::CFileLocation;
namespace reg = platform::registry;

namespace {

constexpr const char* kRegSource = "libraries\\addressmatching\\addressmatchingdatafileslib\\datafileinforeg";
constexpr std::uint32_t kMaxValueCharacters = 261;

// An open registry key, closed when it goes.
class OpenedKey {
 public:
  OpenedKey() = default;
  // Copying is ruled out because two objects holding the same handle would both close it.
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;
  ~OpenedKey() {
    if (key_ != nullptr) reg::CloseKey(key_);
  }
  // Meant to be called once per object: a second call would overwrite the handle without closing
  // the first.
  bool Open(reg::Key parent, const std::string& path, std::uint32_t access) {
    return reg::OpenKey(parent, path, access, &key_) == platform::ERROR_SUCCESS;
  }
  reg::Key get() const { return key_; }

 private:
  reg::Key key_ = nullptr;
};

CGenericError RegistryError(std::int32_t type, const std::string& message) {
  CGenericError error = CGenericError::CGenericErrorWithStringAndCode(type, message, platform::E_FAIL);
  error.result = platform::E_FAIL;
  return error;
}

// The engine's key path below HKEY_LOCAL_MACHINE.
CGenericError EngineKeyPath(std::string* path) {
  *path = GetLocationSettings().registryKeyPath;
  // An empty path is refused, so the lookup does not start from HKEY_LOCAL_MACHINE itself.
  if (path->empty()) {
    return RegistryError(ErrorHandling::ErrorType::InvalidArgument, "No registry key is configured for the engine");
  }
  return CGenericError::NoError();
}

CGenericError OpenEngineKey(OpenedKey& key) {
  std::string path;
  CGenericError error = EngineKeyPath(&path);
  if (error.IsError()) return error;
  // Read access is enough even for writing a location, because the subkey is opened with its own
  // rights.
  if (!key.Open(reg::LocalMachine(), path, reg::KEY_READ)) {
    return RegistryError(ErrorHandling::ErrorType::SystemError, "Unable to open registry key: " + path);
  }
  return CGenericError::NoError();
}

CFileLocation RegistryLocation(ComponentID id) {
  CFileLocation location;
  // The error is dropped; the caller goes on with whatever location there is, and opening it
  // reports the problem.
  CDataFileInfoReg::GetDataFileLocation(id, location);
  return location;
}

}  // namespace

CGenericError CDataFileInfoReg::GetDataFileLocation(ComponentID id, CFileLocation& location) {
  OSTREL_LOG_FROM(dataFileInfoRegLogDomain, Logging::LogInfo, kRegSource,
                  "CDataFileInfoReg::GetDataFileLocation(DataFileInfo::FileIDs::ComponentID idItem, "
                  "FileHandling::CFileLocation &oLocationInfo) (Line 2)\n");
  OpenedKey engine;
  CGenericError error = OpenEngineKey(engine);
  if (error.IsError()) return error;
  OpenedKey subkey;
  if (!subkey.Open(engine.get(), GetRegistrySubkey(id), reg::KEY_READ)) {
    return RegistryError(ErrorHandling::ErrorType::SystemError, "Unable to open registry key");
  }
  std::string folder;
  const std::string valueName = GetRegistryValueName(id);
  // A row without a value name is no error; it continues with an empty folder.
  if (!valueName.empty() &&
      reg::QueryStringValue(subkey.get(), valueName, &folder, kMaxValueCharacters) != platform::ERROR_SUCCESS) {
    error = RegistryError(ErrorHandling::ErrorType::SystemError, "Unable to retrieve registry key value");
    folder.clear();
  }
  // Runs even after a failed query, so the location still gets the default file name along with
  // the error. The earlier returns leave it untouched.
  SetLocationFromFolder(location, folder, id);
  return error;
}

std::string RegGetDataFileFolder(ComponentID id) {
  return platform::WideToNarrow(RegistryLocation(id).GetDirectory());
}

CGenericError RegGetDataFileDate(ComponentID id, CDataFileDate& date) {
  return ReadDataFileDate(id, RegistryLocation(id), date);
}

CGenericError RegGetDataFileReleaseDate(ComponentID id, CDataFileDate& date) {
  return ReadDataFileReleaseDate(id, RegistryLocation(id), date);
}

CGenericError RegSetDataFileLocation(ComponentID id, const std::string& path) {
  const std::string valueName = GetRegistryValueName(id);
  // Checked before a key is opened, since without a name there is no value to write to.
  if (valueName.empty()) {
    return RegistryError(ErrorHandling::ErrorType::InvalidArgument, "Registry key name not resolved");
  }
  OpenedKey engine;
  CGenericError error = OpenEngineKey(engine);
  if (error.IsError()) return error;
  // The path goes where the locator reads it from: the row's own subkey.
  OpenedKey subkey;
  // KEY_SET_VALUE is what the write below needs; a caller without that right on the subkey gets
  // the error here.
  if (!subkey.Open(engine.get(), GetRegistrySubkey(id),
                   reg::KEY_READ | reg::KEY_CREATE_SUB_KEY | reg::KEY_SET_VALUE)) {
    return RegistryError(ErrorHandling::ErrorType::SystemError, "Unable to open registry key");
  }
  return Configuration::WriteRegistryValue(subkey.get(), valueName, path.c_str());
}

}  // namespace DataFileInfo
