// The threshold table of the city match scoring.
#include "control/city_thresholds.h"

#include <array>

#include "control/last_line_records.h"

namespace {

// Turns a city match's agreement with the ZIP Code and the origin of its state candidate into a
// column and a row, which CityThreshold uses to look up the minimum quality.
constexpr int kColumns = 11;
constexpr std::array<std::array<std::uint8_t, kColumns>, 5> kCityThresholds = {{
    {0, 10, 20, 30, 40, 30, 40, 50, 50, 75, 60},
    {0, 10, 20, 30, 40, 30, 40, 50, 50, 75, 70},
    {0, 20, 30, 40, 101, 60, 255, 255, 255, 255, 255},
    {0, 40, 75, 255, 255, 255, 255, 255, 255, 255, 255},
    {0, 10, 50, 255, 255, 255, 255, 255, 255, 255, 255},
}};

}  // namespace

int CityThresholdColumn(const CityMatch& match, bool hasZip) {
  if (!hasZip) return 10;
  // With nothing against, the column is 5 less the agreeing digits; one point against shifts it up
  // by 4, so four agreeing digits give 4 - 4 + 5 = 5.
  const int against = match.prefixDigitsMismatched + match.suffixUnpinned;
  if (against >= 2) return 9;
  return against * 4 - (match.prefixDigitsMatched + match.suffixDigits) + 5;
}

int CityThresholdRow(const StateCandidate& state, int cityStart, int zipPosition) {
  if (state.fromZipList == 0) return state.matchedChars <= 2 && state.percent <= 70 ? 1 : 0;
  if (cityStart - zipPosition < 2 || state.matchedChars == 0) return 4;
  // A percent of 70 still gives row 2; 71 gives row 3.
  if (state.matchedChars <= 2) return 2 + (state.percent > 70 ? 1 : 0);
  return 3;
}

int CityThreshold(int row, int column) {
  if (row < 0 || row >= static_cast<int>(kCityThresholds.size()) || column < 0 || column >= kColumns) return 255;
  return kCityThresholds[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}
