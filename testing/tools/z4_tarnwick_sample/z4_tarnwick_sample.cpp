// Writes the z4 sample model as a data folder of the tarnwick library:
//
//   z4_tarnwick_sample <seed> <records> <inquiries> <folder>
//
// <folder>/data is the directory tree (out, pob, rrt and str folders, the
// size list, out/standard_cities.txt, ews/ews.txt) with the add-on sets in
// data/dpv, data/suitelink and data/lacslink, and beside them inquiries.txt
// (line1|line2|city|state|ZIP|urbanization) and answers.txt
// (kind|class|ZIP+4|dpbc|dpv, with DPV on). The seed and counts are those of
// z4_sample_data and z4_cas_sample: the same arguments give the same
// addresses, and the same inquiry file as z4_sample_data, whose "lacslink"
// and "suitelink" inquiries the LACSLink and SuiteLink sets answer here too.
// The same seed and counts write the same bytes.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"

namespace {

int WriteTarnwickFolder(std::uint64_t seed, std::uint64_t records, std::uint64_t inquiries, const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path target = fs::absolute(folder) / "data";
  fs::remove_all(target);
  const testkit::TarnwickSample sample = testkit::WriteTarnwickSampleFolder(
      target.string(), testkit::SampleDescriptionFor(seed, records, inquiries));
  std::cout << target.string() << ": inquiries.txt holds " << testkit::SampleInquiryCounts(sample.inquiries, inquiries)
            << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return testkit::RunSampleTool(argc, argv, "z4_tarnwick_sample", WriteTarnwickFolder); }
