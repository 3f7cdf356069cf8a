/*
 * Runs the Address.cas reader against a small sample file written for each test, together with a
 * layout that says where every structure landed. Tests follow the reader's path from a phonetic
 * key to streets, from a street key to locations and from there to ZIP+4 records or aliases, and
 * compare the results with the layout. Other tests patch bytes at layout offsets, to show which
 * damage Open refuses and which only a later walk can find. The caching tests change the file on
 * disk under an open reader and move a manual clock, which they clear again at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <vector>

#include "AddressCasSample.h"
#include "ReaderTestSupport.h"
#include "datafiles/Plus4FileInterface.h"
#include "platform/clock.h"

namespace {

using namespace readertest;
using AddressMatching::DataFiles::CAliasData;
using AddressMatching::DataFiles::CDataFileDate;
using AddressMatching::DataFiles::CFinanceInfo;
using AddressMatching::DataFiles::CFinPlusStreetKey;
using AddressMatching::DataFiles::CLocationMinusData;
using AddressMatching::DataFiles::CLocationMinusKey;
using AddressMatching::DataFiles::CNormStringKeyList;
using AddressMatching::DataFiles::CPlus4Data;
using AddressMatching::DataFiles::CPlus4FileInterface;
using AddressMatching::DataTypes::CPhoneticKey;
using ErrorHandling::CGenericError;


CPhoneticKey Key(char c) {
  CPhoneticKey key;
  key.SetKeyChar(c);
  return key;
}

class Plus4FileTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so every test starts with its own sample file and a
  // reader that has not been opened yet.
  Plus4FileTest() : file(sample::MakeSample()) {}

  void OpenReader() {
    CGenericError error;
    reader.Open(error, file.Location(), false);
    // A fatal assertion leaves only this helper, not the calling test, so a test goes on after a
    // failed open.
    ASSERT_FALSE(error.IsError()) << error.message;
  }

  const testkit::CasFinanceLayout& Area(std::size_t a) const { return file.written.layout.financeAreas[a]; }
  std::int32_t Source(std::size_t area, std::size_t street, std::size_t location) const {
    return Area(area).streets[street].locations[location].source;
  }

  // The street key of a street of area 0, as the street walk gives it.
  CFinPlusStreetKey StreetKey(std::size_t street, std::uint8_t locations) const {
    // The second argument of Set is the number of locations the walk will read, which the street
    // walk reports as the key's value. It is taken as given: a count that does not fit the street,
    // such as 200 for MAIN ST, makes the walk raise.
    CFinPlusStreetKey key;
    key.Set(Area(0).streets[street].streetId, locations);
    key.SetFinanceKey({0, 0});
    return key;
  }

  std::vector<CLocationMinusData> Locations(std::size_t street, std::uint8_t count) {
    LocationCollector c;
    reader.VisitStreetLocations(StreetKey(street, count), c);
    return c.seen;
  }

  std::vector<CPlus4Data> Records(const CLocationMinusData& location) {
    RecordCollector c;
    reader.VisitZipPlus4Records(location.locationKey, c);
    return c.seen;
  }

  // Declared before the reader, the file is built first and destroyed last, so the reader never
  // outlives what it reads.
  sample::WrittenFile file;
  CPlus4FileInterface reader;
};

TEST_F(Plus4FileTest, OpensAWrittenFileAndReportsItsDates) {
  // Before any open the reader reports a default date instead of failing.
  EXPECT_EQ(reader.GetDataDate(), CDataFileDate());
  OpenReader();
  EXPECT_TRUE(reader.IsLoaded());
  EXPECT_EQ(reader.GetDataDate(), (CDataFileDate{1, 5, 2024}));
  EXPECT_EQ(reader.GetReleaseDate(), (CDataFileDate{15, 5, 2024}));
  EXPECT_EQ(reader.GetFinanceAreaCount(), 3);

  CGenericError again;
  // A loaded reader refuses a second open but keeps the first file loaded. The expected code is
  // above the range of a signed 32-bit number, hence the cast to its negative counterpart.
  reader.Open(again, file.Location(), false);
  EXPECT_EQ(again.type, 5);
  EXPECT_EQ(again.code, static_cast<std::int32_t>(0x8004040Cu));
  EXPECT_TRUE(reader.IsLoaded());
}

TEST_F(Plus4FileTest, MissingFolderOrFileIsNotFoundAndAnEmptyNameMeansAddressCas) {
  CGenericError error;
  CPlus4FileInterface missing;
  // The folder is checked before the file, so a path with both absent reports the directory.
  missing.Open(error, sample::LocationOf(file.dir.Join("nowhere/Address.cas")), false);
  EXPECT_EQ(error.message, "Directory does not exist.");
  EXPECT_EQ(error.code, kNotFound);
  missing.Open(error, sample::LocationOf(file.dir.Join("Other.cas")), false);
  EXPECT_EQ(error.message, "Address.cas does not exist.");
  EXPECT_EQ(error.code, kNotFound);

  FileHandling::CFileLocation folder = file.Location();
  folder.SetFileName(u"");
  // The same reader and error object have just been through two failures. The open has to work all
  // the same and leave the error cleared.
  missing.Open(error, folder, false);
  EXPECT_FALSE(error.IsError()) << error.message;
}

struct OpenCase {
  const char* name;
  // Receives a fresh copy of the sample's bytes and the layout of the undamaged file, so offsets
  // stay valid whatever an earlier case did.
  std::function<void(Bytes&, const testkit::CasLayout&)> damage;
  std::int32_t type;
  const char* message;
  bool acceptAnyVersion = false;
};

TEST_F(Plus4FileTest, DamagedHeadsAndDirectoriesAreRefused) {
  // Each row breaks one check that Open makes before anything is walked. The extra byte at the end
  // is noticed because the prefix stores the file length at offset 12. The FINC count 0x40000000
  // is chosen large enough that multiplying it by an entry size divisible by four gives 0 in 32
  // bits, so a check done in that width would let it pass.
  const std::vector<OpenCase> cases = {
      {"kind", [](Bytes& b, auto&) { b[7] = 'X'; }, 8, "Address.cas has incorrect file type."},
      {"version 3", [](Bytes& b, auto&) { PutU32(b, 0, 3); }, 8, "Address.cas is an unsupported version."},
      {"version 5", [](Bytes& b, auto&) { PutU32(b, 0, 5); }, 8, "Address.cas is an unsupported version."},
      {"one byte longer", [](Bytes& b, auto&) { b.push_back(0); }, 8, "Address.cas has been corrupted."},
      {"area version 1", [](Bytes& b, auto& l) { PutU32(b, l.zip4 + 4, 1); }, 2,
       "Initializing invalid file version."},
      {"area name", [](Bytes& b, auto& l) { b[l.zip4 + 8] = 'X'; }, 8, "Address.cas has incorrect file type."},
      {"area past the file", [](Bytes& b, auto& l) { PutU32(b, l.zip4 + 12, GetU32(b, l.zip4 + 12) + 1); }, 8,
       "Address.cas has been corrupted."},
      {"largest block negative", [](Bytes& b, auto& l) { PutU32(b, l.zip4 + 32, 0xFFFFFFFFu); }, 8,
       "Address.cas has been corrupted."},
      {"FINC version 3", [](Bytes& b, auto& l) { PutU32(b, l.finc + 4, 3); }, 8, "Address.cas has been corrupted."},
      {"FINC passes UZIP", [](Bytes& b, auto& l) { PutU32(b, l.finc + 12, GetU32(b, l.finc + 12) + 1); }, 8,
       "Address.cas has been corrupted."},
      {"FINC count beyond its length", [](Bytes& b, auto& l) { PutU32(b, l.finc + 16, 0x40000000u); }, 8,
       "Address.cas has been corrupted."},
      {"UZIP version 3", [](Bytes& b, auto& l) { PutU32(b, l.uzip + 4, 3); }, 8, "Address.cas has been corrupted."},
      {"UZIP signature", [](Bytes& b, auto& l) { b[l.uzip] = 'X'; }, 8, "Address.cas has been corrupted."},
      {"area before the prefix ends", [](Bytes& b, auto&) { PutU32(b, 24, 4); }, 8,
       "Address.cas has been corrupted."},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = file.written.bytes;
    c.damage(bytes, file.written.layout);
    sample::WrittenFile damaged(file.written, bytes);
    // A new reader for each case, since one that had loaded a file would refuse the next open for
    // that reason instead of the damage.
    CPlus4FileInterface r;
    CGenericError error;
    r.Open(error, damaged.Location(), c.acceptAnyVersion);
    EXPECT_EQ(error.type, c.type);
    EXPECT_EQ(error.message, c.message);
    // The area version row raises type 2, and only its type and message are compared; the
    // corrupt-file code goes with type 8.
    if (c.type == 8) {
      EXPECT_EQ(error.code, kCorrupt);
    }
    EXPECT_FALSE(r.IsLoaded());
  }
}

TEST_F(Plus4FileTest, AnyVersionIsAcceptedWhenAsked) {
  Bytes bytes = file.written.bytes;
  PutU32(bytes, 0, 5);
  sample::WrittenFile other(file.written, bytes);
  CGenericError error;
  // Version 5 is the same patch that is refused in the table of damaged heads; only the last
  // argument differs.
  reader.Open(error, other.Location(), true);
  EXPECT_FALSE(error.IsError()) << error.message;
}

TEST_F(Plus4FileTest, TruncationAnywhereGivesTheCorruptFileError) {
  const testkit::CasLayout& l = file.written.layout;
  // The cuts fall inside the prefix, the string table, the ZIP+4 area head, FINC, UZIP and the
  // finance area, and finally just before the last byte, so that each stage of the open meets the
  // end of the file.
  for (const std::size_t cut : {std::size_t{0}, std::size_t{10}, std::size_t{31}, l.stringTable + 5, l.zip4 + 3,
                                l.zip4 + 39, l.finc + 25, l.uzip + 1000, Area(0).locationArea,
                                file.written.bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    Bytes bytes(file.written.bytes.begin(), file.written.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    // The stored length is set to the shortened size, otherwise the length check would refuse
    // every cut and the later stages would go untested. Cuts at 0 and 10 leave no room for the
    // field at offsets 12 to 15.
    if (bytes.size() >= 16) PutU32(bytes, 12, static_cast<std::uint32_t>(bytes.size()));
    sample::WrittenFile damaged(file.written, bytes);
    CPlus4FileInterface r;
    CGenericError error;
    r.Open(error, damaged.Location(), false);
    EXPECT_EQ(error.code, kCorrupt) << error.message;
    EXPECT_FALSE(r.IsLoaded());
  }
}

TEST_F(Plus4FileTest, StreetWalksVisitThePhoneticGroupOfTheKey) {
  OpenReader();
  StreetCollector m;
  // The pair is the finance code and the position. The position plays no part in finding the group
  // but comes back in each street key, as does the flag with each street.
  EXPECT_TRUE(reader.VisitStreetsByPhonetic(Key('M'), {0, 7}, m, false));
  ASSERT_EQ(m.seen.size(), 1u);
  EXPECT_EQ(m.seen[0].ids, file.written.WordIds("MAIN ST"));
  EXPECT_EQ(m.seen[0].key.streetId, Area(0).streets[0].streetId);
  // The key's value is the number of locations of the street, four for MAIN ST, and is what a
  // location walk needs next.
  EXPECT_EQ(m.seen[0].key.value, 4);
  EXPECT_EQ(m.seen[0].key.financeCode, 0);
  EXPECT_EQ(m.seen[0].key.financePosition, 7);
  EXPECT_FALSE(m.seen[0].flag);

  // OLD RT 5 and ELM ST share the vowel key, in the description's order.
  StreetCollector vowel;
  reader.VisitStreetsByPhonetic(Key('A'), {0, 0}, vowel, true);
  ASSERT_EQ(vowel.seen.size(), 2u);
  EXPECT_EQ(vowel.seen[0].ids, file.written.WordIds("OLD RT 5"));
  EXPECT_EQ(vowel.seen[1].ids, file.written.WordIds("ELM ST"));
  EXPECT_TRUE(vowel.seen[1].flag);

  StreetCollector none;
  // Only a negative finance code makes the walk return false. Code 3 lies past the three areas 0
  // to 2 and still returns true, as does a key without a group, so true does not mean that a
  // street was found.
  EXPECT_FALSE(reader.VisitStreetsByPhonetic(Key('M'), {-1, 0}, none, true));
  EXPECT_TRUE(reader.VisitStreetsByPhonetic(Key('M'), {3, 0}, none, true));
  EXPECT_TRUE(reader.VisitStreetsByPhonetic(Key('M'), {2, 0}, none, true));
  EXPECT_TRUE(reader.VisitStreetsByPhonetic(Key('Z'), {0, 0}, none, true));
  EXPECT_TRUE(none.seen.empty());
}

TEST_F(Plus4FileTest, StreetByNameComparesIdsOnly) {
  OpenReader();
  CNormStringKeyList words;
  // The words are given form 3, which the street's words need not have; the match has to rest on
  // the ids.
  for (const std::int32_t id : file.written.WordIds("MAIN ST")) words.Add({id, 3});
  StreetCollector c;
  reader.VisitStreetByName(words, Key('M'), {0, 0}, c);
  ASSERT_EQ(c.seen.size(), 1u);
  EXPECT_TRUE(c.seen[0].flag);

  CNormStringKeyList shorter;
  shorter.AddId(file.Id("MAIN"));
  StreetCollector none;
  reader.VisitStreetByName(shorter, Key('M'), {0, 0}, none);
  // The list is now MAIN ST ZEBRA. Neither a list that is a prefix of the street's words nor one
  // that runs past them may match.
  words.AddId(file.Id("ZEBRA"));
  reader.VisitStreetByName(words, Key('M'), {0, 0}, none);
  EXPECT_TRUE(none.seen.empty());
}

// The first walk decodes the group, the next ones read the kept group by
// its streets' heads: both find the same street.
TEST_F(Plus4FileTest, StreetByNameFindsTheStreetInADecodedAndInAKeptGroup) {
  OpenReader();
  const struct {
    const char* name;
    // OLD RT 5 and ELM ST share the group A, so the lookup has to tell streets of one group apart,
    // and the group has already been walked twice when ELM ST is asked for.
    char key;
  } cases[] = {{"MAIN ST", 'M'}, {"OLD RT 5", 'A'}, {"ELM ST", 'A'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CNormStringKeyList words;
    for (const std::int32_t id : file.written.WordIds(c.name)) words.AddId(id);
    for (int walk = 0; walk < 2; ++walk) {
      StreetCollector seen;
      reader.VisitStreetByName(words, Key(c.key), {0, 0}, seen);
      ASSERT_EQ(seen.seen.size(), 1u) << "walk " << walk;
      EXPECT_EQ(seen.seen[0].ids, file.written.WordIds(c.name));
      EXPECT_TRUE(seen.seen[0].flag);
    }
  }
}

TEST_F(Plus4FileTest, OnlyTheFirstGroupOfAKeyIsWalked) {
  // The group of N OAK AVE is given MAIN ST's key: the earlier group wins.
  Bytes bytes = file.written.bytes;
  const std::size_t index = Area(0).phoneticIndex;
  // The phonetic index runs up to the location area in entries of seven bytes: the key letter
  // comes first and a 32-bit start, counted from the street block, sits at offset 3. Only the
  // letter is changed here, so the patched group still leads to its own street.
  for (std::size_t g = index; g < Area(0).locationArea; g += 7) {
    if (bytes[g] == 'N') bytes[g] = 'M';
  }
  sample::WrittenFile patched(file.written, bytes);
  CGenericError error;
  reader.Open(error, patched.Location(), false);
  ASSERT_FALSE(error.IsError());
  StreetCollector c;
  reader.VisitStreetsByPhonetic(Key('M'), {0, 0}, c, true);
  ASSERT_EQ(c.seen.size(), 1u);
  EXPECT_EQ(c.seen[0].ids, file.written.WordIds("MAIN ST"));
}

// A walk of a group this thread has walked before gives the same streets,
// and a reader opened afterwards (here at the same place in memory) walks
// its own file, never the groups of an earlier one.
TEST_F(Plus4FileTest, AGroupWalkedAgainOrInAnotherOpeningReadsItsOwnFile) {
  // The second file differs from the sample only in the key letter of one group. If a kept group
  // were looked up without regard to the opening, M would still find MAIN ST in it and Q would
  // find nothing.
  Bytes renamed = file.written.bytes;
  for (std::size_t g = Area(0).phoneticIndex; g < Area(0).locationArea; g += 7) {
    if (renamed[g] == 'M') renamed[g] = 'Q';
  }
  const sample::WrittenFile other(file.written, renamed);
  const std::vector<std::int32_t> mainSt = file.written.WordIds("MAIN ST");
  struct Opening {
    const char* name;
    const sample::WrittenFile& written;
    std::size_t streetsOfM;
    std::size_t streetsOfQ;
  };
  const Opening openings[] = {{"sample", file, 1, 0}, {"M renamed Q", other, 0, 1}, {"sample again", file, 1, 0}};
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.name);
    // The reader is built anew in every round and may land at the same address, so its address
    // cannot serve to tell openings apart.
    CPlus4FileInterface r;
    CGenericError error;
    r.Open(error, o.written.Location(), false);
    ASSERT_FALSE(error.IsError()) << error.message;
    for (int walk = 0; walk < 2; ++walk) {
      StreetCollector m;
      StreetCollector q;
      // The flag changes between the walks, and the position is passed each time. Both must come
      // from the current call and not from what was kept when the group was first decoded.
      r.VisitStreetsByPhonetic(Key('M'), {0, 7}, m, walk == 0);
      r.VisitStreetsByPhonetic(Key('Q'), {0, 7}, q, walk == 0);
      ASSERT_EQ(m.seen.size(), o.streetsOfM);
      ASSERT_EQ(q.seen.size(), o.streetsOfQ);
      const StreetSeen& seen = m.seen.empty() ? q.seen[0] : m.seen[0];
      EXPECT_EQ(seen.ids, mainSt);
      EXPECT_EQ(seen.key.streetId, Area(0).streets[0].streetId);
      EXPECT_EQ(seen.key.financePosition, 7);
      EXPECT_EQ(seen.flag, walk == 0);
    }
  }
}

// Streets handed over one by one, and groups handed over whole.
class GroupCollector : public StreetCollector {
 public:
  void FilterGroup(const DF::CStreetGroup& group, bool flag) override {
    serials.push_back(group.serial);
    // Passing each street on to Filter fills seen just as a one-by-one walk does, so tests can
    // compare the two ways of delivery directly.
    for (const DF::CGroupStreet& street : *group.streets) Filter(street.words, street.key, flag);
    ++groups;
  }
  std::vector<std::uint64_t> serials;
  int groups = 0;
};

// The first walk of a group hands its streets over one by one as they are
// decoded; later walks hand the kept group over whole, with the same
// streets and one serial number, which no other group shares: not another
// key's group, nor the same group kept by a later opening.
TEST_F(Plus4FileTest, AGroupMetAgainIsHandedOverWholeUnderItsOwnSerial) {
  const std::vector<std::int32_t> mainSt = file.written.WordIds("MAIN ST");
  std::set<std::uint64_t> serialsOfOpenings;
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    CPlus4FileInterface r;
    CGenericError error;
    r.Open(error, file.Location(), false);
    ASSERT_FALSE(error.IsError()) << error.message;
    std::uint64_t serialOfM = 0;
    for (int walk = 0; walk < 3; ++walk) {
      GroupCollector m;
      r.VisitStreetsByPhonetic(Key('M'), {0, 0}, m, walk == 1);
      ASSERT_EQ(m.seen.size(), 1u);
      EXPECT_EQ(m.seen[0].ids, mainSt);
      EXPECT_EQ(m.seen[0].flag, walk == 1);
      // Walk 0 delivers single streets and no group; walks 1 and 2 deliver one group each, with a
      // new collector every time. The serial is therefore only read from walk 1 on.
      EXPECT_EQ(m.groups, walk == 0 ? 0 : 1);
      if (walk == 0) continue;
      if (walk == 1) serialOfM = m.serials[0];
      EXPECT_EQ(m.serials[0], serialOfM);
    }
    // The insertion fails if the serial was met in the earlier opening, although both openings
    // read the same file.
    EXPECT_TRUE(serialsOfOpenings.insert(serialOfM).second);
    GroupCollector n;
    r.VisitStreetsByPhonetic(Key('N'), {0, 0}, n, true);
    // One collector takes both walks: the first adds the streets singly, the second adds them
    // again as a group. That leaves one serial and a list whose second half must repeat the first.
    r.VisitStreetsByPhonetic(Key('N'), {0, 0}, n, true);
    ASSERT_EQ(n.serials.size(), 1u);
    EXPECT_NE(n.serials[0], serialOfM);
    ASSERT_EQ(n.seen.size() % 2, 0u);
    ASSERT_FALSE(n.seen.empty());
    for (std::size_t i = 0; i < n.seen.size() / 2; ++i) EXPECT_EQ(n.seen[i].ids, n.seen[i + n.seen.size() / 2].ids);
  }
}

// A group whose entries are damaged raises on every walk: none is kept part
// decoded.
TEST_F(Plus4FileTest, ADamagedGroupRaisesOnEveryWalk) {
  Bytes bytes = file.written.bytes;
  for (std::size_t g = Area(0).phoneticIndex; g < Area(0).locationArea; g += 7) {
    // The start is moved to three bytes before the phonetic index, too close to the end of the
    // street block for an entry to fit. Starts are counted from the street block, hence the
    // subtraction.
    if (bytes[g] == 'A') PutU32(bytes, g + 3, static_cast<std::uint32_t>(Area(0).phoneticIndex - Area(0).streetBlock - 3));
  }
  const sample::WrittenFile damaged(file.written, bytes);
  CPlus4FileInterface r;
  CGenericError error;
  r.Open(error, damaged.Location(), false);
  ASSERT_FALSE(error.IsError()) << error.message;
  for (int walk = 0; walk < 3; ++walk) {
    StreetCollector c;
    EXPECT_EQ(RaisedBy([&] { r.VisitStreetsByPhonetic(Key('A'), {0, 0}, c, true); }).type, 8) << walk;
  }
  StreetCollector m;
  // The same reader still walks an undamaged group after three failures in another one.
  r.VisitStreetsByPhonetic(Key('M'), {0, 0}, m, true);
  EXPECT_EQ(m.seen.size(), 1u);
}

TEST_F(Plus4FileTest, StreetLocationsAndTheirRecords) {
  OpenReader();
  const std::vector<CLocationMinusData> locations = Locations(0, 4);
  ASSERT_EQ(locations.size(), 4u);
  // The third location of MAIN ST lies in another ZIP code than its neighbours, which the test of
  // ZIP entries further down relies on.
  const std::int32_t zips[] = {12345, 12345, 12346, 12345};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(locations[i].number24, zips[i]);
    EXPECT_EQ(locations[i].source, Source(0, 0, i));
    EXPECT_EQ(locations[i].locationType, 0);
    EXPECT_EQ(locations[i].financeCode, 0);
    EXPECT_EQ(locations[i].locationKey.financeCode, 0);
  }

  const std::vector<CPlus4Data> records = Records(locations[0]);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].recordType, CPlus4Data::TypeS);
  EXPECT_EQ(records[0].carrierRoute, "C001");
  EXPECT_EQ(records[0].addOnLow, 1001);
  EXPECT_EQ(records[0].addOnHigh, 1099);
  EXPECT_EQ(records[0].primaryRange.Format(), "100 to 198 Even");
  EXPECT_EQ(records[0].GetFinanceNumberText(), "001234");
  EXPECT_EQ(records[0].county, 5);
  EXPECT_EQ(records[0].GetCongressionalDistrictText(), "07");
  EXPECT_EQ(records[0].financeCode, 0);
  EXPECT_FALSE(records[0].HasSecondaryRange());

  // The record is of the high-rise type and carries a secondary range, so it counts as exact. Its
  // single add-on 1100 appears as both low and high.
  EXPECT_TRUE(records[1].IsHighRiseExact());
  EXPECT_EQ(records[1].secondaryCode, 12);
  EXPECT_EQ(records[1].secondaryRange.Format(), "1 to 20 Both");
  EXPECT_EQ(records[1].addOnLow, 1100);
  EXPECT_EQ(records[1].addOnHigh, 1100);

  const CPlus4Data& third = records[2];
  EXPECT_EQ(third.carrierRoute, "R012");
  ASSERT_EQ(third.nameKeys.GetCount(), 3);
  EXPECT_EQ(third.nameKeys.GetAt(0).GetId(), file.Id("MAIN"));
  // An unset form and form 0 are different results, and this record holds both, next to a key with
  // form 3.
  EXPECT_TRUE(third.nameKeys.GetAt(0).GetForm().IsUnset());
  EXPECT_EQ(third.nameKeys.GetAt(1).GetForm().GetByte(), 0);
  EXPECT_EQ(third.nameKeys.GetAt(2).GetId(), 1000013);
  EXPECT_EQ(third.nameKeys.GetAt(2).GetForm().GetByte(), 3);
  EXPECT_EQ(third.firstKeyNumber, 42);
  EXPECT_EQ(third.firstKeyKeys.GetAt(0).GetId(), file.Id("SPRINGFIELD"));
  EXPECT_EQ(third.secondKeyNumber, -1);
  EXPECT_EQ(third.lacsStatus, 1);
  EXPECT_EQ(third.flag8, 1);

  EXPECT_EQ(Records(locations[2])[0].primaryRange.Format(), "1A to 9A Both");
}

TEST_F(Plus4FileTest, FindZipPlus4RecordFindsWhatWasWritten) {
  OpenReader();
  CPlus4Data out;
  // With the last argument false the add-on is not compared: 0 lies in no range of this location,
  // yet the first record, starting at 1001, is returned. With true the add-on has to fall within a
  // record's range.
  ASSERT_TRUE(reader.FindZipPlus4Record(12345, 0, out, false));
  EXPECT_EQ(out.addOnLow, 1001);
  ASSERT_TRUE(reader.FindZipPlus4Record(12345, 1300, out, true));
  EXPECT_EQ(out.carrierRoute, "C001");
  EXPECT_EQ(out.addOnLow, 1300);
  ASSERT_TRUE(reader.FindZipPlus4Record(12345, 1450, out, true));
  EXPECT_EQ(out.carrierRoute, "C003");
  ASSERT_TRUE(reader.FindZipPlus4Record(12345, 3000, out, true));
  EXPECT_EQ(out.carrierRoute, "C004");
  ASSERT_TRUE(reader.FindZipPlus4Record(12346, 2005, out, true));
  EXPECT_EQ(out.recordType, CPlus4Data::TypeF);
  ASSERT_TRUE(reader.FindZipPlus4Record(12347, 4150, out, true));
  EXPECT_EQ(out.carrierRoute, "C011");
  EXPECT_EQ(out.financeCode, 1);

  // An add-on without a record and a ZIP code without entries are ordinary misses. The ZIP code is
  // an index into a table, so -1 and 100000, just outside the five-digit range, must be turned
  // away before any read.
  EXPECT_FALSE(reader.FindZipPlus4Record(12345, 5000, out, true));
  EXPECT_FALSE(reader.FindZipPlus4Record(99999, 0, out, false));
  EXPECT_FALSE(reader.FindZipPlus4Record(-1, 0, out, false));
  EXPECT_FALSE(reader.FindZipPlus4Record(100000, 0, out, false));
}

TEST_F(Plus4FileTest, AZipCodeWithACountOfZeroIsNotRead) {
  Bytes bytes = file.written.bytes;
  // The UZIP table starts 20 bytes in and holds six bytes per ZIP code, a 32-bit offset and a
  // 16-bit count. For 12345 the entry is at 20 + 74070 = 74090 from the start of UZIP.
  const std::size_t tableEntry = file.written.layout.uzip + 20 + 6 * 12345;
  PutU32(bytes, tableEntry, 0x7FFFFFFFu);  // an offset no read could follow
  PutU16(bytes, tableEntry + 4, 0);
  sample::WrittenFile patched(file.written, bytes);
  CGenericError error;
  reader.Open(error, patched.Location(), false);
  ASSERT_FALSE(error.IsError());
  CPlus4Data out;
  EXPECT_FALSE(reader.FindZipPlus4Record(12345, 0, out, false));
}

TEST_F(Plus4FileTest, AZipEntryEndsAtTheFirstLocationOfAnotherZipCode) {
  // The first ZIP entry of 12345 is made to cover all four locations of MAIN
  // ST and the other entries are dropped: the fourth location, behind one of
  // 12346, is not examined.
  Bytes bytes = file.written.bytes;
  const std::size_t uzip = file.written.layout.uzip;
  const std::size_t tableEntry = uzip + 20 + 6 * 12345;
  std::size_t mainEntry = 0;
  for (std::size_t n = 0; n < bytes[tableEntry + 4]; ++n) {
    const std::size_t at = uzip + GetU32(bytes, tableEntry) + 6 * n;
    // A ZIP entry is six bytes: the finance area first, the street's directory index at 2, the
    // number of locations at 4 and the first location at 5. The search wants the entry that starts
    // at the first location of MAIN ST in area 0.
    if (bytes[at] == 0 && bytes[at + 2] == Area(0).streets[0].directoryIndex && bytes[at + 5] == 0) mainEntry = at;
  }
  // Zero stands for not found. Without this check the patch below would overwrite the start of the
  // file.
  ASSERT_NE(mainEntry, 0u);
  PutU32(bytes, tableEntry, static_cast<std::uint32_t>(mainEntry - uzip));
  PutU16(bytes, tableEntry + 4, 1);
  PutU8(bytes, mainEntry + 4, 4);
  sample::WrittenFile patched(file.written, bytes);
  CGenericError error;
  reader.Open(error, patched.Location(), false);
  ASSERT_FALSE(error.IsError());
  CPlus4Data out;
  EXPECT_TRUE(reader.FindZipPlus4Record(12345, 1300, out, true));
  // Add-on 1450 is found in the undamaged sample, so the miss here comes from the walk stopping at
  // the location of 12346.
  EXPECT_FALSE(reader.FindZipPlus4Record(12345, 1450, out, true));
}

TEST_F(Plus4FileTest, AliasesOfALocation) {
  OpenReader();
  const std::vector<CLocationMinusData> old = Locations(2, 1);
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].locationType, 1);
  AliasCollector aliases;
  reader.VisitAliases(old[0], aliases);
  ASSERT_EQ(aliases.seen.size(), 3u);
  const CAliasData& first = aliases.seen[0];
  EXPECT_EQ(first.financeCode, 0);
  // For flag 0 the key names the first location by its source and then a count, here two locations
  // in a row starting at the first one of MAIN ST.
  EXPECT_EQ(first.locationKey.firstId, Source(0, 0, 0));
  EXPECT_EQ(first.locationKey.secondId, 2);
  EXPECT_EQ(first.locationKey.flag, 0);
  EXPECT_EQ(first.locationKey.financeCode, 0);
  EXPECT_EQ(first.range.Format(), "100 to 150 Odd");
  EXPECT_EQ(first.number.Format(), "12A");
  // The alias carries over the first id of its location's pair, and GetStreetWords uses it to find
  // the street that the alias belongs to.
  EXPECT_EQ(first.source, old[0].idPair[0]);
  ASSERT_EQ(first.words.GetCount(), 2);
  EXPECT_EQ(first.words.GetAt(1).GetId(), file.Id("ST"));
  EXPECT_TRUE(aliases.seen[1].range.IsEmpty());
  EXPECT_EQ(aliases.seen[1].number.GetSectionCount(), 0);
  // An alias without words, range or number takes 8 bytes: the last 8 of the
  // block.
  EXPECT_TRUE(aliases.seen[2].words.IsEmpty());
  const auto& layout = Area(0).streets[2].locations[0];
  // The bytes at 5, 6 and 7 of the record are zero when it holds no words, range or number, which
  // keeps it at its shortest length.
  EXPECT_EQ(file.written.bytes[layout.block + layout.blockLength - 8 + 5], 0);
  EXPECT_EQ(file.written.bytes[layout.block + layout.blockLength - 8 + 6], 0);
  EXPECT_EQ(file.written.bytes[layout.block + layout.blockLength - 8 + 7], 0);

  // The alias names the first two locations of MAIN ST.
  LocationCollector named;
  reader.VisitLocationsByKey(first.locationKey, named);
  ASSERT_EQ(named.seen.size(), 2u);
  EXPECT_EQ(named.seen[1].source, Source(0, 0, 1));
  std::vector<std::int32_t> words;
  const CNormStringKeyList streetWords = reader.GetStreetWords(first);
  for (const auto& k : streetWords.GetKeys()) words.push_back(k.GetId());
  EXPECT_EQ(words, file.written.WordIds("OLD RT 5"));

  CAliasData own = first;
  own.secondWords.AddId(77);
  // Words the alias brings itself take precedence over those of its street.
  EXPECT_EQ(reader.GetStreetWords(own).GetAt(0).GetId(), 77);
  CAliasData stray = first;
  stray.source = 12345;
  // A source that matches no street gives an empty list and does not raise.
  EXPECT_TRUE(reader.GetStreetWords(stray).IsEmpty());
}

TEST_F(Plus4FileTest, AliasesOfATypeTwoLocationNameAZipDirectoryEntry) {
  OpenReader();
  const std::vector<CLocationMinusData> elm = Locations(3, 1);
  ASSERT_EQ(elm.size(), 1u);
  EXPECT_EQ(elm[0].locationType, 2);
  AliasCollector aliases;
  reader.VisitAliases(elm[0], aliases);
  ASSERT_EQ(aliases.seen.size(), 1u);
  const CLocationMinusKey& key = aliases.seen[0].locationKey;
  // With flag 1 the key points to a ZIP directory entry. The finance code stays -1 in the key, and
  // the area number 1 sits in the low 16 bits of firstId, so the area is only known once the entry
  // has been followed.
  EXPECT_EQ(key.flag, 1);
  EXPECT_EQ(key.financeCode, -1);
  EXPECT_EQ(key.firstId & 0xFFFF, 1);

  // The key reaches the second location of PINE RD in area 1; its source is
  // that record's own offset.
  LocationCollector named;
  reader.VisitLocationsByKey(key, named);
  ASSERT_EQ(named.seen.size(), 1u);
  EXPECT_EQ(named.seen[0].financeCode, 1);
  EXPECT_EQ(named.seen[0].source, Source(1, 0, 1));
  RecordCollector records;
  reader.VisitZipPlus4Records(named.seen[0].locationKey, records);
  ASSERT_EQ(records.seen.size(), 1u);
  EXPECT_EQ(records.seen[0].carrierRoute, "C011");
}

TEST_F(Plus4FileTest, AliasLocationsOfABaseLocation) {
  OpenReader();
  const std::vector<CLocationMinusData> main = Locations(0, 4);
  LocationCollector aliases;
  reader.VisitAliasLocations(main[0], aliases);
  ASSERT_EQ(aliases.seen.size(), 1u);
  EXPECT_EQ(aliases.seen[0].locationType, 1);
  EXPECT_EQ(aliases.seen[0].source, Source(0, 2, 0));

  LocationCollector none;
  // The alias names two locations of MAIN ST, but only the first is a base in the table, so asking
  // for the second yields nothing. An alias location is no base either.
  reader.VisitAliasLocations(main[1], none);
  reader.VisitAliasLocations(aliases.seen[0], none);
  EXPECT_TRUE(none.seen.empty());
}

TEST_F(Plus4FileTest, AWalkStartedByAFilterGetsBuffersOfItsOwn) {
  OpenReader();
  LocationCollector outer;
  std::vector<std::size_t> inner;
  // The inner walk runs while the outer one is still handing out locations. If both decoded into
  // the same buffer, the outer walk would go on with the inner street's data, and the ZIP codes of
  // the third and fourth locations would come out wrong.
  outer.onEach = [&](const CLocationMinusData&) { inner.push_back(Locations(1, 1).size()); };
  reader.VisitStreetLocations(StreetKey(0, 4), outer);
  ASSERT_EQ(outer.seen.size(), 4u);
  EXPECT_EQ(outer.seen[3].number24, 12345);
  EXPECT_EQ(outer.seen[2].number24, 12346);
  EXPECT_EQ(inner, (std::vector<std::size_t>{1, 1, 1, 1}));
}

// Patches the file between lookups, in place, so that a lookup that goes to
// the file sees the change and one served from the cache does not.
void PatchOnDisk(const std::string& path, std::size_t at, std::uint16_t value) {
  // Opening for both input and output keeps the existing contents, where output alone would empty
  // the file. The stream closes on return, so the two bytes, low byte first, are on disk before
  // the next lookup.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(at));
  const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
  f.write(bytes, 2);
}

TEST_F(Plus4FileTest, FinanceAreasAreCachedForAMinute) {
  platform::SetManualClock(1700000000);
  OpenReader();
  EXPECT_EQ(reader.FindFinanceInfo({0, 5}).header.reserved, 0);
  // The reserved field is the first one of the finance block, which makes it a harmless marker for
  // whether the block was read again.
  PatchOnDisk(file.path, Area(0).block, 0x1234);
  // The clock advances in milliseconds: 59000 stays within the minute, and the 2000 that follow
  // bring it to 61 seconds.
  platform::AdvanceManualClock(59000);
  const CFinanceInfo cached = reader.FindFinanceInfo({0, 9});
  EXPECT_EQ(cached.header.reserved, 0);
  EXPECT_EQ(cached.key.position, 5);  // the key of the lookup that loaded it

  platform::AdvanceManualClock(2000);
  // Time alone does not drop an area; a purge happens when a lookup misses. Area 1 has not been
  // asked for yet, so this call is a miss, and the lookup of area 0 after it has to read the
  // patched block.
  reader.FindFinanceInfo({1, 0});  // a miss a minute later purges the first area
  EXPECT_EQ(reader.FindFinanceInfo({0, 9}).header.reserved, 0x1234);
  platform::ClearManualClock();
}

// A reader opened after another one has gone counts its minute from its own
// first miss, as the first one did.
TEST_F(Plus4FileTest, ALaterReaderPurgesAreasAMinuteAfterItsOwnFirstMiss) {
  platform::SetManualClock(1700000000);
  {
    CPlus4FileInterface earlier;
    CGenericError error;
    earlier.Open(error, file.Location(), false);
    ASSERT_FALSE(error.IsError()) << error.message;
    // This miss would start the minute at 0 seconds if the time were shared between readers, 50
    // seconds before the second reader loads its first area.
    earlier.FindFinanceInfo({1, 0});
  }
  platform::AdvanceManualClock(50000);
  OpenReader();
  reader.FindFinanceInfo({0, 5});
  PatchOnDisk(file.path, Area(0).block, 0x1234);
  platform::AdvanceManualClock(11000);
  // At 61 seconds on the clock only 11 have passed since this reader's own first miss. Area 0 must
  // survive and still show the value from before the patch.
  reader.FindFinanceInfo({1, 0});
  EXPECT_EQ(reader.FindFinanceInfo({0, 9}).header.reserved, 0);
  platform::AdvanceManualClock(50000);
  reader.FindFinanceInfo({2, 0});  // a miss 61 seconds after the first purges it
  EXPECT_EQ(reader.FindFinanceInfo({0, 9}).header.reserved, 0x1234);
  platform::ClearManualClock();
}

TEST_F(Plus4FileTest, AliasTablesAreCachedAndPurged) {
  platform::SetManualClock(1700000000);
  OpenReader();
  const std::vector<CLocationMinusData> main = Locations(0, 4);
  CFinanceInfo info;
  ASSERT_EQ(reader.GetAliasTable(main[0], info).GetElements().size(), 1u);
  // The element's base id now names the second location.
  PatchOnDisk(file.path, Area(0).baseToAlias + 4, static_cast<std::uint16_t>(Source(0, 0, 1)));
  platform::AdvanceManualClock(30000);
  EXPECT_EQ(reader.GetAliasTable(main[0], info).GetElements()[0].baseId, Source(0, 0, 0));
  platform::AdvanceManualClock(100000);
  // Area 1 has an alias table of its own, so a location from there gives the miss that triggers
  // the purge. The lookup of main[0] would find the cached table and purge nothing.
  const std::vector<CLocationMinusData> pine = [&] {
    LocationCollector c;
    CFinPlusStreetKey key;
    key.Set(Area(1).streets[0].streetId, 2);
    key.SetFinanceKey({1, 0});
    reader.VisitStreetLocations(key, c);
    return c.seen;
  }();
  reader.GetAliasTable(pine[0], info);  // a miss purges the unused table of area 0
  EXPECT_EQ(reader.GetAliasTable(main[0], info).GetElements()[0].baseId, Source(0, 0, 1));
  platform::ClearManualClock();
}

struct WalkCase {
  const char* name;
  // The damage has to be such that Open still accepts the file; the error must come from the walk.
  std::function<void(Bytes&, const testkit::CasLayout&)> damage;
  std::function<void(CPlus4FileInterface&)> walk;
};

TEST_F(Plus4FileTest, DamagedDataFoundByAWalkGivesTheCorruptFileError) {
  const auto& area = file.written.layout.financeAreas[0];
  const auto main = area.streets[0];
  const auto streetKey = StreetKey(0, 4);
  // The key is built by the caller, so a case can also ask for more locations than the street has.
  auto locationsOf = [](CPlus4FileInterface& r, const CFinPlusStreetKey& key) {
    LocationCollector c;
    r.VisitStreetLocations(key, c);
    return c.seen;
  };
  auto firstRecords = [&](CPlus4FileInterface& r) {
    RecordCollector c;
    r.VisitZipPlus4Records(locationsOf(r, streetKey)[0].locationKey, c);
  };
  auto aliasesOfOld = [&](CPlus4FileInterface& r) {
    CFinPlusStreetKey key = StreetKey(2, 1);
    AliasCollector c;
    r.VisitAliases(locationsOf(r, key)[0], c);
  };
  auto streets = [](CPlus4FileInterface& r) {
    StreetCollector c;
    r.VisitStreetsByPhonetic(Key('M'), {0, 0}, c, true);
  };
  // The first finance entry follows a head of 20 bytes. Its first three 32-bit fields are what the
  // cases below change: the finance block, the street block's length and the phonetic index.
  const std::size_t finc0 = file.written.layout.finc + 20;
  // Each row pairs one broken value with the shortest walk that depends on it. The row with 200
  // locations changes no byte at all, because there the key itself is what asks for too much.
  const std::vector<WalkCase> cases = {
      {"street block longer than the largest",
       [&](Bytes& b, auto&) { PutU32(b, finc0 + 4, GetU32(b, finc0 + 4) + 1); }, streets},
      {"phonetic index past the street block", [&](Bytes& b, auto&) { PutU32(b, finc0 + 8, 0x100000); }, streets},
      {"group start inside an entry",
       [&](Bytes& b, auto&) {
         // Only the group of M is changed, since that is the one the street walk looks up. Its
         // start is moved to where a whole entry no longer fits before the index.
         for (std::size_t g = area.phoneticIndex; g < area.locationArea; g += 7) {
           if (b[g] == 'M') PutU32(b, g + 3, static_cast<std::uint32_t>(area.phoneticIndex - area.streetBlock - 3));
         }
       },
       streets},
      {"more location records than the largest run",
       [&](Bytes&, auto&) {}, [&](CPlus4FileInterface& r) { locationsOf(r, StreetKey(0, 200)); }},
      {"ZIP+4 block longer than the largest",
       [&](Bytes& b, auto&) { PutU32(b, main.locations[0].record + 4, 0x00FFFFFF); }, firstRecords},
      {"ZIP+4 block without its end mark",
       [&](Bytes& b, auto&) {
         // One byte less cuts off the end mark. The walk must notice that the block is used up
         // instead of reading on into whatever follows it.
         PutU32(b, main.locations[0].record + 4, static_cast<std::uint32_t>(main.locations[0].blockLength - 1));
       },
       firstRecords},
      {"location area outside the ZIP+4 area",
       [&](Bytes& b, auto&) { PutU32(b, area.block + 10, 0x7FFFFFF0u); }, [&](CPlus4FileInterface& r) {
         locationsOf(r, streetKey);
       }},
      {"finance block past the area", [&](Bytes& b, auto&) { PutU32(b, finc0, 0x7FFFFFF0u); },
       [&](CPlus4FileInterface& r) { locationsOf(r, streetKey); }},
      {"alias record longer than its block",
       [&](Bytes& b, auto&) { PutU8(b, area.streets[2].locations[0].block + 5, 200); }, aliasesOfOld},
      {"alias number that runs out",
       [&](Bytes& b, auto&) {
         // The alias's number (its last byte) is cut to nothing it can end in.
         const std::size_t at = area.streets[2].locations[0].block;
         PutU8(b, at + 7, 0);
         PutU8(b, at + 6, 1);
       },
       aliasesOfOld},
      {"more ZIP entries than the UZIP header allows",
       [&](Bytes& b, auto& l) { PutU16(b, l.uzip + 20 + 6 * 12345 + 4, 60); },
       [](CPlus4FileInterface& r) {
         // A lookup by ZIP code is what reads the UZIP table, so the rows that damage it use this
         // instead of a street walk.
         CPlus4Data out;
         r.FindZipPlus4Record(12345, 0, out, false);
       }},
      {"ZIP entry list outside UZIP",
       [&](Bytes& b, auto& l) { PutU32(b, l.uzip + 20 + 6 * 12345, 0x7FFFFF00u); },
       [](CPlus4FileInterface& r) {
         CPlus4Data out;
         r.FindZipPlus4Record(12345, 0, out, false);
       }},
      {"ZIP entry of an unknown finance area",
       [&](Bytes& b, auto& l) { PutU16(b, l.uzip + GetU32(b, l.uzip + 20 + 6 * 12345), 9); },
       [](CPlus4FileInterface& r) {
         // The sample has areas 0 to 2, so an entry that names area 9 leads nowhere. Unlike an
         // unknown ZIP code this is a contradiction within the file, and it raises where the other
         // returns false.
         CPlus4Data out;
         r.FindZipPlus4Record(12345, 0, out, false);
       }},
      {"base-to-alias count beyond its block",
       [&](Bytes& b, auto&) { PutU32(b, area.baseToAlias, 1000); },
       [&](CPlus4FileInterface& r) {
         // The location itself is read without trouble; only the step from it to its aliases reads
         // the table whose count was set to 1000.
         LocationCollector c;
         r.VisitAliasLocations(locationsOf(r, streetKey)[0], c);
       }},
      {"street index ending before it starts",
       [&](Bytes& b, auto&) { PutU32(b, area.block + 22, GetU32(b, area.block + 26) + 8); },
       [&](CPlus4FileInterface& r) {
         // The street index is needed only to get from an alias back to its street's words. The
         // locations and aliases therefore have to be walked first, and the error is expected from
         // the last call.
         CFinPlusStreetKey key = StreetKey(2, 1);
         AliasCollector c;
         r.VisitAliases(locationsOf(r, key)[0], c);
         r.GetStreetWords(c.seen[0]);
       }},
      // Bounds this far apart once made the reader allocate the whole span.
      {"street index running far past the area",
       [&](Bytes& b, auto&) { PutU32(b, area.block + 26, 0x7FFFFFF0u); },
       [&](CPlus4FileInterface& r) {
         CFinPlusStreetKey key = StreetKey(2, 1);
         AliasCollector c;
         r.VisitAliases(locationsOf(r, key)[0], c);
         r.GetStreetWords(c.seen[0]);
       }},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = file.written.bytes;
    c.damage(bytes, file.written.layout);
    sample::WrittenFile damaged(file.written, bytes);
    CPlus4FileInterface r;
    CGenericError error;
    r.Open(error, damaged.Location(), false);
    // A case whose damage is already refused by Open would prove nothing about the walk, so the
    // test stops there.
    ASSERT_FALSE(error.IsError()) << error.message;
    const CGenericError raised = RaisedBy([&] { c.walk(r); });
    EXPECT_EQ(raised.type, 8);
    // The exact code is compared so that a failure of another kind, raised by chance on the
    // damaged bytes, does not pass as the corrupt-file error.
    EXPECT_EQ(raised.code, kCorrupt) << raised.message;
  }
}

}  // namespace
