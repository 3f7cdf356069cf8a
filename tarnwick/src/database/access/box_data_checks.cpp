/*
 * Tests the ZIP Code entries of each box index, then its SCF blocks, against the data file they
 * point into, and answers the first mismatch as a sentence or an empty string when there is none.
 * Both public functions take the same course: an index reader gives offset and length, the range
 * is tested in 64 bits, a span is cut from the data image, and the record's own ZIP text and
 * lengths are read from that span. Each test relies on the ones before it, so their order matters.
 */
#include "database/access/box_data_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "database/access/box_entries.h"
#include "database/access/directory_words.h"
#include "database/open/ams_database.h"
#include "database/open/block_caches.h"
#include "database/open/directory_data.h"
#include "platform/byteorder.h"

namespace {

constexpr std::int32_t kBoxDataFirstZip = 1;
constexpr std::int32_t kBoxDataLastZip = 99999;
constexpr std::size_t kBoxDataZipTextAt = 3;
constexpr std::size_t kBoxDataZipTextLength = 5;
// A PO Box record: its head and the body length the head gives.
constexpr std::size_t kBoxDataBoxRecordHead = 28;
// The length is a 32-bit word at 18 to 21, inside the 28-byte head, so a record that holds its
// head can be asked for it.
constexpr std::size_t kBoxDataBoxBodyLengthAt = 18;
// A rural-route record: its head, the route table's offset and count, and
// each 13-byte route's box count and the offset of its box entries.
constexpr std::size_t kBoxDataRouteRecordHead = 29;
constexpr std::size_t kBoxDataRouteTableAt = 8;
constexpr std::size_t kBoxDataRouteCountAt = 12;
constexpr std::size_t kBoxDataRouteBytes = 13;
constexpr std::size_t kBoxDataRouteBoxCountAt = 4;
constexpr std::size_t kBoxDataRouteBoxesAt = 6;
// With the entry size below this gives the entry of ZIP 501 at 18 + 8 * 501 = 4026, the place
// GetRuralRouteZipIndexEntry reads too; the two must stay in step.
constexpr std::uint64_t kBoxDataRouteZipEntries = 18;
constexpr std::uint64_t kBoxDataRouteZipEntryBytes = 8;

// Pads with zeros, since the records carry five digits: 501 becomes "00501".
std::string ZipText(std::int32_t zip) {
  char text[8];
  std::snprintf(text, sizeof text, "%05d", zip);
  return text;
}

// The size is tested first, so the compare stays within a record shorter than 8 bytes.
bool HoldsZip(std::span<const std::uint8_t> record, std::int32_t zip) {
  return record.size() >= kBoxDataZipTextAt + kBoxDataZipTextLength &&
         std::memcmp(record.data() + kBoxDataZipTextAt, ZipText(zip).data(), kBoxDataZipTextLength) == 0;
}

// The files of one kind, as the texts name them.
struct BoxFiles {
  const char* index;
  const char* data;
};
constexpr BoxFiles kPoBoxFiles{"pob.ndx", "pob.bin"};
constexpr BoxFiles kRouteFiles{"rrt.ndx", "rrt.bin"};

// The block reader comes in as a function, which lets both files share the loop. A block of size 0
// passes whatever its offset. The sum is taken in 64 bits because in 32 bits an offset of
// 4294967290 with size 10 would wrap to 4 and pass.
std::string ScfBlocksProblem(ScfBlock (*block)(int), std::size_t fileSize, const BoxFiles& files) {
  for (int scf = 0; scf < kScfCount; ++scf) {
    const ScfBlock b = block(scf);
    if (b.size != 0 && std::uint64_t{b.offset} + b.size > fileSize) {
      return std::string("The ") + files.index + " block of SCF " + std::to_string(scf) + " runs past the end of " +
             files.data;
    }
  }
  return {};
}

std::string EntryText(const BoxFiles& files, std::int32_t zip) {
  return std::string("The ") + files.index + " entry of ZIP Code " + ZipText(zip) + " ";
}

// Answers the tail of a sentence, which RuralRouteDataProblem puts behind the name of the ZIP's
// entry.
std::string RouteRecordProblem(std::span<const std::uint8_t> record) {
  // A record shorter than the head of a route table holds no routes.
  if (record.size() < kBoxDataRouteRecordHead) return {};
  const std::size_t first = platform::LoadU16LE(record.data() + kBoxDataRouteTableAt);
  const std::size_t count = platform::LoadU16LE(record.data() + kBoxDataRouteCountAt);
  // The offset is held against the record before the subtraction, which would wrap otherwise.
  // Dividing the room left gives the most routes that fit: 100 bytes with the table at 29 leave
  // 71, so 5 routes pass and 6 do not.
  if (first < kBoxDataRouteRecordHead || first > record.size() || count > (record.size() - first) / kBoxDataRouteBytes) {
    return "a route table outside its record";
  }
  const std::size_t tableEnd = first + count * kBoxDataRouteBytes;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* route = record.data() + first + i * kBoxDataRouteBytes;
    // The box count is big-endian although the offsets are little-endian. A route without boxes is
    // passed over, so its box offset may hold anything.
    if (platform::LoadU16BE(route + kBoxDataRouteBoxCountAt) == 0) continue;
    const std::size_t boxes = platform::LoadU16LE(route + kBoxDataRouteBoxesAt);
    // The offset counts from the start of the record. With 5 routes from 29 the table ends at 94,
    // so in a record of 100 bytes 94 to 99 pass.
    if (boxes < tableEnd || boxes >= record.size()) return "a route whose boxes lie outside its record";
  }
  return {};
}

}  // namespace

std::string PoBoxDataProblem() {
  const std::span<const std::uint8_t> bin = directoryData.pobBin.View();
  for (std::int32_t zip = kBoxDataFirstZip; zip <= kBoxDataLastZip; ++zip) {
    std::int32_t size = 0;
    const std::uint8_t* entry = BoxEntries::GetPoBoxZipIndexEntry(zip, &size, nullptr, nullptr, nullptr, nullptr);
    const std::uint32_t offset = entry == nullptr ? 0 : platform::LoadU32LE(entry);
    // Offset 0 marks a ZIP Code without PO Box data; a null entry is turned into 0 above and takes
    // the same way out.
    if (offset == 0) continue;
    const std::string which = EntryText(kPoBoxFiles, zip);
    const auto length = static_cast<std::uint32_t>(size);
    if (std::uint64_t{offset} + length > bin.size()) return which + "runs past the end of pob.bin";
    const std::span<const std::uint8_t> record = bin.subspan(offset, length);
    // This test must come before the next one, which reads inside the head and subtracts the
    // head's 28 bytes from an unsigned size.
    if (record.size() < kBoxDataBoxRecordHead || !HoldsZip(record, zip)) {
      return which + "points at a record of another ZIP Code in pob.bin";
    }
    if (platform::LoadU32LE(record.data() + kBoxDataBoxBodyLengthAt) > record.size() - kBoxDataBoxRecordHead) {
      return which + "gives its pob.bin record less than its length";
    }
  }
  return ScfBlocksProblem(&PoBoxScfBlock, bin.size(), kPoBoxFiles);
}

std::string RuralRouteDataProblem() {
  const std::span<const std::uint8_t> bin = directoryData.rrtBin.View();
  for (std::int32_t zip = kBoxDataFirstZip; zip <= kBoxDataLastZip; ++zip) {
    std::int32_t length = 0;
    const std::uint32_t offset = GetRuralRouteZipIndexEntry(zip, &length);
    // The lookups read a 32-bit length in little-endian directories.
    if (LittleEndianDirectoryWords()) {
      // The index reader gives just the low 16 bits of the length, so the whole word at +4 of the
      // entry is read again here.
      length = static_cast<std::int32_t>(
          ReadLittleEndian(directoryData.rrtNdx.View(), kBoxDataRouteZipEntries + kBoxDataRouteZipEntryBytes * static_cast<std::uint32_t>(zip) + 4, 4));
    }
    // Here the length marks an empty entry, not the offset as with PO Boxes: offset 0 with a
    // length is still checked.
    if (length == 0) continue;
    const std::string which = EntryText(kRouteFiles, zip);
    if (std::uint64_t{offset} + static_cast<std::uint32_t>(length) > bin.size()) {
      return which + "runs past the end of rrt.bin";
    }
    const std::span<const std::uint8_t> record = bin.subspan(offset, static_cast<std::size_t>(length));
    if (!HoldsZip(record, zip)) return which + "points at a record of another ZIP Code in rrt.bin";
    if (std::string problem = RouteRecordProblem(record); !problem.empty()) {
      return which + "points at an rrt.bin record with " + problem;
    }
  }
  return ScfBlocksProblem(&RuralRouteScfBlock, bin.size(), kRouteFiles);
}
