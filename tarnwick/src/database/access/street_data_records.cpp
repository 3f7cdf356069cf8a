/*
 * Turns a ZIP Code into the bytes of its street data and reads the tables, records and texts
 * inside them. The word offsets of the reference index lead through AreaOf to a span, cut either
 * from the loaded images or from a section read on demand and kept in a list.
 * SelectZipStreetHeader makes one ZIP Code current, and it must succeed before the record readers
 * are of use, since they take their table positions from that header. The pointers handed out lie
 * inside the section, so they last as long as something holds it.
 */
#include "database/access/street_data_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "database/access/directory_readers.h"
#include "database/access/directory_words.h"
#include "database/access/street_name_list.h"
#include "database/access/street_sections.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "lookup/lookup_options.h"
#include "platform/fileio.h"
#include "support/file_image.h"

namespace {

// Byte offsets of the words inside a ZIP Code's entry of the reference index. A data size of zero
// marks a ZIP Code without street data.
constexpr std::uint64_t kDataOffsetField = 0, kDataSizeField = 4, kNameListField = 12, kFirmAreaField = 20;
constexpr std::size_t kNameListHead = 217;
// The header's size of the ZIP Code's street-name list, its head included.
constexpr std::size_t kNameListSizeField = 76;
// The verdict a section keeps on the street-name list of each of its ZIP Codes, so that the list
// is walked once and not at each look-up.
constexpr std::uint8_t kListUnchecked = 0, kListWhole = 1, kListDamaged = 2;

// "strbin.%3.3d" of the ZIP Code's first digit.
std::string StrbinNameOfZip(std::int32_t zip) {
  // The precision fills with zeros: ZIP Code 90210 gives 9 and so strbin.009.
  char name[16];
  std::snprintf(name, sizeof name, "strbin.%3.3d", zip / 10000);
  return name;
}
constexpr std::size_t kNewerRecordBytes = 17;
constexpr std::uint32_t kHoldoutKeyMask = 0x7FFFFF;
// The flags tell which parts of a holdout's data are present. The parts follow one another without
// gaps in the order low text, high text, two add-on bytes, designator byte, so a later part is
// found by stepping over the earlier ones.
constexpr std::uint8_t kLowText = 0x02, kHighText = 0x04, kAddOnHigh = 0x08, kDesignator = 0x10;
constexpr std::uint8_t kRangeEntry = 0x01, kRangeKind = 0x20;

// The bounds of the reference index. The readers that take a ZIP Code test this before they
// compute a place in the index or in the tables by section.
bool IsStreetDataZip(std::int32_t zip) { return zip >= 1 && zip <= kHighestStreetZip; }

std::uint32_t StreetReferenceWord(std::int32_t zip, std::uint64_t field) {
  return ReadDirectoryWord(directoryData.strrefNdx.View(), StreetReferenceAt(zip) + field);
}

// Addresses are compared as integers because ordering pointers into different arrays has no
// defined result in C++, and the pointers tested here may come from another section.
std::uintptr_t AddressOf(const std::uint8_t* p) { return reinterpret_cast<std::uintptr_t>(p); }

// The part of the span from the address on; empty when the address lies
// outside it.
std::span<const std::uint8_t> SpanFromAddress(std::span<const std::uint8_t> span, const std::uint8_t* at) {
  if (span.data() == nullptr || at == nullptr || AddressOf(at) < AddressOf(span.data())) return {};
  const std::uintptr_t skip = AddressOf(at) - AddressOf(span.data());
  if (skip >= span.size()) return {};
  return span.subspan(skip);
}

std::uint16_t StreetWordBE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
std::uint16_t StreetWordLE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Ten character codes become the last three digits of a number, a nibble each. Leading zeros and
// blanks are skipped; after them the low four bits of a code count whatever it is. The digits 1234
// (codes 49 to 52) give 0x1234 and so 0x234, while 12 with a blank behind it gives 0x12C. A range
// too short for the ten codes gives 0.
std::uint16_t RangeTextDigits12(std::span<const std::uint8_t> range, std::size_t start) {
  constexpr std::uint8_t kZeroCode = 48, kBlankCode = 28;
  if (range.size() < start + 10) return 0;
  std::uint32_t value = 0;
  bool started = false;
  for (std::size_t i = start; i < start + 10; ++i) {
    const std::uint8_t code = range[i];
    if (!started && (code == kZeroCode || code == kBlankCode)) continue;
    started = true;
    value = value << 4 | (code & 0x0Fu);
  }
  return static_cast<std::uint16_t>(value & 0xFFF);
}

// A bounded copy as strncpy makes it: up to a zero byte or length
// characters, the rest of dst zero.
void CopyFirmName(char* dst, std::size_t length, const std::uint8_t* text, std::size_t available) {
  // The copy is left without a terminator when the text fills all of dst.
  std::size_t n = 0;
  for (; n < length && n < available && text[n] != 0; ++n) dst[n] = static_cast<char>(text[n]);
  std::fill(dst + n, dst + length, '\0');
}

}  // namespace

// A 25-bit offset, lowest byte first, with its top bit in bit 0 of byte 10. It counts from the
// start of the gross ranges, which GetDetailRecord adds. The bytes 10 00 00 01 give 0x1000010.
std::uint32_t GrossRangeOffset(const std::uint8_t* record) {
  return record[7] | static_cast<std::uint32_t>(record[8]) << 8 | static_cast<std::uint32_t>(record[9]) << 16 |
         static_cast<std::uint32_t>(record[10] & 0x01) << 24;
}

std::int16_t GrossRangeCount(const std::uint8_t* record) { return static_cast<std::int16_t>(StreetWordLE(record + 11)); }

// 29 bits, lowest byte first. The three bits left over in byte 16 are the type that
// StreetNameTypeLetter reads, so they are masked off here. In the older format the answer is 0
// without a look at the record.
std::uint32_t PrimaryNameReference(const std::uint8_t* record) {
  if (!directoryData.newFormat) return 0;
  return StreetWordLE(record + 13) | static_cast<std::uint32_t>(record[15]) << 16 |
         static_cast<std::uint32_t>(record[16] & 0x1F) << 24;
}

// All three marks must agree: the alias flag, 15 in the low nibble of byte 2, and 0xF2 in the
// first byte. GetRedirectedStreet takes the name reference of such a record as the number of
// another street.
bool IsFillerRecord(const std::uint8_t* record) {
  return (record[kRecordFlags] & kAliasRecord) != 0 && (record[2] & 0x0F) == 15 && record[0] == 0xF2;
}

char StreetNameTypeLetter(const std::uint8_t* record) {
  if (!directoryData.newFormat) return 'D';
  switch (record[16] >> 5) {
    case 3: return 'A';
    case 4: return 'P';
    case 5: return 'C';
    case 6: return 'O';
    default: return 'D';
  }
}

// Twelve bits, high part first: the bytes 0x52 0x34 give 0x234, the same form in which
// RangeTextDigits12 leaves a number. The upper nibble of the first byte is dropped.
std::uint16_t ReadPacked12(const std::uint8_t* entry) { return static_cast<std::uint16_t>((entry[0] & 0x0F) << 8 | entry[1]); }
std::uint16_t ReadPacked12At2(const std::uint8_t* entry) { return static_cast<std::uint16_t>((entry[2] & 0x0F) << 8 | entry[3]); }

std::uint16_t LowRangeTextDigits12(std::span<const std::uint8_t> grossRange) { return RangeTextDigits12(grossRange, 6); }
std::uint16_t HighRangeTextDigits12(std::span<const std::uint8_t> grossRange) { return RangeTextDigits12(grossRange, 16); }

// The bytes of a packed text from its first byte: four bits of count and six for each character,
// rounded up. Three characters take 22 bits and so 3 bytes, ten take 64 bits and so 8. Zero means
// a count of 0 or above 10, which callers take as no valid text.
std::size_t CountedTextSize(std::uint8_t first) {
  const std::size_t count = first >> 4;
  if (count == 0 || count > 10) return 0;
  return (4 + 6 * count + 7) / 8;
}

// Locating a ZIP Code's data.

StreetDataRecords::StreetArea StreetDataRecords::AreaOf(std::int32_t zip, std::uint32_t offset, bool readAhead) {
  // The first three digits of the ZIP Code number its section: 90210 lies in section 902. The
  // answer is the span from the offset to the end of the section, the whole section, and its
  // owner, which is null for a loaded image. An area thus runs on past the ZIP Code's own data.
  const auto s = static_cast<std::size_t>(zip / 100);
  if (StreetReader() == nullptr) {
    const FileImage& part = directoryData.streetFiles[s / kStreetDataGroups].segments[s % kStreetDataGroups];
    const std::int32_t first = directoryData.firstOffsets[s];
    if (offset == 0 || !part || first < 0 || offset < static_cast<std::uint32_t>(first)) return {};
    // Offsets in the index count from a base ahead of the section, so the section's first offset
    // comes off. With a first offset of 4096, offset 5000 lies 904 bytes in. The test above keeps
    // the unsigned difference from wrapping.
    const std::uint32_t skip = offset - static_cast<std::uint32_t>(first);
    if (skip >= part.size) return {};
    return {part.View().subspan(skip), part.View(), nullptr};
  }
  std::shared_ptr<dgu::StreetFile> found;
  // With the option set, a read-ahead request reads the section anew without looking in the list.
  // Other requests use the listed section and read the file when there is none.
  if (readAhead && lookupOptions.Get(Option::kDpvSplit) != 0) {
    found = ReadStreetSection(zip, true);
    RememberStreetSection(found);
  } else {
    found = FindStreetSection(static_cast<std::int32_t>(s));
    if (!found) {
      found = ReadStreetSection(zip, false);
      RememberStreetSection(found);
    }
  }
  if (offset == 0 || !found || !found->data || offset < found->fileOffset) return {};
  const std::uint32_t skip = offset - found->fileOffset;
  if (skip >= found->length) return {};
  const std::span<const std::uint8_t> bytes(found->data.get(), found->length);
  // Moving the owner leaves the buffer where it is, so both spans stay valid in the answer.
  return {bytes.subspan(skip), bytes, std::move(found)};
}

const std::uint8_t* StreetDataRecords::SelectZipStreetHeader(std::int32_t zip) {
  // A number out of range leaves the current ZIP Code as it was. Any other number clears the old
  // selection first, so a failure further down leaves no data selected rather than that of the ZIP
  // Code before.
  if (!IsStreetDataZip(zip)) return nullptr;
  currentZip_ = zip;
  currentHeader_ = nullptr;
  currentData_ = {};
  currentSection_ = {};
  currentHolder_.reset();
  if (StreetReferenceWord(zip, kDataSizeField) == 0) return nullptr;
  StreetArea area = AreaOf(zip, StreetReferenceWord(zip, kDataOffsetField), false);
  if (area.bytes.empty()) return nullptr;
  currentHeader_ = area.bytes.data();
  currentData_ = area.bytes;
  currentSection_ = area.section;
  // The reference kept here holds the section's bytes until the next selection, even when the
  // section list is released in between.
  currentHolder_ = std::move(area.holder);
  return currentHeader_;
}

// An empty answer means a sound list or a ZIP Code with nothing to check. The current selection is
// not touched.
std::string StreetDataRecords::NameListProblem(std::int32_t zip) {
  if (!IsStreetDataZip(zip) || StreetReferenceWord(zip, kDataSizeField) == 0 ||
      StreetReferenceWord(zip, kNameListField) == 0) {
    return {};
  }
  // The area's own reference ends with this statement; on demand it is the entry in the section
  // list that keeps the bytes for the checks below.
  const std::span<const std::uint8_t> header = AreaOf(zip, StreetReferenceWord(zip, kDataOffsetField), false).bytes;
  const std::span<const std::uint8_t> list = AreaOf(zip, StreetReferenceWord(zip, kNameListField), false).bytes;
  if (header.size() < kStreetCountField + 2) return "a street-data header cut by the end of its section";
  const std::uint32_t size = ReadBigEndian(header, kNameListSizeField, 4);
  // first() requires a size within the span, so this test has to come before the list is cut to
  // its stated size.
  if (size > list.size()) return "a street-name list longer than its section";
  const auto streets = static_cast<std::int32_t>(ReadBigEndian(header, kStreetCountField, 2));
  return StreetNameListProblem(list.first(size), streets, directoryData.commonStreetSlots.size());
}

void StreetDataRecords::CheckNameListOnce(std::int32_t zip, dgu::StreetFile& section) {
  // The last two digits pick the slot in the section: ZIP Code 90210 uses slot 10 of section 902.
  // Two callers meeting an unchecked list at once would both check it and store the same verdict,
  // so no lock is needed.
  std::atomic<std::uint8_t>& state = section.listChecks[static_cast<std::size_t>(zip % 100)];
  std::uint8_t seen = state.load();
  if (seen == kListUnchecked) {
    seen = NameListProblem(zip).empty() ? kListWhole : kListDamaged;
    state.store(seen);
  }
  if (seen == kListDamaged) {
    // The slot holds a verdict and no text, so the reason is worked out again here. A damaged list
    // throws at every later call for it too.
    throw DamagedStreetData("ZIP Code " + std::to_string(zip) + " has " + NameListProblem(zip) + " in " +
                            StrbinNameOfZip(zip));
  }
}

// The span runs to the end of the section, not to the end of the list. On demand this can throw
// DamagedStreetData.
std::span<const std::uint8_t> StreetDataRecords::ZipStreetNameList(std::int32_t zip, bool readAhead) {
  if (!IsStreetDataZip(zip)) return {};
  // A section whose span is not above zero is answered here, before a read is tried.
  if (StreetReader() != nullptr && directoryData.spans[static_cast<std::size_t>(zip / 100)] <= 0) return {};
  StreetArea area = AreaOf(zip, StreetReferenceWord(zip, kNameListField), readAhead);
  // A loaded image has no holder and passes unchecked here; LoadedStreetNameListProblem is the
  // check for that mode.
  if (area.holder != nullptr && !area.bytes.empty()) CheckNameListOnce(zip, *area.holder);
  return area.bytes;
}

std::span<const std::uint8_t> StreetDataRecords::ZipStreetDataAt(std::int32_t zip, std::int64_t offset) {
  if (!IsStreetDataZip(zip)) return {};
  if (StreetReader() != nullptr && directoryData.spans[static_cast<std::size_t>(zip / 100)] <= 0) return {};
  const StreetArea area = AreaOf(zip, StreetReferenceWord(zip, kNameListField), false);
  if (area.bytes.empty()) return {};
  if (area.holder != nullptr) CheckNameListOnce(zip, *area.holder);
  // The offset counts from the start of the name list and may be negative, since the answer is cut
  // from the whole section. With the list at 3000, an offset of -200 reaches byte 2800; a place
  // before the section or past its end gives an empty span.
  const std::int64_t listAt = area.bytes.data() - area.section.data();
  const std::int64_t at = listAt + offset;
  if (at < 0 || at >= static_cast<std::int64_t>(area.section.size())) return {};
  return area.section.subspan(static_cast<std::size_t>(at));
}

const std::uint8_t* StreetDataRecords::GetZipStreetNames(std::int32_t zip, bool readAhead, bool skipHeader) {
  const std::span<const std::uint8_t> list = ZipStreetNameList(zip, readAhead);
  if (list.empty() || (skipHeader && list.size() < kNameListHead)) return nullptr;
  return list.data() + (skipHeader ? kNameListHead : 0);
}

// The name list plays no part here, so its check is not run and damage to it does not stop this
// look-up.
const std::uint8_t* StreetDataRecords::GetZipFirmNameArea(std::int32_t zip) {
  if (!IsStreetDataZip(zip)) return nullptr;
  const std::span<const std::uint8_t> area = AreaOf(zip, StreetReferenceWord(zip, kFirmAreaField), false).bytes;
  return area.empty() ? nullptr : area.data();
}

std::span<const std::uint8_t> StreetDataRecords::GetZipNameData(std::int32_t zip) {
  if (!IsStreetDataZip(zip)) return {};
  return AreaOf(zip, StreetReferenceWord(zip, kFirmAreaField), false).bytes;
}

bool StreetDataRecords::GetZipStreetDataOffset(std::int32_t zip, std::uint32_t& offset) {
  if (!IsStreetDataZip(zip)) return false;
  // The offset is written for a ZIP Code without data too; it stays untouched just for a number
  // out of range.
  offset = StreetReferenceWord(zip, kDataOffsetField);
  return StreetReferenceWord(zip, kDataSizeField) != 0;
}

// This goes through the list itself, so on demand it may read a section and throw for a damaged
// list.
std::int32_t StreetDataRecords::ZipHasStreetNames(std::int32_t zip) {
  return GetZipStreetNames(zip, false, false) != nullptr ? 1 : 0;
}

// This changes the current ZIP Code. The view takes its own reference to an on-demand section, so
// its bytes outlast a later selection.
StreetDataView StreetDataRecords::ZipStreetData(std::int32_t zip) {
  if (SelectZipStreetHeader(zip) == nullptr) return {};
  return {currentData_, ZipStreetNameList(zip, false), currentHolder_};
}

std::span<const std::uint8_t> StreetDataRecords::StreetDataFrom(const std::uint8_t* at) const {
  // Measured against the whole section, not the current ZIP Code's data, so places ahead of the
  // header count as held.
  return SpanFromAddress(currentSection_, at);
}

bool StreetDataRecords::HoldsStreetData(const std::uint8_t* at, std::size_t count) const {
  // A count of zero is taken as one, so that a true answer means at least one readable byte at the
  // address.
  return StreetDataFrom(at).size() >= std::max<std::size_t>(count, 1);
}

// Reading the current ZIP Code's data.

std::int32_t StreetDataRecords::StreetCount() const {
  return static_cast<std::int32_t>(ReadBigEndian(currentData_, kStreetCountField, 2));
}

std::int32_t StreetDataRecords::FirmCount() const {
  return static_cast<std::int32_t>(ReadBigEndian(currentData_, kFirmCountField, 2));
}

std::int32_t StreetDataRecords::StreetDataFormat() const {
  // The kind is one byte or two depending on the byte order of the directory's words.
  const int bytes = LittleEndianDirectoryWords() ? 1 : 2;
  return static_cast<std::int32_t>(ReadLittleEndian(currentData_, kRecordKindField, bytes));
}

std::size_t StreetDataRecords::StreetRecordWidth() const {
  const bool wide = StreetDataFormat() != 0;
  return static_cast<std::size_t>(wide ? recordLayoutConstants.wideRecordWidth : recordLayoutConstants.streetRecordWidth);
}

const std::uint8_t* StreetDataRecords::RecordAt(std::int64_t index) const {
  const auto width = static_cast<std::int64_t>(StreetRecordWidth());
  // The sum is signed, so a negative index that leads ahead of the data is caught before the cast
  // to unsigned. With the records at 1000 and a width of 17, index 3 lies at 1051, and the whole
  // record has to fit.
  const std::int64_t at = ReadBigEndian(currentData_, kStreetRecordsField, 4) + index * width;
  if (currentHeader_ == nullptr || at < 0 || !Spans(currentData_, static_cast<std::uint64_t>(at), static_cast<std::uint64_t>(width)))
    return nullptr;
  return currentData_.data() + at;
}

const std::uint8_t* StreetDataRecords::GetStreetListRecord(std::int32_t n, std::int32_t& count, std::int32_t k) const {
  count = 0;
  if (currentHeader_ == nullptr || n < 0) return nullptr;
  const std::uint64_t at = ReadBigEndian(currentData_, kStreetListField, 4) + 4ull * static_cast<std::uint32_t>(n);
  if (!Spans(currentData_, at, 4)) return nullptr;
  StreetListEntry decoded;
  DecodeStreetListEntry(decoded, currentData_.data() + at);
  count = decoded.count;
  // The count is set even when the record is not found. Here k is held against the end of the
  // data, not against the count, so staying below the count is up to the caller.
  return RecordAt(std::int64_t{decoded.first} + k);
}

void ClearWordPair(StreetListEntry& entry) {
  entry.first = 0;
  entry.count = 0;
}

// Cycle 7 entries are two signed little-endian words. The other form packs 14 bits of first record
// and 10 bits of count into three bytes: 02 0D 05 gives first 2 * 64 + 3 = 131 and count 1 * 256 +
// 5 = 261. Both forms are four bytes apart in the list.
void StreetDataRecords::DecodeStreetListEntry(StreetListEntry& out, const std::uint8_t* entry) {
  ClearWordPair(out);
  if (directoryData.cycle7) {
    out.first = static_cast<std::int16_t>(StreetWordLE(entry));
    out.count = static_cast<std::int16_t>(StreetWordLE(entry + 2));
  } else {
    out.first = entry[0] * 64 + (entry[1] >> 2);
    out.count = (entry[1] & 0x03) * 256 + entry[2];
  }
}

const std::uint8_t* StreetDataRecords::GetStreetRecordAt(std::int32_t a, std::int32_t b) const {
  return RecordAt(static_cast<std::int64_t>(a) + b);
}

const std::uint8_t* StreetDataRecords::GetStreetRecord(const std::uint8_t* record) const {
  // Seven bytes reach to the end of the second word. The record's number is the sum of the signed
  // words at 3 and 5.
  if (!HoldsStreetData(record, 7)) return nullptr;
  return RecordAt(static_cast<std::int64_t>(static_cast<std::int16_t>(StreetWordLE(record + 3))) +
                  static_cast<std::int16_t>(StreetWordLE(record + 5)));
}

const std::uint8_t* StreetDataRecords::GetRecordSecondaryArea(std::int32_t zip, const std::uint8_t* record,
                                                              bool second) const {
  const int bytes = LittleEndianDirectoryWords() ? 1 : 2;
  if (!IsStreetDataZip(zip) || ReadLittleEndian(currentData_, kRecordKindField, bytes) > 1) return nullptr;
  const std::size_t width = StreetRecordWidth();
  if (!HoldsStreetData(record, width)) return nullptr;
  // The area takes the place of the record right behind this one, or of the one after that for the
  // second area in cycle 7. It counts as present when a full record width is held there.
  const std::uint8_t* at = record + width * (directoryData.cycle7 && second ? 2 : 1);
  return HoldsStreetData(at, width) ? at : nullptr;
}

const std::uint8_t* StreetDataRecords::GetDetailRecord(const std::uint8_t* record, std::int32_t& count) const {
  count = 0;
  if (!HoldsStreetData(record, 13)) return nullptr;
  const std::uint64_t at = ReadBigEndian(currentData_, kGrossRangesField, 4) + std::uint64_t{GrossRangeOffset(record)};
  // A gross range is six bytes and two numbers, whose length is the high nibble of byte 2: a
  // nibble of 5 gives 16 bytes. The first range is tested for this size; the count is handed on as
  // stored and can be negative.
  const std::uint64_t size = 2u * (record[2] >> 4) + 6u;
  if (!Spans(currentData_, at, size)) return nullptr;
  count = GrossRangeCount(record);
  return currentData_.data() + at;
}

const std::uint8_t* StreetDataRecords::GetStreetRecordSlot(const std::uint8_t* grossRange, std::int32_t& count) const {
  count = 0;
  if (!HoldsStreetData(grossRange, 4)) return nullptr;
  const auto stride = static_cast<std::uint64_t>(MakeHoldoutEntryLayout(directoryData.newFormat).stride);
  // The two words differ in byte order: the index of the first table entry is big-endian, the
  // count behind it little-endian.
  const std::uint64_t at = ReadBigEndian(currentData_, kRangeTableField, 4) + StreetWordBE(grossRange) * stride;
  if (!Spans(currentData_, at, stride)) return nullptr;
  const std::int64_t room = static_cast<std::int64_t>((currentData_.size() - at) / stride);
  // The count is cut to the whole entries left in the data, and a negative one becomes 0. With 100
  // bytes left and a stride of 7 there is room for 14, so a stored 20 becomes 14.
  count = static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int16_t>(StreetWordLE(grossRange + 2)), 0, room));
  return currentData_.data() + at;
}

const std::uint8_t* StreetDataRecords::HoldoutData(const std::uint8_t* table, std::int32_t k, std::uint8_t& flags) const {
  const HoldoutEntryLayout layout = MakeHoldoutEntryLayout(directoryData.newFormat);
  if (k < 0) return nullptr;
  const std::uint8_t* entry = table + static_cast<std::ptrdiff_t>(k) * layout.stride;
  if (!HoldsStreetData(entry, static_cast<std::size_t>(layout.stride))) return nullptr;
  std::uint32_t key = 0;
  // The key is big-endian. In the newer format its top bit is no part of the offset: 0x800102
  // leads to offset 258.
  for (std::int32_t i = 0; i < layout.offsetWidth; ++i) key = key << 8 | entry[i];
  if (directoryData.newFormat) key &= kHoldoutKeyMask;
  // The flags are set before the data is looked up, so they can be set although the answer is
  // null. An entry that is refused leaves them at the zero callers start with.
  flags = entry[layout.flagPosition];
  const std::uint64_t at = ReadBigEndian(currentData_, kHoldoutDataField, 4) + std::uint64_t{key};
  if (!Spans(currentData_, at, 1)) return nullptr;
  return currentData_.data() + at;
}

const std::uint8_t* StreetDataRecords::GetHoldoutSecondaryLow(const std::uint8_t* table, std::int32_t k) const {
  std::uint8_t flags = 0;
  const std::uint8_t* data = HoldoutData(table, k, flags);
  // The low text comes first, so it begins where the data does.
  return (flags & kLowText) != 0 ? data : nullptr;
}

const std::uint8_t* StreetDataRecords::GetHoldoutSecondaryHigh(const std::uint8_t* table, std::int32_t k) const {
  std::uint8_t flags = 0;
  const std::uint8_t* data = HoldoutData(table, k, flags);
  if (data == nullptr || (flags & (kLowText | kHighText)) == 0) return nullptr;
  // Only a high text present stands where the low would.
  if ((flags & kHighText) == 0 || (flags & kLowText) == 0) return data;
  // With both texts present the high one starts right after the low, whose length its first byte
  // tells; a low text with an invalid count leaves no way to find the high.
  const std::size_t low = CountedTextSize(*data);
  return low != 0 && HoldsStreetData(data + low, 1) ? data + low : nullptr;
}

namespace {

// The place after the holdout's texts; null when a present text is invalid.
const std::uint8_t* PastHoldoutTexts(const std::uint8_t* data, std::uint8_t flags, std::span<const std::uint8_t> rest) {
  // With neither text present the answer is the data itself. The place may be one past the last
  // byte held, so callers test it again before they read.
  std::size_t at = 0;
  for (const std::uint8_t flag : {kLowText, kHighText}) {
    if ((flags & flag) == 0) continue;
    const std::size_t size = at < rest.size() ? CountedTextSize(rest[at]) : 0;
    if (size == 0) return nullptr;
    at += size;
  }
  return at <= rest.size() ? data + at : nullptr;
}

}  // namespace

std::uint16_t StreetDataRecords::GetHoldoutAddonHigh(const std::uint8_t* table, std::int32_t k) const {
  std::uint8_t flags = 0;
  const std::uint8_t* data = HoldoutData(table, k, flags);
  if (data == nullptr) return 0;
  const std::uint8_t* at = PastHoldoutTexts(data, flags, StreetDataFrom(data));
  // The add-on flag is not tested here: without it these bytes belong to whatever follows the
  // texts. HasRangeFor tests the flag before it asks. A missing value reads as 0.
  return at != nullptr && HoldsStreetData(at, 2) ? StreetWordBE(at) : 0;
}

std::uint8_t StreetDataRecords::GetHoldoutDesignator(const std::uint8_t* table, std::int32_t k) const {
  std::uint8_t flags = 0;
  const std::uint8_t* data = HoldoutData(table, k, flags);
  if (data == nullptr || (flags & kDesignator) == 0) return 0;
  const std::uint8_t* at = PastHoldoutTexts(data, flags, StreetDataFrom(data));
  if (at == nullptr) return 0;
  // The designator stands behind the two add-on bytes when the entry has them, and right behind
  // the texts otherwise.
  if ((flags & kAddOnHigh) != 0) at += 2;
  return HoldsStreetData(at, 1) ? *at : 0;
}

std::uint16_t StreetDataRecords::GetRecordFieldValue(const std::uint8_t* table, std::int32_t k) const {
  return GetHoldoutAddonHigh(table, k);
}

// Looks for an entry of the wanted kind that equals the number or spans it, both ends included: an
// entry from 0x1200 to 0x1299 holds 0x1250. The entries need not be sorted, as the search goes on
// past larger values. It gives up at the first entry not fully held.
bool StreetDataRecords::HasRangeFor(const std::uint8_t* table, std::int32_t count, std::int32_t kind,
                                    std::uint16_t number) const {
  const HoldoutEntryLayout layout = MakeHoldoutEntryLayout(directoryData.newFormat);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = table + static_cast<std::ptrdiff_t>(i) * layout.stride;
    if (!HoldsStreetData(entry, static_cast<std::size_t>(layout.stride))) return false;
    const std::uint8_t flags = entry[layout.flagPosition];
    // Just zero or not zero counts in kind; it has to agree with the entry's kind bit.
    if ((flags & kRangeEntry) == 0 || ((flags & kRangeKind) != 0) != (kind != 0)) continue;
    const std::uint16_t value = StreetWordBE(entry + layout.addOnPosition);
    if (value == number) return true;
    if (value < number && (flags & kAddOnHigh) != 0 && number <= GetRecordFieldValue(table, i)) return true;
  }
  return false;
}

const std::uint8_t* StreetDataRecords::GetFirmSlot(std::int32_t n) const {
  if (n < 0) return nullptr;
  const auto width = static_cast<std::uint64_t>(recordLayoutConstants.firmEntryWidth);
  const std::uint64_t at = ReadLittleEndian(currentData_, kFirmTableField, 4) + width * static_cast<std::uint32_t>(n);
  if (!Spans(currentData_, at, width)) return nullptr;
  const auto index = static_cast<std::int16_t>(StreetWordBE(currentData_.data() + at));
  // An index with its top bit set, such as 0x8001, reads as negative and means that the firm has
  // no entry in the range table.
  if (index < 0) return nullptr;
  const auto stride = static_cast<std::uint64_t>(MakeHoldoutEntryLayout(directoryData.newFormat).stride);
  const std::uint64_t slot = ReadBigEndian(currentData_, kRangeTableField, 4) + stride * static_cast<std::uint16_t>(index);
  return Spans(currentData_, slot, stride) ? currentData_.data() + slot : nullptr;
}

void StreetDataRecords::GetFirmNameText(std::int32_t n, char* dst, std::size_t length) const {
  if (length == 0) return;
  // Every way out from here leaves dst an empty string unless a name is copied over it.
  dst[0] = '\0';
  if (!directoryData.newFormat || n < 0) return;
  constexpr std::uint64_t kFirmEntryBytes = 6, kTextOffset = 2;
  const std::uint64_t entry = ReadLittleEndian(currentData_, kFirmTableField, 4) + kFirmEntryBytes * static_cast<std::uint32_t>(n);
  if (!Spans(currentData_, entry, kFirmEntryBytes)) return;
  const std::uint32_t offset = ReadLittleEndian(currentData_, entry + kTextOffset, 4);
  if (std::FILE* stream = directoryData.strfrmStream.get()) {
    std::vector<std::uint8_t> text(length);
    const std::int64_t read = platform::ReadFullyAt(fileno(stream), text.data(), length, offset);
    // A read near the end of the file may bring fewer bytes than asked for; the copy stops there
    // and fills the rest with zeros.
    if (read > 0) CopyFirmName(dst, length, text.data(), static_cast<std::size_t>(read));
    return;
  }
  const std::span<const std::uint8_t> image = directoryData.strfrmChr.View();
  if (offset < image.size()) CopyFirmName(dst, length, image.data() + offset, image.size() - offset);
}

// Follows a record to the street it names, and one step further when that street's first record is
// an alias. The step is not repeated for the street reached. The answer is -1 in the older format
// or for a record outside the current section.
std::int32_t StreetDataRecords::GetBaseStreetIndex(const std::uint8_t* record) const {
  if (!directoryData.newFormat || !HoldsStreetData(record, kNewerRecordBytes)) return -1;
  const std::int32_t street = StreetWordLE(record + 13);
  std::int32_t count = 0;
  const std::uint8_t* first = GetStreetListRecord(street, count, 0);
  if (first != nullptr && (first[kRecordFlags] & kAliasRecord) != 0) return StreetWordLE(first + 13);
  return street;
}

bool StreetDataRecords::GetRedirectedStreet(std::int32_t n, std::int32_t& street) const {
  std::int32_t count = 0;
  const std::uint8_t* first = GetStreetListRecord(n, count, 0);
  // On failure the caller's street number stays as it was.
  if (first == nullptr || !IsFillerRecord(first)) return false;
  street = static_cast<std::int32_t>(PrimaryNameReference(first));
  return true;
}

// The section list.

std::shared_ptr<dgu::StreetFile> StreetDataRecords::FindStreetSection(std::int32_t section) const {
  // The first match wins, so a section read anew by a read-ahead request does not replace the one
  // listed earlier.
  for (const auto& s : sections_)
    if (s->section == section) return s;
  return {};
}

void StreetDataRecords::RememberStreetSection(std::shared_ptr<dgu::StreetFile> section) {
  // The comparison is by object, not by section number, so two reads of the same section can stand
  // side by side in the list.
  if (!section || std::find(sections_.begin(), sections_.end(), section) != sections_.end()) return;
  sections_.push_back(std::move(section));
}

// This drops the list's references alone. The current selection and the views given out keep
// theirs, but a bare pointer or span from another ZIP Code's section may lose its owner here.
void StreetDataRecords::ReleaseStreetSections() { sections_.clear(); }

std::string LoadedStreetNameListProblem(std::int32_t zip) {
  // With a reader the lists are checked as they are used, so there is nothing to answer for here.
  if (StreetReader() != nullptr) return {};
  StreetDataRecords records;
  const std::string problem = records.NameListProblem(zip);
  return problem.empty() ? problem : "ZIP Code " + std::to_string(zip) + " has " + problem + " in " + StrbinNameOfZip(zip);
}
