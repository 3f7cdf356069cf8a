#include "support/file_probe.h"

#include <glob.h>
#include <sys/stat.h>

#include "platform/path.h"

namespace {

bool HasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The name as a pattern of its own wildcards only: '[' and '\' match
// themselves.
std::string GlobPattern(const std::string& name) {
  std::string pattern;
  for (const char c : name) {
    if (c == '[' || c == ']' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// folder: the path's folder part; rooted tells whether the path began with a
// separator.
bool AnythingMatches(const std::string& folder, bool rooted, const std::string& name) {
  const std::string resolvedFolder =
      !folder.empty() ? platform::ResolvePath(folder) : std::string(rooted ? "" : ".");
  glob_t found{};
  const int result = ::glob((resolvedFolder + "/" + GlobPattern(name)).c_str(), GLOB_NOSORT, nullptr, &found);
  const bool any = result == 0 && found.gl_pathc > 0;
  ::globfree(&found);
  return any;
}

}  // namespace

bool FileProbe::Exists(std::string path) const {
  if (!path.empty() && path.back() == '\\') path.pop_back();
  // A name must follow the last separator.
  if (path.empty() || path.back() == '\\' || path.back() == '/') return false;
  const std::string name = platform::FileNameOfPath(path);
  if (HasWildcards(name)) {
    return AnythingMatches(platform::FolderOfPath(path), path[0] == '\\' || path[0] == '/', name);
  }
  struct stat status {};
  return ::stat(platform::ResolvePath(path).c_str(), &status) == 0;
}
