#pragma once
// The generated data set every z4 benchmark runs over, so that their
// figures compare: seed 40, more than 100,000 ZIP+4 records, 200 inquiries
// of each kind.

#include "testing/sample_data.h"

namespace testkit {

SampleDescription SampleBenchDescription();

}  // namespace testkit
