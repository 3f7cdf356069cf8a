// The seeded sample generator: cities, ZIP Codes and delivery ranges of
// every kind, then inquiries drawn from them with their answers.
#include "testing/sample_data.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "testing/sample_states.h"

namespace testkit {

namespace {

// splitmix64: the same numbers on every platform and library.
class SampleRandom {
 public:
  // Everything drawn follows from the seed and the number of draws made so far. Adding, removing
  // or reordering a draw anywhere shifts every later value of that generator, and with it the
  // names, routes and inquiries that come after.
  explicit SampleRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. A count of zero or less gives 0 without using up a draw, so the later values
  // do not move.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  template <std::size_t N>
  std::string_view Pick(const std::array<std::string_view, N>& list) {
    // Takes one draw. The view returned points at the characters of the literal and not at the
    // array, which is why NewStreet may pass a temporary array.
    return list[static_cast<std::size_t>(Below(static_cast<int>(N)))];
  }

 private:
  std::uint64_t state_;
};

// Street-name parts. No ordinary name starts with C, G, J, K, Q, S, X or Z,
// so that the not-found names (X, Z, Q) share no first sound with them; no
// street name holds a Q, an X or a Z at all, which the not-found endings
// below are made of.
constexpr std::array<std::string_view, 48> kSampleStreetFirst = {
    "OAK",    "MAPLE",  "ELM",   "BIRCH",   "WILLOW",  "ASPEN",  "LINDEN", "HAWTHORN", "POPLAR", "TAMARACK",
    "HICKORY", "WALNUT", "LAUREL", "MAGNOLIA", "BEECH",  "ALDER",  "LARCH",  "HOLLY",    "IVY",    "MULBERRY",
    "PEACH",  "PLUM",   "APPLE", "ORCHARD", "MEADOW",  "RIVER",  "BROOK",  "FERN",     "HERON",  "ROBIN",
    "WREN",   "FALCON", "EAGLE", "HAWK",    "OTTER",   "BEAVER", "BADGER", "MARBLE",   "AMBER",  "IRON",
    "TIMBER", "HARBOR", "LAKE",  "BAY",     "MILL",    "FARM",   "DOVE",   "LARK"};
// Joined to a first part with nothing between, so OAK and WOOD give OAKWOOD. The two lists make 48
// x 22 = 1056 combinations for a city before keys are compared.
constexpr std::array<std::string_view, 22> kSampleStreetSecond = {
    "WOOD", "MONT", "FIELD", "DALE",  "VIEW", "RIDGE", "HURST", "TON",  "BROOK", "LEY",  "WORTH",
    "FORD", "MOOR", "LAND",  "HAVEN", "CREST", "BURY", "MERE",  "WICK", "HOLM",  "DEN",  "TREE"};

// Street names that are also street suffixes, for the streets with both
// directionals.
constexpr std::array<std::string_view, 8> kSampleSuffixWordNames = {"CENTER", "RIVER", "PARK",   "MEADOW",
                                                                   "CREEK",  "GROVE", "SPRING", "VALLEY"};
constexpr std::array<std::string_view, 6> kSampleMissingFirst = {"XAN", "ZOR", "QUIL", "XEN", "ZAB", "QUOR"};
// Endings of the not-found names. Names are compared from their end, so an
// ending of letters no street holds keeps a not-found name from scoring as a
// near spelling of a street that shares its first part's letters.
constexpr std::array<std::string_view, 6> kSampleMissingSecond = {"QZXQ", "XQZX", "ZXQZ", "QXZQ", "ZQXZ", "XZQX"};
constexpr std::array<std::string_view, 20> kSampleCityFirst = {
    "ASH",  "BELL", "BRIAR", "DEER",  "ELM", "FAIR",  "FOX",   "GREEN", "HAR",  "LAKE",
    "MAPLE", "MILL", "OAK",  "PINE", "RED", "ROCK", "STONE", "WEST", "WHITE", "WIND"};
constexpr std::array<std::string_view, 12> kSampleCitySecond = {"FIELD", "VILLE", "TON",  "BURG", "FORD",   "DALE",
                                                                "PORT",  "WOOD",  "MONT", "HAVEN", "BRIDGE", "LAND"};
constexpr std::array<std::string_view, 10> kSampleSpanishWords = {"ROSALES", "LUNA",   "SOLEDAD", "PALMERAS", "CEIBA",
                                                                  "TULIPAN", "AMAPOLA", "CAOBA",  "GARDENIA", "MIRAMAR"};
// With the ten Spanish words these make 40 urbanization names, and one key set serves the whole
// sample. A larger sample gets its further names from SyllableName.
constexpr std::array<std::string_view, 4> kSampleUrbanizationFirst = {"VILLA", "PARQUE", "JARDINES", "COLINAS"};
constexpr std::array<std::string_view, 10> kSampleFirmFirst = {"ACME",  "APEX",  "SUMMIT", "PIONEER", "BEACON",
                                                               "ATLAS", "ORION", "VERTEX", "NOBLE",   "UNITY"};
constexpr std::array<std::string_view, 10> kSampleFirmSecond = {"SUPPLY", "TOOLS",   "BAKERY", "PRINTING", "LABS",
                                                                "FOODS",  "METALS",  "PLASTICS", "TEXTILES", "OPTICS"};

// A word as the model stores it and as an inquiry may spell it out. WAY has the same text in both,
// so spelling it out changes nothing.
struct SampleWordForm {
  std::string_view shortForm;
  std::string_view longForm;
};
constexpr std::array<SampleWordForm, 11> kSampleSuffixes = {{{"ST", "STREET"},
                                                            {"AVE", "AVENUE"},
                                                            {"RD", "ROAD"},
                                                            {"DR", "DRIVE"},
                                                            {"LN", "LANE"},
                                                            {"CT", "COURT"},
                                                            {"PL", "PLACE"},
                                                            {"BLVD", "BOULEVARD"},
                                                            {"WAY", "WAY"},
                                                            {"CIR", "CIRCLE"},
                                                            {"TER", "TERRACE"}}};
constexpr std::array<SampleWordForm, 4> kSampleDirections = {
    {{"N", "NORTH"}, {"E", "EAST"}, {"S", "SOUTH"}, {"W", "WEST"}}};

// The ZIP Codes a state's cities take: from the state's first ZIP Code
// (sample_states.h) to last.
struct SampleStateRange {
  std::string_view state;
  std::uint32_t first;
  std::uint32_t last;
};

// Both ends are part of the range: NewZip still gives out the ZIP Code equal to last.
SampleStateRange SampleStateRangeOf(std::string_view state, std::uint32_t last) {
  return {state, SampleStateOf(state).firstZip, last};
}

// The states of the ordinary cities, in turn, with the last ZIP Code of
// each; other states (every state asks for them) take a hundred ZIP Codes.
struct SampleStateEnd {
  std::string_view state;
  std::uint32_t last;
};
// The order matters, because StateOf takes the row at index modulo 6: cities 0 and 6 are both in
// IL. Moving a row puts the cities in other states.
constexpr std::array<SampleStateEnd, 6> kSampleStates = {
    {{"IL", 62999}, {"OH", 45999}, {"TX", 79999}, {"PA", 19699}, {"GA", 31999}, {"WA", 99499}}};
// A number below 10000 here stands for a ZIP Code with leading zeros; SampleZipText writes 988 as
// 00988.
constexpr SampleStateEnd kSamplePuertoRico = {"PR", 988};
constexpr SampleStateEnd kSampleMilitary = {"AE", 9499};
constexpr std::uint32_t kSampleOtherStateZips = 100;

SampleStateRange SampleStateRangeOf(const SampleStateEnd& end) { return SampleStateRangeOf(end.state, end.last); }

// The range of any state: its row above, else a hundred ZIP Codes.
SampleStateRange SampleStateRangeOf(std::string_view state) {
  // The rows for Puerto Rico and the military are not in this table, so asking for them by code
  // would give only a hundred ZIP Codes. Their builders pass the row itself to the overload above.
  for (const SampleStateEnd& end : kSampleStates) {
    if (end.state == state) return SampleStateRangeOf(end);
  }
  return SampleStateRangeOf(state, SampleStateOf(state).firstZip + kSampleOtherStateZips - 1);
}

// Suffixes are looked up before directions, and a word in neither table comes back as it is. That
// covers the empty parts of a street, which StreetLine passes here without a test.
std::string SampleLongForm(std::string_view shortForm) {
  for (const SampleWordForm& s : kSampleSuffixes) {
    if (s.shortForm == shortForm) return std::string(s.longForm);
  }
  for (const SampleWordForm& d : kSampleDirections) {
    if (d.shortForm == shortForm) return std::string(d.longForm);
  }
  return std::string(shortForm);
}

// Keeps the first character of each word and lowers the capitals after it: "123 NORTH OAKWOOD"
// becomes "123 North Oakwood". A digit counts as a first character too, so "1ST" becomes "1st".
std::string SampleMixedCase(const std::string& text) {
  std::string out = text;
  bool first = true;
  for (char& c : out) {
    if (c == ' ') {
      first = true;
    } else {
      if (!first && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      first = false;
    }
  }
  return out;
}

// 1ST, 2ND, 3RD, 4TH ... 11TH, 12TH, 13TH ... 21ST.
std::string SampleOrdinal(int n) {
  // The last two digits decide first, since 11, 12 and 13 take TH in every hundred: 112 gives 12
  // and so 112TH, while 121 gives 21 and falls through to 121ST.
  const int tens = n % 100;
  const char* ending = "TH";
  if (tens < 11 || tens > 13) {
    if (n % 10 == 1) ending = "ST";
    if (n % 10 == 2) ending = "ND";
    if (n % 10 == 3) ending = "RD";
  }
  return std::to_string(n) + ending;
}

std::string SampleZipText(std::uint32_t zip) {
  char text[8];
  std::snprintf(text, sizeof text, "%05u", static_cast<unsigned>(zip));
  return text;
}

// A letter and three digits, such as C007 for 'C' and 7. The remainder keeps the number to three
// digits; Routes refuses numbers above 999, so there it changes nothing.
std::string SampleRouteText(char letter, int number) {
  char text[8];
  std::snprintf(text, sizeof text, "%c%03d", letter, number % 1000);
  return text;
}

// A street of one ZIP Code and where its ranges lie in the model.
struct SampleStreet {
  std::uint32_t zip = 0;
  std::string preDir, name, suffix, postDir;
  std::string carrierRoute;
  std::size_t firstRange = 0;  // odd range of block 1, then even, then block 2 ...
  int blocks = 0;
};

// One range a floor, lying together from firstRange: floor f is at firstRange + f - 1.
struct SampleBuilding {
  std::size_t street = 0;  // index into the ordinary streets
  int number = 0;
  std::size_t firstRange = 0;
  int floors = 0;
};

struct SampleRoutePair {
  std::size_t firstRange = 0;  // two ranges
};

// The range index points into the model's ranges and the street index into the ordinary streets.
// FeatureInquiries needs both, as the range gives the answer and the street gives the written
// line.
struct SampleFeature {
  std::size_t range = 0;  // the feature's range (firm, alias, ...)
  std::size_t street = 0;
};

// The same street name stands twice in one ZIP Code, once in each urbanization, so only the
// urbanization tells the two sets of ranges apart. Index u of both arrays means the same
// urbanization.
struct SamplePuertoRico {
  std::size_t firstRange[2] = {0, 0};  // one street per urbanization
  int urbanization[2] = {0, 0};
  int blocks = 0;
};

struct SampleMove {
  std::size_t fromStreet = 0;  // index into moved streets
  std::size_t toStreet = 0;
};

class SampleBuilder {
 public:
  // The description is held by reference, so it must outlive the builder. GenerateSample meets
  // this by building within a single expression.
  explicit SampleBuilder(const SampleDescription& d) : d_(d), rng_(d.seed), model_{} { model_.description = d; }

  // The order of the steps is part of the result. The ordinary cities come first because later
  // steps use their ZIP Codes and streets; the Arizona pairs come after every step that takes ZIP
  // Codes from a state's counter; FinishZips needs the complete list of ZIP Codes, and the
  // inquiries need its rebuilt index. The model is moved out at the end, so a builder serves for
  // one call.
  SampleModel Build() {
    Check();
    model_.ranges.reserve(EstimatedRanges());
    OrdinaryCities();
    EveryStateCities();
    Buildings();
    Firms();
    Aliases();
    BoxesAndRoutes();
    Military();
    PuertoRico();
    UniqueZips();
    ZipMoves();
    SharedStreets();
    NumberedStreets();
    BothDirectionalStreets();
    AbbreviatedCityPairs();
    FinishZips();
    Inquiries();
    return std::move(model_);
  }

 private:
  // Runs before anything is built, so that the later steps can divide by the number of cities,
  // streets or ordinary ZIP Codes and index their lists without tests of their own. Limits that
  // depend on how the sample fills up, such as add-ons and street blocks, are tested where they
  // are used up.
  void Check() const {
    const int counts[] = {d_.cities,       d_.zipsPerCity,      d_.streetsPerZip,     d_.blocksPerStreet,
                          d_.highRises,    d_.floorsPerHighRise, d_.firms,            d_.poBoxRuns,
                          d_.ruralRoutes,  d_.highwayContracts, d_.generalDeliveries, d_.militaryBoxes,
                          d_.puertoRicoStreets, d_.uniqueZips,  d_.aliases,           d_.zipMoves,
                          d_.sharedStreets, d_.sharedStreetZips, d_.inquiriesPerKind, d_.numberedStreets,
                          d_.bothDirectionalStreets, d_.abbreviatedCityPairs};
    for (int c : counts) {
      if (c < 0) throw std::invalid_argument("sample description: a negative count");
    }
    // The highest house number is then 100 x 90 + 99 = 9099, which has four digits.
    if (d_.blocksPerStreet > 90) throw std::invalid_argument("sample description: at most 90 blocks a street");
    // The top floor's units are then 9901 to 9920, again four digits.
    if (d_.floorsPerHighRise > 99) throw std::invalid_argument("sample description: at most 99 floors");
    const bool needsStreets = d_.highRises + d_.firms + d_.aliases > 0;
    if (needsStreets && (d_.cities == 0 || d_.zipsPerCity == 0 || d_.streetsPerZip == 0 || d_.blocksPerStreet == 0)) {
      throw std::invalid_argument("sample description: high-rises, firms and aliases need ordinary streets");
    }
    const bool needsZips = d_.poBoxRuns + d_.ruralRoutes + d_.highwayContracts + d_.generalDeliveries + d_.uniqueZips > 0;
    if (needsZips && (d_.cities == 0 || d_.zipsPerCity == 0)) {
      throw std::invalid_argument("sample description: boxes, routes and unique ZIP Codes need ordinary ZIP Codes");
    }
    // ZipMoves sends a street from city i to city i + 1, counted round. With one city both would
    // be the same, and the street would move to its own ZIP Code.
    if (d_.zipMoves > 0 && (d_.cities < 2 || d_.zipsPerCity == 0 || d_.blocksPerStreet == 0)) {
      throw std::invalid_argument("sample description: a ZIP move needs two cities with streets");
    }
    if (d_.sharedStreets > 0 && (d_.sharedStreetZips < 2 || d_.blocksPerStreet == 0)) {
      throw std::invalid_argument("sample description: shared streets need two ZIP Codes and a block");
    }
    if (d_.abbreviatedCityPairs > 4 || (d_.abbreviatedCityPairs > 0 && d_.blocksPerStreet == 0)) {
      throw std::invalid_argument("sample description: at most four city pairs, each with a block");
    }
    // Street b uses ordinary ZIP Codes b x zipsPerCity and the one after it, and name b of the
    // list. So each street needs a city of its own, two ZIP Codes in it and a name that is left.
    if (d_.bothDirectionalStreets > 0 &&
        (d_.zipsPerCity < 2 || d_.blocksPerStreet == 0 || d_.bothDirectionalStreets > d_.cities ||
         d_.bothDirectionalStreets > static_cast<int>(kSampleSuffixWordNames.size()))) {
      throw std::invalid_argument(
          "sample description: streets with both directionals need a city of two ZIP Codes each and a block");
    }
  }

  // Only a size for reserve, counted in 64 bits because the products can pass the range of int,
  // and capped at 2^24. Numbered streets, streets with both directionals and the cities of every
  // state are not in the sum; the vector grows past the reserve as it must. No reference into the
  // ranges may therefore be kept across a push_back.
  std::size_t EstimatedRanges() const {
    const std::int64_t sides = 2 * static_cast<std::int64_t>(d_.blocksPerStreet);
    const std::int64_t n =
        static_cast<std::int64_t>(d_.cities) * d_.zipsPerCity * d_.streetsPerZip * sides +
        static_cast<std::int64_t>(d_.highRises) * d_.floorsPerHighRise + d_.firms + d_.aliases + d_.poBoxRuns +
        2 * (static_cast<std::int64_t>(d_.ruralRoutes) + d_.highwayContracts + d_.militaryBoxes) + d_.generalDeliveries +
        static_cast<std::int64_t>(d_.puertoRicoStreets) * 4 * std::max(1, d_.blocksPerStreet) + d_.uniqueZips +
        static_cast<std::int64_t>(d_.zipMoves) * 2 * sides + static_cast<std::int64_t>(d_.sharedStreets) * d_.sharedStreetZips * sides +
        static_cast<std::int64_t>(d_.abbreviatedCityPairs) * 2 * sides;
    return static_cast<std::size_t>(std::min<std::int64_t>(n, 1 << 24));
  }

  // --- names ---------------------------------------------------------------

  // A name of the two lists whose key the set does not hold yet; once the
  // lists run thin, a name of syllables (its consonants give five sound
  // codes of their own, so their space is wide).
  template <std::size_t A, std::size_t B>
  std::string UniqueName(const std::array<std::string_view, A>& first, const std::array<std::string_view, B>& second,
                         std::unordered_set<std::uint32_t>& keys, const char* joint) {
    // The first 40 tries draw from the lists and the other 360 build syllables. A refused try has
    // still used its draws, so a fuller key set changes what is drawn afterwards.
    for (int attempt = 0; attempt < 400; ++attempt) {
      std::string name = attempt < 40 ? std::string(rng_.Pick(first)) + joint + std::string(rng_.Pick(second))
                                      : SyllableName();
      // The insert is test and registration in one. Two names spelled differently but with the
      // same key count as duplicates, so the names in a set differ by key and not only by
      // spelling.
      if (keys.insert(SampleNameKey(name)).second) return name;
    }
    throw std::invalid_argument("sample description: too many names for one city");
  }

  // One first letter and five pairs of vowel and consonant, eleven letters in all, for example
  // BADELIMORUT. The letter lists keep the rules stated at the street-name parts: no first letter
  // from the excluded ones, and no Q, X or Z inside.
  std::string SyllableName() {
    static constexpr std::string_view kFirst = "BDFHLMNPRTVW";
    static constexpr std::string_view kInner = "BDFJKLMRTV";
    static constexpr std::string_view kVowels = "AEIOU";
    std::string name(1, kFirst[static_cast<std::size_t>(rng_.Below(static_cast<int>(kFirst.size())))]);
    for (int i = 0; i < 5; ++i) {
      name.push_back(kVowels[static_cast<std::size_t>(rng_.Below(static_cast<int>(kVowels.size())))]);
      name.push_back(kInner[static_cast<std::size_t>(rng_.Below(static_cast<int>(kInner.size())))]);
    }
    return name;
  }

  // A name no street of the sample holds or comes near: its first letter
  // (X, Z or Q) starts no street name, so its key is no street's key either.
  std::string MissingName() {
    std::string name(rng_.Pick(kSampleMissingFirst));
    return name.append(rng_.Pick(kSampleMissingSecond));
  }

  // Keys are kept for each city: a name may come back in another city, but this function does not
  // give one city the same key twice, even in different ZIP Codes.
  std::string StreetName(int city) { return UniqueName(kSampleStreetFirst, kSampleStreetSecond, streetKeys_[city], ""); }

  // A street name new to both cities.
  std::string MoveName(int from, int to) {
    // StreetName has already entered the name for the receiving city; the insert tests the other
    // one. A name refused there stays taken in the receiving city. The loop ends because
    // UniqueName throws once its tries run out.
    for (;;) {
      const std::string name = StreetName(to);
      if (streetKeys_[from].insert(SampleNameKey(name)).second) return name;
    }
  }

  // --- cities and ZIP Codes -------------------------------------------------

  int NewCity(const std::string& name, std::string_view state, bool military) {
    SampleCity c;
    c.name = name;
    c.state = std::string(state);
    c.finance = 100001 + 7 * static_cast<std::uint32_t>(model_.cities.size());
    c.military = military;
    model_.cities.push_back(c);
    return static_cast<int>(model_.cities.size()) - 1;
  }

  // One counter a state, shared by all steps, so unique ZIP Codes and shared streets go on where
  // the ordinary cities stopped. Zero means that nothing was taken yet.
  std::uint32_t NewZip(int city, const SampleStateRange& range, SampleZipClass zipClass) {
    std::uint32_t& next = nextZip_[std::string(range.state)];
    if (next == 0) next = range.first;
    if (next > range.last) throw std::invalid_argument("sample description: more ZIP Codes than a state holds");
    return AddZip(city, next++, zipClass);
  }

  // Enters a given ZIP Code without touching the state's counter, so a direct caller must choose
  // one the counter has not reached. The position stored in zipIndex_ holds until FinishZips sorts
  // the list.
  std::uint32_t AddZip(int city, std::uint32_t zip, SampleZipClass zipClass) {
    model_.cities[static_cast<std::size_t>(city)].zips.push_back(zip);
    SampleZip z;
    z.zip = zip;
    z.city = city;
    z.zipClass = zipClass;
    zipIndex_[zip] = model_.zips.size();
    model_.zips.push_back(z);
    return zip;
  }

  // Returns the first of a run of count add-ons and moves the counter past it. A fresh ZIP Code
  // asked for 100 returns 1 and goes on at 101. Numbering starts at 1, and a counter of 10000 is
  // still accepted because the last add-on given is then 9999.
  int NextAddon(std::uint32_t zip, int count = 1) {
    int& next = nextAddon_[zip];
    if (next == 0) next = 1;
    const int addon = next;
    next += count;
    if (next > 10000) throw std::invalid_argument("sample description: more add-ons than a ZIP Code holds");
    return addon;
  }

  SampleStateRange StateOf(int index) const {
    return SampleStateRangeOf(kSampleStates[static_cast<std::size_t>(index) % kSampleStates.size()]);
  }

  std::string CityName(std::string_view state) {
    return UniqueName(kSampleCityFirst, kSampleCitySecond, cityKeys_[std::string(state)], "");
  }

  // --- streets --------------------------------------------------------------

  SampleStreet NewStreet(std::uint32_t zip, const std::string& name) {
    SampleStreet s;
    s.zip = zip;
    s.name = name;
    s.suffix = std::string(kSampleSuffixes[static_cast<std::size_t>(rng_.Below(static_cast<int>(kSampleSuffixes.size())))].shortForm);
    const int dirs = rng_.Below(6);
    if (dirs == 0) s.preDir = std::string(rng_.Pick(std::array<std::string_view, 4>{"N", "E", "S", "W"}));
    if (dirs == 1) s.postDir = std::string(rng_.Pick(std::array<std::string_view, 4>{"N", "E", "S", "W"}));
    s.carrierRoute = SampleRouteText('C', 1 + rng_.Below(60));
    return s;
  }

  // Also the starting point for high-rise, firm and unique ranges, which then change kind, numbers
  // or parity. Parity is 1 for odd, 2 for even and 3 for both.
  SampleRange StreetRange(const SampleStreet& s, int low, int high, int parity, int addon) {
    SampleRange r;
    r.kind = SampleKind::kStreet;
    r.zip = s.zip;
    r.preDir = s.preDir;
    r.name = s.name;
    r.suffix = s.suffix;
    r.postDir = s.postDir;
    r.primaryLow = std::to_string(low);
    r.primaryHigh = std::to_string(high);
    r.parity = parity;
    r.addon = addon;
    r.carrierRoute = s.carrierRoute;
    return r;
  }

  // Blocks 1.. of the street: odd range 100b+1 to 100b+99, even 100b to
  // 100b+98, each with an add-on of its own.
  void AddBlocks(SampleStreet& s, int blocks, int urbanization = -1, std::uint32_t movedTo = 0) {
    s.firstRange = model_.ranges.size();
    s.blocks = blocks;
    for (int b = 1; b <= blocks; ++b) {
      for (int parity : {1, 2}) {
        const int low = 100 * b + (parity == 1 ? 1 : 0);
        SampleRange r = StreetRange(s, low, low + 98, parity, NextAddon(s.zip));
        r.urbanization = urbanization;
        r.movedTo = movedTo;
        model_.ranges.push_back(std::move(r));
      }
    }
  }

  // Streets are stored ZIP Code by ZIP Code, streetsPerZip of them each, in the order of
  // ordinaryZips_. Site computes street positions from this layout, and EveryStateCities keeps it.
  void OrdinaryCities() {
    for (int c = 0; c < d_.cities; ++c) {
      const SampleStateRange state = StateOf(c);
      const int city = NewCity(CityName(state.state), state.state, false);
      for (int z = 0; z < d_.zipsPerCity; ++z) {
        const std::uint32_t zip = NewZip(city, state, SampleZipClass::kStandard);
        ordinaryZips_.push_back(zip);
        for (int s = 0; s < d_.streetsPerZip; ++s) {
          SampleStreet street = NewStreet(zip, StreetName(city));
          AddBlocks(street, d_.blocksPerStreet);
          streets_.push_back(street);
        }
      }
    }
  }

  // Asked for, a city of one ZIP Code in every state, district and territory
  // that no ordinary city is in, but Puerto Rico and the military codes,
  // with the streets of an ordinary ZIP Code; its ZIP Code is one of the
  // ordinary ones.
  void EveryStateCities() {
    if (!d_.everyState) return;
    std::set<std::string_view> taken = {"PR", "AA", "AE", "AP"};
    // The states repeat after the table's six rows, so looking at more cities than that would add
    // nothing.
    for (int c = 0; c < d_.cities && c < static_cast<int>(kSampleStates.size()); ++c) taken.insert(StateOf(c).state);
    for (const SampleState& state : SampleStates()) {
      if (taken.count(state.code) != 0) continue;
      const int city = NewCity(CityName(state.code), state.code, false);
      const std::uint32_t zip = NewZip(city, SampleStateRangeOf(state.code), SampleZipClass::kStandard);
      ordinaryZips_.push_back(zip);
      for (int s = 0; s < d_.streetsPerZip; ++s) {
        SampleStreet street = NewStreet(zip, StreetName(city));
        AddBlocks(street, d_.blocksPerStreet);
        streets_.push_back(street);
      }
    }
  }

  // The numbered streets of every ordinary ZIP Code, each with its blocks,
  // numbered on through the ZIP Codes of a city; no inquiry names them.
  void NumberedStreets() {
    std::map<int, int> numbers;
    for (std::uint32_t zip : ordinaryZips_) {
      int& last = numbers[CityOfZip(zip)];
      for (int i = 0; i < d_.numberedStreets; ++i) {
        const int n = ++last;
        SampleStreet street = NewStreet(zip, SampleOrdinal(n));
        // Every third street, 1ST, 4TH, 7TH and so on, is a highway. HWY is not among the drawn
        // suffixes.
        if (n % 3 == 1) street.suffix = "HWY";
        AddBlocks(street, d_.blocksPerStreet);
      }
    }
  }

  // Street b in city b: "<pre> NAME <suffix> <post>" in the city's first
  // ZIP Code, "NAME <other suffix>" in its second.
  void BothDirectionalStreets() {
    static constexpr std::array<std::string_view, 4> kDirections = {"N", "E", "S", "W"};
    for (int b = 0; b < d_.bothDirectionalStreets; ++b) {
      // OrdinaryCities adds zipsPerCity ZIP Codes for each city in turn, so city b starts at b x
      // zipsPerCity. The cities of every state come after these and do not disturb the sum.
      const std::uint32_t first = ordinaryZips_[static_cast<std::size_t>(b * d_.zipsPerCity)];
      const std::uint32_t second = ordinaryZips_[static_cast<std::size_t>(b * d_.zipsPerCity + 1)];
      const std::string name(kSampleSuffixWordNames[static_cast<std::size_t>(b)]);
      streetKeys_[CityOfZip(first)].insert(SampleNameKey(name));
      SampleStreet both = NewStreet(first, name);
      const int pre = rng_.Below(4);
      both.preDir = std::string(kDirections[static_cast<std::size_t>(pre)]);
      // Adding 1 to 3 and going round keeps this directional different from the first: with W (3)
      // and a draw of 1, (3 + 1 + 1) % 4 = 1 gives E.
      both.postDir = std::string(kDirections[static_cast<std::size_t>((pre + 1 + rng_.Below(3)) % 4)]);
      AddBlocks(both, d_.blocksPerStreet);
      SampleStreet plain = NewStreet(second, name);
      plain.preDir.clear();
      plain.postDir.clear();
      // The suffix must differ between the two streets, as it is one of the things that tells them
      // apart; ST is used unless the first street already has it.
      if (plain.suffix == both.suffix) plain.suffix = both.suffix == "ST" ? "AVE" : "ST";
      AddBlocks(plain, d_.blocksPerStreet);
    }
  }

  // Pair p: "<name> JCT" and "<name> JUNCTION" in Arizona, each of one ZIP
  // Code with the street N SUNSET, AVE in the first and CIR in the second.
  // Nothing here is drawn at random, so the inquiries stay as they were, and
  // the ZIP Codes (from the middle of the state's hundred) are none that a
  // ZIP Code of the others with its last digit changed gives.
  void AbbreviatedCityPairs() {
    static constexpr std::array<std::string_view, 4> kNames = {"APACHE", "GRAND", "CEDAR", "PALMER"};
    const SampleStateRange state = SampleStateRangeOf("AZ");
    // The pairs use offsets 55 to 90 of the state's range. The counter holds the next free ZIP
    // Code, so up to 54 the ones handed out lie below the pairs; a counter of 0 means Arizona was
    // not used.
    if (d_.abbreviatedCityPairs > 0 && nextZip_[std::string(state.state)] > state.first + 54) {
      throw std::invalid_argument("sample description: too many Arizona ZIP Codes for the city pairs");
    }
    for (int p = 0; p < d_.abbreviatedCityPairs; ++p) {
      for (const bool abbreviated : {true, false}) {
        const std::string name = std::string(kNames[static_cast<std::size_t>(p)]) + (abbreviated ? " JCT" : " JUNCTION");
        cityKeys_[std::string(state.state)].insert(SampleNameKey(name));
        const int city = NewCity(name, state.state, false);
        SampleStreet street;
        // Pair 0 takes offsets 55 and 60, pair 3 takes 85 and 90. A fifth pair would need 95 and
        // 100, and 100 is past the hundred.
        const auto offset = static_cast<std::uint32_t>(55 + 10 * p + (abbreviated ? 0 : 5));
        street.zip = AddZip(city, state.first + offset, SampleZipClass::kStandard);
        street.preDir = "N";
        street.name = "SUNSET";
        street.suffix = abbreviated ? "AVE" : "CIR";
        street.carrierRoute = SampleRouteText('C', 1 + p);
        AddBlocks(street, d_.blocksPerStreet);
      }
    }
  }

  // Works before and after FinishZips because the index is rebuilt there. A ZIP Code that was
  // never added makes at() throw.
  int CityOfZip(std::uint32_t zip) const { return model_.zips[zipIndex_.at(zip)].city; }

  // The k-th place (street and block) for a building, firm or alias; every
  // place serves one of them.
  std::pair<std::size_t, int> Site() {
    const std::size_t k = nextSite_++;
    const std::size_t perBlock = streets_.size();
    const std::size_t block = k / perBlock;
    if (block >= static_cast<std::size_t>(d_.blocksPerStreet)) {
      throw std::invalid_argument("sample description: more high-rises, firms and aliases than street blocks");
    }
    // Spread over ZIP Codes first, then streets.
    const std::size_t zips = ordinaryZips_.size();
    const std::size_t perZip = static_cast<std::size_t>(d_.streetsPerZip);
    const std::size_t i = k % perBlock;
    const std::size_t street = (i % zips) * perZip + i / zips;
    return {street, static_cast<int>(block) + 1};
  }

  // The inverse of the order in AddBlocks: block 1 odd is at +0, block 1 even at +1, block 2 odd
  // at +2. It must change together with that loop.
  std::size_t RangeOfBlock(const SampleStreet& s, int block, int parity) const {
    return s.firstRange + static_cast<std::size_t>(2 * (block - 1) + (parity == 1 ? 0 : 1));
  }

  void Buildings() {
    for (int i = 0; i < d_.highRises; ++i) {
      const auto [street, block] = Site();
      const SampleStreet& s = streets_[street];
      SampleBuilding b;
      b.street = street;
      // Always even, so the number also lies in the even street range of its block. That range is
      // the default answer when no unit is given.
      b.number = 100 * block + 50;
      b.firstRange = model_.ranges.size();
      b.floors = d_.floorsPerHighRise;
      for (int f = 1; f <= d_.floorsPerHighRise; ++f) {
        // The numbers passed here are placeholders for the low end and the parity, both replaced
        // below. A single house number is kept as primaryHigh with an empty primaryLow.
        SampleRange r = StreetRange(s, 0, b.number, 0, NextAddon(s.zip));
        r.kind = SampleKind::kHighRise;
        r.primaryLow.clear();
        r.unit = i % 2 == 0 ? "APT" : "STE";
        // Twenty units a floor: floor 3 has 301 to 320. BuildingInquiries draws its units by the
        // same formula.
        r.secondaryLow = std::to_string(100 * f + 1);
        r.secondaryHigh = std::to_string(100 * f + 20);
        r.parity = 2;
        model_.ranges.push_back(std::move(r));
      }
      buildings_.push_back(b);
    }
  }

  void Firms() {
    for (int i = 0; i < d_.firms; ++i) {
      const auto [street, block] = Site();
      const SampleStreet& s = streets_[street];
      // Offset 51 is odd and so never meets a building's offset 50. The firm has an add-on of its
      // own, apart from that of the street range which also covers the number.
      SampleRange r = StreetRange(s, 0, 100 * block + 51, 1, NextAddon(s.zip));
      r.kind = SampleKind::kFirm;
      r.primaryLow.clear();
      r.firm = std::string(rng_.Pick(kSampleFirmFirst)) + " " + std::string(rng_.Pick(kSampleFirmSecond));
      firms_.push_back({model_.ranges.size(), street});
      model_.ranges.push_back(std::move(r));
    }
  }

  void Aliases() {
    for (int i = 0; i < d_.aliases; ++i) {
      const auto [street, block] = Site();
      const SampleStreet& s = streets_[street];
      // A copy, as the push_back below may move the vector. The alias keeps the add-on, numbers,
      // suffix, directionals and carrier route of the block's odd range; only the name is new, so
      // both names lead to the same delivery.
      SampleRange r = model_.ranges[RangeOfBlock(s, block, 1)];
      r.name = StreetName(CityOfZip(s.zip));
      r.alias = true;
      aliases_.push_back({model_.ranges.size(), street});
      model_.ranges.push_back(std::move(r));
    }
  }

  // Goes round the list, so asking for more items than there are ZIP Codes puts several in one.
  std::uint32_t OrdinaryZip(int i) const {
    return ordinaryZips_[static_cast<std::size_t>(i) % ordinaryZips_.size()];
  }

  void BoxesAndRoutes() {
    for (int i = 0; i < d_.poBoxRuns; ++i) {
      const std::uint32_t zip = OrdinaryZip(i);
      const int run = ++boxRuns_[CityOfZip(zip)];  // box numbers are unique in a post office
      SampleRange r;
      r.kind = SampleKind::kPoBox;
      r.zip = zip;
      r.primaryLow = std::to_string(100 * (run - 1) + 1);
      r.primaryHigh = std::to_string(100 * run);
      r.parity = 3;
      // A hundred add-ons for a hundred boxes, so each box has its own. The high end goes into
      // addon, from which BoxInquiries counts back.
      r.addonLow = NextAddon(zip, 100);
      r.addon = r.addonLow + 99;
      r.carrierRoute = "B001";
      poBoxes_.push_back(model_.ranges.size());
      model_.ranges.push_back(std::move(r));
    }
    Routes(d_.ruralRoutes, SampleKind::kRuralRoute, 'R', ruralRoutes_);
    Routes(d_.highwayContracts, SampleKind::kHighwayContract, 'H', highwayContracts_);
    for (int i = 0; i < d_.generalDeliveries; ++i) {
      const std::uint32_t zip = OrdinaryZip(i);
      // A ZIP Code gets general delivery once. When the index goes round the list the repeats are
      // dropped, so the sample can hold fewer than were asked for.
      if (!generalDeliveryZips_.insert(zip).second) continue;
      SampleRange r;
      r.kind = SampleKind::kGeneralDelivery;
      r.zip = zip;
      r.addon = NextAddon(zip);
      r.carrierRoute = "G001";
      generalDeliveries_.push_back(model_.ranges.size());
      model_.ranges.push_back(std::move(r));
    }
  }

  // Two box ranges a route: 1-50 and 51-100.
  void Routes(int count, SampleKind kind, char letter, std::vector<std::size_t>& out) {
    for (int i = 0; i < count; ++i) {
      const std::uint32_t zip = OrdinaryZip(i);
      // Rural routes and highway contracts are counted apart, because the letter is part of the
      // key: one ZIP Code can hold both R001 and H001.
      const int number = ++routes_[{zip, letter}];
      if (number > 999) throw std::invalid_argument("sample description: more than 999 routes in a ZIP Code");
      out.push_back(model_.ranges.size());
      for (int half = 0; half < 2; ++half) {
        SampleRange r;
        r.kind = kind;
        r.zip = zip;
        r.route = number;
        r.primaryLow = std::to_string(1 + 50 * half);
        r.primaryHigh = std::to_string(50 + 50 * half);
        r.parity = 3;
        r.addon = NextAddon(zip);
        r.carrierRoute = SampleRouteText(letter, number);
        model_.ranges.push_back(std::move(r));
      }
    }
  }

  void Military() {
    if (d_.militaryBoxes == 0) return;
    const SampleStateRange military = SampleStateRangeOf(kSampleMilitary);
    const int city = NewCity("APO", military.state, true);
    std::uint32_t zip = 0;
    for (int i = 0; i < d_.militaryBoxes; ++i) {
      // A new ZIP Code every thousand units. Each unit takes two add-ons, so a full ZIP Code uses
      // 2000, well within what NextAddon allows.
      if (i % 1000 == 0) zip = NewZip(city, military, SampleZipClass::kMilitary);
      military_.push_back(model_.ranges.size());
      for (int half = 0; half < 2; ++half) {
        SampleRange r;
        r.kind = SampleKind::kMilitary;
        r.zip = zip;
        r.route = 1001 + i;
        r.primaryLow = std::to_string(1 + 500 * half);
        // The second half ends at 999 and not 1000, which keeps box numbers to three digits: 1 to
        // 500, then 501 to 999.
        r.primaryHigh = std::to_string(500 + 499 * half);
        r.parity = 3;
        r.addon = NextAddon(zip);
        r.carrierRoute = "C001";
        model_.ranges.push_back(std::move(r));
      }
    }
  }

  void PuertoRico() {
    if (d_.puertoRicoStreets == 0) return;
    const SampleStateRange puertoRico = SampleStateRangeOf(kSamplePuertoRico);
    const int city = NewCity(CityName(puertoRico.state), puertoRico.state, false);
    std::uint32_t zip = 0;
    // At least one block is made even when ordinary streets have none, so PuertoRicoInquiries
    // always finds a range to draw from.
    const int blocks = std::max(1, d_.blocksPerStreet);
    for (int i = 0; i < d_.puertoRicoStreets; ++i) {
      // Forty streets a ZIP Code, each with two urbanizations and two sides a block. A full ZIP
      // Code with 62 blocks a street takes 40 x 4 x 62 = 9920 add-ons; 63 blocks would need 10080,
      // which NextAddon refuses.
      if (i % 40 == 0) zip = NewZip(city, puertoRico, SampleZipClass::kStandard);
      const std::string name = UniqueName(kSampleSpanishWords, kSampleStreetSecond, streetKeys_[city], "");
      SamplePuertoRico p;
      p.blocks = blocks;
      for (int u = 0; u < 2; ++u) {
        SampleUrbanization urb;
        urb.name = UniqueName(kSampleUrbanizationFirst, kSampleSpanishWords, urbanizationKeys_, " ");
        urb.zip = zip;
        p.urbanization[u] = static_cast<int>(model_.urbanizations.size());
        model_.zips[zipIndex_.at(zip)].urbanizations.push_back(p.urbanization[u]);
        model_.urbanizations.push_back(urb);
        SampleStreet s = NewStreet(zip, name);
        // Cleared after NewStreet has made its draws, so the inquiry line is only a number and a
        // name, and the urbanization has to settle which street is meant.
        s.preDir.clear();
        s.postDir.clear();
        s.suffix.clear();
        AddBlocks(s, blocks, p.urbanization[u]);
        p.firstRange[u] = s.firstRange;
      }
      puertoRico_.push_back(p);
    }
  }

  void UniqueZips() {
    for (int i = 0; i < d_.uniqueZips; ++i) {
      const int city = CityOfZip(OrdinaryZip(i));
      // The range is that of the city's own state, so the new ZIP Code comes from the same counter
      // as the ordinary ones. It holds a single range, 1 to 999 of both parities, with one add-on.
      const std::uint32_t zip = NewZip(city, SampleStateRangeOf(model_.cities[static_cast<std::size_t>(city)].state),
                                       SampleZipClass::kUnique);
      SampleStreet s = NewStreet(zip, StreetName(city));
      SampleRange r = StreetRange(s, 1, 999, 3, NextAddon(zip));
      r.uniqueZip = true;
      uniques_.push_back(model_.ranges.size());
      model_.ranges.push_back(std::move(r));
    }
  }

  void ZipMoves() {
    for (int i = 0; i < d_.zipMoves; ++i) {
      const int fromCity = i % d_.cities;
      const int toCity = (i + 1) % d_.cities;
      // The first zipsPerCity entries of a city are its ordinary ZIP Codes, because the others are
      // added later and the lists are not sorted yet. With 3 cities and 2 ZIP Codes each, move 4
      // goes from city 1 to city 2 and uses entry 1 of both.
      const std::uint32_t from = model_.cities[static_cast<std::size_t>(fromCity)].zips[static_cast<std::size_t>(i / d_.cities) % static_cast<std::size_t>(d_.zipsPerCity)];
      const std::uint32_t to = model_.cities[static_cast<std::size_t>(toCity)].zips[static_cast<std::size_t>(i / d_.cities) % static_cast<std::size_t>(d_.zipsPerCity)];
      const std::string name = MoveName(fromCity, toCity);
      SampleStreet target = NewStreet(to, name);
      AddBlocks(target, d_.blocksPerStreet);
      // The copy gives both streets the same name, suffix, directionals and blocks, so any block
      // and side of one exists in the other. AddBlocks then sets the copy's own firstRange, and
      // its ranges carry the new ZIP Code in movedTo.
      SampleStreet moved = target;
      moved.zip = from;
      AddBlocks(moved, d_.blocksPerStreet, -1, to);
      moves_.push_back({moved.firstRange, target.firstRange});
      movedStreets_.push_back(moved);
      movedStreets_.push_back(target);
    }
  }

  void SharedStreets() {
    if (d_.sharedStreets == 0) return;
    const SampleStateRange state = StateOf(d_.cities);
    const int city = NewCity(CityName(state.state), state.state, false);
    std::vector<std::uint32_t> zips;
    for (int z = 0; z < d_.sharedStreetZips; ++z) zips.push_back(NewZip(city, state, SampleZipClass::kStandard));
    for (int i = 0; i < d_.sharedStreets; ++i) {
      const std::string name = StreetName(city);
      SampleStreet first = NewStreet(zips[0], name);
      shared_.push_back(sharedStreets_.size());
      for (std::size_t k = 0; k < zips.size(); ++k) {
        SampleStreet s = first;
        s.zip = zips[k];
        // The same range gets another add-on in each ZIP Code, so that the
        // candidates differ and none wins.
        if (k > 0) NextAddon(s.zip, static_cast<int>(k));
        AddBlocks(s, d_.blocksPerStreet);
        sharedStreets_.push_back(s);
      }
    }
  }

  // Sorting changes the positions that zipIndex_ holds, so the index must be rebuilt before the
  // next CityOfZip. Links from a ZIP Code to its city stay good, because cities keep their order.
  void FinishZips() {
    std::sort(model_.zips.begin(), model_.zips.end(),
              [](const SampleZip& a, const SampleZip& b) { return a.zip < b.zip; });
    for (SampleCity& c : model_.cities) std::sort(c.zips.begin(), c.zips.end());
    zipIndex_.clear();
    for (std::size_t i = 0; i < model_.zips.size(); ++i) zipIndex_[model_.zips[i].zip] = i;
  }

  // --- inquiries --------------------------------------------------------------

  const SampleCity& CityFor(std::uint32_t zip) const {
    return model_.cities[static_cast<std::size_t>(CityOfZip(zip))];
  }

  SampleInquiry Ask(const std::string& kind, std::uint32_t zip, const std::string& line1) const {
    SampleInquiry q;
    q.kind = kind;
    q.line1 = line1;
    const SampleCity& c = CityFor(zip);
    q.city = c.name;
    q.state = c.state;
    q.zip = SampleZipText(zip);
    return q;
  }

  // The check digit is computed over ZIP Code, add-on and delivery point digits together, so the
  // add-on must first be padded to four digits: 7 becomes 0007.
  static void Answer(SampleInquiry& q, SampleClass answer, std::uint32_t zip, int addon, const std::string& digits) {
    q.answer = answer;
    q.answerZip = zip;
    q.answerAddon = addon;
    char addonText[8];
    std::snprintf(addonText, sizeof addonText, "%04d", addon);
    q.dpbc = digits + SampleCheckDigit(SampleZipText(zip), addonText, digits);
  }

  // For 123 N OAKWOOD ST, form 1 gives 123 NORTH OAKWOOD STREET, form 2 the same in mixed case,
  // form 3 gives 123 N OAKWOOD and form 4 gives 123 OAKWOOD ST. Form 4 drops the suffix only when
  // there is no directional to drop. Any other form writes the parts as stored.
  static std::string StreetLine(const std::string& number, const SampleStreet& s, int form) {
    std::string pre = s.preDir, suffix = s.suffix, post = s.postDir;
    if (form == 1 || form == 2) {
      pre = SampleLongForm(pre);
      suffix = SampleLongForm(suffix);
      post = SampleLongForm(post);
    }
    if (form == 3) suffix.clear();
    if (form == 4) {
      if (!pre.empty() || !post.empty()) {
        pre.clear();
        post.clear();
      } else {
        suffix.clear();
      }
    }
    std::string line = number;
    for (const std::string& part : {pre, s.name, suffix, post}) {
      if (!part.empty()) line += " " + part;
    }
    return form == 2 ? SampleMixedCase(line) : line;
  }

  // A number of the range with its parity; offsets 50 and 51 of a block
  // (buildings and firms) are never drawn.
  int NumberIn(int low, int high, int parity) {
    for (;;) {
      int n = low + rng_.Below(high - low + 1);
      if (parity == 1 && n % 2 == 0) ++n;
      if (parity == 2 && n % 2 == 1) --n;
      if (n > high) n -= 2;
      if (n < low) n += 2;
      if (n % 100 != 50 && n % 100 != 51) return n;
    }
  }

  // Keeps the number of draws within the length of the list, which DrawIndex needs: there is
  // nothing left to draw after n.
  std::size_t Count(std::size_t available) const {
    return std::min(available, static_cast<std::size_t>(d_.inquiriesPerKind));
  }

  // Draws of one kind never repeat an item: a Fisher-Yates shuffle kept
  // sparse, so that drawing k of n costs k steps.
  void BeginDraw() {
    shuffled_.clear();
    drawn_ = 0;
  }
  std::size_t DrawIndex(std::size_t n) {
    const std::size_t i = drawn_++;
    const std::size_t j = i + static_cast<std::size_t>(rng_.Below(static_cast<int>(n - i)));
    // A slot missing from the map still holds its own index. With n = 5, a first draw at slot 3
    // returns 3 and puts 0 there; if the second draw lands on slot 3 again it returns 0 and leaves
    // 1. Slots below the count are not read again, so only slot j is written.
    auto at = [&](std::size_t k) {
      const auto it = shuffled_.find(k);
      return it == shuffled_.end() ? k : it->second;
    };
    const std::size_t picked = at(j);
    shuffled_[j] = at(i);
    return picked;
  }
  template <class T>
  const T& PickFrom(const std::vector<T>& list) {
    return list[DrawIndex(list.size())];
  }

  static SampleInquiry AtPoint(SampleInquiry q, const std::string& primary, const std::string& designator = "",
                               const std::string& secondary = "") {
    q.pointPrimary = primary;
    q.pointDesignator = designator;
    q.pointSecondary = secondary;
    return q;
  }

  // Answers with the range's own ZIP Code and add-on, whatever ZIP Code the inquiry names.
  // MoveInquiries relies on this, and PO boxes cannot use it because their range spans a hundred
  // add-ons.
  void Exact(SampleInquiry q, const SampleRange& r, const std::string& digits) {
    Answer(q, SampleClass::kExact, r.zip, r.addon, digits);
    model_.inquiries.push_back(q);
  }

  void StreetInquiries() {
    BeginDraw();
    // Without blocks the streets have no ranges, so the count must be zero; otherwise block 1
    // would be looked up where none was made.
    for (std::size_t i = 0; i < Count(streets_.size() * (d_.blocksPerStreet > 0 ? 1 : 0)); ++i) {
      const SampleStreet& s = PickFrom(streets_);
      const int block = 1 + rng_.Below(s.blocks);
      const int parity = 1 + static_cast<int>(i % 2);
      const SampleRange& r = model_.ranges[RangeOfBlock(s, block, parity)];
      const std::string number = std::to_string(NumberIn(std::stoi(r.primaryLow), std::stoi(r.primaryHigh), parity));
      // The form goes round in fives and the parity in twos, so ten inquiries in a row cover each
      // form with each side of the street.
      Exact(AtPoint(Ask("street", s.zip, StreetLine(number, s, static_cast<int>(i % 5))), number), r,
            SampleDpDigitsOfNumber(number));
    }
  }

  // A unit on line 1, on line 2, after "#", or with its designator spelled
  // out.
  SampleInquiry UnitInquiry(const SampleStreet& s, const std::string& number, const std::string& designator,
                            const std::string& unit, int form) const {
    const std::string line = StreetLine(number, s, 0);
    const std::string spelled = designator == "STE" ? "SUITE" : "APARTMENT";
    switch (form) {
      case 1: {
        SampleInquiry q = Ask("highrise-unit", s.zip, line);
        q.line2 = designator + " " + unit;
        return q;
      }
      case 2:
        return Ask("highrise-unit", s.zip, line + " # " + unit);
      case 3:
        return Ask("highrise-unit", s.zip, line + " " + spelled + " " + unit);
      default:
        return Ask("highrise-unit", s.zip, line + " " + designator + " " + unit);
    }
  }

  void BuildingInquiries() {
    BeginDraw();
    for (std::size_t i = 0; i < Count(buildings_.size()); ++i) {
      const SampleBuilding& b = PickFrom(buildings_);
      const SampleStreet& s = streets_[b.street];
      const int floor = 1 + rng_.Below(b.floors);
      const SampleRange& r = model_.ranges[b.firstRange + static_cast<std::size_t>(floor - 1)];
      const std::string unit = std::to_string(100 * floor + 1 + rng_.Below(20));
      const std::string number = std::to_string(b.number);
      Exact(AtPoint(UnitInquiry(s, number, r.unit, unit, static_cast<int>(i % 4)), number, r.unit, unit), r,
            SampleDpDigitsOfSecondary(unit));
    }
    // A second run over the same buildings, now without a unit. The expected answer is the even
    // street range of the block: number 350 / 100 = 3 gives block 3, and the class is default
    // because no unit was named.
    BeginDraw();
    for (std::size_t i = 0; i < Count(buildings_.size()); ++i) {
      const SampleBuilding& b = PickFrom(buildings_);
      const SampleStreet& s = streets_[b.street];
      const SampleRange& street = model_.ranges[RangeOfBlock(s, b.number / 100, 2)];
      const std::string number = std::to_string(b.number);
      SampleInquiry q = AtPoint(Ask("street-default", s.zip, StreetLine(number, s, 0)), number);
      Answer(q, SampleClass::kDefault, street.zip, street.addon, SampleDpDigitsOfNumber(number));
      model_.inquiries.push_back(q);
    }
  }

  void FeatureInquiries(const std::vector<SampleFeature>& features, const char* kind) {
    BeginDraw();
    for (std::size_t i = 0; i < Count(features.size()); ++i) {
      const SampleFeature& f = PickFrom(features);
      const SampleRange& r = model_.ranges[f.range];
      SampleStreet s = streets_[f.street];
      // A firm's range has only a high number, and that is its address; its empty low end could
      // not be read as a number. An alias has a real range, so there a number is drawn, and the
      // line takes the alias name in a copy of the street.
      std::string number = r.primaryHigh;
      if (r.alias) {
        s.name = r.name;
        number = std::to_string(NumberIn(std::stoi(r.primaryLow), std::stoi(r.primaryHigh), r.parity));
      }
      SampleInquiry q = AtPoint(Ask(kind, r.zip, StreetLine(number, s, 0)), number);
      q.line2 = r.firm;
      Exact(q, r, SampleDpDigitsOfNumber(number));
    }
  }

  void BoxInquiries() {
    BeginDraw();
    for (std::size_t i = 0; i < Count(poBoxes_.size()); ++i) {
      const SampleRange& r = model_.ranges[PickFrom(poBoxes_)];
      const int low = std::stoi(r.primaryLow), high = std::stoi(r.primaryHigh);
      const int box = low + rng_.Below(high - low + 1);
      static constexpr std::array<std::string_view, 4> kBoxWords = {"PO BOX ", "P O BOX ", "Po Box ", "POST OFFICE BOX "};
      SampleInquiry q = AtPoint(
          Ask("pobox", r.zip, std::string(kBoxWords[i % kBoxWords.size()]) + std::to_string(box)), std::to_string(box));
      // Counts back from the end of the run: with boxes 101 to 200 and add-ons 201 to 300, box 150
      // gets 300 - 50 = 250.
      Answer(q, SampleClass::kExact, r.zip, r.addon - (high - box), SampleDpDigitsOfNumber(std::to_string(box)));
      model_.inquiries.push_back(q);
    }
    RouteInquiries(ruralRoutes_, "rural-route", {"RR ", "RURAL ROUTE "});
    RouteInquiries(highwayContracts_, "highway-contract", {"HC ", "HIGHWAY CONTRACT "});
    RouteInquiries(military_, "military", {"PSC ", "PSC "});
    BeginDraw();
    for (std::size_t i = 0; i < Count(generalDeliveries_.size()); ++i) {
      const SampleRange& r = model_.ranges[PickFrom(generalDeliveries_)];
      // No house or box number exists here, so no delivery point is set and the digits are given
      // as a constant.
      Exact(Ask("general-delivery", r.zip, "GENERAL DELIVERY"), r, "99");
    }
  }

  // Routes and military boxes: two ranges, a box number drawn from one;
  // the route word short and spelled out in turn.
  void RouteInquiries(const std::vector<std::size_t>& firsts, const char* kind, const std::array<std::string, 2>& words) {
    BeginDraw();
    for (std::size_t i = 0; i < Count(firsts.size()); ++i) {
      const std::size_t first = PickFrom(firsts);
      // The list holds the first range of each route, and adding 0 or 1 picks one of its two
      // halves. Both must have been added one after the other.
      const SampleRange& r = model_.ranges[first + static_cast<std::size_t>(rng_.Below(2))];
      const int low = std::stoi(r.primaryLow), high = std::stoi(r.primaryHigh);
      const std::string box = std::to_string(low + rng_.Below(high - low + 1));
      Exact(AtPoint(Ask(kind, r.zip, words[i % 2] + std::to_string(r.route) + " BOX " + box), box), r,
            SampleDpDigitsOfNumber(box));
    }
  }

  void PuertoRicoInquiries() {
    BeginDraw();
    for (std::size_t i = 0; i < Count(puertoRico_.size()); ++i) {
      const SamplePuertoRico& p = PickFrom(puertoRico_);
      const int u = rng_.Below(2);
      const int block = 1 + rng_.Below(p.blocks);
      const int parity = 1 + rng_.Below(2);
      const SampleRange& r =
          model_.ranges[p.firstRange[u] + static_cast<std::size_t>(2 * (block - 1) + parity - 1)];
      const std::string number = std::to_string(NumberIn(std::stoi(r.primaryLow), std::stoi(r.primaryHigh), parity));
      SampleInquiry q = AtPoint(Ask("puerto-rico", r.zip, number + " " + r.name), number);
      q.urbanization = model_.urbanizations[static_cast<std::size_t>(p.urbanization[u])].name;
      Exact(q, r, SampleDpDigitsOfNumber(number));
    }
  }

  void UniqueInquiries() {
    BeginDraw();
    for (std::size_t i = 0; i < Count(uniques_.size()); ++i) {
      const SampleRange& r = model_.ranges[PickFrom(uniques_)];
      // The streets of unique ZIP Codes are not stored, so the parts needed for the line are taken
      // back from the range.
      SampleStreet s;
      s.preDir = r.preDir;
      s.name = r.name;
      s.suffix = r.suffix;
      s.postDir = r.postDir;
      const std::string number = std::to_string(NumberIn(1, 999, 3));
      Exact(AtPoint(Ask("unique-zip", r.zip, StreetLine(number, s, 0)), number), r, SampleDpDigitsOfNumber(number));
    }
  }

  void MoveInquiries() {
    BeginDraw();
    for (std::size_t i = 0; i < Count(moves_.size()); ++i) {
      const std::size_t m = DrawIndex(moves_.size());
      // Move m has its old street at 2m and its new one at 2m + 1. The line is asked with the old
      // city and ZIP Code, and the answer is taken from the new street at the same block and side.
      const SampleStreet& moved = movedStreets_[2 * m];
      const int block = 1 + rng_.Below(moved.blocks);
      const int parity = 1 + rng_.Below(2);
      const SampleRange& target = model_.ranges[RangeOfBlock(movedStreets_[2 * m + 1], block, parity)];
      const std::string number =
          std::to_string(NumberIn(std::stoi(target.primaryLow), std::stoi(target.primaryHigh), parity));
      Exact(AtPoint(Ask("zip-move", moved.zip, StreetLine(number, moved, 0)), number), target,
            SampleDpDigitsOfNumber(number));
    }
  }

  void SharedInquiries() {
    BeginDraw();
    for (std::size_t i = 0; i < Count(shared_.size()); ++i) {
      const SampleStreet& s = sharedStreets_[PickFrom(shared_)];
      const int block = 1 + rng_.Below(s.blocks);
      const int parity = 1 + rng_.Below(2);
      const SampleRange& r = model_.ranges[RangeOfBlock(s, block, parity)];
      const std::string number = std::to_string(NumberIn(std::stoi(r.primaryLow), std::stoi(r.primaryHigh), parity));
      SampleInquiry q = Ask("multiple", s.zip, StreetLine(number, s, 0));
      // The ZIP Code was needed to find the city and is then removed. With it the inquiry would
      // point at one of the shared ZIP Codes; without it all of them fit.
      q.zip.clear();
      q.answer = SampleClass::kMultiple;
      model_.inquiries.push_back(q);
    }
  }

  void MissingInquiries() {
    BeginDraw();
    for (std::size_t i = 0; i < Count(streets_.empty() ? 0 : streets_.size()); ++i) {
      const SampleStreet& s = PickFrom(streets_);
      SampleStreet missing = s;
      missing.name = MissingName();
      SampleInquiry q = Ask("not-found", s.zip, StreetLine(std::to_string(NumberIn(100, 198, 3)), missing, 0));
      q.answer = SampleClass::kNotFound;
      model_.inquiries.push_back(q);
    }
  }

  void Inquiries() {
    // The generator starts afresh, so the inquiry draws begin at the same state however many draws
    // the building steps used. The order of the calls below fixes both the draws and the order of
    // the inquiries.
    rng_ = SampleRandom(d_.seed ^ 0x5A4D504C45ULL);
    StreetInquiries();
    BuildingInquiries();
    FeatureInquiries(firms_, "firm");
    BoxInquiries();
    PuertoRicoInquiries();
    UniqueInquiries();
    FeatureInquiries(aliases_, "alias");
    MoveInquiries();
    SharedInquiries();
    MissingInquiries();
  }

  const SampleDescription& d_;
  SampleRandom rng_;
  SampleModel model_;
  // The next free ZIP Code of each state, by state code; 0 means none was taken.
  std::map<std::string, std::uint32_t> nextZip_;
  std::unordered_map<std::uint32_t, int> nextAddon_;
  std::unordered_map<std::uint32_t, std::size_t> zipIndex_;
  // By index of the city, the keys of the names StreetName has given out, including those MoveName
  // registers for both cities.
  std::unordered_map<int, std::unordered_set<std::uint32_t>> streetKeys_;
  std::map<std::string, std::unordered_set<std::uint32_t>> cityKeys_;
  std::unordered_set<std::uint32_t> urbanizationKeys_;
  std::vector<std::uint32_t> ordinaryZips_;
  std::vector<SampleStreet> streets_;
  std::size_t nextSite_ = 0;
  std::unordered_map<std::size_t, std::size_t> shuffled_;
  std::size_t drawn_ = 0;
  std::vector<SampleBuilding> buildings_;
  std::vector<SampleFeature> firms_, aliases_;
  std::unordered_map<int, int> boxRuns_;
  std::map<std::pair<std::uint32_t, char>, int> routes_;
  std::set<std::uint32_t> generalDeliveryZips_;
  // Indexes into the model's ranges, which therefore may only be appended to. For routes and
  // military boxes the index is that of the first of two ranges.
  std::vector<std::size_t> poBoxes_, ruralRoutes_, highwayContracts_, generalDeliveries_, military_, uniques_;
  std::vector<SamplePuertoRico> puertoRico_;
  std::vector<SampleMove> moves_;
  std::vector<SampleStreet> movedStreets_;  // per move: the moved street, then its target
  std::vector<SampleStreet> sharedStreets_;
  std::vector<std::size_t> shared_;  // first of each shared street's ZIP Codes in sharedStreets_
};

}  // namespace

// Throws std::invalid_argument when the counts contradict each other or use up names, ZIP Codes,
// add-ons or street blocks.
SampleModel GenerateSample(const SampleDescription& description) { return SampleBuilder(description).Build(); }

const char* SampleClassName(SampleClass answer) {
  switch (answer) {
    case SampleClass::kExact:
      return "exact";
    case SampleClass::kDefault:
      return "default";
    case SampleClass::kMultiple:
      return "multiple";
    case SampleClass::kNotFound:
      return "notfound";
  }
  // Reached only by a value outside the cases above, which the language allows an enum to hold.
  return "notfound";
}

// One line an inquiry with six fields, empty ones included, in the order of the list.
// SampleAnswerText keeps that order too, so line n of one text belongs to line n of the other.
// Fields are written as they are, so a bar or a line break within one would shift the rest.
std::string SampleInquiryText(const std::vector<SampleInquiry>& inquiries) {
  std::string text;
  for (const SampleInquiry& q : inquiries) {
    text += q.line1 + "|" + q.line2 + "|" + q.city + "|" + q.state + "|" + q.zip + "|" + q.urbanization + "\n";
  }
  return text;
}

std::string SampleAnswerText(const std::vector<SampleInquiry>& inquiries) {
  std::string text;
  for (const SampleInquiry& q : inquiries) {
    text += q.kind + "|" + SampleClassName(q.answer) + "|";
    if (q.answer == SampleClass::kExact || q.answer == SampleClass::kDefault) {
      char zip4[16];
      std::snprintf(zip4, sizeof zip4, "%05u-%04d", static_cast<unsigned>(q.answerZip), q.answerAddon);
      text += std::string(zip4) + "|" + q.dpbc;
    } else {
      // Leaves the ZIP+4 and delivery point fields empty but keeps the number of bars the same, so
      // each line has four fields: "multiple|multiple||".
      text += "|";
    }
    text += "\n";
  }
  return text;
}

}  // namespace testkit
