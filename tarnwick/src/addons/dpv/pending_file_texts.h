#pragma once
// The texts naming the DPV file being opened: kept pending while a load
// runs, and handed to the library's error record (the reported texts) when
// the caller decides the failure is to be reported.

#include <string>
#include <string_view>

namespace dpv {

inline constexpr std::size_t kErrorFileNameLength = 26;
inline constexpr std::size_t kDiagnosticPathLength = 279;

struct FileTexts {
  std::string fileName;    // at most 26 characters
  std::string diagnostic;  // at most 300 characters
};

// The last 26 characters of a path (the whole path when shorter).
std::string PathTail(std::string_view path);
// "Full File Pathname: " + the path cut to 279 characters + "\n".
std::string PathDiagnostic(std::string_view path);

// Sets the pending texts.
void SetPendingFileTexts(std::string_view fileName, std::string_view path);
FileTexts PendingFileTexts();
// Copies the pending texts to the reported ones of the error record.
void ReportPendingFileTexts();
// A damaged file: the reported texts name it, and the diagnostic says what
// is wrong before the path ("<reason>: Full File Pathname: <path>\n", cut
// to 300 characters).
void ReportDamagedFile(std::string_view fileName, std::string_view path, std::string_view reason);
// Sets the reported texts (and the error kind) at once.
void ReportFileTexts(std::string_view fileName, std::string_view path, int errorKind);
// Sets the error kind of the error record.
void SetErrorKind(int errorKind);

}  // namespace dpv
