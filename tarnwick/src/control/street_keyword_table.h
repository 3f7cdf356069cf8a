#pragma once
// The fixed words the street-name rules compare input words with: street
// suffixes, directionals and the words of highway-type names, each held as
// the six-bit codes of its letters last letter first, the form in which the
// input's packed text and the directory's names hold words. The table is
// process-wide and filled exactly once, before any reader sees an entry.

#include <array>
#include <cstdint>
#include <string>

enum class StreetKeyword : int {
  kAvenue,
  kAve,
  kVia,
  kHighway,
  kHwy,
  kEst,
  kShr,
  kRoad,
  kEast,
  kFrnt,
  kPlaza,
  kFm,
  kRoute,
  kPr,
  kLn,
  kRd,
  kSt,
  kDr,
  kCir,
  kTrl,
  kWay,
  kE,
  kW,
  kS,
  kN,
  kSe,
  kSw,
  kNe,
  kNw,
  kFl,
  kWest,
};

inline constexpr int kStreetKeywordCount = 31;

// Appends the six-bit codes of text's characters, last character first, to
// destination.
void AppendReversedCode(std::string text, std::string& destination);

class StreetKeywordTable {
 public:
  // Fills the table on the first call only, from any thread; returns value.
  static int EnsureInitialised(int value);
  // The entry of a word (the table is filled first when it is not yet).
  static const std::string& Entry(StreetKeyword word);
  // The plain word of an entry.
  static const char* Word(StreetKeyword word);

 private:
  static const std::array<std::string, kStreetKeywordCount>& Entries();
};
