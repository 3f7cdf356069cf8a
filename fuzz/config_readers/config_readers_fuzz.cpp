// Feeds arbitrary settings files and JSON configurations to the readers.
// The first byte chooses the reader: even for a settings file, odd for JSON.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "errorhandling/GenericError.h"
#include "generalcode/ConfigAccess.h"
#include "generalcode/ConfigJSON.h"

namespace {

using Configuration::SectionMap;

// A private folder for the settings file, removed when the run ends.
struct Scratch {
  Scratch() {
    char pattern[] = "/tmp/ostrel-fuzz-XXXXXX";
    folder = ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    file = folder + "/fuzz.ini";
  }
  ~Scratch() {
    std::error_code ec;
    if (folder != "/tmp") std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
  std::string file;
};

void ReadSettingsFile(const std::string& text) {
  static Scratch scratch;
  {
    std::ofstream out(scratch.file, std::ios::binary | std::ios::trunc);
    out << text;
  }
  const platform::CString file(scratch.file);
  for (const char* section : {"Logging", "LoggingDomains", "", "[", "a"}) {
    SectionMap map;
    try {
      Configuration::ReadConfigSection(section, map, file, true);
      for (const auto& [key, value] : map) {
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
