/*
 * Expands packed street records into address range items and hands them out one by one. Next asks
 * Advance for the position, and when nextItem_ is 0 has DecodeRecord read the street's name, words
 * and last line and FillItems build items_ for that record; later calls just read on in items_.
 * Gross ranges become items directly, through sub-ranges, or through holdouts, and some add
 * further items for the add-ons that follow. Reset must come first, and the viewed data must stay
 * alive during the walk. Numbers stay in BCD, so hexadecimal formatting prints their decimal
 * digits.
 */
#include "database/reverse/street_detail_cursor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <span>

#include "database/access/bcd_number.h"
#include "database/access/coded_words.h"
#include "database/access/loaded_directory.h"
#include "database/access/name_list_reader.h"
#include "database/access/six_bit_code.h"
#include "support/file_image.h"

namespace {

constexpr std::size_t kWideDetailRecord = 22, kDetailRecord = 17;
constexpr std::size_t kLastLineAt = 17, kLastLineKeyBytes = 6, kLastLineCharacters = 6;
constexpr std::size_t kStreetNameRoom = 128;
constexpr std::size_t kHoldoutEntryBytes = 6;
constexpr std::uint32_t kHoldoutOffsetMask = 0x7FFFFF;
constexpr std::size_t kRangeHead = 6;
constexpr std::size_t kExtensionBytes = 3;
// The extended mask contains the FRM bit, so a range that matches it in full is also an FRM range.
constexpr std::uint8_t kFrmRange = 0x80, kExtendedRange = 0xC0;
// The most items one record may give; damaged counts stop there.
constexpr std::size_t kMostRecordItems = 65536;
constexpr int kLargestSegment = 99;

std::uint32_t DetailWordBE(const std::uint8_t* p, int width) {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | p[i];
  return value;
}
// The result is signed: a count with its top bit set comes out negative, and the loops and tests
// on it then treat it like none.
std::int16_t DetailWordLE(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | p[1] << 8); }

std::string HexText(std::uint32_t value, const char* format) {
  char text[16];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
  return text;
}

// The bytes a gross range of the type needs for its two numbers.
std::size_t NumberBytes(int type) {
  // The six-byte head plus two numbers of 3, 5, 10 or 4 bytes, for types 0 to 3.
  static constexpr std::size_t kBytes[] = {12, 16, 26, 14};
  return type >= 0 && type <= 3 ? kBytes[type] : kRangeHead;
}

// Ten nibbles, high nibble first: N, S, W, E for 10 to 13, '0' + value
// otherwise; zeros are blanks until the text starts, at the first non-zero
// digit or after the first byte that gave a character.
std::string NibbleText(const std::uint8_t* bytes) {
  static constexpr char kLetters[] = {'N', 'S', 'W', 'E'};
  std::string text;
  bool started = false;
  for (int i = 0; i < 5; ++i) {
    bool marked = false;
    for (const int nibble : {bytes[i] >> 4, bytes[i] & 0x0F}) {
      char c = static_cast<char>('0' + nibble);
      // A letter does not itself set started, so a zero in the same byte is still a blank: 00 00
      // 00 A0 05 gives six blanks, N, a blank and 05. From the next byte on zeros are digits.
      if (nibble >= 10 && nibble <= 13) c = kLetters[nibble - 10];
      else if (nibble == 0 && !started) c = ' ';
      else if (nibble != 0) started = true;
      marked = marked || c != ' ';
      text += c;
    }
    started = started || marked;
  }
  return text;
}

std::string CodedRangeText(const std::uint8_t* bytes) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += DecodeWhole(bytes[i]);
  // Leading zeros go, and a text of zeros alone becomes empty.
  const std::size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? std::string() : text.substr(first);
}

bool AllDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The low and high texts of a gross range by its type.
void GrossRangeTexts(const std::uint8_t* range, int type, std::string& low, std::string& high) {
  const std::uint8_t* n = range + kRangeHead;
  switch (type) {
    case 0:
      // Three BCD bytes 00 12 34 give 0000001234.
      low = HexText(DetailWordBE(n, 3), "%10.10X");
      high = HexText(DetailWordBE(n + 3, 3), "%10.10X");
      return;
    case 1:
      low = NibbleText(n);
      high = NibbleText(n + 5);
      return;
    case 2: {
      low = CodedRangeText(n);
      high = CodedRangeText(n + 10);
      // An empty low also counts as all digits, so a zero low is padded back to ten zeros. The low
      // alone decides how both ends are treated.
      if (AllDigits(low)) {
        low.insert(0, 10 - low.size(), '0');
        high.insert(0, high.size() < 10 ? 10 - high.size() : 0, '0');
        return;
      }
      // Texts with other characters are aligned left instead: leading blanks go and blanks fill
      // the right up to ten characters. The min covers a text of blanks alone, where the search
      // finds nothing.
      for (std::string* text : {&low, &high}) {
        text->erase(0, std::min(text->find_first_not_of(' '), text->size()));
        text->resize(std::max<std::size_t>(text->size(), 10), ' ');
      }
      return;
    }
    case 3:
      // A non-zero first byte marks a fraction-like ending: 01 00 01 23 gives 123-f.
      low = HexText(DetailWordBE(n + 1, 3), "%X") + (n[0] != 0 ? "-f" : "");
      high = HexText(DetailWordBE(n + 5, 3), "%X") + (n[4] != 0 ? "-f" : "");
      return;
    default:
      low.clear();
      high.clear();
  }
}

// The odd/even letter of two bits: both 'B', the first 'O', the second
// 'E', neither the code in force.
char OddEvenOf(std::uint8_t bits, std::uint8_t odd, std::uint8_t even, char inForce) {
  const bool o = (bits & odd) != 0, e = (bits & even) != 0;
  if (o && e) return 'B';
  if (o) return 'O';
  if (e) return 'E';
  return inForce;
}

char RangeAlgorithm(std::uint8_t flags) {
  // The tests run in order, so the lowest set bit decides: 0x03 gives 'O'.
  if ((flags & 0x01) != 0) return 'O';
  if ((flags & 0x02) != 0) return 'S';
  if ((flags & 0x04) != 0) return 'Y';
  return 'N';
}

char SubRangeAlgorithm(std::uint8_t flags) {
  if ((flags & 0x10) != 0) return 'O';
  if ((flags & 0x20) != 0) return 'S';
  if ((flags & 0x40) != 0) return 'Y';
  return 'N';
}

// The text with its last characters replaced by the replacement (all of it
// when the replacement is as long or longer).
std::string ReplaceTail(const std::string& text, const std::string& replacement) {
  if (replacement.size() >= text.size()) return replacement;
  return text.substr(0, text.size() - replacement.size()) + replacement;
}

// The last BCD digit has the parity of the whole number, so its lowest bit is enough.
bool IsOdd(std::uint32_t bcd) { return (bcd & 1) != 0; }

// The ends of a range moved inward to the side's parity.
void FitToSide(BcdNumber& low, BcdNumber& high, char oddEven) {
  const auto disagrees = [oddEven](std::uint32_t bcd) {
    return (oddEven == 'E' && IsOdd(bcd)) || (oddEven == 'O' && !IsOdd(bcd));
  };
  // For 'O', 100 to 110 becomes 101 to 109; 'B' and blank leave both ends alone.
  if (disagrees(low.Bcd())) low.Add(1);
  if (disagrees(high.Bcd())) high.Decrement();
}

std::uint32_t AddBcd(std::uint32_t bcd, std::uint32_t amount) {
  BcdNumber n(bcd);
  n.Add(amount);
  return n.Bcd();
}

// Any code but 'E' gives 'E', a blank one included.
char OtherSide(char oddEven) { return oddEven == 'E' ? 'O' : 'E'; }

}  // namespace

void StreetDetailCursor::Reset(const StreetDataView& view) {
  view_ = view;
  streetCount_ = static_cast<std::int32_t>(ReadBigEndian(view_.data, kStreetCountField, 2));
  wide_ = ReadLittleEndian(view_.data, kRecordKindField, 2) != 0;
  streetIndex_ = recordIndex_ = recordCount_ = 0;
  items_.clear();
  itemCount_ = nextItem_ = 0;
  firstCall_ = true;
  lastLineText_.clear();
  lastLineKey_.clear();
  lastLinkedBase_ = -1;
  nameCounter_ = 0;
  currentNameIndex_ = -1;
}

std::uint32_t StreetDetailCursor::HeaderWord(std::size_t field) const { return ReadBigEndian(view_.data, field, 4); }

bool StreetDetailCursor::Advance() {
  // recordCount_ is still 0 before the first record is decoded, so the checks below would skip the
  // first street; the first call therefore leaves the position alone.
  if (firstCall_) {
    firstCall_ = false;
    lastLinkedBase_ = -1;
    return streetIndex_ < streetCount_;
  }
  if (streetIndex_ >= streetCount_) return false;
  // Skipped filler records can carry recordIndex_ past the street's last record, which ends up
  // here.
  if (recordIndex_ >= recordCount_) {
    lastLinkedBase_ = -1;
    if (++streetIndex_ >= streetCount_) return false;
    itemCount_ = 0;
    recordIndex_ = 0;
    nextItem_ = 0;
  } else if ((itemCount_ != 0 && nextItem_ >= itemCount_) || (itemCount_ == 0 && nextItem_ == 1)) {
    // The record is used up: either its items are all handed out, or it had none and its single
    // result was given, which left nextItem_ at 1.
    if (++recordIndex_ >= recordCount_) {
      if (++streetIndex_ >= streetCount_) return false;
      recordIndex_ = 0;
    }
    // Zero tells Next to decode the record at the new position.
    nextItem_ = 0;
  }
  return true;
}

bool StreetDetailCursor::Next(std::string& name, std::string& preDirectional, std::string& suffix,
                              std::string& postDirectional, DetailItem& item, bool single) {
  for (;;) {
    if (!Advance()) return false;
    if (nextItem_ == 0) {
      const Decoded decoded = DecodeRecord(name, single);
      // A filler gives no result; the loop lets Advance decide whether the street has another
      // record.
      if (decoded == Decoded::kFiller) {
        ++recordIndex_;
        continue;
      }
      if (decoded == Decoded::kEnd) return false;
      // A record without items still gives one result, which sets just the last line texts; the
      // caller's name, directionals and suffix keep what they held.
      if (itemCount_ == 0) {
        item.lastLineText = lastLineText_;
        item.lastLineKey = lastLineKey_;
        ++nextItem_;
        return true;
      }
    }
    const DetailItem& next = items_[nextItem_];
    item.CopyFrom(next);
    item.nameIndex = next.nameIndex;
    item.lastLineText = lastLineText_;
    item.lastLineKey = lastLineKey_;
    name = name_;
    preDirectional = preDirectional_;
    suffix = suffix_;
    postDirectional = postDirectional_;
    currentNameIndex_ = next.nameIndex;
    ++nextItem_;
    return true;
  }
}

const std::uint8_t* StreetDetailCursor::RecordAt(std::int64_t index) const {
  const std::int64_t width = static_cast<std::int64_t>(wide_ ? kWideDetailRecord : kDetailRecord);
  const std::int64_t at = static_cast<std::int64_t>(HeaderWord(kStreetRecordsField)) + index * width;
  // The position is computed in 64 bits and checked for the full record width, so callers get
  // either a complete record or null.
  if (at < 0 || !Spans(view_.data, static_cast<std::uint64_t>(at), static_cast<std::uint64_t>(width))) return nullptr;
  return view_.data.data() + at;
}

bool StreetDetailCursor::StreetListEntry(std::int64_t street, std::int64_t& first, std::int32_t& count) const {
  const std::uint64_t at = HeaderWord(kStreetListField) + 4ull * static_cast<std::uint64_t>(street);
  if (street < 0 || !Spans(view_.data, at, 4)) return false;
  // A list entry is two little-endian words, first record and record count, while the header's
  // offsets are big-endian. Street 5 has its entry 20 bytes into the list.
  first = DetailWordLE(view_.data.data() + at);
  count = DetailWordLE(view_.data.data() + at + 2);
  return true;
}

// Sets recordCount_ for the street as a side effect, which Advance relies on. A filler is reported
// before the suffix, directionals, last line and items are touched.
StreetDetailCursor::Decoded StreetDetailCursor::DecodeRecord(std::string& name, bool single) {
  const std::span<const std::uint8_t> entry = NameListReader::FindStreetNameEntry(view_.names, streetIndex_, &LoadedDirectory());
  if (entry.empty()) {
    name.clear();
    return Decoded::kEnd;
  }
  char text[kStreetNameRoom + 1] = {};
  const int length = NameListReader::DecodeText(entry, 0, text, kStreetNameRoom, false);
  name_.assign(text, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(kStreetNameRoom))));
  std::int64_t first = 0;
  if (!StreetListEntry(streetIndex_, first, recordCount_)) return Decoded::kEnd;
  const std::uint8_t* record = RecordAt(first + recordIndex_);
  if (record == nullptr) return Decoded::kEnd;
  if (IsFillerRecord(record)) return Decoded::kFiller;
  suffix_ = CodedWord(record[0], kSuffixWord).GetText();
  // The high nibbles of these two bytes are not part of the words: ExpandGrossRanges reads the
  // range type and the range size from them.
  preDirectional_ = CodedWord(record[1] & 0x0F, kDirectionalWord).GetText();
  postDirectional_ = CodedWord(record[2] & 0x0F, kDirectionalWord).GetText();
  lastLineText_.clear();
  lastLineKey_.clear();
  if (wide_) {
    char code[kLastLineCharacters];
    UnpackSixBitCodes(code, record + kLastLineAt);
    lastLineText_.assign(code, kLastLineCharacters);
    const std::span<const std::uint8_t> key = view_.data.subspan(static_cast<std::size_t>(record + kLastLineAt - view_.data.data()));
    for (std::size_t i = 0; i < kLastLineKeyBytes && i < key.size() && key[i] != 0; ++i)
      lastLineKey_ += static_cast<char>(key[i]);
  }
  FillItems(record, single);
  return damaged_ ? Decoded::kEnd : Decoded::kItems;
}

void StreetDetailCursor::FillItems(const std::uint8_t* record, bool single) {
  items_.clear();
  damaged_ = false;
  const std::uint8_t flags = record[kRecordFlags];
  if ((flags & (kAliasRecord | kAlternateRecord | kRangedAlternateRecord)) != 0) {
    std::int64_t base = 0;
    std::int32_t count = 0;
    // The reference is a street number, and the first record of that street supplies the ranges
    // for an alias or alternate.
    const bool listed = StreetListEntry(PrimaryNameReference(record), base, count);
    const std::uint8_t* baseRecord = listed ? RecordAt(base) : nullptr;
    // When the same base was the last one expanded, the record gives its own ranges instead of
    // repeating the base's items.
    if (baseRecord != nullptr && base != lastLinkedBase_) {
      lastLinkedBase_ = base;
      ExpandGrossRanges(baseRecord, false);
    } else {
      ExpandGrossRanges(record, single);
    }
  } else if ((flags & kNumberedRecord) != 0) {
    AddNumberedItems(record);
  } else {
    ExpandGrossRanges(record, single);
  }
  // The base record is expanded in full even for a single request, so the cut to one item is made
  // here.
  itemCount_ = single ? std::min<std::size_t>(items_.size(), 1) : items_.size();
}

void StreetDetailCursor::ExpandGrossRanges(const std::uint8_t* record, bool single) {
  std::int32_t count = GrossRangeCount(record);
  if (single) count = std::min(count, 1);
  const int type = record[1] >> 4;
  // The nibble counts two-byte units after the head: 3 gives 2 * 3 + 6 = 12 bytes, just what type
  // 0 needs.
  const std::size_t step = 2u * (record[2] >> 4) + kRangeHead;
  std::uint64_t at = std::uint64_t{HeaderWord(kGrossRangesField)} + GrossRangeOffset(record);
  // The side is carried from range to range within the record, because a range with neither bit
  // set keeps the one in force.
  char oddEven = 'B';
  for (std::int32_t i = 0; i < count && !Full() && !damaged_; ++i) {
    const std::uint8_t* range = view_.data.data() + at;
    // Both the stored size and the bytes that the type reads must fit, since the stored size may
    // be the smaller.
    const bool fits = Spans(view_.data, at, std::max(step, NumberBytes(type)));
    const bool extended = fits && (range[5] & kExtendedRange) == kExtendedRange;
    if (!fits || (extended && !Spans(view_.data, at, step + kExtensionBytes))) {
      damaged_ = true;
      return;
    }
    ExpandGrossRange(range, step, type, oddEven);
    at += step + (extended ? kExtensionBytes : 0);
  }
}

void StreetDetailCursor::ExpandGrossRange(const std::uint8_t* range, std::size_t step, int type, char& oddEven) {
  const bool frm = (range[5] & kFrmRange) != 0;
  if ((range[5] & kExtendedRange) == kExtendedRange) {
    // The byte just after the range restarts the numbering of names; later named items count on
    // from it, across records too.
    nameCounter_ = range[step];
    currentNameIndex_ = -1;
  }
  std::string low, high;
  GrossRangeTexts(range, type, low, high);
  // This word is the number of table entries. Without any, the range is itself an item and its
  // first two bytes are the add-on; otherwise those bytes are the index of its first table entry.
  if (DetailWordLE(range + 2) <= 0) {
    const std::uint8_t flags = range[4];
    oddEven = frm ? OddEvenOf(flags, 0x80, 0x40, oddEven) : OddEvenOf(flags, 0x10, 0x20, oddEven);
    const char algorithm = frm ? ((flags & 0x01) != 0 ? 'Y' : 'N') : RangeAlgorithm(flags);
    const std::size_t before = items_.size();
    // An FRM range's 'Y' marks its firm or building name; only ordinary
    // ranges step.
    ExpandRange(low, high, BcdNumber(low).Bcd(), BcdNumber(high).Bcd(),
                static_cast<std::uint16_t>(DetailWordBE(range, 2)), oddEven, algorithm, 'S', !frm);
    // The size test is needed because a full list drops the item, and an older one would then get
    // the name number.
    if (frm && (flags & 0x01) != 0 && items_.size() > before) items_.back().nameIndex = nameCounter_++;
    return;
  }
  if (!frm) ExpandSubRanges(range, low, high);
  else ExpandHoldouts(range, low, high, oddEven);
}

void StreetDetailCursor::ExpandSubRanges(const std::uint8_t* range, const std::string& low, const std::string& high) {
  const std::uint64_t first = HeaderWord(kRangeTableField) + DetailWordBE(range, 2) * std::uint64_t{kHoldoutEntryBytes};
  const std::int16_t count = DetailWordLE(range + 2);
  char oddEven = ' ';
  for (std::int16_t k = 0; k < count && !Full(); ++k) {
    const std::uint64_t at = first + static_cast<std::uint64_t>(k) * kHoldoutEntryBytes;
    if (!Spans(view_.data, at, kHoldoutEntryBytes)) {
      damaged_ = true;
      return;
    }
    const std::uint8_t* entry = view_.data.data() + at;
    oddEven = OddEvenOf(entry[0], 0x10, 0x20, oddEven);
    // The range gives the add-on's high byte and the entry its low byte: 0x12 and 0x34 make
    // 0x1234.
    const auto addOn = static_cast<std::uint16_t>(range[4] << 8 | entry[4]);
    ExpandRange(low, high, ReadPacked12(entry), ReadPacked12At2(entry), addOn, oddEven, SubRangeAlgorithm(entry[2]), 'S',
                true);
  }
}

void StreetDetailCursor::ExpandHoldouts(const std::uint8_t* range, const std::string& low, const std::string& high,
                                        char oddEven) {
  // Holds what the holdouts of the range share; the loop replaces the low add-on and the record
  // type before an item is copied from it.
  DetailItem prepared;
  prepared.SetRange(low, high, static_cast<std::uint16_t>(range[4] << 8), oddEven, ' ', 'H');
  const std::uint64_t first = HeaderWord(kRangeTableField) + DetailWordBE(range, 2) * std::uint64_t{kHoldoutEntryBytes};
  const std::int16_t count = DetailWordLE(range + 2);
  bool firm = false;
  for (std::int16_t k = 0; k < count && !Full() && !damaged_; ++k) {
    const std::uint64_t at = first + static_cast<std::uint64_t>(k) * kHoldoutEntryBytes;
    if (!Spans(view_.data, at, kHoldoutEntryBytes)) {
      damaged_ = true;
      return;
    }
    const std::uint8_t* entry = view_.data.data() + at;
    const std::uint8_t flags = entry[5];
    // A table entry is a 23-bit offset in three bytes, a two-byte add-on and a flag byte.
    prepared.addOnLow = FormatAddon(static_cast<std::uint16_t>(DetailWordBE(entry + 3, 2)));
    prepared.recordType = (flags & 0x01) != 0 ? 'F' : 'H';
    firm = firm || (flags & 0x01) != 0;
    damaged_ = !AddHoldoutItem(DetailWordBE(entry, 3) & kHoldoutOffsetMask, flags, prepared);
  }
  // However many firm entries the range has, one number is used and it goes to the last item.
  if (firm && !items_.empty()) items_.back().nameIndex = nameCounter_++;
}

bool StreetDetailCursor::AddHoldoutItem(std::uint32_t offset, std::uint8_t flags, const DetailItem& prepared) {
  const std::uint64_t at = std::uint64_t{HeaderWord(kHoldoutDataField)} + offset;
  if (!Spans(view_.data, at, 1)) return false;
  const std::span<const std::uint8_t> data = view_.data.subspan(static_cast<std::size_t>(at));
  std::size_t used = 0;
  std::string texts[2];
  for (int i = 0; i < 2; ++i) {
    // The optional parts follow one another without gaps, so used must advance in the order low
    // text, high text, high add-on, designator. Flags 0x0A mean a low text directly followed by a
    // two-byte add-on.
    if ((flags & (i == 0 ? 0x02 : 0x04)) == 0) continue;
    char text[11] = {};
    if (used >= data.size()) return false;
    used += static_cast<std::size_t>(DecodeCountedText(text, data.data() + used, data.size() - used));
    texts[i] = text;
  }
  std::uint16_t addOnHigh = 0;
  if ((flags & 0x08) != 0) {
    if (used + 2 > data.size()) return false;
    addOnHigh = static_cast<std::uint16_t>(DetailWordBE(data.data() + used, 2));
    used += 2;
  }
  std::string designator;
  if ((flags & 0x10) != 0) {
    if (used >= data.size()) return false;
    const std::uint8_t code = data[used];
    // The top bits choose the word list and the low six bits the word: 0x85 is unit word 5, 0x45
    // is level word 5. With neither bit the designator stays empty.
    if ((code & 0x80) != 0) designator = CodedWord(code & 0x3F, kUnitDesignatorWord).GetText();
    else if ((code & 0x40) != 0) designator = CodedWord(code & 0x3F, kLevelDesignatorWord).GetText();
  }
  DetailItem item;
  item.CopyFrom(prepared);
  item.SetSecondary(texts[0], texts[1], designator);
  item.SetAddonHigh(addOnHigh);
  AddItem(std::move(item));
  return true;
}

void StreetDetailCursor::ExpandRange(std::string low, std::string high, std::uint32_t rangeLow,
                                     std::uint32_t rangeHigh, std::uint16_t addOn, char oddEven, char algorithm,
                                     char type, bool stepped) {
  DetailItem item;
  if (algorithm == 'N') {
    // Just the ten-digit form takes the new tail; other texts are kept as they are. A low of
    // 0000120000 with 0x45 becomes 0000120045.
    if (low.size() == 10 && AllDigits(low)) {
      low = ReplaceTail(low, HexText(rangeLow, "%X"));
      high = ReplaceTail(high, HexText(rangeHigh, "%X"));
    }
    item.SetRange(low, high, addOn, oddEven, 'N', type);
    AddItem(std::move(item));
    return;
  }
  // At least three digits are replaced, so zeros overwrite old digits too: 0000012999 with 0x45
  // becomes 0000012045, not 0000012945.
  low = ReplaceTail(low, HexText(rangeLow, "%3.3X"));
  high = ReplaceTail(high, HexText(rangeHigh, "%3.3X"));
  // The unfitted ends are kept for the steps, which fit their own ends to a side that may differ
  // from this one.
  const BcdNumber rawLow(low), rawHigh(high);
  BcdNumber first(rawLow.Bcd()), last(rawHigh.Bcd());
  FitToSide(first, last, oddEven);
  item.SetRange(first.Text(10), last.Text(10), addOn, oddEven, algorithm, type);
  AddItem(std::move(item));
  if (stepped) AddSteppedItems(rawLow.Bcd(), rawHigh.Bcd(), addOn, oddEven, algorithm, type);
}

// The add-ons that the range's algorithm assigns after its own, step by
// step as the directory's add-on search walks them: step j has the add-on
// plus j. 'S' counts the steps one by one, 'O' two at a time (its low
// moving on a hundred before each), 'Y' has only the first and keeps the
// whole range. Odd/even 'B' gives 'O' on odd counts and 'E' on even ones,
// other codes change side on odd counts. After the first step the low
// starts at its hundred; unless 'Y', the high ends that hundred (or stays
// lower); the low moves on a hundred after every odd count. The steps end
// when the low passes the high or the add-on leaves its sector.
void StreetDetailCursor::AddSteppedItems(std::uint32_t low, std::uint32_t high, std::uint16_t addOn, char oddEven,
                                         char algorithm, char type) {
  if ((algorithm != 'Y' && algorithm != 'S' && algorithm != 'O') || low > high) return;
  // The add-on's last two digits limit the steps: with 0x1297 only 98 and 99 are left.
  const std::int32_t segment = BcdNumber::BcdToDecimal(addOn & 0xFFu);
  std::uint32_t current = low;
  int n = 0;
  for (std::int32_t j = 1; segment + j <= kLargestSegment && !Full(); ++j) {
    // The two counts a step keep n even at the side choice, so 'O' stays on its own side: 100 to
    // 299 'E' gives the single step 200 to 298.
    if (algorithm == 'O') {
      current = AddBcd(current, 0x100);
      if (current > high) return;
      ++n;
    }
    ++n;
    // For 'S' with 100 to 299, 'E' and add-on 1210, the steps are 101 to 199 'O' with 1211, 200 to
    // 298 'E' with 1212 and 201 to 299 'O' with 1213; the low then reaches 300 and the walk ends.
    const char side = oddEven == 'B' ? (n % 2 == 1 ? 'O' : 'E') : (n % 2 == 1 ? OtherSide(oddEven) : oddEven);
    const std::uint32_t stepLow = n > 1 ? (current & ~0xFFu) : current;
    std::uint32_t stepHigh = high;
    // A high beyond the step's hundred is cut to its 99; one inside it keeps its own last two
    // digits.
    if (algorithm != 'Y') stepHigh = (stepLow & ~0xFFu) + (high - stepLow > 0x99 ? 0x99 : (high & 0xFFu));
    BcdNumber first(stepLow), last(stepHigh);
    FitToSide(first, last, side);
    DetailItem item;
    item.SetRange(first.Text(10), last.Text(10), static_cast<std::uint16_t>(AddBcd(addOn, static_cast<std::uint32_t>(j))),
                  side, algorithm, type);
    AddItem(std::move(item));
    if (algorithm == 'Y') return;
    if (n % 2 == 1) current = AddBcd(current, 0x100);
    if (current > high) return;
  }
}

void StreetDetailCursor::AddNumberedItems(const std::uint8_t* record) {
  const std::int16_t count = GrossRangeCount(record);
  for (std::int16_t i = 0; i < count && !Full(); ++i) {
    DetailItem item;
    // A numbered record carries no ranges here; its items are just positions, so a count of 3
    // gives 0, 1 and 2 in all four fields.
    item.addOnLow = item.addOnHigh = item.primaryLow = item.primaryHigh = std::to_string(i);
    AddItem(std::move(item));
  }
}

void StreetDetailCursor::AddItem(DetailItem item) {
  // A full list drops the item without a signal, so a caller that needs to know must compare
  // sizes.
  if (!Full()) items_.push_back(std::move(item));
}

bool StreetDetailCursor::Full() const { return items_.size() >= kMostRecordItems; }
