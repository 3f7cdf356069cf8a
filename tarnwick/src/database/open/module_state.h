#pragma once
// What the directory open, its status report and the add-on module starts
// share of the modules: their file codes and status texts, and the
// process-wide LACSLink state with the add-on data dates.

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
