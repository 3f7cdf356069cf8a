/*
 * Cuts paths into drive, folder, name and extension by looking at the text alone, without touching
 * the disk. LastSeparator finds where the name begins, and the extension functions build on that.
 */
#include "plenzor/modules/path_pieces.h"

namespace plenzor::shared {

namespace {

std::size_t LastSeparator(std::string_view fileName, bool withDrive) {
  // Counts one above the position, since an unsigned index could not go below 0 to end the loop.
  for (std::size_t i = fileName.size(); i > 0; --i) {
    const char c = fileName[i - 1];
    if (IsPathDelimiter(c) || (withDrive && c == ':')) return i - 1;
  }
  return std::string_view::npos;
}

}  // namespace

bool IsPathDelimiter(char c) { return c == '\\' || c == '/'; }

std::string ExtractFilePath(std::string_view fileName) {
  const std::size_t at = LastSeparator(fileName, true);
  return at == std::string_view::npos ? std::string() : std::string(fileName.substr(0, at + 1));
}

std::string ExtractFileName(std::string_view fileName) {
  const std::size_t at = LastSeparator(fileName, true);
  return std::string(at == std::string_view::npos ? fileName : fileName.substr(at + 1));
}

std::string ExtractFileDrive(std::string_view fileName) {
  if (fileName.size() >= 2 && fileName[1] == ':') return std::string(fileName.substr(0, 2));
  if (fileName.size() >= 2 && IsPathDelimiter(fileName[0]) && IsPathDelimiter(fileName[1])) {
    // Server and share: up to the delimiter after the share name.
    int delimiters = 0;
    std::size_t i = 2;
    // For \\srv\share\dir the second delimiter found stands before dir, giving \\srv\share;
    // without one the whole text is returned.
    for (; i < fileName.size(); ++i) {
      if (IsPathDelimiter(fileName[i]) && ++delimiters == 2) break;
    }
    return std::string(fileName.substr(0, i));
  }
  return {};
}

std::string ExtractFileExt(std::string_view fileName) {
  const std::string name = ExtractFileName(fileName);
  // Searched in the name only, so the dot in C:\a.b\file is not taken for an extension.
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension) {
  const std::size_t extLength = ExtractFileExt(fileName).size();
  return std::string(fileName.substr(0, fileName.size() - extLength)) + std::string(extension);
}

}  // namespace plenzor::shared
