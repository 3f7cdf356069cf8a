// Feeds arbitrary bytes to the settings-file reader as a file. The first
// byte chooses a small buffer size; the rest is the file. The section list,
// each section's key list, entries and values are read into a buffer large
// enough and into the small one: every list ends within its buffer in the
// list form (names ended by NULs, then one more), and what the small buffer
// holds is the start of the full text.
// A file without NUL bytes also takes two writes: a key's new value reads
// back as written, and a section rewritten with its own entries reads back
// the same, the other sections unchanged. Anything else stops the run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_setup.h"
#include "platform/profile.h"
#include "testing/environment.h"

namespace {

constexpr const char* kFile = "fuzz.ini";

using fuzzing::Check;

// A list as the reader returns it, read into a buffer of the given size.
std::string ReadList(const char* section, std::uint32_t size, bool entries) {
  std::vector<char> buffer(size);
  const std::uint32_t n = entries ? platform::ProfileReadSection(section, buffer.data(), size, kFile)
                                  : platform::ProfileReadString(section, nullptr, "", buffer.data(), size, kFile);
  if (size == 0) {
    Check(n == 0);
    return {};
  }
  if (size == 1) {
    Check(n == 0 && buffer[0] == '\0');
    return {};
  }
  // n counts the names and their NULs; the list's own NUL follows. A list
  // cut to fit ends in two NULs after a part of a name.
  Check(n < size && buffer[n] == '\0');
  Check(n == 0 ? buffer[1] == '\0' : buffer[n - 1] == '\0' || (n == size - 2 && buffer[n + 1] == '\0'));
  return std::string(buffer.data(), n);
}

// The names of a full list, up to its first empty name.
std::vector<std::string> Items(const std::string& list) {
  std::vector<std::string> items;
  for (std::size_t at = 0; at < list.size() && list[at] != '\0';) {
    const std::size_t end = list.find('\0', at);
    items.push_back(list.substr(at, end - at));
    at = end == std::string::npos ? list.size() : end + 1;
  }
  return items;
}

std::string ReadValue(const std::string& section, const std::string& key, std::uint32_t size) {
  std::vector<char> buffer(size);
  const std::uint32_t n =
      platform::ProfileReadString(section.c_str(), key.c_str(), "none", buffer.data(), size, kFile);
  if (size == 0) {
    Check(n == 0);
    return {};
  }
  Check(n < size && buffer[n] == '\0');
  return std::string(buffer.data(), n);
}

std::uint32_t Large(const std::string& text) { return static_cast<std::uint32_t>(text.size() + 16); }

// The whole file as lists: sections, and per section its keys and entries.
std::vector<std::string> ReadEverything(const std::string& text, std::uint32_t small) {
  std::vector<std::string> seen;
  const std::string sections = ReadList(nullptr, Large(text), false);
  const std::string cut = ReadList(nullptr, small, false);
  Check(sections.compare(0, cut.size(), cut) == 0);
  seen.push_back(sections);
  for (const std::string& section : Items(sections)) {
    for (const bool entries : {false, true}) {
      const std::string list = ReadList(section.c_str(), Large(text), entries);
      const std::string part = ReadList(section.c_str(), small, entries);
      Check(list.compare(0, part.size(), part) == 0);
      seen.push_back(list);
    }
    for (const std::string& key : Items(ReadList(section.c_str(), Large(text), false))) {
      const std::string value = ReadValue(section, key, Large(text));
      const std::string part = ReadValue(section, key, small);
      Check(value.compare(0, part.size(), part) == 0);
      platform::ProfileReadInt(section.c_str(), key.c_str(), 7, kFile);
      seen.push_back(value);
    }
  }
  return seen;
}

// Rewrites the first section's content with its own entries, then gives its
// first key a new value.
void WriteBack(const std::string& text) {
  const std::vector<std::string> sections = Items(ReadList(nullptr, Large(text), false));
  if (sections.empty() || sections[0].empty()) return;
  const std::string& section = sections[0];
  const std::string entries = ReadList(section.c_str(), Large(text), true);
  const std::vector<std::string> before = ReadEverything(text, Large(text));
  std::string data = entries;
  data.append(2, '\0');
  Check(platform::ProfileWriteSection(section.c_str(), data.data(), kFile));
  Check(ReadEverything(text, Large(text)) == before);

  const std::vector<std::string> keys = Items(ReadList(section.c_str(), Large(text), false));
  if (keys.empty()) return;
  const std::string value = "new value " + std::to_string(text.size());
  Check(platform::ProfileWriteString(section.c_str(), keys[0].c_str(), value.c_str(), kFile));
  Check(ReadValue(section, keys[0], Large(text) + 32) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::IsolatedSystem system;
  if (size == 0) return 0;
  const std::uint32_t small = data[0] % 24;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  system.root().WriteFile(std::string("windows/") + kFile, text);
  ReadEverything(text, small);
  if (text.find('\0') == std::string::npos) WriteBack(text);
  return 0;
}
