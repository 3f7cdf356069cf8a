#pragma once
// Every configuration read and write of the engine. Each call goes to the
// in-memory JSON configuration when one exists (the file name is then not
// used) and otherwise to the named settings file.

#include "errorhandling/GenericError.h"
#include "generalcode/ConfigJSON.h"
#include "platform/cstring.h"
#include "platform/registry.h"

namespace Configuration {

int ReadConfigInt(const platform::CString& section, const platform::CString& key, int defaultValue,
                  const platform::CString& fileName);

// True with the value when it was read whole; false with the default when it
// is missing or longer than 65,533 characters.
bool ReadConfigString(const platform::CString& section, const platform::CString& key,
                      const platform::CString& defaultText, platform::CString& out,
                      const platform::CString& fileName);

// Fills out with the section's entries (emptying it first when the settings
// file is used). Raises CGenericError when the section is larger than 65,536
// bytes.
bool ReadConfigSection(const platform::CString& section, SectionMap& out, const platform::CString& fileName,
                       bool lowerCase);

// Raise CGenericError when the settings file cannot be written.
bool WriteConfigString(const platform::CString& section, const platform::CString& key,
                       const platform::CString& value, const platform::CString& fileName);
bool WriteConfigSection(const platform::CString& section, const SectionMap& map, const platform::CString& fileName);

// Stores a text value in an open registry key.
ErrorHandling::CGenericError WriteRegistryValue(platform::registry::Key key, const platform::CString& name,
                                                const char* value);

}  // namespace Configuration
