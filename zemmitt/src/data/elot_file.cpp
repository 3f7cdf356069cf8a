/*
 * Answers an inquiry by finding which stretch of route data belongs to a ZIP Code and carrier
 * route, then decoding that stretch until an item covers the add-on and delivery point.
 * elot_file_op dispatches the work: 'O' fills g_elot with both streams and the data size, and 'R'
 * relies on them. The ZIP5 record gives the place of the ZIP Code's index entries, the route key
 * picks one of them, and the offsets of that entry and the next bound the data to read. Items are
 * coded as differences, so a route is decoded from its start.
 */
#include "data/elot_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "data/file_layer.h"
#include "data/record_reader.h"
#include "platform/path.h"
#include "support/chartables.h"
#include "support/config.h"
#include "support/errors.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

constexpr int kElotModule = 11;
constexpr int kElotClass = 17;
constexpr std::size_t kElotEntrySize = 8;

struct ElotFiles {
  // Both streams are null while nothing is open, which makes ReadElotBytes fail. data_size is the
  // upper bound for the offsets in the index.
  std::FILE* data;
  std::FILE* index;
  long data_size;
};

ElotFiles g_elot{nullptr, nullptr, 0};

void ElotDiagnostic(int cls, int location) { set_diagnostic(cls, 2, 2, kElotModule, location); }

// Building the value from single bytes gives the same result on any host byte order and needs no
// alignment of p.
std::uint32_t ElotBigEndian32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// A short read counts as a failure, so a caller goes on only with a completely filled buffer.
bool ReadElotBytes(std::FILE* file, long at, std::uint8_t* out, std::size_t count) {
  if (file == nullptr || std::fseek(file, at, SEEK_SET) != 0) return false;
  return std::fread(out, 1, count, file) == count;
}

// The number is written with leading zeros: sequence 37 becomes "0037". Sequence 0 gives "0000",
// the answer for a delivery point without a number.
void WriteElotAnswer(ENGINE_REQ* request, unsigned sequence, char direction) {
  char text[16];
  std::snprintf(text, sizeof text, "%4.4u", sequence);
  std::memcpy(request->elot_num, text, sizeof request->elot_num - 1);
  request->elot_num[sizeof request->elot_num - 1] = '\0';
  request->elot_code = direction;
}

constexpr std::uint32_t kRouteKeysPerZip = 10000;  // the four digits of the route after the ZIP Code

// Route data or index entries the format cannot have written: the inquiry
// that reads them fails, naming the file.
void ElotDamaged(int file_code, const char* what, const char* zip, int location) {
  char text[96];
  std::snprintf(text, sizeof text, "%s for ZIP Code %.5s", what, zip);
  note_data_damage(file_code, text, kElotModule, location);
}

// The ZIP Code's entries and the one after them: keys ascending, offsets
// ascending, the first and last of the ZIP Code's own keys (and so all of
// them) within its key range, the last offset within the data file.
bool ElotEntriesInOrder(const std::uint8_t* entries, int count, std::uint32_t zip) {
  // The ZIP Code forms the upper digits of the key: 12345 owns the keys 123450000 to 123459999.
  const std::uint64_t lowest = std::uint64_t{zip} * kRouteKeysPerZip;
  auto key = [entries](int i) { return ElotBigEndian32(entries + static_cast<std::size_t>(i) * kElotEntrySize); };
  auto offset = [entries](int i) { return ElotBigEndian32(entries + static_cast<std::size_t>(i) * kElotEntrySize + 4); };
  // Keys must rise strictly, but equal neighbouring offsets pass here. FindElotRoute refuses such
  // an empty stretch when it is the wanted route's.
  for (int i = 1; i < count; ++i) {
    if (key(i) <= key(i - 1) || offset(i) < offset(i - 1)) return false;
  }
  // The entry at count - 1 lies after the ZIP Code's own, so its key may belong to another ZIP
  // Code and only its offset is held to a limit. With the offsets ascending, that one limit keeps
  // the earlier ones inside the data file too.
  return count >= 2 && key(0) >= lowest && key(count - 2) < lowest + kRouteKeysPerZip &&
         offset(count - 1) <= static_cast<std::uint32_t>(g_elot.data_size);
}

// Finds the route's data in the index: 0 with start and end, 1 when the
// route is not listed, -1 on a failure (recorded).
int FindElotRoute(const ZIP5_DETAIL& zip5, std::uint32_t key, std::uint32_t* start, std::uint32_t* end) {
  if (zip5.elot_offset < 0 || zip5.elot_length < 0 || zip5.elot_length % kElotEntrySize != 0) {
    ElotDamaged(FILE_ZIP5FLE_DAT, "zip5fle.dat gives no whole eLOT entries", zip5.zip_code, 462);
    return -1;
  }
  if (zip5.elot_length == 0) return 1;  // no route of the ZIP Code is listed
  // One entry more than the ZIP Code owns is read, because a route ends where the next entry's
  // data starts. An elot_length of 24 gives 32 bytes, so count is 4 for three routes.
  const std::size_t bytes = static_cast<std::size_t>(zip5.elot_length) + kElotEntrySize;
  const std::unique_ptr<std::uint8_t[]> entries(new (std::nothrow) std::uint8_t[bytes]);
  if (!entries) {
    ElotDiagnostic(kElotClass, 467);
    return -1;
  }
  const int count = static_cast<int>(bytes / kElotEntrySize);
  // elot_offset counts from the end of the index's 512-byte header, so the header size is added to
  // get the file position.
  if (!ReadElotBytes(g_elot.index, static_cast<long>(zip5.elot_offset) + 512, entries.get(), bytes) ||
      !ElotEntriesInOrder(entries.get(), count, leading_digits_value(zip5.zip_code, 5))) {
    ElotDamaged(FILE_ELTRVFLE_NDX, "eltrvfle.ndx holds damaged entries where zip5fle.dat points", zip5.zip_code, 470);
    return -1;
  }
  // The entries hold their keys high byte first, so the wanted key is brought into the same order
  // before its 4 bytes are compared with theirs.
  std::uint8_t wanted[4];
  std::memcpy(wanted, &key, 4);
  convert_byte_order(wanted, 4, BYTE_ORDER_BIG);
  const std::uint8_t* found = nullptr;
  if (search_sorted_entries(wanted, entries.get(), &found, count, kElotEntrySize, 4) != 0) return 1;
  // A match on the last entry read has no following entry to give its end. With four entries, a
  // match at index 3 needs bytes up to 40 of 32 and counts as not listed.
  if (found + 2 * kElotEntrySize > entries.get() + count * kElotEntrySize) return 1;  // the closing entry's key
  *start = ElotBigEndian32(found + 4);
  *end = ElotBigEndian32(found + kElotEntrySize + 4);
  // The order check has already ruled out an end below the start, so this catches equal offsets.
  // Past this point the route has at least one byte of data.
  if (*end <= *start) {
    ElotDamaged(FILE_ELTRVFLE_NDX, "eltrvfle.ndx holds damaged entries where zip5fle.dat points", zip5.zip_code, 490);
    return -1;
  }
  return 0;
}

constexpr std::uint16_t kHighestElotValue = 9999;  // add-ons and sequence numbers have four digits
constexpr std::uint8_t kHighestDeliveryPoint = 99;

// An item the format can code: add-on and delivery-point ranges, and a
// sequence number from 0001 ("0000" answers a delivery point without one).
bool ElotItemInRange(const ELOT_ITEM& item) {
  // This also catches differences that wrapped in decoding: a previous sequence of 1 less 2
  // becomes 65535 and is refused, and a dp_low of 100 exceeds any permitted dp_high.
  return item.addon_low <= item.addon_high && item.addon_high <= kHighestElotValue && item.dp_low <= item.dp_high &&
         item.dp_high <= kHighestDeliveryPoint && item.sequence >= 1 && item.sequence <= kHighestElotValue;
}

// Decodes the route's items until one covers the add-on and delivery
// point; 0 with the answer written, 1 when an item read on the way is
// damaged or the route ends inside one (damage noted).
int ScanElotRoute(const std::uint8_t* data, std::size_t size, ENGINE_REQ* request, const char* zip) {
  const unsigned addon = leading_digits_value(request->addon, 4);
  const unsigned point = leading_digits_value(request->dpbc, 2);
  // The first item of a route is decoded against an item of zeros, so nothing carries over from
  // another route.
  ELOT_ITEM previous{};
  std::size_t at = 0;
  while (at < size) {
    ELOT_ITEM item;
    const std::size_t used = decode_elot_item(data + at, size - at, previous, &item);
    if (used == 0 || !ElotItemInRange(item)) {
      ElotDamaged(FILE_ELTRVFLE_DAT, "eltrvfle.dat holds damaged route data", zip, 540);
      return 1;
    }
    at += used;
    // Items that do not match are kept as well, since the next one may take its range or sequence
    // from them.
    previous = item;
    if (item.addon_low <= addon && addon <= item.addon_high && item.dp_low <= point && point <= item.dp_high) {
      WriteElotAnswer(request, item.sequence, item.direction);
      return 0;
    }
  }
  // Data that ends cleanly without a covering item is a successful answer of "0000" with 'D', not
  // a failure.
  WriteElotAnswer(request, 0, 'D');
  return 0;
}

int LookUpElot(ENGINE_REQ* request, ZIP5_DETAIL* zip5) {
  if (request == nullptr || zip5 == nullptr) return 1;
  const ADDR_DETAIL& result = candidate_slot(request, 0)->detail;
  char zip[6] = {};
  std::memcpy(zip, result.zip_code, strnlen(result.zip_code, 5));
  // The caller's record is reused while the ZIP Code stays the same, which spares a read of the
  // ZIP5 file for consecutive inquiries in one ZIP Code.
  if (std::strncmp(zip, zip5->zip_code, 5) != 0 && zip5_file_op('R', zip, zip5) != 0) {
    ElotDiagnostic(kElotClass, 426);
    return 1;
  }
  // An offset of -1 is answered with "0000" and success. The test must come before FindElotRoute,
  // which treats a negative offset as damage.
  if (zip5->elot_offset == -1) {
    WriteElotAnswer(request, 0, 'D');
    return 0;
  }
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  const int found = FindElotRoute(*zip5, elot_route_key(zip, result.carr_rt), &start, &end);
  if (found != 0) return 1;
  // FindElotRoute has made sure that end is above start and not beyond the data file, so the size
  // is neither zero nor larger than that file.
  const std::size_t size = end - start;
  const std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[size]);
  if (!data) {
    ElotDiagnostic(kElotClass, 521);
    return 1;
  }
  if (!ReadElotBytes(g_elot.data, static_cast<long>(start), data.get(), size)) {
    ElotDiagnostic(DIAG_CLASS_READ, 525);
    return 1;
  }
  return ScanElotRoute(data.get(), size, request, zip);
}

// The state is reset even when a close fails, so no stream is closed twice. With nothing open the
// result is 0.
int CloseElotFiles() {
  int result = 0;
  if (g_elot.data != nullptr && std::fclose(g_elot.data) != 0) result = 1;
  if (g_elot.index != nullptr && std::fclose(g_elot.index) != 0) result = 1;
  g_elot = ElotFiles{nullptr, nullptr, 0};
  return result;
}

std::FILE* OpenElotFile(const char* setting, const char* name, int file_code, int location) {
  char path[CONFIG_PATH_MAX + 1];
  config_build_path(path, sizeof path, setting, name, nullptr);
  std::FILE* file = std::fopen(platform::ResolvePath(path).c_str(), "rb");
  if (file == nullptr) {
    set_last_error(Z4ERR_OPEN, file_code, path);
    ElotDiagnostic(kElotClass, location);
  }
  return file;
}

struct ElotDamage {
  int file_code;
  const char* what;  // null: the files agree
};

// Runs for the records visited by zip5_visit_records and keeps the furthest end in context,
// counted from after the index header. Offset 800 and length 24 give 832, as the entry after the
// ZIP Code's own must exist too.
void NoteElotEntriesEnd(const ZIP5_DETAIL& record, void* context) {
  auto* highest = static_cast<std::int64_t*>(context);
  if (record.elot_offset < 0 || record.elot_length < 0) return;
  const std::int64_t end = std::int64_t{record.elot_offset} + record.elot_length + std::int64_t{kElotEntrySize};
  if (end > *highest) *highest = end;
}

// The index holds whole 8-byte entries after its header, among them every
// ZIP Code's entries and the entry after them; the data file holds the
// route data up to the offset of the index's last entry. A file cut short
// would otherwise answer "0000" for the routes it lacks.
ElotDamage CheckElotFiles() {
  struct stat info;
  if (::fstat(fileno(g_elot.index), &info) != 0) return {FILE_ELTRVFLE_NDX, "eltrvfle.ndx cannot be sized"};
  // The size is taken without the header, the same base that NoteElotEntriesEnd uses, so highest
  // can be compared with it directly.
  const std::int64_t entries = static_cast<std::int64_t>(info.st_size) - static_cast<std::int64_t>(INDEX_HEADER_SIZE);
  if (entries < static_cast<std::int64_t>(kElotEntrySize) || entries % static_cast<std::int64_t>(kElotEntrySize) != 0) {
    return {FILE_ELTRVFLE_NDX, "eltrvfle.ndx is not its header and whole 8-byte entries"};
  }
  std::int64_t highest = -1;
  zip5_visit_records(&NoteElotEntriesEnd, &highest);
  if (highest > entries) return {FILE_ELTRVFLE_NDX, "eltrvfle.ndx ends before entries that zip5fle.dat points at"};
  std::uint8_t last[kElotEntrySize];
  if (!ReadElotBytes(g_elot.index, static_cast<long>(info.st_size) - static_cast<long>(kElotEntrySize), last,
                     sizeof last)) {
    return {FILE_ELTRVFLE_NDX, "eltrvfle.ndx cannot be read"};
  }
  if (ElotBigEndian32(last + 4) > static_cast<std::uint64_t>(g_elot.data_size)) {
    return {FILE_ELTRVFLE_DAT, "eltrvfle.dat ends before the route data its index lists"};
  }
  return {0, nullptr};
}

constexpr ReleaseRefusal kElotRelease{kElotClass, kElotModule, 318, 325, FILE_ELTRVFLE_NDX, true};

int OpenElotFiles() {
  // The release is checked before the old streams are closed, so a refusal here leaves g_elot as
  // it was.
  if (check_file_release("ELTRVFLE", {"12/2003"}, kElotRelease) != 0) return 1;
  CloseElotFiles();
  g_elot.data = OpenElotFile("ELOT", "eltrvfle.dat", FILE_ELTRVFLE_DAT, 333);
  if (g_elot.data == nullptr) return 1;
  if (std::fseek(g_elot.data, 0, SEEK_END) == 0) g_elot.data_size = std::ftell(g_elot.data);
  // A size that cannot be found counts as 0, and CheckElotFiles then refuses an index whose last
  // offset is above 0.
  if (g_elot.data_size < 0) g_elot.data_size = 0;
  g_elot.index = OpenElotFile("ELOTINDEX", "eltrvfle.ndx", FILE_ELTRVFLE_NDX, 341);
  if (g_elot.index == nullptr) return 1;
  if (const ElotDamage damage = CheckElotFiles(); damage.what != nullptr) {
    refuse_damaged_file(damage.file_code, damage.what, kElotModule, 345);
    CloseElotFiles();
    return 1;
  }
  return 0;
}

}  // namespace

std::size_t decode_elot_item(const std::uint8_t* bytes, std::size_t size, const ELOT_ITEM& previous,
                             ELOT_ITEM* out) {
  std::size_t at = 1;
  bool short_item = size == 0;
  // Reading past the end yields 0 and sets short_item, so the decoding below runs through and
  // needs just one test at its end.
  auto byte = [&]() -> unsigned {
    if (at >= size) {
      short_item = true;
      return 0;
    }
    return bytes[at++];
  };
  auto word = [&]() -> unsigned {
    // The high byte is read in its own statement because C++ does not fix the order in which the
    // operands of | are evaluated.
    const unsigned high = byte();
    return (high << 8) | byte();
  };
  // The first byte says how each field is coded. After an item with addon_high 1200 and sequence
  // 250, the bytes DE 05 03 04 give add-ons 1205 to 1208, delivery points 0 to 99, sequence 254
  // and 'D', four bytes in all.
  const unsigned f = size > 0 ? bytes[0] : 0;
  const bool same_range = (f & 0x30) == 0x30;
  ELOT_ITEM item{};
  if (same_range) {
    item.addon_low = previous.addon_low;
    item.addon_high = previous.addon_high;
  } else {
    item.addon_low = static_cast<std::uint16_t>((f & 0x40) != 0 ? previous.addon_high + byte() : word());
    item.addon_high = static_cast<std::uint16_t>((f & 0x20) != 0   ? item.addon_low
                                                 : (f & 0x10) != 0 ? item.addon_low + byte()
                                                                   : word());
  }
  // An item that repeats the previous add-on range can start right after the previous dp_high, so
  // one range is split among several sequences without storing the lower bound.
  item.dp_low = static_cast<std::uint8_t>((f & 0x08) != 0 ? 0 : same_range ? previous.dp_high + 1 : byte());
  item.dp_high = static_cast<std::uint8_t>((f & 0x04) != 0 ? 99 : byte());
  switch (f & 0x03) {
    case 3: item.sequence = static_cast<std::uint16_t>(byte()); break;
    case 2: item.sequence = static_cast<std::uint16_t>(previous.sequence + byte()); break;
    case 1: item.sequence = static_cast<std::uint16_t>(previous.sequence - byte()); break;
    default: item.sequence = static_cast<std::uint16_t>(word()); break;
  }
  item.direction = (f & 0x80) != 0 ? 'D' : 'A';
  // out is left untouched when the item is cut short.
  if (short_item) return 0;
  *out = item;
  return at;
}

std::uint32_t elot_route_key(const char* zip, const char* route) {
  char text[10] = {};
  std::memcpy(text, zip, strnlen(zip, 5));
  if (std::strlen(text) == 5) {
    std::memcpy(text + 5, route, strnlen(route, 4));
    static const char kLetters[] = "BCGHR";
    // The route letter becomes its position in kLetters: "12345" with "C007" gives the digits
    // 123451007. strchr also finds the terminator of kLetters, so an empty route must be excluded
    // or it would become the digit 5.
    if (const char* letter = std::strchr(kLetters, text[5]); letter != nullptr && text[5] != '\0') {
      text[5] = static_cast<char>('0' + (letter - kLetters));
    }
  }
  return leading_digits_value(text, 9);
}

int elot_file_op(int letter, ENGINE_REQ* request, ZIP5_DETAIL* zip5) {
  switch (static_cast<char>(letter & 0xFF)) {
    case 'O':
      return OpenElotFiles();
    case 'C':
      return config_value_is("ELOTFLAG", -1, "Y", -1) != 0 ? CloseElotFiles() : 0;
    case 'R':
      return LookUpElot(request, zip5);
    default:
      set_diagnostic(DIAG_CLASS_ASSERTION, 1, 2, kElotModule, 283);
      return 1;
  }
}

}  // namespace zemmitt
