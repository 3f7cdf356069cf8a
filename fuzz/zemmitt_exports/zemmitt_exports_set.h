#pragma once
// The data set of the exports' fuzz target: the sample AMS data with every
// product's files made from its ranges, and the configuration file that
// turns every product on.
#include <string>
#include <vector>

#include "testing/sample_data.h"
#include "testing/tempdir.h"

namespace zemmittfuzz {

struct ExportFuzzData {
  std::string configFolder;  // holds z4config.dat
  std::vector<testkit::SampleInquiry> inquiries;
};

// Writes the files below dir and answers where z4config.dat went.
ExportFuzzData WriteExportFuzzData(const testkit::TempDir& dir);

}  // namespace zemmittfuzz
