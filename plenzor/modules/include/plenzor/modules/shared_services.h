#pragma once
// Services of the shared modules prepared at load: the list of the maker's
// portals, the MAPI loader, the host's INI file and folder, the name
// suffixes, three lock-guarded hooks and constant tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "plenzor/modules/class_registry.h"
#include "plenzor/modules/string_list.h"

namespace plenzor::shared {

struct TJevraPortalServiceInfo {
  std::int32_t Reserved1 = 0;
  std::string Services;  // one service a line, each followed by CR LF
  std::string PortalName;
  std::string ProductKey;
  std::string Reserved2;
};

// Adds or merges an entry: a portal not declared must have its Portal key
// in the registry, and then carries no services.
void RegisterPortalService(const TJevraPortalServiceInfo& entry, bool declared);
bool PortalKeyExists(const TJevraPortalServiceInfo& entry);
// The registered portals; null until the first registration.
const std::vector<TJevraPortalServiceInfo>* PortalServices();

// MAPI from the module table: "Mapi32.dll", bound on first use.
void LoadMapi();
bool MapiLoaded();
platform::HRESULT CallMapiInitialize(void* argument);
void CallMapiUninitialize();

// The host's folder (with its trailing delimiter) and its INI file.
const std::string& AppFolder();
class TJevraMoveUpdateIniFile {
 public:
  TJevraMoveUpdateIniFile();
  const std::string& FileName() const { return fileName_; }
  std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;
  bool WriteString(const std::string& section, const std::string& key, const std::string& value) const;

 private:
  std::string fileName_;
};
const TJevraMoveUpdateIniFile* MoveUpdateIni();

// "JR", "SR", "II", "III", "IV", sorted ignoring case.
const TStringList& NameSuffixes();

// Hooks other modules call: each wrapper holds one process-wide lock around
// the routine installed for it, and answers 0 when none is installed.
using HookRoutine1 = std::int32_t (*)(std::int32_t);
using HookRoutine2 = std::int32_t (*)(std::int32_t, std::int32_t);
void SetHookRoutines(HookRoutine1 first, HookRoutine1 second, HookRoutine2 third);
std::int32_t CallHook1(std::int32_t argument);
std::int32_t CallHook2(std::int32_t argument);
std::int32_t CallHook3(std::int32_t first, std::int32_t second);

// One result of a search in the module's map file, for error reports:
// registered with the class registry at load as "TMapSearchResult".
class TMapSearchResult : public TPersistent {
 public:
  std::string FunctionName;
  std::uint32_t FunctionOffset = 0;
  std::uint32_t LineNumber = 0;
  std::uint32_t LineOffset = 0;
  std::string UnitName;
};

// The error-report map's state from load to unload: its lock and its list
// of results (each text with the object it owns), empty at load; unload
// frees the list with its objects.
struct ErrorReportMapState {
  std::mutex lock;
  std::unique_ptr<TStringList> results;
};
// Null before load and after unload.
ErrorReportMapState* ErrorReportMap();

// The address encoder's line break: CR LF and a zero byte.
const std::string& EncoderLineBreak();
// The flag the encoder's module sets at load; false before load and after
// unload.
bool EncoderFlag();

// The company the address encoder is opened for.
struct TCompanyInfo {
  std::string Name;
  std::string Address;
  std::string City;
  std::string State;
  std::string ZipCode;
};
// The parameters the address encoder was opened with.
struct EncoderOpenRecord {
  TCompanyInfo Company;
};
constexpr std::size_t kEncoderBlockSize = 519;
using EncoderBlock = std::array<std::uint8_t, kEncoderBlockSize>;
// The address encoder's module state, kept for the encoder from load to
// unload: everything empty at load; unload frees the objects and the blocks
// and clears the open parameters.
struct EncoderModuleState {
  std::mutex lock;
  std::array<std::unique_ptr<TObject>, 12> objects;
  std::array<std::unique_ptr<TObject>, 6> furtherObjects;
  std::vector<std::unique_ptr<EncoderBlock>> blocks;
  EncoderOpenRecord openRecord;
};
// Null before load and after unload.
EncoderModuleState* EncoderState();

const std::vector<const char*>& DataProductFilePrefixes();  // 13, indexed like the product folders
const std::vector<const char*>& TimeZoneLabels();           // 38, index 0 empty

// The web update's module record: every field cleared at load but the name,
// "Web Update" from load; cleared again at unload.
struct TWebUpdateStaticInfo {
  std::string Title;
  std::array<std::uint8_t, 12> Further{};
  std::string Name;
  std::int32_t Value = 0;
};
const TWebUpdateStaticInfo& WebUpdateInfo();

void LoadSharedServices();
void UnloadSharedServices();

}  // namespace plenzor::shared
