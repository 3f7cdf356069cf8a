#pragma once
// The name of the process-wide named lock that serialises the work on the
// NCOALink-format data files.

#include <string_view>

inline constexpr std::string_view NcoaLinkDataLockName = "NcoaLinkDataBase";
