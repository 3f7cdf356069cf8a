/*
 * Looks up functions of system libraries by name at load, so that a function the system lacks
 * appears to its caller as a null address. A fixed table names each library and its functions;
 * loading binds it row by row into one process-wide state, and callers then ask for a set and an
 * entry in it. Once user32 is bound, the load also works out whether the process is interactive.
 * The linked zlib is registered under the names that the table's zlib row asks for.
 */
#include "plenzor/modules/bound_functions.h"

#include <zlib.h>

#include <array>
#include <cstdint>

namespace plenzor::shared {

namespace {

struct SetDeclaration {
  const char* library;
  std::vector<const char*> entries;
};

const std::array<SetDeclaration, static_cast<std::size_t>(BoundLibrary::Count)>& Declarations() {
  // Row order must follow BoundLibrary, since BoundSet uses the enum's value as the index; a row
  // out of place would hand callers another library's functions.
  static const std::array<SetDeclaration, static_cast<std::size_t>(BoundLibrary::Count)> sets = {{
      {"kernel32.dll",
       {"CreateNamedPipeA", "OpenThread", "GetModuleHandleExA", "AddVectoredExceptionHandler",
        "RemoveVectoredExceptionHandler", "GetSystemWindowsDirectoryA", "CopyFileExA", "GlobalMemoryStatusEx",
        "MoveFileWithProgressA", "IsDebuggerPresent"}},
      {"DbgHelp.dll",
       {"EnumerateLoadedModules", "StackWalk", "SymGetModuleBase", "SymFunctionTableAccess", "UnDecorateSymbolName"}},
      {"ntdll.dll", {"ZwQuerySystemInformation", "NtQueryInformationProcess", "NtOpenThread"}},
      {"Shell32.dll", {"SHFormatDrive", "SHGetStockIconInfo"}},
      {"Shlwapi.dll", {kRegStreamEntry, "StrFormatByteSize64A", "PathMatchSpecA", "PathCombineA"}},
      {"zlib.dll", {"deflateInit2_", "deflate", "deflateEnd", "inflateInit2_", "inflate", "inflateEnd"}},
      {"user32.dll", {"GetProcessWindowStation", "GetUserObjectInformationA"}},
      {"WinInet.dll", {"InternetGetConnectedState", "InternetGoOnlineA", "FtpGetFileSize"}},
      {"advapi32.dll", {"CryptAcquireContextA", "CryptGenRandom", "CryptReleaseContext"}},
      {"url.dll", {"TranslateURLA"}},
  }};
  return sets;
}

struct BoundState {
  std::array<TBoundSet, static_cast<std::size_t>(BoundLibrary::Count)> sets;
  bool interactive = true;
};

BoundState& Bound() {
  static BoundState state;
  return state;
}

TBoundSet Bind(const SetDeclaration& declaration) {
  TBoundSet set;
  set.library = declaration.library;
  set.handle = platform::LoadLibrary(declaration.library);
  for (const char* name : declaration.entries) {
    platform::FARPROC address = set.handle ? platform::GetProcAddress(set.handle, name) : nullptr;
    // Tries a second export name but files the address under kRegStreamEntry, so callers look up
    // one name whichever export was found.
    if (address == nullptr && set.handle && std::string(name) == kRegStreamEntry) {
      address = platform::GetProcAddress(set.handle, "SHOpenRegStreamA");
    }
    // A failed lookup is still recorded, with a null address; a library that did not load gives a
    // full set of nulls.
    set.entries.emplace_back(name, address);
  }
  return set;
}

using GetProcessWindowStationFn = void* (*)();
using GetUserObjectInformationFn = int (*)(void* object, int index, void* info, std::uint32_t length,
                                           std::uint32_t* needed);

// True unless the window station's flags say it is invisible.
bool ComputeInteractive(const TBoundSet& user) {
  const auto station = reinterpret_cast<GetProcessWindowStationFn>(user.Entry("GetProcessWindowStation"));
  const auto query = reinterpret_cast<GetUserObjectInformationFn>(user.Entry("GetUserObjectInformationA"));
  // Without either function, a station handle or an answer, the process counts as interactive;
  // only a successful query can make the result false.
  if (station == nullptr || query == nullptr) return true;
  void* handle = station();
  if (handle == nullptr) return true;
  std::uint32_t flags[3] = {};
  std::uint32_t needed = 0;
  if (query(handle, 1, flags, sizeof flags, &needed) == 0) return true;
  return (flags[2] & 1u) != 0;
}

}  // namespace

// Null means either that the name was not declared for this library or that it was not found; the
// match is case-sensitive. Callers cast the address to the right signature themselves.
platform::FARPROC TBoundSet::Entry(const std::string& name) const {
  for (const auto& [entry, address] : entries) {
    if (entry == name) return address;
  }
  return nullptr;
}

const TBoundSet& BoundSet(BoundLibrary library) { return Bound().sets[static_cast<std::size_t>(library)]; }
bool InteractiveWindowStation() { return Bound().interactive; }

void RegisterLinkedModules() {
  platform::RegisterModule("zlib.dll", {platform::EntryOf("deflateInit2_", &::deflateInit2_),
                                        platform::EntryOf("deflate", &::deflate),
                                        platform::EntryOf("deflateEnd", &::deflateEnd),
                                        platform::EntryOf("inflateInit2_", &::inflateInit2_),
                                        platform::EntryOf("inflate", &::inflate),
                                        platform::EntryOf("inflateEnd", &::inflateEnd)});
}

void UnregisterLinkedModules() { platform::UnregisterModule("zlib.dll"); }

void LoadBoundFunctions() {
  BoundState& state = Bound();
  const auto& declarations = Declarations();
  for (std::size_t i = 0; i < declarations.size(); ++i) state.sets[i] = Bind(declarations[i]);
  state.interactive = ComputeInteractive(state.sets[static_cast<std::size_t>(BoundLibrary::User)]);
}

void UnloadBoundFunctions() {
  BoundState& state = Bound();
  // Handles are released before the state is replaced, as the reset drops them; afterwards lookups
  // give null and InteractiveWindowStation is true again.
  for (TBoundSet& set : state.sets) {
    if (set.handle) platform::FreeLibrary(set.handle);
  }
  state = BoundState{};
}

}  // namespace plenzor::shared
