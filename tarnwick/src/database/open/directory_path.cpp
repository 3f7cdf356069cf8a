/*
 * Joins folder and name into a resolved path, cuts the bare name out of one, and reads or changes
 * a file's mode and size through stat and chmod. DirectoryFileSize resolves its path itself,
 * whereas the two mode functions use theirs exactly as given.
 */
#include "database/open/directory_path.h"

#include <sys/stat.h>

#include <string>

#include "platform/path.h"

std::string MakeDirectoryPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path.append(name);
  return platform::ResolvePath(path);
}

std::string_view EntryNameOfPath(std::string_view path) {
  const std::size_t last = path.find_last_of("\\/");
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

bool MakeFileWritable(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || (status.st_mode & S_IWUSR) != 0) return false;
  // The mask keeps the permission bits and drops the file type: mode 0100444 becomes 0444, then
  // 0644.
  return ::chmod(path.c_str(), (status.st_mode & 07777) | S_IWUSR) == 0;
}

void MakeFileReadOnly(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return;
  ::chmod(path.c_str(), (status.st_mode & 07777) & ~static_cast<mode_t>(S_IWUSR));
}

std::uint32_t DirectoryFileSize(const std::string& path) {
  struct stat status {};
  if (::stat(platform::ResolvePath(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  if (static_cast<std::uint64_t>(status.st_size) > UINT32_MAX) return UINT32_MAX;
  return static_cast<std::uint32_t>(status.st_size);
}
