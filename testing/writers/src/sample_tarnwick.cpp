// The sample model rendered as a tarnwick directory tree.
#include "testing/sample_tarnwick.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "testing/dpv_set_writer.h"
#include "testing/lacslink_lookup_set.h"
#include "testing/standard_cities_writer.h"
#include "testing/suitelink_files.h"
#include "testing/tarnwick_name_lists.h"
#include "testing/tarnwick_sample_words.h"
#include "testing/tarnwick_word_dictionary.h"
#include "testing/translation_table_writer.h"
#include "testing/zip_move_file.h"

namespace testkit {

namespace {

// The coded words the directory stores (tarnwick_sample_words.h).
const std::span<const TarnwickSampleWord> kTarnwickSampleSuffixes = TarnwickSampleSuffixWords();
const std::span<const TarnwickSampleWord> kTarnwickSampleDirectionals = TarnwickSampleDirectionalWords();

// Lexicon classes of the dictionary words.
constexpr std::uint8_t kTarnwickSampleSuffixClass = 0;
// Subclasses: a plain suffix, and the "as written" subclass of the other
// words. The format analysis takes a suffix of subclass 'N' for no suffix.
constexpr std::uint8_t kTarnwickSamplePlainSuffix = 0;
constexpr std::uint8_t kTarnwickSampleWrittenSubclass = 'N';
constexpr std::uint8_t kTarnwickSampleDirectionalClass = 1;
constexpr std::uint8_t kTarnwickSampleDesignatorClass = 2;
constexpr std::uint8_t kTarnwickSampleLevelDesignatorClass = 10;
constexpr std::uint8_t kTarnwickSampleStateClass = 6;
// The dictionary class of a word of a firm's name (the firm-name search
// looks up the words of a firm line that carry it).
constexpr std::uint8_t kTarnwickSampleFirmWordClass = 8;

// Gross-range flags and ZIP Code word flags.
constexpr std::uint8_t kTarnwickSampleOdd = 0x10;
constexpr std::uint8_t kTarnwickSampleEven = 0x20;
constexpr std::uint8_t kTarnwickSampleMilitaryZip = 0x40;
constexpr std::uint8_t kTarnwickSampleDeliveryZip = 0x10;
// A PO Box entry's flags: an add-on per box, and a high box number.
constexpr std::uint8_t kTarnwickSampleHighBox = 0x20;
constexpr std::uint8_t kTarnwickSampleBoxPerAddOn = 0x80 | kTarnwickSampleHighBox;
constexpr std::uint8_t kTarnwickSampleRouteTexts = 0x03;
constexpr std::uint8_t kTarnwickSampleBoxNibbles = 0x31;
constexpr std::size_t kTarnwickSampleSpecialText = 6;
constexpr const char* kTarnwickSampleGeneralDeliveryKind = "general-delivery";
// A street record whose addresses moved to another ZIP Code: the ZIP move
// file tells where.
constexpr std::uint8_t kTarnwickSampleMovedRecord = 0x20;
// An alias record: the record flag and its kind (the top three bits of the
// primary-name word).
constexpr std::uint8_t kTarnwickSampleAliasRecord = 0x80;
constexpr std::uint8_t kTarnwickSampleAliasKind = 3;
constexpr const char* kTarnwickSampleSecondAliasName = "KESTRELGATE";
// The record type a LACS range names for street records.
constexpr std::uint8_t kTarnwickSampleLacsStreet = 1;

std::uint8_t TarnwickSampleCodeOf(std::span<const TarnwickSampleWord> words, const std::string& text) {
  for (const TarnwickSampleWord& w : words) {
    if (w.text == text) return w.code;
  }
  if (text.empty()) return 0;
  throw std::invalid_argument("sample word without a directory code: " + text);
}

// The word of a code (empty for 0).
std::string TarnwickSampleWordOf(std::span<const TarnwickSampleWord> words, std::uint8_t code) {
  for (const TarnwickSampleWord& w : words) {
    if (code != 0 && w.code == code) return std::string(w.text);
  }
  return {};
}

// A decimal number as packed BCD, the last digit lowest.
std::uint32_t TarnwickSampleBcd(std::uint32_t value) {
  std::uint32_t bcd = 0;
  for (int shift = 0; value > 0; shift += 4, value /= 10) bcd |= (value % 10) << shift;
  return bcd;
}
std::uint32_t TarnwickSampleBcd(const std::string& digits) {
  return TarnwickSampleBcd(static_cast<std::uint32_t>(std::stoul(digits)));
}
std::uint16_t TarnwickSampleAddOn(int addon) {
  return static_cast<std::uint16_t>(TarnwickSampleBcd(static_cast<std::uint32_t>(addon)));
}

std::uint8_t TarnwickSampleParity(int parity) {
  switch (parity) {
    case 1:
      return kTarnwickSampleOdd;
    case 2:
      return kTarnwickSampleEven;
    default:
      return kTarnwickSampleOdd | kTarnwickSampleEven;
  }
}

// Where the cities and urbanizations land: state number and city number
// in the state.
struct TarnwickSamplePlace {
  int state = 0;
  int city = 0;
};

struct TarnwickSamplePlaces {
  std::vector<std::string> states;
  std::vector<TarnwickSamplePlace> cities;
  std::vector<TarnwickSamplePlace> urbanizations;
};

// The directory's state numbers: the three military states first, then
// the states and territories in the directory's own order.
constexpr std::array<std::string_view, 62> kTarnwickSampleStateTable{
    "AA", "AE", "AP", "AL", "AK", "AZ", "AR", "AS", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "GU",
    "HI", "ID", "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT",
    "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "PR", "RI", "SC", "SD",
    "TN", "TX", "UT", "VT", "VA", "VI", "WA", "WV", "WI", "WY", "FM", "MH", "MP", "PW"};

int TarnwickSampleStateNumber(const std::string& state) {
  const auto found = std::find(kTarnwickSampleStateTable.begin(), kTarnwickSampleStateTable.end(), state);
  if (found == kTarnwickSampleStateTable.end()) throw std::invalid_argument("sample state without a number: " + state);
  return static_cast<int>(found - kTarnwickSampleStateTable.begin());
}

// Notes a state the model uses (once) and gives its number.
int TarnwickSampleStateIndex(std::vector<std::string>& states, const std::string& state) {
  if (std::find(states.begin(), states.end(), state) == states.end()) states.push_back(state);
  return TarnwickSampleStateNumber(state);
}

// The words that begin an urbanization's name (class 17): the designator
// and the kinds of development the names start with.
constexpr std::uint8_t kTarnwickSampleUrbanizationClass = 17;
const std::vector<TarnwickDictionaryWord> kTarnwickSampleUrbanizationWords = {
    {{"URB", "URBANIZACION"}, kTarnwickSampleUrbanizationClass, 'N', 1},
    {{"VILLA"}, kTarnwickSampleUrbanizationClass, 'N', 2},
    {{"PARQUE"}, kTarnwickSampleUrbanizationClass, 'N', 3},
    {{"JARDINES"}, kTarnwickSampleUrbanizationClass, 'N', 4},
    {{"COLINAS"}, kTarnwickSampleUrbanizationClass, 'N', 5}};

// An urbanization's key: U and its number in the model from 1, five
// digits; the street records of its streets carry it as their last-line
// key. No urbanization: the blank key.
constexpr int kTarnwickSampleNoUrbanization = -1;
constexpr std::uint8_t kTarnwickSampleUrbanizationMark = 1;

std::string TarnwickSampleUrbanizationKey(int urbanization) {
  if (urbanization == kTarnwickSampleNoUrbanization) return "      ";
  char text[16];
  std::snprintf(text, sizeof text, "U%05d", urbanization + 1);
  return text;
}

int TarnwickSampleUrbanizationOfKey(const std::string& key) {
  if (key.empty() || key[0] != 'U') return kTarnwickSampleNoUrbanization;
  return std::stoi(key.substr(1)) - 1;
}

// The urbanization's name entry: its name, its ZIP Code and its key (the
// key's last four bits are the entry's flag nibble).
DirectoryCity TarnwickSampleUrbanizationEntry(const SampleUrbanization& urb, int urbanization) {
  DirectoryCity entry{.name = urb.name, .zips = {static_cast<std::int32_t>(urb.zip)}};
  const std::vector<std::uint8_t> key = TarnwickPackedKey(TarnwickSampleUrbanizationKey(urbanization));
  std::copy_n(key.begin(), entry.key.size(), entry.key.begin());
  entry.flags = static_cast<std::uint8_t>(key[entry.key.size()] >> 4);
  return entry;
}

TarnwickSamplePlaces TarnwickSampleStates(const SampleModel& model, DirectoryDescription& d) {
  TarnwickSamplePlaces places;
  // Each state of the table has its block of city names, as in a directory
  // of the whole country, though the model files cities in a few.
  for (const std::string_view state : kTarnwickSampleStateTable) {
    d.states.push_back({.abbreviation = std::string(state), .cities = {}, .emptyNameBlock = true});
  }
  for (const SampleCity& city : model.cities) {
    const int state = TarnwickSampleStateIndex(places.states, city.state);
    std::vector<DirectoryCity>& cities = d.states[static_cast<std::size_t>(state)].cities;
    places.cities.push_back({state, static_cast<int>(cities.size())});
    std::vector<std::int32_t> zips(city.zips.begin(), city.zips.end());
    cities.push_back({.name = city.name, .zips = zips});
  }
  for (std::size_t u = 0; u < model.urbanizations.size(); ++u) {
    const SampleUrbanization& urb = model.urbanizations[u];
    int state = 0;
    for (const SampleZip& z : model.zips) {
      if (z.zip == urb.zip) state = places.cities[static_cast<std::size_t>(z.city)].state;
    }
    std::vector<DirectoryCity>& cities = d.states[static_cast<std::size_t>(state)].cities;
    places.urbanizations.push_back({state, static_cast<int>(cities.size())});
    cities.push_back(TarnwickSampleUrbanizationEntry(urb, static_cast<int>(u)));
    // The trailer marks the entry's place in its state's block as an
    // urbanization.
    d.trailerMarks[static_cast<int>(cities.size()) - 1] = kTarnwickSampleUrbanizationMark;
  }
  return places;
}

// A street of a ZIP Code: its name, suffix and directionals, and the
// urbanization it lies in (kTarnwickSampleNoUrbanization none).
using TarnwickSampleStreetKey = std::tuple<std::string, std::string, std::string, std::string, int>;

struct TarnwickSampleRange {
  std::uint32_t low = 0;
  StreetGrossRange range;
};

struct TarnwickSampleZipData {
  std::map<TarnwickSampleStreetKey, std::vector<TarnwickSampleRange>> streets;
  // The FRM ranges of buildings and firms, by street and number.
  std::map<std::pair<TarnwickSampleStreetKey, std::uint32_t>, StreetGrossRange> holdouts;
  std::vector<std::pair<std::uint32_t, ByteVector>> boxes;
  std::map<std::pair<bool, int>, DirectoryRoute> routes;
  // The carrier route of each add-on run (low, high), the first range's.
  std::map<std::pair<std::int16_t, std::int16_t>, std::uint16_t> carrierRoutes;
  // The streets whose records moved to another ZIP Code.
  std::set<TarnwickSampleStreetKey> moved;
  // The add-ons of each street's ranges, buildings and firms.
  std::map<TarnwickSampleStreetKey, std::set<int>> addOns;
  // Each alias street with the street whose range it names.
  std::map<TarnwickSampleStreetKey, TarnwickSampleStreetKey> aliasBases;
  bool generalDelivery = false;
};

// Where a street's record lands in its ZIP Code: its street's number in the
// street list and the record's number across the ZIP Code's records.
struct TarnwickSampleRecordPlace {
  std::uint32_t street = 0;
  std::int16_t record = 0;
};

TarnwickSampleStreetKey TarnwickSampleKeyOf(const SampleRange& r) {
  if (r.kind == SampleKind::kMilitary) {
    return {"PSC " + std::to_string(r.route), "", "", "", kTarnwickSampleNoUrbanization};
  }
  return {r.name, r.suffix, r.preDir, r.postDir, r.urbanization};
}

StreetGrossRange TarnwickSampleBlock(const SampleRange& r) {
  StreetGrossRange g;
  g.numbers = GrossNumbers0(TarnwickSampleBcd(r.primaryLow), TarnwickSampleBcd(r.primaryHigh));
  g.addOn = TarnwickSampleAddOn(r.addon);
  g.flags = TarnwickSampleParity(r.parity);
  return g;
}

StreetGrossRange& TarnwickSampleHoldoutRange(TarnwickSampleZipData& data, const SampleRange& r) {
  const std::uint32_t number = static_cast<std::uint32_t>(std::stoul(r.primaryHigh));
  StreetGrossRange& g = data.holdouts[{TarnwickSampleKeyOf(r), number}];
  if (g.numbers.empty()) {
    g.numbers = GrossNumbers0(TarnwickSampleBcd(number), TarnwickSampleBcd(number));
    g.frm = true;
  }
  return g;
}

void TarnwickSampleAddHoldout(TarnwickSampleZipData& data, const SampleRange& r) {
  data.addOns[TarnwickSampleKeyOf(r)].insert(r.addon);
  StreetHoldout h;
  h.addOn = TarnwickSampleAddOn(r.addon);
  if (r.kind == SampleKind::kFirm) {
    h.firm = true;
    h.firmName = r.firm;
  } else {
    h.secondaryLow = r.secondaryLow;
    h.secondaryHigh = r.secondaryHigh;
    h.designator = TarnwickSampleDesignatorByte(r.unit);
  }
  TarnwickSampleHoldoutRange(data, r).holdouts.push_back(h);
}

void TarnwickSampleAddRoute(TarnwickSampleZipData& data, const SampleRange& r) {
  // The route bit of a highway contract is set, that of a rural route clear.
  const bool contract = r.kind == SampleKind::kHighwayContract;
  DirectoryRoute& route = data.routes[{contract, r.route}];
  if (route.boxes == 0) {
    route.rural = contract;
    route.number = static_cast<std::uint16_t>(r.route);
    const std::uint16_t addOn = TarnwickSampleAddOn(r.addon);
    route.routeLevel = static_cast<std::uint16_t>(addOn << 8 | addOn >> 8);
  }
  const ByteVector entry =
      RouteBoxEntry(TarnwickSampleAddOn(r.addon), kTarnwickSampleRouteTexts, {r.primaryLow, r.primaryHigh});
  route.boxEntries.insert(route.boxEntries.end(), entry.begin(), entry.end());
  ++route.boxes;
}

// A route text (letter and three digits) as its code: the route type in the
// top four bits (B 1, C 2, R 3, P 4, D 5, H 6, G 7), the number below.
std::uint16_t TarnwickSampleRouteCode(const std::string& text) {
  static constexpr std::string_view kLetters = "BCRPDHG";
  const std::size_t type = kLetters.find(text[0]) + 1;
  return static_cast<std::uint16_t>(type << 12 | static_cast<std::size_t>(std::stoi(text.substr(1))));
}

void TarnwickSampleAddCarrierRoute(TarnwickSampleZipData& data, const SampleRange& r) {
  if (r.carrierRoute.size() != 4 || r.addon <= 0) return;
  const auto high = static_cast<std::int16_t>(r.addon);
  const auto low = static_cast<std::int16_t>(r.addonLow > 0 ? r.addonLow : r.addon);
  data.carrierRoutes.try_emplace({low, high}, TarnwickSampleRouteCode(r.carrierRoute));
}

// The route entries in add-on order; a run that overlaps the one before it
// is left out, so that every add-on finds one entry.
std::vector<CarrierRouteEntry> TarnwickSampleRouteEntries(const TarnwickSampleZipData& data) {
  std::vector<CarrierRouteEntry> entries;
  for (const auto& [run, route] : data.carrierRoutes) {
    if (!entries.empty() && run.first <= entries.back().high) continue;
    entries.push_back({.low = run.first, .high = run.second, .route = route});
  }
  return entries;
}

// A box run with an add-on per box from its low box's, or a range of boxes
// under one add-on.
ByteVector TarnwickSampleBoxEntry(const SampleRange& r) {
  if (r.addonLow > 0) {
    return PoBoxEntry(kTarnwickSampleBoxPerAddOn, TarnwickSampleAddOn(r.addonLow), 0, r.primaryLow, r.primaryHigh);
  }
  return PoBoxEntry(kTarnwickSampleHighBox, TarnwickSampleAddOn(r.addon), 0, r.primaryLow, r.primaryHigh);
}

void TarnwickSampleAddRange(TarnwickSampleZipData& data, const SampleRange& r) {
  TarnwickSampleAddCarrierRoute(data, r);
  switch (r.kind) {
    case SampleKind::kHighRise:
    case SampleKind::kFirm:
      TarnwickSampleAddHoldout(data, r);
      return;
    case SampleKind::kPoBox:
      data.boxes.push_back({static_cast<std::uint32_t>(std::stoul(r.primaryLow)), TarnwickSampleBoxEntry(r)});
      return;
    case SampleKind::kRuralRoute:
    case SampleKind::kHighwayContract:
      TarnwickSampleAddRoute(data, r);
      return;
    case SampleKind::kGeneralDelivery:
      data.generalDelivery = true;
      return;
    default:
      data.addOns[TarnwickSampleKeyOf(r)].insert(r.addon);
      data.streets[TarnwickSampleKeyOf(r)].push_back({static_cast<std::uint32_t>(std::stoul(r.primaryLow)),
                                                      TarnwickSampleBlock(r)});
  }
}

StreetRecord TarnwickSampleRecord(const TarnwickSampleStreetKey& key, std::vector<TarnwickSampleRange>& ranges) {
  std::stable_sort(ranges.begin(), ranges.end(), [](const TarnwickSampleRange& a, const TarnwickSampleRange& b) {
    return a.low < b.low || (a.low == b.low && !a.range.frm && b.range.frm);
  });
  StreetRecord record;
  record.suffix = TarnwickSampleCodeOf(kTarnwickSampleSuffixes, std::get<1>(key));
  record.preDirectional = TarnwickSampleCodeOf(kTarnwickSampleDirectionals, std::get<2>(key));
  record.postDirectional = TarnwickSampleCodeOf(kTarnwickSampleDirectionals, std::get<3>(key));
  record.lastLine = TarnwickSampleUrbanizationKey(std::get<4>(key));
  for (TarnwickSampleRange& r : ranges) record.ranges.push_back(std::move(r.range));
  return record;
}

// An alias's base: the ordinary street range of the alias's ZIP Code that
// has the alias's numbers and add-on.
const SampleRange* TarnwickSampleAliasBase(const SampleModel& model, const SampleRange& alias) {
  for (const SampleRange& r : model.ranges) {
    if (!r.alias && r.kind == SampleKind::kStreet && r.zip == alias.zip && r.addon == alias.addon &&
        r.primaryLow == alias.primaryLow && r.primaryHigh == alias.primaryHigh)
      return &r;
  }
  return nullptr;
}

// The sample's first alias range gets a second alias name that the model
// does not hold (no model street starts with a K): an alias record (kind 3)
// that the ZIP+4's detail records list beside the base street and the
// model's alias. No inquiry of the model names it.
void TarnwickSampleAliases(const SampleModel& model, std::map<std::uint32_t, TarnwickSampleZipData>& data) {
  for (const SampleRange& r : model.ranges) {
    if (!r.alias || r.movedTo != 0) continue;
    const SampleRange* base = TarnwickSampleAliasBase(model, r);
    if (base == nullptr) continue;
    SampleRange second = *base;
    second.name = kTarnwickSampleSecondAliasName;
    TarnwickSampleZipData& zip = data[r.zip];
    TarnwickSampleAddRange(zip, second);
    zip.aliasBases[TarnwickSampleKeyOf(second)] = TarnwickSampleKeyOf(*base);
    return;
  }
}

// An alias street's record is an alias record (kind 3): it keeps its own
// range, the numbers the alias covers, and refers to the base street's
// record (its street as the primary name, its record as the base), so
// that the ZIP+4's detail records list the alias with its kind.
void TarnwickSampleLinkAliases(const TarnwickSampleZipData& data, DirectoryStreetBlock& block) {
  std::map<TarnwickSampleStreetKey, TarnwickSampleRecordPlace> places;
  for (std::uint32_t s = 0; s < block.streets.size(); ++s) {
    for (const StreetRecord& r : block.streets[s].records) {
      const std::string& name = block.streets[s].name.names.front();
      places[{name, TarnwickSampleWordOf(kTarnwickSampleSuffixes, r.suffix),
              TarnwickSampleWordOf(kTarnwickSampleDirectionals, r.preDirectional),
              TarnwickSampleWordOf(kTarnwickSampleDirectionals, r.postDirectional),
              TarnwickSampleUrbanizationOfKey(r.lastLine)}] = {s, r.baseFirst};
    }
  }
  for (const auto& [alias, base] : data.aliasBases) {
    const auto from = places.find(alias), to = places.find(base);
    if (from == places.end() || to == places.end()) continue;
    for (StreetRecord& r : block.streets[from->second.street].records) {
      if (r.baseFirst != from->second.record) continue;
      r.flags |= kTarnwickSampleAliasRecord;
      r.nameType = kTarnwickSampleAliasKind;
      r.primaryName = to->second.street;
      r.baseFirst = to->second.record;
    }
  }
}

// A street is listed under its name alone, one record for each suffix and
// directionals it is filed with. Each record names its own street as its
// primary name and itself as its base record, except the second alias
// name's record, which refers to its base street's
// (TarnwickSampleLinkAliases). The records of a street that moved to
// another ZIP Code carry the moved mark.
// Each add-on of a street gets its reverse index entry: the street's number
// in the ZIP Code's street list.
DirectoryStreetBlock TarnwickSampleStreetBlock(TarnwickSampleZipData& data, std::uint32_t zip,
                                               std::vector<ReverseIndexEntry>& reverse) {
  for (auto& [where, range] : data.holdouts) {
    data.streets[where.first].push_back({where.second, range});
  }
  std::map<std::string, std::vector<StreetRecord>> names;
  DirectoryStreetBlock block;
  for (auto& [key, ranges] : data.streets) {
    StreetRecord record = TarnwickSampleRecord(key, ranges);
    if (data.moved.count(key) != 0) record.flags |= kTarnwickSampleMovedRecord;
    // A ZIP Code with urbanizations has wide records, each with its last-line key.
    if (std::get<4>(key) != kTarnwickSampleNoUrbanization) block.wide = true;
    names[std::get<0>(key)].push_back(std::move(record));
  }
  block.characterIndex = true;
  block.routes = TarnwickSampleRouteEntries(data);
  std::uint32_t street = 0;
  std::int16_t record = 0;
  std::map<std::string, std::uint16_t> ordinals;
  for (auto& [name, records] : names) {
    for (StreetRecord& r : records) {
      r.primaryName = street;
      r.baseFirst = record++;
    }
    ordinals[name] = static_cast<std::uint16_t>(street);
    block.streets.push_back({{{name}}, std::move(records)});
    ++street;
  }
  TarnwickSampleLinkAliases(data, block);
  for (const auto& [key, addOns] : data.addOns) {
    for (const int addOn : addOns) {
      reverse.push_back({.zip4 = zip * 10000u + static_cast<std::uint32_t>(addOn), .ordinal = ordinals[std::get<0>(key)]});
    }
  }
  return block;
}

DirectoryPoBox TarnwickSampleBoxes(std::vector<std::pair<std::uint32_t, ByteVector>>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  DirectoryPoBox box;
  for (const auto& entry : entries) box.body.insert(box.body.end(), entry.second.begin(), entry.second.end());
  box.entries = static_cast<std::uint16_t>(entries.size());
  box.nibbles = kTarnwickSampleBoxNibbles;
  return box;
}

DirectoryZip TarnwickSampleZip(const SampleModel& model, const TarnwickSamplePlaces& places, const SampleZip& z,
                               TarnwickSampleZipData& data, std::vector<ReverseIndexEntry>& reverse) {
  DirectoryZip out;
  out.zip = static_cast<std::int32_t>(z.zip);
  const TarnwickSamplePlace& city = places.cities[static_cast<std::size_t>(z.city)];
  // The ZIP Code's city is its own last-line name and a name to mail under
  // (kind 1, the 0x40 bit); an urbanization's last-line name is the ZIP
  // Code's city.
  out.cities.push_back({city.state, city.city, city.city, 1});
  for (int u : z.urbanizations) {
    const TarnwickSamplePlace& urb = places.urbanizations[static_cast<std::size_t>(u)];
    out.cities.push_back({urb.state, urb.city, city.city, 0});
  }
  if (model.cities[static_cast<std::size_t>(z.city)].military) out.flags |= kTarnwickSampleMilitaryZip;
  // The directory's ZIP list holds the unique ZIP Codes (the ones the city
  // records class as unique and that get a ZIP Code default).
  out.onFile = z.zipClass == SampleZipClass::kUnique;
  if (data.generalDelivery) out.flags |= kTarnwickSampleDeliveryZip;
  if (!data.boxes.empty()) out.poBox = TarnwickSampleBoxes(data.boxes);
  if (!data.routes.empty()) {
    DirectoryRuralRoutes routes;
    for (auto& entry : data.routes) routes.routes.push_back(std::move(entry.second));
    out.routes = std::move(routes);
  }
  if (!data.streets.empty() || !data.holdouts.empty()) {
    out.streets = DirectoryStreetData{.block = TarnwickSampleStreetBlock(data, z.zip, reverse)};
  }
  return out;
}

std::string TarnwickSampleZipText(std::uint32_t zip) {
  char text[8];
  std::snprintf(text, sizeof text, "%05u", static_cast<unsigned>(zip));
  return text;
}

// The range a moved range became: the same street and numbers in the ZIP
// Code it moved to.
const SampleRange* TarnwickSampleMoveTarget(const SampleModel& model, const SampleRange& moved) {
  for (const SampleRange& r : model.ranges) {
    if (r.movedTo == 0 && r.zip == moved.movedTo && r.kind == moved.kind &&
        TarnwickSampleKeyOf(r) == TarnwickSampleKeyOf(moved) && r.primaryLow == moved.primaryLow &&
        r.primaryHigh == moved.primaryHigh && r.parity == moved.parity) {
      return &r;
    }
  }
  return nullptr;
}

std::string TarnwickSampleAddOnText(int addon) {
  char text[8];
  std::snprintf(text, sizeof text, "%04d", addon);
  return text;
}

// The ZIP move fields of a moved range: new ZIP Code, the new add-on of the
// entry's add-on, and the new ZIP Code's state; the others are not given.
ZipMoveFields TarnwickSampleMoveFields(std::uint32_t zip, int addon, const std::string& state) {
  ZipMoveFields fields;
  fields.newZip = TarnwickSampleZipText(zip);
  fields.newAddonLow = fields.newAddonHigh = TarnwickSampleAddOnText(addon);
  fields.code = state.substr(0, 2);
  return fields;
}

// The moved ranges stay under their old ZIP Code, their records marked as
// moved, and the ZIP move file sends each add-on to the ZIP+4 of the range
// it became.
void TarnwickSampleZipMoves(const SampleModel& model, std::map<std::uint32_t, TarnwickSampleZipData>& data,
                            DirectoryDescription& d) {
  std::vector<std::pair<ZipMoveRecord, ZipMoveFields>> moves;
  for (const SampleRange& r : model.ranges) {
    if (r.movedTo == 0) continue;
    const SampleRange* target = TarnwickSampleMoveTarget(model, r);
    if (target == nullptr) continue;
    TarnwickSampleZipData& old = data[r.zip];
    TarnwickSampleAddRange(old, r);
    old.moved.insert(TarnwickSampleKeyOf(r));
    std::string state;
    for (const SampleZip& z : model.zips) {
      if (z.zip == r.movedTo) state = model.cities[static_cast<std::size_t>(z.city)].state;
    }
    const auto addon = static_cast<std::uint16_t>(r.addon);
    moves.push_back({{static_cast<std::int32_t>(r.zip), addon, addon, 0},
                     TarnwickSampleMoveFields(r.movedTo, target->addon, state)});
  }
  std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first.zip, a.first.low) < std::tie(b.first.zip, b.first.low);
  });
  if (moves.empty()) return;
  std::vector<ZipMoveFields> records;
  for (auto& [entry, fields] : moves) {
    entry.value = static_cast<std::uint32_t>(records.size());
    d.zipMoves.push_back(entry);
    records.push_back(fields);
  }
  const std::string file = ZipMoveFile(records);
  d.zipMoveData = ByteVector(file.begin(), file.end());
}

// The ranges whose addresses LACSLink converted carry the LACS mark.
void TarnwickSampleLacsRanges(const SampleModel& model, DirectoryDescription& d) {
  for (const SampleRange& r : model.ranges) {
    if (!r.lacsLink || r.kind != SampleKind::kStreet) continue;
    d.lacs.push_back({.zip = static_cast<std::int32_t>(r.zip),
                      .addOn = r.addon,
                      .code = kTarnwickSampleLacsStreet,
                      .low = r.primaryLow,
                      .high = r.primaryHigh});
  }
  std::stable_sort(d.lacs.begin(), d.lacs.end(), [](const LacsRecord& a, const LacsRecord& b) {
    return std::tie(a.zip, a.addOn, a.code) < std::tie(b.zip, b.addOn, b.code);
  });
}

void TarnwickSampleZips(const SampleModel& model, const TarnwickSamplePlaces& places, DirectoryDescription& d) {
  std::map<std::uint32_t, TarnwickSampleZipData> data;
  for (const SampleRange& r : model.ranges) {
    if (r.movedTo == 0) TarnwickSampleAddRange(data[r.zip], r);
  }
  TarnwickSampleAliases(model, data);
  TarnwickSampleZipMoves(model, data, d);
  TarnwickSampleLacsRanges(model, d);
  std::map<int, std::uint8_t> scfs;
  for (const SampleZip& z : model.zips) {
    d.zips.push_back(TarnwickSampleZip(model, places, z, data[z.zip], d.reverseEntries));
    scfs[static_cast<int>(z.zip / 100)] =
        static_cast<std::uint8_t>(places.cities[static_cast<std::size_t>(z.city)].state);
  }
  for (const auto& [scf, state] : scfs) d.scfs.push_back({scf, 1, {state}});
}

// The words of the firms' names, each once, in order.
std::vector<std::string> TarnwickSampleFirmWords(const SampleModel& model) {
  std::vector<std::string> words;
  for (const SampleRange& r : model.ranges) {
    if (r.kind != SampleKind::kFirm) continue;
    std::istringstream name(r.firm);
    for (std::string word; name >> word;) {
      if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    }
  }
  return words;
}

void TarnwickSampleDictionary(const SampleModel& model, const TarnwickSamplePlaces& places, DirectoryDescription& d) {
  // The suffixes, directionals and unit designators are the word tables 0,
  // 1 and 2 of their own (the street-line classifier looks words up in
  // those); the other words follow in one list.
  const auto list = [](std::span<const TarnwickSampleWord> sampleWords, std::uint8_t cls, std::uint8_t subclass) {
    std::vector<TarnwickDictionaryWord> listed;
    for (const TarnwickSampleWord& w : sampleWords) {
      std::vector<std::string> names = {std::string(w.text)};
      if (!w.spelled.empty() && w.spelled != w.text) names.emplace_back(w.spelled);
      if (!w.alsoSpelled.empty()) names.emplace_back(w.alsoSpelled);
      listed.push_back({names, cls, subclass, w.code});
    }
    return listed;
  };
  std::vector<TarnwickDictionaryWord> words;
  const std::vector<TarnwickDictionaryWord> delivery = {{{"PO BOX", "P O BOX", "POST OFFICE BOX"}, 3, 'N', 1},
                                                        {{"BOX"}, 3, 'N', 2},
                                                        {{"RR", "RURAL ROUTE"}, 5, 2, 12},
                                                        {{"HC", "HIGHWAY CONTRACT"}, 5, 2, 11},
                                                        {{"BOX"}, 4, 'N', 0},
                                                        {{"GENERAL DELIVERY"}, 16, 'N', 1},
                                                        {{"POSTMASTER"}, 16, 'N', 2}};
  words.insert(words.end(), delivery.begin(), delivery.end());
  words.insert(words.end(), kTarnwickSampleUrbanizationWords.begin(), kTarnwickSampleUrbanizationWords.end());
  const std::vector<TarnwickDictionaryWord> levels =
      list(TarnwickSampleLevelDesignators(), kTarnwickSampleLevelDesignatorClass, kTarnwickSampleWrittenSubclass);
  words.insert(words.end(), levels.begin(), levels.end());
  for (const std::string& state : places.states) {
    words.push_back(
        {{state}, kTarnwickSampleStateClass, 'N', static_cast<std::uint8_t>(TarnwickSampleStateNumber(state))});
  }
  const std::vector<std::string> firmWords = TarnwickSampleFirmWords(model);
  for (std::size_t k = 0; k < firmWords.size(); ++k) {
    words.push_back({{firmWords[k]}, kTarnwickSampleFirmWordClass, 'N', static_cast<std::uint8_t>(k)});
  }
  AddTarnwickWordDictionary(
      d, TarnwickWordLists({list(kTarnwickSampleSuffixes, kTarnwickSampleSuffixClass, kTarnwickSamplePlainSuffix),
                            list(kTarnwickSampleDirectionals, kTarnwickSampleDirectionalClass, kTarnwickSampleWrittenSubclass),
                            list(TarnwickSampleUnitDesignators(), kTarnwickSampleDesignatorClass, kTarnwickSampleWrittenSubclass),
                            words}));
  d.texts.resize(std::max(d.texts.size(), kTarnwickSampleSpecialText + 1));
  d.texts[kTarnwickSampleSpecialText] = TarnwickSampleSpecialNames();
}

// The ZIP+4 digits of the first confirmed street inquiry: the early-warning
// street goes into its ZIP Code.
void TarnwickSampleEws(const SampleModel& model, DirectoryDescription& d) {
  std::vector<EwsRecord> records = {EwsRecord::Header(1, 15, 2024)};
  if (!model.zips.empty()) {
    records.push_back(EwsRecord::Street(static_cast<std::int32_t>(model.zips.front().zip), "", "NEWLY BUILT", "", ""));
  }
  d.ews = records;
}

void TarnwickSampleStandardCities(const SampleModel& model, DirectoryDescription& d) {
  std::vector<StandardCityLine> lines;
  for (const SampleZip& z : model.zips) {
    lines.push_back({TarnwickSampleZipText(z.zip), model.cities[static_cast<std::size_t>(z.city)].name});
  }
  const std::string text = StandardCitiesText(lines);
  d.rawFiles[std::string("out/") + kStandardCitiesFileName] = ByteVector(text.begin(), text.end());
}

template <typename Files>
void TarnwickSamplePut(DirectoryDescription& d, const std::string& folder, const Files& files) {
  for (const auto& [name, bytes] : files) d.rawFiles[folder + "/" + name] = ByteVector(bytes.begin(), bytes.end());
}

// The directory's date (January 2024, day 1): the DPV header must name it.
constexpr const char* kTarnwickSampleAddonDate = "20240101";

TranslationEntry TarnwickSampleOwnTranslation(const std::string& zip4) {
  const auto value = static_cast<std::uint32_t>(std::stoul(zip4));
  return {value, static_cast<std::uint16_t>(value % 10000)};
}

using TarnwickSamplePointKey = std::tuple<std::string, std::string, std::string, std::string>;

// Ranges wider than this are not walked number by number.
constexpr int kTarnwickSampleWidestWalkedRange = 2000;

// The numbers of a range on its side (1 odd, 2 even, else both); none for a
// range that is not numeric or wider than the walk.
std::vector<int> TarnwickSampleRangeNumbers(const std::string& low, const std::string& high, int parity) {
  const auto numeric = [](const std::string& t) {
    return !t.empty() && t.size() < 7 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  std::vector<int> numbers;
  if (!numeric(low) || !numeric(high)) return numbers;
  const int from = std::stoi(low), to = std::stoi(high);
  if (to < from || to - from > kTarnwickSampleWidestWalkedRange) return numbers;
  for (int n = from; n <= to; ++n) {
    if ((parity == 1 && n % 2 == 0) || (parity == 2 && n % 2 != 0)) continue;
    numbers.push_back(n);
  }
  return numbers;
}

std::string TarnwickSampleZip4Of(std::uint32_t zip, int addon) {
  return TarnwickSampleZipText(zip) + TarnwickSampleAddOnText(addon);
}

// Every delivery point of the model's street, high-rise, firm and PO Box
// ranges (not those of moved or converted ranges, whose addresses are no
// longer delivered there).
std::vector<TarnwickSamplePointKey> TarnwickSampleModelPoints(const SampleModel& model) {
  std::vector<TarnwickSamplePointKey> points;
  for (const SampleRange& r : model.ranges) {
    if (r.movedTo != 0 || r.lacsLink) continue;
    const std::string zip4 = TarnwickSampleZip4Of(r.zip, r.addon);
    switch (r.kind) {
      case SampleKind::kStreet:
        for (const int n : TarnwickSampleRangeNumbers(r.primaryLow, r.primaryHigh, r.parity)) {
          points.emplace_back(zip4, std::to_string(n), "", "");
        }
        break;
      case SampleKind::kHighRise:
        for (const int n : TarnwickSampleRangeNumbers(r.secondaryLow, r.secondaryHigh, 3)) {
          points.emplace_back(zip4, r.primaryHigh, r.unit, std::to_string(n));
        }
        break;
      case SampleKind::kFirm:
        points.emplace_back(zip4, r.primaryHigh, "", "");
        break;
      case SampleKind::kPoBox: {
        const std::vector<int> boxes = TarnwickSampleRangeNumbers(r.primaryLow, r.primaryHigh, 3);
        for (std::size_t k = 0; k < boxes.size(); ++k) {
          const int addon = r.addonLow > 0 ? r.addonLow + static_cast<int>(k) : r.addon;
          points.emplace_back(TarnwickSampleZip4Of(r.zip, addon), std::to_string(boxes[k]), "", "");
        }
        break;
      }
      default:
        break;
    }
  }
  return points;
}

// The points DPV confirms: every delivery point of the model and those of
// the DPV answers, except the points an answer says DPV does not confirm.
std::vector<DpvPoint> TarnwickSamplePoints(const SampleLinkedModel& linked) {
  std::set<TarnwickSamplePointKey> unconfirmed, seen;
  std::vector<TarnwickSamplePointKey> keys;
  for (std::size_t i = 0; i < linked.model.inquiries.size() && i < linked.dpv.size(); ++i) {
    const SampleInquiry& q = linked.model.inquiries[i];
    const std::string zip4 = SampleZip4Digits(q);
    if (q.pointPrimary.empty()) continue;
    if (linked.dpv[i].pointOnFile) {
      keys.emplace_back(zip4, q.pointPrimary, q.pointDesignator, q.pointSecondary);
    } else {
      unconfirmed.insert({zip4, q.pointPrimary, q.pointDesignator, q.pointSecondary});
    }
    if (linked.dpv[i].buildingOnFile) keys.emplace_back(zip4, q.pointPrimary, "", "");
  }
  const std::vector<TarnwickSamplePointKey> model = TarnwickSampleModelPoints(linked.model);
  keys.insert(keys.end(), model.begin(), model.end());
  std::vector<DpvPoint> points;
  for (const TarnwickSamplePointKey& key : keys) {
    if (unconfirmed.count(key) != 0 || !seen.insert(key).second) continue;
    const auto& [zip4, primary, designator, secondary] = key;
    points.push_back(DeliverablePoint(zip4, primary, designator, secondary));
  }
  return points;
}

// The SuiteLink translation file lists every point's ZIP+4 as itself, and the first ZIP Code's add-on 1 besides, so that they are
// never short.
std::vector<TranslationEntry> TarnwickSampleTranslations(const SampleModel& model,
                                                         const std::vector<DpvPoint>& points) {
  std::set<std::string> zip4s;
  for (const DpvPoint& p : points) zip4s.insert(p.address.zip4);
  if (!model.zips.empty()) zip4s.insert(TarnwickSampleZipText(model.zips.front().zip) + "0001");
  std::vector<TranslationEntry> entries;
  for (const std::string& zip4 : zip4s) entries.push_back(TarnwickSampleOwnTranslation(zip4));
  return entries;
}

// The DPV translation file lists the ZIP+4s of the default points (the
// answers whose DPV code is D), each as itself, and the first ZIP Code's
// add-on 1 besides, so that it is never short: DPV answers D for a point
// without unit whose ZIP+4 the file lists (unless it is a street record)
// and Y for any other point it finds.
std::vector<TranslationEntry> TarnwickSampleDpvTranslations(const SampleLinkedModel& linked) {
  std::set<std::string> zip4s;
  for (std::size_t i = 0; i < linked.model.inquiries.size() && i < linked.dpv.size(); ++i) {
    if (linked.dpv[i].code == 'D') zip4s.insert(SampleZip4Digits(linked.model.inquiries[i]));
  }
  if (!linked.model.zips.empty()) zip4s.insert(TarnwickSampleZipText(linked.model.zips.front().zip) + "0001");
  std::vector<TranslationEntry> entries;
  for (const std::string& zip4 : zip4s) entries.push_back(TarnwickSampleOwnTranslation(zip4));
  return entries;
}

void TarnwickSampleDpv(const SampleLinkedModel& linked, DirectoryDescription& d) {
  AddonDpvSet set;
  set.header.date = kTarnwickSampleAddonDate;
  set.points = TarnwickSamplePoints(linked);
  set.translations = TarnwickSampleDpvTranslations(linked);
  set.bytesPerMember = 16;
  TarnwickSamplePut(d, "dpv", AddonDpvSetFiles(set));
}

// The tenant's words sorted, as the suite records key them.
std::string TarnwickSampleFirmKey(const std::string& firm) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < firm.size();) {
    const std::size_t end = std::min(firm.find(' ', at), firm.size());
    if (end > at) words.push_back(firm.substr(at, end - at));
    at = end + 1;
  }
  std::sort(words.begin(), words.end());
  std::string key;
  for (const std::string& w : words) key += (key.empty() ? "" : " ") + w;
  return key;
}

constexpr const char* kTarnwickSampleNoTenantZip4 = "999990001";

void TarnwickSampleSuiteLink(const SampleLinkedModel& linked, DirectoryDescription& d) {
  SuiteLinkData data;
  data.date = kTarnwickSampleAddonDate;
  data.lcdDate = kTarnwickSampleAddonDate;
  // Directories of format 5 and later read the packed records.
  data.packed = d.format >= 5;
  data.noiseLines = {"THE", "INC", "OF"};
  data.normalLines = {SuiteLinkNormalLine("COMPANY", "CO"), SuiteLinkNormalLine("CORPORATION", "CORP")};
  const SampleSuiteLinkTenant& t = linked.suiteLink;
  data.lcd = TarnwickSampleTranslations(linked.model, TarnwickSamplePoints(linked));
  if (t.added) {
    data.suites.push_back({SuiteLinkAddressValue(t.zip4, t.primary), TarnwickSampleFirmKey(t.tenant), t.designator,
                           t.secondary});
  } else {
    // A suite table holds at least one record: without a tenant it holds
    // one of a ZIP Code no sample gives.
    data.suites.push_back({SuiteLinkAddressValue(kTarnwickSampleNoTenantZip4, "1"), "SAMPLE", "STE", "1"});
  }
  TarnwickSamplePut(d, "suitelink", SuiteLinkFiles(data));
}

std::string TarnwickSamplePadded(const std::string& text, std::size_t width) {
  std::string padded = text.substr(0, width);
  padded.resize(width, ' ');
  return padded;
}

// The city and state of each ZIP Code ("llk_czp.dat": ZIP Code 5, state 2,
// city 28, abbreviation 13, in ZIP Code order), from which a conversion
// names the city of its new address.
std::string TarnwickSampleLacsZipCities(const SampleModel& model) {
  std::map<std::uint32_t, std::string> rows;
  for (const SampleZip& z : model.zips) {
    const SampleCity& city = model.cities[static_cast<std::size_t>(z.city)];
    rows[z.zip] = TarnwickSampleZipText(z.zip) + TarnwickSamplePadded(city.state, 2) +
                  TarnwickSamplePadded(city.name, 28) + TarnwickSamplePadded(city.name, 13);
  }
  std::string table;
  for (const auto& [zip, row] : rows) table += row;
  return table;
}

void TarnwickSampleLacsLink(const SampleLinkedModel& linked, DirectoryDescription& d) {
  LacsLinkLookupSet set;
  set.date = kTarnwickSampleAddonDate;
  set.hints = {"NORTH"};
  const SampleLacsLinkConversion& c = linked.lacsLink;
  if (c.added) set.addresses.emplace_back(c.zip, c.line, c.newCode);
  const std::string zipCities = TarnwickSampleLacsZipCities(linked.model);
  if (!zipCities.empty()) set.files["llk_czp.dat"] = zipCities;
  TarnwickSamplePut(d, "lacslink", LacsLinkLookupFiles(set));
}

// The side tables the open wants filled, each with one record of a ZIP
// Code no sample gives.
constexpr std::int32_t kTarnwickSampleSideZip = 99999;

void TarnwickSampleSideTables(DirectoryDescription& d) {
  const std::int32_t zip = kTarnwickSampleSideZip;
  d.countyRoutes = {{static_cast<std::uint32_t>(zip), 0, {}}};
  d.splitStates = {{zip, {{1, {{1, 9}}}}}};
  d.generalDeliveryKeys = {{static_cast<std::uint32_t>(zip), "C999999"}};
  d.holdouts = {{.zip = zip, .level = 1, .value = 1, .key = "         1"}};
  d.cityAbbreviations = {{"C99999", "SAMPLE       "}};
  d.crossStateCities = {{"C99999", 1, "SAMPLE"}};
  d.poBoxZones = {zip};
  d.splitCounties = {{.zip = zip, .addOn = 1, .fallback = 1, .value = 1, .low = "1", .high = "9"}};
  d.splitDistricts = {{.zip = zip, .addOn = 1, .fallback = 1, .value = 1, .low = "1", .high = "9"}};
  d.splitStatesByRange = {{.zip = zip, .addOn = 1, .fallback = 1, .value = 1, .low = "1", .high = "9"}};
  d.multiMatches = {{.addOnLow = 1, .addOnHigh = 9, .route = "C001", .zip = zip, .low = "1", .high = "9", .kind = 'S'}};
}

// Foreign regions: their names follow the states' in the state names, so
// a last line that names one gets the region's pseudo ZIP+4 Code.
void TarnwickSampleForeignRegions(DirectoryDescription& d) {
  d.regions = std::vector<DirectoryRegion>{{.zipOffset = 12, .addOn = 3, .type = 2, .names = {"AUSTRALIA"}},
                                           {.zipOffset = 45, .addOn = 1234, .type = 3, .names = {"JAPAN"}},
                                           {.zipOffset = 7, .addOn = 10, .type = 4, .names = {"SWEDEN"}},
                                           {.zipOffset = 20, .addOn = 2000, .type = 1, .names = {"CANADA"}},
                                           {.zipOffset = 21, .addOn = 8, .type = 12, .names = {"ONTARIO"}}};
}

DirectoryDescription TarnwickSampleDirectory(const SampleModel& model) {
  DirectoryDescription d;
  // Letter N: the least cycle a configured open (option 64) accepts.
  d.cycle = 14;
  TarnwickSampleSideTables(d);
  const TarnwickSamplePlaces places = TarnwickSampleStates(model, d);
  TarnwickSampleZips(model, places, d);
  TarnwickSampleDictionary(model, places, d);
  TarnwickSampleEws(model, d);
  TarnwickSampleStandardCities(model, d);
  TarnwickSampleForeignRegions(d);
  return d;
}

}  // namespace

DirectoryDescription RenderTarnwickSample(const SampleModel& model) { return TarnwickSampleDirectory(model); }

DirectoryDescription RenderTarnwickSample(const SampleLinkedModel& linked) {
  DirectoryDescription d = TarnwickSampleDirectory(linked.model);
  TarnwickSampleDpv(linked, d);
  TarnwickSampleSuiteLink(linked, d);
  TarnwickSampleLacsLink(linked, d);
  return d;
}

std::vector<std::uint8_t> TarnwickSampleStateNames(const SampleModel& /*model*/) {
  std::vector<TarnwickDirectoryGroup> groups;
  for (const std::string_view state : kTarnwickSampleStateTable) {
    groups.push_back(TarnwickDirectoryGroup::Names({std::string(state)}));
  }
  return TarnwickGroupDirectory(groups);
}

std::vector<std::uint8_t> TarnwickSampleSpecialNames() {
  return TarnwickGroupDirectory({TarnwickDirectoryGroup::Names({"APO"}), TarnwickDirectoryGroup::Names({"FPO"})});
}

void AnswerTarnwickGeneralDelivery(std::vector<SampleInquiry>& inquiries) {
  static constexpr int kGeneralDeliveryAddOn = 9999;
  static constexpr const char* kGeneralDeliveryPoint = "99";
  for (SampleInquiry& q : inquiries) {
    if (q.kind != kTarnwickSampleGeneralDeliveryKind) continue;
    q.answerAddon = kGeneralDeliveryAddOn;
    q.dpbc = std::string(kGeneralDeliveryPoint) +
             SampleCheckDigit(TarnwickSampleZipText(q.answerZip), std::to_string(kGeneralDeliveryAddOn),
                              kGeneralDeliveryPoint);
  }
}

TarnwickSample WriteTarnwickSampleFolder(const std::string& folder, const SampleDescription& description,
                                         const TarnwickDirectoryEdit& edit) {
  SampleLinkedModel linked = GenerateLinkedSample(description);
  DirectoryDescription rendered = RenderTarnwickSample(linked);
  if (edit) edit(rendered);
  const WrittenDirectory written = DirectoryWriter(std::move(rendered)).Write(folder);
  TarnwickSample sample;
  sample.folders = {written.folder, written.ewsFolder, written.folder + "/dpv", written.folder + "/suitelink",
                    written.folder + "/lacslink"};
  AnswerTarnwickGeneralDelivery(linked.model.inquiries);
  sample.inquiryText = SampleInquiryText(linked.model.inquiries);
  sample.answerText = SampleDpvAnswerText(linked.model.inquiries, linked.dpv);
  sample.stateNames = TarnwickSampleStateNames(linked.model);
  sample.specialNames = TarnwickSampleSpecialNames();
  const auto write = [&folder](const char* name, const std::string& text) {
    WriteSparseFile(folder + "/" + name, ByteVector(text.begin(), text.end()));
  };
  write("inquiries.txt", sample.inquiryText);
  write("answers.txt", sample.answerText);
  sample.inquiries = std::move(linked.model.inquiries);
  sample.dpv = std::move(linked.dpv);
  return sample;
}

TarnwickSample WriteTarnwickSample(const TempDir& dir, const std::string& relative,
                                   const SampleDescription& description, const TarnwickDirectoryEdit& edit) {
  return WriteTarnwickSampleFolder(dir.Join(relative), description, edit);
}

}  // namespace testkit
