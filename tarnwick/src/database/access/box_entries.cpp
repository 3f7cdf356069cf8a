/*
 * Reads the fixed-size entries of the PO Box and rural-route index images and finds the optional
 * fields of packed box entries. The index readers work out an entry's place from the ZIP Code or
 * SCF number, ask ImageAt for it and put its little-endian bytes together. The entry helpers get a
 * bare pointer without a length and step over fields as flag bits tell, so the caller must pass a
 * complete entry.
 */
#include "database/access/box_entries.h"

#include "database/access/image_reads.h"
#include "database/open/block_caches.h"

namespace {

// The entries run up to ZIP 99999 at 14 + 12 * 99999 = 1200002 and end at 1200014, where the SCF
// entries begin.
constexpr std::uint64_t kPoBoxZipEntries = 14;
constexpr std::uint64_t kPoBoxZipEntryBytes = 12;
// In the same way these end at 18 + 8 * 100000 = 800018, the start of the rural-route SCF entries.
constexpr std::uint64_t kRouteZipEntries = 18;
constexpr std::uint64_t kRouteZipEntryBytes = 8;
constexpr std::uint64_t kRouteEntryRecordBytes = 13;

bool IsIndexedZip(std::int32_t zip) { return zip >= 1 && zip <= 99999; }

}  // namespace

// A count of 5 takes 4 + 30 = 34 bits, so 5 bytes. The answer 0 stands for a count outside 1 to
// 10, and callers that need the place behind the text turn it into null.
std::int32_t CountedTextLength(const std::uint8_t* text) {
  const int n = text[0] >> 4;
  return n >= 1 && n <= 10 ? (4 + 6 * n + 7) / 8 : 0;
}

const std::uint8_t* GetBoxEntryFirstText(const std::uint8_t* entry) {
  return (entry[2] & 0x01) != 0 ? entry + 3 : nullptr;
}

// Bit 0x40 of the first byte puts two more bytes before the text, which then starts at +5 instead
// of +3.
const std::uint8_t* GetPoBoxEntryText(const std::uint8_t* entry) { return entry + 3 + ((entry[0] & 0x40) != 0 ? 2 : 0); }

// The field follows the entry's text. With bit 0x20 clear that text is a fixed two bytes; with it
// set its length comes from its count, and a count out of range gives null.
const std::uint8_t* GetRecordTextField(const std::uint8_t* entry) {
  const std::uint8_t* text = GetPoBoxEntryText(entry);
  if ((entry[0] & 0x20) == 0) return text + 2;
  const std::int32_t length = CountedTextLength(text);
  return length == 0 ? nullptr : text + length;
}

// Each field's place depends on the ones before it, so the flags must be taken in this order.
// Flags 0x07 with counts 5 and 2 give 3 + 5 + 2 + 2 = 12 bytes.
const std::uint8_t* BoxEntries::GetBoxEntryEnd(const std::uint8_t* entry, std::uint8_t flags) {
  const std::uint8_t* end = entry + 3;
  if ((flags & 0x01) != 0) end += CountedTextLength(end);
  if ((flags & 0x02) != 0) end += CountedTextLength(end);
  if ((flags & 0x04) != 0) end += 2;
  return end;
}

// Without a second text the first one answers, or null when that is absent too.
const std::uint8_t* BoxEntries::GetBoxEntrySecondText(const std::uint8_t* entry) {
  if ((entry[2] & 0x02) == 0) return GetBoxEntryFirstText(entry);
  const std::int32_t first = CountedTextLength(entry + 3);
  return first == 0 ? nullptr : entry + 3 + first;
}

bool BoxEntries::GetBoxEntryFlag20(const std::uint8_t* entry) { return (entry[2] & 0x20) != 0; }

// The number is big-endian: bytes 0x01 0x2C give 300. 0 also means the entry carries none.
std::int32_t BoxEntries::GetBoxEntryNumber(const std::uint8_t* entry) {
  return (entry[2] & 0x40) != 0 ? entry[3] << 8 | entry[4] : 0;
}

bool BoxEntries::GetPoBoxEntryFlag8(const std::uint8_t* entry) { return (entry[0] & 0x08) != 0; }

// Reads backwards, so the entry must lie at least 16 bytes into its data.
const std::uint8_t* BoxEntries::GetEntryHeader(const std::uint8_t* entry) { return entry - 16; }

std::uint16_t BoxEntries::GetEntryPrefixWord(const std::uint8_t* entry) {
  return static_cast<std::uint16_t>(entry[-2] | entry[-1] << 8);
}

const std::uint8_t* BoxEntries::GetPoBoxZipIndexEntry(std::int32_t zip, std::int32_t* second, std::int32_t* low,
                                                      std::int32_t* middle, std::int32_t* high, std::int32_t* groups) {
  // The outs are cleared before the first return, so a caller that ignores the null answer still
  // sees zeros.
  std::int32_t* outs[] = {second, low, middle, high, groups};
  for (std::int32_t* out : outs)
    if (out != nullptr) *out = 0;
  if (!IsIndexedZip(zip)) return nullptr;
  const FileImage& ndx = directoryData.pobNdx;
  const std::uint8_t* e = ImageAt(ndx, kPoBoxZipEntries + kPoBoxZipEntryBytes * static_cast<std::uint32_t>(zip), kPoBoxZipEntryBytes);
  if (e == nullptr) return nullptr;
  // The word 0x1234 gives low 4, middle 3 and high 18.
  const std::uint32_t packed = static_cast<std::uint32_t>(e[8] | e[9] << 8);
  if (second != nullptr) *second = static_cast<std::int32_t>(e[4] | e[5] << 8 | e[6] << 16 | static_cast<std::uint32_t>(e[7]) << 24);
  if (low != nullptr) *low = static_cast<std::int32_t>(packed & 0x0F);
  if (middle != nullptr) *middle = static_cast<std::int32_t>((packed >> 4) & 0x0F);
  if (high != nullptr) *high = static_cast<std::int32_t>(packed >> 8);
  if (groups != nullptr) *groups = e[10] | e[11] << 8;
  return e;
}

std::int32_t BoxEntries::GetPoBoxIndexNibble(std::int32_t zip) {
  std::int32_t nibble = 0;
  GetPoBoxZipIndexEntry(zip, nullptr, nullptr, &nibble, nullptr, nullptr);
  return nibble;
}

// 11 needs both a byte of 5 or more at 24 of the out index and bit 0x80 in the route's third byte;
// a missing index byte gives 12.
std::int32_t BoxEntries::GetRouteKind(const std::uint8_t* routes, std::int32_t i) {
  const std::uint8_t* route = routes + kRouteEntryRecordBytes * static_cast<std::size_t>(i);
  const std::uint8_t* header = ImageAt(directoryData.outNdx, 24, 1);
  return header != nullptr && *header >= 5 && (route[2] & 0x80) != 0 ? 11 : 12;
}

std::uint32_t GetRuralRouteZipIndexEntry(std::int32_t zip, std::int32_t* length) {
  if (length != nullptr) *length = 0;
  if (!IsIndexedZip(zip)) return 0;
  const std::uint8_t* e =
      ImageAt(directoryData.rrtNdx, kRouteZipEntries + kRouteZipEntryBytes * static_cast<std::uint32_t>(zip), kRouteZipEntryBytes);
  if (e == nullptr) return 0;
  if (length != nullptr) *length = e[4] | e[5] << 8;
  return static_cast<std::uint32_t>(e[0] | e[1] << 8 | e[2] << 16 | static_cast<std::uint32_t>(e[3]) << 24);
}

// The outs are filled from the block even when the answer is null. SCF 501 has its entry at
// 1200014 + 19 * 501 = 1209533.
const std::uint8_t* GetPoBoxScfIndexEntry(std::int32_t scf, std::uint32_t* offset, std::uint32_t* size) {
  const ScfBlock block = PoBoxScfBlock(scf);
  if (offset != nullptr) *offset = block.offset;
  if (size != nullptr) *size = block.size;
  return scf < 0 || scf > 999 ? nullptr : ImageAt(directoryData.pobNdx, 1200014ull + 19ull * static_cast<std::uint32_t>(scf), 19);
}

const std::uint8_t* GetRuralRouteScfIndexEntry(std::int32_t scf, std::uint32_t* offset, std::uint32_t* size,
                                               std::uint32_t* sizeAgain) {
  const ScfBlock block = RuralRouteScfBlock(scf);
  if (offset != nullptr) *offset = block.offset;
  if (size != nullptr) *size = block.size;
  if (sizeAgain != nullptr) *sizeAgain = block.size;
  return scf < 0 || scf > 999 ? nullptr : ImageAt(directoryData.rrtNdx, 800018ull + 19ull * static_cast<std::uint32_t>(scf), 19);
}
