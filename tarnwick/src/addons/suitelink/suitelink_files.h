#pragma once
// Where the SuiteLink files lie, what their data header says, and how a
// failed SuiteLink load is recorded in the library's error state.
//
// SuiteLinkFolder is set by the configuration open before any directory
// opens; SuiteLinkUsesSha256 by the header read of the SuiteLink start,
// before any query. Both are read without a lock afterwards.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

// The configured folder of the SuiteLink files; empty means the address
// directory's "suitelink" folder.
extern std::string SuiteLinkFolder;
void SetSuiteLinkFolder(std::string_view folder);

// The full path of a SuiteLink file: the configured folder, or else the
// address directory followed by "suitelink//", a '/' added when the folder
// ends in no separator, then the name without a leading backslash.
std::string SuiteLinkPath(std::string_view name);

// Whether the SuiteLink keys are hashed with SHA-256 (else SHA-1).
bool SuiteLinkUsesSha256();
void SetSuiteLinkUsesSha256(bool sha256);

// Reads "slkhdr01.dat": answers the data date (up to its first zero byte)
// and sets the digest kind. A header that cannot be opened or is shorter
// than its 188 bytes gives an empty date and leaves the digest kind alone.
std::string ReadSuiteLinkHeader();

// The error state of a failed load: the error code, the reported file name
// (the last 26 characters of fileName) and the diagnostic "Full File
// Pathname: " with the path cut to 279 characters and a line end.
void RecordSuiteLinkError(std::int32_t code, std::string_view fileName, std::string_view path);
