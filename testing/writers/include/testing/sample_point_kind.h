#pragma once
// What DPV.cas says of an address of the sample data set.

namespace testkit {

enum class SamplePointKind { Confirmed, Absent, Vacant, Cmra, NoStat };

}  // namespace testkit
