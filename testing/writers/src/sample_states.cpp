// The states of the sample writers.
#include "testing/sample_states.h"

#include <array>
#include <stdexcept>
#include <string>

#include "testing/sample_dictionary.h"

namespace testkit {

namespace {

using namespace sample_ids;

// Holds the fixed table of states and hands it out whole or one row at a time by two-letter code.
// Both functions refer to this one constant array without copying it, so their results stay valid
// for the whole run. The second value rises down the rows but skips 6 and 57, so it is no row
// index: CO is the sixth row and has 7. The tarnwick writer numbers states by its own table, where
// CO is 9. Last values such as 6001 have no leading zero, which C++ would read as octal.
constexpr std::array<SampleState, 62> kSampleStateRows = {{
    {"AL", 1, kAlabama, 35004},
    {"AK", 2, kAlaska, 99501},
    {"AZ", 3, kArizona, 85001},
    {"AR", 4, kArkansas, 71601},
    {"CA", 5, kCalifornia, 90001},
    {"CO", 7, kColorado, 80001},
    {"CT", 8, kConnecticut, 6001},
    {"DE", 9, kDelaware, 19701},
    {"DC", 10, kDistrictOfColumbia, 20001},
    {"FL", 11, kFlorida, 32003},
    {"GA", 12, kGeorgia, 30001},
    {"GU", 13, kGuam, 96910},
    {"HI", 14, kHawaii, 96701},
    {"ID", 15, kIdaho, 83201},
    {"IL", 16, kIllinois, 60001},
    {"IN", 17, kIndiana, 46001},
    {"IA", 18, kIowa, 50001},
    {"KS", 19, kKansas, 66002},
    {"KY", 20, kKentucky, 40003},
    {"LA", 21, kLouisiana, 70001},
    {"ME", 22, kMaine, 3901},
    {"MD", 23, kMaryland, 20601},
    {"MA", 24, kMassachusetts, 1001},
    {"MI", 25, kMichigan, 48001},
    {"MN", 26, kMinnesota, 55001},
    {"MS", 27, kMississippi, 38601},
    {"MO", 28, kMissouri, 63001},
    {"MT", 29, kMontana, 59001},
    {"NE", 30, kNebraska, 68001},
    {"NV", 31, kNevada, 88901},
    {"NH", 32, kNewHampshire, 3031},
    {"NJ", 33, kNewJersey, 7001},
    {"NM", 34, kNewMexico, 87001},
    {"NY", 35, kNewYork, 10001},
    {"NC", 36, kNorthCarolina, 27006},
    {"ND", 37, kNorthDakota, 58001},
    {"OH", 38, kOhio, 43001},
    {"OK", 39, kOklahoma, 73001},
    {"OR", 40, kOregon, 97001},
    {"PA", 41, kPennsylvania, 15001},
    {"PR", 42, kPuertoRico, 601},
    {"RI", 43, kRhodeIsland, 2801},
    {"AS", 44, kAmericanSamoa, 96799},
    {"SC", 45, kSouthCarolina, 29001},
    {"SD", 46, kSouthDakota, 57001},
    {"TN", 47, kTennessee, 37010},
    {"TX", 48, kTexas, 75001},
    {"UT", 49, kUtah, 84001},
    {"VT", 50, kVermont, 5001},
    {"VA", 51, kVirginia, 20101},
    {"VI", 52, kVirginIslands, 801},
    {"WA", 53, kWashington, 98001},
    {"WV", 54, kWestVirginia, 24701},
    {"WI", 55, kWisconsin, 53001},
    {"WY", 56, kWyoming, 82001},
    {"AA", 58, kArmedForcesAmericas, 34001},
    {"AE", 59, kArmedForcesEurope, 9001},
    {"AP", 60, kArmedForcesPacific, 96201},
    {"FM", 61, kMicronesia, 96941},
    {"MH", 62, kMarshallIslands, 96960},
    {"MP", 63, kNorthernMarianaIslands, 96950},
    {"PW", 64, kPalau, 96939},
}};

}  // namespace

// The span covers all 62 elements, so the array size must change with the rows; a row too few
// would leave a default one at the end.
std::span<const SampleState> SampleStates() { return kSampleStateRows; }

// Compares exactly, row by row, so "al" or an empty code ends in the exception and a caller never
// gets a substitute row.
const SampleState& SampleStateOf(std::string_view code) {
  for (const SampleState& s : kSampleStateRows) {
    if (s.code == code) return s;
  }
  throw std::invalid_argument("sample writers: no state " + std::string(code));
}

}  // namespace testkit
