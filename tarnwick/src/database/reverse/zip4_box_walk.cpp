// The PO Box and route side of the reverse lookup: a ZIP Code's PO Box
// records and route records, copied from pob.bin and rrt.bin and walked
// from the position the reverse index entry gives.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/access/box_entries.h"
#include "database/access/image_reads.h"
#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "database/reverse/zip4_walk_bytes.h"

namespace {

// The index has a 14-byte head and one 12-byte entry per ZIP Code number, so ZIP Code 00501 is at
// 14 + 12 * 501 = 6026.
constexpr std::uint64_t kPoBoxIndexStart = 14, kPoBoxIndexEntry = 12;
constexpr std::size_t kPoBoxRecordHead = 28;
constexpr std::size_t kRouteRecord = 13;
constexpr std::size_t kRouteDataHead = 14;
constexpr std::uint8_t kOneAddOnPerBox = 0x80, kHighAddOn = 0x40, kHighBox = 0x20, kPoBoxLacs = 0x08;
constexpr std::uint8_t kRouteLowText = 0x01, kRouteHighText = 0x02, kRouteThirdText = 0x04, kRouteLacs = 0x20;
constexpr std::uint8_t kRuralRoute = 0x80;
// Directory formats in this range, both ends included, pad the PO Box records to four bytes.
constexpr int kFirstAlignedFormat = 4, kLastAlignedFormat = 63;

// A box entry as read: its flags, add-ons and texts, and its size.
struct BoxEntry {
  std::uint8_t flags = 0;
  std::uint32_t lowAddOn = 0, highAddOn = 0;
  std::string lowBox, highBox;
  std::size_t size = 0;
};

bool ReadBoxEntry(std::span<const std::uint8_t> bytes, BoxEntry& e) {
  // The head is a flag byte and a two-byte low add-on, plus two more bytes when the high add-on is
  // stored: 3 or 5 bytes. Empty input counts as 3 and fails the size test.
  const std::size_t head = 3 + ((bytes.empty() ? 0 : bytes[0]) & kHighAddOn ? 2 : 0);
  if (bytes.size() < head) return false;
  e.flags = bytes[0];
  e.lowAddOn = zip4walk::Big16(bytes.data() + 1);
  // Without a stored high add-on the entry covers the low one alone, so callers can treat both
  // cases as a range.
  e.highAddOn = (e.flags & kHighAddOn) != 0 ? zip4walk::Big16(bytes.data() + 3) : e.lowAddOn;
  std::size_t at = head;
  at += Zip4ReverseLookup::DecodeNibbleText(bytes.subspan(at), e.lowBox);
  if ((e.flags & kHighBox) != 0) at += Zip4ReverseLookup::DecodeNibbleText(bytes.subspan(at), e.highBox);
  // Entries vary in length, and this size is the only way to the next one.
  e.size = at;
  return true;
}

}  // namespace

void Zip4ReverseLookup::WalkPoBoxes(std::uint8_t district) {
  const std::uint8_t* entry = ImageAt(directoryData.pobNdx, kPoBoxIndexStart + kPoBoxIndexEntry * static_cast<std::uint64_t>(Zip()),
                                      kPoBoxIndexEntry);
  // No index entry means the ZIP Code has no boxes, which is no error; an entry whose data cannot
  // be reached is a failure.
  if (entry == nullptr) return;
  const std::uint32_t offset = zip4walk::Little32(entry), size = zip4walk::Little32(entry + 4);
  // Read as signed, so a count of 0x8000 or more turns negative and the block loop does not run.
  const auto records = static_cast<std::int16_t>(zip4walk::Little16(entry + 10));
  if (size == 0) return;
  const std::uint8_t* data = ImageAt(directoryData.pobBin, offset, size);
  if (data == nullptr) return Fail();
  const std::vector<std::uint8_t> copy(data, data + size);
  WalkPoBoxBlocks(copy, district, records);
}

void Zip4ReverseLookup::WalkPoBoxBlocks(std::span<const std::uint8_t> data, std::uint8_t district, std::int32_t records) {
  // ordinal_ counts box entries across the records of the ZIP Code. With ordinal_ 12 and records
  // of 5, 5 and 10 entries, the first two are passed whole, leaving 2, and matching starts at j =
  // 2 of the third.
  std::uint32_t skip = ordinal_;
  const std::uint32_t wanted = AddOnNumber();
  const bool aligned =
      directoryData.formatVersion >= kFirstAlignedFormat && directoryData.formatVersion <= kLastAlignedFormat;
  std::size_t at = 0;
  for (std::int32_t n = 0; n < records; ++n) {
    if (at > data.size() || data.size() - at < kPoBoxRecordHead) return Fail();
    const std::uint8_t* head = data.data() + at;
    // Applied before the skip test, so the last line is set from every record passed on the way.
    ApplyKeyLastLine(head + 12);
    const std::uint32_t count = zip4walk::Little16(head + 10);
    std::uint64_t length = zip4walk::Little32(head + 18);
    // Rounds up to a multiple of four: 30 becomes 32, and 32 stays. The 64-bit type keeps the
    // addition from wrapping.
    if (aligned) length = (length + 3) / 4 * 4;
    if (skip >= count) {
      skip -= count;
    } else {
      std::size_t p = at + zip4walk::Little16(head + 8);
      for (std::uint32_t j = 0; j < count; ++j) {
        BoxEntry e;
        // Entries before the starting position are still decoded, because their sizes are needed
        // to find the ones after them.
        if (p > data.size() || !ReadBoxEntry(data.subspan(p), e)) return Fail();
        p += e.size;
        const std::uint32_t low = BcdToBinary(e.lowAddOn);
        std::uint32_t high = BcdToBinary(e.highAddOn);
        // With one add-on per box, the add-on range is as long as the box range: boxes 101 to 110
        // with add-on 0101 at both ends give a high of 101 + 9 = 110.
        if ((e.flags & kHighBox) != 0 && (e.flags & kOneAddOnPerBox) != 0)
          high += static_cast<std::uint32_t>(std::atol(e.highBox.c_str()) - std::atol(e.lowBox.c_str()));
        if (j < skip || wanted < low || wanted > high) continue;
        current_.SetLacsIndicator((e.flags & kPoBoxLacs) != 0 ? 'Y' : ' ');
        current_.SetType("P O Box");
        current_.SetPrimaryLowText(e.lowBox);
        current_.SetPrimaryHighText((e.flags & kHighBox) != 0 ? e.highBox : e.lowBox);
        current_.SetParity('B');
        current_.SetAddonLow(static_cast<std::int32_t>(low));
        current_.SetAddonHigh(static_cast<std::int32_t>(high));
        CompleteRecord(district, 4);
        // IsEqual does not compare add-ons, so a record that differs from the last result only in
        // those is not appended.
        if (results_.empty() || !results_.back().IsEqual(current_)) results_.push_back(current_);
      }
    }
    // The next record is found from the stored length, not from where the entries ended.
    at += kPoBoxRecordHead + length;
  }
}

void Zip4ReverseLookup::WalkRuralRoutes(std::uint8_t district) {
  std::int32_t size = 0;
  const std::uint32_t offset = GetRuralRouteZipIndexEntry(Zip(), &size);
  // Only the low 16 bits count, taken as signed: 40000 becomes -25536 and no routes are walked.
  size = static_cast<std::int16_t>(size);
  if (size <= 0) return;
  const std::uint8_t* data = ImageAt(directoryData.rrtBin, offset, static_cast<std::uint64_t>(size));
  if (data == nullptr) return Fail();
  const std::vector<std::uint8_t> copy(data, data + size);
  WalkRouteRecords(copy, district);
}

void Zip4ReverseLookup::WalkRouteRecords(std::span<const std::uint8_t> data, std::uint8_t district) {
  if (data.size() < kRouteDataHead) return Fail();
  const auto first = static_cast<std::int16_t>(zip4walk::Little16(data.data() + 8));
  const auto routes = static_cast<std::int16_t>(zip4walk::Little16(data.data() + 12));
  // k runs down the position over all routes. A route uses one position for each box, and one more
  // for itself if its first word is not zero. With position 7 and a first such route of 4 boxes, k
  // becomes 7 - 4 - 1 = 2, the second box of the next route; position 5 would leave 0, the first
  // route itself.
  std::int64_t k = ordinal_;
  const std::uint8_t* chosen = nullptr;
  for (std::int32_t i = 0; i < routes && chosen == nullptr; ++i) {
    const std::int64_t at = std::int64_t{first} + std::int64_t{kRouteRecord} * i;
    // first is signed, so a negative start has to be turned away before the cast to unsigned.
    if (at < 0 || static_cast<std::uint64_t>(at) + kRouteRecord > data.size()) return Fail();
    const std::uint8_t* route = data.data() + at;
    const std::uint32_t boxes = zip4walk::Big16(route + 4);
    if (k == 0 || k <= boxes) {
      chosen = route;
      break;
    }
    k -= boxes;
    if (zip4walk::Little16(route) != 0) --k;
    if (k == 0) chosen = route;
  }
  // A position beyond the last route gives no record and is not a failure.
  if (chosen == nullptr) return;
  // After this a route whose first word is zero never has k at 0, so it goes to its boxes and is
  // not reported by itself.
  if (zip4walk::Little16(chosen) == 0) ++k;
  ApplyKeyLastLine(chosen + 8);
  current_.SetType("Rural Route");
  char name[32];
  // The top bit picks the prefix and the other 15 bits are the number: 80 0C gives RR 12, and 00
  // 0C gives HC 12.
  std::snprintf(name, sizeof name, "%s %u", (chosen[2] & kRuralRoute) != 0 ? "RR" : "HC",
                static_cast<unsigned>((chosen[2] & 0x7F) << 8 | chosen[3]));
  current_.SetPrimaryName(name);
  if (k != 0) {
    // ordinal_ changes its meaning here, from a position in the whole ZIP Code to a box number
    // within the route, counted from 1 as WalkRouteBoxes expects.
    ordinal_ = static_cast<std::uint32_t>(k);
    WalkRouteBoxes(data, district, zip4walk::Little16(chosen + 6), zip4walk::Big16(chosen + 4));
    return;
  }
  current_.SetParity(' ');
  CompleteRecord(district, 5);
}

void Zip4ReverseLookup::WalkRouteBoxes(std::span<const std::uint8_t> data, std::uint8_t district, std::uint32_t offset,
                                       std::uint32_t count) {
  std::size_t p = offset;
  // No 16-bit key equals -1, so nothing can match before the entry at ordinal_. From there on,
  // entries with the same key are reported as well.
  std::int64_t previous = -1;
  for (std::uint32_t i = 1; i <= count; ++i) {
    if (p > data.size() || data.size() - p < 3) return Fail();
    const std::uint32_t key = zip4walk::Big16(data.data() + p);
    const std::uint8_t flags = data[p + 2];
    p += 3;
    std::string low, high, third;
    if ((flags & kRouteLowText) != 0) p += DecodeNibbleText(data.subspan(p), low);
    // A decoded text may move p past the end, and subspan must not start there; the size test at
    // the top of the next turn then reports the failure.
    if ((flags & kRouteHighText) != 0) p += DecodeNibbleText(data.subspan(std::min(p, data.size())), high);
    if ((flags & kRouteThirdText) != 0) {
      p += DecodeNibbleText(data.subspan(std::min(p, data.size())), third);
      current_.SetPrimaryHighText(third);
    }
    current_.SetLacsIndicator((flags & kRouteLacs) != 0 ? 'Y' : ' ');
    if (i != ordinal_ && static_cast<std::int64_t>(key) != previous) continue;
    previous = key;
    current_.SetPrimaryLowText(low);
    current_.SetParity('B');
    current_.SetPrimaryHighText((flags & kRouteHighText) != 0 ? high : low);
    CompleteRecord(district, 5);
  }
}
