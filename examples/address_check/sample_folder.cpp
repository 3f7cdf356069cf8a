/*
 * Decides whether a folder may receive the sample data set, writes it, and reports which of its
 * main files are missing. SampleDataWanted is the check to make before WriteSampleData, which does
 * not repeat it and overwrites what it finds. The marker file links the two: it tells a folder
 * made here from one of the user's.
 */
#include "sample_folder.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "testing/corpus_lot_rdi.h"
#include "testing/elot_cas.h"
#include "testing/rdi_files.h"
#include "testing/sample_data_set.h"
#include "testing/sha256.h"

namespace {

// ELot.cas and the RDI files are not listed, so their absence alone neither counts as missing nor
// causes the set to be written again.
constexpr const char* kSampleFiles[] = {"Address.cas", "DPV.cas", "SuiteLink.cas", "LACSLink.cas"};

// ELot.cas over the set's routes, and the RDI filters: RTS.hs9 lists the
// ZIP+4 codes of the set's firms, RTS.hs11 none.
void WriteLotAndRdi(const std::string& folder, const testkit::StreetCorpus& corpus) {
  testkit::SampleWriteFile(folder + "/ELot.cas", testkit::WriteELotCas(testkit::CorpusELotCas(corpus)).bytes);
  std::vector<std::array<std::uint8_t, 32>> firms;
  for (const auto& address : corpus.addresses) {
    // The filter holds hashes of the nine digits run together, for example of "627041002" for ZIP
    // 62704 and add-on 1002.
    if (address.recordType == 'F') firms.push_back(testkit::Sha256(address.zip + address.addOn));
  }
  testkit::SampleWriteFile(folder + "/RTS.hs9", testkit::WriteRdiFilter(testkit::kCorpusRdiFilterSize, firms));
  testkit::SampleWriteFile(folder + "/RTS.hs11", testkit::WriteRdiFilter(testkit::kCorpusRdiFilterSize, {}));
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

bool SampleDataWanted(const std::string& folder) {
  std::error_code error;
  // If the folder cannot be read, is_empty gives false and the decision falls to the marker.
  if (!Exists(folder) || std::filesystem::is_empty(folder, error)) return true;
  return Exists(folder + "/" + kSampleMarker) && !MissingDataFiles(folder).empty();
}

void WriteSampleData(const std::string& folder, std::size_t streets) {
  // An existing folder makes mkdir fail, which is accepted. Only the last level is made, so the
  // parent must exist.
  if (::mkdir(folder.c_str(), 0755) != 0 && !Exists(folder)) throw std::runtime_error("cannot make " + folder);
  // The marker goes first, so that a set cut short is completed next time.
  std::ofstream marker(folder + "/" + kSampleMarker, std::ios::trunc);
  marker << "The sample data set of address_check, which writes it anew when a file of it is missing.\n";
  // Closing flushes the text, so the test that follows also sees a write that fails only then.
  marker.close();
  if (!marker) throw std::runtime_error("cannot write into " + folder);
  const testkit::SampleDataSet set = testkit::WriteSampleDataSet(folder, streets);
  WriteLotAndRdi(folder, set.corpus);
}

std::vector<std::string> MissingDataFiles(const std::string& folder) {
  std::vector<std::string> missing;
  for (const char* name : kSampleFiles) {
    if (!Exists(folder + "/" + name)) missing.emplace_back(name);
  }
  return missing;
}

std::string MissingFilesNote(const std::string& folder) {
  std::string note;
  for (const std::string& name : MissingDataFiles(folder)) note += (note.empty() ? "; " + folder + " lacks " : ", ") + name;
  return note;
}
