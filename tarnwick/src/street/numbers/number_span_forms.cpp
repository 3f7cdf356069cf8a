// The numeric forms of the house number: the number spans that the walk
// beside the street-name candidate records, each with its digit readings,
// become the forms of the search input that the numeric records are
// matched with.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "lookup/zip5.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_evaluation.h"
#include "street/candidates/street_match_records.h"
#include "street/numbers/house_number_stage.h"

namespace {

constexpr int kMostSpanForms = StreetEvaluation::kSpanRecords;
constexpr int kMostFormReadings = 4;
constexpr int kMostFormPositions = 10;
// A fraction's text: digit, slash, digit and the terminator.
constexpr std::size_t kFractionTextRoom = 4;

// One reading of a span: its packed digits (two a byte, an odd count
// leaving the first digit alone in the low half of the first byte) and its
// first digit character.
NumberAlternative SpanAlternative(const DecodedStreetRecord& span, int reading) {
  const int n = span.positionLength;
  const auto first = static_cast<std::size_t>(reading * kDecodedReadingStride);
  NumberAlternative alternative;
  alternative.bcd.assign(span.packedReadings + first, span.packedReadings + first + static_cast<std::size_t>((n + 1) / 2));
  alternative.firstCharacter = span.readingCharacters[static_cast<std::size_t>(reading * n)];
  return alternative;
}

// A span as a form: its length in digits and its readings. A span without
// readings (longer than a number, or a placeholder) is a form without
// alternatives.
NumberReading SpanForm(const DecodedStreetRecord& span) {
  NumberReading form;
  form.digitCount = span.positionLength;
  if (span.positionLength < 1 || span.positionLength > kMostFormPositions) return form;
  const int readings = std::clamp(span.readingCount, 0, kMostFormReadings);
  for (int r = 0; r < readings; ++r) {
    NumberAlternative alternative = SpanAlternative(span, r);
    if (alternative.firstCharacter == '\0') continue;
    form.alternatives.push_back(std::move(alternative));
  }
  return form;
}

}  // namespace

void HouseNumberReadingFields::TakeNumberSpans(const StreetEvaluation& evaluation) {
  const int spans = std::clamp(evaluation.recordCount, 0, std::min<int>(kMostSpanForms, static_cast<int>(evaluation.records.size())));
  readings.assign(static_cast<std::size_t>(std::max(spans, kMostSpanForms)), NumberReading{});
  for (int i = 0; i < spans; ++i) readings[static_cast<std::size_t>(i)] = SpanForm(evaluation.records[static_cast<std::size_t>(i)]);
  formCount = spans;
  firstFormPosition = spans > 0 ? evaluation.records[0].startPosition : 0;
}

int HouseNumberStage::ReadNumericForms(ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input) {
  StreetEvaluation evaluation;
  const int spans = EvaluateNumberSpans(zip, name, evaluation);
  input.TakeNumberSpans(evaluation);
  TakeNumberFraction(evaluation.fractionPosition, input);
  return spans;
}

void HouseNumberStage::TakeNumberFraction(std::int32_t position, StreetSearchInput& input) {
  char text[kFractionTextRoom] = {};
  if (position > 0) Engine().FractionAfter(text, position);
  input.fractionText = text;
  input.fractionWord = input.fractionText.empty() ? 0 : position;
}
