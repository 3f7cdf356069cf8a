#pragma once
// The add-on modules on top of the directory: DPV and SuiteLink belong to
// one directory database (AmsDatabase::StartDpv, StartSuiteLink), LACSLink
// to the process. Each start decides from the option set whether its
// module is wanted, records a status text ("uninitalized", "disabled",
// "initialized" or a failure text) and, on failure, fills the directory
// error state and, for DPV, appends a line to ErrorLogDpv.txt in the log
// folder.

#include <atomic>
#include <cstdint>
#include <string>

inline constexpr std::int32_t kFileIdDpv = 17;        // FILE_ID_DPV
inline constexpr std::int32_t kFileIdSuiteLink = 19;  // FILE_ID_SLK

inline constexpr const char* kModuleUninitialized = "uninitalized";
inline constexpr const char* kModuleDisabled = "disabled";
inline constexpr const char* kModuleInitialized = "initialized";
inline constexpr const char* kModuleFailed = "failed to initialize";
inline constexpr const char* kSuiteLinkShaMismatch = " suitelink sha type mismatched";
inline constexpr const char* kSuiteLinkFromDisk = ". loaded from disk instead of memory.";

// The process-wide LACSLink state: its status text, its data date, its
// ready byte and its use count (every LACSLink start counts one).
extern std::string LacsLinkStatusText;
extern std::string LacsLinkDateText;
// Written by the opening instance and by every engine instance made on
// an open directory.
extern std::atomic<std::uint8_t> LacsLinkReady;
extern std::int32_t LacsLinkUseCount;
// The SuiteLink data date as the last SuiteLink start read it.
extern std::string SuiteLinkDateText;

bool IsLacsLinkReady();
const std::string& GetLacsLinkDate();
const std::string& GetSuiteLinkDate();

// The folders of the DPV and SuiteLink files, set by the configuration
// open before the directory opens.
void SetDpvDirectory(const std::string& path);
void SetSuiteLinkDirectory(const std::string& path);
// Forgets the SuiteLink and LACSLink folders an open named or chose, so that
// the next open starts from its own block and directory.
void ForgetAddOnFolders();

// Appends a line to ErrorLogDpv.txt in the log folder; the line is dropped
// without one or when the file cannot be opened.
void AppendErrorLogDpvLine(const std::string& line);

// Reads the files the DPV start registered for the directory loader, for
// an open that runs no loader (DPV only); false when one could not be read
// whole. The registry is empty afterwards.
bool ReadRegisteredDpvFiles();
