#include "data/xref_file.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "data/address_file.h"
#include "data/file_layer.h"
#include "data/record_reader.h"
#include "data/zip5_file.h"
#include "support/chartables.h"
#include "support/errors.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

constexpr int kXrefModule = 13;

// Where the codes come from: the file through the chunk buffer, or a byte
// array (decode_xref_stream).
struct XrefSource {
  LOGICAL_FILE* table;
  const std::uint8_t* bytes;
  std::size_t size;
  std::size_t pos;
  std::size_t fill;
  std::uint8_t chunk[XREF_CHUNK_SIZE];
};

struct XrefCursor {
  std::int32_t remaining;
  std::uint32_t block;
  std::int16_t low;
  std::int16_t high;
};

struct XrefReader {
  LOGICAL_FILE* table;
  XrefSource source;
  XrefCursor cursor;
  std::int32_t last_block;
  bool walking;  // a walk (16) is under way
  bool need_block;
  ADDRESS_POSITION last_position;
  ZIP5_DETAIL zip5;
  char zip[6];
};

XrefReader g_xref{};

// Next byte of the stream; false when the source has no more bytes.
bool XrefByte(XrefSource& s, std::uint8_t* out) {
  if (s.pos == s.fill) {
    if (s.table == nullptr) return false;
    std::uint16_t count = XREF_CHUNK_SIZE;
    if (read_table(s.table, s.chunk, &count) != 0) return false;
    s.fill = count;
    s.pos = 0;
  }
  *out = s.table != nullptr ? s.chunk[s.pos] : s.bytes[s.pos];
  ++s.pos;
  return true;
}

bool XrefBytes(XrefSource& s, std::uint8_t* out, int n) {
  for (int i = 0; i < n; ++i) {
    if (!XrefByte(s, &out[i])) return false;
  }
  return true;
}

int XrefCodeSize(int kind) {
  static const int kSizes[16] = {3, 2, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 2, 3, 3, 4};
  return kSizes[kind];
}

// Applies one code; true when it yields an entry.
bool ApplyXrefCode(XrefCursor& c, const std::uint8_t* b) {
  const std::uint32_t x = b[0];
  const int kind = static_cast<int>(x >> 4);
  const std::uint32_t v2 = ((x & 15) << 8) | b[1];
  const std::uint32_t v3 = ((x & 15) << 16) | (static_cast<std::uint32_t>(b[1]) << 8) | b[2];
  auto range = [&c](std::uint32_t low, std::uint32_t high) {
    c.low = static_cast<std::int16_t>(low);
    c.high = static_cast<std::int16_t>(high);
  };
  const auto high = static_cast<std::uint32_t>(static_cast<std::uint16_t>(c.high));
  switch (kind) {
    case 0: c.block = v3; range(0, 0); return false;
    case 1: c.block += v2; range(0, 0); return false;
    case 2: case 3: c.block += x & 31; range(0, 0); return false;
    case 4: case 5: case 6: case 7: {
      const std::uint32_t h = ((x & 63) << 8) | b[1];
      range(h, h);
      return true;
    }
    case 8: case 9: case 10: case 11: range(high + (x & 63), high + (x & 63)); return true;
    case 12: range(high + (v2 >> 6), high + (v2 >> 6) + (v2 & 63)); return true;
    case 13: range(high + ((v3 >> 14) & 63), v3 & 16383); return true;
    case 14: range((v3 >> 6) & 16383, ((v3 >> 6) & 16383) + (v3 & 63)); return true;
    default: {
      const std::uint32_t v = ((x & 15) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
                              (static_cast<std::uint32_t>(b[2]) << 8) | b[3];
      range((v >> 14) & 16383, v & 16383);
      return true;
    }
  }
}

// 1 with the next entry, 0 when the stream is used up, -1 when its bytes
// cannot be read.
int NextXrefEntry(XrefSource& s, XrefCursor& c, XREF_ENTRY* out) {
  while (c.remaining > 0) {
    std::uint8_t code[4] = {};
    if (!XrefByte(s, &code[0])) return -1;
    const int size = XrefCodeSize(code[0] >> 4);
    c.remaining -= size;
    if (!XrefBytes(s, code + 1, size - 1)) return -1;
    if (ApplyXrefCode(c, code)) {
      *out = XREF_ENTRY{static_cast<std::int32_t>(c.block), c.low, c.high};
      return 1;
    }
  }
  return 0;
}

bool StartXrefStream(XrefSource& s, XrefCursor& c) {
  std::uint8_t length[2];
  if (!XrefBytes(s, length, 2)) return false;
  c = XrefCursor{((length[0] << 8) | length[1]) - 2, 0, 0, 0};
  return true;
}

constexpr std::int16_t kHighestAddon = 9999;

// A stream that the format cannot have written: one that ends inside a
// code or before the file gives its bytes, or an entry whose add-on range
// is not one or whose block lies past the address file. The inquiry that
// reads it fails, naming the file.
void XrefStreamDamaged(int location, bool unreadable) {
  char text[96];
  std::snprintf(text, sizeof text, "zxrefdtl.dat holds a damaged stream where zip5fle.dat points for ZIP Code %.5s",
                g_xref.zip);
  note_data_damage(FILE_ZXREFDTL_DAT, text, kXrefModule, location);
  if (unreadable) set_diagnostic(DIAG_CLASS_READ, 2, 2, kXrefModule, location);
}

bool XrefEntryInRange(const XREF_ENTRY& e) {
  return e.low >= 0 && e.low <= e.high && e.high <= kHighestAddon && e.block >= 0 &&
         e.block < address_file_block_count();
}

// The next entry of the file's current stream, as NextXrefEntry, with the
// checks above; -1 (damage noted) when the stream is damaged.
int NextCheckedXrefEntry(XREF_ENTRY* out, int location) {
  XrefReader& r = g_xref;
  const int next = NextXrefEntry(r.source, r.cursor, out);
  if (next < 0 || r.cursor.remaining < 0 || (next == 1 && !XrefEntryInRange(*out))) {
    XrefStreamDamaged(location, next < 0);
    return -1;
  }
  return next;
}

// Finds the ZIP Code's stream through its ZIP5 record and reads its length.
bool PositionXrefStream(const char* text) {
  XrefReader& r = g_xref;
  r.walking = false;
  std::memset(r.zip, 0, sizeof r.zip);
  if (text != nullptr) std::memcpy(r.zip, text, strnlen(text, 5));
  if (zip5_file_op('R', r.zip, &r.zip5) != 0) return false;
  static const std::uint8_t kNone[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  if (std::memcmp(r.zip5.xref_offset, kNone, 4) == 0) return false;
  std::uint32_t offset;
  std::memcpy(&offset, r.zip5.xref_offset, 4);
  convert_byte_order(&offset, 4, BYTE_ORDER_BIG);
  if (offset > static_cast<std::uint32_t>(INT32_MAX)) {
    set_diagnostic(DIAG_CLASS_SEEK, 2, 2, kXrefModule, 180);
    return false;
  }
  if (seek_table(r.table, static_cast<std::int32_t>(offset), 0) != 0) return false;
  r.source = XrefSource{r.table, nullptr, 0, 0, 0, {}};
  // The length counts its own two bytes.
  if (!StartXrefStream(r.source, r.cursor)) {
    XrefStreamDamaged(188, true);
    return false;
  }
  if (r.cursor.remaining < 0) {
    XrefStreamDamaged(188, false);
    return false;
  }
  return true;
}

bool XrefRecordListed(const ADDR_DETAIL& d, const char* zip, int target) {
  if ((d.flags_c & 0x80) != 0 || (d.flags_d & 0x68) != 0 || d.flags_e != 0) return false;
  if (std::strncmp(d.zip_code, zip, 5) != 0) return false;
  return d.addon_high == target || (d.addon_low != 0 && d.addon_low <= target && target <= d.addon_high);
}

int XrefAddonTarget(const char* text) {
  const std::size_t length = strnlen(text, 9);
  return length > 5 ? static_cast<int>(leading_digits_value(text + 5, length - 5)) : 0;
}

struct XrefHits {
  ADDR_DETAIL* out;
  STACK_ENTRY* positions;
  int count;
};

// Scans one block for listed records; true when 128 positions are full.
bool ScanXrefBlock(std::int32_t block, int target, XrefHits& hits) {
  ADDRESS_POSITION p{block, 0};
  ADDR_DETAIL d;
  if (address_file_op('E', &p, &d) != 0) return false;
  while (d.block == block) {
    if (XrefRecordListed(d, g_xref.zip, target)) {
      if (hits.count == 0 && hits.out != nullptr) *hits.out = d;
      if (hits.positions != nullptr) hits.positions[hits.count] = STACK_ENTRY{d.block, d.offset, {0, 0}};
      if (++hits.count == XREF_POSITIONS_MAX) return true;
    }
    p = ADDRESS_POSITION{d.block, d.offset};
    if (address_file_op('N', &p, &d) != 0) break;
  }
  return false;
}

int XrefInquiry(const char* text, ADDR_DETAIL* out, STACK_ENTRY* positions, std::int16_t* count) {
  if (count != nullptr) *count = 0;
  if (text == nullptr || !PositionXrefStream(text)) return 1;
  const int target = XrefAddonTarget(text);
  XrefHits hits{out, positions, 0};
  std::int32_t last = -1;
  XREF_ENTRY e;
  int next;
  while ((next = NextCheckedXrefEntry(&e, 240)) == 1) {
    if (e.block == last || target < e.low || target > e.high) continue;
    last = e.block;
    if (ScanXrefBlock(e.block, target, hits)) break;
  }
  if (next < 0) return 1;
  if (hits.count == 0) return 1;
  if (count != nullptr) *count = static_cast<std::int16_t>(hits.count);
  return 0;
}

bool XrefWalkSkips(const ADDR_DETAIL& d) {
  return (d.flags_c & 0x80) != 0 || (d.flags_d & 0x60) != 0 || std::strncmp(d.zip_code, g_xref.zip, 5) != 0;
}

// Reads the first record of the next new block of the walk; 1 when the
// walk is over or a read fails.
int XrefWalkNewBlock(ADDR_DETAIL* d) {
  XrefReader& r = g_xref;
  r.need_block = false;
  XREF_ENTRY e;
  do {
    if (NextCheckedXrefEntry(&e, 270) != 1) return 1;
  } while (e.block == r.last_block);
  r.last_block = e.block;
  const ADDRESS_POSITION p{e.block, 0};
  return address_file_op('E', &p, d);
}

int XrefWalkNext(ADDR_DETAIL* out, std::int16_t* count) {
  XrefReader& r = g_xref;
  if (count != nullptr) *count = 0;
  if (!r.walking) return 1;
  ADDR_DETAIL d;
  int failed = r.need_block ? XrefWalkNewBlock(&d) : address_file_op('N', &r.last_position, &d);
  while (failed == 0) {
    if (d.block != r.last_block) {
      failed = XrefWalkNewBlock(&d);
      continue;
    }
    r.last_position = ADDRESS_POSITION{d.block, d.offset};
    if (!XrefWalkSkips(d)) {
      if (out != nullptr) *out = d;
      if (count != nullptr) *count = 1;
      return 0;
    }
    failed = address_file_op('N', &r.last_position, &d);
  }
  r.walking = false;
  return 1;
}

int XrefWalkStart(const char* text, ADDR_DETAIL* out, std::int16_t* count) {
  if (count != nullptr) *count = 0;
  if (text == nullptr || !PositionXrefStream(text)) return 1;
  g_xref.walking = true;
  g_xref.need_block = true;
  g_xref.last_block = -1;
  return XrefWalkNext(out, count);
}

void NoteXrefOffset(const ZIP5_DETAIL& record, void* context) {
  auto* highest = static_cast<std::int64_t*>(context);
  const std::uint8_t* b = record.xref_offset;
  const std::uint32_t offset = static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
                               static_cast<std::uint32_t>(b[2]) << 8 | b[3];
  if (offset != 0xFFFFFFFFu && offset > *highest) *highest = offset;
}

// The highest stream offset that the ZIP5 file's records give, or -1 when
// none gives one (or the ZIP5 file is not open).
std::int64_t HighestXrefOffset() {
  std::int64_t highest = -1;
  zip5_visit_records(&NoteXrefOffset, &highest);
  return highest;
}

// Every stream the ZIP5 file points at must lie whole in the file: a cut
// file would otherwise answer as if the ZIP Codes at its end had no
// records. The streams follow one another, so the one at the highest
// offset ends last.
bool XrefStreamsFit(LOGICAL_FILE* table) {
  const std::int64_t highest = HighestXrefOffset();
  if (highest < 0) return true;
  const std::int64_t size = table->multipart != nullptr ? table->multipart->total_size : 0;
  std::uint8_t length[2];
  std::uint16_t count = sizeof length;
  if (highest + 2 > size || seek_table(table, static_cast<std::int32_t>(highest), 0) != 0 ||
      read_table(table, length, &count) != 0 || count != sizeof length) {
    return false;
  }
  return highest + ((length[0] << 8) | length[1]) <= size;
}

int OpenXrefFile() {
  close_reader_table(&g_xref.table);
  g_xref.walking = false;
  if (open_table(&g_xref.table, "ZXREFDTL", "R") != 0) return 1;
  if (XrefStreamsFit(g_xref.table)) return 0;
  refuse_damaged_file(FILE_ZXREFDTL_DAT, "zxrefdtl.dat ends before a stream that zip5fle.dat points at", kXrefModule,
                      60);
  close_reader_table(&g_xref.table);
  return 1;
}

int CloseXrefFile() {
  g_xref.walking = false;
  return close_reader_table(&g_xref.table);
}

}  // namespace

int xref_file_op(int operation, const char* text, ADDR_DETAIL* out, STACK_ENTRY* positions, std::int16_t* count) {
  switch (operation & 0xFF) {
    case 'O':
      return OpenXrefFile();
    case 'C':
      return CloseXrefFile();
    case 'R':
      return XrefInquiry(text, out, positions, count);
    case 16:
      return XrefWalkStart(text, out, count);
    case 17:
      return XrefWalkNext(out, count);
    default:
      set_diagnostic(DIAG_CLASS_ASSERTION, 1, 2, kXrefModule, 296);
      return 1;
  }
}

int decode_xref_stream(const std::uint8_t* bytes, std::size_t size, XREF_ENTRY* out, int max) {
  XrefSource source{nullptr, bytes, size, 0, size, {}};
  XrefCursor cursor{};
  if (bytes == nullptr || !StartXrefStream(source, cursor)) return -1;
  int n = 0;
  XREF_ENTRY e;
  int next;
  while ((next = NextXrefEntry(source, cursor, &e)) == 1) {
    if (n < max && out != nullptr) out[n] = e;
    ++n;
  }
  if (next < 0) return -1;
  return n < max ? n : max;
}

}  // namespace zemmitt
