/*
 * Keeps a registry on disk: a key is a folder below RegistryFolder(), and its values are lines of
 * one text file in that folder. Calls that work on a key turn its handle into a folder path, walk
 * any subkey names with FindChild, then read or rewrite the files. A handle stores just a path and
 * access rights, so values are read afresh on each call. One process-wide mutex guards this work,
 * and result codes mostly pass through Finish, which also sets the last error. Handles from
 * OpenKey and CreateKey belong to the caller until CloseKey.
 */
#include "platform/registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/errors.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/text.h"

namespace platform::registry {

// The folder is a path, not an open resource, so a handle can outlive its key; KeyExists detects
// that.
struct KeyObject {
  std::string folder;  // path below the registry folder, "/"-separated
  std::uint32_t access;
  bool predefined;
};

namespace {

namespace fs = std::filesystem;

// Lies beside the subkey folders; enumeration takes directories only, so this file is not listed
// as a key.
constexpr const char* kValuesFile = ".values";

// The mutex is not recursive. The helpers below expect the caller to hold it and must not call a
// public function that locks it again.
std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

KeyObject localMachine{"HKEY_LOCAL_MACHINE", KEY_ALL_ACCESS, true};
KeyObject currentUser{"HKEY_CURRENT_USER", KEY_ALL_ACCESS, true};
// Its folder is found below HKEY_LOCAL_MACHINE on each use (see FolderOf).
KeyObject classesRoot{"HKEY_LOCAL_MACHINE/SOFTWARE/Classes", KEY_ALL_ACCESS, true};

// An empty function means that no write is refused. It runs with the registry lock held, so it
// must not call the locking functions of this registry.
std::function<bool(std::string_view)>& WriteRefusal() {
  static std::function<bool(std::string_view)> refuse;
  return refuse;
}

struct Value {
  std::string name;
  std::uint32_t type = REG_NONE;
  std::string data;
};

// Hex keeps spaces, newlines and NULs in names or data from breaking the line format: "Ab" becomes
// "x4162" and an empty text "x".
std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2 + 1);
  out += 'x';  // keeps empty texts visible as a field
  // As plain char, bytes from 0x80 up could be negative and index before the digit table.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool Unhex(std::string_view text, std::string* out) {
  // A valid text is the "x" plus digit pairs, so its length is odd; this also keeps text[i + 1]
  // below within bounds.
  if (text.empty() || text[0] != 'x' || text.size() % 2 != 1) return false;
  out->clear();
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 1; i < text.size(); i += 2) {
    const int hi = nibble(text[i]);
    const int lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

// A key name as a folder name: "/" and "%" are escaped, and the names "." and
// ".." cannot occur.
std::string EncodeName(std::string_view name) {
  // Escaping "%" itself keeps decoding unambiguous: a key named "a%2F" is stored as "a%252F" and
  // comes back unchanged.
  std::string out;
  for (char c : name) {
    if (c == '/') {
      out += "%2F";
    } else if (c == '%') {
      out += "%25";
    } else {
      out += c;
    }
  }
  // These names would mean the folder itself or its parent. "." becomes "%2E" and ".." becomes
  // "%2E.".
  if (out == "." || out == "..") out = "%2E" + out.substr(1);
  return out;
}

std::string Root() { return RegistryFolder(); }

// Splits a key path at "\"; empty parts (doubled or trailing separators) are
// dropped.
std::vector<std::string> SplitKeyPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '\\') {
      if (!current.empty()) parts.push_back(std::move(current));
      // A moved-from string has an unspecified content, so it is cleared before reuse.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// The folder of an existing child key, matched without regard to case.
std::optional<std::string> FindChild(const std::string& folder, const std::string& encoded) {
  const std::string full = Root() + "/" + folder;
  // An exact match wins, so folders that differ only in case can each be reached by their own
  // spelling.
  if (fs::is_directory(full + "/" + encoded)) return encoded;
  std::error_code ec;
  std::vector<std::string> matches;
  for (fs::directory_iterator it(full, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_directory()) continue;
    const std::string name = it->path().filename().string();
    if (EqualsNoCaseAscii(name, encoded)) matches.push_back(name);
  }
  if (matches.empty()) return std::nullopt;
  // Directory order is unspecified; sorting makes the choice repeatable. Of "ABC" and "Abc", "ABC"
  // is taken.
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

std::string DecodeName(std::string_view encoded) {
  std::string out;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    // Only the three codes that EncodeName writes are decoded; another "%" sequence, or one cut
    // short at the end, is copied as it stands.
    if (encoded[i] == '%' && i + 2 < encoded.size()) {
      const std::string_view code = encoded.substr(i + 1, 2);
      if (code == "2F" || code == "25" || code == "2E") {
        out += code == "2F" ? '/' : code == "25" ? '%' : '.';
        i += 2;
        continue;
      }
    }
    out += encoded[i];
  }
  return out;
}

// The folder of a key; the classes root's is looked up ignoring case, so it
// is the one that other code made as "Software\classes" too.
std::string FolderOf(const KeyObject& key) {
  // The classes root is recognised by its address, so a copy of that object would be treated as an
  // ordinary key.
  if (&key != &classesRoot) return key.folder;
  std::string folder = "HKEY_LOCAL_MACHINE";
  for (const char* part : {"SOFTWARE", "Classes"}) {
    // Each step searches in the folder found by the step before. A missing level falls back to the
    // default spelling, which a later create will then use.
    const auto child = FindChild(folder, part);
    folder += "/" + (child ? *child : std::string(part));
  }
  return folder;
}

std::string DisplayPath(const std::string& folder) {
  std::string path;
  std::size_t start = 0;
  // The path is split before decoding, so an escaped "/" is not taken for a separator:
  // "HKEY_CURRENT_USER/a%2Fb" gives "HKEY_CURRENT_USER\a/b". After the last part, start is size +
  // 1 and the loop ends.
  while (start <= folder.size()) {
    const std::size_t slash = std::min(folder.find('/', start), folder.size());
    if (!path.empty()) path += '\\';
    path += DecodeName(std::string_view(folder).substr(start, slash - start));
    start = slash + 1;
  }
  return path;
}

// The callback sees the decoded path with backslashes, starting at the root key's name. CreateKey
// asks before the folder exists.
bool Refused(const std::string& folder) {
  const auto& refuse = WriteRefusal();
  return refuse && refuse(DisplayPath(folder));
}

// The names of a key's subkeys, in order ignoring case.
std::vector<std::string> SubkeyFolders(const std::string& folder) {
  // The names stay encoded, as they are on disk; EnumKey decodes them for its caller.
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(Root() + "/" + folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory()) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareNoCaseAscii(a, b) < 0; });
  return names;
}

// A missing file or folder gives an empty list, so a key without values needs no file.
std::vector<Value> LoadValues(const std::string& folder) {
  std::vector<Value> values;
  std::ifstream in(Root() + "/" + folder + "/" + kValuesFile, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Value v;
    std::string name;
    std::string data;
    // A line holds type, name and data, such as "1 x4e x686900" for a REG_SZ named "N" with the
    // text "hi" and its NUL. Lines that don't parse are skipped, and therefore vanish when the
    // list is next stored.
    if (!(fields >> v.type >> name >> data)) continue;
    if (!Unhex(name, &v.name) || !Unhex(data, &v.data)) continue;
    // A damaged file may name a value twice: the first one counts, as for
    // reading, so enumerating shows what reading finds.
    const bool seen = std::any_of(values.begin(), values.end(),
                                  [&](const Value& earlier) { return EqualsNoCaseAscii(earlier.name, v.name); });
    if (!seen) values.push_back(std::move(v));
  }
  return values;
}

std::uint32_t StoreValues(const std::string& folder, const std::vector<Value>& values) {
  std::string text;
  for (const auto& v : values) text += std::to_string(v.type) + " " + Hex(v.name) + " " + Hex(v.data) + "\n";
  const std::string path = Root() + "/" + folder + "/" + kValuesFile;
  // The new text goes to a temporary file that rename puts in place in one step, so a reader finds
  // either the old values or the new ones. Process and thread ids keep writers from sharing a
  // temporary file.
  const std::string temp = path + ".tmp." + std::to_string(ProcessId()) + "." + std::to_string(ThreadId());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return ERROR_WRITE_FAULT;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    // errno is saved first because unlink may change it.
    const std::uint32_t err = ErrorFromErrno(errno);
    ::unlink(temp.c_str());
    return err;
  }
  return ERROR_SUCCESS;
}

// Predefined keys count as existing even before their folder is made.
bool KeyExists(const KeyObject& key) { return key.predefined || fs::is_directory(Root() + "/" + key.folder); }

std::uint32_t Finish(std::uint32_t code) {
  SetLastError(code);
  return code;
}

}  // namespace

Key LocalMachine() { return &localMachine; }
Key CurrentUser() { return &currentUser; }
Key ClassesRoot() { return &classesRoot; }

// An empty subKey opens a second handle to the parent key. The requested access is stored
// unchecked and tested by later calls. *out is written only on success.
std::uint32_t OpenKey(Key parent, const std::string& subKey, std::uint32_t access, Key* out) {
  if (parent == nullptr || out == nullptr) return Finish(ERROR_INVALID_HANDLE);
  std::lock_guard lock(RegistryLock());
  std::string folder = FolderOf(*parent);
  for (const auto& part : SplitKeyPath(subKey)) {
    auto child = FindChild(folder, EncodeName(part));
    if (!child) return Finish(ERROR_FILE_NOT_FOUND);
    folder += "/" + *child;
  }
  // With a deleted parent, a named subkey has already failed in FindChild, so this check matters
  // when subKey has no parts.
  if (!parent->predefined && !KeyExists(*parent)) return Finish(ERROR_BADKEY);
  *out = new KeyObject{folder, access, false};
  return Finish(ERROR_SUCCESS);
}

// Opens the levels that exist and creates the others. KEY_CREATE_SUB_KEY is needed only once a
// level is missing, and the refusal callback is asked for each new one. If a deeper level fails,
// the levels made before it remain.
std::uint32_t CreateKey(Key parent, const std::string& subKey, std::uint32_t access, Key* out, bool* created) {
  if (parent == nullptr || out == nullptr) return Finish(ERROR_INVALID_HANDLE);
  std::lock_guard lock(RegistryLock());
  if (created != nullptr) *created = false;
  std::string folder = FolderOf(*parent);
  bool made = false;
  for (const auto& part : SplitKeyPath(subKey)) {
    const std::string encoded = EncodeName(part);
    if (auto child = FindChild(folder, encoded)) {
      folder += "/" + *child;
      continue;
    }
    if ((parent->access & KEY_CREATE_SUB_KEY) == 0) return Finish(ERROR_ACCESS_DENIED);
    folder += "/" + encoded;
    if (Refused(folder)) return Finish(ERROR_ACCESS_DENIED);
    std::error_code ec;
    // Makes missing parents too: the first key created below the classes root may need "SOFTWARE"
    // and "Classes" as well.
    fs::create_directories(Root() + "/" + folder, ec);
    if (ec) return Finish(ErrorFromErrno(ec.value()));
    made = true;
  }
  // Reached without a folder only when subKey has no parts, since the loop creates whatever it
  // walks. *created stays false, because a predefined key counts as already there.
  if (parent->predefined && !fs::is_directory(Root() + "/" + folder)) {
    if (Refused(folder)) return Finish(ERROR_ACCESS_DENIED);
    std::error_code ec;
    fs::create_directories(Root() + "/" + folder, ec);
    if (ec) return Finish(ErrorFromErrno(ec.value()));
  }
  if (created != nullptr) *created = made;
  *out = new KeyObject{folder, access, false};
  return Finish(ERROR_SUCCESS);
}

// *size is the buffer's capacity on entry and the value's byte count on return. A null data asks
// for the size alone, and with both null the call only tests for the value and its type.
std::uint32_t QueryValue(Key key, const std::string& name, std::uint32_t* type, void* data, std::uint32_t* size) {
  if (key == nullptr) return Finish(ERROR_INVALID_HANDLE);
  if ((key->access & KEY_QUERY_VALUE) == 0) return Finish(ERROR_ACCESS_DENIED);
  if (data != nullptr && size == nullptr) return Finish(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(RegistryLock());
  for (const auto& v : LoadValues(FolderOf(*key))) {
    if (!EqualsNoCaseAscii(v.name, name)) continue;
    if (type != nullptr) *type = v.type;
    if (size == nullptr) return Finish(ERROR_SUCCESS);
    const auto needed = static_cast<std::uint32_t>(v.data.size());
    if (data == nullptr) {
      *size = needed;
      return Finish(ERROR_SUCCESS);
    }
    // Nothing is copied in part: a 10-byte value with *size 4 sets *size to 10 and leaves the
    // buffer as it was. The type has been reported by then.
    if (*size < needed) {
      *size = needed;
      return Finish(ERROR_MORE_DATA);
    }
    std::memcpy(data, v.data.data(), needed);
    *size = needed;
    return Finish(ERROR_SUCCESS);
  }
  return Finish(ERROR_FILE_NOT_FOUND);
}

std::uint32_t SetValue(Key key, const std::string& name, std::uint32_t type, const void* data, std::uint32_t size) {
  if (key == nullptr) return Finish(ERROR_INVALID_HANDLE);
  if ((key->access & KEY_SET_VALUE) == 0) return Finish(ERROR_ACCESS_DENIED);
  if (data == nullptr && size != 0) return Finish(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(RegistryLock());
  if (!KeyExists(*key)) return Finish(ERROR_BADKEY);
  const std::string folder = FolderOf(*key);
  if (Refused(folder)) return Finish(ERROR_ACCESS_DENIED);
  // A predefined key may have no folder yet, and StoreValues can't write its file without one. It
  // is made after the refusal check, so a refused write leaves no trace.
  if (key->predefined) CreateFolders(Root() + "/" + folder);
  auto values = LoadValues(folder);
  std::string bytes(static_cast<const char*>(data), size);
  bool replaced = false;
  for (auto& v : values) {
    // A replaced value keeps its place and its stored spelling: setting "PATH" over "Path" changes
    // only type and data. One match is enough, since LoadValues drops duplicates.
    if (EqualsNoCaseAscii(v.name, name)) {
      v.type = type;
      v.data = bytes;
      replaced = true;
      break;
    }
  }
  if (!replaced) values.push_back(Value{name, type, std::move(bytes)});
  return Finish(StoreValues(folder, values));
}

std::uint32_t DeleteValue(Key key, const std::string& name) {
  if (key == nullptr) return Finish(ERROR_INVALID_HANDLE);
  if ((key->access & KEY_SET_VALUE) == 0) return Finish(ERROR_ACCESS_DENIED);
  std::lock_guard lock(RegistryLock());
  const std::string folder = FolderOf(*key);
  auto values = LoadValues(folder);
  const auto before = values.size();
  std::erase_if(values, [&](const Value& v) { return EqualsNoCaseAscii(v.name, name); });
  // Checked before the refusal, so deleting an absent value reports ERROR_FILE_NOT_FOUND even
  // under a refused key.
  if (values.size() == before) return Finish(ERROR_FILE_NOT_FOUND);
  if (Refused(folder)) return Finish(ERROR_ACCESS_DENIED);
  return Finish(StoreValues(folder, values));
}

std::uint32_t CloseKey(Key key) {
  if (key == nullptr) return Finish(ERROR_INVALID_HANDLE);
  // Predefined keys are static objects and must not be deleted; closing one does nothing.
  if (!key->predefined) delete key;
  // Closing leaves the last error as the calls before it left it.
  return ERROR_SUCCESS;
}

std::uint32_t DeleteKey(Key parent, const std::string& subKey) {
  if (parent == nullptr) return Finish(ERROR_INVALID_HANDLE);
  const std::vector<std::string> parts = SplitKeyPath(subKey);
  // A key can't be deleted through its own handle; the path must name at least one level below
  // parent.
  if (parts.empty()) return Finish(parent->predefined ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
  std::lock_guard lock(RegistryLock());
  std::string folder = FolderOf(*parent);
  for (const auto& part : parts) {
    auto child = FindChild(folder, EncodeName(part));
    if (!child) return Finish(ERROR_FILE_NOT_FOUND);
    folder += "/" + *child;
  }
  // Deletion is not recursive: a key with subkeys is denied, so callers delete from the deepest
  // level up. What remove_all then clears is the key's folder and the files in it.
  if (!SubkeyFolders(folder).empty() || Refused(folder)) return Finish(ERROR_ACCESS_DENIED);
  std::error_code ec;
  fs::remove_all(Root() + "/" + folder, ec);
  return Finish(ec ? ErrorFromErrno(ec.value()) : ERROR_SUCCESS);
}

std::uint32_t QueryKeyCounts(Key key, std::uint32_t* subKeys, std::uint32_t* values) {
  if (key == nullptr) return Finish(ERROR_INVALID_HANDLE);
  std::lock_guard lock(RegistryLock());
  // Tells a deleted key, which is an error, from an empty one, which counts 0 and 0.
  if (!KeyExists(*key)) return Finish(ERROR_BADKEY);
  const std::string folder = FolderOf(*key);
  if (subKeys != nullptr) *subKeys = static_cast<std::uint32_t>(SubkeyFolders(folder).size());
  if (values != nullptr) *values = static_cast<std::uint32_t>(LoadValues(folder).size());
  return Finish(ERROR_SUCCESS);
}

// The sorted list is rebuilt on each call, so an index is good only while the key is unchanged.
// After deleting index 0 of A, B, C, index 1 is C and B is passed over; deleting from the highest
// index down avoids this.
std::uint32_t EnumKey(Key key, std::uint32_t index, std::string* name) {
  if (key == nullptr || name == nullptr) return Finish(ERROR_INVALID_HANDLE);
  std::lock_guard lock(RegistryLock());
  const std::vector<std::string> names = SubkeyFolders(FolderOf(*key));
  if (index >= names.size()) return Finish(ERROR_NO_MORE_ITEMS);
  *name = DecodeName(names[index]);
  return Finish(ERROR_SUCCESS);
}

std::uint32_t EnumValue(Key key, std::uint32_t index, std::string* name, std::uint32_t* type, std::string* data) {
  if (key == nullptr) return Finish(ERROR_INVALID_HANDLE);
  if ((key->access & KEY_QUERY_VALUE) == 0) return Finish(ERROR_ACCESS_DENIED);
  std::lock_guard lock(RegistryLock());
  std::vector<Value> values = LoadValues(FolderOf(*key));
  // Indexes follow the names ignoring case, not the order in the file, so replacing a value's data
  // does not move it.
  std::stable_sort(values.begin(), values.end(),
                   [](const Value& a, const Value& b) { return CompareNoCaseAscii(a.name, b.name) < 0; });
  if (index >= values.size()) return Finish(ERROR_NO_MORE_ITEMS);
  if (name != nullptr) *name = values[index].name;
  if (type != nullptr) *type = values[index].type;
  if (data != nullptr) *data = values[index].data;
  return Finish(ERROR_SUCCESS);
}

// Does not test whether the key still exists, and leaves the last error alone.
std::string KeyPath(Key key) {
  if (key == nullptr) return std::string();
  std::lock_guard lock(RegistryLock());
  return DisplayPath(FolderOf(*key));
}

// Passing an empty function lifts the refusal. The lock keeps the callback from being swapped
// while a write is consulting it.
void SetWriteRefusal(std::function<bool(std::string_view keyPath)> refuse) {
  std::lock_guard lock(RegistryLock());
  WriteRefusal() = std::move(refuse);
}

std::uint32_t SetStringValue(Key key, const std::string& name, const std::string& value) {
  // The extra byte stores the terminating NUL, so "hi" takes 3 bytes.
  return SetValue(key, name, REG_SZ, value.c_str(), static_cast<std::uint32_t>(value.size() + 1));
}

std::uint32_t QueryStringValue(Key key, const std::string& name, std::string* value, std::uint32_t maxChars) {
  // maxChars leaves out the NUL, hence the extra byte: with maxChars 4, "abcd" and its NUL just
  // fit.
  std::vector<char> buffer(static_cast<std::size_t>(maxChars) + 1);
  std::uint32_t type = REG_NONE;
  std::uint32_t size = static_cast<std::uint32_t>(buffer.size());
  const std::uint32_t rc = QueryValue(key, name, &type, buffer.data(), &size);
  if (rc != ERROR_SUCCESS) return rc;
  // REG_EXPAND_SZ text is returned as stored, with its variables unexpanded.
  if (type != REG_SZ && type != REG_EXPAND_SZ) return Finish(ERROR_INVALID_PARAMETER);
  std::string text(buffer.data(), size);
  const auto nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  // A text stored without its NUL fills the buffer's room for the NUL too.
  if (text.size() > maxChars) return Finish(ERROR_MORE_DATA);
  *value = std::move(text);
  return ERROR_SUCCESS;
}

}  // namespace platform::registry
