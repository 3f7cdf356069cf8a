/*
 * Writes a complete set of test data files into folders under a temporary directory and returns
 * the settings that name those folders. The order of the steps matters. The address file comes
 * first, because its block statistics are needed to derive the cross-reference from the addresses.
 * The cross-reference and eLOT files come before the ZIP5 file, because their offsets are copied
 * into the ZIP records.
 */
#include "testing/ams_dataset.h"

#include <algorithm>
#include <map>

namespace testkit {

namespace {

// A given own date wins over the common release, even when it is an empty string. An empty result
// leaves RELDATE out altogether, so an empty own value suppresses the common date.
std::vector<AmsHeaderValue> DataSetValues(std::vector<AmsHeaderValue> values, const std::optional<std::string>& own,
                                          const std::string& release) {
  std::erase_if(values, [](const AmsHeaderValue& v) { return v.key == "RELDATE"; });
  const std::string value = own.value_or(release);
  if (!value.empty()) values.push_back({"RELDATE", value});
  return values;
}

// Per ZIP Code, per block in file order, the merged add-on ranges of the
// records that lie there.
std::vector<std::pair<std::uint32_t, AmsXrefStream>> XrefFromAddresses(const std::vector<AmsAddressRecord>& records,
                                                                        const AmsAddressFileStats& stats) {
  // Ordered maps make the streams come out by ascending ZIP and the blocks ascending within each
  // stream.
  std::map<std::uint32_t, std::map<std::uint32_t, std::vector<std::pair<int, int>>>> ranges;
  std::size_t block = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Moves on to the block that holds record i. With first records {0, 3}, record 2 is in block 0
    // and record 3 in block 1. This needs firstRecordOfBlock in ascending order.
    while (block + 1 < stats.firstRecordOfBlock.size() &&
           static_cast<std::size_t>(stats.firstRecordOfBlock[block + 1]) <= i) {
      ++block;
    }
    const AmsAddressRecord& r = records[i];
    if (r.addonHigh >= 10000 || r.zip.empty()) continue;
    // A low add-on of 0 counts as unset, so the record becomes the single add-on at its high end.
    const int low = r.addonLow != 0 ? r.addonLow : r.addonHigh;
    ranges[static_cast<std::uint32_t>(std::stoul(r.zip))][static_cast<std::uint32_t>(block)].push_back({low, r.addonHigh});
  }
  std::vector<std::pair<std::uint32_t, AmsXrefStream>> streams;
  for (auto& [zip, blocks] : ranges) {
    AmsXrefStream stream;
    for (auto& [at, list] : blocks) {
      std::sort(list.begin(), list.end());
      std::pair<int, int> run = list.front();
      // The loop goes one step past the end so that the last run is emitted too. Sorted ranges
      // 1-3, 4-6 and 9-9 become 1-6 and 9-9: the + 1 below joins ranges that merely touch.
      for (std::size_t k = 1; k <= list.size(); ++k) {
        if (k < list.size() && list[k].first <= run.second + 1) {
          // The maximum is needed because a later range can end earlier, as 2-3 does inside 1-9.
          run.second = std::max(run.second, list[k].second);
          continue;
        }
        stream.entries.push_back({at, run.first, run.second});
        if (k < list.size()) run = list[k];
      }
    }
    streams.emplace_back(zip, std::move(stream));
  }
  return streams;
}

void PutDataSetFile(const TempDir& dir, const std::string& path, const std::vector<std::uint8_t>& bytes) {
  dir.WriteFile(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

}  // namespace

AmsSettings WriteAmsDataSet(const TempDir& dir, const std::string& relative, const AmsDataSet& set,
                            AmsAddressFileStats* stats) {
  AmsSettings settings;
  // Makes the folder and records its setting, but returns the relative path, since that is what
  // WriteFile takes. Settings therefore appear in the order of the calls.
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
  // Kept locally even when the caller wants no statistics, because the cross-reference step below
  // reads it.
  const AmsAddressFileStats written = WriteAmsAddressFile(address, set.addresses);
  if (stats != nullptr) *stats = written;
  if (set.defaultZips) {
    const AmsDefaultZipFiles pair = BuildAmsDefaultZipFiles(*set.defaultZips);
    dir.WriteFile(relative + "/addr/dfltzip.dat", pair.data);
    dir.WriteFile(relative + "/addrndx/dfltzip.ndx", pair.index);
  }

  const std::string cs = folder("CITYSTATE", "cs");
  AmsIndexSpec citySpec = AmsCityIndexSpec();
  citySpec.values = DataSetValues(citySpec.values, set.cityRelease, set.release);
  // Appended after the release date is settled, so a RELDATE among these values is not filtered
  // out.
  for (const AmsHeaderValue& v : set.cityValues) citySpec.values.push_back(v);
  const AmsRecordFiles cities = WriteAmsCityFiles(set.cities, citySpec);
  PutDataSetFile(dir, cs + "/ctystate.dat", cities.data);
  PutDataSetFile(dir, cs + "/ctystate.ndx", cities.index);

  // A copy, because the eLOT and cross-reference places are filled in below while the set stays
  // const.
  std::vector<AmsZip5Record> zips = set.zips;
  const std::vector<std::pair<std::uint32_t, AmsXrefStream>> built =
      set.xrefFromAddresses ? XrefFromAddresses(set.addresses, written) : std::vector<std::pair<std::uint32_t, AmsXrefStream>>{};
  const auto& xrefStreams = set.xrefFromAddresses ? built : set.xref;
  std::vector<AmsXrefStream> streams;
  for (const auto& [zip, stream] : xrefStreams) streams.push_back(stream);
  const AmsXrefFile xref = WriteAmsXrefFile(streams);
  std::map<std::uint32_t, std::uint32_t> xrefAt;
  // Offsets run parallel to the streams. If a ZIP has two streams, the later one's offset wins.
  for (std::size_t i = 0; i < xrefStreams.size(); ++i) xrefAt[xrefStreams[i].first] = xref.offsets[i];
  PutDataSetFile(dir, folder("CROSSREF", "xref") + "/zxrefdtl.dat", xref.data);

  if (!set.elot.empty()) {
    const AmsElotFiles elot = WriteAmsElotFiles(
        set.elot, DataSetValues({{"FILECOMPAT", "12/2003"}}, set.elotRelease, set.release));
    const std::string at = folder("ELOT", "elot");
    // Reuses the path that folder() has just added, so no other setting may be added between these
    // two lines.
    settings.emplace_back("ELOTINDEX", settings.back().second);
    PutDataSetFile(dir, at + "/eltrvfle.dat", elot.data);
    PutDataSetFile(dir, at + "/eltrvfle.ndx", elot.index);
    // Places are in the order of set.elot, so index i links the two. ZIP records without a match
    // keep the values they came with.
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
  // Runs only after both offset passes, and the files go into the city-state folder.
  const AmsRecordFiles zip5 = WriteAmsZip5Files(zips, zipSpec);
  PutDataSetFile(dir, cs + "/zip5fle.dat", zip5.data);
  PutDataSetFile(dir, cs + "/zip5fle.ndx", zip5.index);

  // From here on a folder and its setting exist only when the set holds that part.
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

// Gives one name=value line per setting in list order, and an empty text for no settings.
std::string AmsZ4ConfigText(const AmsSettings& settings) {
  std::string text;
  for (const auto& [name, value] : settings) text += name + "=" + value + "\n";
  return text;
}

}  // namespace testkit
