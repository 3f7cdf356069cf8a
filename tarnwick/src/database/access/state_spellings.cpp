// The spellings of the states, their territories and military regions, in
// the order of the state numbers.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "database/access/directory_lookups.h"

namespace {

// Longer input is cut before it is compared. The longest spelling has 30 characters, so a cut text
// still matches nothing.
constexpr std::size_t kLongestSpelling = 127;

using Spellings = std::initializer_list<std::string_view>;
// A row's position is its state number (AA is 0, AL is 3), so inserting or moving a row renumbers
// the states after it. The first spelling of each row is the two-letter abbreviation, which
// GetStateSpelling returns for n = 0.
const Spellings kStates[] = {
    {"AA"},
    {"AE"},
    {"AP"},
    {"AL", "ALABAMA", "ALA"},
    {"AK", "ALASKA"},
    {"AZ", "ARIZONA", "ARIZ", "A2", "HZ"},
    {"AR", "ARKANSAS", "ARK"},
    {"AS", "AMERICAN SAMOA"},
    {"CA", "CALIFORNIA", "CALIF", "CAL"},
    {"CO", "COLORADO", "COLO", "COL"},
    {"CT", "CONNECTICUT", "CONN"},
    {"DE", "DELAWARE", "DEL", "DELA"},
    {"DC", "DISTRICT OF COLUMBIA", "D C", "DIST COLUMBIA", "DIST COL", "D OF C", "DIST OF COL",
     "DISTRICT COLUMBIA", "DC"},
    {"FL", "FLORIDA", "FLA"},
    {"GA", "GEORGIA", "GEO"},
    {"GU", "GUAM", "CAROLINE ISLANDS", "NORTHERN MARIANA ISLANDS", "MARSHALL ISLANDS", "CENTRAL MARIANAS"},
    {"HI", "HAWAII"},
    {"ID", "IDAHO", "IDA"},
    {"IL", "ILLINOIS", "ILL"},
    {"IN", "INDIANA", "IND"},
    {"IA", "IOWA"},
    {"KS", "KANSAS", "KAN", "KANS"},
    {"KY", "KENTUCKY", "KENT", "KTY"},
    {"LA", "LOUISIANA"},
    {"ME", "MAINE"},
    {"MD", "MARYLAND"},
    {"MA", "MASSACHUSETTS", "MASS", "MAS", "N>ASS", "N>ASSCHUSETTS"},
    {"MI", "MICHIGAN", "MICH"},
    {"MN", "MINNESOTA", "MINN"},
    {"MS", "MISSISSIPPI", "MISS"},
    {"MO", "MISSOURI"},
    {"MT", "MONTANA", "MONT", "MON"},
    {"NE", "NEBRASKA", "NEB", "NEBR", "NEBRA", "NB"},
    {"NV", "NEVADA", "NEV"},
    {"NH", "NEW HAMPSHIRE", "N H", "N HAMP", "N HAMPSHIRE", "NEW HAMP"},
    {"NJ", "NEW JERSEY", "N J", "N JER", "N JERSEY", "NEW JER", "NEWJERSEY"},
    {"NM", "NEW MEXICO", "N MEX", "NEW MEX", "N M", "N MEXICO"},
    {"NY", "NEW YORK", "N Y", "N YORK", "NEWYORK"},
    {"NC", "NORTH CAROLINA", "N CAROLINA", "N C", "N CAR", "NO CAR", "NO CAROLINA"},
    {"ND", "NORTH DAKOTA", "N DAKOTA", "N D", "NO DAK", "NO DAKOTA"},
    {"OH", "OHIO"},
    {"OK", "OKLAHOMA", "OKLA"},
    {"OR", "OREGON", "ORE", "OREG"},
    {"PA", "PENNSYLVANIA", "PENN", "PENNA", "P A", "PN"},
    {"PR", "PUERTO RICO", "P R", "P RICO"},
    {"RI", "RHODE ISLAND", "RHODE IS", "R I", "R ISL", "R ISLAND"},
    {"SC", "SOUTH CAROLINA", "S CAROLINA", "S C", "S CAR", "SO CAR", "SO CAROLINA"},
    {"SD", "SOUTH DAKOTA", "SO DAKOTA"},
    {"TN", "TENNESSEE", "TENN"},
    {"TX", "TEXAS", "TEX"},
    {"UT", "UTAH"},
    {"VT", "VERMONT", "VER"},
    {"VA", "VIRGINIA", "VIR", "VIRG"},
    {"VI", "VIRGIN ISLANDS", "V I", "V IS", "V ISL", "V ISLANDS", "VIR ISL", "VIR ISLANDS", "SAINT CROIX",
     "ST CROIX", "SAINT JOHN", "ST JOHN", "SAINT THOMAS", "ST THOMAS"},
    {"WA", "WASHINGTON", "WASH"},
    {"WV", "WEST VIRGINIA", "W VIRGINIA", "W V", "W VA", "W VIR", "W VIRG", "WEST VA", "WEST VIR", "WEST VIRG"},
    {"WI", "WISCONSIN", "WIS", "WISC"},
    {"WY", "WYOMING", "WYO"},
    {"FM", "FEDERATED STATES OF MICRONESIA"},
    {"MH", "MARSHALL ISLANDS"},
    {"MP", "NORTHERN MARIANA ISLANDS"},
    {"PW", "PALAU"},
};

}  // namespace

// Scans the rows in order and returns the first one with a spelling equal to the whole text. Case
// is ignored, but blanks are not trimmed and a prefix is not enough: "Ala" gives 3, while "ALAB"
// or an empty text gives -1. A spelling found in two rows gives the earlier, so MARSHALL ISLANDS
// answers 15, the row of GU.
std::int32_t FindStateBySpelling(const std::string& text) {
  std::string upper = text.substr(0, kLongestSpelling);
  // The cast keeps bytes of 0x80 and above from reaching toupper as negative values, for which its
  // behavior is undefined.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::int32_t state = 0;
  for (const Spellings& spellings : kStates) {
    for (const std::string_view spelling : spellings)
      if (spelling == upper) return state;
    ++state;
  }
  return -1;
}

// No spelling in the table is empty, so a caller can raise n until the view comes back empty: for
// state 3, n from 0 to 2 gives AL, ALABAMA and ALA, and 3 ends the row. The views refer to string
// literals and stay valid for the whole run.
std::string_view GetStateSpelling(std::int32_t state, std::size_t n) {
  if (state < 0 || static_cast<std::size_t>(state) >= std::size(kStates)) return {};
  const Spellings& spellings = kStates[state];
  if (n >= spellings.size()) return {};
  return spellings.begin()[n];
}

// Valid state numbers run from 0 to one less than this count.
std::int32_t GetStateCount() { return static_cast<std::int32_t>(std::size(kStates)); }
