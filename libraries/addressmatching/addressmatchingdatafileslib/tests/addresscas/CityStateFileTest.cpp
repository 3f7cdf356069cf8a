/*
 * Checks the city and state reader against the sample file: ZIP Code records, city searches, city
 * keys, names and counties, then the short directory form and damaged files. Expected numbers come
 * from the order and values in MakeSample, so a change there has to be carried over here. Most
 * tests open the fixture's file with its reader; those that need other content change a copy of
 * the sample or of the written bytes and open that instead. Damage to the structure is expected to
 * fail in Open, while a bad offset inside a record shows only when that record is used.
 */
#include <gtest/gtest.h>

#include <thread>

#include "AddressCasSample.h"
#include "ReaderTestSupport.h"
#include "datafiles/CityStateFile.h"

namespace {

using namespace readertest;
using AddressMatching::DataFiles::CCityStateFileInterface;
using AddressMatching::DataFiles::CityStateZipRecord;
using AddressMatching::DataFiles::CLastLineKeys;
using AddressMatching::DataFiles::CNormStringKeyList;
using AddressMatching::DataFiles::StateIdFromIndex;
using AddressMatching::DataFiles::StateIndexFromId;
using AddressMatching::DataTypes::CPhoneticKey;
using ErrorHandling::CGenericError;



std::vector<std::int32_t> IdsOf(const CNormStringKeyList& l) {
  std::vector<std::int32_t> ids;
  for (const auto& k : l.GetKeys()) ids.push_back(k.GetId());
  return ids;
}

// GoogleTest builds a new fixture for each test, so each one starts with a newly written sample
// and a reader that is not yet open.
class CityStateTest : public ::testing::Test {
 protected:
  CityStateTest() : file(sample::MakeSample()) {}

  // Has to return void, because ASSERT_FALSE leaves the function with a plain return.
  void OpenReader(const sample::WrittenFile& f) {
    const CGenericError error = reader.Open(f.Location());
    ASSERT_FALSE(error.IsError()) << error.message;
  }

  // The ids come from the fixture's own file. Tests that open a changed copy compare with them
  // too, which works as long as the copy gives those words the same ids.
  std::vector<std::int32_t> Words(const char* text) const { return file.written.WordIds(text); }

  sample::WrittenFile file;
  CCityStateFileInterface reader;
};

TEST(StateTableTest, IndexesAndIds) {
  EXPECT_EQ(StateIdFromIndex(0), 76);
  // The table holds indexes 0 to 61. Index 62 and above give -1, and an id that is not in the
  // table gives 255.
  EXPECT_EQ(StateIdFromIndex(61), 2577);
  EXPECT_EQ(StateIdFromIndex(62), -1);
  EXPECT_EQ(StateIdFromIndex(63), -1);
  EXPECT_EQ(StateIndexFromId(2577), 61);
  EXPECT_EQ(StateIndexFromId(2066), 48);
  EXPECT_EQ(StateIndexFromId(77), 255);
}

TEST_F(CityStateTest, ZipRecordsAndValues) {
  OpenReader(file);
  EXPECT_EQ(reader.GetDirectoryVersion(), 2);
  CityStateZipRecord record;
  ASSERT_TRUE(reader.GetZipRecord(12345, record));
  EXPECT_EQ(record.financeCode, 0);
  // Area 0 and position 10 are the last two values of the 12345 entry in SPRINGFIELD's ZIP list.
  EXPECT_EQ(record.financePosition, 10);
  EXPECT_EQ(record.stateId, sample::kState);
  EXPECT_EQ(record.found, 1);
  EXPECT_EQ(record.kind, 0);

  // These values come from the separate ZIP Code entry of the sample, which sets kind 3 and the
  // second flag only.
  ASSERT_TRUE(reader.GetZipRecord(12348, record));
  EXPECT_EQ(record.kind, 3);
  EXPECT_EQ(record.flagB, 1);
  EXPECT_EQ(record.flagA, 0);
  EXPECT_FALSE(reader.GetZipRecord(99999, record));
  // Negative and very large numbers are answered like unknown ZIP Codes, without an error.
  EXPECT_FALSE(reader.GetZipRecord(-5, record));
  EXPECT_EQ(reader.GetZipValue(99999), -1);
  EXPECT_EQ(reader.GetZipValue(2147483647), -1);

  // Each ZIP Code's value is the index of its list of cities.
  const std::int32_t value = reader.GetZipValue(123451234);
  // A nine-digit value counts as its first five digits: 123451234 gives the same list as 12345.
  EXPECT_EQ(value, reader.GetZipValue(12345));
  CityCollector cities;
  EXPECT_TRUE(reader.VisitZipCities(value, cities));
  ASSERT_EQ(cities.seen.size(), 2u);  // SPRINGFIELD and its second name
  EXPECT_EQ(cities.seen[0].ids, Words("SPRINGFIELD"));
  EXPECT_EQ(cities.seen[0].flag, 0);
  EXPECT_EQ(cities.seen[1].ids, Words("SPRINGFLD"));
  EXPECT_EQ(cities.seen[1].flag, 1);
  EXPECT_EQ(cities.seen[1].stateId, sample::kState);

  CityCollector single;
  EXPECT_TRUE(reader.VisitZipCities(reader.GetZipValue(12347), single));
  ASSERT_EQ(single.seen.size(), 1u);  // SHELBYVILLE has no second name
  EXPECT_FALSE(reader.VisitZipCities(1000, single));
  // -1 is what GetZipValue returns for an unknown ZIP Code, so its result can be passed on without
  // a check.
  EXPECT_FALSE(reader.VisitZipCities(-1, single));
}

TEST_F(CityStateTest, PreferredCityOfAZipCodeIsTheFirstOfItsList) {
  // SHELBYVILLE (city 1) also serves 12345, listed after SPRINGFIELD (city 0);
  // 12348 is served by CAPITAL CITY (city 3) alone.
  testkit::AddressCas cas = sample::MakeSample();
  // Same area and position as SPRINGFIELD's entry, so only the order of the cities can decide
  // which one is preferred.
  cas.cities[1].zips.push_back({12345, false, 0, 10});
  sample::WrittenFile shared(cas);
  OpenReader(shared);
  using AddressMatching::DataFiles::PreferredCityOfZip;
  EXPECT_EQ(PreferredCityOfZip(reader, 12345), 0);
  EXPECT_EQ(PreferredCityOfZip(reader, 12347), 1);
  EXPECT_EQ(PreferredCityOfZip(reader, 12348), 3);
  EXPECT_EQ(PreferredCityOfZip(reader, 123481234), 3);
  // Without a city the answer is -1, which cannot be mistaken for city 0.
  EXPECT_EQ(PreferredCityOfZip(reader, 99999), -1);
  EXPECT_EQ(PreferredCityOfZip(reader, -1), -1);
}

TEST_F(CityStateTest, NoPreferredCityWithoutZipLists) {
  testkit::AddressCas cas = sample::MakeSample();
  // Both version numbers go down to 1 together to write the short form, in which a ZIP Code has no
  // list of cities. The lookup then gives -1, although city 0 does serve 12345.
  cas.cityStateVersion = 1;
  cas.citySectionVersion = 1;
  sample::WrittenFile shortForm(cas);
  OpenReader(shortForm);
  EXPECT_EQ(AddressMatching::DataFiles::PreferredCityOfZip(reader, 12345), -1);
}

TEST_F(CityStateTest, CitiesByNameByLetterAndByState) {
  OpenReader(file);
  CityCollector found;
  // The search takes the word ids, the phonetic key and the state together; here the state alone
  // separates city 0 from city 2.
  reader.FindCitiesByName(Ids(Words("SPRINGFIELD")), CPhoneticKey("SPRINGFIELD"), sample::kState, found);
  ASSERT_EQ(found.seen.size(), 1u);
  EXPECT_EQ(found.seen[0].cityId, 0);
  CityCollector other;
  reader.FindCitiesByName(Ids(Words("SPRINGFIELD")), CPhoneticKey("SPRINGFIELD"), sample::kOtherState, other);
  ASSERT_EQ(other.seen.size(), 1u);
  EXPECT_EQ(other.seen[0].cityId, 2);
  CityCollector none;
  // State 77 is not in the state table. The call after it pairs the words of SHELBY with the
  // phonetic key of SPRINGFIELD, and a key that does not belong to the words finds nothing.
  reader.FindCitiesByName(Ids(Words("SPRINGFIELD")), CPhoneticKey("SPRINGFIELD"), 77, none);
  reader.FindCitiesByName(Ids(Words("SHELBY")), CPhoneticKey("SPRINGFIELD"), sample::kState, none);
  EXPECT_TRUE(none.seen.empty());

  // SHELBYVILLE is listed under two names, the short one flagged.
  CityCollector group;
  EXPECT_TRUE(reader.VisitLetterGroup(5, CPhoneticKey("SHELBY"), sample::kState, group));
  // SPRINGFIELD is in the same state and also begins with S, but it is not in this group: groups
  // follow the phonetic key, not the spelling.
  ASSERT_EQ(group.seen.size(), 2u);
  EXPECT_EQ(group.seen[1].ids, Words("SHELBY"));
  EXPECT_EQ(group.seen[1].flag, 1);
  EXPECT_EQ(group.seen[1].cityId, 1);
  CityCollector limited;
  // The first argument limits the size of the group. Two entries exceed a limit of 1, so the group
  // is refused as a whole and nothing is visited.
  EXPECT_FALSE(reader.VisitLetterGroup(1, CPhoneticKey("SHELBY"), sample::kState, limited));
  EXPECT_TRUE(limited.seen.empty());
  CPhoneticKey unused;
  unused.SetKeyChar('#');
  // A missing group counts as success with nothing to visit, whereas a state without cities gives
  // false.
  EXPECT_TRUE(reader.VisitLetterGroup(1, unused, sample::kState, limited));  // no group of that letter
  EXPECT_FALSE(reader.VisitLetterGroup(1, unused, 76, limited));            // a state without cities
  EXPECT_TRUE(limited.seen.empty());

  CityCollector state;
  EXPECT_TRUE(reader.VisitStateCities(sample::kState, state));
  // Four entries for three cities, because SHELBYVILLE appears under both of its names; CAPITAL
  // CITY is here although it is not indexed.
  EXPECT_EQ(state.seen.size(), 4u);  // SPRINGFIELD, SHELBYVILLE, SHELBY, CAPITAL CITY
  EXPECT_FALSE(reader.VisitStateCities(78, state));

  // The city index lists every indexed city, whatever its state.
  CityCollector letter;
  reader.VisitCitiesByLetter(CPhoneticKey("SPRINGFIELD"), letter);
  ASSERT_EQ(letter.seen.size(), 2u);
  // Comparing the sum, 1373 + 1466 = 2839, accepts the two cities in either order.
  EXPECT_EQ(letter.seen[0].stateId + letter.seen[1].stateId, sample::kState + sample::kOtherState);
  CityCollector capital;
  reader.VisitCitiesByLetter(CPhoneticKey("CAPITAL"), capital);
  // CAPITAL CITY has indexed set to false in the sample, so a walk by letter does not meet it.
  EXPECT_TRUE(capital.seen.empty());
}

TEST_F(CityStateTest, CityKeysNamesAndCounties) {
  OpenReader(file);
  CLastLineKeys keys;
  ASSERT_TRUE(reader.GetCityKeys(0, keys));
  EXPECT_EQ(keys.keyId, 0);
  EXPECT_TRUE(keys.IsLoaded());
  EXPECT_EQ(keys.GetZipCount(), 2);
  // Only 12345 carries the mark in the sample; 12346 belongs to the city but is unmarked.
  EXPECT_TRUE(keys.ContainsMarkedZip(12345));
  EXPECT_FALSE(keys.ContainsMarkedZip(12346));
  EXPECT_EQ(keys.hasMarkedZip, 1);
  EXPECT_EQ(keys.headerFlag7, 1);
  EXPECT_EQ(keys.headerFlag6, 0);
  EXPECT_EQ(keys.headerValue, 3);
  EXPECT_EQ(keys.GetFinanceKeyCount(), 1);  // both ZIP Codes lie in finance area 0
  // The ZIP Codes have positions 10 and 11 in the same area; the one key that remains holds the 10
  // of the first.
  EXPECT_EQ(keys.GetFinanceKeyAt(0).position, 10);

  CLastLineKeys again;
  // Asks for the same city a second time, which must give the same ZIP Codes as the first answer.
  ASSERT_TRUE(reader.GetCityKeys(0, again));
  EXPECT_EQ(again.zips, keys.zips);
  EXPECT_FALSE(reader.GetCityKeys(-1, keys));
  // Four cities make 0 to 3 the valid range, so 4 is the first number past it. A failed call also
  // resets keyId, so the keys of city 0 do not linger in the object.
  EXPECT_FALSE(reader.GetCityKeys(4, keys));
  EXPECT_EQ(keys.keyId, -1);

  CNormStringKeyList name;
  std::int32_t state = 0;
  reader.GetCityName(3, name, state);
  EXPECT_EQ(IdsOf(name), Words("CAPITAL CITY"));
  EXPECT_EQ(state, sample::kState);
  reader.GetCitySecondName(0, name, state);
  EXPECT_EQ(IdsOf(name), Words("SPRINGFLD"));
  reader.GetCitySecondName(1, name, state);
  // A city without a second name gives an empty list, not its first name.
  EXPECT_TRUE(name.IsEmpty());
  // A city number out of range sets the state to -1 and raises no error.
  reader.GetCityName(9, name, state);
  EXPECT_EQ(state, -1);

  std::int32_t code = 0;
  // The argument is the position in the county list, and 7 is the code stored there. With two
  // counties, position 2 is already past the end and gives an empty name.
  reader.GetCounty(1, name, code);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(IdsOf(name), Words("CEDAR HILL"));
  reader.GetCounty(2, name, code);
  EXPECT_TRUE(name.IsEmpty());
}

TEST_F(CityStateTest, TheKeysOfOneThreadsLastCityBelongToItsReader) {
  // Another file whose city 0 lies in other ZIP Codes.
  testkit::AddressCas cas = sample::MakeSample();
  // City 0 now has a ZIP Code that the first file does not know, so the keys show which file they
  // came from.
  cas.cities[0].zips = {{23456, false, 0, 1}};
  sample::WrittenFile second(cas);
  OpenReader(file);
  CCityStateFileInterface other;
  ASSERT_FALSE(other.Open(second.Location()).IsError());
  CLastLineKeys keys;
  ASSERT_TRUE(reader.GetCityKeys(0, keys));
  // Same thread and same city number, but another reader. Keys remembered by city number alone
  // would still hold 12345 here.
  ASSERT_TRUE(other.GetCityKeys(0, keys));
  EXPECT_TRUE(keys.ContainsZip(23456));
  EXPECT_FALSE(keys.ContainsZip(12345));

  // A second thread asks the first reader and must get that reader's city. The join comes at once,
  // since the lambda uses locals by reference and destroying an unjoined std::thread ends the
  // program.
  std::thread([&] {
    CLastLineKeys mine;
    EXPECT_TRUE(reader.GetCityKeys(0, mine));
    EXPECT_TRUE(mine.ContainsZip(12345));
  }).join();
}

TEST_F(CityStateTest, TheShortDirectoryHasNoZipListsAndNoCityIndex) {
  testkit::AddressCas cas = sample::MakeSample();
  cas.cityStateVersion = 1;
  cas.citySectionVersion = 1;
  sample::WrittenFile shortForm(cas);
  OpenReader(shortForm);
  EXPECT_EQ(reader.GetDirectoryVersion(), 1);
  CityCollector c;
  // Even list 0 is refused, as this form has no lists at all.
  EXPECT_FALSE(reader.VisitZipCities(0, c));
  reader.VisitCitiesByLetter(CPhoneticKey("SPRINGFIELD"), c);
  // Without a city index the walk by letter visits nothing and raises no error.
  EXPECT_TRUE(c.seen.empty());
  CLastLineKeys keys;
  ASSERT_TRUE(reader.GetCityKeys(0, keys));
  EXPECT_EQ(keys.headerValue, 0);  // 17-byte records carry no flags
  EXPECT_TRUE(keys.ContainsZip(12346));
  // Searching by name within a state does not depend on the missing city index, so it still finds
  // the city.
  reader.FindCitiesByName(Ids(Words("SPRINGFIELD")), CPhoneticKey("SPRINGFIELD"), sample::kState, c);
  EXPECT_EQ(c.seen.size(), 1u);
}

// One kind of damage: a function that changes the bytes with the help of the section offsets in
// the layout, and the message Open must then give.
struct CityStateCase {
  const char* name;
  std::function<void(Bytes&, const testkit::CasLayout&)> damage;
  const char* message;
};

TEST_F(CityStateTest, DamagedBlocksAreRefused) {
  // The messages tell three refusals apart: wrong type, newer version and corrupt data. A case
  // changes a single signature, version, offset or count, or else the file's length.
  const std::vector<CityStateCase> cases = {
      {"kind", [](Bytes& b, auto&) { b[5] = 'X'; }, "Address.cas has incorrect file type."},
      {"prefix version 6", [](Bytes& b, auto&) { PutU32(b, 0, 6); }, "Address.cas is a new version."},
      {"length", [](Bytes& b, auto&) { b.push_back(0); }, "Address.cas has been corrupted."},
      {"directory name", [](Bytes& b, auto& l) { b[l.cityState + 8] = 'X'; }, "Address.cas has incorrect file type."},
      {"directory version 3", [](Bytes& b, auto& l) { PutU32(b, l.cityState + 4, 3); },
       "Address.cas is a new version."},
      {"block into the ZIP+4 area",
       [](Bytes& b, auto& l) { PutU32(b, l.cityState + 12, GetU32(b, l.cityState + 12) + 1); },
       "Address.cas has been corrupted."},
      {"CNTY past NAME", [](Bytes& b, auto& l) { PutU32(b, l.countySection + 12, GetU32(b, l.countySection + 12) + 1); },
       "Address.cas has been corrupted."},
      {"CITY version 3", [](Bytes& b, auto& l) { PutU32(b, l.citySection + 4, 3); }, "Address.cas has been corrupted."},
      {"SATE signature", [](Bytes& b, auto& l) { b[l.stateSection] = 'X'; }, "Address.cas has been corrupted."},
      {"city count beyond CITY", [](Bytes& b, auto& l) { PutU32(b, l.citySection + 16, 100000); },
       "Address.cas has been corrupted."},
      {"name count beyond NAME", [](Bytes& b, auto& l) { PutU32(b, l.nameSection + 16, 100000); },
       "Address.cas has been corrupted."},
      {"city index groups beyond CIDX", [](Bytes& b, auto& l) { PutU32(b, l.cityIndexSection + 24, 100000); },
       "Address.cas has been corrupted."},
      {"ZIP2 count beyond ZIP2", [](Bytes& b, auto& l) { PutU32(b, l.zip2Section + 16, 100000); },
       "Address.cas has been corrupted."},
      {"truncated before the block", [](Bytes& b, auto& l) {
         // Cuts the file 20 bytes into the city and state block and then writes the new size at
         // offset 12. Without that patch the case would repeat the "length" case, where the file
         // grows but its stored size does not.
         b.resize(l.cityState + 20);
         PutU32(b, 12, static_cast<std::uint32_t>(b.size()));
       },
       "Address.cas has been corrupted."},
  };
  for (const CityStateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new copy, so damage does not add up from one case to the next.
    Bytes bytes = file.written.bytes;
    c.damage(bytes, file.written.layout);
    sample::WrittenFile damaged(file.written, bytes);
    CCityStateFileInterface r;
    const CGenericError error = r.Open(damaged.Location());
    EXPECT_EQ(error.type, 8);
    EXPECT_EQ(error.code, kCorrupt);
    EXPECT_EQ(error.message, c.message);
    // A refused file leaves the reader unloaded, and a lookup on it answers false instead of
    // raising an error.
    EXPECT_FALSE(r.IsLoaded());
    CityStateZipRecord record;
    EXPECT_FALSE(r.GetZipRecord(12345, record));
  }
}

TEST_F(CityStateTest, AListThatLeavesItsSectionIsCorrupt) {
  Bytes bytes = file.written.bytes;
  // City 0's ZIP list and the letter groups of its state point outside.
  PutU32(bytes, file.written.layout.citySection + 22, 0x7FFFFFF0u);
  // State entries are 11 bytes long and start 24 bytes into the section; index 48, for example, is
  // at 24 + 528 = 552. The offset to the letter groups is 6 bytes into the entry.
  const std::size_t stateEntry = file.written.layout.stateSection + 24 + 11 * StateIndexFromId(sample::kState);
  PutU32(bytes, stateEntry + 6, 0x7FFFFFF0u);
  sample::WrittenFile damaged(file.written, bytes);
  // Open still succeeds, since these offsets are checked only when the lists are read.
  OpenReader(damaged);
  CLastLineKeys keys;
  EXPECT_EQ(RaisedBy([&] { reader.GetCityKeys(0, keys); }).code, kCorrupt);
  CityCollector c;
  EXPECT_EQ(RaisedBy([&] { reader.VisitStateCities(sample::kState, c); }).code, kCorrupt);
  // City 1 has an intact list, so damage to city 0 does not keep the others from being read.
  EXPECT_TRUE(reader.GetCityKeys(1, keys));
}

TEST_F(CityStateTest, AStateIndexOutsideTheTableGivesNoState) {
  Bytes bytes = file.written.bytes;
  // City records start 22 bytes into the section, and the state index is at byte 6 of a record. 62
  // is the first value past the table's last index, 61.
  PutU8(bytes, file.written.layout.citySection + 22 + 6, 62);  // city 0's state index
  sample::WrittenFile damaged(file.written, bytes);
  OpenReader(damaged);
  CNormStringKeyList name;
  std::int32_t state = 0;
  reader.GetCityName(0, name, state);
  // Only the state is lost: the file opens, no error is raised and the name is still read.
  EXPECT_EQ(state, -1);
  EXPECT_EQ(IdsOf(name), Words("SPRINGFIELD"));
}

TEST_F(CityStateTest, OpeningTwiceOrWithoutAFileFails) {
  OpenReader(file);
  // Opening a reader that is already open has its own code, distinct from those for missing or
  // damaged files.
  EXPECT_EQ(reader.Open(file.Location()).code, static_cast<std::int32_t>(0x8004040Cu));
  CCityStateFileInterface missing;
  // The folder exists but the file does not; the message speaks of Address.cas even though another
  // name was asked for.
  EXPECT_EQ(missing.Open(sample::LocationOf(file.dir.Join("Other.cas"))).message, "Address.cas does not exist.");
  // Here the folder itself is missing, and that is reported in place of the missing file.
  EXPECT_EQ(missing.Open(sample::LocationOf(file.dir.Join("no/Address.cas"))).message, "Directory does not exist.");
}

}  // namespace
