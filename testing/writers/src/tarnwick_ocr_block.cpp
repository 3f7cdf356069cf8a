/*
 * Lays out a block of OCR lines as a fixed 4681-byte object. WriteAdfDataDx writes a few header
 * bytes, then for each line one 22-byte record with its counts and one such record per character
 * position, and last the kind and line order behind the data area. SingleReading and
 * SingleReadingLine build simple input for it with one candidate per character.
 */
#include "testing/tarnwick_ocr_block.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace testkit {

namespace {

constexpr std::size_t kObjectSize = 4681;
constexpr std::size_t kDataSize = 3652;
constexpr std::size_t kKindOffset = 4676;
constexpr std::size_t kOrderOffset = 4680;
constexpr std::size_t kFirstLine = 26;
constexpr std::size_t kRecordSize = 22;
constexpr std::size_t kMostWordLengths = 16;

// Where each set's pairs lie within an entry.
constexpr std::size_t kPairOffsets[3][3] = {{0, 2, 4}, {6, 8, 10}, {12, 15, 18}};

void WriteEntry(std::vector<std::uint8_t>& out, std::size_t at, const OcrPosition& position) {
  for (std::size_t set = 0; set < 3; ++set) {
    const std::vector<OcrReading>& readings = position.sets[set];
    for (std::size_t pair = 0; pair < 3; ++pair) {
      const std::size_t offset = at + kPairOffsets[set][pair];
      // The entry that meets the end of the data area is cut between pairs, which keeps the bytes
      // after it untouched.
      if (offset + 1 >= kDataSize) return;
      // A missing reading is written as '?' with score 255; readings beyond the third are ignored.
      OcrReading reading{'?', 255};
      if (pair < readings.size()) reading = readings[pair];
      out[offset] = static_cast<std::uint8_t>(reading.character);
      out[offset + 1] = reading.score;
    }
  }
}

}  // namespace

OcrPosition SingleReading(char character, std::uint8_t score) {
  OcrPosition position;
  position.sets[0] = {OcrReading{character, score}};
  return position;
}

OcrLine SingleReadingLine(const std::string& text, std::uint8_t score) {
  OcrLine line;
  std::istringstream words(text);
  std::string word;
  // Blanks get no position; the word lengths alone keep the breaks. "12 OAK" gives the lengths 2
  // and 3 and five positions.
  while (words >> word) {
    line.wordLengths.push_back(static_cast<std::uint8_t>(word.size()));
    for (const char c : word) line.positions.push_back(SingleReading(c, score));
  }
  return line;
}

std::vector<std::uint8_t> WriteAdfDataDx(const OcrBlock& block) {
  std::vector<std::uint8_t> out(kObjectSize, 0);
  out[0] = block.formatTag;
  // A negative lineCountByte asks for the real number of lines; other values are written as given
  // and may differ from it.
  out[5] = static_cast<std::uint8_t>(block.lineCountByte >= 0 ? block.lineCountByte : static_cast<int>(block.lines.size()));
  out[6] = block.headerValue;
  std::size_t at = kFirstLine;
  for (const OcrLine& line : block.lines) {
    if (at + kRecordSize > kDataSize) break;
    out[at + 1] = static_cast<std::uint8_t>(line.positions.size());
    out[at + 2] = static_cast<std::uint8_t>(line.wordLengths.size());
    // Sixteen lengths end at byte 18 of the record; the count before them still tells the full
    // number of words.
    for (std::size_t i = 0; i < line.wordLengths.size() && i < kMostWordLengths; ++i) out[at + 3 + i] = line.wordLengths[i];
    at += kRecordSize;
    for (const OcrPosition& position : line.positions) {
      WriteEntry(out, at, position);
      at += kRecordSize;
    }
  }
  const auto kind = static_cast<std::uint32_t>(block.kind);
  // The kind goes low byte first into bytes 4676 to 4679, just before the order byte.
  for (std::size_t i = 0; i < 4; ++i) out[kKindOffset + i] = static_cast<std::uint8_t>(kind >> (8 * i));
  out[kOrderOffset] = block.bottomLineFirst ? 1 : 0;
  return out;
}

}  // namespace testkit
