/*
 * Reads a file's version resource and builds display text from it. Each query loads the block
 * afresh through VersionBlock, and results are copied out because VerQueryValue returns pointers
 * into that block. GetVersionText combines the pieces: the version string or, without one, the
 * formatted numbers, then comments and a debug mark.
 */
#include "sheet/version_info.h"

#include <cstdio>
#include <vector>

#include "platform/version_info.h"

namespace plenzor {

namespace {

constexpr std::uint16_t kUsEnglish = 1033;
constexpr std::uint16_t kWindowsLatin1 = 1252;

// The file's version block; empty when it has none.
std::vector<char> VersionBlock(const std::string& file) {
  std::uint32_t handle = 0;
  const std::uint32_t size = platform::GetFileVersionInfoSize(file, &handle);
  std::vector<char> block(size);
  if (size == 0 || !platform::GetFileVersionInfo(file, handle, size, block.data())) block.clear();
  return block;
}

bool QueryText(const std::vector<char>& block, unsigned language, unsigned codePage, const std::string& name,
               std::string& text) {
  // Room for eight hexadecimal digits and the terminator; the masks below keep each half at four
  // digits. Language 1033 and code page 1252 give "040904E4".
  char key[9];
  std::snprintf(key, sizeof key, "%04X%04X", language & 0xFFFFu, codePage & 0xFFFFu);
  void* value = nullptr;
  platform::UINT length = 0;
  if (!platform::VerQueryValue(block.data(), std::string("\\StringFileInfo\\") + key + "\\" + name, &value, &length) ||
      value == nullptr)
    return false;
  text = static_cast<const char*>(value);
  return true;
}

}  // namespace

bool GetFixedFileVersion(const std::string& file, std::uint32_t& ms, std::uint32_t& ls, std::uint32_t& fileFlags) {
  ms = ls = fileFlags = 0;
  const std::vector<char> block = VersionBlock(file);
  void* value = nullptr;
  platform::UINT length = 0;
  // A shorter value could not be read as the whole structure.
  if (block.empty() || !platform::VerQueryValue(block.data(), "\\", &value, &length) ||
      length < sizeof(platform::VS_FIXEDFILEINFO))
    return false;
  const auto* fixed = static_cast<const platform::VS_FIXEDFILEINFO*>(value);
  ms = fixed->dwFileVersionMS;
  ls = fixed->dwFileVersionLS;
  fileFlags = fixed->dwFileFlags;
  return true;
}

std::string GetVersionInfoString(const std::string& file, const std::string& name) {
  const std::vector<char> block = VersionBlock(file);
  if (block.empty()) return std::string();
  std::string text;
  void* value = nullptr;
  platform::UINT length = 0;
  // A translation is two 16-bit words, language then code page, hence the minimum of 4 bytes; only
  // the first pair is tried before the US English fallback.
  if (platform::VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
    const auto* pair = static_cast<const std::uint16_t*>(value);
    if (QueryText(block, pair[0], pair[1], name, text)) return text;
  }
  if (QueryText(block, kUsEnglish, kWindowsLatin1, name, text)) return text;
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
  // Without a fixed version record the result is empty, even when a prefix was given.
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
