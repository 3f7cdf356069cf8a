// Writes a generated AMS data set for a z4 library host:
//
//   z4_sample_data <seed> <records> <inquiries> <folder>
//
// <folder>/data holds the AMS files (ZIP+4 address, City-State, ZIP5 and
// cross-reference files, the default-ZIP pair with each city's first ZIP
// Code, an early-warning list with a street none of the inquiries names and
// an out-of-range-alias list naming that street under an alias no inquiry
// names, the SuiteLink files listing every ZIP+4 of the ranges with their
// word lists and one suite, the LACSLink files with one conversion, and the
// eLOT files giving each add-on of a carrier route the next sequence
// number), data/dpv the DPV tables with an empty LCD pair, inquiries.txt
// (line1|line2|city|state|ZIP|urbanization),
// answers.txt (kind|class|ZIP+4|dpbc|dpv, line n answering inquiry n with
// DPV on) and answers-dpv-off.txt (kind|class|ZIP+4|dpbc, with DPV off);
// <folder>/z4config.dat names the data folders and turns the two lists,
// SuiteLink, LACSLink, eLOT and DPV on; <folder>/dpv-off/z4config.dat is the
// same with DPV off.
// Besides the generator's inquiries it asks two of its own: "lacslink", an
// old address the LACSLink files convert to a street inquiry's delivery
// point, and "suitelink", a tenant on line 2 of a building's address whose
// suite the SuiteLink files hold (answered after z4SLNKQuery).
// The same seed and counts write the same bytes. <records> is the rough
// number of ZIP+4 records, <inquiries> the rough number of inquiries (spread
// over the fifteen kinds of the generator).
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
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

namespace {

// Each city's first ZIP Code as its default.
std::vector<testkit::AmsDefaultZip> DefaultZipsOf(const testkit::SampleModel& model) {
  std::vector<testkit::AmsDefaultZip> entries;
  for (const testkit::SampleCity& city : model.cities) {
    if (city.zips.empty()) continue;
    char zip[6];
    std::snprintf(zip, sizeof zip, "%05u", city.zips.front());
    entries.push_back({city.state, city.name, zip, std::nullopt});
  }
  return entries;
}

// SuiteLink files over the model's ZIP+4 Codes, with common noise words and
// normal forms and no suites.
testkit::SlkDataSet SuiteLinkSetOf(const testkit::SampleModel& model) {
  testkit::SlkDataSet slk;
  for (const testkit::SampleRange& range : model.ranges) {
    char zip4[10];
    std::snprintf(zip4, sizeof zip4, "%05u%04d", range.zip, range.addon);
    slk.nines.emplace_back(zip4);
  }
  std::sort(slk.nines.begin(), slk.nines.end());
  slk.nines.erase(std::unique(slk.nines.begin(), slk.nines.end()), slk.nines.end());
  slk.noise = {"THE", "INC", "OF"};
  slk.normals = {{"COMPANY", "CO"}, {"CORPORATION", "CORP"}};
  return slk;
}

// eLOT entries: per ZIP Code and carrier route, one item per add-on range of
// its records, numbered in add-on order.
std::vector<testkit::AmsElotZip> ElotOf(const testkit::SampleModel& model) {
  std::map<std::uint32_t, std::map<std::string, std::set<std::pair<int, int>>>> addons;
  for (const testkit::SampleRange& range : model.ranges) {
    const std::string& route = range.carrierRoute;
    if (route.size() != 4 || std::string_view("BCGHR").find(route[0]) == std::string_view::npos) continue;
    addons[range.zip][route].insert({range.addonLow > 0 ? range.addonLow : range.addon, range.addon});
  }
  std::vector<testkit::AmsElotZip> zips;
  for (const auto& [zip, routes] : addons) {
    testkit::AmsElotZip entry{zip, {}};
    for (const auto& [route, spans] : routes) {
      testkit::AmsElotRoute elot{route, {}};
      std::uint16_t sequence = 0;
      for (const auto& [low, high] : spans) {
        testkit::AmsElotItem item;
        item.addonLow = static_cast<std::uint16_t>(low);
        item.addonHigh = static_cast<std::uint16_t>(high);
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
testkit::AmsDataSet SampleSetOf(const testkit::SampleModel& model) {
  testkit::AmsDataSet set = testkit::RenderAmsSample(model);
  set.defaultZips = DefaultZipsOf(model);
  char zip[6];
  std::snprintf(zip, sizeof zip, "%05u", model.zips.empty() ? 0u : model.zips.front().zip);
  set.ews = testkit::AmsEwsListBytes({{zip, "NEWLY BUILT"}});
  set.ora = testkit::AmsOraListBytes({{zip, "FORMER MILL", "NEWLY BUILT", ' '}});
  set.elot = ElotOf(model);
  return set;
}

// The DPV tables and an empty LCD pair; the tables grow with the points
// (about sixteen bytes each) so that few bits overlap.
testkit::DpvDataSet DpvSetOf(const std::vector<testkit::SampleInquiry>& inquiries,
                             const std::vector<testkit::SampleDpvAnswer>& answers, const std::string& release) {
  testkit::DpvDataSet set;
  set.date = release + "01";  // the tables go with the address files' month
  std::vector<testkit::Sha256Digest>& confirmed = set.bitTables["dphe.hsa"];
  for (std::size_t i = 0; i < inquiries.size(); ++i) {
    const testkit::SampleInquiry& q = inquiries[i];
    const std::string zip4 = testkit::SampleZip4Digits(q);
    if (answers[i].pointOnFile) {
      confirmed.push_back(testkit::DeliveryPointDigest({zip4, q.pointPrimary, q.pointDesignator, q.pointSecondary}));
    }
    if (answers[i].buildingOnFile) confirmed.push_back(testkit::DeliveryPointDigest({zip4, q.pointPrimary, "", ""}));
  }
  while (set.length < confirmed.size() * 16) set.length *= 2;
  for (const char* name : {"dphe.hsc", "dphe.hsd", "dphe.hs1", "dphe.hs2", "dphe.hs3", "dphe.hs4", "dphe.hsx",
                           "dphe.hsy"}) {
    set.bitTables[name] = {};
  }
  return set;
}

// The settings with the temporary folder's path replaced by the final one.
testkit::AmsSettings MovedSettings(testkit::AmsSettings settings, const std::string& from, const std::string& to) {
  for (auto& [name, value] : settings) {
    if (value.compare(0, from.size(), from) == 0) value = to + value.substr(from.size());
  }
  return settings;
}

int WriteSampleFolder(std::uint64_t seed, std::uint64_t records, std::uint64_t inquiries, const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path target = fs::absolute(folder);
  fs::create_directories(target);
  testkit::TempDir dir;
  testkit::SampleLinkedModel linked =
      testkit::GenerateLinkedSample(testkit::SampleDescriptionFor(seed, records, inquiries));
  const testkit::SampleModel& model = linked.model;
  testkit::LacsLinkDataSet llk;
  if (linked.lacsLink.added) {
    llk.keys.push_back(
        testkit::LacsLinkConversionKey(linked.lacsLink.newZip4, linked.lacsLink.line, linked.lacsLink.newCode));
  }
  testkit::SlkDataSet slk = SuiteLinkSetOf(model);
  if (linked.suiteLink.added) {
    const testkit::SampleSuiteLinkTenant& t = linked.suiteLink;
    slk.suites.push_back(
        {testkit::SlkHashInput(testkit::DeliveryPointKey({t.zip4, t.primary, "", ""}), t.tenant), t.designator,
         t.secondary});
  }
  testkit::AmsDataSet set = SampleSetOf(model);
  set.suiteLink = slk;
  set.lacsLink = llk;
  testkit::AmsAddressFileStats stats;
  testkit::AmsSettings settings = testkit::WriteAmsDataSet(dir, "data", set, &stats);
  dir.WriteFile("data/inquiries.txt", testkit::SampleInquiryText(model.inquiries));
  testkit::WriteDpvDataSet(dir.MakeDir("data/dpv"), DpvSetOf(model.inquiries, linked.dpv, set.release));
  dir.WriteFile("data/answers.txt", testkit::SampleDpvAnswerText(model.inquiries, linked.dpv));
  dir.WriteFile("data/answers-dpv-off.txt", testkit::SampleAnswerText(model.inquiries));
  fs::remove_all(target / "data");
  fs::copy(dir.Join("data"), target / "data", fs::copy_options::recursive);
  settings = MovedSettings(settings, dir.path(), target.string());
  settings.emplace_back("EWSFLAG", "Y");
  settings.emplace_back("ORAFLAG", "Y");
  settings.emplace_back("SLNKFLAG", "Y");
  settings.emplace_back("LLKFLAG", "Y");
  settings.emplace_back("ELOTFLAG", "Y");
  testkit::TempDir config;
  fs::create_directories(target / "dpv-off");
  fs::copy_file(config.WriteFile("z4config.dat", testkit::AmsZ4ConfigText(settings)), target / "dpv-off/z4config.dat",
                fs::copy_options::overwrite_existing);
  settings.emplace_back("DPVFLAG", "Y");
  settings.emplace_back("DPVPATH", (target / "data/dpv").string());
  fs::copy_file(config.WriteFile("z4config-dpv.dat", testkit::AmsZ4ConfigText(settings)), target / "z4config.dat",
                fs::copy_options::overwrite_existing);
  std::cout << stats.records << " ZIP+4 records, " << model.inquiries.size() << " inquiries in "
            << target.string() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return testkit::RunSampleTool(argc, argv, "z4_sample_data", WriteSampleFolder); }
