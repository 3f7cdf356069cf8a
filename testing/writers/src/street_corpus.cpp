/*
 * Builds a sample directory of streets together with the addresses that go with it, each with its
 * add-on, carrier route and record type. BuildStreetCorpus starts from the sample City-State data,
 * adds the hand-written streets and then as many generated ones as asked for. The helpers share
 * one CorpusBuilder, which files streets under the finance area of a ZIP Code and lists addresses
 * separately. Nothing ties the two together, so the add-on and route given to a record must be
 * repeated by hand in its address.
 */
#include "testing/street_corpus.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "testing/address_corpus.h"
#include "testing/sample_dictionary.h"

namespace testkit {

namespace {

// The location records' one-byte directional codes, as the format numbers
// them: N, NE, E, SE, S, SW, W, NW.
std::uint8_t DirectionalCode(std::string_view abbreviation) {
  static constexpr std::array<std::string_view, 8> kCodes = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  for (std::size_t i = 0; i < kCodes.size(); ++i) {
    if (kCodes[i] == abbreviation) return static_cast<std::uint8_t>(i);
  }
  // An unknown abbreviation gives the same 0xFF that Location stores when there is no directional.
  return 0xFF;
}

struct SuffixWord {
  std::string_view abbreviation;
  std::int32_t id;
};

// The generated streets pick a suffix by position, so a new order here changes the corpus. 24
// first words are a multiple of these 8, so each first word keeps one suffix: ASPEN, the first, is
// an ST wherever it leads a generated name.
constexpr std::array<SuffixWord, 8> kSuffixes = {{{"ST", sample_ids::kStreet},
                                                  {"AVE", sample_ids::kAvenue},
                                                  {"RD", sample_ids::kRoad},
                                                  {"DR", sample_ids::kDrive},
                                                  {"CT", sample_ids::kCourt},
                                                  {"LN", sample_ids::kLane},
                                                  {"BLVD", sample_ids::kBoulevard},
                                                  {"CIR", sample_ids::kCircle}}};

// The same order as the code table in DirectionalCode, though the generator uses this one only to
// choose abbreviations.
constexpr std::array<std::string_view, 8> kDirectionals = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

constexpr std::array<std::string_view, 24> kFirstWords = {
    "ASPEN",  "BEECH",  "CHERRY",  "DOGWOOD", "EAGLE",    "FALCON", "GARNET", "HAZEL",
    "IVORY",  "JASPER", "KESTREL", "LAUREL",  "MAGNOLIA", "NUTMEG", "ORCHID", "PRIMROSE",
    "QUARRY", "RAVEN",  "SPRUCE",  "TULIP",   "UNION",    "VIOLET", "WALNUT", "YARROW"};
constexpr std::array<std::string_view, 12> kSecondWords = {"HOLLOW", "RIDGE", "GLEN", "CREEK",  "FARM",  "BROOK",
                                                           "MEADOW", "GROVE", "PARK", "VALLEY", "POINT", "SPRING"};

// Returns the index of the ZIP Code's finance area, not a ZIP. A ZIP Code must already be in the
// City-State data before streets can be added to it.
std::int32_t ZipOf(const AddressCas& cas, std::int32_t zip) {
  for (const CasZipCode& z : cas.zipCodes) {
    if (z.zip == zip) return z.financeArea;
  }
  throw std::logic_error("street corpus: a ZIP Code outside the sample City-State data");
}

// The first city serving the ZIP Code, which its locations name.
std::int32_t CorpusCityOfZip(const AddressCas& cas, std::int32_t zip) {
  // City order decides when several cities share the ZIP Code; -1 means that no city lists it.
  for (std::size_t i = 0; i < cas.cities.size(); ++i) {
    for (const CasCityZip& z : cas.cities[i].zips) {
      if (z.zip == zip) return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

// The width is a minimum: 45 at width 4 gives "0045", while a longer value keeps its digits.
// Address checks the add-on range for that reason.
std::string Digits(std::int32_t value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// In the calls below oddEven is 1 for even ranges such as 100-198, 2 for odd ones such as 101-199
// and 0 where both parities count. The upper add-on stays at its default, and a box range sets it
// afterwards.
CasPlus4Record CorpusStreetRecord(char type, const std::string& low, const std::string& high, unsigned oddEven,
                            std::int32_t addOn, const std::string& route) {
  CasPlus4Record r;
  r.type = type;
  r.primary = CasRange{low, high, oddEven};
  r.addOnLow = addOn;
  r.carrierRoute = route;
  return r;
}

// The suffix is a dictionary id, or -1 for a name that takes none, such as PO BOX. Empty
// directionals become 0xFF. City, records and alias type are filled in later.
CasLocation Location(std::int32_t zip, const std::string& predir, std::int32_t suffix,
                     const std::string& postdir = std::string()) {
  CasLocation l;
  l.zip = zip;
  l.number16 = suffix;
  l.wordCode1 = predir.empty() ? 0xFF : DirectionalCode(predir);
  l.wordCode2 = postdir.empty() ? 0xFF : DirectionalCode(postdir);
  return l;
}

// Holds a reference, so the corpus must outlive the builder. Street indexes follow the order of
// the AddStreet calls within a finance area, and the alias links depend on them.
class CorpusBuilder {
 public:
  explicit CorpusBuilder(StreetCorpus& corpus) : corpus_(corpus) {}

  // Adds a street to the finance area of the ZIP Code; returns its index.
  int AddStreet(std::int32_t zip, const std::string& name, std::vector<CasLocation> locations) {
    auto& streets = corpus_.cas.financeAreas[static_cast<std::size_t>(ZipOf(corpus_.cas, zip))].streets;
    CasStreet street;
    street.name = name;
    street.locations = std::move(locations);
    // Overwrites whatever recordNumber the caller set. The city follows each location's own ZIP
    // Code, which may differ from the one that chose the finance area: N MAIN ST lies in 62701 but
    // is stored with MAIN under 62704.
    for (CasLocation& location : street.locations) location.recordNumber = CorpusCityOfZip(corpus_.cas, location.zip);
    streets.push_back(std::move(street));
    return static_cast<int>(streets.size()) - 1;
  }

  // The reference holds only until the next AddStreet on the same finance area, which may move the
  // streets. The indexes are not checked.
  CasLocation& LocationAt(std::int32_t zip, int street, int location) {
    auto& streets = corpus_.cas.financeAreas[static_cast<std::size_t>(ZipOf(corpus_.cas, zip))].streets;
    return streets[static_cast<std::size_t>(street)].locations[static_cast<std::size_t>(location)];
  }

  // Lists an expected address without looking at the streets, so its add-on and route must equal
  // those of the record it should meet.
  void Address(const std::string& line1, const std::string& line2, std::int32_t zip, std::int32_t addOn,
               const std::string& route, char type) {
    // A firm record is told by its name or by the ZIP+4 code: the firm's
    // address carries its ZIP+4.
    if (addOn < 0 || addOn > 9999) throw std::logic_error("street corpus: an add-on of more than four digits");
    // The firm at 300 MAIN ST gets "SPRINGFIELD IL 62704-3000", while other types end with the
    // five-digit ZIP Code.
    const std::string lastLine = type == 'F' ? LastLine(zip) + "-" + Digits(addOn, 4) : LastLine(zip);
    corpus_.addresses.push_back({line1, line2, lastLine, Digits(zip, 5), Digits(addOn, 4), route, type});
  }

  // A ZIP Code used in an address needs a case here as well as an entry in the City-State data, or
  // building the corpus throws.
  static std::string LastLine(std::int32_t zip) {
    switch (zip) {
      case 62704:
      case 62701:
        return "SPRINGFIELD IL " + Digits(zip, 5);
      case 53703:
        return "MADISON WI " + Digits(zip, 5);
      case 53202:
        return "MILWAUKEE WI " + Digits(zip, 5);
      default:
        throw std::logic_error("street corpus: no last line for the ZIP Code");
    }
  }

 private:
  StreetCorpus& corpus_;
};

void AddMainStreets(CorpusBuilder& b) {
  const std::int32_t apt = SampleSemanticId("APT");
  const std::int32_t ste = SampleSemanticId("STE");
  CasLocation mainSt = Location(62704, "", sample_ids::kStreet);
  mainSt.records.push_back(CorpusStreetRecord('S', "100", "198", 1, 1001, "C001"));
  CasPlus4Record odd = CorpusStreetRecord('S', "101", "199", 2, 1002, "C001");
  odd.flag8 = true;
  mainSt.records.push_back(odd);
  // Two records share number 200: the plain one answers "200 MAIN ST" with 2000, and the one with
  // apartments 1 to 20 answers "APT 5" with 2001.
  mainSt.records.push_back(CorpusStreetRecord('H', "200", "200", 0, 2000, "C002"));
  CasPlus4Record tower = CorpusStreetRecord('H', "200", "200", 0, 2001, "C002");
  tower.secondary = CasRange{"1", "20", 0};
  tower.secondaryCode = apt;
  mainSt.records.push_back(tower);
  // A unit range of letters without a designator code: units A to D at number 12. The corpus lists
  // no address for it.
  CasPlus4Record twelve = CorpusStreetRecord('H', "12", "12", 0, 2100, "C002");
  twelve.secondary = CasRange{"A", "D", 0};
  mainSt.records.push_back(twelve);
  // The firm record has both a name key and a suite range. Its address below gives suite 150,
  // within 100-199, and the ZIP+4, but not the name.
  CasPlus4Record firm = CorpusStreetRecord('F', "300", "300", 0, 3000, "C003");
  firm.nameKeys = CasKeys("ACME");
  firm.secondary = CasRange{"100", "199", 0};
  firm.secondaryCode = ste;
  mainSt.records.push_back(firm);
  // Same name and numbers as MAIN ST, so only the suffix separates 150 MAIN AVE (1101) from 150
  // MAIN ST (1001). N MAIN ST does the same with a directional and another ZIP Code.
  CasLocation mainAve = Location(62704, "", sample_ids::kAvenue);
  mainAve.records.push_back(CorpusStreetRecord('S', "100", "198", 1, 1101, "C004"));
  CasLocation northMain = Location(62701, "N", sample_ids::kStreet);
  northMain.records.push_back(CorpusStreetRecord('S', "100", "198", 1, 1201, "C005"));
  // MAIN ST must stay the first location, because the alias loop below attaches its links to
  // location 0 of this street.
  const int main = b.AddStreet(62704, "MAIN", {mainSt, mainAve, northMain});
  b.Address("150 MAIN ST", "", 62704, 1001, "C001", 'S');
  b.Address("151 MAIN ST", "", 62704, 1002, "C001", 'S');
  b.Address("200 MAIN ST", "", 62704, 2000, "C002", 'H');
  b.Address("200 MAIN ST APT 5", "", 62704, 2001, "C002", 'H');
  b.Address("300 MAIN ST STE 150", "", 62704, 3000, "C003", 'F');
  b.Address("150 MAIN AVE", "", 62704, 1101, "C004", 'S');
  b.Address("150 N MAIN ST", "", 62701, 1201, "C005", 'S');

  // One letter away from MAIN, but its numbers 500-598 meet none of MAIN's ranges, so a match on
  // the wrong name shows in the number.
  CasLocation maine = Location(62704, "", sample_ids::kStreet);
  maine.records.push_back(CorpusStreetRecord('S', "500", "598", 1, 1301, "C006"));
  b.AddStreet(62704, "MAINE", {maine});
  b.Address("550 MAINE ST", "", 62704, 1301, "C006", 'S');

  // The aliases of MAIN ST 100-199, kinds 1 to 6; BIRCH's record carries no
  // street words (the alias location's own name stands for the base).
  const std::array<std::string_view, 6> aliasNames = {"ELM", "CEDAR", "BIRCH", "PINE", "ASH", "WILLOW"};
  // Kinds count from 1, hence kind - 1 for the name: ELM is kind 1 and WILLOW kind 6. Alias
  // locations have no records of their own, and no corpus address uses them.
  for (std::size_t kind = 1; kind <= aliasNames.size(); ++kind) {
    CasLocation alias = Location(62704, "", sample_ids::kStreet);
    alias.type = static_cast<std::int32_t>(kind);
    CasAlias a;
    a.target = CasLocationRef{-1, main, 0, 1};
    a.streetWords = kind == 3 ? "" : "MAIN";
    a.range = CasRange{"100", "199", 0};
    alias.aliases.push_back(a);
    // The alias street goes in first because the link back from MAIN ST needs its index.
    // LocationAt is called anew in each round, since AddStreet may have moved the streets.
    const int street = b.AddStreet(62704, std::string(aliasNames[kind - 1]), {alias});
    b.LocationAt(62704, main, 0).aliasLocations.push_back(CasLocationRef{-1, street, 0, 1});
  }
}

void AddOtherStreets(CorpusBuilder& b) {
  CasLocation oak = Location(62704, "N", sample_ids::kAvenue);
  oak.records.push_back(CorpusStreetRecord('S', "1", "99", 0, 1401, "C007"));
  b.AddStreet(62704, "OAK", {oak});
  b.Address("10 N OAK AVE", "", 62704, 1401, "C007", 'S');

  // Shares its first word with OAK above, and both cover number 10, so the full name has to decide
  // between 1401 and 1501.
  CasLocation mill = Location(62704, "", sample_ids::kRoad);
  mill.records.push_back(CorpusStreetRecord('S', "1", "99", 0, 1501, "C007"));
  b.AddStreet(62704, "OAK MILL", {mill});
  b.Address("10 OAK MILL RD", "", 62704, 1501, "C007", 'S');

  // The 66 belongs to the street name and there is no suffix, so the location has -1 instead of a
  // suffix id.
  CasLocation highway = Location(62704, "", -1);
  highway.records.push_back(CorpusStreetRecord('S', "1000", "1998", 1, 1601, "R001"));
  b.AddStreet(62704, "COUNTY HIGHWAY 66", {highway});
  b.Address("1000 COUNTY HIGHWAY 66", "", 62704, 1601, "R001", 'S');

  // The name itself starts with digits: in "10 12TH ST" only the 10 is the house number.
  CasLocation twelfth = Location(62704, "", sample_ids::kStreet);
  twelfth.records.push_back(CorpusStreetRecord('S', "1", "99", 0, 1701, "C008"));
  b.AddStreet(62704, "12TH", {twelfth});
  b.Address("10 12TH ST", "", 62704, 1701, "C008", 'S');

  CasLocation boxes = Location(62701, "", -1);
  CasPlus4Record box = CorpusStreetRecord('P', "1", "99", 0, 4001, "B001");
  // Boxes 1-99 and add-ons 4001-4099 are both 99 long, which gives each box an add-on of its own.
  box.addOnHigh = 4099;
  boxes.records.push_back(box);
  b.AddStreet(62701, "PO BOX", {boxes});
  // A box range narrows its add-on range to the box's own offset: box 45 of
  // boxes 1-99 with add-ons 4001-4099 takes 4045.
  b.Address("PO BOX 45", "", 62701, 4045, "B001", 'P');

  // The route number is part of the street name, and the record's range counts boxes: box 17 falls
  // in 1-200. Its add-on is the same for every box.
  CasLocation route = Location(62701, "", -1);
  route.records.push_back(CorpusStreetRecord('R', "1", "200", 0, 5001, "R002"));
  b.AddStreet(62701, "RR 2", {route});
  b.Address("RR 2 BOX 17", "", 62701, 5001, "R002", 'R');

  CasLocation general = Location(62701, "", -1);
  // Filled by hand because this record has no number range. No address is listed for it.
  CasPlus4Record g;
  g.type = 'G';
  g.addOnLow = 9998;
  g.carrierRoute = "G001";
  general.records.push_back(g);
  b.AddStreet(62701, "GENERAL DELIVERY", {general});

  CasLocation state = Location(53703, "", sample_ids::kStreet);
  state.records.push_back(CorpusStreetRecord('S', "100", "198", 1, 2201, "C010"));
  // A second record without a number range, beside the even range 100-198. The address at 120
  // expects the street's 2201, not this record's 2299.
  CasPlus4Record building;
  building.type = 'H';
  building.addOnLow = 2299;
  building.carrierRoute = "C010";
  state.records.push_back(building);
  b.AddStreet(53703, "STATE", {state});
  b.Address("120 STATE ST", "", 53703, 2201, "C010", 'S');
  CasLocation washington = Location(53703, "E", sample_ids::kAvenue);
  washington.records.push_back(CorpusStreetRecord('S', "1", "99", 0, 2301, "C011"));
  b.AddStreet(53703, "WASHINGTON", {washington});
  b.Address("12 E WASHINGTON AVE", "", 53703, 2301, "C011", 'S');

  CasLocation lake = Location(53202, "", sample_ids::kDrive);
  lake.highBit = true;
  lake.records.push_back(CorpusStreetRecord('S', "1", "999", 0, 2401, "C012"));
  b.AddStreet(53202, "LAKE", {lake});
  b.Address("700 LAKE DR", "", 53202, 2401, "C012", 'S');
  CasLocation water = Location(53202, "", sample_ids::kStreet);
  water.records.push_back(CorpusStreetRecord('S', "1", "999", 0, 2501, "C012"));
  b.AddStreet(53202, "WATER", {water});

  CasLocation dalton = Location(62704, "", sample_ids::kStreet);
  dalton.records.push_back(CorpusStreetRecord('S', "100", "198", 1, 1801, "C009"));
  b.AddStreet(62704, "DALTON", {dalton});
  b.Address("150 DALTON ST", "", 62704, 1801, "C009", 'S');
}

// Each slot is a pair of add-ons, one for the even and one for the odd side, so 2000 slots fill
// the 4000 numbers from 6000 to 9999.
constexpr std::size_t kGeneratedAddOnSlots = 2000;

// A high-rise at 120 with apartments 1 to 20 on the street, the n-th of its
// ZIP Code: add-on 5100 + n (at most 900 per ZIP Code); the corpus names one
// apartment.
void AddGeneratedHighRise(CorpusBuilder& b, CasLocation& location, std::size_t i, std::size_t n,
                          const std::string& street, const std::string& route) {
  // Static, so the dictionary is searched once and not for each high-rise.
  static const std::int32_t apt = SampleSemanticId("APT");
  // The limit keeps these add-ons below the street pairs: the 900th high-rise has n = 899 and
  // takes 5999, and the pairs begin at 6000.
  if (n >= 900) throw std::logic_error("street corpus: more than 900 high-rises in one ZIP Code");
  const auto addOn = static_cast<std::int32_t>(5100 + n);
  CasPlus4Record tower = CorpusStreetRecord('H', "120", "120", 0, addOn, route);
  tower.secondary = CasRange{"1", "20", 0};
  tower.secondaryCode = apt;
  location.records.push_back(tower);
  // The apartment stays within the tower's range 1 to 20, since i % 20 is at most 19. Street 37
  // names apartment 18.
  b.Address("120 " + street + " APT " + std::to_string(1 + i % 20), "", location.zip, addOn, route, 'H');
}

// Everything follows from the index i, with no random choice, so equal arguments give equal
// streets. Pass 0 for highRiseEvery to get no high-rises.
void AddGeneratedStreets(CorpusBuilder& b, std::size_t count, std::size_t highRiseEvery) {
  const std::array<std::int32_t, 2> zips = {62704, 53703};
  // Counted per ZIP Code, in the order of zips. An even highRiseEvery puts all of them in 62704:
  // with 2, street 1800 would be the 901st there and throws.
  std::array<std::size_t, 2> highRises = {0, 0};
  for (std::size_t i = 0; i < count; ++i) {
    // 24 by 12 words give 288 two-word names. Street 0 is ASPEN HOLLOW, street 24 ASPEN RIDGE, and
    // street 288 starts over with a third word as ASPEN HOLLOW BEECH.
    const std::size_t pairs = kFirstWords.size() * kSecondWords.size();
    std::string name = std::string(kFirstWords[i % kFirstWords.size()]) + " " +
                       std::string(kSecondWords[(i / kFirstWords.size()) % kSecondWords.size()]);
    if (i >= pairs) name += " " + std::string(kFirstWords[(i / pairs) % kFirstWords.size()]);
    const SuffixWord& suffix = kSuffixes[i % kSuffixes.size()];
    // Every third street has a directional: street 0 gets N, street 3 SE and street 6 W.
    const std::string predir = i % 3 == 0 ? std::string(kDirectionals[i % kDirectionals.size()]) : std::string();
    const std::int32_t zip = zips[i % zips.size()];
    CasLocation l = Location(zip, predir, suffix.id);
    // Add-on pairs from 6000 to 9999: the first 2,000 streets take every
    // other pair of their ZIP Code, the next 2,000 the pairs left between.
    const std::size_t slot = (i % kGeneratedAddOnSlots) ^ (i / kGeneratedAddOnSlots % 2);
    const auto addOn = static_cast<std::int32_t>(6000 + slot * 2);
    // Runs from C100 to C899, so a generated route has three digits and stays clear of the
    // hand-written C001 to C012.
    const std::string route = "C" + Digits(static_cast<std::int32_t>(100 + i % 800), 3);
    l.records.push_back(CorpusStreetRecord('S', "100", "198", 1, addOn, route));
    l.records.push_back(CorpusStreetRecord('S', "101", "199", 2, addOn + 1, route));
    const std::string street = (predir.empty() ? "" : predir + " ") + name + " " + std::string(suffix.abbreviation);
    b.Address("110 " + street, "", zip, addOn, route, 'S');
    b.Address("111 " + street, "", zip, addOn + 1, route, 'S');
    // Must come before AddStreet, which takes a copy of the location; a tower added later would
    // not reach the corpus.
    if (highRiseEvery != 0 && i % highRiseEvery == 0) {
      AddGeneratedHighRise(b, l, i, highRises[i % zips.size()]++, street, route);
    }
    b.AddStreet(zip, name, {l});
  }
}

}  // namespace

std::int32_t SampleSemanticId(const std::string& word) {
  // Built on the first call and shared by later ones.
  static const CasStringTable table = SampleDictionary();
  // Entries after index 2582 are not searched. The first entry with the word as one of its forms
  // wins, and an unknown word gives -1.
  for (std::size_t i = 0; i < table.semanticEntries.size() && i <= 2582; ++i) {
    for (const CasSemanticForm& form : table.semanticEntries[i].forms) {
      if (form.word == word) return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

CasPlus4Record StreetCorpusRecord(char type, const std::string& low, const std::string& high, unsigned oddEven,
                                  std::int32_t addOn, const std::string& route) {
  return CorpusStreetRecord(type, low, high, oddEven, addOn, route);
}

void AddCorpusStreet(StreetCorpus& corpus, const std::string& name, std::vector<CasLocation> locations) {
  // The list must not be empty, as its first location's ZIP Code chooses the finance area. No
  // address is added to the corpus.
  const std::int32_t zip = locations.front().zip;
  CorpusBuilder(corpus).AddStreet(zip, name, std::move(locations));
}

StreetCorpus BuildStreetCorpus(std::size_t streets, std::size_t highRiseEvery) {
  StreetCorpus corpus;
  corpus.cas = SampleCityStateCas();
  for (CasZipCode& zip : corpus.cas.zipCodes) {
    if (zip.zip == 53202) zip.kind = 3;
  }
  // Spellings the street-name variants try.
  for (const char* word : {"BROOKE", "BROOKY", "HILL", "TWELVETH"}) corpus.cas.strings.words.push_back(word);
  CorpusBuilder builder(corpus);
  // The hand-written streets go first, so their indexes stay the same however many streets are
  // generated. A count of 0 gives just them.
  AddMainStreets(builder);
  AddOtherStreets(builder);
  AddGeneratedStreets(builder, streets, highRiseEvery);
  return corpus;
}

}  // namespace testkit
