/*
 * Keeps one process-wide path and derives the host's name, folder and INI file from it on each
 * call, so setting it again changes them all.
 */
#include "plenzor/modules/host_process.h"

#include "plenzor/modules/path_pieces.h"

namespace plenzor::shared {

namespace {

// Built on first call, so static initializers elsewhere can already use it; empty until set.
std::string& Executable() {
  static std::string path;
  return path;
}

}  // namespace

void SetHostExecutable(std::string path) { Executable() = std::move(path); }
const std::string& HostExecutable() { return Executable(); }

std::string HostAppName() { return ChangeFileExt(ExtractFileName(Executable()), ""); }
std::string HostTitle() { return HostAppName(); }
std::string HostFolder() { return ExtractFilePath(Executable()); }
// Only the extension changes: C:\Apps\host.exe gives C:\Apps\host.ini.
std::string HostIniFile() { return ChangeFileExt(Executable(), ".ini"); }

}  // namespace plenzor::shared
