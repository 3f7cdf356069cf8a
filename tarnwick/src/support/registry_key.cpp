/*
 * Opens a registry key and reads or writes booleans as text in it. The constructor opens the key
 * at once; OpenSubKey moves the same object down to a child key. The failures of the registry
 * calls are logged and become false, and GetOrPut joins Get and Put to fill in a missing value.
 */
#include "support/registry_key.h"

#include <cstring>

#include "platform/errors.h"
#include "support/log_site.h"

namespace w32 {

namespace {

namespace reg = platform::registry;

// The longest value data Get reads.
constexpr std::uint32_t kValueBufferSize = 7;
// Matched as prefixes, so "1", "10" and "yes" all count as true, and "0" or "FALSE" does not.
constexpr const char* kTrueWords[] = {"1", "ON", "TRUE", "YES"};

// The signature texts the log sources are named from.
constexpr const char* kGetSignature =
    "bool __thiscall w32::RegistryKey::Get(const class std::basic_string<char,struct std::char_traits<char>,class "
    "std::allocator<char> > &,bool *)";
constexpr const char* kPutSignature =
    "bool __thiscall w32::RegistryKey::Put(const class std::basic_string<char,struct std::char_traits<char>,class "
    "std::allocator<char> > &,const bool &)";
constexpr const char* kOpenReadOnlySignature = "bool __thiscall w32::RegistryKey::OpenReadOnly(void)";
constexpr const char* kOpenReadWriteSignature = "bool __thiscall w32::RegistryKey::OpenReadWrite(void)";

bool StartsWithNoCase(const char* text, const char* word) { return ::strncasecmp(text, word, std::strlen(word)) == 0; }

bool IsTrueText(const char* text) {
  for (const char* word : kTrueWords) {
    if (StartsWithNoCase(text, word)) return true;
  }
  return false;
}

}  // namespace

RegistryKey::RegistryKey(const std::string& path, std::int32_t readOnly, HKEY root)
    : root_(root), view_(IsWow64() ? KEY_WOW64_64KEY : 0), path_(path), readOnly_(readOnly) {
  Open(readOnly_ != 0);
}

RegistryKey::~RegistryKey() { Close(); }

void RegistryKey::Close() {
  if (key_ != nullptr) reg::CloseKey(key_);
  key_ = nullptr;
}

bool RegistryKey::Open(bool readOnly) {
  // An open key is kept with the access it has, whatever readOnly asks for now.
  if (key_ != nullptr) return true;
  return readOnly ? OpenReadOnly() : OpenReadWrite();
}

bool RegistryKey::OpenReadOnly() {
  if (reg::OpenKey(root_, path_, reg::KEY_READ | view_, &key_) == platform::ERROR_SUCCESS) return key_ != nullptr;
  // A type local to this function gives its log call a template instance of its own.
  struct Site;
  dxl::LogAtSite<Site>(kOpenReadOnlySignature, "RegOpenKeyEx failed");
  key_ = nullptr;
  return false;
}

bool RegistryKey::OpenReadWrite() {
  // The access follows the readOnly_ given at construction, because OpenSubKey comes through here
  // for read-only keys too.
  const std::uint32_t access =
      (readOnly_ != 0 ? reg::KEY_READ : reg::KEY_READ | reg::KEY_SET_VALUE | reg::KEY_CREATE_SUB_KEY) | view_;
  const std::uint32_t result = reg::CreateKey(root_, path_, access, &key_);
  if (result == platform::ERROR_SUCCESS) return key_ != nullptr;
  const std::string text = platform::SystemErrorMessage(result);
  struct Site;
  dxl::LogAtSite<Site>(kOpenReadWriteSignature, "RegCreateKeyEx failed for %C: %C", path_.c_str(), text.c_str());
  key_ = nullptr;
  return false;
}

bool RegistryKey::OpenSubKey(const std::string& name) {
  // The old handle must go first, as the open overwrites key_.
  Close();
  // The longer path stays even if the open fails: "A" with "B" is then "A\B", and a later Open
  // tries that.
  path_ += "\\" + name;
  return OpenReadWrite();
}

bool RegistryKey::Get(const std::string& name, bool* value) {
  if (value == nullptr || key_ == nullptr) return false;
  // The extra zeroed byte ends the text even when all 7 bytes are filled; "FALSE" with its NUL
  // takes 6.
  char data[kValueBufferSize + 1] = {};
  std::uint32_t size = kValueBufferSize;
  const std::uint32_t result = reg::QueryValue(key_, name, nullptr, data, &size);
  if (result == platform::ERROR_SUCCESS) {
    *value = IsTrueText(data);
    return true;
  }
  const std::string text = platform::SystemErrorMessage(result);
  struct Site;
  dxl::LogAtSite<Site>(kGetSignature, "RegQueryValueEx failed for %C\\%C: %C", path_.c_str(), name.c_str(),
                       text.c_str());
  return false;
}

bool RegistryKey::Put(const std::string& name, const bool& value) {
  if (reg::SetStringValue(key_, name, value ? "TRUE" : "FALSE") == platform::ERROR_SUCCESS) return true;
  struct Site;
  dxl::LogAtSite<Site>(kPutSignature, "RegSetValueEx failed");
  return false;
}

bool RegistryKey::GetOrPut(const std::string& name, bool* value, bool defaultValue) {
  if (Get(name, value)) return true;
  // Set before the next test, so a read-only key returns false but the caller still has the
  // default.
  if (value != nullptr) *value = defaultValue;
  if (key_ == nullptr || readOnly_ != 0) return false;
  return Put(name, defaultValue);
}

}  // namespace w32

bool IsWow64() { return false; }
