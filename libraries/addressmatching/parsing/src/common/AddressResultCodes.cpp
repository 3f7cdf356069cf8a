/*
 * Turns the outcome of an address match into a numeric result code, and a code into English text.
 * Constant tables do the work: one pairs codes with texts, one maps city, state and ZIP statuses
 * to a code, and one maps changed address elements to a code. The three setters of
 * CResultCodeHolder write the same ResultCode, so when several find a code the last call wins.
 * GetResultCodeText needs no holder and works from the number alone, so a code added to either
 * mapping table needs a row in the text table too.
 */
#include "parsing/AddressResultCodes.h"

namespace AddressMatching::Parsing {

namespace {

// Both texts must be non-null: GetResultCodeText reads the first character of longText and builds
// a std::string from whichever text it picks.
struct ResultCodeRow {
  int code;
  const char* shortText;
  // An empty string here means there is no separate long text, and the short one is returned
  // instead.
  const char* longText;
};

// The row with code -1 must stay last, because the search stops there and would miss a row placed
// after it. The search is linear, so the ascending order of the codes only helps the reader.
constexpr ResultCodeRow kResultCodes[] = {
    {0, "No significant changes", ""},
    {7, "Matched to unique ZIP code; delivery address line not verified", ""},
    {8, "Matched to general delivery ZIP code; delivery address line not verified", ""},
    {9, "Address revised by LACS", ""},
    {10, "Secondary information added by SuiteLink", ""},
    {11, "Alias match", ""},
    {12, "ZIP move match", ""},
    {13, "Alternate alias matched to", ""},
    {14, "Phantom Route", ""},
    {15, "Matched after trailing alpha removed from primary", ""},
    {21, "City changed", ""},
    {22, "City and state changed", ""},
    {23, "City and ZIP changed", ""},
    {24, "City, state, and ZIP changed", ""},
    {25, "ZIP changed", ""},
    {26, "ZIP and State changed", ""},
    {27, "State changed", ""},
    {31, "Street name changed", ""},
    {32, "Street name and suffix changed", ""},
    {33, "Street name and Directional changed", ""},
    {34, "Street name, suffix, and directional changed", ""},
    {35, "Street name and city changed", ""},
    {36, "Street name, city, and state changed", ""},
    {37, "Street name, city, and ZIP changed", ""},
    {38, "Street name, city, state, and ZIP changed", ""},
    {39, "Street name and ZIP changed", ""},
    {40, "Street name, ZIP, and state changed", ""},
    {41, "Street name and state changed", ""},
    {42, "Street name, suffix, and city changed", ""},
    {43, "Street name, suffix, city, and state changed", ""},
    {44, "Street name, suffix, city, and ZIP changed", ""},
    {45, "Street name, suffix, city, state, and ZIP changed", ""},
    {46, "Street name, suffix, and ZIP changed", ""},
    {47, "Street name, suffix, ZIP, and state changed", ""},
    {48, "Street name, suffix, and state changed", ""},
    {49, "Street name, directional, and city changed", ""},
    {50, "Street name, directional, city, and state changed", ""},
    {51, "Street name, directional, city, and ZIP changed", ""},
    {52, "Street name, directional, city, state, and ZIP changed", ""},
    {53, "Street name, directional, and ZIP changed", ""},
    {54, "Street name, directional, ZIP, and state changed", ""},
    {55, "Street name, directional, and state changed", ""},
    {56, "Street name, suffix, directional, and city changed", ""},
    {57, "Street name, suffix, directional, city, and state changed", ""},
    {58, "Street name, suffix, directional, city, and ZIP changed", ""},
    {59, "Street name, suffix, directional, city, state, and ZIP changed", ""},
    {60, "Street name, suffix, directional, and ZIP changed", ""},
    {61, "Street name, suffix, directional, ZIP, and state changed", ""},
    {62, "Street name, suffix, directional, and state changed", ""},
    {63, "Suffix changed", ""},
    {64, "Suffix and directional changed", ""},
    {65, "Suffix and city changed", ""},
    {66, "Suffix, city, and state changed", ""},
    {67, "Suffix, city, and ZIP changed", ""},
    {68, "Suffix, city, state, and ZIP changed", ""},
    {69, "Suffix and ZIP changed", ""},
    {70, "Suffix, ZIP, and state changed", ""},
    {71, "Suffix and state changed", ""},
    {72, "Suffix, directional, and city changed", ""},
    {73, "Suffix, directional, city, and state changed", ""},
    {74, "Suffix, directional, city, and ZIP changed", ""},
    {75, "Suffix, directional, city, state, and ZIP changed", ""},
    {76, "Suffix, directional, and ZIP changed", ""},
    {77, "Suffix, directional, ZIP, and state changed", ""},
    {78, "Suffix, directional, and state changed", ""},
    {79, "Directional changed", ""},
    {80, "Directional and city changed", ""},
    {81, "Directional, city, and state changed", ""},
    {82, "Directional, city, and ZIP changed", ""},
    {83, "Directional, city, state, and ZIP changed", ""},
    {84, "Directional and ZIP changed", ""},
    {85, "Directional, ZIP, and state changed", ""},
    {86, "Directional and state changed", ""},
    {92, "Failed DPV because of invalid secondary", ""},
    {93, "Failed DPV because of missing secondary", ""},
    {96, "Failed DPV because of invalid required secondary", ""},
    {111, "No input ZIP, no input state, and no input city", ""},
    {112, "No input ZIP and no input city", ""},
    {113, "Foreign address", ""},
    {114, "Could not parse last line from address block", ""},
    {211, "No input ZIP, no input or invalid state, and input city invalid", ""},
    {212, "No input ZIP, input state invalid, and input city invalid", ""},
    {213, "Input ZIP invalid, no input state, and no input city", ""},
    {214, "Input ZIP invalid, input state invalid, and input city invalid", ""},
    {215, "Input ZIP invalid, no input city", ""},
    {216, "Unique input ZIP Code does not match input city/state", ""},
    {217, "Invalid city, missing or invalid state, and invalid ZIP Code", ""},
    {218, "Invalid city and ZIP Code", ""},
    {219, "Missing state and ZIP Code", ""},
    {220, "Invalid city and missing ZIP Code", ""},
    {311, "Could not parse a primary number from input data", ""},
    {312, "Could not parse a street name from input data", ""},
    {313, "Address lines blank or unable to parse address line data from address line fields", ""},
    {411, "Primary number invalid", ""},
    {412, "Street name invalid", ""},
    {413, "Multiple possible matches with similar street names were found but with no exact matches", ""},
    {414, "Multiple possible matches with different ZIP+4 codes were found", ""},
    {415, "Predirectional required to choose from multiple possible matches", ""},
    {416, "Postdirectional required to choose from multiple possible matches", ""},
    {417, "Suffix required to choose from multiple possible matches", ""},
    {418, "Directional and suffix required to choose from multiple possible matches", ""},
    {419, "Valid ZIP Code required to choose from multiple possible matches", ""},
    {420, "Valid city name required to choose from multiple possible matches", ""},
    {421, "Valid urbanization required to choose from multiple possible matches", ""},
    {422, "Matched to undeliverable address; 5-digit coded", ""},
    {423, "Matched to a record in the EWS file; an exact match will be possible with the next database update", ""},
    {491, "Failed DPV because of invalid primary", ""},
    {492, "Valid primary but failed DPV because of invalid secondary", ""},
    {493, "Valid primary but failed DPV because of missing secondary", ""},
    {494, "Failed DPV because of invalid PO, RR, or HC box number", ""},
    {496, "Valid primary but failed DPV because of invalid required secondary", ""},
    {500, "Indeterminable", "Could not pin point the reason for not coding"},
    {-1, "", ""},
};

// Read against the texts of the codes, 0 is an element missing from the input, 1 one that raises
// no complaint and 2 an invalid one. For example {2, 1, 0, 220} is an invalid city, an accepted
// state and no ZIP, and the text of 220 is "Invalid city and missing ZIP Code".
struct StatusRow {
  int city;
  int state;
  int zip;
  int code;
};

// First match wins; the last row only ends the table.
constexpr StatusRow kLastLineStatusCodes[] = {
    {0, 0, 0, 111}, {0, 1, 2, 215}, {0, 1, 0, 112}, {2, 0, 0, 211}, {2, 2, 0, 212}, {0, 0, 2, 213},
    {2, 2, 2, 214}, {2, 0, 2, 217}, {2, 1, 0, 220}, {2, 1, 2, 218}, {1, 0, 0, 219}, {1, 1, 1, -1},
};

// Codes of the changes, by street-side changes (street name, suffix,
// directional) and then by last-line changes (city, state, ZIP) in the order:
// none, city, city+state, city+ZIP, city+state+ZIP, ZIP, ZIP+state, state.
struct ChangeGroup {
  bool streetName;
  bool suffix;
  bool directional;
  // Indexed by the result of LastLineChangeColumn, so the order of these codes and the numbers
  // returned there must change together.
  int codes[8];
};

// The eight rows hold each combination of the three flags once, so their order does not affect the
// result. Example: street name, suffix, city and ZIP changed picks the row that starts with 32,
// and column 3 of it is 44, "Street name, suffix, city, and ZIP changed".
constexpr ChangeGroup kChangeCodes[] = {
    {false, false, false, {0, 21, 22, 23, 24, 25, 26, 27}},
    {true, false, false, {31, 35, 36, 37, 38, 39, 40, 41}},
    {true, true, false, {32, 42, 43, 44, 45, 46, 47, 48}},
    {true, false, true, {33, 49, 50, 51, 52, 53, 54, 55}},
    {true, true, true, {34, 56, 57, 58, 59, 60, 61, 62}},
    {false, true, false, {63, 65, 66, 67, 68, 69, 70, 71}},
    {false, true, true, {64, 72, 73, 74, 75, 76, 77, 78}},
    {false, false, true, {79, 80, 81, 82, 83, 84, 85, 86}},
};

// Gives the index into ChangeGroup::codes, from 0 to 7, with a different index for each
// combination of the three flags.
int LastLineChangeColumn(bool city, bool state, bool zip) {
  // The columns with a city change are 1 to 4; those without one are 0 and 5 to 7.
  if (city) {
    if (state) return zip ? 4 : 2;
    return zip ? 3 : 1;
  }
  // State and ZIP without city give 6, which in the row without street-side changes is code 26,
  // "ZIP and State changed".
  if (zip) return state ? 6 : 5;
  return state ? 7 : 0;
}

}  // namespace

// An unknown code gives an empty string, and so does -1, since the search ends before it compares
// that row. With wantLong, 500 gives its long text, while 21 has none and gives "City changed".
std::string GetResultCodeText(int code, bool wantLong) {
  for (const ResultCodeRow* row = kResultCodes; row->code != -1; ++row) {
    if (row->code != code) continue;
    // The fallback keeps a caller that wants the long text from getting an empty answer for a code
    // that has just a short one.
    if (wantLong && row->longText[0] != '\0') return row->longText;
    return row->shortText;
  }
  return std::string();
}

// Looks for a row equal to all three statuses and stores its code both in the holder and in
// statuses. Without such a row neither is touched, and the return value tells whether the holder
// already has a code. So true can also come from an earlier call, with statuses.code left as it
// was.
bool CResultCodeHolder::SetCodeFromLastLineStatus(LastLineStatuses& statuses) {
  // The loop ends on the -1 row before comparing it, so city, state and ZIP all at 1 match nothing
  // and no -1 is stored as a found code.
  for (const StatusRow* row = kLastLineStatusCodes; row->code != -1; ++row) {
    if (row->city == statuses.city && row->state == statuses.state && row->zip == statuses.zip) {
      ResultCode = row->code;
      statuses.code = row->code;
      return true;
    }
  }
  // Here -1 means that no code has been set; 0 counts as a code.
  return ResultCode != -1;
}

// Picks the row by the street-side flags and the column by the last-line flags, then replaces any
// code the holder had, also one set from the last-line statuses.
bool CResultCodeHolder::SetCodeFromChanges(ElementChanges& changes) {
  const int column = LastLineChangeColumn(changes.city, changes.state, changes.zip);
  for (const ChangeGroup& group : kChangeCodes) {
    if (group.streetName == changes.streetName && group.suffix == changes.suffix &&
        group.directional == changes.directional) {
      // With no flag set this is code 0, "No significant changes", and the call still returns
      // true.
      ResultCode = group.codes[column];
      changes.code = ResultCode;
      return true;
    }
  }
  return ResultCode != -1;
}

// Maps kind 1 to 13, kind 2 to 12 and kinds 3 to 6 to 11. Unlike the other two setters, it returns
// false for any other kind even when the holder already has a code, and leaves that code in place.
bool CResultCodeHolder::SetCodeFromAliasKind(int kind) {
  switch (kind) {
    case 1: ResultCode = 13; return true;
    case 2: ResultCode = 12; return true;
    case 3:
    case 4:
    case 5:
    case 6: ResultCode = 11; return true;
    default: return false;
  }
}

}  // namespace AddressMatching::Parsing
