// The box ranges of one matched route entry against the input's box number:
// the matching ranges and boxes collected as route results.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "control/line_kind/line_kind_stage.h"
#include "control/po_box_workspace.h"
#include "control/route_matching.h"
#include "database/access/box_entries.h"
#include "database/access/packed_decimal.h"
#include "database/access/six_bit_code.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_options.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_choice.h"
#include "street/ranges/number_range_matcher.h"
#include "street/ranges/street_candidate.h"
#include "street/secondary/secondary_number_format.h"

namespace {

// Walks the packed box records of one route entry and appends those that fit the input's box
// number to the workspace's route results. Each record is measured first, so that the next can be
// reached, then filtered by kind, matched as a number range, and weighed against an earlier match
// kept as a reference for length and separator. The request and the results live in the shared
// workspace, so stripped zeros and earlier results outlast a call.
constexpr std::uint8_t kBoxLowPresent = 0x01;
constexpr std::uint8_t kBoxHighPresent = 0x02;
constexpr std::uint8_t kBoxSecondAddOn = 0x04;
constexpr std::uint8_t kBoxRecordKind = 0x08;
constexpr std::uint8_t kBoxRecordFlag = 0x20;
constexpr std::uint8_t kBoxResultBlockFlag = 0x10;
constexpr std::int32_t kRouteRecordMode = 2;
constexpr std::int32_t kRouteKindSeven = 7;
constexpr std::uint8_t kRouteZeroCode = 48;
constexpr std::uint8_t kBoxNoAddOnByte = 0xE4;

// The bytes of a box record, or 0 when it does not lie wholly before end.
std::int32_t BoxRecordLength(const std::uint8_t* record, const std::uint8_t* end) {
  // A record is two add-on bytes, a flag byte, the counted texts its flags announce and perhaps a
  // second two-byte add-on: with two texts of 3 bytes and that add-on, 3 + 3 + 3 + 2 = 11.
  if (end - record < 4) return 0;
  std::int32_t length = 3;
  for (const std::uint8_t bit : {kBoxLowPresent, kBoxHighPresent}) {
    if ((record[2] & bit) == 0) continue;
    if (end - record <= length) return 0;
    const std::int32_t bytes = CountedTextLength(record + length);
    if (bytes == 0 || end - record < length + bytes) return 0;
    length += bytes;
  }
  if ((record[2] & kBoxSecondAddOn) != 0) length += 2;
  return end - record < length ? 0 : length;
}

bool HasSeparator(const std::uint8_t* field) {
  const std::int32_t n = PackedCharacterCount(field);
  for (int k = 0; k < n && k < kPackedFieldCharacters; ++k) {
    const std::uint8_t code = PackedFieldCode(field, k);
    if (code == kPackedHyphen || code == kPackedBlank) return true;
  }
  return false;
}

std::int32_t AddOnValue(std::uint16_t raw, std::int32_t& boxCode) {
  // The bytes 0x27 0xE4 carry no add-on but the box code 2 * 10 + 7 = 27; for other values boxCode
  // is left as the caller had it.
  if ((raw & 0xFF) == kBoxNoAddOnByte) {
    const int b = raw >> 8;
    boxCode = (b >> 4) * 10 + (b & 0x0F);
    return kRouteWithoutAddOn;
  }
  return BcdToInt(raw);
}

void StripRouteBoxZeros(RouteRequest& request) {
  if (lookupOptions.Get(Option::kProfileNineRules) == 0 || request.boxLength <= 3) return;
  int zeros = 0;
  while (zeros < request.boxLength && request.boxDigits[static_cast<std::size_t>(zeros)] == kRouteZeroCode) ++zeros;
  // Fewer than three leading zeros stay; 00012 has three and becomes 12 with length 2. The leading
  // zeros go all at once, so a later call on the same request strips nothing more.
  if (zeros < 3) return;
  for (auto* text : {&request.boxDigits, &request.boxLetters}) {
    std::rotate(text->begin(), text->begin() + zeros, text->end());
    std::fill(text->end() - zeros, text->end(), 0);
  }
  request.boxLength -= zeros;
}

// The counted text of a box record (as many bytes as it takes, at most
// the field's), or zeros for none.
void CopyRouteBoxText(const std::uint8_t* text, std::array<std::uint8_t, 10>& out) {
  out.fill(0);
  if (text == nullptr) return;
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(CountedTextLength(text)), out.size());
  std::copy(text, text + n, out.begin());
}

// The input's box number in the form of a PO Box number text.
PoBoxNumberText RouteBoxInput(const RouteRequest& request) {
  PoBoxNumberText input;
  const std::size_t n = std::min(input.digitText.size(), request.boxDigits.size());
  std::copy_n(request.boxDigits.begin(), n, input.digitText.begin());
  std::copy_n(request.boxLetters.begin(), std::min(input.letterText.size(), request.boxLetters.size()), input.letterText.begin());
  input.length = std::clamp(request.boxLength, 0, PoBoxNumberText::kClasses);
  return input;
}

}  // namespace

void LineKindStage::RecordRouteBoxValues(const std::uint8_t* low, const std::uint8_t* high, bool kindSeven) {
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  // Kept over the recording call and put back, so that whatever the call writes there does not
  // reach the caller.
  const std::uint8_t flagByte = workspace.headArea[kWorkspaceCallerByte];
  in_.recordSecondaryValues(low, high, kRouteRecordMode, kindSeven ? 1 : 0, false, StreetChoice{});
  workspace.headArea[kWorkspaceCallerByte] = flagByte;
}

// Returns 3 when this call added no result, otherwise 0. stopOut becomes 1 once an add-on of the
// input confirms a record, yet the walk goes on to the following records.
int LineKindStage::WalkRouteBoxRanges(const std::uint8_t* records, std::int32_t count, const std::uint8_t* end, int& stopOut,
                             const RouteResult& result) {
  stopOut = 0;
  RouteWorkspace& route = BinaryWorkspace().route;
  RouteRequest& request = route.request;
  if (request.boxLength <= 0) return 3;
  StripRouteBoxZeros(request);
  const std::size_t before = route.results.size();
  const bool confirmByAddOn = request.addOnGiven != 0 && request.addOns.addOnCount < 2;
  std::uint16_t remembered = 0;
  bool rangeOpen = false;
  bool unitAfterRange = false;
  bool haveFirst = false;
  bool firstSeparator = false;
  std::int32_t firstLowLength = 0;
  std::int32_t firstStatus = 0;
  const std::uint8_t* record = records;
  for (std::int32_t i = 0; i < count && !unitAfterRange; ++i) {
    const std::int32_t length = BoxRecordLength(record, end);
    // Without a length the start of the next record is unknown, so the walk ends with what it has.
    if (length == 0) break;
    const std::uint8_t* next = record + length;
    const std::uint8_t flags = record[2];
    const bool kindAgrees = ((flags & kBoxRecordKind) != 0) == (request.recordKind != 0);
    if ((flags & kBoxLowPresent) == 0 || !kindAgrees) {
      record = next;
      continue;
    }
    const std::uint8_t* low = record + 3;
    const std::uint8_t* high = (flags & kBoxHighPresent) != 0 ? low + CountedTextLength(low) : nullptr;
    StreetCandidate candidate;
    candidate.Reset();
    candidate.record = record;
    candidate.low.Attach(low);
    candidate.high.Attach(high);
    // Copied anew for each record, since Match gets writable pointers and the request must stay as
    // it is for the next one.
    auto letters = request.boxLetters;
    auto digits = request.boxDigits;
    std::uint8_t slash = 0;
    RouteResult r = result;
    r.hyphen = 0;
    if (PackedCharacterCount(low) == 0 ||
        !NumberRangeMatcher().Match(candidate, request.boxLength, letters.data(), digits.data(), 0, slash)) {
      record = next;
      continue;
    }
    bool collect = false;
    std::uint16_t addOn = static_cast<std::uint16_t>(record[0] << 8 | record[1]);
    const bool separator = HasSeparator(low);
    if (separator && request.separator == 0) r.hyphen = 1;
    const bool inputSeparator = request.separator != 0;
    if (!haveFirst) {
      haveFirst = true;
      firstSeparator = separator;
      firstLowLength = PackedCharacterCount(low);
      firstStatus = candidate.matchStatus;
    } else {
      const bool a = separator != inputSeparator && firstStatus == 0;
      const bool l = PackedCharacterCount(low) == firstLowLength;
      const bool f = firstSeparator != inputSeparator;
      // The reference has status 0 and agrees with the input on the separator, so a record that
      // disagrees is dropped.
      if (a && !f) {
        record = next;
        continue;
      }
      // The reference agrees with the input here and this low text is shorter: against a reference
      // of 3 characters one of 2 is dropped, while one of 4 goes on and becomes the new reference.
      if (!a && !l && !f && PackedCharacterCount(low) <= firstLowLength) {
        record = next;
        continue;
      }
      if (!a && (f || !l)) {
        // A reference at odds with the input's separator gives way, and the add-on remembered from
        // earlier ranges goes with it, so that it is not carried into the ranges matched from here
        // on.
        if (f) remembered = 0;
        firstSeparator = separator;
        firstLowLength = PackedCharacterCount(low);
        firstStatus = candidate.matchStatus;
      }
    }
    r.twoDigitCode = SetBoxTwoDigitCodeFromText(RouteBoxInput(request), low, candidate.matchKind);
    // Overwritten by each record that gets this far, stored or not, so the last one stands.
    if (lookupOptions.Get(Option::kZipMove) != 0)
      Bfbuf().route_block.boxRecordFlag = static_cast<std::uint8_t>(flags & kBoxResultBlockFlag);
    if (high != nullptr) {
      // The remembered add-on is carried to later ranges, 0 meaning none: after 1234, a range with
      // 1234 again is not collected, and one with 5678 is collected but under 1234.
      if (remembered != 0) {
        collect = addOn != remembered;
        rangeOpen = rangeOpen || collect;
        addOn = remembered;
      } else {
        remembered = addOn;
        collect = true;
        rangeOpen = true;
      }
    } else if (rangeOpen) {
      // A single box after an open range is stored as singleMatched rather than collected, and the
      // walk ends with it; with no range open it is collected and the walk goes on.
      rangeOpen = false;
      unitAfterRange = true;
    } else {
      collect = true;
    }
    r.recordFlag = static_cast<std::uint8_t>(flags & kBoxRecordFlag);
    r.collected = collect ? 1 : 0;
    r.singleMatched = unitAfterRange ? 1 : 0;
    r.status = candidate.matchStatus;
    r.loosePass = candidate.matchPass;
    r.multiSegment = (candidate.matchKind == 3 || candidate.matchKind == 7) && candidate.matchStatus == 0 ? 1 : 0;
    r.boxMatched = 1;
    const std::int32_t lowCount = std::min(PackedCharacterCount(low), 10);
    char lowText[32] = {};
    DecodeCountedText(lowText, low, static_cast<std::size_t>(end - low));
    r.boxText.fill('\0');
    std::memcpy(r.boxText.data(), lowText, static_cast<std::size_t>(std::max(lowCount, 0)));
    CopyRouteBoxText(low, r.rawLow);
    CopyRouteBoxText(high, r.rawHigh);
    // Comes after the range step, so a later range shows the carried add-on rather than the one in
    // its own record.
    r.addOn = AddOnValue(addOn, r.boxCode);
    const bool recorded = confirmByAddOn || collect || unitAfterRange;
    if (recorded) RecordRouteBoxValues(low, high, candidate.matchKind == kRouteKindSeven);
    if (confirmByAddOn) {
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(addOn >> 8), static_cast<std::uint8_t>(addOn)};
      // BoxRecordLength counts the second add-on last, so it takes the record's final two bytes.
      const std::uint8_t* second = (flags & kBoxSecondAddOn) != 0 ? next - 2 : nullptr;
      if (MatchesSecondaryRange(request.addOns, bytes) != 0 ||
          (second != nullptr && MatchesSecondaryRange(request.addOns, second) != 0)) {
        stopOut = 1;
        // Stored even when not collected, as with a range repeating the remembered add-on; the
        // continue below keeps it from being stored twice.
        route.results.push_back(r);
        record = next;
        continue;
      }
    }
    if (collect || unitAfterRange) route.results.push_back(r);
    record = next;
  }
  return route.results.size() == before ? 3 : 0;
}
