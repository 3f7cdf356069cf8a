// Writes the z4 sample model as a data folder of the Address.cas engine:
//
//   z4_cas_sample <seed> <records> <inquiries> <folder>
//
// <folder> gets Address.cas, DPV.cas (the points of the DPV answers),
// ELot.cas, SuiteLink.cas (the tenant's suite), LACSLink.cas (the old
// address's conversion), the empty residential filters RTS.hs9 and RTS.hs11
// (no address is residential) and inquiries.txt
// (line1|line2|city|state|ZIP|urbanization); <folder>/ncoa the NCOALink set
// of the same model (one reverse-nine record per add-on). The seed and
// counts are those of z4_sample_data, which writes the same model as AMS
// files, with the same two inquiries of its own ("lacslink" and
// "suitelink"): the same arguments give the same addresses to both engines.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/address_cas_phonetic.h"
#include "testing/ncoalink_sample.h"
#include "testing/rdi_files.h"
#include "testing/sample_cas.h"
#include "testing/sample_data.h"
#include "testing/sample_link_inquiries.h"

namespace {

constexpr std::size_t kResidentialFilterSize = 1024;

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

int WriteCasFolder(std::uint64_t seed, std::uint64_t records, std::uint64_t inquiries, const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path target = fs::absolute(folder);
  fs::create_directories(target / "ncoa");
  const testkit::SampleLinkedModel linked =
      testkit::GenerateLinkedSample(testkit::SampleDescriptionFor(seed, records, inquiries));
  const testkit::SampleModel& model = linked.model;
  testkit::AddressCas cas = testkit::RenderCasSample(model);
  testkit::UseEnginePhoneticKeys(cas);
  WriteBytes(target / "Address.cas", testkit::WriteAddressCas(cas).bytes);
  WriteBytes(target / "DPV.cas", testkit::WriteDpvCas(testkit::RenderCasSampleDpv(model, linked.dpv)).bytes);
  WriteBytes(target / "ELot.cas", testkit::WriteELotCas(testkit::RenderCasSampleElot(model)).bytes);
  WriteBytes(target / "SuiteLink.cas",
             testkit::WriteSuiteLinkCas(testkit::RenderCasSampleSuiteLink(model, linked.suiteLink)).bytes);
  WriteBytes(target / "LACSLink.cas", testkit::RenderCasSampleLacsLink(model, linked.lacsLink));
  WriteBytes(target / "RTS.hs9", testkit::WriteRdiFilter(kResidentialFilterSize, {}));
  WriteBytes(target / "RTS.hs11", testkit::WriteRdiFilter(kResidentialFilterSize, {}));
  WriteText(target / "inquiries.txt", testkit::SampleInquiryText(model.inquiries));
  testkit::WriteNcoaDataSet((target / "ncoa").string(), testkit::NcoaSampleSet(model));
  std::cout << target.string() << ": Address.cas holds " << model.ranges.size() << " ZIP+4 records (" << records
            << " asked for); inquiries.txt holds " << testkit::SampleInquiryCounts(model.inquiries, inquiries) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return testkit::RunSampleTool(argc, argv, "z4_cas_sample", WriteCasFolder); }
