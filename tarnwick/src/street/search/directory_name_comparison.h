#pragma once
// The directory name under test by the street-name match evaluation, and
// the questions the evaluation asks of it and of the input positions from a
// candidate's start: its six-bit codes in the order of the input positions
// they face, their number, and its plain text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "lookup/input_words.h"

class StreetLineWordTests;
struct DirectoryMatch;

class DirectoryNameComparison {
 public:
  static constexpr int kDirectoryNameCodes = 64;

  DirectoryNameComparison(InputWords words, const StreetLineWordTests& wordTests)
      : words_(words), wordTests_(wordTests) {}

  // Decodes the match's packed name into the three name members.
  void SetDirectoryName(std::span<const std::uint8_t> record, std::size_t offset);
  // The directory name under test (directoryNameText) is, or holds, the text.
  bool DirectoryNameIs(const std::string& text) const { return directoryNameText == text; }
  bool DirectoryNameContains(const std::string& text) const {
    return directoryNameText.find(text) != std::string::npos;
  }
  // One of eight questions about the directory name and the input from
  // start, by selector: 6 the name holds a digit; 9 a digit of the name
  // faces an unrecognised position; 10 the first position cannot read the
  // name's first code; 11 a blank position faces the name; 12 the name
  // holds code 63; 13 its second code is a blank; 14 the packed readings
  // agree with all but one code of the name; 15 the name holds code 6.
  // 1 or 0; 0 for another selector or a count above 32.
  int DirectoryNameTest(int selector, int start, int count, int unused) const;
  // Compares the directory name code by code with the input's readings
  // from start and counts into the match (the current directory-search
  // match) its matches, mismatches, blanks skipped, swaps, unreadable
  // characters and missing or extra characters; nothing for a matched
  // length above 32.
  void AdjustMatchSpan(int start, int spanWord, DirectoryMatch& match);
  // Input position q can be read as the character of the name's code.
  bool ReadsNameCode(int q, int code) const;
  // The name's number of codes, within 0 and kDirectoryNameCodes.
  int DirectoryNameLength() const;
  bool NameHoldsCode(int code) const;
  bool PositionClassBelowNameLength(int start, int cls, bool digitInName) const;
  bool FirstReadingDiffersFromName(int start) const;
  bool NameDiffersByOneCode(int start) const;

  std::array<std::uint8_t, kDirectoryNameCodes> directoryNameCodes{};
  std::int32_t directoryNameLength = 0;
  std::string directoryNameText;

 private:
  InputWords words_;
  const StreetLineWordTests& wordTests_;
};
