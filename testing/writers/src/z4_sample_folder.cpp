/*
 * Generates a sample model from a seed and writes it to a folder as data files, inquiries,
 * expected answers and two configurations. The Z4Folder helpers derive the default ZIPs,
 * SuiteLink, eLOT and DPV sets from the model. WriteZ4SampleFolder adds the linked conversions,
 * writes it all to a temporary directory, copies that to the target and rewrites the paths in the
 * settings. The first configuration has to be written before the DPV settings are appended,
 * because both come from the same list.
 */
#include "testing/z4_sample_folder.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/ams_dataset.h"
#include "testing/ams_elot.h"
#include "testing/ams_lists.h"
#include "testing/dpv_keys.h"
#include "testing/dpv_tables.h"
#include "testing/sample_ams.h"
#include "testing/lacslink_files.h"
#include "testing/sample_data.h"
#include "testing/sample_link_inquiries.h"
#include "testing/slk_files.h"
#include "testing/tempdir.h"

namespace testkit {

namespace {

// Each city's first ZIP Code as its default.
std::vector<AmsDefaultZip> Z4FolderDefaultZips(const SampleModel& model) {
  std::vector<AmsDefaultZip> entries;
  for (const SampleCity& city : model.cities) {
    if (city.zips.empty()) continue;
    // Five digits and the closing null; the format keeps leading zeros, so 501 becomes "00501".
    char zip[6];
    std::snprintf(zip, sizeof zip, "%05u", city.zips.front());
    entries.push_back({city.state, city.name, zip, std::nullopt});
  }
  return entries;
}

// SuiteLink files over the model's ZIP+4 Codes, with common noise words and
// normal forms and no suites.
SlkDataSet Z4FolderSuiteLink(const SampleModel& model) {
  SlkDataSet slk;
  for (const SampleRange& range : model.ranges) {
    char zip4[10];
    std::snprintf(zip4, sizeof zip4, "%05u%04d", range.zip, range.addon);
    slk.nines.emplace_back(zip4);
  }
  // unique removes only neighbouring duplicates, so the sort has to come first.
  std::sort(slk.nines.begin(), slk.nines.end());
  slk.nines.erase(std::unique(slk.nines.begin(), slk.nines.end()), slk.nines.end());
  slk.noise = {"THE", "INC", "OF"};
  slk.normals = {{"COMPANY", "CO"}, {"CORPORATION", "CORP"}};
  return slk;
}

// eLOT entries: per ZIP Code and carrier route, one item per add-on range of
// its records, numbered in add-on order.
std::vector<AmsElotZip> Z4FolderElot(const SampleModel& model) {
  // The nested ordered containers do the sorting and merging: ZIPs, routes and add-on ranges come
  // out in rising order, and ranges that several records share count once.
  std::map<std::uint32_t, std::map<std::string, std::set<std::pair<int, int>>>> addons;
  for (const SampleRange& range : model.ranges) {
    const std::string& route = range.carrierRoute;
    // Ranges are skipped unless the route has four characters and starts with one of these
    // letters.
    if (route.size() != 4 || std::string_view("BCGHR").find(route[0]) == std::string_view::npos) continue;
    // Without a positive low add-on the range is the single add-on, low and high alike.
    addons[range.zip][route].insert({range.addonLow > 0 ? range.addonLow : range.addon, range.addon});
  }
  std::vector<AmsElotZip> zips;
  for (const auto& [zip, routes] : addons) {
    AmsElotZip entry{zip, {}};
    for (const auto& [route, spans] : routes) {
      AmsElotRoute elot{route, {}};
      std::uint16_t sequence = 0;
      for (const auto& [low, high] : spans) {
        AmsElotItem item;
        item.addonLow = static_cast<std::uint16_t>(low);
        item.addonHigh = static_cast<std::uint16_t>(high);
        // The number starts again at 1 on each route: the ranges 1 to 4 and 10 to 10 get 1 and 2.
        item.sequence = ++sequence;
        elot.items.push_back(item);
      }
      entry.routes.push_back(elot);
    }
    zips.push_back(entry);
  }
  return zips;
}

// The model's data set with the default-ZIP pair, the two lists and the
// eLOT files.
AmsDataSet Z4FolderAmsSet(const SampleModel& model) {
  AmsDataSet set = RenderAmsSample(model);
  set.defaultZips = Z4FolderDefaultZips(model);
  char zip[6];
  // A model without ZIP Codes still gives a well-formed text, "00000".
  std::snprintf(zip, sizeof zip, "%05u", model.zips.empty() ? 0u : model.zips.front().zip);
  set.ews = AmsEwsListBytes({{zip, "NEWLY BUILT"}});
  set.ora = AmsOraListBytes({{zip, "FORMER MILL", "NEWLY BUILT", ' '}});
  set.elot = Z4FolderElot(model);
  return set;
}

// The DPV tables and an empty LCD pair; the tables grow with the points
// (about sixteen bytes each) so that few bits overlap.
DpvDataSet Z4FolderDpvSet(const std::vector<SampleInquiry>& inquiries,
                             const std::vector<SampleDpvAnswer>& answers, const std::string& release) {
  DpvDataSet set;
  set.date = release + "01";  // the tables go with the address files' month
  std::vector<Sha256Digest>& confirmed = set.bitTables["dphe.hsa"];
  for (std::size_t i = 0; i < inquiries.size(); ++i) {
    const SampleInquiry& q = inquiries[i];
    const std::string zip4 = SampleZip4Digits(q);
    // Answers and inquiries are matched by index, so there must be an answer for each inquiry. A
    // point and its building are separate digests, and an inquiry may add both, one or none.
    if (answers[i].pointOnFile) {
      confirmed.push_back(DeliveryPointDigest({zip4, q.pointPrimary, q.pointDesignator, q.pointSecondary}));
    }
    if (answers[i].buildingOnFile) confirmed.push_back(DeliveryPointDigest({zip4, q.pointPrimary, "", ""}));
  }
  while (set.length < confirmed.size() * 16) set.length *= 2;
  for (const char* name : {"dphe.hsc", "dphe.hsd", "dphe.hs1", "dphe.hs2", "dphe.hs3", "dphe.hs4", "dphe.hsx",
                           "dphe.hsy"}) {
    // The other tables are named with no digests, so that they belong to the set too.
    set.bitTables[name] = {};
  }
  return set;
}

// The settings with the temporary folder's path replaced by the final one.
AmsSettings Z4FolderMovedSettings(AmsSettings settings, const std::string& from, const std::string& to) {
  for (auto& [name, value] : settings) {
    // Only a leading match is replaced, so values that are not paths in the temporary folder stay
    // as they are. From "/tmp/a" to "/out", "/tmp/a/data" becomes "/out/data".
    if (value.compare(0, from.size(), from) == 0) value = to + value.substr(from.size());
  }
  return settings;
}

}  // namespace

Z4SampleFolderStats WriteZ4SampleFolder(std::uint64_t seed, std::uint64_t records, std::uint64_t inquiries,
                                        const std::string& folder) {
  namespace fs = std::filesystem;
  // The configurations hold paths below this folder, so it is made absolute to keep them
  // independent of the working directory.
  const fs::path target = fs::absolute(folder);
  fs::create_directories(target);
  TempDir dir;
  SampleLinkedModel linked =
      GenerateLinkedSample(SampleDescriptionFor(seed, records, inquiries));
  const SampleModel& model = linked.model;
  LacsLinkDataSet llk;
  if (linked.lacsLink.added) {
    llk.keys.push_back(
        LacsLinkConversionKey(linked.lacsLink.newZip4, linked.lacsLink.line, linked.lacsLink.newCode));
  }
  SlkDataSet slk = Z4FolderSuiteLink(model);
  // The tenant's suite has to be in slk before the set takes it over below.
  if (linked.suiteLink.added) {
    const SampleSuiteLinkTenant& t = linked.suiteLink;
    slk.suites.push_back(
        {SlkHashInput(DeliveryPointKey({t.zip4, t.primary, "", ""}), t.tenant), t.designator,
         t.secondary});
  }
  AmsDataSet set = Z4FolderAmsSet(model);
  set.suiteLink = slk;
  set.lacsLink = llk;
  AmsAddressFileStats stats;
  AmsSettings settings = WriteAmsDataSet(dir, "data", set, &stats);
  dir.WriteFile("data/inquiries.txt", SampleInquiryText(model.inquiries));
  WriteDpvDataSet(dir.MakeDir("data/dpv"), Z4FolderDpvSet(model.inquiries, linked.dpv, set.release));
  // One answers file counts on the DPV data and the other does not, matching the two
  // configurations.
  dir.WriteFile("data/answers.txt", SampleDpvAnswerText(model.inquiries, linked.dpv));
  dir.WriteFile("data/answers-dpv-off.txt", SampleAnswerText(model.inquiries));
  // Files of an earlier run would otherwise remain beside the new ones; only "data" is cleared,
  // not the rest of the target.
  fs::remove_all(target / "data");
  fs::copy(dir.Join("data"), target / "data", fs::copy_options::recursive);
  // The paths returned by WriteAmsDataSet lie in the temporary directory and have to be moved
  // before either configuration is written.
  settings = Z4FolderMovedSettings(settings, dir.path(), target.string());
  settings.emplace_back("EWSFLAG", "Y");
  settings.emplace_back("ORAFLAG", "Y");
  settings.emplace_back("SLNKFLAG", "Y");
  settings.emplace_back("LLKFLAG", "Y");
  settings.emplace_back("ELOTFLAG", "Y");
  TempDir config;
  // copy_file does not create missing directories.
  fs::create_directories(target / "dpv-off");
  fs::copy_file(config.WriteFile("z4config.dat", AmsZ4ConfigText(settings)), target / "dpv-off/z4config.dat",
                fs::copy_options::overwrite_existing);
  // Appended after the first file is written, so that only the main configuration turns DPV on;
  // both use the same data folder.
  settings.emplace_back("DPVFLAG", "Y");
  settings.emplace_back("DPVPATH", (target / "data/dpv").string());
  fs::copy_file(config.WriteFile("z4config-dpv.dat", AmsZ4ConfigText(settings)), target / "z4config.dat",
                fs::copy_options::overwrite_existing);
  return Z4SampleFolderStats{stats.records, model.inquiries, target.string()};
}


}  // namespace testkit
