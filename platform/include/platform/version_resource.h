#pragma once
// Version records of modules: the fixed part (file version and flags) and the
// string tables by language and code page, as a module's version resource
// holds them. A module compiles its record in and registers it under its own
// file path when it is loaded; the lookups answer as the system's version
// calls do.

#include <cstdint>
#include <string>

namespace platform {

constexpr std::uint32_t VS_FF_DEBUG = 0x00000001;

struct VersionString {
  const char* name;
  const char* value;
};

struct VersionStringTable {
  std::uint16_t language;
  std::uint16_t codePage;
  const VersionString* strings;
  int count;
};

struct VersionResource {
  std::uint32_t fileVersionMS = 0;
  std::uint32_t fileVersionLS = 0;
  std::uint32_t fileFlagsMask = 0;
  std::uint32_t fileFlags = 0;
  // "\VarFileInfo\Translation": language in the low word, code page in the high.
  const std::uint32_t* translations = nullptr;
  int translationCount = 0;
  const VersionStringTable* tables = nullptr;
  int tableCount = 0;
};

// Registers (or, with null, removes) the record of a file.
void RegisterVersionResource(const std::string& file, const VersionResource* resource);
// The record of a file; an empty name means the process's executable. Null
// when the file has none.
const VersionResource* FindVersionResource(const std::string& file);
// A string value by its query, "\StringFileInfo\" + language and code page
// as eight upper-case hexadecimal digits + "\" + name; false when the record
// has no such table or value.
bool QueryVersionString(const VersionResource& resource, const std::string& query, std::string& value);

}  // namespace platform
