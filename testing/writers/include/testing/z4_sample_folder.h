#pragma once
// A generated AMS data set for a z4 library host, in one folder:
//
// <folder>/data holds the AMS files (ZIP+4 address, City-State, ZIP5 and
// cross-reference files, the default-ZIP pair with each city's first ZIP
// Code, an early-warning list with a street none of the inquiries names and
// an out-of-range-alias list naming that street under an alias no inquiry
// names, the SuiteLink files listing every ZIP+4 of the ranges with their
// word lists and one suite, the LACSLink files with one conversion, and the
// eLOT files giving each add-on of a carrier route the next sequence
// number), data/dpv the DPV tables with an empty LCD pair, inquiries.txt
// (line1|line2|city|state|ZIP|urbanization), answers.txt
// (kind|class|ZIP+4|dpbc|dpv, line n answering inquiry n with DPV on) and
// answers-dpv-off.txt (kind|class|ZIP+4|dpbc, with DPV off);
// <folder>/z4config.dat names the data folders and turns the two lists,
// SuiteLink, LACSLink, eLOT and DPV on; <folder>/dpv-off/z4config.dat is the
// same with DPV off.
// Besides the generator's inquiries it asks two of its own: "lacslink", an
// old address the LACSLink files convert to a street inquiry's delivery
// point, and "suitelink", a tenant on line 2 of a building's address whose
// suite the SuiteLink files hold (answered after z4SLNKQuery).
// The same seed and counts write the same bytes. records is the rough
// number of ZIP+4 records, inquiries the rough number of inquiries (spread
// over the fifteen kinds of the generator).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/sample_data.h"

namespace testkit {

struct Z4SampleFolderStats {
  std::int64_t records = 0;              // ZIP+4 records written
  std::vector<SampleInquiry> inquiries;  // the lines of inquiries.txt
  std::string folder;                    // the folder as an absolute path
};

Z4SampleFolderStats WriteZ4SampleFolder(std::uint64_t seed, std::uint64_t records, std::uint64_t inquiries,
                                        const std::string& folder);

}  // namespace testkit
