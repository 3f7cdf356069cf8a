// Open, close and probes of one hashed DPV table.
#include "addons/dpv/dpv_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "platform/fileio.h"
#include "support/table_path.h"

namespace zemmitt {
namespace dpv_table_detail {

// Opens one hashed table, checks its trailer and answers whether a digest is present by probing
// the data part. Probes use a memory image when one was requested and could be loaded, and
// otherwise read from the open descriptor. The trailer's data length bounds both the image and the
// probes, so the trailer must be accepted before either is used. Closing wipes the record but
// keeps path and options, so the table can be opened again.
void load_table_image(dpv_table* table) {
  const std::uint32_t length = table->trailer.data_length;
  table->image = new (std::nothrow) std::uint8_t[length];
  const int fd = table->image != nullptr ? ::open(table->path, O_RDONLY | O_CLOEXEC) : -1;
  const bool loaded =
      fd >= 0 && platform::ReadFullyAt(fd, table->image, length, 0) == static_cast<std::int64_t>(length);
  if (fd >= 0) ::close(fd);
  // A failed load is not an error: probes fall back to the descriptor, and with the option cleared
  // a later reopen does not try the image again.
  if (!loaded) {
    delete[] table->image;
    table->image = nullptr;
    table->options &= ~kTableInMemory;
  }
}

// Reads size bytes at position; false when they cannot all be read.
bool read_probe(dpv_table* table, std::uint32_t position, std::uint8_t* out, std::size_t size) {
  table->probe_position = position;
  // The sum is 64 bits wide so that it cannot wrap. With 1024 data bytes, a 2-byte probe at 1023
  // is refused; on a closed table the length is 0 and every probe fails here.
  if (static_cast<std::uint64_t>(position) + size > table->trailer.data_length) return false;
  if (table->image != nullptr) {
    std::memcpy(out, table->image + position, size);
    return true;
  }
  return platform::ReadFullyAt(table->descriptor, out, size, position) == static_cast<std::int64_t>(size);
}

}  // namespace dpv_table_detail

void dpv_table_reset(dpv_table* table) {
  std::memset(static_cast<void*>(table), 0, sizeof *table);
  // Zero would be a valid descriptor, so a closed table needs -1. Nothing is closed or freed here.
  table->descriptor = -1;
}

std::int32_t dpv_table_open(dpv_table* table) {
  if (table->descriptor >= 0 || table->path[0] == '\0') return kEngineOk;
  if (!is_readable_file(table->path)) return kEngineAccessDenied;
  table->descriptor = ::open(table->path, O_RDONLY | O_CLOEXEC);
  if (table->descriptor < 0) return kEngineOpenFailed;
  const off_t end = ::lseek(table->descriptor, 0, SEEK_END);
  table->file_size = end < 0 ? 0 : static_cast<std::uint64_t>(end);
  table->options &= ~kTableTrailerValid;
  if (end < 0 || !read_data_trailer(table->path, table->file_size, &table->trailer) ||
      !data_trailer_usable(table->trailer, table->file_size)) {
    dpv_table_close(table);
    return end < 0 ? kEngineSeekFailed : kEngineInvalidTable;
  }
  std::memset(table->date, 0, sizeof table->date);
  std::memcpy(table->date, table->trailer.date, sizeof table->trailer.date);
  table->options |= kTableTrailerValid;
  if ((table->options & kTableInMemory) != 0) dpv_table_detail::load_table_image(table);
  return kEngineOk;
}

void dpv_table_close(dpv_table* table) {
  if (table->descriptor >= 0) ::close(table->descriptor);
  delete[] table->image;
  const std::uint32_t options = table->options & ~kTableTrailerValid;
  char path[kLcdPathSize];
  // The reset clears the whole record, so the path waits in a local copy.
  std::memcpy(path, table->path, sizeof path);
  dpv_table_reset(table);
  table->options = options;
  std::memcpy(table->path, path, sizeof path);
}

ProbeAnswer dpv_table_probe_bits(dpv_table* table, const std::uint8_t* digest) {
  for (int k = 0; k <= 16; k += 2) {
    const std::uint32_t p = dpv_probe_position(ProbeKind::kBits, digest, k, table->trailer.data_length);
    std::uint8_t byte = 0;
    if (!dpv_table_detail::read_probe(table, p, &byte, 1)) return ProbeAnswer::kReadFailed;
    // One clear bit proves the digest was never entered; nine set bits can also come from other
    // entries, so present is not proof.
    if ((byte & dpv_probe_mask(table->trailer, digest, k, p)) == 0) return ProbeAnswer::kAbsent;
  }
  return ProbeAnswer::kPresent;
}

ProbeAnswer dpv_table_probe_value(dpv_table* table, ProbeKind kind, const std::uint8_t* digest,
                                  std::uint32_t* value) {
  const bool wide = kind == ProbeKind::kValue16;
  const std::uint32_t empty = wide ? 0xFFFF : 0xFF;
  *value = 0;
  for (int k = 0; k <= 16; ++k) {
    const std::uint32_t p = dpv_probe_position(kind, digest, k, table->trailer.data_length);
    std::uint8_t bytes[2] = {0, 0};
    if (!dpv_table_detail::read_probe(table, p, bytes, wide ? 2 : 1)) return ProbeAnswer::kReadFailed;
    *value = wide ? (std::uint32_t{bytes[0]} << 8 | bytes[1]) : bytes[0];
    // An empty marker moves on to the next position, while any other value ends the search, 0
    // included. Wide values are big-endian: bytes 01 and 02 give 258.
    if (*value != empty) return *value != 0 ? ProbeAnswer::kPresent : ProbeAnswer::kAbsent;
  }
  *value = empty;
  return ProbeAnswer::kAbsent;
}

void dpv_normalize_line(char* line, std::size_t size, const char* unit, const char* secondary) {
  if (line == nullptr || unit == nullptr || secondary == nullptr || size < 4) return;
  if (line[0] == '\0' || unit[0] == '\0' || secondary[0] == '\0') return;
  char* last = nullptr;
  // Searching on from at + 1 ends at the last occurrence: 12 MAIN ST APT 4B with APT and 4B
  // becomes 12 MAIN ST # 4.
  for (char* at = std::strstr(line, unit); at != nullptr; at = std::strstr(at + 1, unit)) last = at;
  if (last == nullptr || static_cast<std::size_t>(last - line) + 4 > size) return;
  last[0] = '#';
  last[1] = ' ';
  last[2] = secondary[0];
  last[3] = '\0';
}

void dpv_line_key(const char* zip, const char* line, char (&key)[kDpvLineKeySize]) {
  // A short zip leaves blanks behind it and the line still starts at offset 5. The key has no
  // terminator.
  std::memset(key, ' ', sizeof key);
  const std::size_t zip_length = strnlen(zip, 5);
  std::memcpy(key, zip, zip_length);
  std::memcpy(key + 5, line, strnlen(line, kDpvLineKeySize - 5));
}

}  // namespace zemmitt
