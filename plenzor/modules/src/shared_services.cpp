/*
 * Holds one process-wide state object with the known portals, the MAPI library, the host's ini
 * file, name suffixes, hook routines and encoder settings. LoadSharedServices fills it and
 * UnloadSharedServices puts it back to empty, so the accessors that hand out pointers give null
 * outside that span, except that portals may also be registered before the load. Those pointers
 * lead into the state and must not be kept past the unload. MAPI is loaded on first need, and the
 * hook calls share one lock that the load creates.
 */
#include "plenzor/modules/shared_services.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/modules.h"
#include "platform/profile.h"
#include "plenzor/modules/host_process.h"
#include "plenzor/modules/product_key.h"

namespace plenzor::shared {

namespace {

using MapiInitializeFn = platform::HRESULT (*)(void*);
using MapiUninitializeFn = void (*)();

struct MapiBinding {
  platform::HMODULE library = nullptr;
  // Set just before MAPIInitialize is called, so it records the attempt and not the result.
  bool initialized = false;
  platform::FARPROC initialize = nullptr;
  platform::FARPROC uninitialize = nullptr;
};

struct Hooks {
  std::unique_ptr<std::mutex> lock;
  HookRoutine1 first = nullptr;
  HookRoutine1 second = nullptr;
  HookRoutine2 third = nullptr;
};

struct ServicesState {
  std::unique_ptr<std::vector<TJevraPortalServiceInfo>> portals;
  MapiBinding mapi;
  std::string appFolder;
  std::unique_ptr<TJevraMoveUpdateIniFile> ini;
  std::unique_ptr<TStringList> nameSuffixes;
  std::unique_ptr<ErrorReportMapState> errorReportMap;
  Hooks hooks;
  TWebUpdateStaticInfo webUpdate;
  std::string encoderLineBreak;
  bool encoderFlag = false;
  std::unique_ptr<EncoderModuleState> encoder;
};

// Built on first use, so a portal can be registered from another file's static initializer, before
// LoadSharedServices has run.
ServicesState& Services() {
  static ServicesState state;
  return state;
}

// Splits the text into lines (a CR, an LF or a CR LF ends one), appends the
// line and joins them again with CR LF after each.
std::string AddLine(const std::string& lines, const std::string& line) {
  std::string out;
  std::size_t start = 0;
  while (start < lines.size()) {
    const std::size_t end = std::min(lines.find_first_of("\r\n", start), lines.size());
    out.append(lines, start, end - start).append("\r\n");
    // Steps over two characters for CR LF and one otherwise. With lines "a\nb" and line "c" the
    // result is "a\r\nb\r\nc\r\n". At the end of the text this moves start past the size, which
    // ends the loop.
    start = end + (lines.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return out + line + "\r\n";
}

// Fills the slot at the first successful lookup and reuses it afterwards. The result is false when
// the library did not load or does not export the name, so callers must test it before they cast
// the slot.
bool BindMapiFunction(platform::FARPROC& slot, const char* name) {
  LoadMapi();
  if (slot == nullptr && Services().mapi.library) slot = platform::GetProcAddress(Services().mapi.library, name);
  return slot != nullptr;
}

std::unique_ptr<TPersistent> MakeMapSearchResult() { return std::make_unique<TMapSearchResult>(); }

template <typename R, typename F, typename... A>
R UnderHookLock(F routine, A... arguments) {
  Hooks& hooks = Services().hooks;
  std::unique_lock<std::mutex> hold;
  // The lock is there only between load and unload; without it the routine is called directly. A
  // std::mutex is not recursive, so a hook routine must not call CallHook1, CallHook2 or CallHook3
  // on its own thread. A hook that is not set yields 0.
  if (hooks.lock) hold = std::unique_lock<std::mutex>(*hooks.lock);
  return routine ? routine(arguments...) : R{0};
}

}  // namespace

// Asks only whether the key opens for reading values, and closes it at once because no value is
// needed.
bool PortalKeyExists(const TJevraPortalServiceInfo& entry) {
  platform::registry::Key key = nullptr;
  if (!OpenProductKey(platform::registry::CurrentUser(), entry.ProductKey + "\\Portal",
                      platform::registry::KEY_QUERY_VALUE, true, false, &key)) {
    return false;
  }
  platform::registry::CloseKey(key);
  return true;
}

// A declared entry is accepted without looking at the registry, while any other needs its Portal
// key. ProductKey identifies an entry, so a product appears once in the list and keeps the fields
// of its first registration.
void RegisterPortalService(const TJevraPortalServiceInfo& entry, bool declared) {
  if (!declared && !PortalKeyExists(entry)) return;
  auto& portals = Services().portals;
  if (!portals) portals = std::make_unique<std::vector<TJevraPortalServiceInfo>>();
  for (TJevraPortalServiceInfo& known : *portals) {
    if (known.ProductKey != entry.ProductKey) continue;
    // A repeated declaration adds its services as a further line; an undeclared repeat changes
    // nothing.
    if (declared) known.Services = AddLine(known.Services, entry.Services);
    return;
  }
  TJevraPortalServiceInfo copy = entry;
  // Undeclared entries start without services, which a later declaration of the same product can
  // then add.
  if (!declared) copy.Services.clear();
  portals->push_back(std::move(copy));
}

const std::vector<TJevraPortalServiceInfo>* PortalServices() { return Services().portals.get(); }

void LoadMapi() {
  MapiBinding& mapi = Services().mapi;
  // A failed load leaves the handle null, so the next call tries again.
  if (mapi.library == nullptr) mapi.library = platform::LoadLibrary("Mapi32.dll");
  if (mapi.library != nullptr && !mapi.initialized) {
    // Must be set before the call below: CallMapiInitialize comes back here through
    // BindMapiFunction, and with the flag still false the two would call each other without end.
    mapi.initialized = true;
    CallMapiInitialize(nullptr);
  }
}

bool MapiLoaded() { return Services().mapi.library != nullptr; }

// Returns E_FAIL when the library or the function is not found, otherwise whatever MAPIInitialize
// returns.
platform::HRESULT CallMapiInitialize(void* argument) {
  if (!BindMapiFunction(Services().mapi.initialize, "MAPIInitialize")) return platform::E_FAIL;
  return reinterpret_cast<MapiInitializeFn>(Services().mapi.initialize)(argument);
}

void CallMapiUninitialize() {
  if (BindMapiFunction(Services().mapi.uninitialize, "MAPIUninitialize")) {
    reinterpret_cast<MapiUninitializeFn>(Services().mapi.uninitialize)();
  }
}

const std::string& AppFolder() { return Services().appFolder; }

TJevraMoveUpdateIniFile::TJevraMoveUpdateIniFile() : fileName_(HostIniFile()) {}

std::string TJevraMoveUpdateIniFile::ReadString(const std::string& section, const std::string& key,
                                                const std::string& fallback) const {
  std::string buffer(4096, '\0');
  const auto length = platform::ProfileReadString(section.c_str(), key.c_str(), fallback.c_str(), buffer.data(),
                                                  static_cast<std::uint32_t>(buffer.size()), fileName_.c_str());
  // Cuts the buffer to the length the call reported; otherwise the string would carry the zero
  // padding up to 4096 characters.
  buffer.resize(length);
  return buffer;
}

bool TJevraMoveUpdateIniFile::WriteString(const std::string& section, const std::string& key,
                                          const std::string& value) const {
  return platform::ProfileWriteString(section.c_str(), key.c_str(), value.c_str(), fileName_.c_str());
}

const TJevraMoveUpdateIniFile* MoveUpdateIni() { return Services().ini.get(); }

// Falls back to a static empty list, so callers get a valid reference even before the load.
const TStringList& NameSuffixes() {
  static const TStringList empty;
  return Services().nameSuffixes ? *Services().nameSuffixes : empty;
}

void SetHookRoutines(HookRoutine1 first, HookRoutine1 second, HookRoutine2 third) {
  Hooks& hooks = Services().hooks;
  hooks.first = first;
  hooks.second = second;
  hooks.third = third;
}

std::int32_t CallHook1(std::int32_t argument) { return UnderHookLock<std::int32_t>(Services().hooks.first, argument); }
std::int32_t CallHook2(std::int32_t argument) { return UnderHookLock<std::int32_t>(Services().hooks.second, argument); }
std::int32_t CallHook3(std::int32_t first, std::int32_t second) {
  return UnderHookLock<std::int32_t>(Services().hooks.third, first, second);
}

// Entries 0 and 11 are both "clk", so a prefix does not lead back to a single index.
const std::vector<const char*>& DataProductFilePrefixes() {
  static const std::vector<const char*> prefixes = {"clk", "llk", "ank", "ankz", "slk", "",   "",
                                                    "",    "",    "dma", "dsf2", "clk", "rts"};
  return prefixes;
}

// The labels run from west to east, so their order must stay. PST-7 means seven hours before PST:
// -8 - 7 = -15, the same clock time as GMT+9, which is why it stands between GMT+8 and GMT+9:30.
const std::vector<const char*>& TimeZoneLabels() {
  static const std::vector<const char*> labels = {
      "",         "GMT-12",   "PST-3",    "PST-2",  "GMT-9:30", "PST-1",     "GMT-8:30", "PST",
      "MST",      "CST",      "EST",      "EST+1",  "GMT-3:30", "GMT-3",     "GMT-2",    "GMT-1",
      "GMT",      "GMT+1",    "GMT+2",    "GMT+3",  "GMT+3:30", "GMT+4",     "GMT+4:30", "GMT+5",
      "GMT+5:30", "GMT+6",    "GMT+6:30", "GMT+7",  "GMT+8",    "PST-7",     "GMT+9:30", "PST-6",
      "GMT+10:30", "PST-5",   "GMT+11:30", "PST-4", "GMT+13",   "GMT+14"};
  return labels;
}

const TWebUpdateStaticInfo& WebUpdateInfo() { return Services().webUpdate; }
ErrorReportMapState* ErrorReportMap() { return Services().errorReportMap.get(); }
const std::string& EncoderLineBreak() { return Services().encoderLineBreak; }
bool EncoderFlag() { return Services().encoderFlag; }
EncoderModuleState* EncoderState() { return Services().encoder.get(); }

void LoadSharedServices() {
  ServicesState& state = Services();
  RegisterPortalService({0, "Rellquist", "Jevra Kestrow", "Tallowmere", ""}, true);
  state.errorReportMap = std::make_unique<ErrorReportMapState>();
  state.errorReportMap->results = std::make_unique<TStringList>();
  RegisterClass({"TMapSearchResult", &MakeMapSearchResult});
  state.hooks.lock = std::make_unique<std::mutex>();
  state.appFolder = HostFolder();
  state.ini = std::make_unique<TJevraMoveUpdateIniFile>();
  state.nameSuffixes = std::make_unique<TStringList>();
  // Sorting is switched on before the entries go in, so each is inserted in its place and the list
  // reads II, III, IV, JR, SR.
  state.nameSuffixes->SetSorted(true);
  for (const char* suffix : {"JR", "SR", "II", "III", "IV"}) state.nameSuffixes->Add(suffix);
  // The explicit length 3 keeps the final NUL, which a string built from the literal alone would
  // lose.
  state.encoderLineBreak = std::string("\r\n\0", 3);
  state.encoderFlag = true;
  state.encoder = std::make_unique<EncoderModuleState>();
  state.mapi = MapiBinding{};
  state.webUpdate = TWebUpdateStaticInfo{};
  state.webUpdate.Name = "Web Update";
}

void UnloadSharedServices() {
  ServicesState& state = Services();
  // Uninitializing comes before FreeLibrary because the function's code lies in that library.
  if (state.mapi.initialized) CallMapiUninitialize();
  if (state.mapi.library) platform::FreeLibrary(state.mapi.library);
  // release() gives the list up to FreeListAndObjects, so the unique_ptr does not delete it a
  // second time in the reset below.
  if (state.errorReportMap) FreeListAndObjects(state.errorReportMap->results.release());
  state = ServicesState{};
}

}  // namespace plenzor::shared
