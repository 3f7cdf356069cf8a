/*
 * Maps file paths to version resources for the whole process and looks up strings in a resource's
 * tables. Registering and finding share one map under its lock. The map holds bare pointers, so a
 * resource must outlive both its registration and any use of a found pointer.
 */
#include "platform/version_resource.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/process.h"

namespace platform {

namespace {

struct VersionRecords {
  std::mutex lock;
  std::map<std::string, const VersionResource*> byFile;
};

VersionRecords& TheRecords() {
  static VersionRecords records;
  return records;
}

std::string TableKey(const VersionStringTable& t) {
  // Eight hex digits and the closing zero: language 0x0409 with code page 1200 gives "040904B0".
  char key[9];
  std::snprintf(key, sizeof key, "%04X%04X", static_cast<unsigned>(t.language), static_cast<unsigned>(t.codePage));
  return key;
}

}  // namespace

void RegisterVersionResource(const std::string& file, const VersionResource* resource) {
  VersionRecords& r = TheRecords();
  std::lock_guard g(r.lock);
  if (resource == nullptr)
    r.byFile.erase(file);
  else
    r.byFile[file] = resource;
}

const VersionResource* FindVersionResource(const std::string& file) {
  // Used as given, so it must be spelled as it was registered.
  const std::string path = file.empty() ? ExecutablePath() : file;
  VersionRecords& r = TheRecords();
  std::lock_guard g(r.lock);
  auto it = r.byFile.find(path);
  return it != r.byFile.end() ? it->second : nullptr;
}

bool QueryVersionString(const VersionResource& resource, const std::string& query, std::string& value) {
  const std::string prefix = "\\StringFileInfo\\";
  // Ten is the eight key digits, a backslash and at least one character of name.
  if (query.compare(0, prefix.size(), prefix) != 0 || query.size() < prefix.size() + 10 ||
      query[prefix.size() + 8] != '\\')
    return false;
  const std::string key = query.substr(prefix.size(), 8);
  const std::string name = query.substr(prefix.size() + 9);
  for (int t = 0; t < resource.tableCount; ++t) {
    const VersionStringTable& table = resource.tables[t];
    // Case counts here: 040904b0 finds no table.
    if (TableKey(table) != key) continue;
    for (int i = 0; i < table.count; ++i)
      if (name == table.strings[i].name) {
        value = table.strings[i].value;
        return true;
      }
  }
  return false;
}

}  // namespace platform
