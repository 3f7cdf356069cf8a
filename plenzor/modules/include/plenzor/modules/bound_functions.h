#pragma once
// Optional system entry points bound by name when the library loads: one set
// per library, each with the library's handle and one pointer per entry,
// null where the library or the entry is missing. Libraries come from the
// platform's module table only; nothing is opened from the disk by name.

#include <string>
#include <utility>
#include <vector>

#include "platform/modules.h"

namespace plenzor::shared {

struct TBoundSet {
  std::string library;
  platform::HMODULE handle = nullptr;
  std::vector<std::pair<std::string, platform::FARPROC>> entries;
  // The bound pointer of an entry, null when unbound or unknown.
  platform::FARPROC Entry(const std::string& name) const;
};

enum class BoundLibrary {
  Kernel32, DebugHelp, Native, Shell, ShellLight, Compression, User, Internet,
  Random,  // "advapi32.dll": the cryptographic random-number provider
  Url,     // "url.dll": URL translation
  Count
};

const TBoundSet& BoundSet(BoundLibrary library);
bool InteractiveWindowStation();

// Registers the system libraries the process links (zlib as "zlib.dll").
void RegisterLinkedModules();
void UnregisterLinkedModules();
void LoadBoundFunctions();
void UnloadBoundFunctions();

// The shell light-weight set keeps one pointer for the registry stream
// entry: "SHOpenRegStream2A", else "SHOpenRegStreamA".
inline constexpr const char* kRegStreamEntry = "SHOpenRegStream2A";

}  // namespace plenzor::shared
