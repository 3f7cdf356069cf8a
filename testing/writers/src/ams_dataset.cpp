#include "testing/ams_dataset.h"

#include <map>

namespace testkit {

namespace {

std::vector<AmsHeaderValue> DataSetValues(std::vector<AmsHeaderValue> values, const std::optional<std::string>& own,
                                          const std::string& release) {
  std::erase_if(values, [](const AmsHeaderValue& v) { return v.key == "RELDATE"; });
  const std::string value = own.value_or(release);
  if (!value.empty()) values.push_back({"RELDATE", value});
  return values;
}

void PutDataSetFile(const TempDir& dir, const std::string& path, const std::vector<std::uint8_t>& bytes) {
  dir.WriteFile(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

}  // namespace

AmsSettings WriteAmsDataSet(const TempDir& dir, const std::string& relative, const AmsDataSet& set,
                            AmsAddressFileStats* stats) {
  AmsSettings settings;
  auto folder = [&](const char* setting, const std::string& name) {
    const std::string path = dir.MakeDir(relative + "/" + name);
    settings.emplace_back(setting, path);
    return relative + "/" + name;
  };
  AmsAddressFileSpec address;
  address.partFolders = {dir.MakeDir(relative + "/addr")};
  settings.emplace_back("ADDRESS1", address.partFolders[0]);
  address.indexFolder = dir.MakeDir(relative + "/addrndx");
  settings.emplace_back("ADDRINDEX", address.indexFolder);
  address.values = DataSetValues({{"FILECOMPAT", "12/2003"}}, set.addressRelease, set.release);
  const AmsAddressFileStats written = WriteAmsAddressFile(address, set.addresses);
  if (stats != nullptr) *stats = written;

  const std::string cs = folder("CITYSTATE", "cs");
  AmsIndexSpec citySpec = AmsCityIndexSpec();
  citySpec.values = DataSetValues(citySpec.values, set.cityRelease, set.release);
  for (const AmsHeaderValue& v : set.cityValues) citySpec.values.push_back(v);
  const AmsRecordFiles cities = WriteAmsCityFiles(set.cities, citySpec);
  PutDataSetFile(dir, cs + "/ctystate.dat", cities.data);
  PutDataSetFile(dir, cs + "/ctystate.ndx", cities.index);

  std::vector<AmsZip5Record> zips = set.zips;
  std::vector<AmsXrefStream> streams;
  for (const auto& [zip, stream] : set.xref) streams.push_back(stream);
  const AmsXrefFile xref = WriteAmsXrefFile(streams);
  std::map<std::uint32_t, std::uint32_t> xrefAt;
  for (std::size_t i = 0; i < set.xref.size(); ++i) xrefAt[set.xref[i].first] = xref.offsets[i];
  PutDataSetFile(dir, folder("CROSSREF", "xref") + "/zxrefdtl.dat", xref.data);

  if (!set.elot.empty()) {
    const AmsElotFiles elot = WriteAmsElotFiles(
        set.elot, DataSetValues({{"FILECOMPAT", "12/2003"}}, set.elotRelease, set.release));
    const std::string at = folder("ELOT", "elot");
    settings.emplace_back("ELOTINDEX", settings.back().second);
    PutDataSetFile(dir, at + "/eltrvfle.dat", elot.data);
    PutDataSetFile(dir, at + "/eltrvfle.ndx", elot.index);
    for (std::size_t i = 0; i < set.elot.size(); ++i) {
      for (AmsZip5Record& z : zips) {
        if (z.zip == set.elot[i].zip) {
          z.elotOffset = elot.places[i].offset;
          z.elotLength = elot.places[i].length;
        }
      }
    }
  }
  for (AmsZip5Record& z : zips) {
    if (auto it = xrefAt.find(z.zip); it != xrefAt.end()) z.xrefOffset = it->second;
  }
  AmsIndexSpec zipSpec = AmsZip5IndexSpec();
  zipSpec.values = DataSetValues(zipSpec.values, set.zip5Release, set.release);
  const AmsRecordFiles zip5 = WriteAmsZip5Files(zips, zipSpec);
  PutDataSetFile(dir, cs + "/zip5fle.dat", zip5.data);
  PutDataSetFile(dir, cs + "/zip5fle.ndx", zip5.index);

  if (set.ews) dir.WriteFile(folder("EWSPATH", "ews") + "/ews.txt", *set.ews);
  if (set.ora) dir.WriteFile(folder("ORAPATH", "ora") + "/ora.txt", *set.ora);
  if (set.abbreviatedStreets) {
    const AbsFiles abs = BuildAbsFiles(*set.abbreviatedStreets);
    const std::string at = folder("ABRSTPATH", "abs");
    dir.WriteFile(at + "/zabrfle.dat", abs.data);
    dir.WriteFile(at + "/zabrfle.ndx", abs.index);
  }
  if (set.suiteLink) {
    const std::string at = folder("SLNKPATH", "slk");
    for (const auto& [name, bytes] : BuildSlkFiles(*set.suiteLink)) dir.WriteFile(at + "/" + name, bytes);
  }
  if (set.lacsLink) WriteLacsLinkFiles(dir, folder("LLKPATH", "llk"), *set.lacsLink);
  if (set.geolocator) dir.WriteFile(folder("GEOLOCPATH", "geoloc") + "/geoloc.dat", BuildGeolocFile(*set.geolocator));
  return settings;
}

std::string AmsZ4ConfigText(const AmsSettings& settings) {
  std::string text;
  for (const auto& [name, value] : settings) text += name + "=" + value + "\n";
  return text;
}

}  // namespace testkit
