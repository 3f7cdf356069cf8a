#pragma once
// The registry: a tree of keys holding named, typed values. Here it is kept
// in files below RegistryFolder(), one folder per key, so tests point
// OSTREL_REGISTRY_DIR at a temporary folder. Names of keys and values compare
// without regard to ASCII case; "\" separates the keys of a path. Results are
// system error numbers (0 on success). A key opened without a right cannot be
// used for what that right allows (ERROR_ACCESS_DENIED).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::registry {

struct KeyObject;
using Key = KeyObject*;

Key LocalMachine();
Key CurrentUser();
// HKEY_CLASSES_ROOT, kept where Windows keeps the machine's part of it:
// HKEY_LOCAL_MACHINE\SOFTWARE\Classes.
Key ClassesRoot();

constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr std::uint32_t KEY_READ = 0x20019;
constexpr std::uint32_t KEY_WRITE = 0x20006;
constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

constexpr std::uint32_t REG_NONE = 0;
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_EXPAND_SZ = 2;
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;

// Opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist.
std::uint32_t OpenKey(Key parent, const std::string& subKey, std::uint32_t access, Key* out);
// Opens a key, creating it and its missing parents; needs KEY_CREATE_SUB_KEY
// on the parent when something is created. created, when given, tells.
std::uint32_t CreateKey(Key parent, const std::string& subKey, std::uint32_t access, Key* out,
                        bool* created = nullptr);
// Reads a value. With data null, size receives the size needed. When the
// buffer is too small: ERROR_MORE_DATA and size receives the size needed.
std::uint32_t QueryValue(Key key, const std::string& name, std::uint32_t* type, void* data, std::uint32_t* size);
std::uint32_t SetValue(Key key, const std::string& name, std::uint32_t type, const void* data, std::uint32_t size);
std::uint32_t DeleteValue(Key key, const std::string& name);
// Releases a key handle; the predefined keys stay valid. A successful close
// leaves the last error alone.
std::uint32_t CloseKey(Key key);
// Deletes one key with its values. A key that still has subkeys is not
// deleted (ERROR_ACCESS_DENIED); a predefined key cannot be deleted.
std::uint32_t DeleteKey(Key parent, const std::string& subKey);
// The numbers of subkeys and values of a key (either pointer may be null).
std::uint32_t QueryKeyCounts(Key key, std::uint32_t* subKeys, std::uint32_t* values);
// The subkey or value at an index, in name order ignoring ASCII case;
// ERROR_NO_MORE_ITEMS past the last.
std::uint32_t EnumKey(Key key, std::uint32_t index, std::string* name);
std::uint32_t EnumValue(Key key, std::uint32_t index, std::string* name, std::uint32_t* type, std::string* data);

// The full path of a key as "HKEY_LOCAL_MACHINE\SOFTWARE\..." (the classes
// root shows as its place below HKEY_LOCAL_MACHINE); empty for null.
std::string KeyPath(Key key);

// While set, every change (a key created, a value set or deleted, a key
// deleted) below a key path for which the predicate answers true fails with
// ERROR_ACCESS_DENIED, as for a user without the right. The predicate gets
// the full path of the key changed (see KeyPath) and runs under the store's
// lock, so it must not call the registry. Empty clears it.
void SetWriteRefusal(std::function<bool(std::string_view keyPath)> refuse);

// Convenience for text values (REG_SZ, stored with the final NUL counted).
std::uint32_t SetStringValue(Key key, const std::string& name, const std::string& value);
// Reads a text value of at most maxChars characters (ERROR_MORE_DATA beyond).
std::uint32_t QueryStringValue(Key key, const std::string& name, std::string* value, std::uint32_t maxChars);

}  // namespace platform::registry
