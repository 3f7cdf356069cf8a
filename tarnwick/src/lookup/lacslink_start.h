#pragma once
// The LACSLink start: the process-wide LACSLink tables, made once by the
// first start that finds LACSLink wanted (option kLacsLinkInMemory, or kLacsLinkFromDisk for tables read
// from disk) and kept for the process while some directory database uses
// them. Every start counts one use, and every close of an opening database
// gives one back; the last one frees the tables.

#include <cstdint>
#include <string>

inline constexpr std::int32_t kLacsLinkPreloadInMemory = 1;
inline constexpr std::int32_t kLacsLinkPreloadFromDisk = 2;

// Starts LACSLink for the directory in databaseFolder. True when LACSLink is
// disabled, already loaded, ready, or optional (option kLacsLinkQuietOnFailure) and failed; false
// when it failed and is required: file code 16, the file-name text is the
// first load error and the diagnostic lists every load error.
bool StartLacsLink(const std::string& databaseFolder);
// One use fewer; the tables are freed when none is left.
void ReleaseLacsLinkUse();
// Whether the process holds LACSLink tables, and how they were opened
// (kLacsLinkPreloadInMemory or kLacsLinkPreloadFromDisk, 0 without tables).
bool LacsLinkTablesHeld();
std::int32_t LacsLinkPreloadMode();
