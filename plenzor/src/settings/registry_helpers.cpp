/*
 * Reads, converts, writes and deletes registry values, turning stored bytes into a TSettingValue
 * of the kind asked for and back again. Reads pass through ReadValue, which fetches type and
 * bytes; ConvertRegData then takes the text or the integer path. Writes go the other way through
 * RegistryFormOf. The setting helpers report a failing code through CheckWin32, whereas
 * WriteRegString throws and the deleting helpers drop their result codes. Nothing is kept between
 * calls, and whoever calls OpenRegKey owns the key it returns.
 */
#include "settings/registry_helpers.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/errors.h"

namespace plenzor {

namespace reg = platform::registry;

namespace {

// The mismatch code is a signed HRESULT, while the last error is an unsigned 32-bit number, hence
// the cast.
constexpr std::uint32_t kTypeMismatch = static_cast<std::uint32_t>(platform::DISP_E_TYPEMISMATCH);

bool Mismatch() {
  platform::SetLastError(kTypeMismatch);
  return false;
}

// A decimal integer taking the whole text (an optional sign, then digits).
bool ParseInteger(const std::string& text, std::int32_t* value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars accepts a leading minus but not a plus, so the plus is stepped over by hand.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, *value);
  // Requiring end == last refuses trailing characters: "12" gives 12, but "12a" fails although
  // from_chars would stop happily after the 12. A number outside 32 bits fails through the error
  // code.
  return error == std::errc() && end == last && first != last;
}

// The text of stored REG_SZ bytes: up to the first NUL, within the size. No
// bytes (a zero-size value, whose buffer may be null) give an empty text.
std::string TextUpToNul(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Without a NUL, find gives npos and substr then takes all the bytes, so an unterminated value
  // is still read within its size.
  return std::string(bytes.substr(0, bytes.find('\0')));
}

bool ConvertInteger(std::int32_t number, TValueKind kind, TSettingValue* value) {
  switch (kind) {
    case TValueKind::Integer:
      *value = number;
      break;
    case TValueKind::Boolean:
      *value = number != 0;
      break;
    case TValueKind::String:
      *value = std::to_string(number);
      break;
  }
  return true;
}

// Text reaches a boolean by way of an integer: "0" gives false and "2" gives true, while a word
// such as "true" is a mismatch.
bool ConvertText(const std::string& text, TValueKind kind, TSettingValue* value) {
  if (kind == TValueKind::String) {
    *value = text;
    return true;
  }
  std::int32_t number = 0;
  if (!ParseInteger(text, &number)) return Mismatch();
  return ConvertInteger(number, kind, value);
}

}  // namespace

// Since a non-zero code both sets the last error and yields false, callers can return its result
// directly, even for a code they chose themselves, as ReadValue does for a wrong type.
bool CheckWin32(std::uint32_t code) {
  if (code == 0) return true;
  platform::SetLastError(code);
  return false;
}

namespace {

// A value's type and bytes, read in two steps (its size, then its bytes).
// With an expected type, a stored type other than it or REG_NONE fails with
// ERROR_INVALID_PARAMETER before the bytes are read.
bool ReadValue(HKEY key, const std::string& name, const std::uint32_t* expectedType, std::uint32_t* type,
               std::vector<std::uint8_t>* data) {
  std::uint32_t size = 0;
  if (!CheckWin32(reg::QueryValue(key, name, type, nullptr, &size))) return false;
  if (expectedType != nullptr && *type != reg::REG_NONE && *type != *expectedType) {
    return CheckWin32(platform::ERROR_INVALID_PARAMETER);
  }
  data->assign(size, 0);
  // The second query gets its own count, because the value may have changed since its size was
  // asked. The buffer is then cut to what was really read, and emptied if the read failed.
  std::uint32_t read = size;
  if (!CheckWin32(reg::QueryValue(key, name, type, data->data(), &read))) {
    data->clear();
    return false;
  }
  data->resize(read);
  return true;
}

}  // namespace

// Asks for query access so that looking for a key neither creates it nor needs write rights.
bool RegKeyExists(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  if (reg::OpenKey(root, path, reg::KEY_QUERY_VALUE, &key) != platform::ERROR_SUCCESS) return false;
  reg::CloseKey(key);
  return true;
}

bool OpenRegKey(HKEY root, const std::string& path, std::uint32_t access, HKEY* key) {
  const std::uint32_t rc =
      (access & reg::KEY_WRITE) != 0 ? reg::CreateKey(root, path, access, key) : reg::OpenKey(root, path, access, key);
  return CheckWin32(rc);
}

bool QueryRegValue(HKEY key, const std::string& name, std::uint32_t expectedType, std::uint32_t* type,
                   std::vector<std::uint8_t>* data) {
  return ReadValue(key, name, &expectedType, type, data);
}

bool ReadRegData(HKEY key, const std::string& name, std::uint32_t expectedType, std::string* text) {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  if (!QueryRegValue(key, name, expectedType, &type, &data)) return false;
  if (expectedType == reg::REG_SZ) {
    *text = TextUpToNul(data.data(), data.size());
  } else {
    text->assign(data.begin(), data.end());
  }
  return true;
}

bool ReadRegString(HKEY key, const std::string& name, std::string* text) {
  return ReadRegData(key, name, reg::REG_SZ, text);
}

bool ConvertRegData(std::uint32_t type, const std::uint8_t* data, std::size_t size, TValueKind kind,
                    TSettingValue* value) {
  if (type == reg::REG_SZ) return ConvertText(TextUpToNul(data, size), kind, value);
  // The size is checked before the copy so that a short value is not read past its end. The copy
  // goes through memcpy because a byte buffer promises no integer alignment.
  if (type == reg::REG_DWORD && size == sizeof(std::int32_t)) {
    std::int32_t number = 0;
    std::memcpy(&number, data, sizeof(number));
    return ConvertInteger(number, kind, value);
  }
  return Mismatch();
}

bool ReadRegVariant(HKEY key, const std::string& name, TValueKind kind, TSettingValue* value) {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  if (!ReadValue(key, name, nullptr, &type, &data)) return false;
  return ConvertRegData(type, data.data(), data.size(), kind, value);
}

// The text "AB" becomes REG_SZ with 3 bytes, the last one the NUL; true becomes REG_DWORD with the
// 4-byte integer 1. ConvertRegData reads both forms back.
TRegistryForm RegistryFormOf(const TSettingValue& value) {
  TRegistryForm form;
  if (const auto* text = std::get_if<std::string>(&value)) {
    form.type = reg::REG_SZ;
    form.data.assign(text->begin(), text->end());
    form.data.push_back(0);
    return form;
  }
  const std::int32_t number =
      std::holds_alternative<bool>(value) ? (std::get<bool>(value) ? 1 : 0) : std::get<std::int32_t>(value);
  form.type = reg::REG_DWORD;
  form.data.resize(sizeof(number));
  std::memcpy(form.data.data(), &number, sizeof(number));
  return form;
}

bool WriteRegVariant(HKEY key, const std::string& name, const TSettingValue& value) {
  const TRegistryForm form = RegistryFormOf(value);
  return CheckWin32(
      reg::SetValue(key, name, form.type, form.data.data(), static_cast<std::uint32_t>(form.data.size())));
}

bool IsClassRegistered(const platform::CLSID& clsid) {
  return RegKeyExists(reg::ClassesRoot(), "CLSID\\" + platform::GuidToString(clsid));
}

void WriteRegString(HKEY root, const std::string& path, const std::string& name, const std::string& text) {
  HKEY key = nullptr;
  if (reg::CreateKey(root, path, reg::KEY_SET_VALUE, &key) != platform::ERROR_SUCCESS) {
    throw EOleRegistrationError("Error creating system registry entry");
  }
  // The result is held until the key is closed, so the handle is not leaked when the write fails
  // and the exception is thrown.
  const std::uint32_t rc = reg::SetStringValue(key, name, text);
  reg::CloseKey(key);
  if (rc != platform::ERROR_SUCCESS) throw EOleRegistrationError("Error creating system registry entry");
}

void DeleteRegValue(HKEY root, const std::string& path, const std::string& name) {
  HKEY key = nullptr;
  // A key that does not open leaves nothing to delete here, so the function just returns.
  if (reg::OpenKey(root, path, reg::KEY_SET_VALUE, &key) != platform::ERROR_SUCCESS) return;
  reg::DeleteValue(key, name);
  reg::CloseKey(key);
}

void CreateRegKey(HKEY root, const std::string& path, const std::string& valueName, const std::string& value) {
  WriteRegString(root, path, valueName, value);
}

void DeleteRegKey(HKEY root, const std::string& path) { reg::DeleteKey(root, path); }

}  // namespace plenzor
