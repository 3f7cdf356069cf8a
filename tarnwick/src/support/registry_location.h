#pragma once
// Where the library keeps its settings in the registry: the key
// SOFTWARE\Dunmere below HKEY_LOCAL_MACHINE, written as its two parts, each
// ending in a backslash.

#include <string_view>

inline constexpr std::string_view RegistryRoot = "SOFTWARE\\";
inline constexpr std::string_view CompanyKey = "Dunmere\\";
