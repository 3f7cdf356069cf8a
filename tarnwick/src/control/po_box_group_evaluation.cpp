// One record group of a ZIP Code's PO Box data evaluated against the box
// number: numeric records compared as numbers over the readings of the box,
// records with letters compared as packed text, shared and per-box add-ons
// and the add-on list given with the input.

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "control/po_box_readings.h"
#include "control/po_box_search.h"
#include "database/access/box_entries.h"
#include "database/access/packed_decimal.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "street/ranges/number_range_matcher.h"
#include "street/ranges/street_candidate.h"

namespace {

// Lies above 9999, the largest value four decimal digits can give, so it cannot be mistaken for an
// add-on.
constexpr std::int32_t kPoBoxMarkerResult = 10001;
constexpr std::uint8_t kPoBoxMarkerByte = 0xE4;
// This and the next four constants are bits of a record's first byte.
constexpr std::uint8_t kPoBoxPerBoxAddOns = 0x80;
constexpr std::uint8_t kPoBoxSecondAddOn = 0x40;
constexpr std::uint8_t kPoBoxRange = 0x20;
constexpr std::uint8_t kPoBoxKindBit = 0x10;
constexpr std::uint8_t kPoBoxRecordBit3 = 0x08;
constexpr std::uint8_t kPoBoxZeroCode = 48;
// This and the next two constants apply to bytes of the box's digit text. Bytes with the member
// bit form one position with several readings, ending at the byte that has the last bit.
constexpr std::uint8_t kBoxGroupMember = 0x80;
constexpr std::uint8_t kBoxGroupLast = 0x40;
constexpr std::uint8_t kBoxCodeMask = 0x3F;

const std::uint8_t* LowField(const std::uint8_t* record) { return GetPoBoxEntryText(record); }
const std::uint8_t* HighField(const std::uint8_t* record) {
  // The high text directly follows the low one, so its place depends on the low text's length.
  // Records that are not ranges have none.
  return (record[0] & kPoBoxRange) == 0 ? nullptr : LowField(record) + CountedTextLength(LowField(record));
}

// The match the group keeps.
struct GroupMatch {
  // Counts distinct boxes or, under an add-on list, distinct add-ons as well. The group settles on
  // a result only when this is 1.
  int count = 0;
  // Set when the kept match came from a one-box record, which takes precedence over a range.
  bool single = false;
  std::uint16_t addOn = 0;
  std::uint16_t rangeEnd = 0;
  std::int32_t code = -1;
  std::uint32_t reading = 0;
};

// One record's match.
struct RecordMatch {
  std::int32_t code = 99;
  std::uint32_t reading = 0;
  bool loose = false;
  bool text = false;
  std::uint8_t pass = 0;
};

// Drops three or more leading '0' of the box number from both texts.
void StripLeadingZeroRun(PoBoxNumberText& box) {
  int zeros = 0;
  while (zeros < box.length && box.digitText[static_cast<std::size_t>(zeros)] == kPoBoxZeroCode) ++zeros;
  // One or two leading zeros are kept; "0005" has three and becomes "5". The texts are shifted in
  // the workspace itself, so later groups see the shortened box too.
  if (zeros < 3) return;
  const auto shift = [zeros](std::array<std::uint8_t, PoBoxNumberText::kTextBytes>& text) {
    // The zeros are rotated to the end and then cleared, so the text is again followed by zero
    // bytes and length matches both copies.
    std::rotate(text.begin(), text.begin() + zeros, text.end());
    std::fill(text.end() - zeros, text.end(), 0);
  };
  shift(box.digitText);
  shift(box.letterText);
  box.length -= zeros;
}

// Compares the readings of the box with the record's number or range. It succeeds when exactly one
// distinct reading fits.
bool MatchNumericRecord(const std::uint8_t* record, const BoxNumberReadings& numbers, RecordMatch& m) {
  const std::uint8_t* lowField = LowField(record);
  const std::uint8_t* highField = HighField(record);
  std::int32_t low = 0;
  std::int32_t high = 0;
  const std::int32_t lowLength = PackedCharacterCount(lowField);
  PackedDigitsToNumber(lowField, low, lowLength);
  const std::int32_t highLength = PackedCharacterCount(highField);
  if (highField != nullptr) PackedDigitsToNumber(highField, high, highLength);
  // The input needs at least as many digits as the low number and, for a range, no more than the
  // high one. A range of 5 to 100 therefore rejects "0005", while a one-box record for 5 accepts
  // it.
  if (lowLength > numbers.digitCount || (highField != nullptr && numbers.digitCount > highLength)) return false;
  // A set, so that equal readings count once. Two different readings inside a range leave the box
  // undecided, and the record does not match.
  std::set<std::uint32_t> matching;
  for (int k = 0; k < numbers.combinationCount && k < BoxNumberReadings::kValues; ++k) {
    const std::uint32_t v = numbers.values[static_cast<std::size_t>(k)];
    const bool inside = highField == nullptr ? v == static_cast<std::uint32_t>(low)
                                             : v >= static_cast<std::uint32_t>(low) && v <= static_cast<std::uint32_t>(high);
    if (inside) matching.insert(v);
  }
  if (matching.size() != 1) return false;
  m.reading = *matching.begin();
  // The last two digits of the number: 1234 gives 34.
  m.code = static_cast<std::int32_t>(m.reading % 100);
  m.loose = numbers.looseFlag != 0;
  return true;
}

// Leaves the match's reading at 0 and its loose flag off, so SameBox tells two text matches apart
// by their two-digit code alone.
bool MatchTextRecord(PoBoxNumberText& box, const std::uint8_t* record, RecordMatch& m) {
  StreetCandidate candidate;
  candidate.Reset();
  candidate.record = record;
  candidate.recordFlags = record[0];
  candidate.low.Attach(LowField(record));
  candidate.high.Attach(HighField(record));
  std::uint8_t slash = 0;
  const bool matched =
      NumberRangeMatcher().Match(candidate, box.length, box.letterText.data(), box.digitText.data(), 0, slash);
  // A match that the matcher reports with a nonzero status is rejected as well.
  if (!matched || candidate.matchStatus != 0) return false;
  m.text = true;
  m.pass = candidate.matchPass;
  m.code = BoxTwoDigitCodeFromText(box, LowField(record), candidate.matchKind);
  return true;
}

bool SameBox(const GroupMatch& kept, const RecordMatch& m) { return kept.code == m.code && kept.reading == m.reading; }

// Replaces the kept match. counts is false when the new record describes the box already kept, so
// that a better add-on does not look like a second box.
void Take(GroupMatch& kept, const RecordMatch& m, bool single, std::uint16_t addOn, std::uint16_t rangeEnd,
          bool counts) {
  kept.single = single;
  kept.addOn = addOn;
  kept.rangeEnd = rangeEnd;
  kept.code = m.code;
  kept.reading = m.reading;
  if (counts) ++kept.count;
}

// The result of a confirmed or single match's add-on.
int AddOnResult(PoBoxWorkspace& workspace, std::uint16_t addOn) {
  // The marker sits in the low byte and the high byte holds two decimal digits. 0x12E4 stores 12
  // as the marker value and returns the marker result.
  if ((addOn & 0xFF) == kPoBoxMarkerByte) {
    const int b = addOn >> 8;
    workspace.markerValue = (b >> 4) * 10 + (b & 0x0F);
    return kPoBoxMarkerResult;
  }
  return BcdToInt(addOn);
}

// One position of a box number's digit text: its readings (several for a
// group of readings) and its class.
struct BoxDigitEntry {
  std::array<std::uint8_t, 6> codes{};
  int count = 0;
  int cls = 0;
  static bool IsDigit(std::uint8_t code) { return code >= kPackedZero && code <= kPackedNine; }
  int FirstDigit() const {
    for (int i = 0; i < count; ++i)
      if (IsDigit(codes[static_cast<std::size_t>(i)])) return codes[static_cast<std::size_t>(i)];
    return -1;
  }
  // Non-digit codes are refused even when the position holds them, so callers can add an accepted
  // code as a digit.
  bool Reads(std::uint8_t code) const {
    return IsDigit(code) && std::find(codes.begin(), codes.begin() + count, code) != codes.begin() + count;
  }
};

// Splits the digit text into positions. The length and the classes count positions while k counts
// bytes, and the two drift apart once a position has several readings.
std::vector<BoxDigitEntry> BoxDigitEntries(const PoBoxNumberText& box) {
  std::vector<BoxDigitEntry> entries;
  int k = 0;
  while (k < PoBoxNumberText::kTextBytes && static_cast<int>(entries.size()) < std::min(box.length, PoBoxNumberText::kClasses)) {
    BoxDigitEntry entry;
    entry.cls = box.positionClasses[entries.size()];
    const std::uint8_t first = box.digitText[static_cast<std::size_t>(k)];
    if (first == 0) break;
    if ((first & kBoxGroupMember) == 0) {
      entry.codes[0] = first & kBoxCodeMask;
      entry.count = 1;
      ++k;
    } else {
      for (; k < PoBoxNumberText::kTextBytes; ++k) {
        const std::uint8_t byte = box.digitText[static_cast<std::size_t>(k)];
        // Readings beyond the array's six are dropped, but their bytes are still passed over so
        // that the next position starts in the right place.
        if (entry.count < static_cast<int>(entry.codes.size())) entry.codes[static_cast<std::size_t>(entry.count++)] = byte & kBoxCodeMask;
        if ((byte & kBoxGroupLast) != 0) {
          ++k;
          break;
        }
      }
    }
    entries.push_back(entry);
  }
  return entries;
}

// Up to two digits taken from the end of a number: the code they make, 99
// for none.
struct BoxCodeDigits {
  std::int32_t code = -1;
  std::int32_t place = 1;
  // The place goes from 1 to 10 to 100, which leaves room for two digits.
  bool Room() const { return place <= 10; }
  bool Add(std::uint8_t c) {
    if (c < kPackedZero || c > kPackedNine) return false;
    // The start value -1 marks that no digit was taken, so it is raised to 0 before the first one
    // is added. Adding 4 and then 3 gives 34.
    code = std::max(code, 0) + (c - kPackedZero) * place;
    place *= 10;
    return true;
  }
  std::int32_t Code() const { return code < 0 ? 99 : code; }
};

bool AddOnListConfirms(const PoBoxWorkspace& workspace, std::uint16_t addOn) {
  // The range test takes the add-on as two bytes with the high one first, whatever the machine's
  // byte order.
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(addOn >> 8), static_cast<std::uint8_t>(addOn)};
  return MatchesSecondaryRange(workspace.addOnList, bytes) != 0;
}

}  // namespace

// A record is a flag byte, one or two add-ons of two bytes, and one or two counted texts. Returns
// 0 when it does not fit before end or a text is empty; callers must stop there, because the next
// record cannot be found.
std::int32_t PoBoxRecordLength(const std::uint8_t* record, const std::uint8_t* end) {
  if (record == nullptr || end == nullptr || end - record < 4) return 0;
  std::int32_t length = (record[0] & kPoBoxSecondAddOn) != 0 ? 5 : 3;
  const int fields = (record[0] & kPoBoxRange) != 0 ? 2 : 1;
  for (int f = 0; f < fields; ++f) {
    // A byte must remain before CountedTextLength may look at it.
    if (end - record <= length) return 0;
    const std::int32_t bytes = CountedTextLength(record + length);
    if (bytes == 0 || end - record < length + bytes) return 0;
    length += bytes;
  }
  return length;
}

// Finds the two-digit code of a box matched as text. Depending on the match kind, the digits come
// from the record's low field, from the input, or from both compared. 99 means that no digit could
// be taken.
std::int32_t BoxTwoDigitCodeFromText(const PoBoxNumberText& box, const std::uint8_t* lowField, std::int32_t matchKind) {
  const std::int32_t n = PackedCharacterCount(lowField);
  bool slash = false;
  bool blank = false;
  for (int k = 0; k < n; ++k) {
    const std::uint8_t code = PackedFieldCode(lowField, k);
    slash = slash || code == kPackedSlash;
    blank = blank || code == kPackedBlank;
  }
  // A slash without a blank gives 0 at once. A blank overrides the caller's match kind, so these
  // tests must come before the kind is used.
  if (slash && !blank) return 0;
  const std::int32_t kind = blank ? 3 : matchKind;
  if (kind == 2) return 99;
  BoxCodeDigits digits;
  if (kind == 7) {
    // Taken from the end of the record's own text. A letter there stops the loop at once and gives
    // 99.
    for (int k = n - 1; k >= 0 && digits.Room(); --k) {
      if (!digits.Add(PackedFieldCode(lowField, k))) break;
    }
    return digits.Code();
  }
  const std::vector<BoxDigitEntry> entries = BoxDigitEntries(box);
  int end = static_cast<int>(entries.size());
  if (kind == 1) {
    // The number's digits from its end: a trailing letter is passed over,
    // a group of readings counts as one position (its first digit reading),
    // a hyphen position ends them.
    if (end > 0 && entries[static_cast<std::size_t>(end - 1)].FirstDigit() < 0) --end;
    for (int k = end - 1; k >= 0 && digits.Room(); --k) {
      const BoxDigitEntry& entry = entries[static_cast<std::size_t>(k)];
      if (entry.cls == kClassHyphen || !digits.Add(static_cast<std::uint8_t>(std::max(entry.FirstDigit(), 0)))) break;
    }
    return digits.Code();
  }
  // Plain input has one reading at each position, so its digits can be used directly. Otherwise
  // the record's field decides which reading was meant.
  const bool plain = std::none_of(entries.begin(), entries.end(), [](const BoxDigitEntry& e) { return e.count > 1; });
  if (plain) {
    // The last two digits of the input's digit reading.
    for (int k = end - 1; k >= 0 && digits.Room(); --k) {
      if (!digits.Add(entries[static_cast<std::size_t>(k)].codes[0])) break;
    }
    return digits.Code();
  }
  // The low field and the input aligned at their ends: a digit of the field
  // that the input's position can read.
  for (int j = 0; j < 2 && j < n && j < end && digits.Room(); ++j) {
    const std::uint8_t code = PackedFieldCode(lowField, n - 1 - j);
    // If the very first pair disagrees, no digit is taken and the code is 99; a later disagreement
    // keeps the one digit found.
    if (!entries[static_cast<std::size_t>(end - 1 - j)].Reads(code) || !digits.Add(code)) break;
  }
  return digits.Code();
}

// Walks the group's records and returns the add-on of the one matching box, 0 for none or -1 for
// several. kept holds the best match so far, and out describes it for the caller. With an add-on
// list, a confirmed record returns at once.
int EvaluatePoBoxGroup(PoBoxWorkspace& workspace, const PoBoxGroupRecords& group, const BoxNumberReadings& numbers,
                       BoxBcdReadings& bcd, PoBoxGroupOutcome& out) {
  out = PoBoxGroupOutcome{};
  PoBoxNumberText& box = workspace.box;
  const bool numeric = numbers.combinationCount > 0;
  // Without a numeric reading only text records could match, so a group that has none is finished
  // here.
  if ((!numeric && group.firstText == nullptr) || box.length == 0) return 0;
  // The numeric and packed readings were built beforehand, so this stripping affects the
  // comparison with text records and the reported letters.
  if (lookupOptions.Get(Option::kProfileNineRules) != 0 && box.length > 3) StripLeadingZeroRun(box);
  const bool listPresent = workspace.addOnListPresent != 0;
  // The list can be present without being tested: it then still changes how add-ons are counted,
  // but confirms nothing.
  const bool listTested = listPresent && workspace.addOnListKind < 2;
  GroupMatch kept;
  bool textMatched = false;
  const std::uint8_t* record = group.first;
  for (int i = 0; i < group.count; ++i) {
    // Two distinct matches already decide the result. With a list the walk goes on, as a later
    // record may still be confirmed by it.
    if (!listPresent && kept.count >= 2) break;
    const std::int32_t length = PoBoxRecordLength(record, group.end);
    if (length == 0) break;
    const std::uint8_t* next = record + length;
    const std::uint8_t flags = record[0];
    // Text records follow the numeric ones, so the position in the group tells which comparison
    // applies.
    const bool isText = group.firstText != nullptr && record >= group.firstText;
    RecordMatch m;
    const bool kindAgrees = ((flags & kPoBoxKindBit) != 0) == (workspace.boxKindFlag != 0);
    if (!kindAgrees || !(isText ? MatchTextRecord(box, record, m) : numeric && MatchNumericRecord(record, numbers, m))) {
      record = next;
      continue;
    }
    out.recordBit3 = static_cast<std::uint8_t>(flags & kPoBoxRecordBit3);
    if (m.text) {
      // A text match outranks loose numeric ones, so those kept so far are discarded.
      if (kept.count != 0 && out.loose != 0) {
        kept.count = 0;
        out.loose = 0;
      }
      textMatched = true;
    }
    if (m.loose) out.loose = 1;
    if (box.severalReadings == 1 && kept.count > 0 && m.reading != kept.reading && m.code != kept.code)
      out.severalBoxes = 1;
    std::uint16_t addOn = PoBoxRecordAddOn(record);
    std::uint16_t rangeEnd = 0;
    if ((flags & kPoBoxRange) == 0) {
      if (kept.count == 0) {
        Take(kept, m, true, addOn, 0, true);
      } else if (!kept.single || (!listPresent ? addOn < kept.addOn : addOn == kept.addOn)) {
        const bool counts = !SameBox(kept, m);
        Take(kept, m, true, addOn, 0, counts);
      } else if (listPresent || !SameBox(kept, m)) {
        // Another add-on of the box under an add-on list, or another box.
        ++kept.count;
      }
    } else if (kept.count == 0 || out.severalBoxes != 0) {
      // A range reaches this point only while nothing is kept or several boxes are in play, so it
      // cannot displace a one-box match. With per-box add-ons, the box's own add-on is derived
      // from the record's raw value.
      if ((flags & kPoBoxPerBoxAddOns) != 0 || HasAddOnRange(record, flags, addOn)) {
        const bool dropLast = m.loose && !textMatched && numbers.leadingZero == 0;
        const std::uint16_t raw = addOn;
        addOn = AddOnForBox(record, raw, bcd, dropLast);
        rangeEnd = AddOnOfRangeHigh(bcd, raw);
      }
      // An add-on of 0 means the range yields none for this box, and the record is not counted.
      if (addOn != 0) {
        // The bounds are set for ranges only. After a one-box match alone they keep their initial
        // state.
        out.low = LowField(record);
        out.high = HighField(record);
        out.passByte = m.pass;
        if (kept.count == 0) {
          Take(kept, m, false, addOn, rangeEnd, true);
        } else if (!kept.single && (!listPresent ? addOn < kept.addOn : addOn == kept.addOn)) {
          Take(kept, m, false, addOn, rangeEnd, !SameBox(kept, m));
        } else if (!SameBox(kept, m)) {
          ++kept.count;
        }
      }
    }
    out.twoDigitCode = kept.code;
    out.matchedBox = kept.reading;
    if (listTested && kept.count > 0) {
      // The add-on of this record (of the box, for per-box add-ons).
      if (addOn != 0 && AddOnListConfirms(workspace, addOn)) {
        out.confirmed = 1;
        out.addOn = addOn;
        out.rangeEndAddOn = rangeEnd;
        out.twoDigitCode = m.code;
        out.matchedBox = m.reading;
        return AddOnResult(workspace, addOn);
      }
      // The first add-on was not confirmed, but the second one is. The second becomes the result,
      // while the first is still reported as addOn.
      if ((flags & kPoBoxSecondAddOn) != 0 && AddOnListConfirms(workspace, PoBoxRecordSecondAddOn(record))) {
        out.confirmed = 1;
        out.addOn = PoBoxRecordAddOn(record);
        out.rangeEndAddOn = PoBoxRecordSecondAddOn(record);
        return BcdToInt(out.rangeEndAddOn);
      }
    }
    record = next;
  }
  if (kept.count == 1) {
    out.addOn = kept.addOn;
    out.rangeEndAddOn = kept.rangeEnd;
    return AddOnResult(workspace, kept.addOn);
  }
  // Several boxes give -1, which CountPoBoxMatch counts as two.
  return kept.count > 1 ? -1 : 0;
}
