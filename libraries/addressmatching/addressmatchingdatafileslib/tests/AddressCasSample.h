/*
 * Describes a small address file in memory and writes it to a temporary folder, where a reader can
 * open it by its location. MakeSample fills a testkit::AddressCas that a test may still change,
 * and WrittenFile turns the result into bytes on disk while keeping the layout and word ids needed
 * to check or damage them. Areas, streets, cities and counties are referred to by their position
 * in the vectors, so the order of the push_back calls is part of the sample: a new entry belongs
 * at the end, or the numbers in aliases and tests shift.
 */
#pragma once
// A small Address.cas written for the reader tests: three finance areas (the
// third without data), streets with ZIP+4 records and aliases, cities of two
// states, counties and a string table.

#include <memory>
#include <string>

#include "filehandling/FileLocation.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/tempdir.h"

namespace sample {

// These are state ids, not positions in the state table; a test that needs the position converts
// them with StateIndexFromId.
constexpr std::int32_t kState = 1373;
constexpr std::int32_t kOtherState = 1466;

// Finance number, county and district are the same in each record made here, so a test that needs
// other values must set them afterwards. County 5 is the code of MAPLE in the county list.
inline testkit::CasPlus4Record Record(char type, const char* route, std::int32_t addOnLow, std::int32_t addOnHigh,
                                      const char* low, const char* high, unsigned oddEven = 0) {
  testkit::CasPlus4Record r;
  r.type = type;
  r.carrierRoute = route;
  r.addOnLow = addOnLow;
  r.addOnHigh = addOnHigh;
  r.primary = testkit::CasRange{low, high, oddEven};
  r.financeNumber = 1234;
  r.county = 5;
  r.district = 7;
  return r;
}

inline testkit::CasLocation Location(std::int32_t zip, std::vector<testkit::CasPlus4Record> records) {
  testkit::CasLocation l;
  l.zip = zip;
  l.records = std::move(records);
  return l;
}

// Finance area 0: MAIN ST (four locations: 12345, 12345, 12346, 12345), N OAK
// AVE, OLD RT 5 (an alias location of type 1 naming MAIN ST and N OAK AVE, the
// last alias without words, range or number),
// ELM ST (an alias location of type 2 naming PINE RD of area 1). Area 1: PINE
// RD with two locations. Area 2: no data.
inline testkit::AddressCas MakeSample() {
  testkit::AddressCas cas;
  testkit::UseEnginePhoneticKeys(cas);
  cas.dataDate = {2024, 5, 1};
  cas.releaseDate = {2024, 5, 15};

  testkit::CasFinanceArea area0;
  testkit::CasStreet main{"MAIN ST", 0, {}};
  testkit::CasPlus4Record first = Record('S', "C001", 1001, 1099, "100", "198", 1);
  testkit::CasPlus4Record second = Record('H', "C002", 1100, -1, "200", "298", 1);
  second.secondary = testkit::CasRange{"1", "20", 0};
  second.secondaryCode = 12;
  testkit::CasPlus4Record third = Record('S', "R012", 1200, 1299, "300", "398", 1);
  // The third record alone fills the name keys, first key and flags, so one location holds both
  // plain and full records.
  third.nameKeys = {{"MAIN", 255}, {"ST", 0}, {"12TH", 3}};
  third.firstKeyNumber = 42;
  third.firstKey = "SPRINGFIELD";
  third.lacs = true;
  third.flag8 = true;
  main.locations.push_back(Location(12345, {first, second, third}));
  main.locations.push_back(Location(12345, {Record('S', "C001", 1300, 1300, "400", "498")}));
  // ZIP Code 12346 sits between locations of 12345, so the locations of one ZIP Code are not all
  // neighbours in this street.
  main.locations.push_back(Location(12346, {Record('F', "B001", 2000, 2010, "1A", "9A")}));
  main.locations.push_back(Location(12345, {Record('S', "C003", 1400, 1499, "500", "598")}));
  // Points back to street 2 of the same area, OLD RT 5, whose first alias names this street. It
  // has to be set before the push_back below, which stores a copy.
  main.locations[0].aliasLocations = {{-1, 2, 0, 1}};
  area0.streets.push_back(main);

  testkit::CasStreet oak{"N OAK AVE", 0, {Location(12345, {Record('S', "C004", 3000, 3000, "1", "99", 2)})}};
  area0.streets.push_back(oak);

  testkit::CasLocation oldRoute;
  oldRoute.zip = 12345;
  oldRoute.type = 1;
  // The first two numbers choose the area and the street by position: -1 stays in this area, and 0
  // is MAIN ST. The next two aliases use street 1, N OAK AVE.
  oldRoute.aliases.push_back({{-1, 0, 0, 2}, "MAIN ST", testkit::CasRange{"100", "150", 2}, "12A"});
  oldRoute.aliases.push_back({{-1, 1, 0, 1}, "N OAK AVE", std::nullopt, ""});
  oldRoute.aliases.push_back({{-1, 1, 0, 1}, "", std::nullopt, ""});
  area0.streets.push_back({"OLD RT 5", 0, {oldRoute}});

  testkit::CasLocation elm;
  elm.zip = 12347;
  elm.type = 2;
  // Here the area is given as 1, so the target is street 0 of the area added next, PINE RD.
  elm.aliases.push_back({{1, 0, 1, 1}, "PINE RD", std::nullopt, ""});
  area0.streets.push_back({"ELM ST", 0, {elm}});
  cas.financeAreas.push_back(area0);

  testkit::CasFinanceArea area1;
  area1.streets.push_back({"PINE RD",
                           0,
                           {Location(12347, {Record('S', "C010", 4000, 4000, "10", "90")}),
                            Location(12347, {Record('S', "C011", 4100, 4199, "100", "190")})}});
  cas.financeAreas.push_back(area1);
  testkit::CasFinanceArea area2;
  // The area still takes position 2 although it has no streets.
  area2.hasData = false;
  cas.financeAreas.push_back(area2);

  testkit::CasCity springfield;
  springfield.name = "SPRINGFIELD";
  // The second name becomes an entry of its own in the city list of a ZIP Code, flagged 1 there.
  springfield.secondName = "SPRINGFLD";
  springfield.stateId = kState;
  springfield.flagA = true;
  springfield.value = 3;
  // Each entry holds the ZIP Code, its mark, the finance area and a position in it. Only 12345 is
  // marked, and both lie in area 0, so the city ends up with a single finance key.
  springfield.zips = {{12345, true, 0, 10}, {12346, false, 0, 11}};
  cas.cities.push_back(springfield);

  testkit::CasCity shelbyville;
  shelbyville.name = "SHELBYVILLE";
  shelbyville.stateId = kState;
  shelbyville.flagB = true;
  shelbyville.zips = {{12347, false, 1, 20}};
  // Two names for one city: a walk over the state's cities meets SHELBYVILLE twice, the second
  // time flagged.
  shelbyville.stateNames = {{"SHELBYVILLE", false, 0}, {"SHELBY", true, 0}};
  cas.cities.push_back(shelbyville);

  // Same name as city 0 but in the other state, so a search by name needs the state to tell them
  // apart.
  testkit::CasCity otherSpringfield;
  otherSpringfield.name = "SPRINGFIELD";
  otherSpringfield.stateId = kOtherState;
  otherSpringfield.zips = {{54321, false, 0, 30}};
  cas.cities.push_back(otherSpringfield);

  testkit::CasCity capital;
  capital.name = "CAPITAL CITY";
  capital.stateId = kState;
  capital.zips = {{12348, false, 0, 40}};
  // Keeps the city out of the city index, while the list of its state still has it.
  capital.indexed = false;
  cas.cities.push_back(capital);

  // Gives 12348 a record with kind 3, flagA clear and flagB set, to contrast with the plain record
  // of 12345.
  cas.zipCodes.push_back({12348, 0, 40, 3, false, true, kState, -1});
  cas.counties = {{5, "MAPLE"}, {7, "CEDAR HILL"}};

  cas.strings.semanticEntries = {{0x4000, {{"ST", 0x40}, {"STREET", 0}}}, {0x10000, {{"N", 0x40}, {"NORTH", 0}}}};
  cas.strings.multiWordMap = {{kState, "NEW STATE"}, {kOtherState, "OTHER STATE"}};
  cas.strings.urbanizationMap = {{1, "URB LAS FLORES"}};
  // A word that no street, city or county of the sample uses.
  cas.strings.words = {"ZEBRA"};
  return cas;
}

// The path need not exist, so tests also use this to point a reader at a missing file or folder.
inline FileHandling::CFileLocation LocationOf(const std::string& path) {
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  return location;
}

// A written file in a folder of its own.
struct WrittenFile {
  explicit WrittenFile(const testkit::AddressCas& cas, const char* name = "Address.cas")
      : written(testkit::WriteAddressCas(cas)), path(dir.WriteFile(name, written.bytes)) {}
  // Writes the given bytes instead of those in w, but keeps the layout and word ids of w. A test
  // can so damage a copy and still find its sections and words.
  WrittenFile(const testkit::WrittenAddressCas& w, const std::vector<std::uint8_t>& bytes,
              const char* name = "Address.cas")
      : written(w), path(dir.WriteFile(name, bytes)) {}

  FileHandling::CFileLocation Location() const { return LocationOf(path); }
  std::int32_t Id(const char* word) const { return written.WordId(word); }

  // Members are initialised in this order, and path is built from both dir and written, so it has
  // to stay last.
  testkit::TempDir dir;
  testkit::WrittenAddressCas written;
  std::string path;
};

}  // namespace sample
