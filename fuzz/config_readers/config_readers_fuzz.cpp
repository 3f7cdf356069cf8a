// Feeds arbitrary settings files and JSON configurations to the readers.
// The first byte chooses the reader: even for a settings file, odd for JSON.
#include <cstdint>
#include <string>

#include "errorhandling/GenericError.h"
#include "generalcode/ConfigAccess.h"
#include "generalcode/ConfigJSON.h"
#include "testing/tempdir.h"

namespace {

using Configuration::SectionMap;

constexpr std::size_t kKeysReadBack = 32;

void ReadSettingsFile(const std::string& text) {
  // A private folder for the settings file, removed when the run ends.
  static const testkit::TempDir dir;
  const platform::CString file(dir.WriteFile("fuzz.ini", text));
  for (const char* section : {"Logging", "LoggingDomains", "", "[", "a"}) {
    SectionMap map;
    try {
      Configuration::ReadConfigSection(section, map, file, true);
      // Each read goes through the whole file: a few keys show the reads,
      // all of them would make a large file's run quadratic.
      std::size_t reads = 0;
      for (const auto& [key, value] : map) {
        if (++reads > kKeysReadBack) break;
        platform::CString out;
        Configuration::ReadConfigString(section, key, "default", out, file);
        Configuration::ReadConfigInt(section, key, 7, file);
      }
    } catch (const ErrorHandling::CGenericError&) {
      // An oversized section is reported, not read.
    }
  }
}

void ReadJson(const std::string& text) {
  auto config = Configuration::ConfigJSON::Parse(text);
  if (!config) return;
  for (const char* section : {"Logging", "LoggingDomains", "Registry", ""}) {
    SectionMap map;
    config->ReadSection(section, map, true);
    for (const auto& [key, value] : map) {
      platform::CString out;
      config->ReadString(section, key, "default", out);
      config->ReadInt(section, key, 7);
    }
    config->WriteString(section, "key", "value");
    config->WriteSection(section, map);
    config->DeleteSection(section);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) == 0) {
    ReadSettingsFile(text);
  } else {
    ReadJson(text);
  }
  return 0;
}
