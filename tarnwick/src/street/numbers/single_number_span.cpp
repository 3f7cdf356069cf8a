// The corrections of a house number read as one span: a trailing letter
// becomes a span of its own, and a trailing slash is dropped on request.
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "street/candidates/street_evaluation.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/numbers/house_number_stage.h"

int HouseNumberStage::CorrectSingleNumberSpan(StreetEvaluation& evaluation) const {
  if (evaluation.recordCount != 1 || evaluation.records.size() < 2) return evaluation.recordCount;
  const InputTextTable& t = TextTable();
  DecodedStreetRecord& span = evaluation.records[0];
  const int low = span.startPosition;
  if (span.positionLength > 1 && WordTests().PositionInUse(low) &&
      t.positions[static_cast<std::size_t>(low)].cls == kClassLetter) {
    DecodedStreetRecord& letter = evaluation.records[1];
    letter.startPosition = low;
    letter.positionLength = 1;
    evaluation.hyphenPosition = low;
    span.startPosition = low + 1;
    span.positionLength -= 1;
    evaluation.recordCount = 2;
    return evaluation.recordCount;
  }
  if (lookupOptions.Get(Option::kPartialDirectory) == 0 || span.positionLength < 1) return evaluation.recordCount;
  const int high = t.SpanEndPosition(low, span.positionLength - 1);
  if (WordTests().PositionInUse(high) && t.positions[static_cast<std::size_t>(high)].cls == kClassSlash)
    span.positionLength -= 1;
  return evaluation.recordCount;
}
