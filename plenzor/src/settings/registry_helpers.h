#pragma once
// Small registry helpers of the extension. Failures leave the system error
// number as the thread's last error and answer false.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/com.h"
#include "platform/registry.h"

namespace plenzor {

using platform::HKEY;

// A setting's value: an integer, a boolean or a text.
enum class TValueKind { Integer, Boolean, String };
using TSettingValue = std::variant<std::int32_t, bool, std::string>;

// True when the key opens (it is closed again).
bool RegKeyExists(HKEY root, const std::string& path);
// Creates or opens the key when the access holds any bit of KEY_WRITE
// (0x20006), otherwise only opens it. KEY_READ (0x20019) shares the bit
// 0x20000 and so creates a missing key: a caller that only reads passes
// KEY_QUERY_VALUE.
bool OpenRegKey(HKEY root, const std::string& path, std::uint32_t access, HKEY* key);
// A value of the expected type (or REG_NONE): its type and bytes.
bool QueryRegValue(HKEY key, const std::string& name, std::uint32_t expectedType, std::uint32_t* type,
                   std::vector<std::uint8_t>* data);
// REG_SZ: the text up to its first NUL, within the stored size; any other
// type: the raw bytes.
bool ReadRegData(HKEY key, const std::string& name, std::uint32_t expectedType, std::string* text);
bool ReadRegString(HKEY key, const std::string& name, std::string* text);
// Reads a value of any type and converts it to the kind asked for; a type or
// text that does not convert fails with DISP_E_TYPEMISMATCH.
bool ReadRegVariant(HKEY key, const std::string& name, TValueKind kind, TSettingValue* value);
bool WriteRegVariant(HKEY key, const std::string& name, const TSettingValue& value);
// A non-zero code becomes the last error and gives false; zero gives true.
bool CheckWin32(std::uint32_t code);

// The registry form of a value: REG_DWORD (4 bytes) for integers and
// booleans (1 or 0), REG_SZ with its NUL for texts.
struct TRegistryForm {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
};
TRegistryForm RegistryFormOf(const TSettingValue& value);
// Converts stored bytes of a type to a kind: REG_SZ is read up to its first
// NUL within the bytes, REG_DWORD must be exactly 4 bytes. False (with
// DISP_E_TYPEMISMATCH as the last error) when it does not convert.
bool ConvertRegData(std::uint32_t type, const std::uint8_t* data, std::size_t size, TValueKind kind,
                    TSettingValue* value);

// A registry entry that registration could not create or write.
class EOleRegistrationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when HKEY_CLASSES_ROOT\CLSID\{clsid} opens.
bool IsClassRegistered(const platform::CLSID& clsid);
// Writes a REG_SZ value, creating the key; throws EOleRegistrationError.
void WriteRegString(HKEY root, const std::string& path, const std::string& name, const std::string& text);
// Deletes a value when the key opens; failures are ignored.
void DeleteRegValue(HKEY root, const std::string& path, const std::string& name);
// Creates the key and sets one text value (the default value for an empty
// name); throws EOleRegistrationError.
void CreateRegKey(HKEY root, const std::string& path, const std::string& valueName, const std::string& value);
// Deletes one key when it has no subkeys; failures are ignored.
void DeleteRegKey(HKEY root, const std::string& path);

}  // namespace plenzor
