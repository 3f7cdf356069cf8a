/*
 * Chooses a module path, copies that file's version record into memory and answers name queries
 * from the copy. Construction does all the loading, and queries only read what it left behind.
 * After a failed load, every query gives an empty text.
 */
#include "support/version_reader.h"

#include <cstdio>
#include <cstring>

#include "platform/process.h"
#include "platform/text.h"
#include "platform/version_info.h"
#include "support/version_record.h"

namespace ver {

namespace {

// The library's module name as the version exports give it.
constexpr const char* kLibraryModuleName = "tarnwick.dll";

}  // namespace

VersionInformationReader::VersionInformationReader(const char* path) {
  if (path == nullptr) {
    moduleFileName_ = platform::ExecutablePath();
    path_ = moduleFileName_;
  } else if (platform::EqualsNoCaseAscii(path, kLibraryModuleName)) {
    path_ = LibraryModuleFile();
  } else {
    path_ = path;
  }
  Load();
}

void VersionInformationReader::Load() {
  std::uint32_t handle = 0;
  const std::uint32_t size = platform::GetFileVersionInfoSize(path_, &handle);
  if (size == 0) return;
  block_.assign(size, 0);
  if (!platform::GetFileVersionInfo(path_, handle, size, block_.data())) return;
  loaded_ = true;
  void* translation = nullptr;
  platform::UINT length = 0;
  // An entry is two 16-bit numbers, language and then code page, hence the minimum of 4 bytes.
  // Without one both stay 0 and queries look under 00000000.
  if (platform::VerQueryValue(block_.data(), "\\VarFileInfo\\Translation", &translation, &length) && length >= 4) {
    std::memcpy(&language_, translation, 2);
    std::memcpy(&codePage_, static_cast<const unsigned char*>(translation) + 2, 2);
  }
}

std::string VersionInformationReader::GetValue(const char* name) const {
  if (!loaded_ || name == nullptr) return {};
  char prefix[32];
  // Language 0x0409 with code page 0x04B0 gives 040904b0; the whole prefix is 25 characters and a
  // NUL, within the 32.
  std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04x%04x\\", language_, codePage_);
  void* value = nullptr;
  platform::UINT length = 0;
  if (!platform::VerQueryValue(block_.data(), std::string(prefix) + name, &value, &length) || value == nullptr) {
    return {};
  }
  // The reported length bounds the scan, so a value lacking a NUL is not read past its end.
  return std::string(static_cast<const char*>(value), ::strnlen(static_cast<const char*>(value), length));
}

}  // namespace ver
