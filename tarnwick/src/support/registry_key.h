#pragma once
// One registry key whose boolean values are stored as text. The key opens as
// it is made, read-only or for reading and writing (then a missing key is
// created); a key whose open failed stays usable and answers every read with
// false. Failures are false results, logged through the library's logger
// under the sources "w32::RegistryKey::Get", "::Put", "::OpenReadOnly" and
// "::OpenReadWrite".

#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace w32 {

using HKEY = platform::registry::Key;
using REGSAM = std::uint32_t;

// The 64-bit view of the registry, asked for by a 32-bit process on a 64-bit
// system.
constexpr REGSAM KEY_WOW64_64KEY = 0x100;

class RegistryKey final {
 public:
  // path: the sub-key path below root, parts separated by a backslash.
  RegistryKey(const std::string& path, std::int32_t readOnly, HKEY root);
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey();

  // Whether the key is open, opening it when it is not.
  bool Open(bool readOnly);
  bool OpenReadOnly();
  bool OpenReadWrite();
  // Closes the key, appends a backslash and the name to the path and opens
  // that (creating it when missing, for a key that may write).
  bool OpenSubKey(const std::string& name);
  // Reads a value of at most 7 bytes as text: true when it begins (ignoring
  // case) with "1", "ON", "TRUE" or "YES". False when nothing could be read.
  bool Get(const std::string& name, bool* value);
  // Writes "TRUE" or "FALSE" as a text value.
  bool Put(const std::string& name, const bool& value);
  // Reads the value or else hands back the default and, on a key that may
  // write, stores it; false when neither was possible.
  bool GetOrPut(const std::string& name, bool* value, bool defaultValue);

  virtual const std::string& GetPath() const { return path_; }
  virtual void SetFlag(bool flag) { flag_ = flag; }
  virtual std::uint8_t GetFlag() const { return flag_; }
  bool IsOpen() const { return key_ != nullptr; }

 private:
  void Close();

  HKEY key_ = nullptr;
  HKEY root_;
  REGSAM view_ = 0;
  std::string path_;
  std::int32_t readOnly_;
  std::uint8_t flag_ = 0;
};

}  // namespace w32

// Whether the process is a 32-bit process on a 64-bit system: never here,
// where the library runs as the system's own width.
bool IsWow64();
