#pragma once
// The generated data set every z4 benchmark runs over, so that their
// figures compare: seed 40, more than 100,000 ZIP+4 records, 200 inquiries
// of each kind.

#include "testing/sample_data.h"

namespace testkit {

SampleDescription SampleBenchDescription();

// The bench set cut to 20 ZIP Codes (four cities of five) with 175 times
// the factor streets each, one block a street (so that the 16x set's
// add-ons fit a ZIP Code): the sets on which the cost per inquiry is
// measured against the length of the street lists.
SampleDescription StreetsPerZipDescription(int factor);

}  // namespace testkit
