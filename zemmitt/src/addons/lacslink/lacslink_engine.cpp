// The LACSLink engine's files, indexes, group caches, hint words, header date
// and hash probe.
#include "addons/lacslink/lacslink_engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "addons/lacslink/lacslink_candidates.h"
#include "platform/ascii.h"
#include "support/config.h"
#include "support/table_path.h"

namespace zemmitt {
namespace {

// The engine's files in the order they are opened.
enum LlkFileSlot : int {
  // The values index both kLlkFileKinds and the engine's files, so the two orders must stay equal.
  // The hash tables take the first six places because table t is reached as LLK_FILE_HS1 + t.
  LLK_FILE_HS1 = 0,  // ... LLK_FILE_HS1 + 5: llk.hs1 to llk.hs6
  LLK_FILE_HINT = 6,
  LLK_FILE_LCD = 7,
  LLK_FILE_LEFTRITE = 8,
  LLK_FILE_STRNAME = 9,
  LLK_FILE_X11 = 10,
  LLK_FILE_HEADER = 11,
  LLK_FILE_COUNT = 12,
};

struct LlkFileKind {
  const char* name;
  std::size_t declared;  // record length of a grouped file, 0 otherwise
  std::size_t chunk;     // bytes read at once while its index is built
};

// The lengths leave out any line end, which llk_record_length detects at opening. The chunk is
// rounded down to whole records: 8192 bytes hold 195 street records of 42 bytes.
constexpr LlkFileKind kLlkFileKinds[LLK_FILE_COUNT] = {
    {"llk.hs1", 0, 0},          {"llk.hs2", 0, 0},          {"llk.hs3", 0, 0},
    {"llk.hs4", 0, 0},          {"llk.hs5", 0, 0},          {"llk.hs6", 0, 0},
    {"llk_hint.lst", 0, 0},     {"llk_lcd", 0, 0},          {"llk_leftrite.txt", 11, 8192},
    {"llk_strname.txt", 41, 8192}, {"llk_x11", 24, 4096},  {"llkhdr01.dat", 0, 0},
};

// An fd of -1 means not open. The path is kept after opening because the later failure messages
// name it.
struct LlkFile {
  const char* name = nullptr;
  std::size_t declared = 0;
  std::size_t chunk = 0;
  int fd = -1;
  std::size_t record_length = 0;
  std::string path;
};

// One entry for each three-digit prefix, 000 to 999.
constexpr int LLK_PREFIXES = 1000;
constexpr std::size_t LLK_PATH_MAX = 1023;
constexpr std::size_t LLK_HEADER_MAX = 65536;
constexpr std::size_t LLK_HEADER_LINE_MIN = 26;
constexpr std::size_t LLK_DATE_AT = 18;

// Locates the records of a prefix in a grouped file: first is a byte offset, not a record number,
// and largest is the size the cache needs to hold whichever group is read.
struct LlkPrefixIndex {
  std::array<std::uint64_t, LLK_PREFIXES> first{};
  std::array<std::uint32_t, LLK_PREFIXES> count{};
  std::uint32_t largest = 0;
  int cached = -1;  // the prefix whose group the cache holds
};

// Both fields have one byte more than their text, for the terminator.
struct LlkPlacement {
  char key[10];
  char code[2];
};
static_assert(sizeof(LlkPlacement) == 12, "a cached placement record is 12 bytes");

struct LlkTranslation {
  char old_code[12];
  char spare[2];
  char new_code[12];
};
static_assert(sizeof(LlkTranslation) == 26, "a cached translation record is 26 bytes");

// The whole state of the engine, one per process. The query and result are working areas handed
// out by reference, and each cache holds one prefix group at a time, so a pointer or value read
// from them lasts only until the next inquiry or group.
struct LlkEngine {
  std::array<LlkFile, LLK_FILE_COUNT> files;
  bool open = false;
  int unavailable = 0;
  std::uint64_t mask = 0;
  std::string error;
  char footnote[LLK_FOOTNOTE_MAX + 1] = {};
  char date[9] = {};
  LLK_QUERY query{};
  LLK_RESULT result{};
  LlkPrefixIndex leftrite_index, strname_index, x11_index;
  std::vector<LlkPlacement> leftrite_cache;
  std::vector<LLK_STREET> strname_cache;
  std::vector<LlkTranslation> x11_cache;
  std::vector<std::array<char, LLK_HINT_WORD_MAX + 1>> hints;
};

LlkEngine make_llk_engine() {
  LlkEngine engine;
  for (int f = 0; f < LLK_FILE_COUNT; ++f) {
    engine.files[f].name = kLlkFileKinds[f].name;
    engine.files[f].declared = kLlkFileKinds[f].declared;
    engine.files[f].chunk = kLlkFileKinds[f].chunk;
  }
  return engine;
}

// The engine is built at the first call and the same object is returned from then on.
LlkEngine& llk_engine() {
  static LlkEngine engine = make_llk_engine();
  return engine;
}

// The result is false in every case, so that a caller can report and refuse in one return
// statement.
bool llk_fail(const char* what, const std::string& path) {
  llk_set_error_text((std::string(what) + ": [" + path + "]").c_str());
  return false;
}

// A short read is continued from where it stopped. An error or the end of the file before size
// bytes is a failure, while a size of zero succeeds without reading.
bool llk_read_at(int fd, char* out, std::size_t size, std::uint64_t at) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, out + done, size - done, static_cast<off_t>(at + done));
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// A failed query gives 0, which the hash table check refuses as a size.
std::uint64_t llk_file_size(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// The descriptor is stored before the file type is checked, so a file refused as not regular is
// still closed by llk_close.
bool llk_open_file(LlkFile& file) {
  const char* folder = config_get("LLKPATH");
  file.path = trimmed_directory(folder, CONFIG_PATH_MAX);
  append_file_name(file.path, file.name);
  if (file.path.size() > LLK_PATH_MAX) return llk_fail("Open Failure", file.path);
  file.fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.fd < 0) return llk_fail("Open Failure", file.path);
  struct stat info;
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return llk_fail("Open Failure", file.path);
  return true;
}

// The size that most of the six tables have (the first of equal counts).
std::uint64_t llk_common_table_size(const LlkEngine& e) {
  std::uint64_t sizes[LLK_HASH_TABLES];
  for (int t = 0; t < LLK_HASH_TABLES; ++t) sizes[t] = llk_file_size(e.files[LLK_FILE_HS1 + t].fd);
  std::uint64_t common = sizes[0];
  int most = 0;
  for (const std::uint64_t candidate : sizes) {
    int count = 0;
    for (const std::uint64_t size : sizes) count += size == candidate ? 1 : 0;
    // Only a strictly higher count replaces the choice, which keeps the first of equals. With five
    // tables of 1024 bytes and one of 2048, the common size is 1024 and the odd table is the one
    // named.
    if (count > most) {
      most = count;
      common = candidate;
    }
  }
  return common;
}

// The six tables have one size, a power of two; the mask is that size - 1.
// The size most of them share is taken for the right one, so that a
// refusal names the table that differs.
bool llk_check_hash_tables(LlkEngine& e) {
  const std::uint64_t size = llk_common_table_size(e);
  for (int t = 0; t < LLK_HASH_TABLES; ++t) {
    const LlkFile& table = e.files[LLK_FILE_HS1 + t];
    const std::uint64_t own = llk_file_size(table.fd);
    // A power of two shares no bit with the number below it: 1024 & 1023 is 0. Zero would pass
    // that test too, so it is refused separately.
    if (own != size || size == 0 || (size & (size - 1)) != 0) return llk_fail("Invalid Hash Table", table.path);
  }
  // ANDing with the mask keeps a probe number inside the table; for 1024 bytes the mask is 1023.
  e.mask = size - 1;
  return true;
}

// The three characters must be readable. The text 123 gives 100 + 20 + 3 = 123, and a character
// that is not a digit gives -1.
int llk_prefix_of(const char* text) {
  if (!platform::ascii::AllDigits(std::string_view(text, 3))) return -1;
  return (text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0');
}

bool llk_is_line_end(char c) { return c == '\n' || c == '\r'; }

// The record length: one more than declared when the files end each record
// with a one-byte line end. Two-byte line ends are refused.
bool llk_record_length(LlkFile& file) {
  // The buffer takes two records of up to 64 bytes; a longer declared length would overrun it. The
  // longest now is 41.
  char head[2 * 64];
  const std::size_t want = 2 * file.declared;
  const std::uint64_t size = llk_file_size(file.fd);
  const std::size_t have = size < want ? static_cast<std::size_t>(size) : want;
  if (!llk_read_at(file.fd, head, have, 0)) return false;
  file.record_length = file.declared;
  // Only the byte just after the first record decides. In the street file a line end at offset 41
  // makes the length 42; a file with nothing there keeps the declared length.
  if (have > file.declared && llk_is_line_end(head[file.declared])) {
    if (have > file.declared + 1 && head[file.declared] == '\r' && head[file.declared + 1] == '\n') return false;
    file.record_length = file.declared + 1;
  }
  return true;
}

// Counts the records of each prefix; the records of a prefix must lie
// together and each must end with its line end when the file has them (the
// last record may lack it).
bool llk_count_prefixes(const LlkFile& file, LlkPrefixIndex& index) {
  index = LlkPrefixIndex{};
  const std::size_t length = file.record_length;
  const std::size_t per_chunk = file.chunk / length;
  const std::uint64_t size = llk_file_size(file.fd);
  // Adding the line end's length lets a last record without one count. Three street records of 42
  // bytes without the last line end take 125 bytes, and (125 + 1) / 42 is 3; with it, 127 / 42 is
  // 3 as well.
  const std::uint64_t records = (size + (length - file.declared)) / length;
  std::vector<char> chunk(per_chunk * length);
  int previous = -1;
  for (std::uint64_t first = 0; first < records; first += per_chunk) {
    const std::uint64_t count = records - first < per_chunk ? records - first : per_chunk;
    const std::uint64_t at = first * length;
    // The last chunk may be one byte short of whole records, so the read is limited to what the
    // file holds.
    const std::size_t bytes = static_cast<std::size_t>(std::min<std::uint64_t>(count * length, size - at));
    if (!llk_read_at(file.fd, chunk.data(), bytes, at)) return false;
    for (std::uint64_t r = 0; r < count; ++r) {
      const char* record = chunk.data() + r * length;
      const int prefix = llk_prefix_of(record);
      const bool has_end = r * length + file.declared < bytes;
      if (prefix < 0 || (length > file.declared && has_end && !llk_is_line_end(record[file.declared]))) return false;
      // A prefix seen before but not just before has its records in two places. It is refused
      // because llk_read_group reads a group as one block from its first offset. The prefixes
      // themselves need not be in ascending order.
      if (index.count[prefix] != 0 && prefix != previous) return false;
      if (++index.count[prefix] == 1) index.first[prefix] = at + r * length;
      if (index.count[prefix] > index.largest) index.largest = index.count[prefix];
      previous = prefix;
    }
  }
  return true;
}

// The cache is sized once for the largest group, so reading a group later never has to grow it.
// Running out of memory is reported like a malformed file.
template <typename Record>
bool llk_build_index(LlkFile& file, LlkPrefixIndex& index, std::vector<Record>& cache) {
  try {
    if (!llk_record_length(file) || !llk_count_prefixes(file, index)) return llk_fail("Index Build Failure", file.path);
    cache.assign(index.largest, Record{});
    return true;
  } catch (const std::bad_alloc&) {
    return llk_fail("Index Build Failure", file.path);
  }
}

// A fixed-width field, terminated; trailing white space removed when asked.
void llk_field(char* out, const char* record, std::size_t at, std::size_t width, bool trim) {
  // The output must have room for width + 1 bytes. A zero byte inside the field ends the text
  // early.
  std::memcpy(out, record + at, width);
  out[width] = '\0';
  std::size_t length = strnlen(out, width);
  if (trim) {
    while (length > 0 && platform::ascii::IsSpace(out[length - 1])) --length;
  }
  out[length] = '\0';
}

void llk_unpack(const char* r, LlkPlacement& p) {
  llk_field(p.key, r, 0, 9, false);
  llk_field(p.code, r, 9, 1, false);
}

// The widths 5, 2, 28, 4 and 2 fill the 41 declared bytes. Trimming turns a blank part into an
// empty string, which is what lacs_entry_words tests for.
void llk_unpack(const char* r, LLK_STREET& s) {
  llk_field(s.zip, r, 0, 5, true);
  llk_field(s.predir, r, 5, 2, true);
  llk_field(s.name, r, 7, 28, true);
  llk_field(s.suffix, r, 35, 4, true);
  llk_field(s.postdir, r, 39, 2, true);
}

// The new code starts at offset 12, so the byte at 11 is passed over. Neither code is trimmed,
// since they are compared and copied at full width.
void llk_unpack(const char* r, LlkTranslation& t) {
  llk_field(t.old_code, r, 0, 11, false);
  t.spare[0] = t.spare[1] = '\0';
  llk_field(t.new_code, r, 12, 11, false);
}

// Reads the group of key's prefix into the cache; the number of records, 0
// when there is none, -1 after a failed read (error text set).
template <typename Record>
int llk_read_group(const LlkFile& file, LlkPrefixIndex& index, std::vector<Record>& cache, const char* key) {
  const int prefix = key != nullptr && strnlen(key, 3) == 3 ? llk_prefix_of(key) : -1;
  if (prefix < 0 || file.fd < 0) return 0;
  const std::uint32_t count = index.count[prefix];
  // The group already in the cache is answered without touching the file.
  if (index.cached == prefix || count == 0) return static_cast<int>(count);
  // No prefix is claimed until the new group is completely unpacked, so after a failed read the
  // next call reads again.
  index.cached = -1;
  // The last record's line end is never needed: the file's last record may lack it.
  std::vector<char> bytes(static_cast<std::size_t>(count - 1) * file.record_length + file.declared);
  if (!llk_read_at(file.fd, bytes.data(), bytes.size(), index.first[prefix])) {
    llk_fail("Read Failure", file.path);
    return -1;
  }
  for (std::uint32_t r = 0; r < count; ++r) llk_unpack(bytes.data() + r * file.record_length, cache[r]);
  index.cached = prefix;
  return static_cast<int>(count);
}

// The limit is checked before memory is taken; an empty file gives an empty text and succeeds.
bool llk_read_whole(const LlkFile& file, std::string& text) {
  const std::uint64_t size = llk_file_size(file.fd);
  if (size > LLK_HEADER_MAX) return false;
  text.assign(static_cast<std::size_t>(size), '\0');
  return llk_read_at(file.fd, text.data(), text.size(), 0);
}

// The data date: eight characters at offset 18 of the third line, which
// must hold at least 26 characters.
bool llk_read_header(LlkEngine& e) {
  const LlkFile& file = e.files[LLK_FILE_HEADER];
  std::string text;
  if (!llk_read_whole(file, text)) return llk_fail("Invalid Header", file.path);
  // With fewer than three lines this lands at the end of the text, and the empty line then fails
  // the length test below.
  const char* line = llk_next_line(llk_next_line(text.c_str()));
  const char* end = std::strchr(line, '\n');
  std::size_t length = end != nullptr ? static_cast<std::size_t>(end - line) : std::strlen(line);
  // A carriage return is not counted, so it cannot make a short line look long enough.
  if (length > 0 && line[length - 1] == '\r') --length;
  if (length < LLK_HEADER_LINE_MIN) return llk_fail("Invalid Header", file.path);
  std::memcpy(e.date, line + LLK_DATE_AT, 8);
  e.date[8] = '\0';
  return true;
}

// The cast keeps bytes from 0x80 upward out of the control range where char is signed.
bool llk_is_separator(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 0x20 || u == 0x7F;
}

// Words separated by runs of blanks and control characters; a last word
// without a separator after it is not stored. Words are cut to eight
// characters, and words past the 255th are ignored.
bool llk_load_hints(LlkEngine& e) {
  const LlkFile& file = e.files[LLK_FILE_HINT];
  std::string text;
  // A leading separator would store an empty first word and move every later word up by one code,
  // so such a list is refused.
  if (!llk_read_whole(file, text) || (!text.empty() && llk_is_separator(text[0]))) {
    return llk_fail("Invalid Hint List", file.path);
  }
  e.hints.clear();
  std::size_t at = 0;
  while (at < text.size() && static_cast<int>(e.hints.size()) < LLK_HINT_WORDS_MAX) {
    std::size_t end = at;
    while (end < text.size() && !llk_is_separator(text[end])) ++end;
    if (end == text.size()) break;
    std::array<char, LLK_HINT_WORD_MAX + 1> word{};
    std::memcpy(word.data(), text.data() + at, end - at < LLK_HINT_WORD_MAX ? end - at : LLK_HINT_WORD_MAX);
    // A word's position is its meaning: llk_hint_word finds code n at index n - 1, so no word may
    // be skipped or reordered here.
    e.hints.push_back(word);
    at = end;
    while (at < text.size() && llk_is_separator(text[at])) ++at;
  }
  return true;
}

// Every file must open before any is checked, and the first failure stops the chain with its own
// error text in place.
bool llk_open_all(LlkEngine& e) {
  for (LlkFile& file : e.files) {
    if (!llk_open_file(file)) return false;
  }
  return llk_check_hash_tables(e) &&
         llk_build_index(e.files[LLK_FILE_STRNAME], e.strname_index, e.strname_cache) &&
         llk_build_index(e.files[LLK_FILE_X11], e.x11_index, e.x11_cache) &&
         llk_build_index(e.files[LLK_FILE_LEFTRITE], e.leftrite_index, e.leftrite_cache) && llk_read_header(e) &&
         llk_load_hints(e);
}

// The byte of table t at offset; false after a failed read.
bool llk_table_byte(const LlkEngine& e, int t, std::uint64_t offset, std::uint8_t& byte) {
  const LlkFile& table = e.files[LLK_FILE_HS1 + t];
  char c = 0;
  if (!llk_read_at(table.fd, &c, 1, offset)) return llk_fail("Read Failure", table.path);
  byte = static_cast<std::uint8_t>(c);
  return true;
}

// A null text fails, but a length of zero passes, so an empty text counts as all letters, all
// digits and all blanks alike.
int llk_all_of(const char* text, int length, bool (*test)(char)) {
  if (text == nullptr) return 0;
  for (int i = 0; i < length; ++i) {
    if (!test(text[i])) return 0;
  }
  return 1;
}

}  // namespace

int llk_open() {
  LlkEngine& e = llk_engine();
  // Closing first makes a repeated open start afresh and releases whatever an earlier failed open
  // left behind.
  llk_close();
  e.error.clear();
  if (!llk_open_all(e)) return -1;
  ::close(e.files[LLK_FILE_HEADER].fd);
  // The date is already copied, so the header is not needed any longer; -1 keeps llk_close from
  // closing its descriptor again.
  e.files[LLK_FILE_HEADER].fd = -1;
  e.open = true;
  return 0;
}

// Works on a partly opened engine too, since unopened files are passed over. The indexes are reset
// with the caches, or a remembered prefix would point at an emptied cache. The error text stays,
// so it can be read after closing.
int llk_close() {
  LlkEngine& e = llk_engine();
  for (LlkFile& file : e.files) {
    if (file.fd >= 0) ::close(file.fd);
    file.fd = -1;
    file.path.clear();
    file.record_length = 0;
  }
  e.leftrite_cache = {};
  e.strname_cache = {};
  e.x11_cache = {};
  e.leftrite_index = LlkPrefixIndex{};
  e.strname_index = LlkPrefixIndex{};
  e.x11_index = LlkPrefixIndex{};
  e.hints.clear();
  e.mask = 0;
  std::memset(e.date, 0, sizeof e.date);
  std::memset(e.footnote, 0, sizeof e.footnote);
  e.open = false;
  e.unavailable = 0;
  return 0;
}

// The pointer belongs to the engine and holds until the error text is next changed.
const char* llk_error_text() { return llk_engine().error.c_str(); }

void llk_set_error_text(const char* text) {
  if (text == nullptr) return;
  llk_engine().error.assign(text, strnlen(text, LLK_ERROR_TEXT_MAX));
}

// Only the first six characters of the date are compared, and a closed engine or a shorter text
// never matches.
int llk_data_date_matches(const char* text) {
  const LlkEngine& e = llk_engine();
  if (!e.open || text == nullptr || strnlen(text, 6) < 6) return 0;
  return std::memcmp(e.date, text, 6) == 0 ? 1 : 0;
}

const char* llk_data_date() { return llk_engine().date; }

int llk_is_unavailable() { return llk_engine().unavailable; }

// The flag makes llk_lookup turn every inquiry away, and llk_close clears it.
void llk_set_unavailable(int flag) { llk_engine().unavailable = flag; }

int llk_is_open() { return llk_engine().open ? 1 : 0; }

// The destination needs room for LLK_FOOTNOTE_MAX characters and the terminator.
int llk_copy_footnote(char* destination) {
  if (destination == nullptr) return -1;
  std::memcpy(destination, llk_engine().footnote, std::strlen(llk_engine().footnote) + 1);
  return 0;
}

// Null or empty text clears the footnote; longer text is cut to the maximum.
void llk_set_footnote(const char* text) {
  char* footnote = llk_engine().footnote;
  const std::size_t length = text != nullptr ? strnlen(text, LLK_FOOTNOTE_MAX) : 0;
  if (length > 0) std::memcpy(footnote, text, length);
  footnote[length] = '\0';
}

LLK_QUERY& llk_query() { return llk_engine().query; }

LLK_RESULT& llk_result() { return llk_engine().result; }

// Looks the key up in the six tables in turn, using the digest the caller put in digests[0]. One
// empty byte means the key is not there; six filled ones are left in probe for LlkConvert. A
// failed read also returns 0, but sets the error text.
int llk_probe() {
  LlkEngine& e = llk_engine();
  if (!e.open) return 0;
  LLK_RESULT& r = e.result;
  const auto* stream = &r.digests[0][0];
  int current = 0;
  for (int t = 0; t < LLK_HASH_TABLES; ++t) {
    // Table t starts at byte 4t + 1 of the digest stream: 1, 5, 9, 13, 17, 21. The start does not
    // depend on how far the table before it had to move.
    std::size_t at = 4 * static_cast<std::size_t>(t) + 1;
    for (;;) {
      // Four bytes must fit in the digests made so far. The last start within the first digest is
      // 16, so table 4, starting at 17, first needs the second digest, which is the hash of the
      // first.
      if (at > LLK_DIGEST_SIZE * static_cast<std::size_t>(current) + 16) {
        if (current == LLK_HASH_TABLES - 1) return 0;
        lacslink_digest(LLK_DIGEST_SIZE, r.digests[current], r.digests[current + 1]);
        ++current;
      }
      // The four bytes are read with the highest first: 01 02 03 04 gives 0x01020304, and a mask
      // of 1023 leaves offset 772.
      const std::uint64_t number = (std::uint64_t{stream[at]} << 24) | (std::uint64_t{stream[at + 1]} << 16) |
                                   (std::uint64_t{stream[at + 2]} << 8) | std::uint64_t{stream[at + 3]};
      std::uint8_t byte = 0;
      if (!llk_table_byte(e, t, number & e.mask, byte) || byte == 0) return 0;
      if (byte != 255) {
        // Kept bytes run from 1 to 254. LlkConvert subtracts 1 and reads the first five as
        // base-254 digits, lowest first: 10, 1, 1, 1, 1 gives 9. The sixth is the hint code.
        r.probe[t] = byte;
        break;
      }
      // A 255 means the search in this table goes on, with the four-byte window moved by one byte.
      ++at;
    }
  }
  return 1;
}

// Gives the code character for the nine-character key, or 0 when it is not listed or the group
// cannot be read. LlkPlaceHint uses it to decide whether a letter goes to the secondary or the
// primary number.
int llk_leftrite_code(const char* key) {
  LlkEngine& e = llk_engine();
  if (!e.open || key == nullptr || strnlen(key, 9) < 9) return 0;
  const int count = llk_read_group(e.files[LLK_FILE_LEFTRITE], e.leftrite_index, e.leftrite_cache, key);
  for (int i = 0; i < count; ++i) {
    if (std::memcmp(e.leftrite_cache[i].key, key, 9) == 0) return static_cast<unsigned char>(e.leftrite_cache[i].code[0]);
  }
  return 0;
}

// Returns 0 on success and 1 otherwise. The new code itself is left as it was; LlkFindRecords sets
// the flag that says the translated one counts.
int llk_translate_x11() {
  LlkEngine& e = llk_engine();
  if (!e.open) return 1;
  char key[12];
  std::memcpy(key, e.result.new_code, 11);
  key[11] = '\0';
  if (strnlen(key, 11) < 11) return 1;
  const int count = llk_read_group(e.files[LLK_FILE_X11], e.x11_index, e.x11_cache, key);
  for (int i = 0; i < count; ++i) {
    if (std::memcmp(e.x11_cache[i].old_code, key, 11) == 0) {
      std::memcpy(e.result.translated, e.x11_cache[i].new_code, sizeof e.result.translated);
      return 0;
    }
  }
  return 1;
}

int llk_load_strname_group(const LLK_QUERY& query) {
  LlkEngine& e = llk_engine();
  if (!e.open) return 0;
  const int count = llk_read_group(e.files[LLK_FILE_STRNAME], e.strname_index, e.strname_cache, query.zip);
  // The list test answers 1 for an empty list, so a missing group or failed read must be turned
  // into 0 here. LlkAttempt then treats the address as not submitted.
  if (count <= 0) return 0;
  return street_in_lacslink_list(e.strname_cache.data(), count, query);
}

// Codes start at 1. The word stays in the engine's list, so the pointer does not outlast
// llk_close.
const char* llk_hint_word(int code) {
  const LlkEngine& e = llk_engine();
  if (code < 1 || code > static_cast<int>(e.hints.size())) return nullptr;
  return e.hints[static_cast<std::size_t>(code - 1)].data();
}

int llk_hint_count() { return static_cast<int>(llk_engine().hints.size()); }

int llk_all_letters(const char* text, int length) { return llk_all_of(text, length, platform::ascii::IsLetter); }

int llk_all_digits(const char* text, int length) { return llk_all_of(text, length, platform::ascii::IsDigit); }

int llk_all_blanks(const char* text, int length) {
  return llk_all_of(text, length, [](char c) { return c == ' '; });
}

// At the last line the result is the terminating zero, never null, so calls can be nested.
const char* llk_next_line(const char* text) {
  const char* end = std::strchr(text, '\n');
  return end != nullptr ? end + 1 : text + std::strlen(text);
}

}  // namespace zemmitt
