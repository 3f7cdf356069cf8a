#pragma once
// How the directory reports a failure: the process-wide status of the open
// directory, the error state that z4geterror hands to the caller, the last
// failure text, the path the loaders opened last, one status row per loaded
// file and the lines of ErrorLogDirectory.txt in the log folder.
//
// The open and the loader never run these steps at once; only the status is
// read by other threads while a background load runs, so only it is atomic.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

// The file codes and error kinds of the z4 error block.
inline constexpr std::int32_t kFileIdConfig = 1;     // FILE_ID_CONFIG
inline constexpr std::int32_t kFileIdDirectory = 2;  // FILE_ID_ZADRFLE
inline constexpr std::int32_t kFileIdEws = 11;       // FILE_ID_EWS
inline constexpr std::int32_t kFileIdLacsLink = 16;  // FILE_ID_LLK
inline constexpr std::int32_t kErrorFileOpen = 1;
inline constexpr std::int32_t kErrorFileRead = 2;
inline constexpr std::int32_t kErrorFileFind = 4;
inline constexpr std::int32_t kErrorFileSync = 6;
inline constexpr std::int32_t kErrorMemory = 8;

// The values of DatabaseStatus.
enum DatabaseStatusCode : std::int32_t {
  kStatusClosed = 0,
  kStatusOpen = 1,
  kStatusReadError = 2,
  kStatusFileMissing = 3,
  kStatusSizeMismatch = 4,
  kStatusNoMemory = 5,
  kStatusVersion = 6,
  kStatusDpv = 7,
  kStatusLoader = 8,
  kStatusEws = 9,
  kStatusSuiteLink = 13,
};

extern std::atomic<std::int32_t> DatabaseStatus;

// The opening instance while its directory is open, else null.
class AmsDatabase;
extern std::atomic<AmsDatabase*> OpeningDatabase;

struct DirectoryErrorState {
  std::string fileName;    // at most 26 characters
  std::string diagnostic;  // at most 300 characters
  std::int32_t fileCode = 0;
  std::int32_t errorKind = 0;
};
extern DirectoryErrorState directoryErrorState;

// The last failure text of the database layer (its error state's last
// message): each failure replaces it, a success leaves it.
extern std::string DatabaseErrorText;
// The full path of the directory file opened last for reading.
extern std::string CurrentLoadPath;

// The file-name text, cut to 26 characters.
void SetErrorFileName(std::string_view name);
// The diagnostic text "Full File Pathname: " + path + "\n", cut to 300.
void SetErrorDiagnostic(std::string_view path);
// The error names a file that failed to open: its name (as the directory
// lists it), its path as the diagnostic, error kind "file open".
void NameOpenFailure(std::string_view name, const std::string& path);
// Empties the file-name, diagnostic and message texts.
void ClearErrorTexts();

// Appends "what: message\n" to ErrorLogDirectory.txt in the log folder
// (the line is dropped without one or when the file cannot be opened).
void AppendDirectoryLogLine(std::string_view what, std::string_view message);
// The same, and the message becomes DatabaseErrorText.
void LogDirectoryError(std::string_view what, std::string_view message);
// A failure of the file at path, with no file code: text + path becomes
// DatabaseErrorText, the path the diagnostic, and the error kind and status
// are set.
void ReportDirectoryFileFailure(std::string_view text, const std::string& path, std::int32_t errorKind,
                                DatabaseStatusCode status);

// A call refused for its block, or for the state of the library, before
// it read any file: the message (also the diagnostic), no file name, error
// kind "file find" and the file code of what the call lacked.
void ReportRefusedCall(std::string_view message, std::int32_t fileCode);

// One row of the file-status table.
struct FileStatusEntry {
  char name[41];
  char status[24];
  char size[12];
};
inline constexpr std::size_t kFileStatusRows = 57;
extern std::array<FileStatusEntry, kFileStatusRows> DirectoryFileStatusTable;

inline constexpr std::string_view kRowLoaded = "File Loaded";
inline constexpr std::string_view kRowReadFailed = "File Read Failed";
inline constexpr std::string_view kRowOpenFailed = "File Open Failed";
inline constexpr std::string_view kRowSizeIncorrect = "File Size Incorrect";
inline constexpr std::string_view kRowNoBuffer = "Buffer Not Allocated";

void ClearFileStatusTable();
// The row of a number; numbers past the table share one spare row that is
// never reported.
FileStatusEntry& FileStatusRow(std::size_t number);
void SetRowName(FileStatusEntry& row, std::string_view name);
void SetRowStatus(FileStatusEntry& row, std::string_view status);
void SetRowSize(FileStatusEntry& row, std::uint32_t size);
