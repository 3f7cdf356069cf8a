// Damaged Address.cas files fed to its readers: the ZIP+4 reader with every
// walk, the string-table loaders, the City-State reader and the last-line
// resolution. Every input must end in values or in the readers' error
// objects; nothing may read outside its data or raise anything else.
//
// A small Address.cas is written once. The input is a flags byte and then
// patches, each {region, 16-bit offset, length, bytes}: the region (low 6
// bits) picks a part of the file from the writer's layout, the offset counts
// from it. A region byte with bit 7 set cuts the file there instead. Unless
// flag bit 0 is set, the prefix's length field is set to the file's size
// afterwards, so that the damage reaches past the first check.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/CityStateFile.h"
#include "datafiles/LastLineInfo.h"
#include "datafiles/Plus4FileInterface.h"
#include "datafiles/StringTableFile.h"
#include "errorhandling/GenericError.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/damage.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;
using AddressMatching::DataTypes::CPhoneticKey;
using ErrorHandling::CGenericError;

// The add-on range is ten values wide: Record("C001", 1000, ...) covers 1000 to 1009, which is why
// the search for 1005 in WalkZipPlus4 has a record to hit.
testkit::CasPlus4Record Record(const char* route, std::int32_t addOn, const char* low, const char* high) {
  testkit::CasPlus4Record r;
  r.carrierRoute = route;
  r.addOnLow = addOn;
  r.addOnHigh = addOn + 9;
  r.primary = testkit::CasRange{low, high, 1};
  r.nameKeys = testkit::CasKeys("MAIN 3RD");
  return r;
}

// Builds two finance areas with three streets. The records number four: two in a, one in b and one
// in pine. The entry point's check of the undamaged file counts on that total, so adding or
// dropping a record here means changing the 8 there. Locations refer to each other by position in
// these lists, so reordering areas or streets also breaks the alias links.
testkit::AddressCas Description() {
  testkit::AddressCas cas;
  testkit::UseEnginePhoneticKeys(cas);
  testkit::CasLocation a;
  a.zip = 12345;
  // The second record's primary range mixes letters and digits, so formatting it takes more than
  // plain numbers.
  a.records = {Record("C001", 1000, "100", "198"), Record("C002", 1100, "12A", "N12W3456")};
  a.records[1].secondary = testkit::CasRange{"1", "20", 0};
  a.records[1].secondaryCode = 7;
  a.aliasLocations = {{-1, 1, 0, 1}};
  testkit::CasLocation b;
  b.zip = 12346;
  b.records = {Record("R003", 2000, "1", "9")};
  testkit::CasLocation alias;
  alias.zip = 12345;
  alias.type = 1;
  alias.aliases = {{{-1, 0, 0, 2}, "MAIN ST", testkit::CasRange{"100", "150", 2}, "12 1/2"}};
  testkit::CasLocation directory;
  directory.zip = 12347;
  directory.type = 2;
  directory.aliases = {{{1, 0, 0, 1}, "PINE RD", std::nullopt, ""}};
  testkit::CasFinanceArea area0;
  area0.streets = {{"MAIN ST", 0, {a, b}}, {"OLD RT 5", 0, {alias, directory}}};
  testkit::CasLocation pine;
  pine.zip = 12347;
  pine.records = {Record("C010", 3000, "10", "90")};
  testkit::CasFinanceArea area1;
  area1.streets = {{"PINE RD", 0, {pine}}};
  cas.financeAreas = {area0, area1};
  cas.cities = {{"SPRINGFIELD", "SPRINGFLD", 1373, true, false, 2, {{12345, true, 0, 1}, {12346, false, 0, 2}}, {}, true},
                {"SHELBYVILLE", "", 1373, false, true, 0, {{12347, false, 1, 3}}, {{"SHELBY", true, 0}}, true}};
  cas.counties = {{5, "MAPLE"}};
  cas.strings.semanticEntries = {{0x4000, {{"ST", 0x40}, {"STREET", 0}}}};
  cas.strings.multiWordMap = {{1373, "NEW STATE"}};
  cas.strings.urbanizationMap = {{1, "URB LAS FLORES"}};
  return cas;
}

// Holds what stays the same between inputs: the undamaged bytes, the places a patch can start from
// and the folder the damaged copy is written to.
struct Sample {
  testkit::WrittenAddressCas written;
  std::vector<std::size_t> regions;
  testkit::TempDir dir;
  std::string path;

  Sample() : written(testkit::WriteAddressCas(Description())) {
    const testkit::CasLayout& l = written.layout;
    // The position in this list is what an input's region bits select, so inserting or reordering
    // entries changes what saved inputs do. These 21 and nine for each finance area make 39,
    // within the 64 values of six bits. The last three exist because a 16-bit offset reaches no
    // further than 65535: the six-byte step for ZIP 12340 starts 20 + 74040 = 74060 bytes into
    // uzip, out of reach from its start.
    regions = {0,           l.stringTable, l.blob,         l.semantic,      l.prefixTable, l.multiWordMap,
               l.urbanizationMap, l.cityState, l.zipSection, l.zip2Section, l.citySection, l.stateSection,
               l.cityIndexSection, l.countySection, l.nameSection, l.zip4, l.finc, l.uzip,
               l.uzip + 20 + 6 * 12340, l.uzip + 20 + 600000, l.zipSection + 20 + 10 * 12340};
    for (const testkit::CasFinanceLayout& area : l.financeAreas) {
      for (const std::size_t at : {area.block, area.zipDirectory, area.streetBlock, area.phoneticIndex,
                                   area.locationArea, area.zip4Area, area.aliasArea, area.streetIndex,
                                   area.baseToAlias}) {
        regions.push_back(at);
      }
    }
    // Names the file without creating it; the entry point writes it anew for each input.
    path = dir.Join("Address.cas");
  }
};

// Built on the first call and kept for the whole run, so the sample is written and laid out once.
Sample& TheSample() {
  static Sample sample;
  return sample;
}

FileHandling::CFileLocation Location(const std::string& path) {
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  return location;
}

// Runs one step; the readers' error objects end it quietly.
template <typename Step>
void Try(Step step) {
  // Any other exception type passes through, and no caller up to the entry point catches it, so it
  // ends the run. What a step collected before it threw stays in its filter and is still walked.
  try {
    step();
  } catch (const CGenericError&) {
  }
}

// Gathers the keys first so that the locations are visited after the street walk has ended, not
// from inside its callback.
class Streets : public DF::CFinPlusStreetFilterInterface {
 public:
  void Filter(const DF::CNormStringKeyList&, DF::CFinPlusStreetKey key, bool) override { keys.push_back(key); }
  std::vector<DF::CFinPlusStreetKey> keys;
};

// One Filter overrides the callback of all three interfaces, so the same collector serves street
// locations, locations found by key and alias locations.
class Locations : public DF::CLocationFilterInterface,
                  public DF::CBaseLocationFilterInterface,
                  public DF::CAliasLocationFilterInterface {
 public:
  void Filter(const DF::CLocationMinusData& l) override { seen.push_back(l); }
  std::vector<DF::CLocationMinusData> seen;
};

// Formats the range and the district while the record is being visited, so that damaged fields are
// decoded and not just passed by. The count rises last: a record whose decoding throws is not
// counted.
class Records : public DF::CPlus4FilterInterface {
 public:
  void Filter(const DF::CPlus4Data& r) override {
    r.primaryRange.Format();
    r.GetCongressionalDistrictText();
    ++count;
  }
  std::size_t count = 0;
};

// Keeps copies because each alias is used after the walk, for its location key and its street
// words.
class Aliases : public DF::CAliasFilterInterface {
 public:
  void Filter(const DF::CAliasData& a) override { seen.push_back(a); }
  std::vector<DF::CAliasData> seen;
};

class Cities : public DF::CCityStKeyFilterInterface {
 public:
  void Filter(const DF::CNormStringKeyList&, std::int32_t, std::uint8_t, std::int32_t) override { ++count; }
  std::size_t count = 0;
};

// Returns the ZIP+4 records and the found records seen.
std::size_t WalkZipPlus4(const std::string& path) {
  // Goes down level by level: phonetic key to streets, streets to locations, locations to records,
  // aliases and alias locations. Each level has its own Try, so an error in one branch leaves its
  // siblings to be walked.
  std::size_t seen = 0;
  DF::CPlus4FileInterface reader;
  CGenericError error;
  reader.Open(error, Location(path), false);
  // A file that does not open counts as 0, which the entry point accepts for damaged input but not
  // for the undamaged file.
  if (error.IsError()) return seen;
  const char keys[] = {'M', 'A', 'P', 'N', 0};
  // Three codes for two finance areas, so at least one asks for an area the sample does not have.
  for (std::int16_t code = 0; code < 3; ++code) {
    for (const char k : keys) {
      CPhoneticKey key;
      key.SetKeyChar(k);
      Streets streets;
      Try([&] { reader.VisitStreetsByPhonetic(key, {code, 0}, streets, true); });
      for (const DF::CFinPlusStreetKey& street : streets.keys) {
        Locations locations;
        Try([&] { reader.VisitStreetLocations(street, locations); });
        for (const DF::CLocationMinusData& location : locations.seen) {
          Records records;
          Try([&] { reader.VisitZipPlus4Records(location.locationKey, records); });
          seen += records.count;
          Aliases aliases;
          Try([&] { reader.VisitAliases(location, aliases); });
          // Records reached through an alias are not counted, so following aliases does not change
          // the total.
          for (const DF::CAliasData& alias : aliases.seen) {
            Locations named;
            Try([&] { reader.VisitLocationsByKey(alias.locationKey, named); });
            Try([&] { reader.GetStreetWords(alias); });
          }
          Locations aliasLocations;
          Try([&] { reader.VisitAliasLocations(location, aliasLocations); });
        }
      }
    }
  }
  // The sample has no records for 0 and 99999, so these two also try the ends of the ZIP range.
  for (const std::int32_t zip : {12345, 12346, 12347, 0, 99999}) {
    DF::CPlus4Data out;
    // In the undamaged file 1005 lies in one add-on range alone, the 1000 to 1009 of ZIP 12345;
    // the others start at 1100, 2000 and 3000. A search that throws adds nothing to seen.
    Try([&] { seen += reader.FindZipPlus4Record(zip, 1005, out, true) ? 1 : 0; });
    Try([&] { seen += reader.FindZipPlus4Record(zip, 0, out, false) ? 1 : 0; });
  }
  return seen;
}

void LoadStringTable(const std::string& path, std::size_t fileSize) {
  // These calls are not wrapped in Try: this reader is expected to report through error, so even a
  // thrown CGenericError ends the run. After the directory is read, a failed load does not return
  // early, and the loads after it still run.
  DF::CStringTableFile table(true, false);
  CGenericError error;
  if (table.Open(error, Location(path)).IsError()) return;
  std::int32_t count = 0, size = 0;
  if (table.ReadDirectory(error, count, size).IsError()) return;
  // The cast also catches a negative size, which turns into a huge unsigned value. The test must
  // come before the allocation that uses the size.
  if (static_cast<std::size_t>(size) > fileSize) std::abort();  // checked against its section
  // LoadStringBlob gets no length, so the buffer must hold the full size the directory gave. The
  // extra byte keeps it non-empty when that size is 0.
  std::vector<char> blob(static_cast<std::size_t>(size) + 1);
  table.LoadStringBlob(error, blob.data());
  auto prefix = std::make_unique<DF::CStringTableFile::PrefixTable>();
  table.LoadPrefixTable(error, *prefix);
  std::int32_t entries = 0, forms = 0;
  if (!table.ReadSemanticCounts(error, entries, forms).IsError()) {
    // Eight bytes an entry and six a form: one entry with two forms asks for 8 + 12 = 20. The sum
    // is unsigned, so large damaged counts wrap instead of overflowing a signed integer.
    table.CacheAhead(error, static_cast<std::uint32_t>(entries) * 8u + static_cast<std::uint32_t>(forms) * 6u);
    // Forms are read straight after the head of their entry, so the order of the reads matters.
    // Testing error on each round stops a damaged count from looping on after the first failed
    // read.
    for (std::int32_t e = 0; e < entries && !error.IsError(); ++e) {
      std::int32_t value = 0, formCount = 0;
      table.ReadSemanticEntryHead(error, value, formCount);
      // An entry's own form count comes from the file too, so it is also held below the table's
      // total.
      for (std::int32_t f = 0; f < formCount && f < forms && !error.IsError(); ++f) {
        std::int32_t id = 0;
        std::uint16_t roles = 0;
        table.ReadSemanticForm(error, id, roles);
      }
    }
  }
  DF::CNormStringKeyListMap urbanization, multiWord;
  table.LoadUrbanizationMap(error, urbanization);
  table.LoadMultiWordMap(error, multiWord);
  std::int32_t id = 0;
  // Looks up an entry by its own keys; the count is tested first because an empty map has no entry
  // 0.
  if (multiWord.GetCount() > 0) multiWord.FindId(multiWord.GetEntries()[0].keys, id);
}

// A parsed last line with fixed answers that disagree on purpose of the test data: the city is
// SPRINGFIELD, but ZIP 12347 is listed under SHELBYVILLE, so the resolution has a conflict to
// settle.
class Parts : public DF::ILastLineParts {
 public:
  // The copy differs in its state alone, and the caller owns it.
  std::unique_ptr<ILastLineParts> Clone(std::int32_t stateId) const override {
    auto copy = std::make_unique<Parts>(*this);
    copy->state = stateId;
    return copy;
  }
  std::string GetGroupText(Group g) const override { return g == City ? "SPRINGFIELD" : "NEW STATE"; }
  bool IsGroupEmpty(Group g) const override { return g == Remainder; }
  DF::CNormStringKeyList GetGroupKeys(Group) const override { return keys; }
  CPhoneticKey GetGroupPhoneticKey(Group) const override { return CPhoneticKey("SPRINGFIELD"); }
  std::int32_t GetStateId() const override { return state; }
  std::string GetZipText() const override { return "12347"; }
  DF::CNormStringKey GetZipKey() const override { return {12347, 255}; }
  std::int32_t GetZipValue() const override { return 12347; }
  std::string GetAddOnText() const override { return ""; }
  DF::CNormStringKey GetAddOnKey() const override { return {}; }
  std::int32_t GetAddOnValue() const override { return 0; }

  DF::CNormStringKeyList keys;
  // Must stay the state id that Description gives its cities and NEW STATE.
  std::int32_t state = 1373;
};

void QueryCityState(const std::string& path, const testkit::WrittenAddressCas& written) {
  DF::CCityStateFileInterface reader;
  if (reader.Open(Location(path)).IsError()) return;
  DF::CNormStringKeyList name;
  // Word ids come from the undamaged writer's result, so the query itself is valid whatever
  // happened to the file.
  name.AddId(written.WordId("SPRINGFIELD"));
  std::int32_t state = 0, code = 0;
  for (const std::int32_t zip : {12345, 12346, 12347, 0}) {
    DF::CityStateZipRecord record;
    reader.GetZipRecord(zip, record);
    Cities cities;
    Try([&] { reader.VisitZipCities(reader.GetZipValue(zip), cities); });
  }
  // Five ids for two cities, so the range runs past both ends, starting with the negative -1.
  for (std::int32_t city = -1; city < 4; ++city) {
    DF::CLastLineKeys keys;
    Try([&] { reader.GetCityKeys(city, keys); });
    reader.GetCityName(city, name, state);
    reader.GetCitySecondName(city, name, state);
  }
  reader.GetCounty(0, name, code);
  // By now name holds whatever the lookups above left in it. No sample city starts with Z, so
  // ZEBRA tries a letter without cities.
  for (const char* word : {"SPRINGFIELD", "SHELBY", "ZEBRA"}) {
    Cities cities;
    Try([&] { reader.FindCitiesByName(name, CPhoneticKey(word), 1373, cities); });
    Try([&] { reader.VisitLetterGroup(3000, CPhoneticKey(word), 1373, cities); });
    Try([&] { reader.VisitCitiesByLetter(CPhoneticKey(word), cities); });
  }
  Cities all;
  Try([&] { reader.VisitStateCities(1373, all); });

  Parts parts;
  parts.keys.AddId(written.WordId("SPRINGFIELD"));
  DF::CLastLineInfo info;
  Try([&] { info.ResolveFromParsed(parts, &reader, nullptr); });
  // Runs even when the resolution threw, so it also sees an info that was only partly filled.
  info.HasZipInKeySet();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Sample& sample = TheSample();
  const std::vector<std::uint8_t> bytes = testkit::DamageFile(sample.written.bytes, sample.regions, data, size, 12);
  sample.dir.WriteFile("Address.cas", bytes);
  // The file must be written before this call. Each reader is local to its function and gone on
  // return, before the next input overwrites the same path.
  const std::size_t seen = WalkZipPlus4(sample.path);
  // The undamaged file shows its 4 records and 4 finds: the walks ran.
  if (size <= 1 && seen != 8) std::abort();
  // Takes the damaged size, not the original one, because a cut makes the file shorter and the
  // blob check must use the real length.
  LoadStringTable(sample.path, bytes.size());
  QueryCityState(sample.path, sample.written);
  return 0;
}
