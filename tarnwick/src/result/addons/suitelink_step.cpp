/*
 * Prepares a SuiteLink query from a matched address and runs the inherited Lookup on it. Run
 * stores the ZIP+4 and primary number, then BuildFirmText takes the firm name from the input line
 * that FirmLine picks. The query is the result's own suiteLinkDetail, held by reference, so the
 * findings outlast the step, while the result, table and lookup data must live as long as it does.
 */
#include "result/addons/suitelink_step.h"

#include <cstddef>
#include <string_view>

#include "addons/suitelink/suitelink_query.h"
#include "database/access/directory_text.h"
#include "lookup/candidate_list.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "support/decimal_text.h"
#include "support/fixed_text.h"

namespace {

constexpr int kFirmWordKind = 7;
constexpr int kLongestFirmLine = 60;
constexpr int kFewestFirmLines = 3;

}  // namespace

SuiteLinkStep::SuiteLinkStep(int lineType, LookupResult& result, const InputTextTable& table, int wordGroupValue,
                             const vqm::LookupData& data, const CandidateList& candidates)
    : query_(result.suiteLinkDetail),
      result_(result),
      data_(data),
      table_(table),
      lineType_(lineType),
      wordGroupValue_(wordGroupValue),
      candidates_(candidates) {}

bool SuiteLinkStep::Run() {
  char zip4[48];
  const std::size_t zipLength = ZeroFilledDecimalText(result_.assignedCodes.zip, 5, zip4);
  // The add-on is written directly behind the ZIP: 501 and 7 give "005010007".
  ZeroFilledDecimalText(result_.assignedCodes.zip4, 4, zip4 + zipLength);
  SetSuiteLinkQueryZip4(query_, zip4);
  const bool box = lineType_ == kSuiteLinkPoBoxLine;
  primaryText_ = FixedText(result_.primaryNumber);
  // Box and route addresses may have their number in numberText only. A street address without a
  // primary number keeps an empty text.
  if (primaryText_.empty() && box) primaryText_ = FixedText(result_.numberText);
  if (primaryText_.empty() && (box || lineType_ == kSuiteLinkRouteLine)) primaryText_ = FixedText(result_.numberText);
  SetSuiteLinkQueryPrimary(query_, primaryText_);
  BuildFirmText();
  return Lookup(query_, std::string(firmText_));
}

bool SuiteLinkStep::HasFirmWord(int group) const {
  for (int i = 0; i < table_.AlternativeCount(group) && i < kMaxGroupWords; ++i)
    if (table_.WordGroup(group)->words[static_cast<std::size_t>(i)].kind == kFirmWordKind) return true;
  return false;
}

int SuiteLinkStep::FirmLine() const {
  const int lines = data_.lines.count;
  const int address = result_.chosenLineIndex;
  if (address != 2 && result_.thirdLineIndex != 2) {
    for (int g = address + 1; g <= lines - 1 && g < table_.groupCount; ++g)
      if (g >= 0 && HasFirmWord(g)) return g;
  }
  if (result_.cityLineIndex == address + 1) return address + 2;
  // With the address on the last line nothing can follow it, so the line before is taken.
  if (address == lines - 1 && result_.thirdLineIndex == address) return address - 1;
  return address + 1;
}

void SuiteLinkStep::BuildFirmText() {
  firmText_.clear();
  if (data_.lines.count < kFewestFirmLines) return;
  const int g = FirmLine();
  // A line the input table does not hold has no characters.
  if (g < 0 || g >= table_.groupCount || table_.GroupLength(g) <= 0 || table_.AlternativeCount(g) <= 0) return;
  const int first = table_.GroupStart(g);
  const int last = table_.LastAlternative(g)->LastPosition();
  // The 60-character limit holds only for groups whose flag byte is 0; a flagged group is taken at
  // any length.
  if (table_.WordFlagByte(g) != 0) {
    firmText_ = table_.WordText(first, last);
  } else if (table_.GroupLength(g) < kLongestFirmLine) {
    firmText_ = table_.PlainTextWithFloor(first, last);
  }
  StripBlanks(firmText_);
}
