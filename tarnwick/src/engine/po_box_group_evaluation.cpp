// One record group of a ZIP Code's PO Box data evaluated against the box
// number: numeric records compared as numbers over the readings of the box,
// records with letters compared as packed text, shared and per-box add-ons
// and the add-on list given with the input.

#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/box_entries.h"
#include "engine/lookup_options.h"
#include "engine/number_range_matcher.h"
#include "engine/packed_decimal.h"
#include "engine/po_box_readings.h"
#include "engine/po_box_search.h"
#include "engine/street_candidate.h"

namespace {

constexpr int kLeadingZeroOption = 38;
// Lies above 9999, the largest number four decimal digits can hold, so a marker result cannot
// collide with an ordinary add-on.
constexpr std::int32_t kPoBoxMarkerResult = 10001;
constexpr std::uint8_t kPoBoxMarkerByte = 0xE4;
constexpr std::uint8_t kPoBoxPerBoxAddOns = 0x80;
constexpr std::uint8_t kPoBoxSecondAddOn = 0x40;
constexpr std::uint8_t kPoBoxRange = 0x20;
constexpr std::uint8_t kPoBoxKindBit = 0x10;
constexpr std::uint8_t kPoBoxRecordBit3 = 0x08;
constexpr std::uint8_t kPoBoxZeroCode = 48;

const std::uint8_t* LowField(const std::uint8_t* record) { return GetPoBoxEntryText(record); }
const std::uint8_t* HighField(const std::uint8_t* record) {
  // The high text starts right behind the counted bytes of the low one. Null stands for a record
  // without a range, and the numeric matcher then tests for equality instead of bounds.
  return (record[0] & kPoBoxRange) == 0 ? nullptr : LowField(record) + CountedTextLength(LowField(record));
}

// The match the group keeps.
struct GroupMatch {
  // Zero means that nothing is kept, and the next match then overwrites the other members whatever
  // they hold.
  int count = 0;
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
  // The run is counted in the digit text, and both texts shift by the same amount so that their
  // positions stay aligned. "00012" becomes "12" with length 2, while "0012" has two zeros and
  // stays as it is. The vacated tail is cleared to 0.
  int zeros = 0;
  while (zeros < box.length && box.digitText[static_cast<std::size_t>(zeros)] == kPoBoxZeroCode) ++zeros;
  if (zeros < 3) return;
  const auto shift = [zeros](std::array<std::uint8_t, PoBoxNumberText::kTextBytes>& text) {
    std::rotate(text.begin(), text.begin() + zeros, text.end());
    std::fill(text.end() - zeros, text.end(), 0);
  };
  shift(box.digitText);
  shift(box.letterText);
  box.length -= zeros;
}

bool MatchNumericRecord(const std::uint8_t* record, const BoxNumberReadings& numbers, RecordMatch& m) {
  const std::uint8_t* lowField = LowField(record);
  const std::uint8_t* highField = HighField(record);
  std::int32_t low = 0;
  std::int32_t high = 0;
  const std::int32_t lowLength = PackedCharacterCount(lowField);
  PackedDigitsToNumber(lowField, low, lowLength);
  const std::int32_t highLength = PackedCharacterCount(highField);
  if (highField != nullptr) PackedDigitsToNumber(highField, high, highLength);
  // The box may not have fewer digits than the low number, nor more than the high one. A range 5
  // to 120 therefore takes boxes of one to three digits.
  if (lowLength > numbers.digitCount || (highField != nullptr && numbers.digitCount > highLength)) return false;
  // The set folds equal readings together, so that size 1 means one distinct box number. With a
  // range 100 to 200, readings 118 and 718 leave 118, but 118 and 178 both fall inside and the
  // record is refused as ambiguous.
  std::set<std::uint32_t> matching;
  for (int k = 0; k < numbers.combinationCount && k < BoxNumberReadings::kValues; ++k) {
    const std::uint32_t v = numbers.values[static_cast<std::size_t>(k)];
    const bool inside = highField == nullptr ? v == static_cast<std::uint32_t>(low)
                                             : v >= static_cast<std::uint32_t>(low) && v <= static_cast<std::uint32_t>(high);
    if (inside) matching.insert(v);
  }
  if (matching.size() != 1) return false;
  m.reading = *matching.begin();
  // The code is the last two digits of the reading: 118 gives 18.
  m.code = static_cast<std::int32_t>(m.reading % 100);
  m.loose = numbers.looseFlag != 0;
  return true;
}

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
  // A nonzero status refuses the record even when the matcher reports a match. On success the
  // reading keeps its default 0, because a text match has no number.
  if (!matched || candidate.matchStatus != 0) return false;
  m.text = true;
  m.pass = candidate.matchPass;
  m.code = BoxTwoDigitCodeFromText(box, LowField(record), candidate.matchKind);
  return true;
}

// Text matches all carry reading 0, so two of them count as the same box as soon as their
// two-digit codes agree.
bool SameBox(const GroupMatch& kept, const RecordMatch& m) { return kept.code == m.code && kept.reading == m.reading; }

// Overwrites the whole kept match but raises the count only on request, so a better add-on for the
// same box can replace the old one without making the result ambiguous.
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
  // In the marker form the high byte holds two decimal digits, one in each half: 0x37E4 stores 37
  // in the workspace and returns the marker result.
  if ((addOn & 0xFF) == kPoBoxMarkerByte) {
    const int b = addOn >> 8;
    workspace.markerValue = (b >> 4) * 10 + (b & 0x0F);
    return kPoBoxMarkerResult;
  }
  return BcdToInt(addOn);
}

bool AddOnListConfirms(const PoBoxWorkspace& workspace, std::uint16_t addOn) {
  // The list is matched against the high byte first, so 0x1234 is passed as 0x12, 0x34 on a
  // machine of either byte order.
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(addOn >> 8), static_cast<std::uint8_t>(addOn)};
  return MatchesSecondaryRange(workspace.addOnList, bytes) != 0;
}

}  // namespace

// Adds up a header of 3 or 5 bytes and one or two counted texts. Flags 0x60 with texts of 2 and 3
// bytes give 5 + 2 + 3 = 10. Zero reports a null pointer or a record that does not fit before the
// end.
std::int32_t PoBoxRecordLength(const std::uint8_t* record, const std::uint8_t* end) {
  if (record == nullptr || end == nullptr || end - record < 4) return 0;
  std::int32_t length = (record[0] & kPoBoxSecondAddOn) != 0 ? 5 : 3;
  const int fields = (record[0] & kPoBoxRange) != 0 ? 2 : 1;
  for (int f = 0; f < fields; ++f) {
    // A text's length comes from its own bytes, so at least one must lie before the end ahead of
    // the call.
    if (end - record <= length) return 0;
    const std::int32_t bytes = CountedTextLength(record + length);
    if (bytes == 0 || end - record < length + bytes) return 0;
    length += bytes;
  }
  return length;
}

std::int32_t BoxTwoDigitCodeFromText(const PoBoxNumberText& box, const std::uint8_t* lowField, std::int32_t matchKind) {
  const std::int32_t n = PackedCharacterCount(lowField);
  bool slash = false;
  bool blank = false;
  for (int k = 0; k < n; ++k) {
    const std::uint8_t code = PackedFieldCode(lowField, k);
    slash = slash || code == kPackedSlash;
    blank = blank || code == kPackedBlank;
  }
  // A slash without a blank settles the code as 0 before the kind is looked at; a blank forces
  // kind 3, which takes the digits from the input box below.
  if (slash && !blank) return 0;
  const std::int32_t kind = blank ? 3 : matchKind;
  if (kind == 2) return 99;
  // Minus one marks that no digit has been read, which keeps a real 00 (code 0) apart from a text
  // without trailing digits (code 99).
  std::int32_t code = -1;
  std::int32_t place = 1;
  if (kind == 7) {
    // Reads backwards from the end of the record's low text and stops after two digits or at the
    // first other character: "B345" gives 45, "A7" gives 7 and "12B" gives 99.
    for (int k = n - 1; k >= 0 && place <= 10; --k) {
      const std::uint8_t c = PackedFieldCode(lowField, k);
      if (c < kPackedZero || c > kPackedNine) break;
      code = std::max(code, 0) + (c - kPackedZero) * place;
      place *= 10;
    }
    return code < 0 ? 99 : code;
  }
  // The last two digits of the input's digit reading.
  for (int k = std::min(box.length, PoBoxNumberText::kTextBytes) - 1; k >= 0 && place <= 10; --k) {
    const std::uint8_t c = box.digitText[static_cast<std::size_t>(k)];
    if ((c & 0x80) != 0 || c < kPackedZero || c > kPackedNine) break;
    code = std::max(code, 0) + (c - kPackedZero) * place;
    place *= 10;
  }
  return code < 0 ? 99 : code;
}

// Walks the records in order, keeps the preferred match and returns its add-on, 0 for no match or
// -1 when several remain. An add-on confirmed by the list returns at once. The box texts in the
// workspace may be shortened on the way and stay so for the caller.
int EvaluatePoBoxGroup(PoBoxWorkspace& workspace, const PoBoxGroupRecords& group, const BoxNumberReadings& numbers,
                       BoxBcdReadings& bcd, PoBoxGroupOutcome& out) {
  out = PoBoxGroupOutcome{};
  PoBoxNumberText& box = workspace.box;
  const bool numeric = numbers.combinationCount > 0;
  if ((!numeric && group.firstText == nullptr) || box.length == 0) return 0;
  if (lookupOptions.Get(kLeadingZeroOption) != 0 && box.length > 3) StripLeadingZeroRun(box);
  const bool listPresent = workspace.addOnListPresent != 0;
  // A list of kind 2 or above is not tested, yet its presence still changes how matches are kept
  // and when the loop stops.
  const bool listTested = listPresent && workspace.addOnListKind < 2;
  GroupMatch kept;
  bool textMatched = false;
  const std::uint8_t* record = group.first;
  for (int i = 0; i < group.count; ++i) {
    // Two matches already settle the answer as -1 unless a list is present, since a later record
    // might still be confirmed by it.
    if (!listPresent && kept.count >= 2) break;
    const std::int32_t length = PoBoxRecordLength(record, group.end);
    // Without a length the next record cannot be found, so the walk ends and the matches so far
    // decide.
    if (length == 0) break;
    const std::uint8_t* next = record + length;
    const std::uint8_t flags = record[0];
    const bool isText = group.firstText != nullptr && record >= group.firstText;
    RecordMatch m;
    const bool kindAgrees = ((flags & kPoBoxKindBit) != 0) == (workspace.boxKindFlag != 0);
    if (!kindAgrees || !(isText ? MatchTextRecord(box, record, m) : numeric && MatchNumericRecord(record, numbers, m))) {
      record = next;
      continue;
    }
    out.recordBit3 = static_cast<std::uint8_t>(flags & kPoBoxRecordBit3);
    if (m.text) {
      // A text match outranks loose numeric ones, so their count is dropped and this record can be
      // kept as the first.
      if (kept.count != 0 && out.loose != 0) {
        kept.count = 0;
        out.loose = 0;
      }
      textMatched = true;
    }
    if (m.loose) out.loose = 1;
    // Both the number and the code must differ: 118 and 718 share code 18 and do not set the flag.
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
      if ((flags & kPoBoxPerBoxAddOns) != 0 || HasAddOnRange(record, flags, addOn)) {
        const bool dropLast = m.loose && !textMatched && numbers.leadingZero == 0;
        // Both add-on calls start from the record's own value, so it is saved before the box's
        // add-on overwrites it.
        const std::uint16_t raw = addOn;
        addOn = AddOnForBox(record, raw, bcd, dropLast);
        rangeEnd = AddOnOfRangeHigh(bcd, raw);
      }
      // A range that yields add-on 0 for this box is neither kept nor counted.
      if (addOn != 0) {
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
      if ((flags & kPoBoxSecondAddOn) != 0 && AddOnListConfirms(workspace, PoBoxRecordSecondAddOn(record))) {
        out.confirmed = 1;
        out.addOn = PoBoxRecordAddOn(record);
        out.rangeEndAddOn = PoBoxRecordSecondAddOn(record);
        return BcdToInt(out.rangeEndAddOn);
      }
    }
    record = next;
  }
  // Exactly one remaining match gives an answer; the kept box stays in the outcome even when the
  // result is -1.
  if (kept.count == 1) {
    out.addOn = kept.addOn;
    out.rangeEndAddOn = kept.rangeEnd;
    return AddOnResult(workspace, kept.addOn);
  }
  return kept.count > 1 ? -1 : 0;
}
