// Where the engine's analysis of the street part begins, and the single
// format-analysis step the engine's callers run one at a time.
#include <algorithm>
#include <cstdint>

#include "control/format_analyzer.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/zip5.h"

std::int32_t ZIP5::SetAnalysisStart(std::int32_t position) {
  AFBUF& afbuf = *afbuf_;
  if (position == 0) {
    afbuf.street_start = StreetStartFor(afbuf.last_line_position, afbuf.zip_kind);
    return afbuf.street_start;
  }
  const InputTextTable& table = *textTable_;
  std::int32_t start = 0;
  if (position > 0 && position < table.positionCount) start = std::max(0, table.GroupStart(table.WordAt(position)));
  afbuf.street_start = start;
  return start;
}

int ZIP5::RunFormatAnalysisStep() { return formatAnalyzer_->format_analysis(true); }
