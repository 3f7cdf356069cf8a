/*
 * Reads and writes configuration by section and key, choosing the back end afresh in each call:
 * the JSON configuration if one is published, otherwise the settings file or the registry. With
 * JSON the file name plays no part. The file side runs under one shared recursive lock and reads
 * into buffers that grow until the result fits. Failures come back differently: ReadConfigString
 * answers false, the section and write functions raise a CGenericError for a failed file
 * operation, and WriteRegistryValue returns its error.
 */
#include "generalcode/ConfigAccess.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace Configuration {

namespace {

using platform::CString;

// Each retry multiplies the size by four, so the sizes tried are 4096, 16384 and 65536.
constexpr std::uint32_t kFirstBuffer = 4096;
constexpr std::uint32_t kLargestBuffer = 65536;

// The settings-file back end serialises all of its work.
std::recursive_mutex& IniLock() {
  static std::recursive_mutex lock;
  return lock;
}

// Raises the error of the thread's last system error with the text. A
// failure is never raised as "no error", even when the system left no
// error number behind.
[[noreturn]] void RaiseLastError(const CString& text) {
  ErrorHandling::CGenericError error = ErrorHandling::CGenericError::FromLastError(text.str());
  if (!error.IsError()) {
    error.type = ErrorHandling::ErrorType::FailedResult;
    error.result = platform::E_FAIL;
  }
  throw error;
}

}  // namespace

int ReadConfigInt(const CString& section, const CString& key, int defaultValue, const CString& fileName) {
  if (ConfigJSON* json = GetJsonConfiguration()) return json->ReadInt(section, key, defaultValue);
  std::lock_guard lock(IniLock());
  return platform::ProfileReadInt(section, key, defaultValue, fileName);
}

// When the answer is false, out holds defaultText with either back end.
bool ReadConfigString(const CString& section, const CString& key, const CString& defaultText, CString& out,
                      const CString& fileName) {
  if (ConfigJSON* json = GetJsonConfiguration()) return json->ReadString(section, key, defaultText, out);
  std::lock_guard lock(IniLock());
  out = defaultText;
  try {
    for (std::uint32_t size = kFirstBuffer;; size *= 4) {
      std::vector<char> buffer(size);
      // Cleared first, so that an error left by an earlier call on this thread is not taken for a
      // failure of this read.
      platform::SetLastError(0);
      const std::uint32_t n = platform::ProfileReadString(section, key, defaultText, buffer.data(), size, fileName);
      if (platform::GetLastError() != 0) return false;
      // A length within two of the buffer size counts as possibly cut: 4093 characters are
      // accepted from the first buffer, while 4094 lead to a second read with 16384.
      if (n + 2 < size) {
        out = CString(buffer.data(), static_cast<int>(n));
        return true;
      }
      // The value may have been cut. One that does not fit the largest
      // buffer is reported as not read rather than as its default.
      if (size >= kLargestBuffer) {
        out = defaultText;
        return false;
      }
    }
  } catch (...) {
    // Whatever is raised on the way, such as a failed buffer allocation, becomes a false answer
    // with the default text.
    out = defaultText;
    return false;
  }
}

bool ReadConfigSection(const CString& section, SectionMap& out, const CString& fileName, bool lowerCase) {
  if (ConfigJSON* json = GetJsonConfiguration()) return json->ReadSection(section, out, lowerCase);
  std::lock_guard lock(IniLock());
  // The file read starts from an empty map, whereas the JSON read above adds to the entries out
  // already holds.
  out.clear();
  std::vector<char> buffer;
  std::uint32_t n = 0;
  for (std::uint32_t size = kFirstBuffer;; size *= 4) {
    buffer.assign(size, '\0');
    n = platform::ProfileReadSection(section, buffer.data(), size, fileName);
    // A section that yields no characters is reported as not read, with out left empty.
    if (n == 0) return false;
    if (n + 2 < size) break;
    if (size >= kLargestBuffer) {
      // A section too large for the last buffer raises an error, so the caller does not take a
      // partial list for the whole.
      CString text;
      text.Format("Unable to read INI entry \"%s\":\"%s\".", section.GetString(), fileName.GetString());
      RaiseLastError(text);
    }
  }
  // The entries lie one after another, each ended by a NUL. The walk stops at an empty entry or
  // after n characters, whichever comes first.
  for (const char* entry = buffer.data(); entry < buffer.data() + n && *entry != '\0';
       entry += std::char_traits<char>::length(entry) + 1) {
    const std::string_view line(entry);
    // The first "=" divides the line, so "A=b=c" gives key "A" and value "b=c". A line without "="
    // is skipped.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key(line.substr(0, eq));
    std::string value(line.substr(eq + 1));
    if (lowerCase) {
      // Keys that differ only in case now share one map entry, and the later line wins.
      key = platform::ToLowerAscii(key);
      value = platform::ToLowerAscii(value);
    }
    out[CString(std::move(key))] = CString(std::move(value));
  }
  return true;
}

bool WriteConfigString(const CString& section, const CString& key, const CString& value, const CString& fileName) {
  if (ConfigJSON* json = GetJsonConfiguration()) return json->WriteString(section, key, value);
  std::lock_guard lock(IniLock());
  if (!platform::ProfileWriteString(section, key, value, fileName)) {
    CString text;
    text.Format("Failed to write the INI entry \"%s\":\"%s\" to \"%s\" (value \"%s\").", section.GetString(),
                key.GetString(), fileName.GetString(), value.GetString());
    RaiseLastError(text);
  }
  return true;
}

// Hands over the whole section as a list of "key=value" entries, each with its own NUL.
bool WriteConfigSection(const CString& section, const SectionMap& map, const CString& fileName) {
  if (ConfigJSON* json = GetJsonConfiguration()) return json->WriteSection(section, map);
  std::lock_guard lock(IniLock());
  std::string data;
  for (const auto& [key, value] : map) {
    data += key.str();
    data += '=';
    data += value.str();
    data += '\0';
  }
  // The block is passed without a length, so its end must show in the data. An empty map adds no
  // entry NUL, and these two still give it a double NUL.
  data += '\0';
  data += '\0';
  if (!platform::ProfileWriteSection(section, data.c_str(), fileName)) {
    CString text;
    text.Format("Failed to write the INI entry \"%s\" to \"%s\" (value \"%s\").", section.GetString(),
                fileName.GetString(), data.c_str());
    RaiseLastError(text);
  }
  return true;
}

// Failure is returned, not raised, so the caller must look at the result. A null value is stored
// as empty text in the JSON configuration, but counts as a failure for the registry, which is then
// not called.
ErrorHandling::CGenericError WriteRegistryValue(platform::registry::Key key, const CString& name, const char* value) {
  if (ConfigJSON* json = GetJsonConfiguration()) {
    ErrorHandling::CGenericError result;
    return json->WriteRegistryValue(result, key, name, value != nullptr ? value : "");
  }
  std::lock_guard lock(IniLock());
  if (value != nullptr && platform::registry::SetStringValue(key, name.str(), value) == platform::ERROR_SUCCESS) {
    return ErrorHandling::CGenericError::NoError();
  }
  ErrorHandling::CGenericError error =
      ErrorHandling::CGenericError::CGenericErrorWithText(ErrorHandling::ErrorType::SystemError,
                                                         "Unable to set registry key value");
  error.code = platform::E_FAIL;
  return error;
}

}  // namespace Configuration
