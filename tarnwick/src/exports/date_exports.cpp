// The data dates and module versions the library reports to its host.
#include "tarnwick/tarnwick.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "database/open/directory_interface.h"
#include "database/open/library_directory.h"
#include "lookup/module_version.h"
#include "platform/export.h"

namespace {

// Each thread keeps its own text per export: valid until that thread
// calls the same export again. The text is refreshed only while the module
// is loaded.
template <typename Loaded, typename Date>
const char* RefreshDateText(std::string& text, Loaded loaded, Date date) {
  const std::shared_ptr<vqm::DirectoryInterface> directory = CurrentDirectoryInterface();
  if (directory != nullptr && (directory.get()->*loaded)()) text = (directory.get()->*date)();
  return text.c_str();
}

}  // namespace

extern "C" {

OSTREL_EXPORT int z4date(char* out) {
  try {
    const std::shared_ptr<vqm::DirectoryInterface> directory = CurrentDirectoryInterface();
    if (directory == nullptr || out == nullptr) return 1;
    int month = 0;
    int day = 0;
    int year = 0;
    directory->GetDirectoryDate(month, day, year);
    char text[48];
    std::snprintf(text, sizeof text, "%4.4d%2.2d%2.2d", year, month, day);
    // Never more than the export's nine bytes.
    const std::size_t length = std::min<std::size_t>(std::strlen(text), Z4_DATE_SIZE - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
    return 0;
  } catch (...) {
    return 1;
  }
}

OSTREL_EXPORT const char* z4DpvGetDate(void) {
  try {
    thread_local std::string text;
    return RefreshDateText(text, &vqm::DirectoryInterface::IsDpvLoaded, &vqm::DirectoryInterface::DpvDateText);
  } catch (...) {
    return nullptr;
  }
}

OSTREL_EXPORT const char* z4LacsGetDate(void) {
  try {
    thread_local std::string text;
    return RefreshDateText(text, &vqm::DirectoryInterface::IsLacsLinkLoaded,
                           &vqm::DirectoryInterface::LacsLinkDateText);
  } catch (...) {
    return nullptr;
  }
}

OSTREL_EXPORT const char* z4SuiteGetDate(void) {
  try {
    thread_local std::string text;
    return RefreshDateText(text, &vqm::DirectoryInterface::IsSuiteLinkLoaded,
                           &vqm::DirectoryInterface::SuiteLinkDateText);
  } catch (...) {
    return nullptr;
  }
}

OSTREL_EXPORT const char* z4DpvGetVersion(void) {
  try {
    return LibraryVersionText();
  } catch (...) {
    return nullptr;
  }
}

OSTREL_EXPORT int z4DpvVer(char* out) {
  if (out == nullptr) return 1;
  try {
    CopyDpvModuleVersion(out);
    return 0;
  } catch (...) {
    return 1;
  }
}

}  // extern "C"
