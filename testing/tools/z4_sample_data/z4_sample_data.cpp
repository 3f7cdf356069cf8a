// Writes a generated AMS data set for a z4 library host:
//
//   z4_sample_data <seed> <records> <inquiries> <folder>
//
// testing/z4_sample_folder.h tells what the folder holds.
#include <cstdint>
#include <iostream>
#include <string>

#include "testing/sample_data.h"
#include "testing/z4_sample_folder.h"

namespace {

int WriteSampleFolder(std::uint64_t seed, std::uint64_t records, std::uint64_t inquiries, const std::string& folder) {
  const testkit::Z4SampleFolderStats stats = testkit::WriteZ4SampleFolder(seed, records, inquiries, folder);
  std::cout << stats.folder << ": data/addr/zadrfle.dat holds " << stats.records << " ZIP+4 records (" << records
            << " asked for); data/inquiries.txt holds " << testkit::SampleInquiryCounts(stats.inquiries, inquiries)
            << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return testkit::RunSampleTool(argc, argv, "z4_sample_data", WriteSampleFolder); }
