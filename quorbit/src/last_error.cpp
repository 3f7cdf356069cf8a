/*
 * Turns a recorded error code, file code and diagnostics text into the error block handed to the
 * caller. Two constant tables drive it: one maps recorded codes to reported codes and texts, the
 * other maps file codes to names. The block is zeroed first and the texts are then appended within
 * their limits, so the diagnostics field reads as the caller's text, the error's prefix and the
 * file's name, in that order.
 */
#include "last_error.h"

#include <algorithm>
#include <cstring>

namespace quorbit {
namespace {

struct ErrorCodeRow {
  // Lookup key; reported replaces it in the block, so 0x8004040D comes out as 1 while 6, 11 and 12
  // keep their value.
  std::int32_t recorded;
  std::int32_t reported;
  const char* prefix;
  const char* message;
};

constexpr ErrorCodeRow kErrorCodeRows[] = {
    {static_cast<std::int32_t>(0x8004040Du), 1, "ERROR_FILE_OPEN - ", "Error code 1  - opening a file"},
    {static_cast<std::int32_t>(0x800404D7u), 2, "ERROR_FILE_READ - ", "Error code 2  - reading a file"},
    {1, 4, "ERROR_FILE_FIND - ", "Error code 4 - finding a file"},
    {6, 6, "ERROR_FILE_SYNC - ", "Error code 6 - Tolvane Database files are out of sync"},
    {11, 11, "ERROR_PREPAREFAIL - ", "Error code 11 - loading Tolvane library"},
    {12, 12, "ERROR_PREPAREFAIL - ", "Error code 12 - when trying to prepare Tolvane library"},
};

struct FileCodeRow {
  std::int32_t fileCode;
  const char* fileName;
  const char* diagnosticsName;
};

constexpr FileCodeRow kFileCodeRows[] = {
    {1, "z4config.dat", "z4config.dat"},
    {233, "Address.cas", "Address.cas "},
    {235, "ELot.cas", "ELot.cas"},
    {237, "DPV.cas", "DPV.cas"},
    {7304, "LACSLink.cas", "LACSLink.cas"},
    {7306, "SuiteLink.cas", "SuiteLink.cas"},
    {7308, "Geocode.cas", "Geocode.cas"},
    {7314, "rts.h11 and rts.hs9", "RDI files"},
    {7316, "EWS.cas", "EWS.cas"},
};

// Limits of the texts of the block, without their terminators.
constexpr std::size_t kMessageLimit = 100;
constexpr std::size_t kFileNameLimit = 26;
constexpr std::size_t kDiagnosticsLimit = 300;

// Appends text to the NUL-terminated field, keeping it within limit
// characters.
void AppendLimited(char* field, std::size_t limit, std::string_view text) {
  // The field must already be terminated and have limit + 1 bytes: with limit 26 and 20 characters
  // in place, 6 more fit and the terminator lands at index 26.
  std::size_t used = std::strlen(field);
  std::size_t room = used < limit ? limit - used : 0;
  std::size_t count = std::min(room, text.size());
  std::memcpy(field + used, text.data(), count);
  field[used + count] = '\0';
}

const FileCodeRow* FindFileCodeRow(std::int32_t fileCode) {
  for (const FileCodeRow& row : kFileCodeRows) {
    if (row.fileCode == fileCode) return &row;
  }
  return nullptr;
}

}  // namespace

const char* FileNameOfCode(std::int32_t fileCode) {
  const FileCodeRow* row = FindFileCodeRow(fileCode);
  return row == nullptr ? nullptr : row->fileName;
}

void DescribeLastError(std::int32_t code, std::int32_t fileCode, std::string_view diagnostics, Z4_ERROR& out) {
  std::memset(&out, 0, sizeof out);
  out.iErrorCode = code;
  out.iFileCode = fileCode;
  AppendLimited(out.strDiagnostics, kDiagnosticsLimit, diagnostics);
  if (code == 0) return;
  for (const ErrorCodeRow& row : kErrorCodeRows) {
    // A code without a row keeps its recorded value and gets no message, but the file lookup below
    // still runs.
    if (row.recorded != code) continue;
    out.iErrorCode = row.reported;
    AppendLimited(out.strDiagnostics, kDiagnosticsLimit, row.prefix);
    AppendLimited(out.strErrorMessage, kMessageLimit, row.message);
    break;
  }
  if (const FileCodeRow* row = FindFileCodeRow(fileCode)) {
    AppendLimited(out.strFileName, kFileNameLimit, row->fileName);
    AppendLimited(out.strDiagnostics, kDiagnosticsLimit, row->diagnosticsName);
  }
}

}  // namespace quorbit
