// The data set of the exports' fuzz target, written by the data writers.
#include "zemmitt_exports_set.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

#include "testing/ams_dataset.h"
#include "testing/ams_lists.h"
#include "testing/dpv_keys.h"
#include "testing/dpv_tables.h"
#include "testing/sample_ams.h"

namespace zemmittfuzz {
namespace {

// Zero-pads value to at least width digits: Digits(501, 5) gives "00501". A longer value is not
// cut, and the ten digits of the largest 32-bit value still fit in text.
std::string Digits(std::uint32_t value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*u", width, value);
  return text;
}

// Joins the parts that are not empty with single spaces, so a range without directions gives just
// the name and suffix, with no stray blanks.
std::string StreetLine(const testkit::SampleRange& r) {
  std::string line;
  for (const std::string& part : {r.preDir, r.name, r.suffix, r.postDir}) {
    if (part.empty()) continue;
    if (!line.empty()) line += ' ';
    line += part;
  }
  return line;
}

// Separates ranges with a street name and a high primary number from the rest; the lists,
// abbreviations and conversions below are made from these alone.
bool IsStreet(const testkit::SampleRange& r) { return !r.name.empty() && !r.primaryHigh.empty(); }

void AddLists(const testkit::SampleModel& model, testkit::AmsDataSet& set) {
  std::vector<testkit::AmsEwsLine> ews;
  std::vector<testkit::AmsOraLine> ora;
  for (const testkit::SampleRange& r : model.ranges) {
    if (!IsStreet(r)) continue;
    ews.push_back({Digits(r.zip, 5), "NEW " + r.name});
    ora.push_back({Digits(r.zip, 5), r.name + " ALY", StreetLine(r), 'A'});
  }
  // ZIP Codes are compared as text, which matches number order because Digits pads them to five
  // places. The stable sort keeps lines of one ZIP Code in the order of the model's ranges.
  const auto byZip = [](const auto& a, const auto& b) { return a.zip < b.zip; };
  std::stable_sort(ews.begin(), ews.end(), byZip);
  std::stable_sort(ora.begin(), ora.end(), byZip);
  set.ews = testkit::AmsEwsListBytes(ews);
  set.ora = testkit::AmsOraListBytes(ora);
}

void AddAbbreviationsAndPlaces(const testkit::SampleModel& model, testkit::AmsDataSet& set) {
  testkit::AbsDataSet abs;
  testkit::GeolocDataSet geo;
  for (const testkit::SampleRange& r : model.ranges) {
    // Nine digits, ZIP Code then add-on: 62701 and 12 give "627010012". Without the padding a
    // small add-on would shift the digits and shorten the key.
    const std::string zip4 = Digits(r.zip, 5) + Digits(static_cast<std::uint32_t>(r.addon), 4);
    if (IsStreet(r)) abs.entries.push_back({zip4, StreetLine(r), r.name.substr(0, 8) + " " + r.suffix});
    // Every range gets a place, street or not, whereas an abbreviation needs IsStreet. The code is
    // the ZIP Code's last two digits, so 62701 gives "T01".
    geo.records.push_back({zip4, "T" + Digits(r.zip % 100, 2), "TRACT " + r.name, "39.7817", "-89.6501"});
  }
  // The abbreviations are put in key order here; the geolocator records stay in the order of the
  // ranges.
  std::sort(abs.entries.begin(), abs.entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  set.abbreviatedStreets = abs;
  set.geolocator = geo;
}

// Groups the ranges by ZIP Code and carrier route, then copies the groups into the set. The nested
// maps bring ranges of one route together wherever they stand in the model, and hand over ZIP
// Codes and routes in ascending order.
void AddElot(const testkit::SampleModel& model, testkit::AmsDataSet& set) {
  std::map<std::uint32_t, std::map<std::string, testkit::AmsElotRoute>> routes;
  for (const testkit::SampleRange& r : model.ranges) {
    if (r.carrierRoute.size() != 4) continue;
    testkit::AmsElotRoute& route = routes[r.zip][r.carrierRoute];
    route.route = r.carrierRoute;
    const auto addon = static_cast<std::uint16_t>(r.addon);
    testkit::AmsElotItem item;
    // A range without a low add-on becomes a span of one, low and high both being its add-on.
    item.addonLow = static_cast<std::uint16_t>(r.addonLow > 0 ? r.addonLow : r.addon);
    item.addonHigh = addon;
    // Sequence and direction both come from the item count before this item is added, so push_back
    // has to stay last. The first item gets sequence 1, ascending, the second gets 2, descending,
    // and so on in turn.
    item.sequence = static_cast<std::uint16_t>(route.items.size() + 1);
    item.descending = route.items.size() % 2 == 1;
    route.items.push_back(item);
  }
  for (auto& [zip, byRoute] : routes) {
    testkit::AmsElotZip entry;
    entry.zip = zip;
    for (auto& [name, route] : byRoute) entry.routes.push_back(route);
    set.elot.push_back(entry);
  }
}

void AddSuitesAndConversions(const testkit::SampleModel& model, testkit::AmsDataSet& set) {
  testkit::SlkDataSet slk;
  slk.noise = {"THE", "INC"};
  slk.normals = {{"COMPANY", "CO"}};
  testkit::LacsLinkDataSet llk;
  llk.hints = {"5", "A", "1/2", "BSMT"};
  int route = 1;
  for (const testkit::SampleRange& r : model.ranges) {
    const std::string zip = Digits(r.zip, 5);
    const std::string zip4 = zip + Digits(static_cast<std::uint32_t>(r.addon), 4);
    if (!r.firm.empty() && !r.primaryHigh.empty()) {
      slk.nines.push_back(zip4);
      // The firm is hashed with the key of the building's delivery point, its secondary left
      // empty, so a lookup has to start from the address without a suite.
      const std::uint64_t key = testkit::DeliveryPointKey({zip4, r.primaryHigh, "", ""});
      // The suite number grows with the suites already stored: the first is "0100", the second
      // "0101".
      slk.suites.push_back({testkit::SlkHashInput(key, r.firm), "STE", "0" + Digits(100 + slk.suites.size(), 3)});
    }
    // At most six streets get a conversion. Route counts conversions made, not ranges seen, so
    // skipped ranges leave no gap in the RR numbers.
    if (IsStreet(r) && route <= 6) {
      const std::string line = "RR " + std::to_string(route) + " BOX " + std::to_string(10 * route);
      // The target is the ZIP+4 with "01" appended, eleven digits such as 62701100001, which is
      // too large for 32 bits.
      const std::uint64_t code = std::stoull(zip4 + "01");
      // Routes 3 and 6 get the value 1 and the other four get 254, so both kinds occur once three
      // streets are found.
      llk.keys.push_back(testkit::LacsLinkConversionKey(zip, line, code, static_cast<std::uint8_t>(route % 3 == 0 ? 1 : 254)));
      llk.streets.push_back({zip, r.preDir, r.name, r.suffix, r.postDir});
      llk.placements.push_back({zip4, 'R'});
      ++route;
    }
  }
  std::sort(slk.nines.begin(), slk.nines.end());
  set.suiteLink = slk;
  set.lacsLink = llk;
}

// The delivery points of the sample inquiries' answers, confirmed in turn
// with and without their secondary, as CMRA, vacant and not delivered.
testkit::DpvDataSet DpvPoints(const std::vector<testkit::SampleInquiry>& inquiries) {
  testkit::DpvDataSet dpv;
  dpv.date = "20240110";
  dpv.length = std::size_t{1} << 13;
  // Each table is named before points are added, so those that receive none, such as dphe.hsd, are
  // still in the set as empty tables.
  for (const char* name : {"dphe.hsa", "dphe.hsc", "dphe.hsd", "dphe.hs1", "dphe.hs2", "dphe.hs3", "dphe.hs4",
                           "dphe.hsx", "dphe.hsy"}) {
    dpv.bitTables[name] = {};
  }
  for (const char* name : {"dphe.hsk", "dphe.hsz", "dphe.hsr"}) dpv.valueTables[name] = {};
  std::size_t i = 0;
  for (const testkit::SampleInquiry& q : inquiries) {
    if (q.pointPrimary.empty() || q.answerAddon <= 0) continue;
    const std::string zip4 = Digits(q.answerZip, 5) + Digits(static_cast<std::uint32_t>(q.answerAddon), 4);
    const testkit::Sha256Digest point =
        testkit::DeliveryPointDigest({zip4, q.pointPrimary, q.pointDesignator, q.pointSecondary});
    dpv.bitTables["dphe.hsa"].push_back(point);
    // The counter i picks the tables and advances only for inquiries that were not skipped. With i
    // = 8 the point goes into dphe.hsa and dphe.hs1 (even), dphe.hsx (8 % 5 = 3) and dphe.hsz with
    // value 5 (8 % 7 = 1).
    dpv.bitTables[i % 2 == 0 ? "dphe.hs1" : "dphe.hs2"].push_back(point);
    if (i % 5 == 1) dpv.bitTables["dphe.hsc"].push_back(point);
    if (i % 5 == 2) dpv.bitTables["dphe.hsy"].push_back(point);
    if (i % 5 == 3) dpv.bitTables["dphe.hsx"].push_back(point);
    if (i % 7 == 0) dpv.valueTables["dphe.hsk"].push_back({point, 3});
    if (i % 7 == 1) dpv.valueTables["dphe.hsz"].push_back({point, 5});
    if (i % 7 == 2) dpv.valueTables["dphe.hsr"].push_back({point, 2});
    ++i;
  }
  return dpv;
}

}  // namespace

ExportFuzzData WriteExportFuzzData(const testkit::TempDir& dir) {
  const testkit::SampleModel model = testkit::GenerateSample(testkit::SampleDescription{});
  // The rendered sample is the base that the four Add functions extend, so they have to run before
  // WriteAmsDataSet puts the set on disk.
  testkit::AmsDataSet set = testkit::RenderAmsSample(model);
  AddLists(model, set);
  AddAbbreviationsAndPlaces(model, set);
  AddElot(model, set);
  AddSuitesAndConversions(model, set);
  testkit::AmsSettings settings = testkit::WriteAmsDataSet(dir, "data", set);
  const testkit::DpvDataSet dpv = DpvPoints(model.inquiries);
  // The same points go into both folders, so DPVPATH and DDPVPATH lead to equal data.
  for (const char* folder : {"dpv", "ddpv"}) testkit::WriteDpvDataSet(dir.MakeDir(folder), dpv);
  settings.emplace_back("DPVPATH", dir.Join("dpv"));
  settings.emplace_back("DDPVPATH", dir.Join("ddpv"));
  for (const char* flag : {"DPVFLAG", "DDPVFLAG", "EWSFLAG", "ORAFLAG", "ELOTFLAG", "ABRSTFLAG", "LLKFLAG",
                           "SLNKFLAG", "GEOLOCFLAG", "TRPFLAG"}) {
    settings.emplace_back(flag, "Y");
  }
  // Written last, because the text is made from the settings collected above: the data folders,
  // the two DPV paths and the flags.
  dir.WriteFile("conf/z4config.dat", testkit::AmsZ4ConfigText(settings));
  return {dir.Join("conf"), model.inquiries};
}

}  // namespace zemmittfuzz
