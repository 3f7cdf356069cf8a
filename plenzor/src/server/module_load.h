#pragma once
// What happens when the module is loaded into a host and when it goes.

#include <string>

namespace plenzor {

// Prepares the module's state through the one ordered list of load steps:
// the shared modules' steps, then the web-service declarations' registry,
// the server's file path, the spooler's entry points, the extension unit and
// the class factory. The host executable's path names the application, its
// folder and INI file (tests give their own).
void LoadPlenzorModule(const std::string& moduleFileName, const std::string& executablePath);
// The same for the running process's executable.
void LoadPlenzorModule(const std::string& moduleFileName);
// Releases what LoadPlenzorModule prepared, in reverse order; safe to call
// again. The library calls it when the process ends.
void UnloadPlenzorModule() noexcept;

}  // namespace plenzor
