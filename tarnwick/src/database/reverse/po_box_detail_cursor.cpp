/*
 * Decodes packed PO Box groups into text entries by walking offsets over a borrowed span. Next
 * moves to the following group when the current one is used up, has StartGroup read the head and
 * place entryAt_ at the first entry, then has DecodeEntry decode at entryAt_ and move it on. The
 * group's code is unpacked once and copied into its entries. A failed bounds check sets damaged_,
 * which stops later calls until Reset. The box_cursor helpers also serve the rural route cursor.
 */
#include "database/reverse/po_box_detail_cursor.h"

#include <algorithm>
#include <cstdio>

#include "database/access/six_bit_code.h"
#include "database/reverse/zip4_walk_bytes.h"

namespace po_box_layout {

constexpr std::size_t kGroupHead = 28;
constexpr std::size_t kFirstEntryField = 8;
constexpr std::size_t kEntryCountField = 10;
constexpr std::size_t kGroupCodeField = 12;
constexpr std::size_t kEntryBytesField = 18;
constexpr std::size_t kPackedCodeBytes = 5;
constexpr std::size_t kLongestCountedText = 10;
constexpr std::int32_t kFirstAlignedFormat = 4;
constexpr std::int32_t kLastAlignedFormat = 63;

constexpr std::uint8_t kAddOnFollowsBox = 0x80;
constexpr std::uint8_t kExplicitAddOnHigh = 0x40;
constexpr std::uint8_t kBoxHigh = 0x20;
constexpr std::uint8_t kMarked = 0x08;

using zip4walk::Little16;
using zip4walk::Big16;
using zip4walk::Little32;

// The value of the leading decimal digits of a text (0 without any).
long LeadingNumber(const std::string& text) {
  long value = 0;
  for (const char c : text) {
    // The limit stops the number after nine significant digits, at most 999999999, so it fits a
    // 32-bit long.
    if (c < '0' || c > '9' || value > 99999999) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The value of a BCD word read as its four decimal digits.
long BcdValue(std::uint16_t bcd) {
  long value = 0;
  // Takes the nibbles from the top down: 0x1234 becomes the ordinary number 1234, which box counts
  // can be added to.
  for (int shift = 12; shift >= 0; shift -= 4) value = value * 10 + ((bcd >> shift) & 0x0F);
  return value;
}

}  // namespace po_box_layout

namespace box_cursor {

std::size_t CountedTextBytes(std::uint8_t first) {
  const std::size_t count = std::min<std::size_t>(first >> 4, po_box_layout::kLongestCountedText);
  // A four-bit count and six bits a character, rounded up to whole bytes: a count of 3 needs 22
  // bits, so 3 bytes, and 10 needs 64 bits, so 8.
  return count == 0 ? 1 : (4 + 6 * count + 7) / 8;
}

bool ReadCountedText(std::span<const std::uint8_t> bytes, std::string& text, std::size_t& used) {
  text.clear();
  // On this failure text is left empty and used unchanged.
  if (bytes.empty() || CountedTextBytes(bytes[0]) > bytes.size()) return false;
  char decoded[po_box_layout::kLongestCountedText + 1];
  DecodeCountedText(decoded, bytes.data(), bytes.size());
  text = decoded;
  used = CountedTextBytes(bytes[0]);
  return true;
}

void UnpackCode(const std::uint8_t* packed, std::string& text, std::string& key) {
  char characters[6];
  UnpackSixBitCodes(characters, packed);
  text.assign(characters, sizeof characters);
  key.clear();
  for (std::size_t i = 0; i < po_box_layout::kPackedCodeBytes && packed[i] != 0; ++i) key += static_cast<char>(packed[i]);
}

std::string AddOnDigits(std::uint16_t bcd) {
  char text[8];
  // BCD digits read the same in hexadecimal, so 0x0012 gives 0012 with its leading zeros.
  std::snprintf(text, sizeof text, "%4.4x", bcd);
  return text;
}

}  // namespace box_cursor

void PoBoxDetailCursor::Reset(std::span<const std::uint8_t> data, std::int32_t groups, std::int32_t format) {
  data_ = data;
  aligned_ = format >= po_box_layout::kFirstAlignedFormat && format <= po_box_layout::kLastAlignedFormat;
  groupAt_ = entryAt_ = groupEnd_ = 0;
  groupCount_ = data.empty() ? 0 : groups;
  groupIndex_ = entryIndex_ = entryCount_ = 0;
  entryBytes_ = 0;
  codeText_.clear();
  key_.clear();
  damaged_ = false;
}

bool PoBoxDetailCursor::Next(PoBoxDetailEntry& out) {
  if (damaged_ || groupIndex_ >= groupCount_) return false;
  // entryIndex_ is 0 while a group is still unopened; without that test the initial 0 of 0 entries
  // would count as finished and the first group would be skipped.
  if (entryIndex_ != 0 && entryIndex_ >= entryCount_) {
    ++groupIndex_;
    std::size_t next = groupAt_ + po_box_layout::kGroupHead + entryBytes_;
    // Rounds up from the start of the data: a group at 0 with 17 entry bytes ends at 45, and the
    // next starts at 48.
    if (aligned_) next = (next + 3) / 4 * 4;
    groupAt_ = next;
    if (groupIndex_ >= groupCount_) return false;
    entryIndex_ = 0;
  }
  out.newGroup = entryIndex_ == 0;
  if (out.newGroup && !StartGroup()) return false;
  out.codeText = codeText_;
  out.key = key_;
  if (!DecodeEntry(out)) return false;
  ++entryIndex_;
  return true;
}

bool PoBoxDetailCursor::StartGroup() {
  // The head and the entry data must lie in the data, the first entry
  // within the group, and a group holds at least one entry.
  if (groupAt_ > data_.size() || data_.size() - groupAt_ < po_box_layout::kGroupHead) return Damaged();
  const std::uint8_t* head = data_.data() + groupAt_;
  entryBytes_ = po_box_layout::Little32(head + po_box_layout::kEntryBytesField);
  entryCount_ = po_box_layout::Little16(head + po_box_layout::kEntryCountField);
  const std::size_t first = po_box_layout::Little16(head + po_box_layout::kFirstEntryField);
  if (entryBytes_ > data_.size() - groupAt_ - po_box_layout::kGroupHead || entryCount_ == 0) return Damaged();
  groupEnd_ = groupAt_ + po_box_layout::kGroupHead + entryBytes_;
  if (first >= groupEnd_ - groupAt_) return Damaged();
  // The stored offset counts from the group's start, head included: 28 in a group at 48 gives 76.
  entryAt_ = groupAt_ + first;
  box_cursor::UnpackCode(head + po_box_layout::kGroupCodeField, codeText_, key_);
  return true;
}

bool PoBoxDetailCursor::DecodeEntry(PoBoxDetailEntry& out) {
  // Ending the span at the group's end makes a text that runs into the next group count as damage.
  const std::span<const std::uint8_t> entry = data_.subspan(entryAt_, groupEnd_ - entryAt_);
  const std::uint8_t flags = entry.empty() ? 0 : entry[0];
  const std::size_t head = (flags & po_box_layout::kExplicitAddOnHigh) != 0 ? 5 : 3;
  if (entry.size() < head) return Damaged();
  const std::uint16_t addOn = po_box_layout::Big16(entry.data() + 1);
  std::size_t at = head, used = 0;
  if (!box_cursor::ReadCountedText(entry.subspan(at), out.boxLow, used)) return Damaged();
  at += used;
  out.boxHigh.clear();
  if ((flags & po_box_layout::kBoxHigh) != 0) {
    if (!box_cursor::ReadCountedText(entry.subspan(at), out.boxHigh, used)) return Damaged();
    at += used;
  }
  // An explicit high add-on is read as a binary number; otherwise the low one stands in, through
  // its BCD digits.
  long high = (flags & po_box_layout::kExplicitAddOnHigh) != 0 ? po_box_layout::Big16(entry.data() + 3) : po_box_layout::BcdValue(addOn);
  // When the add-on follows the box, the high add-on grows by the width of the box range: low
  // add-on 1001 with boxes 1 to 25 gives 1001 + 25 - 1 = 1025.
  if ((flags & po_box_layout::kBoxHigh) != 0 && (flags & po_box_layout::kAddOnFollowsBox) != 0)
    high += po_box_layout::LeadingNumber(out.boxHigh) - po_box_layout::LeadingNumber(out.boxLow);
  char text[24];
  std::snprintf(text, sizeof text, "%4.4ld", high);
  out.addOnLow = box_cursor::AddOnDigits(addOn);
  out.addOnHigh = text;
  out.addOnLetter = (flags & po_box_layout::kAddOnFollowsBox) != 0 ? 'Y' : 'N';
  out.marker = (flags & po_box_layout::kMarked) != 0 ? 'Y' : ' ';
  entryAt_ += at;
  return true;
}
