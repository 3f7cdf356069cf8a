// The rural-route walk tried again for the input's alternate ZIP Code, and
// the route-number span widened over the words beside it.

#include <algorithm>
#include <cstdint>

#include "control/line_kind/line_kind_stage.h"
#include "control/route_matching.h"
#include "control/zip_block_table.h"
#include "database/access/box_entries.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "street/binary/binary_match_workspace.h"

namespace {

// Points the rural-route walk at the AFBUF's alternate ZIP Code and passes on what it finds, and
// separately widens a route number's length over the words before it. The walk works on the shared
// workspace, so the block table and the route request are filled before it runs and its findings
// are read from there afterwards. They go to the BFBUF's route block and through WriteRouteResult.
constexpr std::int32_t kAlternateNoRouteIndex = 163;
constexpr std::int32_t kAlternateStopped = 165;
constexpr std::int32_t kAlternateRouteAndBox = 36;
constexpr std::int32_t kAlternateRouteOnly = 20;
constexpr std::uint8_t kImageKeyBits = 0x0F;
constexpr int kSpanLimit = 10;

}  // namespace

// Returns 0 when a route was found and 2 otherwise; the table is cleared even when the ZIP Code
// then yields no route.
int LineKindStage::MatchRouteForAlternateZip(int word, int a, int b) {
  (void)a;
  (void)b;
  ZipBlockTable& table = BinaryWorkspace().zipBlocks;
  table.Clear();
  RouteResultBlock& block = Bfbuf().route_block;
  const std::int32_t zip = Afbuf().alternate_zip;
  std::int32_t length = 0;
  GetRuralRouteZipIndexEntry(zip, &length);
  if (zip <= 0 || length <= 0) return 2;
  std::uint32_t size = 0;
  // The tests run left to right, so the key goes into the table only after the index entry for the
  // ZIP Code's first three digits is found: 12345 / 100 gives 123.
  if (GetRuralRouteScfIndexEntry(zip / 100, nullptr, &size, nullptr) == nullptr || size == 0 || AddZipBlockKey(zip) == 0) {
    block.code = kAlternateNoRouteIndex;
    return 2;
  }
  table.images[0][ZipBlockTable::kImageBytes - 1] &= static_cast<std::uint8_t>(~kImageKeyBits);
  table.restricted = 1;
  RouteWorkspace& route = BinaryWorkspace().route;
  route.request = Afbuf().route_request;
  route.matchCount = 0;
  const int walked = WalkRuralRouteBlocks();
  // The stop word is looked at before the walk's count, so a stop discards routes already found.
  if (in_.lookup.currentResult != nullptr && in_.lookup.currentResult->stopWord != 0) {
    block.code = kAlternateStopped;
    block.addOn = 0;
    block.recordKind = 0;
    block.routeTypeByte = 0;
    return 2;
  }
  if (walked <= 0) return 2;
  block.zip = route.foundZip;
  block.addOn = route.foundAddOn;
  block.deliveryPoint = route.flagByte;
  block.text = route.text;
  block.code = 0;
  if (route.routeType == kHighwayContractType) {
    block.recordKind = kAlternateRouteOnly;
    if (word != 0) block.wordGiven = 1;
  } else {
    block.recordKind = kAlternateRouteAndBox;
    block.routeTypeByte = 1;
  }
  WriteRouteResult(route.foundZip, route.foundAddOn, block.recordKind, route.outputBoxText.data());
  return 0;
}

// The limit is tested before the 3 for the punctuation is added, so the length can pass it. On the
// last of three two-character words parted by punctuation, 2 + 2 is under 10 and gives 7, then 2 +
// 7 is under 10 and gives 12.
void LineKindStage::ExtendRouteSpan(int& length, const WordAlternative& word, std::uint8_t& fraction) {
  const InputTextTable& table = TextTable();
  const int group = table.positions[static_cast<std::size_t>(std::clamp(word.first, 0, kInputTextSize - 1))].group;
  const auto at = [this, group](int index) { return RouteLineWord(group, index); };
  const WordAlternative* before = at(word.index - 1);
  const WordAlternative* twoBefore = at(word.index - 2);
  if (word.index >= 2 && before != nullptr && before->length == 1 && before->kind == kWordPunctuation &&
      twoBefore != nullptr && twoBefore->length + length < kSpanLimit) {
    length += twoBefore->length + 3;
  } else if (word.index > 0 && before != nullptr && before->kind != kWordUnrecognised &&
             before->kind != kWordPunctuation && before->index == 0 && before->length + length <= kSpanLimit) {
    // A word directly before must open the line and may bring the sum to exactly 10, where the
    // punctuation cases need less.
    length += before->length + 1;
    if (in_.isFractionAt(before->first)) fraction = 1;
  }
  const WordAlternative* threeBefore = at(word.index - 3);
  const WordAlternative* fourBefore = at(word.index - 4);
  if (word.index >= 4 && threeBefore != nullptr && threeBefore->length == 1 && threeBefore->kind == kWordPunctuation &&
      fourBefore != nullptr && fourBefore->index == 0 && fourBefore->length + length < kSpanLimit) {
    length += fourBefore->length + 3;
  }
}
