/*
 * Builds the paths of the SuiteLink files, reads their data header and writes load failures into
 * the global error state. The folder and the digest kind are process-wide. The folder must be set
 * before the header is read, because the header's path is built from it. The digest kind found
 * there decides how later keys are hashed.
 */
#include "addons/suitelink/suitelink_files.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "platform/path.h"

std::string SuiteLinkFolder;

namespace {

constexpr std::size_t kSuiteLinkHeaderSize = 188;
constexpr std::size_t kSuiteLinkKindAt = 72;
constexpr std::size_t kSuiteLinkDateAt = 180;
constexpr std::size_t kSuiteLinkDateLength = 8;
constexpr std::string_view kSuiteLinkSha256Kind = "SHA-256";
constexpr std::size_t kSuiteLinkReportedNameRoom = 26;
constexpr std::size_t kSuiteLinkReportedPathRoom = 279;

std::atomic<bool> suiteLinkSha256{false};

}  // namespace

void SetSuiteLinkFolder(std::string_view folder) { SuiteLinkFolder.assign(folder); }

// With the folder "/data" configured, "\slkhdr01.dat" becomes "/data/slkhdr01.dat". When the
// configured and the directory folder are both empty, the bare name is left, which opens relative
// to the working directory.
std::string SuiteLinkPath(std::string_view name) {
  const bool configured = !SuiteLinkFolder.empty();
  std::string path = configured ? SuiteLinkFolder : directoryData.folder;
  if (!path.empty()) {
    if (path.back() != '\\' && path.back() != '/') path += '/';
    if (!configured) path += "suitelink//";
  }
  if (!name.empty() && name.front() == '\\') name.remove_prefix(1);
  path.append(name);
  return path;
}

bool SuiteLinkUsesSha256() { return suiteLinkSha256.load(std::memory_order_relaxed); }
void SetSuiteLinkUsesSha256(bool sha256) { suiteLinkSha256.store(sha256, std::memory_order_relaxed); }

std::string ReadSuiteLinkHeader() {
  // Only a regular file is opened: a folder or a pipe is no header.
  const std::string path = SuiteLinkPath("slkhdr01.dat");
  std::FILE* file = platform::IsRegularFile(path) ? std::fopen(path.c_str(), "rb") : nullptr;
  if (file == nullptr) return {};
  std::array<char, kSuiteLinkHeaderSize> header{};
  const std::size_t got = std::fread(header.data(), 1, header.size(), file);
  std::fclose(file);
  // A short header holds neither field whole.
  if (got != header.size()) return {};
  const char* date = header.data() + kSuiteLinkDateAt;
  // The 8 date bytes end the header and need not hold a zero byte, so the search is bounded to
  // stay inside the array.
  const std::size_t length = strnlen(date, kSuiteLinkDateLength);
  // Anything but these exact 7 characters sets the flag to false, so reading another header can
  // also switch back to SHA-1.
  SetSuiteLinkUsesSha256(std::string_view(header.data() + kSuiteLinkKindAt, kSuiteLinkSha256Kind.size()) ==
                         kSuiteLinkSha256Kind);
  return std::string(date, length);
}

void RecordSuiteLinkError(std::int32_t code, std::string_view fileName, std::string_view path) {
  directoryErrorState.errorKind = code;
  // The name keeps its end, the path its beginning: a 30-character name loses its first 4.
  if (fileName.size() > kSuiteLinkReportedNameRoom) fileName.remove_prefix(fileName.size() - kSuiteLinkReportedNameRoom);
  directoryErrorState.fileName.assign(fileName);
  std::string diagnostic = "Full File Pathname: ";
  diagnostic.append(path.substr(0, kSuiteLinkReportedPathRoom));
  diagnostic += '\n';
  directoryErrorState.diagnostic = std::move(diagnostic);
}
