/*
 * Keeps the last failure in process-wide state and the per-file outcome in a fixed table of rows.
 * The reporting functions differ in which parts they set: some touch only a text, others also the
 * error kind, file code or status. Callers combine them, and a later call replaces what an earlier
 * one wrote.
 */
#include "database/open/directory_errors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/error_log_file.h"

std::atomic<std::int32_t> DatabaseStatus{kStatusClosed};
DirectoryErrorState directoryErrorState;
std::string DatabaseErrorText;
std::string CurrentLoadPath;
std::array<FileStatusEntry, kFileStatusRows> DirectoryFileStatusTable{};

namespace {

constexpr std::size_t kFileNameRoom = 26;
constexpr std::size_t kDiagnosticRoom = 300;

FileStatusEntry spareRow{};

// Copies the text into the field, cut to leave room for the terminator.
template <std::size_t N>
void CopyField(char (&field)[N], std::string_view text) {
  // A 24-byte status field takes at most 23 characters. Zeroing the rest supplies the terminator
  // and removes what a longer earlier text left behind.
  const std::size_t length = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, N - length);
}

}  // namespace

void SetErrorFileName(std::string_view name) {
  directoryErrorState.fileName.assign(name.substr(0, kFileNameRoom));
}

void SetErrorDiagnostic(std::string_view path) {
  std::string text = "Full File Pathname: ";
  text.append(path);
  text += '\n';
  // The prefix takes 20 characters and the newline one, so a path of up to 279 fits whole; a
  // longer one loses its tail and the newline.
  if (text.size() > kDiagnosticRoom) text.resize(kDiagnosticRoom);
  directoryErrorState.diagnostic = std::move(text);
}

void NameOpenFailure(std::string_view name, const std::string& path) {
  SetErrorFileName(name);
  SetErrorDiagnostic(path);
  directoryErrorState.errorKind = kErrorFileOpen;
  directoryErrorState.fileCode = kFileIdDirectory;
}

void ClearErrorTexts() {
  directoryErrorState.fileName.clear();
  directoryErrorState.diagnostic.clear();
  // An earlier open's message would name a file this open never failed on.
  DatabaseErrorText.clear();
}

void AppendDirectoryLogLine(std::string_view what, std::string_view message) {
  AppendErrorLogText(kDirectoryErrorLogName, std::string(what) + ": " + std::string(message) + "\n");
}

void LogDirectoryError(std::string_view what, std::string_view message) {
  AppendDirectoryLogLine(what, message);
  // Only the log line carries the label. After a failed read, this short message replaces the
  // longer text that ReadFileInto had just set.
  DatabaseErrorText.assign(message);
}

void ReportDirectoryFileFailure(std::string_view text, const std::string& path, std::int32_t errorKind,
                                DatabaseStatusCode status) {
  DatabaseErrorText = std::string(text) + path;
  SetErrorDiagnostic(path);
  directoryErrorState.errorKind = errorKind;
  directoryErrorState.fileCode = 0;
  DatabaseStatus.store(status);
}

void ReportRefusedCall(std::string_view message, std::int32_t fileCode) {
  DatabaseErrorText.assign(message);
  directoryErrorState.fileName.clear();
  // Cutting to 299 leaves room for the newline, so this diagnostic ends in one even when the
  // message is cut.
  directoryErrorState.diagnostic.assign(message.substr(0, kDiagnosticRoom - 1));
  directoryErrorState.diagnostic += '\n';
  directoryErrorState.errorKind = kErrorFileFind;
  directoryErrorState.fileCode = fileCode;
}

void ClearFileStatusTable() {
  for (FileStatusEntry& row : DirectoryFileStatusTable) row = FileStatusEntry{};
  spareRow = FileStatusEntry{};
}

FileStatusEntry& FileStatusRow(std::size_t number) {
  // Row 56 is the last real one. From 57 on, callers still get a writable row, but its contents
  // last only until the next such caller.
  return number < kFileStatusRows ? DirectoryFileStatusTable[number] : spareRow;
}

void SetRowName(FileStatusEntry& row, std::string_view name) { CopyField(row.name, name); }

void SetRowStatus(FileStatusEntry& row, std::string_view status) { CopyField(row.status, status); }

// The largest 32-bit size has 10 digits and fits the 12-byte field uncut, which matters because
// OpenStreetDataFiles parses the size back from this text.
void SetRowSize(FileStatusEntry& row, std::uint32_t size) { CopyField(row.size, std::to_string(size)); }
