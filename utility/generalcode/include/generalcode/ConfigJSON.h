#pragma once
// The engine's configuration kept in memory: one JSON document whose root
// members are sections and whose section members are keys with text values.
// Created once per process (a discard ends it); while it exists every
// configuration access goes to it.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <rapidjson/document.h>

#include "errorhandling/GenericError.h"
#include "platform/cstring.h"
#include "platform/registry.h"

namespace Configuration {

// A section's entries, ordered by byte comparison of the keys.
using SectionMap = std::map<platform::CString, platform::CString>;

class ConfigJSON {
 public:
  virtual ~ConfigJSON() = default;

  // Copies the section's entries into out (lower-cased when asked), keeping
  // other entries of out; false, out untouched, when the section is missing.
  virtual bool ReadSection(const platform::CString& section, SectionMap& out, bool lowerCase);
  // Replaces the section with the map's entries.
  virtual bool WriteSection(const platform::CString& section, const SectionMap& map);
  virtual bool DeleteSection(const platform::CString& section);
  virtual bool WriteString(const platform::CString& section, const platform::CString& key,
                           const platform::CString& value);
  // The value when present (true); otherwise the default (false).
  virtual bool ReadString(const platform::CString& section, const platform::CString& key,
                          const platform::CString& defaultText, platform::CString& out);
  // The value's leading decimal number; the default when absent or empty.
  virtual int ReadInt(const platform::CString& section, const platform::CString& key, int defaultValue);
  // Stores a registry value in the "Registry" section; the key is not used.
  virtual ErrorHandling::CGenericError& WriteRegistryValue(ErrorHandling::CGenericError& out,
                                                           platform::registry::Key key,
                                                           const platform::CString& name,
                                                           const platform::CString& value);

  bool SetValue(const std::string& section, const std::string& key, const std::string& value);

  // A configuration parsed from text; null when the text is not a JSON
  // document whose root is an object.
  static std::unique_ptr<ConfigJSON> Parse(const std::string& text);

 private:
  ConfigJSON() = default;
  // Finds a section that is an object; null otherwise.
  rapidjson::Value* FindSection(const std::string& section);
  bool ReadValue(const std::string& section, const std::string& key, std::string& out);

  rapidjson::Document document_;
  std::recursive_mutex lock_;
};

// Creates the process-wide configuration from the text unless it exists.
// Raises std::runtime_error("Unable to load JSON configuration data.") when
// the text does not parse.
void LoadJsonConfiguration(const std::string& text);
// The process-wide configuration, or null before the first successful load.
ConfigJSON* GetJsonConfiguration();
// Ends the process-wide configuration: configuration access goes to the
// settings files again until the next load creates a new one. A
// configuration already handed out stays readable until the library goes.
void DiscardJsonConfiguration();

}  // namespace Configuration
