/*
 * Builds a table file's path in steps that share one string: the folder text is trimmed and
 * bounded, the file name is appended in place, and the result is tested on disk.
 */
#include "support/table_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/ascii.h"

namespace zemmitt {

std::string trimmed_directory(const char* directory, std::size_t size) {
  if (directory == nullptr) directory = "";
  while (platform::ascii::IsSpace(*directory)) ++directory;
  // Leading blanks are skipped before counting, so they use up none of the limit. size must be at
  // least 1, because size - 1 is unsigned.
  std::string text(directory, strnlen(directory, size - 1));
  while (!text.empty() && platform::ascii::IsSpace(text.back())) text.pop_back();
  return text;
}

void append_file_name(std::string& path, const char* name) {
  if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':') path += '/';
  path += name;
}

bool is_readable_file(const char* path) {
  if (path[0] == '\0') return false;
  struct stat info;
  return ::stat(path, &info) == 0 && S_ISREG(info.st_mode) && ::access(path, R_OK) == 0;
}

}  // namespace zemmitt
