#include "sheet/version_info.h"

#include <cstdio>

#include "platform/version_resource.h"

namespace plenzor {

namespace {

constexpr std::uint16_t kUsEnglish = 1033;
constexpr std::uint16_t kWindowsLatin1 = 1252;

std::string StringQuery(std::uint32_t language, std::uint32_t codePage, const std::string& name) {
  char key[9];
  std::snprintf(key, sizeof key, "%04X%04X", language & 0xFFFFu, codePage & 0xFFFFu);
  return std::string("\\StringFileInfo\\") + key + "\\" + name;
}

}  // namespace

bool GetFixedFileVersion(const std::string& file, std::uint32_t& ms, std::uint32_t& ls, std::uint32_t& fileFlags) {
  ms = ls = fileFlags = 0;
  const platform::VersionResource* r = platform::FindVersionResource(file);
  if (r == nullptr) return false;
  ms = r->fileVersionMS;
  ls = r->fileVersionLS;
  fileFlags = r->fileFlags;
  return true;
}

std::string GetVersionInfoString(const std::string& file, const std::string& name) {
  const platform::VersionResource* r = platform::FindVersionResource(file);
  if (r == nullptr) return std::string();
  std::string value;
  if (r->translationCount > 0) {
    const std::uint32_t first = r->translations[0];
    if (platform::QueryVersionString(*r, StringQuery(first & 0xFFFFu, first >> 16, name), value)) return value;
  }
  if (platform::QueryVersionString(*r, StringQuery(kUsEnglish, kWindowsLatin1, name), value)) return value;
  return std::string();
}

std::string FormatFileVersion(std::uint32_t ms, std::uint32_t ls, int digits) {
  if (ms == 0 && ls == 0) return std::string();
  char text[64];
  std::snprintf(text, sizeof text, "%.*d.%.*d.%.*d.%.*d", digits, static_cast<int>(ms >> 16), digits,
                static_cast<int>(ms & 0xFFFFu), digits, static_cast<int>(ls >> 16), digits, static_cast<int>(ls & 0xFFFFu));
  return text;
}

std::string GetFileVersionString(const std::string& file) {
  std::string version = GetVersionInfoString(file, "FileVersion");
  std::uint32_t ms = 0, ls = 0, flags = 0;
  if (version.empty() && GetFixedFileVersion(file, ms, ls, flags)) version = FormatFileVersion(ms, ls, 0);
  return version;
}

std::string GetVersionText(const std::string& prefix, const std::string& file) {
  std::uint32_t ms = 0, ls = 0, flags = 0;
  if (!GetFixedFileVersion(file, ms, ls, flags)) return std::string();
  std::string version = GetFileVersionString(file);
  if (!version.empty()) {
    std::string extras = GetVersionInfoString(file, "Comments");
    if ((flags & platform::VS_FF_DEBUG) != 0) extras += extras.empty() ? "Debug" : " Debug";
    if (!extras.empty()) version += " (" + extras + ")";
  }
  if (prefix.empty()) return version;
  return version.empty() ? prefix : prefix + " " + version;
}

}  // namespace plenzor
