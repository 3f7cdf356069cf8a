// Feeds arbitrary bytes, cut or padded with zeros to the 4,681 bytes of the
// host's AdfDataDx object, to the candidate block and both line builders.
// Whatever they hold, the block reads only its own data, the lines stay
// within their block, and the scanner reads them into the table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_setup.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/input_text_table.h"
#include "lookup/ocr_candidate_block.h"
#include "lookup/ocr_line_builder.h"

namespace {

using fuzzing::Check;

void BuildAndScan(const OcrCandidateBlock& block, bool kind18) {
  InputLines lines;
  OcrLineBuilder builder(block, lines);
  if (kind18) {
    builder.BuildKind18Lines();
  } else {
    builder.BuildKind14Lines();
  }
  Check(lines.count <= block.lineCount && lines.TotalLength() <= InputLines::kTextSize);
  lines.Normalize();
  InputTextTable table;
  CandidateList scanner(&table);
  scanner.ScanLines(lines);
  Check(table.groupCount <= kMaxWordGroups && table.positionCount < kInputTextSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> object(kAdfDataDxSize, 0);
  std::copy_n(data, std::min<std::size_t>(size, object.size()), object.begin());
  OcrCandidateBlock block;
  block.LoadAdfData(object.data());
  Check(block.lineCount >= 0);
  if (block.loaded != 0) Check(block.lineCount <= OcrCandidateBlock::kMaxLines);
  BuildAndScan(block, false);
  BuildAndScan(block, true);
  OcrLineBuilder(block, *std::make_unique<InputLines>()).BuildLines();
  return 0;
}
