#pragma once
// The host process as the shared modules see it: the path of its executable,
// taken at load (tests give their own), and the names made from it.

#include <string>

namespace plenzor::shared {

// Sets the host executable's path; the load steps call it first.
void SetHostExecutable(std::string path);
const std::string& HostExecutable();

// The executable's file name without folder and extension.
std::string HostAppName();
// The application title: the executable's name without its extension.
std::string HostTitle();
// The executable's folder with its trailing delimiter.
std::string HostFolder();
// The executable's path with ".ini" in place of its extension (appended when
// it has none).
std::string HostIniFile();

}  // namespace plenzor::shared
