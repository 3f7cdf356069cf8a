/*
 * Serves lookups from a sorted file of fixed-width text records, keyed by nine digits, without
 * loading it into memory. Opening checks the header and then every record, and only a file that
 * passes is stored in GeolocData with its descriptor, record count and date. A lookup relies on
 * those checks: it binary-searches the file by key, then reads forward over the records that share
 * the key. Closing resets the GeolocData, and both ways of opening close it first, so a failed
 * open leaves nothing from the earlier file.
 */
#include "modules/geoloc/geoloc_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii.h"
#include "support/table_path.h"

namespace zemmitt::geoloc {
namespace {

constexpr std::size_t kKeyWidth = 9;
// Column starts and widths of a record line, key first.
constexpr std::size_t kColumnStart[4] = {9, 13, 44, 56};
constexpr std::size_t kColumnWidth[4] = {4, 31, 12, 12};
constexpr std::size_t kRecordsPerChunk = 1024;
constexpr std::size_t kFolderMax = 2048;

// Loops because pread may return fewer bytes than asked for. End of file counts as failure, so a
// true result means the whole buffer is filled.
bool read_exactly(int fd, char* out, std::size_t size, std::uint64_t at) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, out + done, size - done, static_cast<off_t>(at + done));
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool column_is_valid(const char* column, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    const char c = column[i];
    if (c != ' ' && !platform::ascii::IsAlnum(c) && !platform::ascii::IsPunctuation(c)) return false;
  }
  // The last byte must be blank, which leaves copy_column room for its terminator: a 4-byte column
  // holds at most 3 characters.
  return column[width - 1] == ' ';
}

bool record_is_valid(const char* line) {
  if (!platform::ascii::AllDigits(std::string_view(line, kKeyWidth))) return false;
  for (int c = 0; c < 4; ++c) {
    if (!column_is_valid(line + kColumnStart[c], kColumnWidth[c])) return false;
  }
  return line[kGeolocRecordSize - 1] == '\n';
}

// Expects eight digits and a newline, and writes nine bytes to date, terminator included.
bool header_is_valid(int fd, char* date) {
  char header[kGeolocHeaderSize];
  if (!read_exactly(fd, header, sizeof header, 0)) return false;
  if (!platform::ascii::AllDigits(std::string_view(header, 8)) || header[8] != '\n') return false;
  std::memcpy(date, header, 8);
  date[8] = '\0';
  return true;
}

// Every record valid and the keys in order.
bool records_are_valid(int fd, std::uint64_t records) {
  std::vector<char> chunk(kRecordsPerChunk * kGeolocRecordSize);
  // Carried from one chunk to the next, so the order is also checked across chunk boundaries.
  char previous[kKeyWidth] = {};
  for (std::uint64_t first = 0; first < records; first += kRecordsPerChunk) {
    // The last chunk may be short: 2500 records are read as 1024, 1024 and 452.
    const std::uint64_t count = records - first < kRecordsPerChunk ? records - first : kRecordsPerChunk;
    const std::uint64_t at = kGeolocHeaderSize + first * kGeolocRecordSize;
    if (!read_exactly(fd, chunk.data(), count * kGeolocRecordSize, at)) return false;
    for (std::uint64_t r = 0; r < count; ++r) {
      const char* line = chunk.data() + r * kGeolocRecordSize;
      if (!record_is_valid(line)) return false;
      // Equal neighbours pass, so one key may have several records; only a falling key is
      // rejected.
      if (first + r > 0 && std::memcmp(previous, line, kKeyWidth) > 0) return false;
      std::memcpy(previous, line, kKeyWidth);
    }
  }
  return true;
}

// Drops trailing blanks and writes at most width bytes, terminator included. An all-blank column
// becomes an empty string.
void copy_column(char* out, const char* column, std::size_t width) {
  std::size_t length = width - 1;
  while (length > 0 && column[length - 1] == ' ') --length;
  std::memcpy(out, column, length);
  out[length] = '\0';
}

void unpack_entry(const char* line, GeolocEntry& entry) {
  copy_column(entry.code, line + kColumnStart[0], kColumnWidth[0]);
  copy_column(entry.name, line + kColumnStart[1], kColumnWidth[1]);
  copy_column(entry.latitude, line + kColumnStart[2], kColumnWidth[2]);
  copy_column(entry.longitude, line + kColumnStart[3], kColumnWidth[3]);
}

bool read_key(const GeolocData& data, std::uint64_t record, char* key) {
  return read_exactly(data.fd, key, kKeyWidth, kGeolocHeaderSize + record * kGeolocRecordSize);
}

// The first record whose key is not below wanted; false on a failed read.
bool lower_bound(const GeolocData& data, const char* wanted, std::uint64_t& found) {
  std::uint64_t low = 0;
  std::uint64_t high = data.records;
  char key[kKeyWidth];
  while (low < high) {
    // With 5 records the first probe is record 2; a smaller key there moves low to 3, otherwise
    // high becomes 2. If every key is smaller, the result equals data.records.
    const std::uint64_t middle = low + (high - low) / 2;
    if (!read_key(data, middle, key)) return false;
    if (std::memcmp(key, wanted, kKeyWidth) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  found = low;
  return true;
}

}  // namespace

// Takes ownership of fd: it is closed when the file is rejected and kept in data otherwise.
int geoloc_open_descriptor(GeolocData& data, int fd) {
  geoloc_close(data);
  if (fd < 0) return kGeolocMissingData;
  struct stat info;
  char date[9] = {};
  bool valid = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && header_is_valid(fd, date);
  const auto size = static_cast<std::uint64_t>(valid ? info.st_size : 0);
  // A header that was read in full means size covers it, so this does not wrap for a valid file.
  // For an invalid one the value goes unused.
  const std::uint64_t body = size - kGeolocHeaderSize;
  valid = valid && body % kGeolocRecordSize == 0 && records_are_valid(fd, body / kGeolocRecordSize);
  if (!valid) {
    ::close(fd);
    return kGeolocMissingData;
  }
  data.fd = fd;
  data.records = body / kGeolocRecordSize;
  std::memcpy(data.date, date, sizeof date);
  return kGeolocOpened;
}

int geoloc_open_folder(GeolocData& data, const char* folder) {
  geoloc_close(data);
  std::string path = trimmed_directory(folder, kFolderMax);
  append_file_name(path, kGeolocFileName);
  if (!is_readable_file(path.c_str())) return kGeolocMissingData;
  return geoloc_open_descriptor(data, ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

void geoloc_close(GeolocData& data) {
  if (data.fd >= 0) ::close(data.fd);
  data = GeolocData{};
}

// Returns the number of entries written, at most max. Bad arguments, an unknown key and a failed
// read all give 0.
int geoloc_find(const GeolocData& data, const char* zip5, const char* addon4, GeolocEntry* out, int max) {
  if (data.fd < 0 || zip5 == nullptr || addon4 == nullptr || out == nullptr || max <= 0) return 0;
  char wanted[kKeyWidth];
  // Bounded lengths, so the inputs need no terminator; characters past the fifth or fourth are
  // ignored.
  if (strnlen(zip5, 5) != 5 || strnlen(addon4, 4) != 4) return 0;
  std::memcpy(wanted, zip5, 5);
  std::memcpy(wanted + 5, addon4, 4);
  if (!platform::ascii::AllDigits(std::string_view(wanted, kKeyWidth))) return 0;
  std::uint64_t record = 0;
  if (!lower_bound(data, wanted, record)) return 0;
  std::vector<GeolocEntry> found;
  char line[kGeolocRecordSize];
  for (; record < data.records && found.size() < static_cast<std::size_t>(max); ++record) {
    if (!read_exactly(data.fd, line, sizeof line, kGeolocHeaderSize + record * kGeolocRecordSize)) return 0;
    if (std::memcmp(line, wanted, kKeyWidth) != 0) break;
    found.emplace_back();
    unpack_entry(line, found.back());
  }
  // Copied only after the reads have succeeded, so out is untouched whenever 0 is returned.
  if (!found.empty()) std::memcpy(out, found.data(), found.size() * sizeof(GeolocEntry));
  return static_cast<int>(found.size());
}

}  // namespace zemmitt::geoloc
