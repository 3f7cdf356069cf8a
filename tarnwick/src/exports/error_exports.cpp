// The last failure of the directory layer as the host reads it: the error
// block with the definition lines of the published error and file codes
// added to its diagnostics.
#include "tarnwick/tarnwick.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "database/open/directory_errors.h"
#include "database/open/directory_interface.h"
#include "platform/export.h"

namespace {

// The memory error is published under its old number.
constexpr std::int32_t kReportedMemoryError = 10;
// The message is cut at this length even where its field could hold more.
constexpr std::size_t kMessageRoom = 100;
// One byte short of the field, so that the terminator fits behind a full text.
constexpr std::size_t kDiagnosticsRoom = sizeof(Z4_ERROR::strDiagnostics) - 1;

struct CodeLine {
  std::int32_t code;
  const char* line;
};

// Keyed by the directory layer's own codes, so the memory entry is found by kErrorMemory although
// its text shows 10. Each line ends in a newline because the file code's line is appended right
// after it.
constexpr std::array<CodeLine, 5> kErrorCodeLines{{
    {kErrorFileOpen, "Error Code definition from zip4.h: #define ERROR_FILE_OPEN 1   /*Error opening a file */\n"},
    {kErrorFileRead, "Error Code definition from zip4.h: #define ERROR_FILE_READ 2   /*Error reading a file */\n"},
    {kErrorFileFind, "Error Code definition from zip4.h: #define ERROR_FILE_FIND 4   /*Error finding a file */\n"},
    {kErrorFileSync,
     "Error Code definition from zip4.h: #define ERROR_FILE_SYNC 6   /*AMS Database files are out of sync */ "
     "because the wrong cycle was provided\n"},
    {kErrorMemory,
     "Error Code definition from zip4.h: #define ERROR_NO_MEM 10   /*Error allocating memory for file */\n"},
}};

// Searched by code, not by position: the numbers skip 14, so an index would go wrong from there
// on. These lines come last in the diagnostics and need no newline.
constexpr std::array<CodeLine, 18> kFileCodeLines{{
    {1, "File Code definition from zip4.h: #define FILE_ID_CONFIG 1   /*Configuration File */"},
    {2, "File Code definition from zip4.h: #define FILE_ID_ZADRFLE 2   /*zadrfle.dat */"},
    {3, "File Code definition from zip4.h: #define FILE_ID_ZADRFLENDX 3   /*zadrfle.ndx */"},
    {4, "File Code definition from zip4.h: #define FILE_ID_CTYSTATE      4"},
    {5, "File Code definition from zip4.h: #define FILE_ID_CTYSTATENDX 5"},
    {6, "File Code definition from zip4.h: #define FILE_ID_ZIP5FLE 6"},
    {7, "File Code definition from zip4.h: #define FILE_ID_ZIP5FLENDX 7"},
    {8, "File Code definition from zip4.h: #define FILE_ID_ZXREFDTL 8"},
    {9, "File Code definition from zip4.h: #define FILE_ID_ELTRVFLE 9"},
    {10, "File Code definition from zip4.h: #define FILE_ID_ELTRVFLENDX 10"},
    {11, "File Code definition from zip4.h: #define FILE_ID_EWS 11"},
    {12, "File Code definition from zip4.h: #define FILE_ID_SYSTEM 12"},
    {13, "File Code definition from zip4.h: #define FILE_ID_LIBRARY 13"},
    {15, "File Code definition from zip4.h: #define FILE_ID_DATABASE 15"},
    {16, "File Code definition from zip4.h: #define FILE_ID_LLK 16"},
    {17, "File Code definition from zip4.h: #define FILE_ID_DPV 17"},
    {18, "File Code definition from zip4.h: #define FILE_ID_FNSN 18"},
    {19, "File Code definition from zip4.h: #define FILE_ID_SLK 19 // Added by DNX"},
}};

// A code without an entry gives nullptr, which AppendDiagnosticLine takes as nothing to add.
template <std::size_t N>
const char* LineOf(const std::array<CodeLine, N>& lines, std::int32_t code) {
  const auto found = std::find_if(lines.begin(), lines.end(), [code](const CodeLine& l) { return l.code == code; });
  return found == lines.end() ? nullptr : found->line;
}

// At most room characters of the text into a zeroed field.
template <std::size_t N>
void CopyInto(char (&field)[N], const std::string& text, std::size_t room = N - 1) {
  // No terminator is written: the copy stops at N - 1 bytes and relies on the last one still being
  // zero from the memset in FillErrorBlock.
  std::memcpy(field, text.data(), std::min({text.size(), room, N - 1}));
}

// As much of the line as keeps the diagnostics within their room.
void AppendDiagnosticLine(Z4_ERROR& block, const char* line) {
  if (line == nullptr) return;
  // The search for the end is bounded, so used never exceeds the room and the subtraction below
  // cannot wrap round. With the field already full, length becomes 0 and only the terminator is
  // written again.
  const std::size_t used = ::strnlen(block.strDiagnostics, kDiagnosticsRoom);
  const std::size_t length = std::min(std::strlen(line), kDiagnosticsRoom - used);
  std::memcpy(block.strDiagnostics + used, line, length);
  block.strDiagnostics[used + length] = '\0';
}

// Clears the block, copies the directory layer's error state into it, then appends the definition
// lines. The order matters: the lines go behind the diagnostics text already copied, and the error
// line goes before the file line, so when room runs short the file line is the first to be cut.
void FillErrorBlock(Z4_ERROR& block) {
  std::memset(&block, 0, sizeof block);
  const std::int32_t code = vqm::DirectoryInterface::ErrorCode();
  block.iErrorCode = code;
  block.iFileCode = vqm::DirectoryInterface::ErrorFileCode();
  CopyInto(block.strFileName, vqm::DirectoryInterface::ErrorFileName());
  CopyInto(block.strDiagnostics, vqm::DirectoryInterface::ErrorDiagnostics());
  CopyInto(block.strErrorMessage, vqm::DirectoryInterface::ErrorMessage(), kMessageRoom);
  // Without an error the file code and the texts are still handed over, but no definition line is
  // added.
  if (code == 0) return;
  // Only the published number changes; the search below goes on using code, since the table is
  // keyed by the internal value.
  if (code == kErrorMemory) block.iErrorCode = kReportedMemoryError;
  AppendDiagnosticLine(block, LineOf(kErrorCodeLines, code));
  AppendDiagnosticLine(block, LineOf(kFileCodeLines, block.iFileCode));
}

}  // namespace

extern "C" {

// The answer is 0 in every case, also for a null block or after an exception, so a host has to
// read iErrorCode to learn whether there was a failure.
OSTREL_EXPORT int z4geterror(Z4_ERROR* err) {
  try {
    if (err != nullptr) FillErrorBlock(*err);
  } catch (...) {
    // Copying the texts ran out of memory: the block keeps what it got.
  }
  return 0;
}

}  // extern "C"
