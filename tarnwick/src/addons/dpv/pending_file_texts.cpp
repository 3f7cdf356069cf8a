/*
 * Holds one process-wide pair of texts, a file name and a path diagnostic, and writes such texts
 * into directoryErrorState. A load sets the pair first, and ReportPendingFileTexts later copies it
 * to the error record. The other report functions write the record directly and leave the pair as
 * it was. One mutex covers the pair and the record writes made here.
 */
#include "addons/dpv/pending_file_texts.h"

#include <mutex>

#include "database/open/directory_errors.h"

namespace dpv {
namespace {

// A static local is built on the first call, so the lock is ready even for a caller that runs
// during static initialization.
std::mutex& PendingTextsLock() {
  static std::mutex lock;
  return lock;
}

FileTexts& PendingTexts() {
  static FileTexts texts;
  return texts;
}

std::string CutFileName(std::string_view name) {
  return std::string(name.substr(0, kErrorFileNameLength));
}

}  // namespace

std::string PathTail(std::string_view path) {
  if (path.size() <= kErrorFileNameLength) return std::string(path);
  return std::string(path.substr(path.size() - kErrorFileNameLength));
}

std::string PathDiagnostic(std::string_view path) {
  std::string text = "Full File Pathname: ";
  // The label has 20 characters, so with 279 of the path and the newline the text is at most 300.
  text.append(path.substr(0, kDiagnosticPathLength));
  text.push_back('\n');
  return text;
}

void SetPendingFileTexts(std::string_view fileName, std::string_view path) {
  const std::lock_guard<std::mutex> hold(PendingTextsLock());
  PendingTexts().fileName = CutFileName(fileName);
  PendingTexts().diagnostic = PathDiagnostic(path);
}

FileTexts PendingFileTexts() {
  const std::lock_guard<std::mutex> hold(PendingTextsLock());
  return PendingTexts();
}

// The error kind isn't touched here; SetErrorKind sets it separately.
void ReportPendingFileTexts() {
  const std::lock_guard<std::mutex> hold(PendingTextsLock());
  directoryErrorState.fileName = PendingTexts().fileName;
  directoryErrorState.diagnostic = PendingTexts().diagnostic;
}

void ReportFileTexts(std::string_view fileName, std::string_view path, int errorKind) {
  const std::lock_guard<std::mutex> hold(PendingTextsLock());
  directoryErrorState.fileName = CutFileName(fileName);
  directoryErrorState.diagnostic = PathDiagnostic(path);
  directoryErrorState.errorKind = errorKind;
}

void ReportDamagedFile(std::string_view fileName, std::string_view path, std::string_view reason) {
  constexpr std::size_t kDiagnosticRoom = 300;
  std::string diagnostic(reason);
  diagnostic += ": ";
  diagnostic += PathDiagnostic(path);
  // The reason uses up part of the 300 characters, so a long path loses its end and the closing
  // newline with it.
  if (diagnostic.size() > kDiagnosticRoom) diagnostic.resize(kDiagnosticRoom);
  const std::lock_guard<std::mutex> hold(PendingTextsLock());
  directoryErrorState.fileName = CutFileName(fileName);
  directoryErrorState.diagnostic = std::move(diagnostic);
  directoryErrorState.errorKind = kErrorFileRead;
}

void SetErrorKind(int errorKind) {
  const std::lock_guard<std::mutex> hold(PendingTextsLock());
  directoryErrorState.errorKind = errorKind;
}

}  // namespace dpv
