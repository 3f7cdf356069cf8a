#pragma once
// Writer of the host object AdfDataDx of the lookup library's OCR inquiry,
// from its layout (copied here, never taken from the library): 4,681 bytes
// with the recognition data at 0, the kind as a 32-bit little-endian number
// at 4,676 and the order flag at 4,680.
//
// Recognition data: byte 0 the format tag (7), byte 5 the number of lines,
// byte 6 a header value, the lines from byte 26. Each line is a 22-byte
// header (byte 1 the number of character entries, byte 2 the number of word
// lengths, bytes 3-18 the word lengths) followed by one 22-byte entry per
// character position. An entry holds three sets of readings, each a
// (character, score) pair list: set A at bytes 0/1, 2/3, 4/5; set B at 6/7,
// 8/9, 10/11; set C at 12/13, 15/16, 18/19. A set's first pair is always
// read; a '?' character ends the set.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

struct OcrReading {
  char character = '?';
  std::uint8_t score = 255;
};

// Up to three readings per set; an empty set is written as ('?', 255).
struct OcrPosition {
  std::array<std::vector<OcrReading>, 3> sets;
};

struct OcrLine {
  std::vector<std::uint8_t> wordLengths;
  std::vector<OcrPosition> positions;
};

struct OcrBlock {
  std::int32_t kind = 14;
  bool bottomLineFirst = false;
  std::uint8_t formatTag = 7;
  std::uint8_t headerValue = 0;
  // The number of lines written into byte 5; -1 for the lines given.
  int lineCountByte = -1;
  std::vector<OcrLine> lines;
};

// A position read as each character once in set A, with the score.
OcrPosition SingleReading(char character, std::uint8_t score = 20);
// A line of single readings: the text's words (split at blanks) are the
// words, every character scored the same.
OcrLine SingleReadingLine(const std::string& text, std::uint8_t score = 20);

std::vector<std::uint8_t> WriteAdfDataDx(const OcrBlock& block);

}  // namespace testkit
