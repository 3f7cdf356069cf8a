#pragma once
// The library's error logs (ErrorLogDirectory.txt, ErrorLogDpv.txt,
// error.txt) are files of the log folder, the folder of the log file that
// dnx_log.ini names. Without one nothing is written anywhere; the failures
// still reach the host through the error state that z4geterror reads.

#include <cstdio>
#include <string_view>

// The directory open's failure lines, the DPV start's, and the report of an
// open whose directory did not load.
inline constexpr std::string_view kDirectoryErrorLogName = "ErrorLogDirectory.txt";
inline constexpr std::string_view kDpvErrorLogName = "ErrorLogDpv.txt";
inline constexpr std::string_view kOpenErrorFileName = "error.txt";

// The error log of this name opened in the mode given (fopen's); null
// without a log folder or when it cannot be opened.
std::FILE* OpenErrorLog(std::string_view name, const char* mode);
// Appends the text to the error log of this name, opened and closed again;
// the text is dropped when the log cannot be opened.
void AppendErrorLogText(std::string_view name, std::string_view text);
