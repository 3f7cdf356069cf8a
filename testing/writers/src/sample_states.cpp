// The states of the sample writers.
#include "testing/sample_states.h"

#include <array>
#include <stdexcept>
#include <string>

#include "testing/sample_dictionary.h"

namespace testkit {

namespace {

using namespace sample_ids;

constexpr std::array<SampleState, 62> kSampleStateRows = {{
    {"AL", 1, kAlabama},
    {"AK", 2, kAlaska},
    {"AZ", 3, kArizona},
    {"AR", 4, kArkansas},
    {"CA", 5, kCalifornia},
    {"CO", 7, kColorado},
    {"CT", 8, kConnecticut},
    {"DE", 9, kDelaware},
    {"DC", 10, kDistrictOfColumbia},
    {"FL", 11, kFlorida},
    {"GA", 12, kGeorgia},
    {"GU", 13, kGuam},
    {"HI", 14, kHawaii},
    {"ID", 15, kIdaho},
    {"IL", 16, kIllinois},
    {"IN", 17, kIndiana},
    {"IA", 18, kIowa},
    {"KS", 19, kKansas},
    {"KY", 20, kKentucky},
    {"LA", 21, kLouisiana},
    {"ME", 22, kMaine},
    {"MD", 23, kMaryland},
    {"MA", 24, kMassachusetts},
    {"MI", 25, kMichigan},
    {"MN", 26, kMinnesota},
    {"MS", 27, kMississippi},
    {"MO", 28, kMissouri},
    {"MT", 29, kMontana},
    {"NE", 30, kNebraska},
    {"NV", 31, kNevada},
    {"NH", 32, kNewHampshire},
    {"NJ", 33, kNewJersey},
    {"NM", 34, kNewMexico},
    {"NY", 35, kNewYork},
    {"NC", 36, kNorthCarolina},
    {"ND", 37, kNorthDakota},
    {"OH", 38, kOhio},
    {"OK", 39, kOklahoma},
    {"OR", 40, kOregon},
    {"PA", 41, kPennsylvania},
    {"PR", 42, kPuertoRico},
    {"RI", 43, kRhodeIsland},
    {"AS", 44, kAmericanSamoa},
    {"SC", 45, kSouthCarolina},
    {"SD", 46, kSouthDakota},
    {"TN", 47, kTennessee},
    {"TX", 48, kTexas},
    {"UT", 49, kUtah},
    {"VT", 50, kVermont},
    {"VA", 51, kVirginia},
    {"VI", 52, kVirginIslands},
    {"WA", 53, kWashington},
    {"WV", 54, kWestVirginia},
    {"WI", 55, kWisconsin},
    {"WY", 56, kWyoming},
    {"AA", 58, kArmedForcesAmericas},
    {"AE", 59, kArmedForcesEurope},
    {"AP", 60, kArmedForcesPacific},
    {"FM", 61, kMicronesia},
    {"MH", 62, kMarshallIslands},
    {"MP", 63, kNorthernMarianaIslands},
    {"PW", 64, kPalau},
}};

}  // namespace

std::span<const SampleState> SampleStates() { return kSampleStateRows; }

const SampleState& SampleStateOf(std::string_view code) {
  for (const SampleState& s : kSampleStateRows) {
    if (s.code == code) return s;
  }
  throw std::invalid_argument("sample writers: no state " + std::string(code));
}

}  // namespace testkit
