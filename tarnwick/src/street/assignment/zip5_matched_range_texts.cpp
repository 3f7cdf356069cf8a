// The texts of the range that gave an add-on: its printed ends in the
// binary-match workspace, the matched house number in the number input,
// and the delivery point.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/ranges/range_entries.h"

namespace {

// n without leading zeros; empty for 0.
std::string MatchedNumberText(std::uint32_t n) {
  // Number 0 gives an empty text, so a suffix letter or a fraction added later is all that gets
  // printed.
  if (n == 0) return {};
  char printed[12] = {};
  const std::size_t length = PrintPackedNumber(n, printed);
  return std::string(printed, length);
}

void PutMatchedNumberText(StreetSearchInput& input, const std::string& text) {
  // Clearing first keeps the tail of a longer earlier text from showing, and copying at most size
  // - 1 bytes leaves a closing NUL.
  input.numberText.fill('\0');
  std::memcpy(input.numberText.data(), text.data(), std::min(text.size(), input.numberText.size() - 1));
}

}  // namespace

std::int32_t Zip4AssignmentStage::FillMatchedRangeTexts(std::uint32_t detailLow, std::uint32_t detailHigh,
                                                        std::uint16_t listLow, std::uint16_t listHigh, std::uint32_t n,
                                                        std::uint8_t flags, bool replace, std::uint8_t lowMark,
                                                        std::uint8_t highMark, bool lowDigitsUnknown,
                                                        StreetRecordDetail& detail, StreetSearchInput& input,
                                                        NumberReading& reading) {
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  workspace.matchedFlags = flags;
  workspace.inputWord = input.flagWord;
  FormatRangeEnd(replace, detailLow, listLow, lowMark, workspace.matchedLow);
  FormatRangeEnd(replace, detailHigh, listHigh, highMark, workspace.matchedHigh);
  std::string text = MatchedNumberText(n);
  // A fraction is added only when no suffix token is waiting to be used; otherwise the letters
  // decide the text.
  if (input.suffixToken == 0 || detail.suffixDone != 0) {
    if (input.fractionWord != 0) text += " " + input.fractionText;
  } else if (input.suffixLetters.size() == 1) {
    text += input.suffixLetters;
  } else if (!input.suffixLetters.empty()) {
    // With several letters each gets its own text: 12 with letters AB gives 12A and 12B in
    // numberTexts, while numberText holds plain 12.
    input.numberTexts.clear();
    for (const char letter : input.suffixLetters) input.numberTexts.push_back(text + letter);
  }
  PutMatchedNumberText(input, text);
  const std::int32_t point = DeliveryPointOf(n, detailLow, detailHigh, lowDigitsUnknown, input.numberAbsent != 0);
  // The same point goes to the detail, to the reading and back to the caller. ListEntry later
  // compares detail.deliveryPoint to tell a repeated match from a conflicting one, so it must
  // belong to the range whose texts were just written.
  detail.deliveryPoint = point;
  reading.trailingValue = point;
  return point;
}
