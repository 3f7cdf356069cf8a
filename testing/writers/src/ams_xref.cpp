/*
 * Encodes cross-reference streams, which list add-on ranges by address block, and joins them into
 * one file with an offset per stream. Codes are relative to a running state, the current block and
 * the last high add-on, which AmsXrefStreamBytes carries from entry to entry. For each code a kind
 * is chosen, or taken from the entry, and the writer then checks that the values fit it. The top
 * nibble of a code's first byte tells its kind.
 */
#include "testing/ams_xref.h"

#include <stdexcept>
#include <string>

#include "testing/bytes.h"

namespace testkit {

namespace {

constexpr int kXrefLimit14 = 16384;

void XrefRefuse(const std::string& what) { throw std::invalid_argument("cross-reference code: " + what); }

// Picks the shortest form: one byte for steps up to 31, two for steps below 4096, and otherwise
// three with the absolute block. A backward step always needs the absolute form.
int XrefBlockKind(const AmsXrefEntry& e, std::uint32_t current) {
  const std::int64_t delta = static_cast<std::int64_t>(e.block) - current;
  if (e.blockKind >= 0) return e.blockKind;
  if (delta >= 0 && delta <= 31) return delta < 16 ? 2 : 3;
  if (delta >= 0 && delta < 4096) return 1;
  return 0;
}

void WriteXrefBlock(ByteWriter& out, const AmsXrefEntry& e, std::uint32_t current) {
  const int kind = XrefBlockKind(e, current);
  const std::int64_t delta = static_cast<std::int64_t>(e.block) - current;
  switch (kind) {
    case 0:
      // The limit keeps the top nibble 0, which marks this kind.
      if (e.block >= (1u << 20)) XrefRefuse("block beyond 20 bits");
      out.U8(static_cast<std::uint8_t>(e.block >> 16)).U8(static_cast<std::uint8_t>(e.block >> 8)).U8(
          static_cast<std::uint8_t>(e.block));
      return;
    case 1:
      if (delta < 0 || delta >= 4096) XrefRefuse("block step beyond 12 bits");
      out.U8(static_cast<std::uint8_t>(0x10 | (delta >> 8))).U8(static_cast<std::uint8_t>(delta));
      return;
    case 2:
    case 3:
      if (delta < (kind - 2) * 16 || delta > (kind - 2) * 16 + 15) XrefRefuse("block step outside its nibble");
      // Going from block 5 to 25 is a step of 20, written as 0x34. The top nibble 3 is the kind.
      out.U8(static_cast<std::uint8_t>(0x20 + delta));
      return;
    default:
      XrefRefuse("block kind " + std::to_string(kind));
  }
}

// The tests run from one-byte to four-byte codes, so the first match is the shortest. After high
// 100, the single add-on 120 is 20 up and gets kind 9.
int XrefRangeKind(const AmsXrefEntry& e, int high) {
  if (e.kind >= 0) return e.kind;
  const int up = e.high - high;
  const int fromHigh = e.low - high;
  const int width = e.high - e.low;
  if (e.low == e.high && up >= 0 && up <= 63) return 8 + up / 16;
  if (e.low == e.high && e.high >= 0 && e.high < kXrefLimit14) return 4 + (e.high >> 8) / 16;
  if (fromHigh >= 0 && fromHigh <= 63 && width >= 0 && width <= 63) return 12;
  if (fromHigh >= 0 && fromHigh <= 63 && e.high >= 0 && e.high < kXrefLimit14) return 13;
  if (e.low >= 0 && e.low < kXrefLimit14 && width >= 0 && width <= 63) return 14;
  return 15;
}

bool XrefIn(int value, int limit) { return value >= 0 && value < limit; }

void WriteXrefRange(ByteWriter& out, const AmsXrefEntry& e, int high) {
  const int kind = XrefRangeKind(e, high);
  const int fromHigh = e.low - high;
  const int width = e.high - e.low;
  auto u8 = [&out](std::uint32_t v) { out.U8(static_cast<std::uint8_t>(v)); };
  if (kind >= 4 && kind <= 7) {
    // A given kind must equal the top nibble that the value itself produces: 5000 is 0x1388, coded
    // 53 88, so just kind 5 fits.
    if (e.low != e.high || !XrefIn(e.high, kXrefLimit14) || (e.high >> 8) + 0x40 >= (kind + 1) * 16 ||
        (e.high >> 8) + 0x40 < kind * 16) {
      XrefRefuse("kind 4-7 codes one add-on of its nibble");
    }
    u8(0x40 | (e.high >> 8));
    u8(static_cast<std::uint32_t>(e.high));
  } else if (kind >= 8 && kind <= 11) {
    const int up = e.high - high;
    if (e.low != e.high || !XrefIn(up, 64) || 0x80 + up >= (kind + 1) * 16 || 0x80 + up < kind * 16) {
      XrefRefuse("kind 8-11 steps one add-on up");
    }
    u8(static_cast<std::uint32_t>(0x80 + up));
  } else if (kind == 12) {
    if (!XrefIn(fromHigh, 64) || !XrefIn(width, 64)) XrefRefuse("kind 12 range");
    // Six bits of step and six of width: 105-110 after high 100 gives (5 << 6) | 5 = 0x145,
    // written C1 45.
    const auto v = static_cast<std::uint32_t>((fromHigh << 6) | width);
    u8(0xC0 | (v >> 8));
    u8(v);
  } else if (kind == 13 || kind == 14) {
    // Both kinds fill 20 bits behind the kind nibble; one shortens the low end to a step, the
    // other the high end to a width.
    std::uint32_t v;
    if (kind == 13) {
      if (!XrefIn(fromHigh, 64) || !XrefIn(e.high, kXrefLimit14)) XrefRefuse("kind 13 range");
      v = (static_cast<std::uint32_t>(fromHigh) << 14) | static_cast<std::uint32_t>(e.high);
    } else {
      if (!XrefIn(e.low, kXrefLimit14) || !XrefIn(width, 64)) XrefRefuse("kind 14 range");
      v = (static_cast<std::uint32_t>(e.low) << 6) | static_cast<std::uint32_t>(width);
    }
    u8(static_cast<std::uint32_t>(kind << 4) | (v >> 16));
    u8(v >> 8);
    u8(v);
  } else if (kind == 15) {
    if (!XrefIn(e.low, kXrefLimit14) || !XrefIn(e.high, kXrefLimit14)) XrefRefuse("kind 15 range");
    // Two full 14-bit ends make 28 bits, four bytes with the nibble.
    const std::uint32_t v = (static_cast<std::uint32_t>(e.low) << 14) | static_cast<std::uint32_t>(e.high);
    u8(0xF0 | (v >> 24));
    u8(v >> 16);
    u8(v >> 8);
    u8(v);
  } else {
    XrefRefuse("range kind " + std::to_string(kind));
  }
}

}  // namespace

std::vector<std::uint8_t> AmsXrefStreamBytes(const AmsXrefStream& stream) {
  ByteWriter codes;
  std::uint32_t block = 0;
  int high = 0;
  for (const AmsXrefEntry& e : stream.entries) {
    // The stream starts at block 0, so entries there need no block code unless they ask for one.
    // Any block code resets the high add-on to 0, even when the block stays the same.
    if (e.block != block || e.blockKind >= 0) {
      WriteXrefBlock(codes, e, block);
      block = e.block;
      high = 0;
    }
    WriteXrefRange(codes, e, high);
    high = e.high;
  }
  codes.Bytes(stream.extra);
  ByteWriter out;
  // The length counts its own two bytes, so three code bytes give 5. A given lengthField is stored
  // instead, whatever the real size.
  out.U16BE(static_cast<std::uint16_t>(stream.lengthField.value_or(static_cast<int>(codes.size()) + 2)));
  out.Bytes(codes.bytes());
  return out.Take();
}

AmsXrefFile WriteAmsXrefFile(const std::vector<AmsXrefStream>& streams) {
  AmsXrefFile file;
  ByteWriter out;
  // The leading byte keeps any stream from starting at offset 0.
  out.U8(0);
  for (const AmsXrefStream& s : streams) {
    file.offsets.push_back(static_cast<std::uint32_t>(out.size()));
    out.Bytes(AmsXrefStreamBytes(s));
  }
  file.data = out.Take();
  return file;
}

}  // namespace testkit
