#pragma once
// The states of the sample writers, one row each: the 50 states, the
// District of Columbia, the territories and freely associated states USPS
// serves (AS, FM, GU, MH, MP, PR, PW, VI) and the military state codes (AA,
// AE, AP). Each row gives the two-letter code, the state number of the AMS
// ZIP+4 records (1 AL ... 64 PW, no state holding 0, 6 or 57) and the word id
// of the state in the sample dictionary (sample_dictionary.h) and the first
// ZIP Code the sample generator numbers its cities' ZIP Codes from. Both sample
// renderers and the sample City-State rows take their states from here.

#include <cstdint>
#include <span>
#include <string_view>

namespace testkit {

struct SampleState {
  std::string_view code;  // USPS two-letter code
  int amsNumber;          // state number of the AMS ZIP+4 record coding
  std::int32_t wordId;    // semantic id in the sample dictionary
  std::uint32_t firstZip;  // the first ZIP Code the samples give a city of the state
};

// Every row, in order of the AMS state numbers.
std::span<const SampleState> SampleStates();

// The row of a two-letter code; throws std::invalid_argument for a code
// that no row holds.
const SampleState& SampleStateOf(std::string_view code);

}  // namespace testkit
