/*
 * Keeps the process-wide settings: a name is walked byte by byte through a trie of nodes to a
 * number, and that number picks the stored value. Open blocks, the configuration file and the
 * defaults all enter through config_set, and config_get serves the readers, among them the path
 * builder and the environment block. A failed state in g_store makes config_set refuse and parsing
 * stop until config_clear, though config_read_file retries after its own file failures. A folder,
 * if given, must be stored before config_read_file, which otherwise searches the current directory
 * and PATH. Run-time switches live in a separate set.
 */
#include "support/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/path.h"
#include "platform/process.h"
#include "support/errors.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

// One node of the name index: the node reached by each byte (0: none) and,
// in the last slot, the number plus 1 of the setting whose name ends here.
using NameNode = std::array<std::uint32_t, 257>;
// One past the largest byte value, so the mark of a name's end cannot collide with a child slot.
constexpr std::size_t kEndMark = 256;
constexpr std::size_t kSettingStep = 32;

// Held through a unique_ptr, so a Setting stays at its address when the vector grows. The text
// pointer that config_get hands out therefore survives the addition of other settings.
struct Setting {
  std::string name;
  std::string value;
};

// Node 0 is the root of the index, and an end mark in a node refers to a position in settings.
// Settings are not removed one by one, so these positions stay right until config_clear replaces
// nodes and settings together.
struct SettingsStore {
  std::uint32_t flags = 0;
  int state = CONFIG_READY;
  std::deque<NameNode> nodes;  // grows without moving the nodes it holds
  std::vector<std::unique_ptr<Setting>> settings;
  std::string path;  // configuration folder, then the file found
  std::vector<std::string> searchList;
  // Set once the list is built; later changes of PATH or of the current directory are not seen
  // until config_clear.
  bool searchListBuilt = false;
};

SettingsStore g_store;
RTSWITCH_SET g_switches{};

// Every setting name that the library reads; all but LIBPATH and OPENMETHOD
// get an empty default.
const char* const kKnownNames[] = {
    "ABRSTFLAG", "ABRSTPATH", "ADDRESS1",   "ADDRESS2",   "ADDRESS3", "ADDRINDEX", "CDROM",    "CITYSTATE",
    "CROSSREF",  "DDPVFLAG",  "DDPVPATH",   "DPVFLAG",    "DPVPATH",  "DPVTYPE",   "ELOT",     "ELOTFLAG",
    "ELOTINDEX", "EWSFLAG",   "EWSPATH",    "FNSNPATH",   "GEOLOCFLAG", "GEOLOCPATH", "LLKFLAG", "LLKPATH",
    "ORAFLAG",   "ORAPATH",   "RTSWITCH",   "SLNKFLAG",   "SLNKPATH", "SYSTEM",    "TRPFLAG",  "USER",
};

constexpr const char* kLibPath = "LIBPATH";

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A negative length means NUL-terminated text. With a length given, counting still stops at an
// earlier NUL, so a fixed-size field may be passed whether or not it is full.
std::size_t TextLength(const char* text, int length) {
  if (text == nullptr) return 0;
  return length < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(length));
}

// A colon counts as a separator too, so a bare drive such as "C:" gets no slash added.
bool EndsInSeparator(std::string_view folder) {
  if (folder.empty()) return false;
  const char last = folder.back();
  return last == '\\' || last == '/' || last == ':';
}

std::string JoinFolder(const std::string& folder, const char* file) {
  if (folder.empty()) return file;
  return EndsInSeparator(folder) ? folder + file : folder + "/" + file;
}

// Setting number of a name walked byte by byte; with fold, a letter without
// its own child takes the child of the same letter in the other case.
int FindSetting(const char* name, std::size_t length, bool fold) {
  // Before the first name is indexed there is not even a root node to start from.
  if (g_store.nodes.empty() || length == 0) return -1;
  std::uint32_t node = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    std::uint32_t next = g_store.nodes[node][byte];
    // Flipping bit 0x20 swaps the case of an ASCII letter: 'a' is 0x61 and 'A' is 0x41. The choice
    // is made at each byte and not revisited: with "ab" and "AC" stored, "ac" goes down 'a' and
    // ends without a match.
    if (next == 0 && fold && IsLetter(byte)) next = g_store.nodes[node][byte ^ 0x20u];
    if (next == 0) return -1;
    node = next;
  }
  // The walk may end inside a longer name. With just "ELOTFLAG" indexed, "ELOT" reaches a node
  // whose mark is 0 and is reported as missing.
  const std::uint32_t mark = g_store.nodes[node][kEndMark];
  return mark == 0 ? -1 : static_cast<int>(mark - 1);
}

// Number of nodes that indexing a name would add.
std::size_t NewNodesFor(const char* name, std::size_t length) {
  // The extra node is the root: "ELOT" needs 5 nodes in an empty index.
  if (g_store.nodes.empty()) return length + 1;
  std::uint32_t node = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint32_t next = g_store.nodes[node][static_cast<unsigned char>(name[i])];
    // From the first missing byte on, each remaining byte needs a node of its own. With "ELOT"
    // indexed, "ELOTFLAG" adds 4.
    if (next == 0) return length - i;
    node = next;
  }
  return 0;
}

// Adds the nodes of a new name and marks its end. A name whose nodes do not
// fit the index is refused alone (recorded for z4geterror), so that the
// names after it and the defaults still find room.
bool IndexName(const char* name, std::size_t length, std::uint32_t number) {
  // The room is checked before any node is added, so a refused name leaves the index as it was and
  // the store stays ready.
  if (g_store.nodes.size() + NewNodesFor(name, length) > CONFIG_NAME_NODES_MAX) {
    const std::string start(name, length < 16 ? length : 16);
    char text[120];
    std::snprintf(text, sizeof text, "setting name of %zu characters does not fit the name index (%s...)", length,
                  start.c_str());
    set_last_error(Z4ERR_MEMORY, FILE_CONFIGURATION, text);
    return false;
  }
  if (g_store.nodes.empty()) g_store.nodes.emplace_back();
  std::uint32_t node = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    // The node is created before it is linked. If the allocation throws, no child slot points at a
    // node that does not exist, and the part of the name already added carries no end mark, so
    // lookups do not take it for a setting.
    if (g_store.nodes[node][byte] == 0) {
      g_store.nodes.emplace_back();
      g_store.nodes[node][byte] = static_cast<std::uint32_t>(g_store.nodes.size() - 1);
    }
    node = g_store.nodes[node][byte];
  }
  // Stored plus 1 because 0 means that no setting ends here; FindSetting takes the 1 off again.
  g_store.nodes[node][kEndMark] = number + 1;
  return true;
}

// Whether a path names a regular file that can be opened for reading; the
// file name is matched without regard to case when it does not exist as
// written. Gives the path opened.
bool CanOpenForReading(const std::string& candidate, std::string* opened) {
  if (candidate.size() > CONFIG_PATH_MAX) return false;  // never cut a path
  const std::string resolved = platform::ResolvePath(candidate);
  const int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Opening for reading also succeeds on a directory, so the type is checked on the open
  // descriptor. The caller's string is written on success alone.
  struct stat st{};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) return false;
  *opened = resolved;
  return true;
}

std::FILE* OpenConfigFile(const std::string& path) {
  if (path.empty()) return nullptr;
  const int fd = ::open(platform::ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // The type is checked again because the path is opened anew here, and what it names may have
  // changed since the search.
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "r");
  // Once fdopen succeeds the stream owns the descriptor and fclose releases both; after a failure
  // the descriptor is still ours to close.
  if (file == nullptr) ::close(fd);
  return file;
}

// The current directory, then each folder of PATH, within the list's size;
// an empty PATH entry ends the list, and an entry that does not fit is left
// out whole.
void BuildSearchList() {
  g_store.searchList.clear();
  g_store.searchListBuilt = true;
  std::size_t used = 1;  // the empty entry that ends the list
  auto add = [&used](const std::string& entry) {
    // Each entry is charged its length plus one byte for a terminator, which together with the
    // initial 1 keeps the total within CONFIG_SEARCH_LIST_SIZE.
    if (used + entry.size() + 1 > CONFIG_SEARCH_LIST_SIZE) return false;
    g_store.searchList.push_back(entry);
    used += entry.size() + 1;
    return true;
  };
  // Holds 8191 bytes, so the longest directory getcwd can return here has 8190 characters. It uses
  // 1 + 8190 + 1 = 8192 and just fits. A longer one makes getcwd fail, and the list then starts
  // with PATH.
  char cwd[CONFIG_SEARCH_LIST_SIZE - 1];
  if (::getcwd(cwd, sizeof cwd) != nullptr && cwd[0] != '\0') add(cwd);
  const auto path = platform::GetEnvironmentVariable("PATH");
  if (!path) return;
  std::size_t start = 0;
  // The comparison includes the end of the text, so a trailing ':' yields one last empty entry,
  // which ends the list like any other. For "/a:/b::/c" the list gets /a and /b and stops.
  while (start <= path->size()) {
    std::size_t end = path->find(':', start);
    if (end == std::string::npos) end = path->size();
    if (end == start) return;  // an empty entry ends the search
    // The first entry that does not fit ends the list; a shorter one after it is not tried.
    if (!add(path->substr(start, end - start))) return;
    start = end + 1;
  }
}

// The stored path has two meanings: a folder while CONFIG_FLAG_FILE_FOUND is clear, the file
// itself once it is set. When a file has been found already, the search is skipped and the same
// file is read again.
bool FindConfigFile() {
  std::string opened;
  if ((g_store.flags & CONFIG_FLAG_FILE_FOUND) != 0 && !g_store.path.empty()) return true;
  if (!g_store.path.empty()) {
    // A stored folder is the one place looked in, with no fallback to the search list. The state
    // is left alone on failure; config_read_file then tries to open the stored path itself, and
    // for a folder ends in CONFIG_FILE_NOT_OPENED rather than CONFIG_FILE_NOT_FOUND.
    if (!CanOpenForReading(JoinFolder(g_store.path, CONFIG_FILE_NAME), &opened)) return false;
    g_store.path = opened;
    g_store.flags |= CONFIG_FLAG_FILE_FOUND;
    return true;
  }
  if (!g_store.searchListBuilt) BuildSearchList();
  for (const std::string& folder : g_store.searchList) {
    if (CanOpenForReading(JoinFolder(folder, CONFIG_FILE_NAME), &opened)) {
      g_store.path = opened;
      g_store.flags |= CONFIG_FLAG_FILE_FOUND;
      return true;
    }
  }
  g_store.state = CONFIG_FILE_NOT_FOUND;
  return false;
}

bool IsNamePiece(ConfigToken kind) { return kind == TOKEN_WORD || kind == TOKEN_ESCAPE || kind == TOKEN_QUOTED; }

// The length of a quoted token counts both quotes, so they are cut off here and "" adds nothing.
// Escapes are copied as written, backslash included, which keeps folders written with backslashes
// intact.
void AppendPiece(std::string& text, ConfigToken kind, const char* start, std::size_t length) {
  if (kind == TOKEN_QUOTED) {
    text.append(start + 1, length - 2);
  } else {
    text.append(start, length);
  }
}

bool EqualsIgnoringCase(const std::string& text, const char* other) {
  const std::size_t length = std::strlen(other);
  if (text.size() != length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (Upper(text[i]) != Upper(other[i])) return false;
  }
  return true;
}

// A record of the file: stored unless its name is empty. The module folder
// LIBPATH is set by the open alone; a file never chooses where code is
// loaded from.
void StoreRecord(const std::string& name, const std::string& value) {
  // The comparison ignores case because config_get does too: a record spelled libpath could
  // otherwise answer a lookup of LIBPATH.
  if (name.empty() || EqualsIgnoringCase(name, kLibPath)) return;
  config_set(name.data(), static_cast<int>(name.size()), value.data(), static_cast<int>(value.size()));
}

RTSWITCH_SET* SwitchSet(RTSWITCH_SET* set) { return set != nullptr ? set : &g_switches; }
const RTSWITCH_SET* SwitchSet(const RTSWITCH_SET* set) { return set != nullptr ? set : &g_switches; }

unsigned char SwitchIndex(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

}  // namespace

const char* config_get(const char* name, int name_length) {
  if (name == nullptr) return nullptr;
  const int number = FindSetting(name, TextLength(name, name_length), true);
  return number < 0 ? nullptr : g_store.settings[static_cast<std::size_t>(number)]->value.c_str();
}

// Both texts are compared up to a shared NUL or a difference, so neither is read past its end. For
// the value "Yes" and the text "y", a count of 1 gives 1, while -1 goes on to compare 'E' with the
// NUL and gives 0.
int config_value_is(const char* name, int name_length, const char* text, int count) {
  const char* value = config_get(name, name_length);
  if (value == nullptr || text == nullptr) return 0;
  for (std::size_t i = 0; count < 0 || i < static_cast<std::size_t>(count); ++i) {
    const char a = Upper(value[i]);
    if (a != Upper(text[i])) return 0;
    if (a == '\0') return 1;
  }
  return 1;
}

int config_set(const char* name, int name_length, const char* value, int value_length) {
  const std::size_t nameLength = TextLength(name, name_length);
  if (nameLength == 0 || g_store.state != CONFIG_READY) return 0;
  try {
    // Writing asks for the exact spelling although reading folds case, so "Elot" and "ELOT" are
    // two settings.
    int number = FindSetting(name, nameLength, false);
    if (number < 0) {
      // Everything that can throw for the new entry, the room in the vector and the Setting
      // itself, is obtained before the name is indexed. The push_back below then needs no memory,
      // so no end mark is left pointing past the end of settings.
      if (g_store.settings.size() == g_store.settings.capacity()) {
        g_store.settings.reserve(g_store.settings.size() + kSettingStep);
      }
      auto setting = std::make_unique<Setting>();
      setting->name.assign(name, nameLength);
      const auto next = static_cast<std::uint32_t>(g_store.settings.size());
      // A refusal by the index fails this call alone; running out of memory, below, fails the
      // whole store.
      if (!IndexName(name, nameLength, next)) return 0;
      g_store.settings.push_back(std::move(setting));
      number = static_cast<int>(next);
    }
    g_store.settings[static_cast<std::size_t>(number)]->value.assign(value != nullptr ? value : "",
                                                                     TextLength(value, value_length));
  } catch (const std::bad_alloc&) {
    g_store.state = CONFIG_OUT_OF_MEMORY;
    return 0;
  }
  return 1;
}

// The two forms differ for the same number: 89 is stored as "Y" with one_character and as "89"
// without it.
int config_set_number(const char* name, int name_length, long number, bool one_character) {
  char text[32];
  if (one_character) {
    text[0] = static_cast<char>(number);
    text[1] = '\0';
  } else {
    std::snprintf(text, sizeof text, "%ld", number);
  }
  return config_set(name, name_length, text, -1);
}

const char* config_build_path(char* out, std::size_t out_size, const char* name, const char* file,
                              const char* suffix) {
  const char* value = config_get(name, -1);
  const char* folder = value != nullptr ? value : "";
  if (file == nullptr) file = "";
  if (suffix == nullptr) suffix = "";
  const std::size_t folderLength = std::strlen(folder);
  const bool separator = folderLength > 0 && !EndsInSeparator(folder);
  const std::size_t fileLength = std::strlen(file);
  const std::size_t suffixLength = std::strlen(suffix);
  // The full length is known before anything is written, so a path is not cut short. "/data" with
  // "zip" and ".dat" gives 5 + 1 + 3 + 4 = 13 characters and needs an out_size of at least 14 for
  // the NUL.
  const std::size_t length = folderLength + (separator ? 1 : 0) + fileLength + suffixLength;
  if (out == nullptr || length >= out_size) {
    if (out != nullptr && out_size > 0) out[0] = '\0';
    char text[160];
    std::snprintf(text, sizeof text, "path from setting %.40s is %zu characters, room for %zu",
                  name != nullptr ? name : "", length, out_size > 0 ? out_size - 1 : 0);
    set_last_error(Z4ERR_MEMORY, FILE_CONFIGURATION, text);
    return nullptr;
  }
  char* at = out;
  std::memcpy(at, folder, folderLength);
  at += folderLength;
  if (separator) *at++ = '/';
  std::memcpy(at, file, fileLength);
  at += fileLength;
  std::memcpy(at, suffix, suffixLength);
  at[suffixLength] = '\0';
  // Null here means that the setting is missing, yet out then holds file and suffix. After a path
  // that did not fit, out is empty instead.
  return value;
}

const char* config_file_path() { return g_store.path.c_str(); }

// Trims by moving both ends inward; null or all-blank text leaves an empty path, which sends the
// next read to the search list.
void config_set_folder(const char* text, int length) {
  std::size_t size = TextLength(text, length);
  std::size_t start = 0;
  while (start < size && IsWhite(text[start])) ++start;
  while (size > start && IsWhite(text[size - 1])) --size;
  try {
    g_store.path.assign(text != nullptr ? text + start : "", size - start);
  } catch (const std::bad_alloc&) {
    g_store.state = CONFIG_OUT_OF_MEMORY;
    g_store.path.clear();
  }
  // Without this, FindConfigFile would take the new folder for a file already found.
  g_store.flags &= ~CONFIG_FLAG_FILE_FOUND;
}

int config_read_file() {
  // A missing or unopenable file may be there on the next attempt, so these two states are lifted.
  // The other failed states last until config_clear.
  if (g_store.state == CONFIG_FILE_NOT_FOUND || g_store.state == CONFIG_FILE_NOT_OPENED) {
    g_store.state = CONFIG_READY;
  }
  if (g_store.state != CONFIG_READY) return 0;
  try {
    // The result is not needed: a failed search has set the state, and a failure in a stored
    // folder shows when the path is opened below.
    FindConfigFile();
  } catch (const std::exception&) {
    g_store.state = CONFIG_OUT_OF_MEMORY;
    return 0;
  }
  if (g_store.state != CONFIG_READY) return 0;
  std::FILE* file = OpenConfigFile(g_store.path);
  if (file == nullptr) {
    g_store.state = CONFIG_FILE_NOT_OPENED;
    return 0;
  }
  config_read_stream(file);
  std::fclose(file);
  return g_store.state == CONFIG_READY ? 1 : 0;
}

int config_read_stream(std::FILE* file) {
  if (file == nullptr) return g_store.state;
  std::vector<char> line;
  try {
    // The buffer has room for CONFIG_LINE_MAX characters and the NUL that fgets adds. A longer
    // line arrives in pieces, and each piece is parsed as a line of its own.
    line.resize(CONFIG_LINE_MAX + 1);
  } catch (const std::bad_alloc&) {
    g_store.state = CONFIG_OUT_OF_MEMORY;
    return g_store.state;
  }
  while (g_store.state == CONFIG_READY && std::fgets(line.data(), static_cast<int>(line.size()), file) != nullptr) {
    config_parse_line(line.data());
  }
  return g_store.state;
}

// The text must start with the backslash. Lengths include it: \x41 is 4 and takes up to four
// hexadecimal digits, \^A is 3, \101 is 4 and takes up to three octal digits, and any other pair
// such as \d is 2.
std::size_t config_escape_length(const char* text) {
  const char next = text[1];
  if (next == '\0' || next == '\n' || next == '\r') return 1;
  if (next == 'x' || next == 'X') {
    std::size_t length = 2;
    while (length < 6 && std::isxdigit(static_cast<unsigned char>(text[length]))) ++length;
    return length;
  }
  if (next == '^') {
    const char after = text[2];
    return (after == '\0' || after == '\n' || after == '\r') ? 2 : 3;
  }
  if (next >= '0' && next <= '7') {
    std::size_t length = 2;
    while (length < 4 && text[length] >= '0' && text[length] <= '7') ++length;
    return length;
  }
  return 2;
}

// Every token but TOKEN_END is at least one character long, which is what lets config_parse_line
// advance to the end of the text. The kinds are told apart by the first character, and the scans
// stop at the NUL.
ConfigToken config_next_token(const char* text, std::size_t* length) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
  auto isLineEnd = [](char c) { return c == '\n' || c == '\r'; };
  auto isDelimiter = [](char c) { return c == ',' || c == ':' || c == ';' || c == '='; };
  auto isWord = [&](char c) {
    return c != '\0' && !isBlank(c) && !isLineEnd(c) && !isDelimiter(c) && c != '"' && c != '\'' && c != '\\';
  };
  const char first = text[0];
  std::size_t n = 1;
  ConfigToken kind;
  if (first == '\0') {
    n = 0;
    kind = TOKEN_END;
  } else if (isBlank(first)) {
    while (isBlank(text[n])) ++n;
    kind = TOKEN_BLANKS;
  } else if (isLineEnd(first)) {
    // A carriage return and line feed form one line end; either of them alone is one as well.
    if (first == '\r' && text[1] == '\n') n = 2;
    kind = TOKEN_LINE_END;
  } else if (isDelimiter(first)) {
    kind = TOKEN_DELIMITER;
  } else if (first == '"' || first == '\'') {
    while (text[n] != '\0' && !isLineEnd(text[n]) && text[n] != first) ++n;
    if (text[n] == first) {
      ++n;
      kind = TOKEN_QUOTED;
    } else {
      // A quote that is not closed on its line counts as an ordinary character, so O'Brien parses
      // as three word pieces and keeps its apostrophe. Inside a closed pair a backslash has no
      // special meaning and does not protect a quote.
      n = 1;
      kind = TOKEN_WORD;
    }
  } else if (first == '\\') {
    n = config_escape_length(text);
    kind = n == 1 ? TOKEN_WORD : TOKEN_ESCAPE;
  } else {
    while (isWord(text[n])) ++n;
    kind = TOKEN_WORD;
  }
  if (length != nullptr) *length = n;
  return kind;
}

// Each record is a name, a run of blanks and delimiters, and a value up to the line end. For a
// line ADDRESS1 = "/data/z4" the name is ADDRESS1, the run is blank, '=' and blank, and the value
// is /data/z4 without its quotes.
void config_parse_line(const char* text) {
  if (text == nullptr) return;
  std::string name;
  std::string value;
  const char* p = text;
  std::size_t length = 0;
  ConfigToken kind = config_next_token(p, &length);
  auto advance = [&]() {
    p += length;
    kind = config_next_token(p, &length);
  };
  try {
    while (kind != TOKEN_END && g_store.state == CONFIG_READY) {
      if (!IsNamePiece(kind)) {  // blanks, delimiters and line ends between records
        advance();
        continue;
      }
      name.clear();
      value.clear();
      while (IsNamePiece(kind)) {
        AppendPiece(name, kind, p, length);
        advance();
      }
      while (kind == TOKEN_DELIMITER || kind == TOKEN_BLANKS) advance();
      // The skipping before this point does not cross a line end, so a name with nothing after it
      // is stored with an empty value instead of taking the next line's text.
      if (IsNamePiece(kind)) {
        // Within the value, delimiters and blanks no longer separate anything: C:/my data is kept
        // whole.
        while (IsNamePiece(kind) || kind == TOKEN_DELIMITER || kind == TOKEN_BLANKS) {
          bool keep = true;
          if (kind == TOKEN_BLANKS) {
            std::size_t nextLength = 0;
            // Looks one token ahead so that blanks just before a line end are left out while
            // blanks between words stay.
            keep = config_next_token(p + length, &nextLength) != TOKEN_LINE_END;
          }
          if (keep) AppendPiece(value, kind, p, length);
          advance();
        }
      }
      if (kind == TOKEN_LINE_END) advance();
      StoreRecord(name, value);
    }
  } catch (const std::bad_alloc&) {
    g_store.state = CONFIG_OUT_OF_MEMORY;
  }
}

// After this, config_get returns an empty text instead of null for these names; values already
// stored under the same spelling are kept.
void config_add_default_keys() {
  for (const char* name : kKnownNames) {
    if (FindSetting(name, std::strlen(name), false) < 0) config_set(name, -1, "", 0);
  }
}

// Also the way out of a failed state. Pointers obtained from config_get or config_file_path must
// not be used afterwards, and the switches in g_switches keep their values.
void config_clear() { g_store = SettingsStore{}; }

int config_state() { return g_store.state; }

std::uint32_t config_flags() { return g_store.flags; }

std::size_t config_setting_count() { return g_store.settings.size(); }

int rtswitch_load(RTSWITCH_SET* set, const char* text, int length) {
  set = SwitchSet(set);
  if (text == nullptr) return set->count;
  const std::size_t size = TextLength(text, length);
  bool switchOn = false;
  bool afterEquals = false;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (!afterEquals) {
      if (c == '=') {
        // The test on i keeps the look back inside the text. With "RI=AB", '=' is at 2 and follows
        // R and I, so A and B go on; "RO=A" turns A off. A later '=' is treated as a switch byte
        // itself.
        switchOn = i >= 2 && Upper(text[i - 2]) == 'R' && Upper(text[i - 1]) == 'I';
        afterEquals = true;
      }
      continue;
    }
    rtswitch_set(set, static_cast<unsigned char>(c), switchOn);
  }
  return set->count;
}

// The count moves only when a slot really changes, so switching the same byte on twice counts
// once. rtswitch_any relies on the count matching the slots.
void rtswitch_set(RTSWITCH_SET* set, unsigned char byte, bool on) {
  set = SwitchSet(set);
  std::uint8_t& slot = set->on[SwitchIndex(byte)];
  if (on && slot == 0) {
    slot = 1;
    ++set->count;
  } else if (!on && slot != 0) {
    slot = 0;
    --set->count;
  }
}

int rtswitch_is_on(const RTSWITCH_SET* set, unsigned char byte) {
  return SwitchSet(set)->on[SwitchIndex(byte)] != 0 ? 1 : 0;
}

int rtswitch_any(const RTSWITCH_SET* set) { return SwitchSet(set)->count > 0 ? 1 : 0; }

void rtswitch_clear(RTSWITCH_SET* set) { std::memset(SwitchSet(set), 0, sizeof(RTSWITCH_SET)); }

int config_store_open_parm(const Z4OPEN_PARM* parm) {
  if (parm == nullptr) return 0;
  const CONFIG_PARM& paths = parm->config;
  auto given = [](const char* text) { return text != nullptr && text[0] != '\0'; };
  auto flag = [](const char* name, char value) {
    // The cast keeps a flag above 127 from turning negative where char is signed. A NUL flag is
    // stored as an empty value.
    config_set_number(name, -1, static_cast<unsigned char>(value), true);
  };
  auto path = [](const char* name, const char* value) { config_set(name, -1, value, -1); };

  int method;
  // A folder takes precedence: paths given in the same block are then not stored.
  if (given(parm->fname)) {
    config_set_folder(parm->fname, -1);
    method = OPEN_FROM_FOLDER;
  } else if (given(paths.address1) && given(paths.addrindex) && given(paths.citystate) && given(paths.crossref)) {
    flag("ABRSTFLAG", parm->abrstflag);
    path("ABRSTPATH", paths.abrstpath);
    path("ADDRESS1", paths.address1);
    path("ADDRINDEX", paths.addrindex);
    path("CDROM", paths.cdrom);
    path("CITYSTATE", paths.citystate);
    path("CROSSREF", paths.crossref);
    flag("DPVFLAG", parm->dpvflag);
    path("DPVPATH", paths.dpvpath);
    // Reduced to "1" or "0", so a reader never sees an unset or unexpected character.
    config_set("DPVTYPE", -1, parm->rsvd2[OPEN_RSVD2_DPVTYPE] == '1' ? "1" : "0", -1);
    path("ELOT", paths.elot);
    flag("ELOTFLAG", parm->elotflag);
    path("ELOTINDEX", paths.elotindex);
    flag("EWSFLAG", parm->ewsflag);
    path("EWSPATH", paths.ewspath);
    path("FNSNPATH", paths.fnsnpath);
    flag("GEOLOCFLAG", parm->rsvd2[OPEN_RSVD2_GEOLOCFLAG]);
    path("GEOLOCPATH", paths.rsvd[CONFIG_RSVD_GEOLOCPATH]);
    flag("LLKFLAG", parm->llkflag);
    path("LLKPATH", paths.llkpath);
    flag("ORAFLAG", parm->rsvd2[OPEN_RSVD2_ORAFLAG]);
    path("ORAPATH", paths.rsvd[CONFIG_RSVD_ORAPATH]);
    flag("SLNKFLAG", parm->stelnkflag);
    path("SLNKPATH", paths.stelnkpath);
    path("SYSTEM", paths.system);
    method = OPEN_FROM_PATHS;
  } else {
    // Stores neither folder nor paths, so config_read_file goes to the search list unless the
    // store already holds a path.
    method = OPEN_FROM_SEARCH;
  }
  if (parm->rtsw[0] != '\0') {
    // The length is bounded by the array, so a text that fills it without a NUL is read no further
    // than its end.
    config_set("RTSWITCH", -1, parm->rtsw, static_cast<int>(strnlen(parm->rtsw, sizeof parm->rtsw)));
  }
  // Stored only when set, so a TRPFLAG that is already in the store is not overwritten with an
  // empty value.
  if (parm->rsvd2[OPEN_RSVD2_TRPFLAG] != '\0') flag("TRPFLAG", parm->rsvd2[OPEN_RSVD2_TRPFLAG]);
  config_set_number("OPENMETHOD", -1, method, false);
  return method;
}

void config_fill_env(Z4_ENV* env) {
  if (env == nullptr) return;
  // With empty file and suffix, config_build_path yields the folder with its separator. A missing
  // setting gives an empty field, and one too long for 301 bytes gives an empty field and a
  // recorded error.
  auto folder = [](char* field, const char* name) { config_build_path(field, ENV_TEXT_SIZE, name, "", ""); };
  auto first = [](const char* name) {
    const char* value = config_get(name, -1);
    return value != nullptr ? value[0] : '\0';
  };
  bounded_copy(env->strConfigFile, config_file_path(), ENV_TEXT_SIZE);
  folder(env->address1, "ADDRESS1");
  folder(env->addrindex, "ADDRINDEX");
  folder(env->cdrom, "CDROM");
  folder(env->citystate, "CITYSTATE");
  folder(env->crossref, "CROSSREF");
  folder(env->system, "SYSTEM");
  folder(env->elot, "ELOT");
  folder(env->elotindex, "ELOTINDEX");
  folder(env->llkpath, "LLKPATH");
  folder(env->ewspath, "EWSPATH");
  folder(env->fnsnpath, "FNSNPATH");
  folder(env->stelnkpath, "SLNKPATH");
  folder(env->abrstpath, "ABRSTPATH");
  // The fields lie back to back in the reserved area: ORAPATH takes 0 to 300, GEOLOCPATH 301 to
  // 601, its flag 602, DPVPATH 603 to 903 and LIBPATH starts at 904. Changing ENV_TEXT_SIZE would
  // make them overlap or leave gaps.
  folder(env->rsvd1 + ENV_RSVD1_ORAPATH, "ORAPATH");
  folder(env->rsvd1 + ENV_RSVD1_GEOLOCPATH, "GEOLOCPATH");
  env->rsvd1[ENV_RSVD1_GEOLOCFLAG] = first("GEOLOCFLAG");
  folder(env->rsvd1 + ENV_RSVD1_DPVPATH, "DPVPATH");
  if (const char* libpath = config_get(kLibPath, -1); libpath != nullptr) {
    bounded_copy(env->rsvd1 + ENV_RSVD1_LIBPATH, libpath, ENV_TEXT_SIZE);
  }
  env->stelnkflag = first("SLNKFLAG");
  env->abrstflag = first("ABRSTFLAG");
  env->ewsflag = first("EWSFLAG");
  env->elotflag = first("ELOTFLAG");
  env->llkflag = first("LLKFLAG");
  env->dpvflag = first("DPVFLAG");
  env->rsvd2[ENV_RSVD2_ORAFLAG] = first("ORAFLAG");
}

}  // namespace zemmitt
