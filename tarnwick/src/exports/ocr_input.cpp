/*
 * Feeds the reader's candidates into the lookup's input lines, and later packs the first of those
 * lines, lengths before texts, into a caller's buffer.
 */
#include "exports/ocr_input.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "lookup/input_lines.h"
#include "lookup/lookup_data.h"
#include "lookup/ocr_candidate_block.h"
#include "lookup/ocr_line_builder.h"

namespace {

constexpr int kCopiedLines = Z4_OCR_LINE_COUNT;
constexpr int kLengthBytes = kCopiedLines * static_cast<int>(sizeof(std::int16_t));

}  // namespace

void LoadOcrCandidates(vqm::LookupData& data, const AdfDataDx& candidates) {
  const auto block = std::make_unique<OcrCandidateBlock>();
  block->LoadAdfData(candidates);
  OcrLineBuilder(*block, data.lines).BuildLines();
}

void CopyInputLinesToParm(const InputLines& lines, char* destination, int limit) {
  if (limit < kLengthBytes) return;
  int total = kLengthBytes;
  int taken = 0;
  for (int i = 0; i < kCopiedLines; ++i) {
    std::int16_t length = 0;
    if (i < lines.count) {
      // The total also grows for a line that does not fit, so later shorter lines stay out and one
      // copy from the start of the text serves all taken lines. With limit 100 and lengths 50, 40
      // and 5 it runs 62, 102, 107, and only 50 bytes are taken.
      total += lines.lengths[static_cast<std::size_t>(i)];
      if (total < limit) length = lines.lengths[static_cast<std::size_t>(i)];
    }
    taken += length;
    std::memcpy(destination + i * static_cast<int>(sizeof length), &length, sizeof length);
  }
  std::memcpy(destination + kLengthBytes, lines.text.data(), static_cast<std::size_t>(taken));
}
