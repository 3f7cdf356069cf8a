// The option-38 finishing of a lookup's outcome: the unique-ZIP flag and
// the refined termination codes 167 to 169; and the input lines the
// nine-digit path copies into the result.
#include <cstdint>
#include <string>

#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_lines.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "result/record/result_finishing_stage.h"
#include "support/fixed_text.h"

namespace {

constexpr std::int32_t kAddressLineUnconfirmed = 167;
constexpr std::int32_t kNoAddressLine = 168;
constexpr std::int32_t kNoAddressLineOtherState = 169;

// Input line index into a 128-character result text; nothing for a line
// the block does not hold.
void CopyInputLineText(const InputLines& lines, int index, std::array<char, 128>& field) {
  if (index < 0 || index >= lines.count) return;
  SetFixedText(field, lines.LineText(index));
}

// Whether the line above the last line becomes the alternate line: with
// three lines only when neither an urbanization nor a second line was
// given, with four when one of them was not, with more always.
bool AlternateLineWanted(int lineCount, bool urbanizationGiven, bool secondLineSet) {
  if (lineCount == 3) return !urbanizationGiven && !secondLineSet;
  if (lineCount == 4) return !urbanizationGiven || !secondLineSet;
  return lineCount > 4;
}

}  // namespace

void ResultFinishingStage::CheckUniqueZipDefault() {
  if (CurrentResult() == nullptr) return;
  const AFBUF& a = Afbuf();
  if (a.zip_present != 0 && a.zip != 0 && a.zip_spans.count == 1 && Bfbuf().zip4MatchWord == 0) {
    CurrentResult()->uniqueZip = 1;
  }
}

void ResultFinishingStage::RefineTerminationCode() {
  if (CurrentResult() == nullptr || CurrentResult()->terminationCode == 0) return;
  LookupResult& r = *CurrentResult();
  const AFBUF& a = Afbuf();
  if (a.address_line_word != 0) {
    if (a.line_class == 1 && a.class_one_word == 0) r.terminationCode = kAddressLineUnconfirmed;
  } else if (a.line_class == 0) {
    r.terminationCode = a.alternate_state_word == 0 ? kNoAddressLine : kNoAddressLineOtherState;
  }
}

void ResultFinishingStage::CopyLinesIntoResult(vqm::LookupData* data) {
  if (data == nullptr) return;
  LookupResult& r = data->result;
  const InputLines& lines = data->lines;
  std::array<char, 128>& secondLine = r.standardization.secondLine;
  if (r.thirdLineGiven != 0) {
    if (r.nineDigit.streetLine == 2) CopyInputLineText(lines, 1, secondLine);
    else if (r.nineDigit.streetLine == 1) CopyInputLineText(lines, 2, secondLine);
  }
  if (lines.count <= 2 || !FixedText(r.alternateLine).empty()) return;
  if (!AlternateLineWanted(lines.count, r.urbanizationGiven != 0, !FixedText(secondLine).empty())) return;
  CopyInputLineText(lines, TextTable().groupCount - 2, r.alternateLine);
}
