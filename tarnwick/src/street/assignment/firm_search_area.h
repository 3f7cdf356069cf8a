#pragma once
// The engine's work area of the firm-name search after the street: the
// word group under search, the words of the group to search (at most six)
// with the matches kept for each, the directory search's control and its
// results, and the firm records scored from the matches.

#include <cstdint>
#include <span>
#include <vector>

class InputTextTable;
struct LexiconEntryList;

// One result of a firm-name directory search: the two scores (F the
// reached, G the ideal), the matched length, the flag word (bit 7 exact,
// flag 4 partial), the record number and the value locating the words.
struct FirmSearchResult {
  std::int32_t reached = 0;
  std::int32_t ideal = 0;
  std::int32_t length = 0;
  std::int32_t flags = 0;
  std::int32_t record = 0;
  std::int64_t value = 0;
  std::int32_t further = 0;
};

// A match kept for one word.
struct FirmWordMatch {
  std::int32_t length = 0;
  // The match's percentage score.
  std::int32_t percent = 0;
  std::int32_t record = 0;
  std::int64_t value = 0;
  std::int32_t further = 0;
};

struct FirmSearchWord {
  std::int32_t start = 0;
  std::int32_t matchCount = 0;
  std::int32_t rawCount = 0;
  std::vector<FirmWordMatch> matches;
};

// Walks count firm records of firm-name data (opened by a group mark):
// each record is pieces of a count byte and that many codes, closed by a
// zero byte. The data after them goes to rest; false when the data ends
// first or a mark (0x80, 0xC0) stands where a count is read.
bool SkipToNameRecord(std::span<const std::uint8_t> data, std::int32_t count, std::span<const std::uint8_t>& rest);

// A scored firm record.
struct FirmScore {
  std::int32_t score = 0;
  std::int32_t record = 0;
};

struct FirmSearchArea {
  static constexpr int kMostWords = 6;
  static constexpr int kMostMatches = 1024;
  static constexpr int kMostScored = 1024;
  static constexpr int kMostResults = 32;

  // The directory search's control: its text, the mode values, the two
  // flags, the most results, the completion and error words, the results.
  struct Control {
    std::vector<std::uint8_t> text;
    std::int32_t modeA = 0;
    std::int32_t modeB = 0;
    std::int32_t modeC = 0;
    std::uint8_t flagA = 0;
    std::uint8_t flagB = 0;
    std::int32_t maximum = kMostResults;
    std::int32_t completion = 0;
    std::int32_t error = 0;
    std::vector<FirmSearchResult> results;
  };

  // Empties the words and matches for the group of position p; false when
  // p lies outside the table.
  bool Prepare(const InputTextTable& table, std::int32_t p);
  // Adds each word of the group from the prepared position on that has a
  // firm-word dictionary match (class 8), up to six.
  void CollectFirmWords(const InputTextTable& table, const LexiconEntryList& lexicon);
  void ResetScored() { scored.clear(); }
  // Scores the firm records of the words' matches: a record's score is the
  // best percentage among its matches; records in the order first met, at
  // most 1024. Answers the number of scored records.
  std::int32_t ScoreMatches();
  // Appends a word starting at position start, without matches; false when
  // six words are held.
  bool AddWord(std::int32_t start);

  std::int32_t currentGroup = -1;
  std::uint8_t prepared = 0;
  std::int32_t startPosition = 0;
  std::int32_t totalMatches = 0;
  std::vector<FirmSearchWord> words;
  Control control;
  std::vector<FirmScore> scored;
};
