/*
 * Reads and writes INI settings files with the calls and result codes of the Windows profile
 * functions. Each call loads the whole file into lines, finds sections and keys by scanning them,
 * and, for a change, writes all lines back through Store. Nothing is cached between calls, so
 * changes made by others are seen at the next one. ProfileLock is held from loading to storing, so
 * that threads of this process do not overwrite each other's changes. Comments and unknown lines
 * survive a change outside the part being replaced.
 */
#include "platform/fileio.h"
#include "platform/profile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/errors.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/text.h"

namespace platform {

namespace {

// Orders the threads of this process only; other processes are not held back by it.
std::recursive_mutex& ProfileLock() {
  static std::recursive_mutex lock;
  return lock;
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// "[name]", built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on
// "[" + std::string(name).
std::string SectionLine(const char* section) {
  std::string line;
  line.reserve(std::strlen(section) + 2);
  line.append("[").append(section).append("]");
  return line;
}

// A settings file as lines, with the structure found in them.
class IniFile {
 public:
  static std::optional<IniFile> Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    IniFile file;
    std::string line;
    while (std::getline(in, line)) {
      // The file is opened in binary mode, so the CR of a CRLF ending is still there. Store puts
      // CRLF after each line, whatever the file had before.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      file.lines_.push_back(std::move(line));
    }
    return file;
  }

  static bool IsComment(std::string_view line) {
    const auto t = Trim(line);
    return !t.empty() && t[0] == ';';
  }

  // Name of the section that the line opens, if it opens one.
  static std::optional<std::string_view> SectionName(std::string_view line) {
    const auto t = Trim(line);
    if (t.empty() || t[0] != '[') return std::nullopt;
    const auto close = t.find(']');
    // A missing bracket is tolerated: "[Setup" opens the section "Setup". With one, text after it
    // is ignored.
    if (close == std::string_view::npos) return Trim(t.substr(1));
    return Trim(t.substr(1, close - 1));
  }

  // [begin, end) of the lines after the header of the first section so named;
  // begin is the header's index + 1. npos when absent.
  std::pair<std::size_t, std::size_t> FindSection(std::string_view name) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      auto sn = SectionName(lines_[i]);
      if (sn && EqualsNoCaseAscii(*sn, name)) {
        std::size_t end = i + 1;
        while (end < lines_.size() && !SectionName(lines_[end])) ++end;
        // For the lines "[A]", "x=1", "[B]", section A gives {1, 2} and B gives {3, 3}, an empty
        // range. Later sections of the same name are not looked at.
        return {i + 1, end};
      }
    }
    return {std::string::npos, std::string::npos};
  }

  static std::optional<std::pair<std::string_view, std::string_view>> Entry(std::string_view line) {
    if (IsComment(line)) return std::nullopt;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    // Splits at the first '=', so "a=b=c" has the key "a" and the value "b=c". Both views point
    // into the line and end with it.
    return std::make_pair(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }

  // The section must be a range that FindSection found, not its npos pair. The first of several
  // equal keys wins.
  std::size_t FindKey(std::pair<std::size_t, std::size_t> section, std::string_view key) const {
    for (std::size_t i = section.first; i < section.second; ++i) {
      auto e = Entry(lines_[i]);
      if (e && EqualsNoCaseAscii(e->first, key)) return i;
    }
    return std::string::npos;
  }

  std::vector<std::string> lines_;
};

// Copies a list of names into the buffer as NUL-terminated texts with a final
// NUL; returns the characters copied (final NUL not counted), size - 2 when cut.
// cut, when given, tells whether the list was cut.
std::uint32_t CopyList(const std::vector<std::string>& items, char* buffer, std::uint32_t size, bool* cut = nullptr) {
  if (cut != nullptr) *cut = false;
  if (buffer == nullptr || size == 0) return 0;
  // One character holds only the final NUL; the size - 2 below needs at least two.
  if (size == 1) {
    buffer[0] = '\0';
    if (cut != nullptr) *cut = !items.empty();
    return 0;
  }
  std::size_t used = 0;
  for (const auto& item : items) {
    // item + its NUL + the list's final NUL must fit
    if (used + item.size() + 2 > size) {
      // "abc" and "def" into 8 characters: after "abc" and its NUL used is 4, the second item
      // would need 9, so room is 2. The buffer holds "abc", "de" and two NULs, and 6 is returned.
      const std::size_t room = used < size - 2 ? size - 2 - used : 0;
      if (room > 0) std::memcpy(buffer + used, item.data(), room);
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      if (cut != nullptr) *cut = true;
      return size - 2;
    }
    if (!item.empty()) std::memcpy(buffer + used, item.data(), item.size());
    used += item.size();
    buffer[used++] = '\0';
  }
  buffer[used] = '\0';
  // An empty list still ends in two NULs, for callers that look for a pair.
  if (used == 0 && size > 1) buffer[1] = '\0';
  return static_cast<std::uint32_t>(used);
}

std::uint32_t CopyText(std::string_view text, char* buffer, std::uint32_t size) {
  if (buffer == nullptr || size == 0) return 0;
  // A text as long as the buffer is cut as well, since its NUL needs a place: "hello" into 4
  // characters gives "hel" and returns 3.
  if (text.size() >= size) {
    std::memcpy(buffer, text.data(), size - 1);
    buffer[size - 1] = '\0';
    return size - 1;
  }
  if (!text.empty()) std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<std::uint32_t>(text.size());
}

bool Store(const std::string& path, const IniFile& file) {
  std::string text;
  for (const auto& line : file.lines_) {
    text += line;
    text += "\r\n";
  }
  // Lies in the target's folder, so the rename stays within one file system. Process and thread id
  // keep concurrent writers apart.
  const std::string temp = path + ".tmp." + std::to_string(ProcessId()) + "." + std::to_string(ThreadId());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return false;
  }
  if (!WriteFully(fd, text.data(), text.size())) {
    // errno is read before close and unlink, which may change it.
    SetLastError(ErrorFromErrno(errno));
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  // The target is touched only by the rename, which swaps in the complete text at once; a reader
  // finds the old content or the new. If close fails, the rename is not tried and the old file
  // stays.
  if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    SetLastError(ErrorFromErrno(errno));
    ::unlink(temp.c_str());
    return false;
  }
  SetLastError(ERROR_SUCCESS);
  return true;
}

// Loads the file for a change; a missing file starts empty. The folder of a
// file given by bare name is created, since it stands in for a folder that
// always exists.
std::optional<IniFile> LoadForWrite(const std::string& path, const char* fileName) {
  if (auto file = IniFile::Load(path)) return file;
  if (IsBareFileName(fileName)) CreateFolders(SystemSettingsFolder());
  const std::string folder = FolderOfPath(path);
  // A folder named by the caller is not created. An empty folder part means there is nothing to
  // check.
  if (!folder.empty() && !IsDirectory(folder)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  return IniFile{};
}

bool ValidFileName(const char* fileName) { return fileName != nullptr && *fileName != '\0'; }

}  // namespace

std::string ProfilePath(const std::string& fileName) {
  // Names without a folder belong to the settings folder; others are taken relative to the root or
  // the working folder, as written.
  if (IsBareFileName(fileName)) return ResolvePath(SystemSettingsFolder() + "/" + fileName);
  return ResolvePath(fileName);
}

std::uint32_t ProfileReadString(const char* section, const char* key, const char* defaultText, char* buffer,
                                std::uint32_t size, const char* fileName) {
  std::lock_guard lock(ProfileLock());
  // Used for a missing file, section or key; a key that is present with an empty value returns the
  // empty text.
  const char* fallback = defaultText != nullptr ? defaultText : "";
  std::optional<IniFile> file;
  if (ValidFileName(fileName)) file = IniFile::Load(ProfilePath(fileName));

  // A null section asks for the names of all sections, a null key for the keys of one section.
  // Both come back as a list in CopyList's form.
  if (section == nullptr) {
    std::vector<std::string> names;
    if (file) {
      for (const auto& line : file->lines_) {
        if (auto n = IniFile::SectionName(line)) names.emplace_back(*n);
      }
    }
    // Unlike ProfileReadSection, a list cut short is shown only by the size - 2 result, not by an
    // error code.
    SetLastError(file ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    return CopyList(names, buffer, size);
  }

  const auto range = file ? file->FindSection(section) : std::make_pair(std::string::npos, std::string::npos);
  if (key == nullptr) {
    std::vector<std::string> names;
    if (range.first != std::string::npos) {
      // Duplicate keys are listed as often as they occur; comments and lines without '=' are left
      // out.
      for (std::size_t i = range.first; i < range.second; ++i) {
        if (auto e = IniFile::Entry(file->lines_[i])) names.emplace_back(e->first);
      }
    }
    SetLastError(range.first != std::string::npos ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    return CopyList(names, buffer, size);
  }

  if (range.first != std::string::npos) {
    const auto at = file->FindKey(range, key);
    if (at != std::string::npos) {
      SetLastError(ERROR_SUCCESS);
      return CopyText(IniFile::Entry(file->lines_[at])->second, buffer, size);
    }
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return CopyText(fallback, buffer, size);
}

std::uint32_t ProfileReadSection(const char* section, char* buffer, std::uint32_t size, const char* fileName) {
  std::lock_guard lock(ProfileLock());
  std::optional<IniFile> file;
  if (ValidFileName(fileName) && section != nullptr) file = IniFile::Load(ProfilePath(fileName));
  const auto range = file ? file->FindSection(section) : std::make_pair(std::string::npos, std::string::npos);
  std::vector<std::string> entries;
  if (range.first != std::string::npos) {
    for (std::size_t i = range.first; i < range.second; ++i) {
      const std::string& line = file->lines_[i];
      if (IniFile::IsComment(line) || Trim(line).empty()) continue;
      if (auto e = IniFile::Entry(line)) {
        // Blanks around '=' are dropped: "a = 1" is returned as "a=1". Lines without '=' are
        // passed on trimmed, though ProfileReadString does not list them.
        entries.push_back(std::string(e->first) + "=" + std::string(e->second));
      } else {
        entries.emplace_back(Trim(line));
      }
    }
  }
  bool cut = false;
  const std::uint32_t n = CopyList(entries, buffer, size, &cut);
  // A missing section takes precedence, as its empty list cannot have been cut.
  SetLastError(range.first == std::string::npos ? ERROR_FILE_NOT_FOUND : cut ? ERROR_MORE_DATA : ERROR_SUCCESS);
  return n;
}

int ProfileReadInt(const char* section, const char* key, int defaultValue, const char* fileName) {
  if (section == nullptr || key == nullptr) return defaultValue;
  std::lock_guard lock(ProfileLock());
  std::string value;
  {
    std::optional<IniFile> file;
    if (ValidFileName(fileName)) file = IniFile::Load(ProfilePath(fileName));
    const auto range = file ? file->FindSection(section) : std::make_pair(std::string::npos, std::string::npos);
    const auto at = range.first != std::string::npos ? file->FindKey(range, key) : std::string::npos;
    if (at == std::string::npos) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return defaultValue;
    }
    // Copied because Entry returns views into the file's lines, and the file ends with this block.
    value = std::string(IniFile::Entry(file->lines_[at])->second);
  }
  SetLastError(ERROR_SUCCESS);
  std::size_t i = 0;
  bool negative = false;
  // "-0x10" is read as sign, prefix and the digits 1 and 0, which gives -16.
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  int base = 10;
  if (i + 1 < value.size() && value[i] == '0' && (value[i + 1] == 'x' || value[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  std::uint32_t result = 0;
  for (; i < value.size(); ++i) {
    int digit;
    const char c = value[i];
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      // Parsing stops at the first foreign character: "12abc" gives 12, and "abc" gives 0 rather
      // than the default, which is kept for missing keys.
      break;
    }
    // Unsigned arithmetic wraps at 32 bits without undefined behaviour: "4294967297" gives 1 and
    // "4294967295" ends up as -1.
    result = result * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  if (negative) result = 0u - result;
  return static_cast<int>(result);
}

bool ProfileWriteString(const char* section, const char* key, const char* value, const char* fileName) {
  if (!ValidFileName(fileName) || section == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::lock_guard lock(ProfileLock());
  const std::string path = ProfilePath(fileName);
  auto file = LoadForWrite(path, fileName);
  if (!file) return false;
  auto range = file->FindSection(section);
  // A null key removes the whole section. A null value, further down, removes one key.
  if (key == nullptr) {
    if (range.first != std::string::npos) {
      file->lines_.erase(file->lines_.begin() + static_cast<std::ptrdiff_t>(range.first - 1),
                         file->lines_.begin() + static_cast<std::ptrdiff_t>(range.second));
    }
    return Store(path, *file);
  }
  if (range.first == std::string::npos) {
    if (value == nullptr) return Store(path, *file);
    file->lines_.push_back(SectionLine(section));
    file->lines_.push_back(std::string(key) + "=" + value);
    return Store(path, *file);
  }
  const auto at = file->FindKey(range, key);
  if (value == nullptr) {
    if (at != std::string::npos) file->lines_.erase(file->lines_.begin() + static_cast<std::ptrdiff_t>(at));
    return Store(path, *file);
  }
  const std::string line = std::string(key) + "=" + value;
  if (at != std::string::npos) {
    file->lines_[at] = line;
  } else {
    // After the section's last non-blank line.
    std::size_t insert = range.second;
    while (insert > range.first && Trim(file->lines_[insert - 1]).empty()) --insert;
    file->lines_.insert(file->lines_.begin() + static_cast<std::ptrdiff_t>(insert), line);
  }
  return Store(path, *file);
}

bool ProfileWriteSection(const char* section, const char* data, const char* fileName) {
  // Null data removes the section with its header. This comes before the lock, as the called
  // function does its own checks and locking.
  if (data == nullptr) return ProfileWriteString(section, nullptr, nullptr, fileName);
  if (!ValidFileName(fileName) || section == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::lock_guard lock(ProfileLock());
  const std::string path = ProfilePath(fileName);
  auto file = LoadForWrite(path, fileName);
  if (!file) return false;
  std::vector<std::string> entries;
  // The data is a row of NUL-terminated texts ended by an empty one: "a=1", "b=2" and a further
  // NUL give two entries. Empty data gives none and leaves the bare header.
  for (const char* p = data; *p != '\0'; p += std::strlen(p) + 1) entries.emplace_back(p);
  auto range = file->FindSection(section);
  if (range.first == std::string::npos) {
    file->lines_.push_back(SectionLine(section));
    file->lines_.insert(file->lines_.end(), entries.begin(), entries.end());
  } else {
    auto first = file->lines_.begin() + static_cast<std::ptrdiff_t>(range.first);
    file->lines_.erase(first, file->lines_.begin() + static_cast<std::ptrdiff_t>(range.second));
    // The position is worked out again from the index, since the erase made the earlier iterator
    // invalid. The header line before it is kept as written.
    file->lines_.insert(file->lines_.begin() + static_cast<std::ptrdiff_t>(range.first), entries.begin(),
                        entries.end());
  }
  return Store(path, *file);
}

}  // namespace platform
