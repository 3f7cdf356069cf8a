#pragma once
// What the format analysis counts on the line under analysis: the matches
// of the word searched, the match under evaluation (its length, quality,
// flags and code), the seventeen line-format counters and the category
// counts, and the kinds of the words met. Cleared for each line.

#include <array>

#include "lookup/word_lexicon.h"

inline constexpr int kLineFormats = 17;
inline constexpr int kMatchCategories = 27;

struct FormatLineCounters {
  int matchCount = 0;
  int counted = 0;
  int score = 0;
  int matchLength = 0;
  int quality = 0;
  int qualityBound = 0;
  int exact = 0;
  int countedLength = 0;
  int countedFlag8 = 0;
  int offset = 0;
  int flag4 = 0;
  int flag8 = 0;
  const LexiconCode* code = nullptr;
  std::array<int, kLineFormats> formatCounter{};
  std::array<int, kMatchCategories> categoryCount{};
  int readingOrderSearch = 0;
  int previousWordKind = 0;
  int lastCategory = 0;

  // Every counter to 0, no code.
  void ClearLineState();
};
