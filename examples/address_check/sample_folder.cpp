#include "sample_folder.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "testing/sample_data_set.h"

namespace {

constexpr const char* kSampleFiles[] = {"Address.cas", "DPV.cas", "SuiteLink.cas", "LACSLink.cas"};

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

bool SampleDataWanted(const std::string& folder) {
  std::error_code error;
  if (!Exists(folder) || std::filesystem::is_empty(folder, error)) return true;
  return Exists(folder + "/" + kSampleMarker) && !MissingDataFiles(folder).empty();
}

void WriteSampleData(const std::string& folder, std::size_t streets) {
  if (::mkdir(folder.c_str(), 0755) != 0 && !Exists(folder)) throw std::runtime_error("cannot make " + folder);
  // The marker goes first, so that a set cut short is completed next time.
  std::ofstream marker(folder + "/" + kSampleMarker, std::ios::trunc);
  marker << "The sample data set of address_check, which writes it anew when a file of it is missing.\n";
  marker.close();
  if (!marker) throw std::runtime_error("cannot write into " + folder);
  testkit::WriteSampleDataSet(folder, streets);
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
