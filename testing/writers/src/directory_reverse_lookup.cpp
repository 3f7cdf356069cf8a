// What the reverse lookup reads beyond the street data: the reverse index
// entries laid out into location blocks, PO Box and route box entries, the
// last-line and route fields of their records, and out/scfst.ndx.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "directory_parts.h"
#include "testing/bytes.h"
#include "testing/tarnwick_directory.h"

namespace testkit {

namespace {

constexpr int kFourByteFormat = 5;
constexpr std::uint32_t kFiveByteBlock = 1000000;
constexpr std::size_t kPrefixes = 1000;
constexpr std::uint8_t kNoState = 255;

struct PlacedEntry {
  std::uint32_t key = 0;
  ByteVector bytes{};
};

PlacedEntry FourByteEntry(const ReverseIndexEntry& e) {
  const std::uint32_t key = e.zip4 & 0xFFF;
  // From the low end, the word holds 12 bits of key, 12 of ordinal, 6 of district and 2 of kind.
  // The masks keep an oversized value from spilling into its neighbour.
  const std::uint32_t word = key | (e.ordinal & 0xFFFu) << 12 | (e.district & 0x3Fu) << 24 |
                             static_cast<std::uint32_t>(e.kind & 0x3) << 30;
  return {key, ByteWriter().U32LE(word).Take()};
}

PlacedEntry FiveByteEntry(const ReverseIndexEntry& e) {
  const std::uint32_t key = e.zip4 % kFiveByteBlock;
  // A key below 1000000 fits in 20 bits, which leaves 12 for the ordinal; district and kind move
  // to the fifth byte.
  const std::uint32_t word = key | (e.ordinal & 0xFFFu) << 20;
  const auto fifth = static_cast<std::uint8_t>((e.district & 0x3F) | (e.kind & 0x3) << 6);
  return {key, ByteWriter().U32LE(word).U8(fifth).Take()};
}

}  // namespace

std::map<std::uint32_t, ByteVector> ReverseIndexBlocks(const std::vector<ReverseIndexEntry>& entries, int format) {
  const bool fourByte = format >= kFourByteFormat;
  std::map<std::uint32_t, std::vector<PlacedEntry>> placed;
  for (const ReverseIndexEntry& e : entries) {
    // The block number and the entry's key together give back the full number. For 123456789 the
    // four-byte form has block 30140 and key 3349, the five-byte form block 123 and key 456789.
    const std::uint32_t block = fourByte ? e.zip4 >> 12 : e.zip4 / kFiveByteBlock;
    placed[block].push_back(fourByte ? FourByteEntry(e) : FiveByteEntry(e));
  }
  std::map<std::uint32_t, ByteVector> blocks;
  for (auto& [number, list] : placed) {
    // Entries are ordered by key within a block, and the stable sort keeps equal keys in the order
    // given. Blocks without entries are absent from the result.
    std::stable_sort(list.begin(), list.end(), [](const PlacedEntry& a, const PlacedEntry& b) { return a.key < b.key; });
    ByteVector& bytes = blocks[number];
    for (const PlacedEntry& p : list) bytes.insert(bytes.end(), p.bytes.begin(), p.bytes.end());
  }
  return blocks;
}

ByteVector PoBoxEntry(std::uint8_t flags, std::uint16_t lowAddOn, std::uint16_t highAddOn, const std::string& lowBox,
                      const std::string& highBox) {
  ByteWriter out;
  out.U8(flags).U16BE(lowAddOn);
  // Bit 0x40 announces the high add-on and bit 0x20 the high box. When a bit is clear, its
  // argument is ignored and nothing takes its place.
  if ((flags & 0x40) != 0) out.U16BE(highAddOn);
  out.Bytes(TarnwickCountedText(lowBox));
  if ((flags & 0x20) != 0) out.Bytes(TarnwickCountedText(highBox));
  return out.Take();
}

ByteVector RouteBoxEntry(std::uint16_t key, std::uint8_t flags, const std::vector<std::string>& texts) {
  ByteWriter out;
  out.U16BE(key).U8(flags);
  // The number of texts is not stored, so the caller must pass flags that suit the list.
  for (const std::string& text : texts) out.Bytes(TarnwickCountedText(text));
  return out.Take();
}

}  // namespace testkit

namespace testkit::directory {

namespace {

constexpr std::uint8_t kPoBoxGroupHead = 28;
constexpr std::size_t kPoBoxFirstEntryField = 8;
constexpr std::size_t kPoBoxLastLineField = 12;
constexpr std::size_t kRouteLastLineField = 8;

void PutBytes(ByteVector& to, std::size_t at, const ByteVector& bytes) {
  // This overwrites in place and never grows the vector, so the target must already reach at +
  // bytes.size().
  std::copy(bytes.begin(), bytes.end(), to.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

void AddStatePrefixFile(const DirectoryDescription& d, FileMap& files) {
  // Without any prefix states the file is left out altogether, not written full of kNoState.
  if (d.scfStates.empty()) return;
  ByteVector table(kPrefixes, kNoState);
  // Prefixes not listed keep kNoState, and one above 999 makes at() throw.
  for (const auto& [prefix, state] : d.scfStates) table.at(static_cast<std::size_t>(prefix)) = state;
  files["out/scfst.ndx"] = std::move(table);
}

void PutPoBoxLastLine(ByteVector& head, const std::string& lastLine) {
  head[kPoBoxFirstEntryField] = kPoBoxGroupHead;
  head[kPoBoxFirstEntryField + 1] = 0;
  PutBytes(head, kPoBoxLastLineField, TarnwickPackedKey(lastLine));
}

void PutRouteFields(ByteVector& record, const DirectoryRoute& route) {
  record[0] = static_cast<std::uint8_t>(route.routeLevel);
  record[1] = static_cast<std::uint8_t>(route.routeLevel >> 8);
  // The route number is high byte first, unlike the route-level word before it: 300 puts 0x01 here
  // and 0x2C in the next byte. The OR keeps bits already set in this byte, notably the top one, so
  // the lower seven must be clear on entry.
  record[2] = static_cast<std::uint8_t>(record[2] | ((route.number >> 8) & 0x7F));
  record[3] = static_cast<std::uint8_t>(route.number);
  // Without a last line, the bytes from 8 on stay as the caller left them.
  if (route.lastLine) PutBytes(record, kRouteLastLineField, TarnwickPackedKey(*route.lastLine));
}

}  // namespace testkit::directory
