#pragma once
// The input scanner's running counts, in three parts: the word being read,
// the line being read and the position about to be written. The scanner
// holds them privately; the start of a lookup, of a line and of a word
// clear them.

#include <array>
#include <cstdint>

#include "lookup/input_text_table.h"

// The word being read: where its packed and digit readings start, its
// first position, and its counts of positions, letters, digits,
// unrecognised characters, mixed readings and punctuation.
struct CandidateWordScan {
  int wordPackedStart = 0;
  int wordDigitStart = 0;
  int wordFirst = 0;
  int wordPositions = 0;
  int wordLetters = 0;
  int wordDigits = 0;
  int wordUnrecognised = 0;
  int wordMixedReadings = 0;
  int wordPunctuated = 0;
};

// The line being read: its words, separators, unrecognised characters,
// punctuation words, letters and digits, its shape and its first position;
// and per line, its readable percentage, its characters and its
// unreadable ones.
struct CandidateLineScan {
  int wordsInLine = 0;
  int lineSeparators = 0;
  int lineUnrecognised = 0;
  int linePunctuationWords = 0;
  int lineLetters = 0;
  int lineDigits = 0;
  int lineShape = 0;
  int lineStart = 0;
  std::array<int, kMaxWordGroups> linePercent{};
  std::array<int, kMaxWordGroups> lineCharCount{};
  std::array<int, kMaxWordGroups> lineBadCount{};
};

// The position about to be written: its code, digit code and plain
// character, its class and whether it was lower case.
struct CandidatePositionScan {
  std::uint8_t positionCode = 0;
  std::uint8_t positionDigitCode = 0;
  std::uint8_t positionPlain = 0;
  int positionClass = 0;
  int positionLowerCase = 0;
};
