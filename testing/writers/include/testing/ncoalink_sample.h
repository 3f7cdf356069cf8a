#pragma once
// The NCOALink data set of a z4 sample model (testing/sample_data.h): one
// reverse-nine record per add-on of each ZIP+4 record of the model (a PO Box
// run has one for every add-on from its low box's to its high box's), each
// with the range's street, numbers, carrier route and a last-line number
// naming the city of its ZIP Code. Written through WriteNcoaDataSet.

#include <vector>

#include "testing/ncoalink_files.h"
#include "testing/sample_data.h"

namespace testkit {

// The records, in the model's range order (WriteNcoaDataSet sorts by key).
std::vector<NcoaDetailRecord> NcoaSampleRecords(const SampleModel& model);

NcoaDataSet NcoaSampleSet(const SampleModel& model);

}  // namespace testkit
