#pragma once
// The running process: its executable, modules, identifiers and environment.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Full path of the process's executable file.
std::string ExecutablePath();
// Full path of the shared library (or executable) that holds the address.
std::string ModulePathOf(const void* addressInModule);

std::uint32_t ProcessId();
std::uint32_t ThreadId();

// Environment variables, read and written under one lock so that a host
// thread reading the environment never sees a half-made change.
std::optional<std::string> GetEnvironmentVariable(const std::string& name);
bool SetEnvironmentVariable(const std::string& name, const std::string& value);
bool UnsetEnvironmentVariable(const std::string& name);

}  // namespace platform
