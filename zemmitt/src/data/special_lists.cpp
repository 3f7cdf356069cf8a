/*
 * Looks up streets in two text files of fixed-length lines sorted by ZIP Code, each held in its
 * own global SpecialList. Opening measures the line length, counts the lines, tries to keep the
 * whole file in memory and notes the first and last ZIP Code. A look-up normalizes the question,
 * finds the ZIP Code's first line by binary search and walks its lines comparing compacted street
 * fields. A letter given to the two public operations selects opening, clearing, status or
 * look-up; without a successful open, a look-up answers 1.
 */
#include "data/special_lists.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/ascii.h"
#include "platform/path.h"
#include "support/config.h"
#include "support/errors.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

// The first three fields are constant for a list. The rest is the open file, its shape and the
// last question with its answer, which ClearList resets.
struct SpecialList {
  const char* setting;
  const char* file_name;
  int file_code;
  bool found;
  long zip_number;
  char zip_text[6];
  std::FILE* file;
  bool header;
  long size;
  long line_length;
  long lines;
  long first_zip;
  long last_zip;
  char* copy;  // the whole file and a terminator; null: lines are read from the file
  char path[1024];
  char street[SPECIAL_STREET_MAX + 1];
  char zip2_text[6];
  char street2[SPECIAL_STREET_MAX + 1];
};

SpecialList g_ews{"EWSPATH", "ews.txt", FILE_EWS_TXT, false, 0, {}, nullptr, false, 0, 0, 0, 0, 0, nullptr, {}, {}, {}, {}};
SpecialList g_ora{"ORAPATH", "ora.txt", FILE_OUT_OF_RANGE_ALIAS, false, 0, {}, nullptr, false, 0, 0, 0, 0, 0, nullptr,
                  {}, {}, {}, {}};

bool IsListSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The leading digits of a ZIP Code field (five characters at most).
long ListZipNumber(const char* text) { return static_cast<long>(leading_digits_value(text, 5)); }

void ClearList(SpecialList& s) {
  if (s.file != nullptr) std::fclose(s.file);
  delete[] s.copy;
  const SpecialList cleared{s.setting, s.file_name, s.file_code, false, 0, {}, nullptr, false, 0, 0, 0, 0, 0, nullptr,
                            {}, {}, {}, {}};
  s = cleared;
}

// Copies line n (line_length bytes) into out; false when it cannot be read.
bool ListLine(const SpecialList& s, long n, char* out) {
  // This holds only because all lines, the header included, are taken to have the same length. out
  // must hold line_length bytes.
  const long at = n * s.line_length;
  if (s.copy != nullptr) {
    std::memcpy(out, s.copy + at, static_cast<std::size_t>(s.line_length));
    return true;
  }
  const ssize_t got = ::pread(fileno(s.file), out, static_cast<std::size_t>(s.line_length), at);
  return got == s.line_length;
}

bool ReadWholeList(SpecialList& s) {
  s.copy = new (std::nothrow) char[static_cast<std::size_t>(s.size) + 1];
  if (s.copy == nullptr) return true;  // lines are then read from the file
  s.copy[s.size] = '\0';
  // A short read fails the open, whereas missing memory above only means slower access through the
  // file.
  if (std::fseek(s.file, 0, SEEK_SET) == 0 &&
      std::fread(s.copy, 1, static_cast<std::size_t>(s.size), s.file) == static_cast<std::size_t>(s.size)) {
    return true;
  }
  return false;
}

bool ReadListShape(SpecialList& s) {
  char probe[SPECIAL_PROBE_SIZE];
  const std::size_t got = std::fread(probe, 1, sizeof probe, s.file);
  if (got < SPECIAL_LINE_MIN) return false;
  // The length found is at most the number of bytes probed, so the line buffers of
  // SPECIAL_PROBE_SIZE used later hold a whole line.
  s.line_length = static_cast<long>(special_line_length(probe, got));
  if (s.line_length == 0) return false;
  s.header = !platform::ascii::IsDigit(probe[0]);
  if (std::fseek(s.file, 0, SEEK_END) != 0 || (s.size = std::ftell(s.file)) < 0) return false;
  s.lines = s.size / s.line_length;
  if (s.lines == 0) return false;
  if (!ReadWholeList(s)) return false;
  char line[SPECIAL_PROBE_SIZE];
  const long first = s.header ? 1 : 0;
  if (first < s.lines && ListLine(s, first, line)) s.first_zip = ListZipNumber(line);
  if (!ListLine(s, s.lines - 1, line)) return false;
  s.last_zip = ListZipNumber(line);
  return true;
}

int OpenList(SpecialList& s) {
  ClearList(s);
  config_build_path(s.path, sizeof s.path, s.setting, s.file_name, nullptr);
  const std::string resolved = platform::ResolvePath(s.path);
  struct stat info {};
  bool ok = s.path[0] != '\0' && ::stat(resolved.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  if (ok) {
    s.file = std::fopen(resolved.c_str(), "rb");
    ok = s.file != nullptr && ReadListShape(s);
  }
  if (ok) return 0;
  // Zero lines mark the list unusable even when the file itself was opened: status and look-ups
  // then answer 1, and the next clear or open releases it.
  s.lines = 0;
  set_last_error(Z4ERR_OPEN, s.file_code, s.path);
  return 1;
}

void AskFor(const char* zip, const char* address, char* zip_text, char* street, long* number) {
  const long value = zip != nullptr ? ListZipNumber(zip) : 0;
  if (number != nullptr) *number = value;
  // The leading zeros matter because lines are compared as text: 501 becomes 00501. A null zip
  // asks for 00000.
  std::snprintf(zip_text, 6, "%05lu", static_cast<unsigned long>(value) % 100000);  // five digits at most
  special_street_form(address, street);
}

// The first line of the asked-for ZIP Code, or -1. The search covers the
// data lines: a header line, which begins with a letter, would send it the
// wrong way.
long FirstLineOfZip(const SpecialList& s) {
  // ZIP Codes outside the list are answered without a search. Both this test and the search need
  // the lines in ascending ZIP Code order.
  if (s.lines == 0 || s.zip_number < s.first_zip || s.zip_number > s.last_zip) return -1;
  char line[SPECIAL_PROBE_SIZE];
  const long first_data = s.header ? 1 : 0;
  long low = first_data;
  long high = s.lines - 1;
  while (low <= high) {
    const long mid = low + (high - low) / 2;
    if (!ListLine(s, mid, line)) return -1;
    const int order = std::memcmp(s.zip_text, line, 5);
    if (order == 0) {
      // The search may land anywhere in a run of equal ZIP Codes, so it steps back to the run's
      // first line; the callers only walk forward.
      long first = mid;
      while (first > first_data && ListLine(s, first - 1, line) && std::memcmp(s.zip_text, line, 5) == 0) --first;
      return first;
    }
    if (order < 0) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  return -1;
}

// The comparison form of a line's street field of width bytes: white space
// removed, the rest moved up and zero-filled.
void CompactField(const char* field, std::size_t width, char* out) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < width; ++i) {
    if (!IsListSpace(field[i])) out[n++] = field[i];
  }
  // At least one byte behind the text is cleared, so out must hold width + 1 bytes. Case is kept
  // here while the asked-for street is in capitals, so a lower-case street in the file does not
  // match.
  std::memset(out + n, 0, width + 1 - n);
}

// Compares a compacted field (which may fill its width without a
// terminator) with a street, within the field's width.
bool FieldIsStreet(const char* field, std::size_t width, const char* street) {
  const std::size_t length = strnlen(field, width);
  return length == std::strlen(street) && std::memcmp(field, street, length) == 0;
}

int LookUpEws(SpecialList& s, const char* zip, const char* address) {
  s.found = false;
  AskFor(zip, address, s.zip_text, s.street, &s.zip_number);
  // An address of a single word leaves no street and counts as not found.
  if (s.file == nullptr || s.lines == 0 || s.street[0] == '\0') return 1;
  char line[SPECIAL_PROBE_SIZE];
  char field[84];
  for (long n = FirstLineOfZip(s); n >= 0 && n < s.lines; ++n) {
    if (!ListLine(s, n, line) || std::memcmp(line, s.zip_text, 5) != 0) break;
    CompactField(line + 5, 83, field);
    if (FieldIsStreet(field, 83, s.street)) {
      s.found = true;
      break;
    }
  }
  return s.found ? 0 : 1;
}

int LookUpOra(SpecialList& s, const char* zip, const char* address, const char* zip2, const char* street2) {
  s.found = false;
  AskFor(zip2, street2, s.zip2_text, s.street2, nullptr);
  AskFor(zip, address, s.zip_text, s.street, &s.zip_number);
  if (s.file == nullptr || s.lines == 0 || s.street[0] == '\0') return 1;
  char line[SPECIAL_PROBE_SIZE];
  char alias[37];
  char base[37];
  for (long n = FirstLineOfZip(s); n >= 0 && n < s.lines; ++n) {
    if (!ListLine(s, n, line) || std::memcmp(line, s.zip_text, 5) != 0) break;
    CompactField(line + 5, 36, alias);
    CompactField(line + 41, 36, base);
    // A line with the asked-for alias counts as found, but the walk goes on: if this or a later
    // such line has C or A at 77 and street2 as its base street, the answer becomes not found and
    // the walk ends.
    if (!FieldIsStreet(alias, 36, s.street)) continue;
    if ((line[77] == 'C' || line[77] == 'A') && FieldIsStreet(base, 36, s.street2)) {
      s.found = false;
      break;
    }
    s.found = true;
  }
  return s.found ? 0 : 1;
}

// The operations both lists share; -1 for 'L'.
int CommonListOp(SpecialList& s, int letter) {
  // Masking to one byte keeps the argument in the range toupper accepts. The shared operations
  // return 0 or 1, which leaves -1 free to send the caller on to its own look-up.
  switch (std::toupper(letter & 0xFF)) {
    case 'O':
      return OpenList(s);
    case 'C':
      ClearList(s);
      return 0;
    case 'S':
      return s.file != nullptr && s.lines > 0 ? 0 : 1;
    case 'L':
      return -1;
    default:
      return 0;
  }
}

}  // namespace

void special_street_form(const char* address, char* out) {
  out[0] = '\0';
  if (address == nullptr) return;
  // The first word is skipped whatever it is, so "123 N Main St" gives NMAINST and a single word
  // gives an empty text.
  const char* p = address;
  while (IsListSpace(*p)) ++p;
  while (*p != '\0' && !IsListSpace(*p)) ++p;
  std::size_t n = 0;
  for (; *p != '\0' && n < SPECIAL_STREET_MAX; ++p) {
    if (!IsListSpace(*p)) out[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  }
  out[n] = '\0';
}

std::size_t special_line_length(const char* bytes, std::size_t count) {
  // Starting at SPECIAL_LINE_MIN - 1 ignores earlier line ends, so a length found is at least
  // SPECIAL_LINE_MIN. CR LF counts as two bytes, a lone CR or LF as one; 0 means that no line end
  // was seen.
  for (std::size_t p = SPECIAL_LINE_MIN - 1; p < count; ++p) {
    if (bytes[p] == '\n') return p + 1;
    if (bytes[p] == '\r') return p + 1 < count && bytes[p + 1] == '\n' ? p + 2 : p + 1;
  }
  return 0;
}

int ews_file_op(int letter, const char* zip, const char* address) {
  const int result = CommonListOp(g_ews, letter);
  return result >= 0 ? result : LookUpEws(g_ews, zip, address);
}

int ora_file_op(int letter, const char* zip, const char* address, const char* zip2, const char* street2) {
  const int result = CommonListOp(g_ora, letter);
  return result >= 0 ? result : LookUpOra(g_ora, zip, address, zip2, street2);
}

}  // namespace zemmitt
