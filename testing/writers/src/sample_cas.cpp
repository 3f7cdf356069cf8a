// The sample model rendered as Address.cas, DPV.cas, ELot.cas, SuiteLink.cas
// and LACSLink.cas.
#include "testing/sample_cas.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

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
  // A directional's position is its code: N is 0, NE is 1 and NW is 7.
  static constexpr std::array<std::string_view, 8> kCodes = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  for (std::size_t i = 0; i < kCodes.size(); ++i) {
    if (kCodes[i] == abbreviation) return static_cast<std::uint8_t>(i);
  }
  // An empty or unknown directional gives the same value that LocationOf uses for kinds without
  // directionals.
  return 0xFF;
}

// Both route kinds share R; plain streets and military ranges fall through to S.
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

// The model counts odd as 1 and even as 2, while the CAS ranges have them the other way round; any
// other value becomes 0, for both.
unsigned CasSampleParity(int parity) { return parity == 1 ? 2u : parity == 2 ? 1u : 0u; }

CasPlus4Record CasSampleRecord(const SampleRange& r) {
  CasPlus4Record record;
  record.type = CasSampleType(r.kind);
  record.carrierRoute = r.carrierRoute;
  // A low add-on marks a run, such as the boxes of a PO Box range. Otherwise the single add-on
  // goes into addOnLow and addOnHigh keeps its default.
  if (r.addonLow > 0) {
    record.addOnLow = r.addonLow;
    record.addOnHigh = r.addon;
  } else {
    record.addOnLow = r.addon;
  }
  // The high number decides whether there is a range at all. If the low one is missing, the range
  // is that single number: an empty low and a high of 12 give 12 to 12.
  if (!r.primaryHigh.empty()) {
    record.primary = CasRange{r.primaryLow.empty() ? r.primaryHigh : r.primaryLow, r.primaryHigh,
                              CasSampleParity(r.parity)};
  }
  // Either end is enough for a unit range; the missing one is copied from the other.
  if (!r.secondaryHigh.empty() || !r.secondaryLow.empty()) {
    const std::string low = r.secondaryLow.empty() ? r.secondaryHigh : r.secondaryLow;
    record.secondary = CasRange{low, r.secondaryHigh.empty() ? low : r.secondaryHigh, 0};
    if (!r.unit.empty()) record.secondaryCode = SampleDesignatorId(r.unit);
  }
  if (!r.firm.empty()) record.nameKeys = CasKeys(r.firm);
  record.lacs = r.lacsLink;
  return record;
}

// The street range that holds a building's number: of its ZIP Code and
// street, its number within the range and of the range's parity.
const SampleRange* CasSampleStreetRangeOf(const SampleModel& model, const SampleRange& building) {
  // Reads the leading digits, so 12A counts as 12; a number that starts with a letter makes stoi
  // throw. The caller has already ruled out an empty number.
  const int number = std::stoi(building.primaryHigh);
  for (const SampleRange& r : model.ranges) {
    // Only plain street ranges qualify, so a building never finds itself or another high-rise. The
    // move target is compared too, since a street range that did not move along is filed in
    // another ZIP Code.
    if (r.kind != SampleKind::kStreet || r.zip != building.zip || r.movedTo != building.movedTo ||
        r.name != building.name || r.preDir != building.preDir || r.suffix != building.suffix ||
        r.postDir != building.postDir || r.primaryHigh.empty()) {
      continue;
    }
    const int low = std::stoi(r.primaryLow.empty() ? r.primaryHigh : r.primaryLow);
    const int high = std::stoi(r.primaryHigh);
    // Parities 0 and 3 take every number. With parity 1 the range 101 to 199 holds 151 but not
    // 150.
    const bool parityFits = r.parity == 3 || r.parity == 0 || (number % 2 == 1) == (r.parity == 1);
    // The first match in model order wins; the pointer refers into the model's range list.
    if (low <= number && number <= high && parityFits) return &r;
  }
  return nullptr;
}

// The high-rise default record of a building's unit range: the building's
// number without a unit, with the add-on and carrier route of the street
// range that holds the number; none when no street range holds it.
std::optional<CasPlus4Record> CasSampleHighRiseDefault(const SampleModel& model, const SampleRange& unitRange) {
  if (unitRange.kind != SampleKind::kHighRise || unitRange.primaryHigh.empty()) return std::nullopt;
  const SampleRange* street = CasSampleStreetRangeOf(model, unitRange);
  if (street == nullptr) return std::nullopt;
  CasPlus4Record record;
  record.type = 'H';
  record.carrierRoute = street->carrierRoute;
  record.addOnLow = street->addon;
  record.primary = CasRange{unitRange.primaryHigh, unitRange.primaryHigh, CasSampleParity(unitRange.parity)};
  return record;
}

// These kinds have a street name with directionals and suffix. The others go under a fixed or
// numbered name, and LocationOf leaves those parts out of their key.
bool CasSampleIsStreet(SampleKind kind) {
  return kind == SampleKind::kStreet || kind == SampleKind::kHighRise || kind == SampleKind::kFirm;
}

// Where each range goes: the finance area (its city), the street name and
// the location (ZIP Code, suffix, directionals).
using CasSampleLocationKey = std::tuple<std::uint32_t, std::string, std::string, std::string>;

// Remembers where a street and its locations stand in the output. Positions are kept rather than
// pointers, because the output vectors move their elements as they grow.
struct CasSampleStreet {
  std::map<CasSampleLocationKey, std::size_t> locationIndex;
  std::size_t index = 0;
};

// Files the model's ranges into the finance areas, streets and locations of an AddressCas.
// AddCities has to run before the first AddRange, since it creates the finance areas that AddRange
// indexes. A city's model index doubles as its finance area index throughout.
class CasSampleBuilder {
 public:
  CasSampleBuilder(const SampleModel& model, AddressCas& cas) : model_(model), cas_(cas) {
    for (const SampleZip& z : model.zips) cityOfZip_[z.zip] = z.city;
  }

  void AddCities() {
    // Replaces whatever finance areas the file had with one empty area per city, so that area i
    // belongs to city i.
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
    // The records of a moved range belong under its new ZIP Code; the old one gets only an alias.
    const std::uint32_t zip = r.movedTo != 0 ? r.movedTo : r.zip;
    const CasLocationRef base = LocationOf(r, zip, 0);
    // This reference holds only until a street or location is added. AddZipMoveAlias may add both,
    // so the records are appended before it is called.
    std::vector<CasPlus4Record>& records = LocationAt(base).records;
    // The insert succeeds only for the first unit range of a building at this location, so the
    // default is written once, ahead of the unit records. A building without a matching street
    // range is marked as well and not looked up again.
    if (r.kind == SampleKind::kHighRise && buildings_.insert({base.financeArea, base.street, base.location,
                                                              r.primaryHigh}).second) {
      if (const std::optional<CasPlus4Record> building = CasSampleHighRiseDefault(model_, r)) {
        records.push_back(*building);
      }
    }
    records.push_back(CasSampleRecord(r));
    // The alias needs the base location, which exists by now.
    if (r.movedTo != 0) AddZipMoveAlias(r, base);
  }

 private:
  int CityOf(std::uint32_t zip) const {
    const auto city = cityOfZip_.find(zip);
    // A ZIP Code the model does not list has no finance area to go to, so rendering stops here
    // instead of using a wrong index.
    if (city == cityOfZip_.end()) throw std::invalid_argument("sample rendering: a range outside the model's ZIP Codes");
    return city->second;
  }

  // The reference returned is good until the next street or location is added to the area; code
  // that has to keep a location across such a change holds the CasLocationRef.
  CasLocation& LocationAt(const CasLocationRef& ref) {
    CasFinanceArea& area = cas_.financeAreas[static_cast<std::size_t>(ref.financeArea)];
    return area.streets[static_cast<std::size_t>(ref.street)].locations[static_cast<std::size_t>(ref.location)];
  }

  // The location of the range's street in the ZIP Code's finance area, of
  // the location type given (0 records, 2 ZIP move); added when new.
  CasLocationRef LocationOf(const SampleRange& r, std::uint32_t zip, std::int32_t type) {
    const int city = CityOf(zip);
    CasFinanceArea& area = cas_.financeAreas[static_cast<std::size_t>(city)];
    const std::string name = CasSampleStreetName(r);
    // Streets are told apart by city and name: the same name in two cities makes two streets,
    // while two ZIP Codes of one city share a street with a location each.
    auto [entry, added] = streets_[city].try_emplace(name);
    if (added) {
      // The position is taken before push_back, when the size is still the index of the street
      // about to be added.
      entry->second.index = area.streets.size();
      area.streets.push_back(CasStreet{name, 0, {}});
    }
    // Looked up after the possible push_back, which could have moved the street.
    CasStreet& street = area.streets[entry->second.index];
    const bool named = CasSampleIsStreet(r.kind);
    const CasSampleLocationKey key{zip, named ? r.preDir : "", named ? r.suffix : "", named ? r.postDir : ""};
    // The current size is offered as the index and stored only if the key is new; a known key
    // keeps its earlier index.
    auto [at, fresh] = entry->second.locationIndex.try_emplace(key, street.locations.size());
    if (fresh) {
      // A street can hold 255 locations, with indexes 0 to 254; one more is refused.
      if (street.locations.size() == 255) throw std::invalid_argument("sample rendering: a street of 256 locations");
      CasLocation location;
      location.zip = static_cast<std::int32_t>(zip);
      location.type = type;
      // Without a suffix the location carries -1.
      location.number16 = named && !r.suffix.empty() ? SampleSuffixId(r.suffix) : -1;
      location.wordCode1 = named ? CasSampleDirection(r.preDir) : 0xFF;
      location.wordCode2 = named ? CasSampleDirection(r.postDir) : 0xFF;
      location.recordNumber = city;
      street.locations.push_back(location);
    } else if (street.locations[at->second].type != type) {
      // The location key leaves out the type, so one place cannot serve as both record location
      // and ZIP move location. Whichever type comes first stays, and the other one throws.
      throw std::invalid_argument("sample rendering: a street's ZIP move location in a ZIP Code where it has records");
    }
    return CasLocationRef{city, static_cast<std::int32_t>(entry->second.index), static_cast<std::int32_t>(at->second),
                          1};
  }

  // A moved range stays findable under its old ZIP Code: a ZIP move
  // location of its street there (in the old ZIP Code's finance area, so
  // the base, which may lie in another, does not list it), whose alias names
  // the range's numbers at the location in the new ZIP Code.
  void AddZipMoveAlias(const SampleRange& r, const CasLocationRef& base) {
    // May add a street or location, yet base stays valid because it consists of indexes. The
    // location found here receives aliases only, never records.
    const CasLocationRef moved = LocationOf(r, r.zip, 2);
    CasAlias alias;
    alias.target = base;
    alias.streetWords = CasSampleStreetName(r);
    // A moved range without numbers leaves the alias without a range.
    if (!r.primaryHigh.empty()) {
      alias.range = CasRange{r.primaryLow.empty() ? r.primaryHigh : r.primaryLow, r.primaryHigh,
                             CasSampleParity(r.parity)};
    }
    LocationAt(moved).aliases.push_back(alias);
  }

  const SampleModel& model_;
  // Held by reference and filled in place, so the file must outlive the builder.
  AddressCas& cas_;
  std::map<std::uint32_t, int> cityOfZip_;
  // Keyed by city index, then by street name.
  std::map<int, std::map<std::string, CasSampleStreet>> streets_;
  // The buildings whose high-rise default is written: finance area,
  // street and location indexes, and number.
  std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::string>> buildings_;
};

std::string CasSampleZip4(std::uint32_t zip, int addon) {
  char text[16];
  // Both parts keep their leading zeros, which gives nine digits: 501 and 7 become 005010007.
  std::snprintf(text, sizeof text, "%05u%04d", static_cast<unsigned>(zip), addon);
  return text;
}

// A name's words in sorted order, one blank between them, as the suite
// records key a firm.
std::string CasSampleSortedWords(const std::string& name) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t end = std::min(name.find(' ', at), name.size());
    // Skips the empty pieces that leading or repeated blanks leave, so THE OAK CO gives CO OAK THE
    // however it is spaced.
    if (end > at) words.push_back(name.substr(at, end - at));
    at = end + 1;
  }
  std::sort(words.begin(), words.end());
  std::string sorted;
  for (const std::string& word : words) sorted += (sorted.empty() ? "" : " ") + word;
  return sorted;
}

// The parity letter of a LACSLink address record: B both, E even, O odd.
char CasSampleLacsParity(int parity) { return parity == 1 ? 'O' : parity == 2 ? 'E' : 'B'; }

// The LACSLink tables of a conversion: the old address's key and its new
// code, the new ZIP+4's street range and its city's last line.
lacslink::LacsLinkData CasSampleLacsLinkData(const SampleModel& model, const SampleLacsLinkConversion& conversion) {
  lacslink::LacsLinkData data;
  // Without a conversion the tables stay empty, and the caller still writes a container.
  if (!conversion.added) return data;
  // ZIP Code and add-on are read as one number, the add-on being the last four digits: 010020034
  // is ZIP Code 1002 with add-on 34. Nine digits fit into 32 bits.
  const std::uint32_t zip4 = static_cast<std::uint32_t>(std::stoul(conversion.newZip4));
  const auto range = std::find_if(model.ranges.begin(), model.ranges.end(), [&](const SampleRange& r) {
    return r.kind == SampleKind::kStreet && r.zip * 10000 + static_cast<std::uint32_t>(r.addon) == zip4;
  });
  const auto zip = std::find_if(model.zips.begin(), model.zips.end(),
                                [&](const SampleZip& z) { return z.zip == zip4 / 10000; });
  // Both lookups must succeed, as the code below reads through both iterators.
  if (range == model.ranges.end() || zip == model.zips.end()) {
    throw std::invalid_argument("sample rendering: a LACSLink conversion to no street range of the model");
  }
  char key[8];
  // Uses the city index as it is, so city 0 has the key C00000. The address record and the last
  // line must carry the same text to find each other.
  std::snprintf(key, sizeof key, "C%05d", zip->city);
  const SampleCity& city = model.cities[static_cast<std::size_t>(zip->city)];
  data.conversions.push_back({conversion.zip, conversion.line, conversion.newCode});
  lacslink::AddressRecord record;
  record.zip4 = zip4;
  record.preDirectional = range->preDir;
  record.postDirectional = range->postDir;
  record.primaryLow = range->primaryLow.empty() ? range->primaryHigh : range->primaryLow;
  record.primaryHigh = range->primaryHigh;
  record.primaryOddEven = CasSampleLacsParity(range->parity);
  record.streetName = range->name;
  record.suffix = range->suffix;
  record.lastLineKey = key;
  data.addresses.push_back(record);
  // The last line holds the city's name twice: cut to 13 characters, then in full.
  data.lastLines.push_back({key, city.state, city.name.substr(0, 13), city.name});
  return data;
}

}  // namespace

// AddRange finds a street by this text and AddZipMoveAlias repeats it as the alias's words, so
// both must come from here. Kinds without a name of their own get a fixed or numbered one, such as
// RR 5.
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

// Starts from the file SampleAddressCas returns. Ranges are added in model order, which is also
// the order of the records within a location.
AddressCas RenderCasSample(const SampleModel& model) {
  AddressCas cas = SampleAddressCas();
  CasSampleBuilder builder(model, cas);
  builder.AddCities();
  for (const SampleRange& r : model.ranges) builder.AddRange(r);
  return cas;
}

// The answers run parallel to the model's inquiries by index; if one list is longer, its surplus
// is ignored.
DpvCas RenderCasSampleDpv(const SampleModel& model, const std::vector<SampleDpvAnswer>& dpv) {
  DpvCas file;
  std::set<std::string> points;
  const auto confirm = [&](const SampleInquiry& q, const std::string& designator, const std::string& secondary) {
    const DeliveryPointFields point{CasSampleZip4(q.answerZip, q.answerAddon), q.pointPrimary, designator, secondary};
    // Adds a delivery point only once, even if several inquiries name it. The bars keep the fields
    // apart, so that 1 with 12 is not taken for 11 with 2.
    if (!points.insert(point.zip4 + "|" + point.primary + "|" + point.designator + "|" + point.secondary).second) {
      return;
    }
    DpvRecord record;
    record.zip = q.answerZip;
    // The record stores the ZIP Code and a digest of the point, not the address itself.
    record.digest = DeliveryPointDigest(point);
    record.flags0 = 0x01;
    file.records.push_back(record);
  };
  for (std::size_t i = 0; i < model.inquiries.size() && i < dpv.size(); ++i) {
    const SampleInquiry& q = model.inquiries[i];
    // An inquiry without a primary number names no delivery point.
    if (q.pointPrimary.empty()) continue;
    if (dpv[i].pointOnFile) confirm(q, q.pointDesignator, q.pointSecondary);
    // The building is the same point without its unit. If the inquiry had no unit and both flags
    // are set, the duplicate check drops this second one.
    if (dpv[i].buildingOnFile) confirm(q, "", "");
  }
  return file;
}

ELotCas RenderCasSampleElot(const SampleModel& model) {
  // The map and sets bring ZIP Codes and routes into ascending order and drop repeats, since many
  // ranges can share a route.
  std::map<std::uint32_t, std::set<std::string>> routes;
  for (const SampleRange& r : model.ranges) {
    // Takes only routes of exactly four characters, and files a moved range's route under its new
    // ZIP Code as AddRange does with its records.
    if (r.carrierRoute.size() == 4) routes[r.movedTo != 0 ? r.movedTo : r.zip].insert(r.carrierRoute);
  }
  ELotCas elot;
  for (const auto& [zip, names] : routes) {
    ELotZip entry{zip, {}};
    for (const std::string& route : names) {
      // One entry from 0 to 9999 covers the whole route, so everything on it has sequence 1.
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

SuiteLinkCas RenderCasSampleSuiteLink(const SampleModel& model, const SampleSuiteLinkTenant& tenant) {
  // The dates come from a default AddressCas; RenderCasSampleLacsLink reads them the same way, so
  // both files carry the same dates.
  const PackedDate date = AddressCas{}.dataDate;
  const PackedDate release = AddressCas{}.releaseDate;
  SuiteLinkCas file;
  file.dataDate = {static_cast<std::uint16_t>(date.year), static_cast<std::uint8_t>(date.month),
                   static_cast<std::uint8_t>(date.day)};
  file.releaseDate = {static_cast<std::uint16_t>(release.year), static_cast<std::uint8_t>(release.month),
                      static_cast<std::uint8_t>(release.day)};
  // A set, because several ranges can share an add-on; the list copied from it is sorted and free
  // of repeats.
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
  if (tenant.added) {
    // The first five characters are the ZIP Code and the rest is the add-on. For 123456789 the
    // record gets 12 as its leading number, and its key is made from 12345 and 6789.
    const std::string zip = tenant.zip4.substr(0, 5);
    file.records.push_back({std::stoi(zip.substr(0, 2)), SampleSuiteKey(zip, tenant.zip4.substr(5), tenant.primary),
                            CasSampleSortedWords(tenant.tenant), tenant.designator, tenant.secondary});
  }
  return file;
}

std::vector<std::uint8_t> RenderCasSampleLacsLink(const SampleModel& model, const SampleLacsLinkConversion& conversion) {
  const AddressCas dated;
  lacslink::CasContainer container;
  container.year = static_cast<std::uint16_t>(dated.dataDate.year);
  container.month = static_cast<std::uint8_t>(dated.dataDate.month);
  container.day = static_cast<std::uint8_t>(dated.dataDate.day);
  container.releaseYear = static_cast<std::uint16_t>(dated.releaseDate.year);
  container.releaseMonth = static_cast<std::uint8_t>(dated.releaseDate.month);
  container.releaseDay = static_cast<std::uint8_t>(dated.releaseDate.day);
  // If no conversion was added the tables are built from empty data, so the container is still
  // complete with its dates.
  container.tables = lacslink::BuildLacsLinkTables(CasSampleLacsLinkData(model, conversion));
  return lacslink::WriteCasContainer(container);
}

}  // namespace testkit
