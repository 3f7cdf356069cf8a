#pragma once
// The version texts of the library and of the DPV add-on module "vessek",
// cut from the "ProductVersion" value of each module's version record.

#include <string>

// The cut: for a value of n characters whose last '.' is at p (-1 when
// there is none), the n - p - 1 characters from the second one (fewer when
// the value ends first); empty for an empty value.
std::string CutProductVersion(const std::string& productVersion);

// The library's cut version, read from "tarnwick.dll" on first use and kept
// once it is not empty; null while it is empty.
const char* LibraryVersionText();

// The cut version of "vessek.dll", read once per reader (empty when the
// module has no record); copied with its terminator into out.
void CopyDpvModuleVersion(char* out);
// Drops the "vessek" reader and its text; the next copy reads again.
void ForgetDpvModuleVersion();
