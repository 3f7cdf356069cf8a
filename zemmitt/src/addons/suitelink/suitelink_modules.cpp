// The SuiteLink module frame (paths, open, record reads, chunked load) and
// the nine list, suite file and header members.
#include "addons/suitelink/suitelink_modules.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "addons/dpv/dpv_data_file.h"
#include "platform/ascii.h"
#include "support/table_path.h"

namespace zemmitt {
namespace {

namespace slk_ascii = platform::ascii;

constexpr std::size_t kSlkProbeSize = 2047;
// The size need not be a multiple of the record length: slk_module_load hands on whole records
// only and reads the cut one again with the next chunk.
constexpr std::size_t kSlkChunkSize = 65535;
constexpr std::uint32_t kSlkHeaderMinimum = 80;

struct SlkMemberInfo {
  const char* file_name;
  std::uint32_t default_length;
};

// The entries stand in the order of SlkMember, because slk_member_info uses the enum value as the
// index. A new member needs its entry at the same position in both.
constexpr SlkMemberInfo kSlkMembers[] = {
    {"slknine.lst", 9}, {"slknoise.lst", 20}, {"slknormal.lst", 40}, {"slk.asc", kSlkSuiteRecordLength},
    {"slkhdr01.dat", 80}};

const SlkMemberInfo& slk_member_info(SlkMember member) { return kSlkMembers[static_cast<int>(member)]; }

// The length of the first line: the first line end found from the default
// length on within the first 2,047 bytes, the default when there is none
// or when the bytes read end right after it.
std::uint32_t slk_probe_record_length(std::FILE* file, std::uint32_t default_length) {
  unsigned char probe[kSlkProbeSize];
  const std::size_t got = std::fread(probe, 1, sizeof probe, file);
  // The scan starts at the default length, so the result is never shorter than it. A nine list
  // beginning "123456789\r\n" and going on has '\r' at 9 and '\n' at 10, which gives a record
  // length of 11.
  for (std::size_t p = default_length; p < got; ++p) {
    if (probe[p] != '\n' && probe[p] != '\r') continue;
    // This also keeps the look at probe[p + 1] within the bytes read. A file of just "123456789\n"
    // has 10 bytes, so p is 9 and the default 9 is returned.
    if (p + 1 >= got) return default_length;
    if (probe[p] == '\r' && probe[p + 1] == '\n') return static_cast<std::uint32_t>(p + 2);
    return static_cast<std::uint32_t>(p + 1);
  }
  return default_length;
}

// Path, options, flags and status are left alone, so a failed open can drop the file and still
// report why. slk_module_close builds on this and clears status and flags itself.
void slk_close_file_keeping_status(slk_module* module) {
  if (module->file != nullptr) std::fclose(module->file);
  module->file = nullptr;
  module->cache.clear();
  module->cache.shrink_to_fit();
  module->record_length = 0;
  module->record_count = 0;
  module->file_size = 0;
}

bool slk_seek(std::FILE* file, std::uint64_t offset) {
  // fseek takes a long, which has 32 bits on some platforms. An offset beyond its range is refused
  // here instead of being narrowed to a wrong position.
  return offset <= static_cast<std::uint64_t>(LONG_MAX) && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
}

// Text of a fixed field without its surrounding white space, at most
// size - 1 characters.
void slk_trimmed_field(const unsigned char* field, std::size_t width, char* out, std::size_t size) {
  std::size_t start = 0;
  while (start < width && slk_ascii::IsSpace(static_cast<char>(field[start]))) ++start;
  std::size_t end = width;
  while (end > start && slk_ascii::IsSpace(static_cast<char>(field[end - 1]))) --end;
  // size must be at least 1, or size - 1 would wrap. The callers pass 4 bytes into 5 and 8 bytes
  // into 9, so their fields fit whole with the terminator.
  std::size_t n = end - start < size - 1 ? end - start : size - 1;
  std::memcpy(out, field + start, n);
  out[n] = '\0';
}

// ---- header ----

struct SlkHeaderFieldInfo {
  const char* name;
  int line;  // tag number; 0 for fields 17-19, whose line is 8 + data file
  int offset;
  int width;
};

// The position in the table is the field number callers use, so the order must stay. Every offset
// plus width ends within the 80-byte line; the furthest is 35 + 44 = 79.
constexpr SlkHeaderFieldInfo kSlkHeaderFieldTable[kSlkHeaderFields] = {
    {"DVD NAME", 1, 18, 50},        {"PRODUCT VERSION", 1, 68, 1}, {"DATA TYPE", 1, 69, 1},
    {"DVD ID", 2, 18, 1},           {"DVD COUNT", 2, 23, 1},       {"RELEASE YEAR", 3, 18, 4},
    {"RELEASE MONTH", 3, 22, 2},    {"RELEASE DAY", 3, 24, 2},     {"RELEASE SHA", 3, 35, 44},
    {"RELEASE ID", 4, 18, 4},       {"DATA YEAR", 5, 18, 4},       {"DATA MONTH", 5, 22, 2},
    {"DATA DAY", 5, 24, 2},         {"AMS YEAR", 6, 18, 4},        {"AMS MONTH", 6, 22, 2},
    {"AMS DAY", 6, 24, 2},          {"FILE COUNT", 7, 18, 4},      {"FILE NAME", 0, 0, 21},
    {"FILE SIZE", 0, 21, 13},       {"FILE SHA", 0, 35, 44}};

constexpr int kSlkFirstFileField = 17;
constexpr int kSlkFirstFileTag = 8;

// The index is the line slot. Tags must be in upper case, since slk_tag_match folds only the line.
// Slot 0 has no tag, so no record is stored there and it stays zeroed; slots 8 to 13 belong to
// data files 0 to 5.
constexpr const char* kSlkHeaderTags[kSlkHeaderSlots] = {
    nullptr,       "NAME:",       "DVD NUMBER:",   "RELEASE DATE:",   "RELEASE NUMBER:", "DATA DATE:", "AMS RELEASE DATE:",
    "FILE COUNT:", "LCD",         "SLKNINE.LST",   "SLKNOISE.LST",    "SLKNORMAL.LST",   "SLK.ASC",    "SLK.EBC"};

char slk_upper(char c) { return slk_ascii::IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// How many line characters the tag matches at the line's start (a blank of
// the tag matches one or more white-space characters), 0 when it does not.
std::size_t slk_tag_match(const char* tag, const unsigned char* line, std::size_t length) {
  std::size_t at = 0;
  for (; *tag != '\0'; ++tag) {
    if (*tag == ' ') {
      if (at >= length || !slk_ascii::IsSpace(static_cast<char>(line[at]))) return 0;
      while (at < length && slk_ascii::IsSpace(static_cast<char>(line[at]))) ++at;
      continue;
    }
    if (at >= length || slk_upper(static_cast<char>(line[at])) != *tag) return 0;
    ++at;
  }
  return at;
}

// Moves a field's value to its start and zeroes what follows its last
// non-blank character; a field of white space only is left as it is.
void slk_normalize_field(char* field, int width) {
  int start = 0;
  while (start < width && slk_ascii::IsSpace(field[start])) ++start;
  if (start == width) return;
  int end = width;
  while (end > start && slk_ascii::IsSpace(field[end - 1])) --end;
  // Source and target overlap when the value has blanks in front, hence memmove.
  std::memmove(field, field + start, static_cast<std::size_t>(end - start));
  std::memset(field + (end - start), 0, static_cast<std::size_t>(width - (end - start)));
}

// Must run after all records are loaded. The three per-file fields are trimmed on all six
// data-file lines at once, so slk_header_view can later switch files by moving pointers only.
void slk_header_normalize(header_file* header) {
  for (int f = 0; f < kSlkHeaderFields; ++f) {
    const SlkHeaderFieldInfo& info = kSlkHeaderFieldTable[f];
    if (f < kSlkFirstFileField) {
      slk_normalize_field(header->lines[info.line] + info.offset, info.width);
      continue;
    }
    for (int file = 0; file < kSlkHeaderDataFiles; ++file)
      slk_normalize_field(header->lines[kSlkFirstFileTag + file] + info.offset, info.width);
  }
}

// The callback slk_module_load runs for each header record; owner must be the header_file. Lines
// without a known tag are dropped, and a repeated tag keeps its last line.
void slk_header_load_record(void* owner, const unsigned char* record, std::uint32_t length) {
  auto* header = static_cast<header_file*>(owner);
  const int tag = slk_header_tag(record, length);
  if (tag == 0) return;
  // The record length includes any line end. An 80-character line ending in "\r\n" is probed as
  // 82, and the cut to 80 leaves those two characters out.
  const std::size_t n = length < kSlkHeaderLineWidth ? length : kSlkHeaderLineWidth;
  std::memset(header->lines[tag], 0, kSlkHeaderLineWidth);
  std::memcpy(header->lines[tag], record, n);
}

}  // namespace

// ---- the frame ----

const char* slk_member_file_name(SlkMember member) { return slk_member_info(member).file_name; }

void slk_module_set_path(slk_module* module, SlkMember member, const char* directory) {
  if (module->file != nullptr) return;
  // The bit is dropped before anything is checked, so every refusal below leaves the path marked
  // as not valid.
  module->options &= ~kSlkPathValid;
  std::string path = trimmed_directory(directory, kSlkPathSize);
  // Taken before the file name is appended, so that a refused path can be cut back to the
  // directory alone.
  const std::size_t directory_length = path.size();
  append_file_name(path, slk_member_file_name(member));
  std::memset(module->path, 0, sizeof module->path);
  // A composed path that does not fit is refused rather than cut into
  // another name.
  if (path.size() < kSlkPathSize && is_readable_file(path.c_str())) {
    // No terminator is copied: the buffer was zeroed above and the size is below kSlkPathSize, so
    // at least one zero follows.
    std::memcpy(module->path, path.data(), path.size());
    module->options |= kSlkPathValid;
    return;
  }
  if ((module->flags & kSlkSettingAll) == 0) std::memcpy(module->path, path.data(), directory_length);
}

// The path bit is always taken from the module, not from the caller. The cache bit is frozen while
// the file is open, because the cache is set up only at open. Passing 0x3 to a closed module
// without a valid path stores 0x1.
void slk_module_set_options(slk_module* module, std::uint32_t options) {
  std::uint32_t kept = kSlkPathValid;
  if (module->file != nullptr) kept |= kSlkUseCache;
  module->options = (options & ~kept) | (module->options & kept);
}

bool slk_module_is_open(const slk_module* module) { return module->file != nullptr; }

void slk_module_close(slk_module* module) {
  slk_close_file_keeping_status(module);
  module->status = 0;
  module->flags = 0;
}

bool slk_module_open_file(slk_module* module, SlkMember member) {
  if (module->file != nullptr) return true;
  // The status tells how the latest open went: a new attempt starts clean,
  // so a file mended since a failed open opens without a close between.
  module->status = kEngineOk;
  std::int32_t status = kEngineOk;
  if (!is_readable_file(module->path)) {
    status = kEngineAccessDenied;
  } else if ((module->file = std::fopen(module->path, "rb")) == nullptr) {
    status = kEngineOpenFailed;
  } else {
    // The size comes from the position at the file's end. The seek back to 0 is needed because
    // slk_probe_record_length reads from the current position.
    const long end = std::fseek(module->file, 0, SEEK_END) == 0 ? std::ftell(module->file) : -1L;
    if (end < 0 || std::fseek(module->file, 0, SEEK_SET) != 0) status = kEngineSeekFailed;
    else module->file_size = static_cast<std::uint64_t>(end);
  }
  if (status != kEngineOk) {
    slk_close_file_keeping_status(module);
    module->status = status;
    return false;
  }
  const std::uint32_t default_length = slk_member_info(member).default_length;
  module->record_length =
      member == SlkMember::kSuite ? kSlkSuiteRecordLength : slk_probe_record_length(module->file, default_length);
  // The length is at least 9 here, so the division is defined. A partial record at the end is not
  // counted: 2,205 bytes of 22-byte records give 100 records, with 5 bytes left over.
  const std::uint64_t count = module->file_size / module->record_length;
  module->record_count = count > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(count);
  if ((member == SlkMember::kNine || member == SlkMember::kSuite) && (module->options & kSlkUseCache) != 0) {
    try {
      // The cache mirrors the file byte for byte and starts as zeros, which slk_module_read_record
      // takes as not read yet. Without memory for it the module still opens and reads go straight
      // to the file.
      module->cache.assign(module->file_size, 0);
    } catch (const std::bad_alloc&) {
      module->options &= ~kSlkUseCache;
    }
  }
  return true;
}

bool slk_module_read_record(slk_module* module, std::uint32_t n, unsigned char* out) {
  if (module->file == nullptr || n >= module->record_count) return false;
  const std::uint32_t length = module->record_length;
  // One operand is widened first, since a 32-bit product could overflow in a large file.
  const std::uint64_t offset = std::uint64_t{n} * length;
  if (offset + length > module->file_size) return false;
  unsigned char* cached = module->cache.empty() ? nullptr : module->cache.data() + offset;
  if (cached != nullptr) {
    // A nonzero byte among the first four marks the slot as filled. A record that really starts
    // with four zero bytes is therefore read from the file again each time.
    const std::uint32_t probe = length < 4 ? length : 4;
    for (std::uint32_t i = 0; i < probe; ++i) {
      if (cached[i] != 0) {
        std::memcpy(out, cached, length);
        return true;
      }
    }
  }
  unsigned char* target = cached != nullptr ? cached : out;
  if (!slk_seek(module->file, offset) || std::fread(target, 1, length, module->file) != length) return false;
  if (target != out) std::memcpy(out, target, length);
  return true;
}

// The file must be open and its record length set. The callback can end the load early by setting
// the module's status, which both loops test after every record.
void slk_module_load(slk_module* module, std::uint32_t minimum,
                     void (*load)(void* owner, const unsigned char* record, std::uint32_t length), void* owner) {
  std::vector<unsigned char> chunk;
  try {
    chunk.resize(kSlkChunkSize);
  } catch (const std::bad_alloc&) {
    module->status = kEngineNoMemory;
    return;
  }
  const std::uint32_t length = module->record_length;
  std::uint32_t next = 0;
  do {
    // Each chunk starts at the next unread record, not where the last read stopped. With 82-byte
    // records a full chunk holds 799 of them, 65,518 bytes, and the 17 bytes left over are read
    // again.
    if (!slk_seek(module->file, std::uint64_t{next} * length)) {
      module->status = kEngineSeekFailed;
      return;
    }
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), module->file);
    const std::size_t whole = got / length * length;
    // The body runs once even for a file without a whole record. With a minimum above 0 that ends
    // here as a failed read instead of an empty success.
    if (whole < minimum) {
      module->status = kEngineReadFailed;
      return;
    }
    for (std::size_t at = 0; at < whole && next < module->record_count && module->status == kEngineOk; at += length) {
      load(owner, chunk.data() + at, length);
      ++next;
    }
  } while (next < module->record_count && module->status == kEngineOk);
}

// ---- nine list ----

bool slk_nine_open(nine_list* list) { return slk_module_open_file(&list->frame, SlkMember::kNine); }

void slk_nine_close(nine_list* list) {
  slk_module_close(&list->frame);
  // Zero bytes differ from any digit text, so the first search after a reopen is always run.
  std::memset(list->text, 0, sizeof list->text);
}

namespace {

// Up to 9 digits within the first 9 characters, after white space before
// the first digit; any other character ends the number.
void slk_nine_digits(const char* text, char* out) {
  std::uint32_t value = 0;
  if (text != nullptr) {
    int at = 0;
    while (at < 9 && slk_ascii::IsSpace(text[at])) ++at;
    for (; at < 9 && slk_ascii::IsDigit(text[at]); ++at) value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
  }
  std::snprintf(out, 10, "%09u", value);
}

// A binary search, so the records must be sorted by their first 9 bytes. A failed read ends it
// with the found flag still unset.
void slk_nine_search(nine_list* list) {
  slk_module& frame = list->frame;
  // A line of any length is read whole into a buffer of its length.
  std::vector<unsigned char> record(frame.record_length);
  std::uint32_t low = 0;
  std::uint32_t high = frame.record_count;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    if (!slk_module_read_record(&frame, middle, record.data())) return;
    const int order = std::memcmp(list->text, record.data(), 9);
    if (order == 0) {
      frame.flags |= kSlkRecordFound;
      return;
    }
    if (order < 0) high = middle;
    else low = middle + 1;
  }
}

}  // namespace

// The flags hold the last answer: asking again for the same number returns it without touching the
// file.
int slk_nine_set_and_search(nine_list* list, const char* text) {
  char digits[10];
  slk_nine_digits(text, digits);
  slk_module& frame = list->frame;
  if (std::memcmp(digits, list->text, sizeof digits) != 0) {
    std::memcpy(list->text, digits, sizeof digits);
    frame.flags |= kSlkSearchPending;
    // The earlier answer must go along with the earlier text, or a closed list would return it for
    // the new number.
    frame.flags &= ~kSlkRecordFound;
  }
  // A closed list answers no and keeps the search pending for when it opens.
  if ((frame.flags & kSlkSearchPending) != 0 && frame.file != nullptr) {
    slk_nine_search(list);
    frame.flags &= ~kSlkSearchPending;
  }
  return (frame.flags & kSlkRecordFound) != 0 ? 1 : 0;
}

// ---- suite file ----

bool slk_suite_open(suite_file* file) { return slk_module_open_file(&file->frame, SlkMember::kSuite); }

void slk_suite_close(suite_file* file) {
  slk_module_close(&file->frame);
  // With the count at 0, slk_suite_hit refuses every index until the next successful search.
  file->first_hit = 0;
  file->hit_count = 0;
}

namespace {

// Also false past the last record, because the read refuses that index; this is what ends the
// forward walk in slk_suite_find.
bool slk_suite_key_at(suite_file* file, std::uint32_t n, unsigned char* record) {
  return slk_module_read_record(&file->frame, n, record) && std::memcmp(record, file->key, 8) == 0;
}

}  // namespace

// key must have 8 readable bytes and needs no terminator. The file must be sorted by those bytes.
// The run found is kept in first_hit and hit_count, which slk_suite_hit relies on.
std::uint32_t slk_suite_find(suite_file* file, const unsigned char* key) {
  std::memset(file->key, 0, sizeof file->key);
  std::memcpy(file->key, key, 8);
  file->first_hit = 0;
  file->hit_count = 0;
  unsigned char record[kSlkSuiteRecordLength];
  std::uint32_t low = 0;
  std::uint32_t high = file->frame.record_count;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    if (!slk_module_read_record(&file->frame, middle, record)) return 0;
    const int order = std::memcmp(file->key, record, 8);
    if (order == 0) {
      // The search may land anywhere in a run of equal keys, so the run is widened both ways. If
      // records 4 to 7 match and middle is 5, the forward walk brings the count to 3 and the
      // backward walk makes it 4 with first_hit 4.
      file->first_hit = middle;
      file->hit_count = 1;
      for (std::uint32_t n = middle + 1; slk_suite_key_at(file, n, record); ++n) ++file->hit_count;
      while (file->first_hit > 0 && slk_suite_key_at(file, file->first_hit - 1, record)) {
        --file->first_hit;
        ++file->hit_count;
      }
      return file->hit_count;
    }
    if (order < 0) high = middle;
    else low = middle + 1;
  }
  return 0;
}

bool slk_suite_hit(suite_file* file, std::uint32_t n) {
  // Both texts are emptied first, so a false return leaves no values of an earlier hit behind.
  std::memset(file->unit, 0, sizeof file->unit);
  std::memset(file->secondary, 0, sizeof file->secondary);
  unsigned char record[kSlkSuiteRecordLength];
  if (n >= file->hit_count || !slk_module_read_record(&file->frame, file->first_hit + n, record)) return false;
  // In the 22-byte record the key takes bytes 0 to 7, the unit 8 to 11 and the secondary 12 to 19;
  // the last two bytes are not used.
  slk_trimmed_field(record + 8, 4, file->unit, sizeof file->unit);
  slk_trimmed_field(record + 12, 8, file->secondary, sizeof file->secondary);
  if (slk_ascii::IsDigitWord(file->secondary)) {
    // At most 8 digits: zeros in front up to 8.
    const std::size_t digits = std::strlen(file->secondary);
    const std::size_t width = sizeof file->secondary - 1;
    // "210" moves to positions 5 to 7 and five zeros go in front, giving "00000210". The
    // terminator in the ninth byte is still there from the clearing above.
    std::memmove(file->secondary + (width - digits), file->secondary, digits);
    std::memset(file->secondary, '0', width - digits);
  }
  return true;
}

// ---- header ----

int slk_header_tag(const unsigned char* line, std::size_t length) {
  int best = 0;
  std::size_t best_length = 0;
  for (int tag = 1; tag < kSlkHeaderSlots; ++tag) {
    const std::size_t tag_length = std::strlen(kSlkHeaderTags[tag]);
    // The longest matching tag wins, whatever the table order. No present tag is the beginning of
    // another, so this matters only if such a tag is added.
    if (tag_length > best_length && slk_tag_match(kSlkHeaderTags[tag], line, length) > 0) {
      best = tag;
      best_length = tag_length;
    }
  }
  return best;
}

const char* slk_header_field_name(std::int64_t field) {
  return field >= 0 && field < kSlkHeaderFields ? kSlkHeaderFieldTable[field].name : nullptr;
}

void slk_header_view(header_file* header, std::int64_t data_file) {
  for (int f = 0; f < kSlkHeaderFields; ++f) {
    const SlkHeaderFieldInfo& info = kSlkHeaderFieldTable[f];
    int line = info.line;
    if (f >= kSlkFirstFileField) line = data_file >= 0 && data_file < kSlkHeaderDataFiles
                                            ? kSlkFirstFileTag + static_cast<int>(data_file)
                                            : 0;
    header->fields[f] = header->lines[line] + info.offset;
    header->widths[f] = info.width;
  }
  header->fields_set = true;
}

bool slk_header_open(header_file* header) {
  // An open header is not loaded again, and the data file chosen by the last slk_header_view stays
  // selected.
  if (header->frame.file != nullptr) return true;
  if (!slk_module_open_file(&header->frame, SlkMember::kHeader)) return false;
  std::memset(header->lines, 0, sizeof header->lines);
  slk_module_load(&header->frame, kSlkHeaderMinimum, slk_header_load_record, header);
  if (header->frame.status != kEngineOk) {
    // slk_module_close would also clear the status, and the caller could no longer see why the
    // load failed.
    slk_close_file_keeping_status(&header->frame);
    std::memset(header->lines, 0, sizeof header->lines);
    return false;
  }
  slk_header_normalize(header);
  slk_header_view(header, 0);
  return true;
}

void slk_header_close(header_file* header) {
  slk_module_close(&header->frame);
  // The field pointers are kept and now lead to zeroed lines, so fields read after closing are
  // empty.
  std::memset(header->lines, 0, sizeof header->lines);
}

}  // namespace zemmitt
