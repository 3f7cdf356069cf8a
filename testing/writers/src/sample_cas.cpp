// The sample model rendered as Address.cas, DPV.cas and ELot.cas.
#include "testing/sample_cas.h"

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include "testing/dpv_keys.h"
#include "testing/lacslink_cas.h"
#include "testing/sample_dictionary.h"
#include "testing/sample_states.h"

namespace testkit {

namespace {

// The word id of a city's state; throws for a code that names no state.
std::int32_t CasSampleStateId(const std::string& state) { return SampleStateOf(state).wordId; }

// The location records' directional codes: N, NE, E, SE, S, SW, W, NW.
std::uint8_t CasSampleDirection(const std::string& abbreviation) {
  static constexpr std::array<std::string_view, 8> kCodes = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  for (std::size_t i = 0; i < kCodes.size(); ++i) {
    if (kCodes[i] == abbreviation) return static_cast<std::uint8_t>(i);
  }
  return 0xFF;
}

char CasSampleType(SampleKind kind) {
  switch (kind) {
    case SampleKind::kHighRise: return 'H';
    case SampleKind::kFirm: return 'F';
    case SampleKind::kPoBox: return 'P';
    case SampleKind::kRuralRoute:
    case SampleKind::kHighwayContract: return 'R';
    case SampleKind::kGeneralDelivery: return 'G';
    default: return 'S';
  }
}

unsigned CasSampleParity(int parity) { return parity == 1 ? 2u : parity == 2 ? 1u : 0u; }

CasPlus4Record CasSampleRecord(const SampleRange& r) {
  CasPlus4Record record;
  record.type = CasSampleType(r.kind);
  record.carrierRoute = r.carrierRoute;
  if (r.addonLow > 0) {
    record.addOnLow = r.addonLow;
    record.addOnHigh = r.addon;
  } else {
    record.addOnLow = r.addon;
  }
  if (!r.primaryHigh.empty()) {
    record.primary = CasRange{r.primaryLow.empty() ? r.primaryHigh : r.primaryLow, r.primaryHigh,
                              CasSampleParity(r.parity)};
  }
  if (!r.secondaryHigh.empty() || !r.secondaryLow.empty()) {
    const std::string low = r.secondaryLow.empty() ? r.secondaryHigh : r.secondaryLow;
    record.secondary = CasRange{low, r.secondaryHigh.empty() ? low : r.secondaryHigh, 0};
    if (!r.unit.empty()) record.secondaryCode = SampleDesignatorId(r.unit);
  }
  if (!r.firm.empty()) record.nameKeys = CasKeys(r.firm);
  record.lacs = r.lacsLink;
  return record;
}

bool CasSampleIsStreet(SampleKind kind) {
  return kind == SampleKind::kStreet || kind == SampleKind::kHighRise || kind == SampleKind::kFirm;
}

// Where each range goes: the finance area (its city), the street name and
// the location (ZIP Code, suffix, directionals).
using CasSampleLocationKey = std::tuple<std::uint32_t, std::string, std::string, std::string>;

struct CasSampleStreet {
  std::map<CasSampleLocationKey, std::size_t> locationIndex;
  std::size_t index = 0;
};

class CasSampleBuilder {
 public:
  CasSampleBuilder(const SampleModel& model, AddressCas& cas) : model_(model), cas_(cas) {
    for (const SampleZip& z : model.zips) cityOfZip_[z.zip] = z.city;
  }

  void AddCities() {
    cas_.financeAreas.assign(model_.cities.size(), CasFinanceArea{});
    for (std::size_t i = 0; i < model_.cities.size(); ++i) {
      const SampleCity& c = model_.cities[i];
      CasCity city;
      city.name = c.name;
      city.stateId = CasSampleStateId(c.state);
      for (std::uint32_t zip : c.zips) {
        city.zips.push_back({static_cast<std::int32_t>(zip), true, static_cast<std::int32_t>(i), 0});
      }
      cas_.cities.push_back(city);
    }
    for (const SampleZip& z : model_.zips) {
      CasZipCode entry;
      entry.zip = static_cast<std::int32_t>(z.zip);
      entry.financeArea = z.city;
      entry.kind = z.zipClass == SampleZipClass::kUnique ? 3 : 0;
      entry.stateId = CasSampleStateId(model_.cities[static_cast<std::size_t>(z.city)].state);
      cas_.zipCodes.push_back(entry);
    }
  }

  void AddRange(const SampleRange& r) {
    const std::uint32_t zip = r.movedTo != 0 ? r.movedTo : r.zip;
    const auto city = cityOfZip_.find(zip);
    if (city == cityOfZip_.end()) throw std::invalid_argument("sample rendering: a range outside the model's ZIP Codes");
    CasFinanceArea& area = cas_.financeAreas[static_cast<std::size_t>(city->second)];
    const std::string name = CasSampleStreetName(r);
    auto [entry, added] = streets_[city->second].try_emplace(name);
    if (added) {
      entry->second.index = area.streets.size();
      area.streets.push_back(CasStreet{name, 0, {}});
    }
    CasStreet& street = area.streets[entry->second.index];
    const bool named = CasSampleIsStreet(r.kind);
    const CasSampleLocationKey key{zip, named ? r.preDir : "", named ? r.suffix : "", named ? r.postDir : ""};
    auto [at, fresh] = entry->second.locationIndex.try_emplace(key, street.locations.size());
    if (fresh) {
      if (street.locations.size() == 255) throw std::invalid_argument("sample rendering: a street of 256 locations");
      CasLocation location;
      location.zip = static_cast<std::int32_t>(zip);
      location.number16 = named && !r.suffix.empty() ? SampleSuffixId(r.suffix) : -1;
      location.wordCode1 = named ? CasSampleDirection(r.preDir) : 0xFF;
      location.wordCode2 = named ? CasSampleDirection(r.postDir) : 0xFF;
      location.recordNumber = city->second;
      street.locations.push_back(location);
    }
    street.locations[at->second].records.push_back(CasSampleRecord(r));
  }

 private:
  const SampleModel& model_;
  AddressCas& cas_;
  std::map<std::uint32_t, int> cityOfZip_;
  std::map<int, std::map<std::string, CasSampleStreet>> streets_;
};

std::string CasSampleZip4(std::uint32_t zip, int addon) {
  char text[16];
  std::snprintf(text, sizeof text, "%05u%04d", static_cast<unsigned>(zip), addon);
  return text;
}

}  // namespace

std::string CasSampleStreetName(const SampleRange& range) {
  switch (range.kind) {
    case SampleKind::kPoBox: return "PO BOX";
    case SampleKind::kRuralRoute: return "RR " + std::to_string(range.route);
    case SampleKind::kHighwayContract: return "HC " + std::to_string(range.route);
    case SampleKind::kGeneralDelivery: return "GENERAL DELIVERY";
    case SampleKind::kMilitary: return "PSC " + std::to_string(range.route);
    default: return range.name;
  }
}

AddressCas RenderCasSample(const SampleModel& model) {
  AddressCas cas = SampleAddressCas();
  CasSampleBuilder builder(model, cas);
  builder.AddCities();
  for (const SampleRange& r : model.ranges) builder.AddRange(r);
  return cas;
}

DpvCas RenderCasSampleDpv(const SampleModel& model) {
  DpvCas dpv;
  int streets = 0;
  std::set<std::string> points;
  for (const SampleInquiry& q : model.inquiries) {
    if (q.answer != SampleClass::kExact && q.answer != SampleClass::kDefault) continue;
    if (q.pointPrimary.empty()) continue;
    if (q.kind == "street" && ++streets % 4 == 0) continue;
    const DeliveryPointFields point{CasSampleZip4(q.answerZip, q.answerAddon), q.pointPrimary, q.pointDesignator,
                                    q.pointSecondary};
    if (!points.insert(point.zip4 + "|" + point.primary + "|" + point.designator + "|" + point.secondary).second) {
      continue;
    }
    DpvRecord record;
    record.zip = q.answerZip;
    record.digest = DeliveryPointDigest(point);
    record.flags0 = 0x01;
    dpv.records.push_back(record);
  }
  return dpv;
}

ELotCas RenderCasSampleElot(const SampleModel& model) {
  std::map<std::uint32_t, std::set<std::string>> routes;
  for (const SampleRange& r : model.ranges) {
    if (r.carrierRoute.size() == 4) routes[r.movedTo != 0 ? r.movedTo : r.zip].insert(r.carrierRoute);
  }
  ELotCas elot;
  for (const auto& [zip, names] : routes) {
    ELotZip entry{zip, {}};
    for (const std::string& route : names) {
      ELotEntry all;
      all.low = 0;
      all.high = 9999;
      all.sequence = 1;
      entry.routes.push_back({route, {all}});
    }
    elot.zips.push_back(entry);
  }
  return elot;
}

SuiteLinkCas RenderCasSampleSuiteLink(const SampleModel& model) {
  const PackedDate date = AddressCas{}.dataDate;
  const PackedDate release = AddressCas{}.releaseDate;
  SuiteLinkCas file;
  file.dataDate = {static_cast<std::uint16_t>(date.year), static_cast<std::uint8_t>(date.month),
                   static_cast<std::uint8_t>(date.day)};
  file.releaseDate = {static_cast<std::uint16_t>(release.year), static_cast<std::uint8_t>(release.month),
                      static_cast<std::uint8_t>(release.day)};
  std::set<std::uint32_t> zip4s;
  for (const SampleRange& r : model.ranges) {
    const std::uint32_t zip = r.movedTo != 0 ? r.movedTo : r.zip;
    // A PO Box run has one add-on per box, from the low box's to the high's.
    for (int addon = r.addonLow > 0 ? r.addonLow : r.addon; addon <= r.addon; ++addon) {
      zip4s.insert(zip * 10000 + static_cast<std::uint32_t>(addon));
    }
  }
  file.zip4s.assign(zip4s.begin(), zip4s.end());
  file.noiseWords = {"INC", "OF", "THE"};
  return file;
}

std::vector<std::uint8_t> RenderCasSampleLacsLink() {
  const AddressCas dated;
  lacslink::CasContainer container;
  container.year = static_cast<std::uint16_t>(dated.dataDate.year);
  container.month = static_cast<std::uint8_t>(dated.dataDate.month);
  container.day = static_cast<std::uint8_t>(dated.dataDate.day);
  container.releaseYear = static_cast<std::uint16_t>(dated.releaseDate.year);
  container.releaseMonth = static_cast<std::uint8_t>(dated.releaseDate.month);
  container.releaseDay = static_cast<std::uint8_t>(dated.releaseDate.day);
  container.tables = lacslink::BuildLacsLinkTables(lacslink::LacsLinkData{});
  return lacslink::WriteCasContainer(container);
}

}  // namespace testkit
