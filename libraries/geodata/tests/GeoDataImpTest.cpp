/*
 * Builds small Geocode.cas files in memory, from lists of records or from pages laid out by hand,
 * writes them to a temporary folder and checks what a GeoDataImp answers from them. Opened writes
 * its file when it is constructed but does not open it, so a test has to call Open and check the
 * error before it looks up codes. The tests follow a lookup from the deepest level down to the
 * prefix, then the composed census codes, damaged headers and child entries, reopening, and
 * lookups from several threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "GeoTestSupport.h"
#include "errorhandling/ResultCodes.h"
#include "geodata/GeoDataImp.h"

namespace {

namespace gc = testkit::geocode;
using GeoData::US::GeoDataImp;
using GeoData::US::GeoPostalPointsData;

// The length of the code sets the level the record belongs to: 3 digits for a prefix, 5 for a ZIP
// Code, 7 for a sector, 9 for an add-on. Fields not set here keep the defaults of GeoRecord, which
// the tests read as no value.
gc::GeoRecord At(const char* code, float latitude, float longitude) {
  gc::GeoRecord record;
  record.code = code;
  record.latitude = latitude;
  record.longitude = longitude;
  return record;
}

// ZIP Code 12345 (prefix 123): sector 62 with the range 6290-6310; sector
// 66 with the ranges 6601-6650 and
// 6690-6720 and the single add-on 6689; sector 67 with the range
// 6700-6780; sector data for 67; the ZIP Code's own data; a ZIP Code 12399
// with a county but no state; a sector 69 with a state and a separately
// stored tract; the prefix's data.
std::vector<gc::GeoRecord> Corpus() {
  std::vector<gc::GeoRecord> r;
  // A nine-digit code gives the start of a range and addOnHigh its end, so this one covers 6601 to
  // 6650. A record without addOnHigh, such as 6689 below, stands for that add-on alone.
  r.push_back(At("123456601", 39.0f, -73.0f));
  r.back().addOnHigh = 6650;
  r.push_back(At("123456690", 39.5f, -73.5f));
  r.back().addOnHigh = 6720;
  // The one record with every part of a block code: state 34, county 023, tract 001502 and block
  // 2001 are answered joined as 340230015022001.
  r.push_back(At("123456689", 41.0f, -75.0f));
  r.back().routeLetter = 'C';
  r.back().routeNumber = 7;
  r.back().state = 34;
  r.back().county = 23;
  r.back().blockTract = 1502;
  r.back().blockNumber = 2001;
  r.back().location = 'R';
  r.push_back(At("123456290", 42.5f, -75.5f));
  r.back().addOnHigh = 6310;
  r.push_back(At("123456700", 40.5f, -74.25f));
  r.back().addOnHigh = 6780;
  r.push_back(At("1234567", 38.0f, -72.0f));
  r.push_back(At("12345", 37.0f, -71.0f));
  // Four digits are stored and five are answered: 3562 is read back as 35620.
  r.back().msa4 = 3562;
  // Tract and blockTract differ on purpose, so that the answers show which field each code is made
  // from: 001200 for the tract, 001502 at the front of the block code.
  gc::GeoRecord countyOnly;
  countyOnly.code = "12399";
  countyOnly.county = 45;
  countyOnly.tract = 1200;
  countyOnly.blockTract = 1502;
  countyOnly.blockNumber = 2001;
  r.push_back(countyOnly);
  // No county is set, only tractCounty, so the state-county code is just 06 while the tract code
  // becomes 06 037 004001.
  gc::GeoRecord tractCounty;
  tractCounty.code = "1234569";
  tractCounty.state = 6;
  tractCounty.tract = 4001;
  tractCounty.tractCounty = 37;
  r.push_back(tractCounty);
  r.push_back(At("123", 36.0f, -70.0f));
  return r;
}

// The order of the members matters: path is made by writing into dir, so dir has to be constructed
// first. Members are destroyed in reverse order, so geo goes before the folder its file lies in.
struct Opened {
  testkit::TempDir dir;
  GeoDataImp geo;
  std::string path;
  explicit Opened(const std::vector<std::uint8_t>& bytes) : path(geotest::WriteGeocode(dir, bytes)) {}
  ErrorHandling::CGenericError Open() { return geo.OpenFile(geotest::LocationOf(path)); }
};

// A lookup tries the add-ons of the code's own sector, then a range reaching in from the sector
// below, then the sector data, the ZIP Code data and the prefix data. For 123456305 there is no
// sector 63, but the range 6290-6310 stored in sector 62 covers 6305. A text that is not 3, 5, 7
// or 9 digits long, apart from the hyphen, finds nothing even though prefix 123 has data.
TEST(GeoDataImpTest, EachCodeAnswersFromTheDeepestLevelThatHoldsIt) {
  Opened file(gc::WriteGeocodeFile(gc::FileOfRecords(Corpus())));
  ASSERT_FALSE(file.Open().IsError());
  const struct {
    const char* code;
    std::int32_t codeNumber;  // 0: no record
    const char* footnote;
    float latitude;
    // Their meaning depends on the level that answered: the ends of the range for nine digits, the
    // sector number twice for seven, and 0 for a ZIP Code or prefix.
    std::int16_t addOnLow, addOnHigh;
  } cases[] = {
      {"123456689", 123456689, "09", 41.0f, 6689, 6689},   // its own add-on
      {"12345-6689", 123456689, "09", 41.0f, 6689, 6689},  // the same, written with a hyphen
      {"123456640", 123456640, "09", 39.0f, 6601, 6650},   // inside a range of its sector
      {"123456760", 123456760, "09", 40.5f, 6700, 6780},   // range that starts at the sector's 00
      {"123456715", 123456715, "09", 40.5f, 6700, 6780},   // its own sector before the lower one
      {"123456305", 123456305, "09", 42.5f, 6290, 6310},   // sector 63 absent: a range of 62 reaching in
      {"123456310", 123456310, "09", 42.5f, 6290, 6310},   // the last add-on of that range
      {"123456311", 12345, "05", 37.0f, 0, 0},             // past it: the ZIP Code data
      {"123456795", 1234567, "07", 38.0f, 67, 67},         // sector 66's range ends at 6720: sector data
      {"123456801", 12345, "05", 37.0f, 0, 0},             // sector 68 absent, 67's range ends at 6780
      {"123456785", 1234567, "07", 38.0f, 67, 67},         // neither sector: the sector data of 67
      {"123456660", 12345, "05", 37.0f, 0, 0},             // sector 66 fails, none lower, no sector data
      {"123456401", 12345, "05", 37.0f, 0, 0},             // sector 64 absent and nothing lower
      {"1234567", 1234567, "07", 38.0f, 67, 67},
      {"12345", 12345, "05", 37.0f, 0, 0},
      {"12377", 123, "03", 36.0f, 0, 0},  // ZIP Code without data: the prefix
      {"123770001", 123, "03", 36.0f, 0, 0},
      {"123", 123, "03", 36.0f, 0, 0},
      {"99999", 0, "", 0.0f, 0, 0},
      {"1234", 0, "", 0.0f, 0, 0},
      {"123456", 0, "", 0.0f, 0, 0},
      {"12345678", 0, "", 0.0f, 0, 0},
      {"1234566890", 0, "", 0.0f, 0, 0},
      {"", 0, "", 0.0f, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const auto record = file.geo.Lookup(c.code);
    if (c.codeNumber == 0) {
      EXPECT_EQ(record, nullptr);
      continue;
    }
    ASSERT_NE(record, nullptr);
    // An answer from a range carries the code asked for, such as 123456640, and not the start of
    // the range. An answer from a higher level carries that level's shorter code: 123456311 gives
    // 12345.
    EXPECT_EQ(record->CodeNumber, c.codeNumber);
    EXPECT_EQ(record->GetFootnoteText(), c.footnote);
    // The latitudes in the corpus are whole or half degrees, which a float holds exactly, so an
    // exact comparison works.
    EXPECT_EQ(record->Latitude, c.latitude);
    EXPECT_EQ(record->AddOnLow, c.addOnLow);
    EXPECT_EQ(record->AddOnHigh, c.addOnHigh);
  }
}

TEST(GeoDataImpTest, CodesOfStateCountyTractAndBlockAreMadeFromTheirParts) {
  Opened file(gc::WriteGeocodeFile(gc::FileOfRecords(Corpus())));
  ASSERT_FALSE(file.Open().IsError());
  const struct {
    const char* code;
    const char* stateCounty;
    const char* tract;
    const char* block;
    const char* msa;
    const char* route;
    char location;
  } cases[] = {
      {"123456689", "34023", "34023001502", "340230015022001", "", "C007", 'R'},
      {"12399", "", "001200", "0015022001", "", "", 'U'},  // county alone: no state-county prefix
      {"1234569", "06", "06037004001", "", "", "", 'U'},   // the tract's own county
      {"12345", "", "", "", "35620", "", 'U'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const auto record = file.geo.Lookup(c.code);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->StateCountyCode, c.stateCounty);
    EXPECT_EQ(record->CensusTract, c.tract);
    EXPECT_EQ(record->CensusBlock, c.block);
    EXPECT_EQ(record->MsaCode, c.msa);
    EXPECT_EQ(record->CarrierRoute, c.route);
    // Records whose location was not set answer 'U', so 'R' can only come from the stored value.
    EXPECT_EQ(record->LocationCode, c.location);
  }
}

TEST(GeoDataImpTest, ARangeOfTwoHundredAddOnsAnswersEveryAddOnWithTheValuesOfItsStart) {
  gc::GeoRecord range = At("123456700", 40.5f, -74.25f);
  // The range starts in sector 67 and ends in sector 68, yet it is stored once, under key 0 of
  // sector 67.
  range.addOnHigh = 6899;
  Opened file(gc::WriteGeocodeFile(gc::FileOfRecords({range})));
  ASSERT_FALSE(file.Open().IsError());
  const auto record = file.geo.Lookup("123456750");
  ASSERT_NE(record, nullptr);
  // Key holds the last two digits of the add-on asked for, 50 for 6750, although the values were
  // stored under key 0.
  EXPECT_EQ(record->Key, 50);
  EXPECT_EQ(record->AddOnLow, 6700);
  EXPECT_EQ(record->AddOnHigh, 6899);
  EXPECT_EQ(record->CodeNumber, 123456750);
  EXPECT_EQ(record->CodeLength, 9);
  EXPECT_EQ(record->Latitude, 40.5f);
  EXPECT_EQ(record->Longitude, -74.25f);
  // This compares pointers, so the second lookup has to hand out the same object and not merely an
  // equal one.
  EXPECT_EQ(file.geo.Lookup("123456750"), record) << "a repeated code is the same record";
}

TEST(GeoDataImpTest, AKeyOutsideEveryAddOnOfASectorHasNoRecordThereWhateverItsTablesHold) {
  // The pages are laid out by hand because the add-on list and the latitude table have to
  // disagree: the list holds add-on 6705 alone, while the table has a latitude for keys 5 and 7.
  gc::GeocodeFile file;
  gc::Page sector;
  sector.sectorLevel = true;
  sector.addOns = gc::AddOnEntry(5, 0);
  sector.tables[gc::Table::Latitude] = {{gc::F32(0.0f), {{5}, {7}}}};
  file.pages.push_back(sector);
  // ZIP Code 12345, prefix 123, first digit 1, root: each names the page
  // before it as its child.
  for (const int key : {67, 45, 23, 1}) {
    // The sector is page 0 and the loop adds pages 1 to 4, with the root last. Read from the root,
    // the keys are 1, 23, 45 and 67, which is the path of 1234567. The child's index is taken
    // before the new page is added, so it names the previous page.
    gc::Page page;
    page.children.push_back({key, static_cast<int>(file.pages.size() - 1)});
    file.pages.push_back(page);
  }
  Opened opened(gc::WriteGeocodeFile(file));
  ASSERT_FALSE(opened.Open().IsError());
  const auto found = opened.geo.Lookup("123456705");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Latitude, 0.0f);
  // The pages above the sector hold no data of their own, so nothing can answer in its place and
  // the result is null.
  EXPECT_EQ(opened.geo.Lookup("123456707"), nullptr);
}

TEST(GeoDataImpTest, OpeningChecksTheHeaderAndTheRootEntry) {
  const std::vector<gc::GeoRecord> records = {At("12345", 37.0f, -71.0f)};
  const gc::GeocodeFile good = gc::FileOfRecords(records);
  // The root is the last page written, so a length one byte greater than its real one already runs
  // past the end of the file.
  const auto rootPlace = gc::GeocodePagePlaces(good).back();
  const auto corrupt = ErrorHandling::ResultCode::DatafileCorrupt;
  // A wrong version or signature gives the general failure code E_FAIL and an empty message. A bad
  // root entry gives DatafileCorrupt and a text. Both share the error type checked below.
  const auto eFail = static_cast<std::int32_t>(0x80004005u);
  const struct {
    const char* name;
    std::function<void(gc::GeocodeFile&)> damage;
    std::int32_t code;  // 0: opens
    const char* message;
  } cases[] = {
      {"as written", [](gc::GeocodeFile&) {}, 0, ""},
      {"version 2", [](gc::GeocodeFile& f) { f.version = 2; }, eFail, ""},
      {"version 3 in the other byte order", [](gc::GeocodeFile& f) { f.version = 0x03000000u; }, eFail, ""},
      {"signature", [](gc::GeocodeFile& f) { f.signature = "QVGX"; }, eFail, ""},
      {"placeholder root", [](gc::GeocodeFile& f) { f.rootOffset = 0xDEADBEEFu, f.rootLength = 0u; }, corrupt,
       "Geocode.cas has been corrupted."},
      {"root length 0", [](gc::GeocodeFile& f) { f.rootLength = 0u; }, corrupt, "Geocode.cas has been corrupted."},
      {"root past the end", [&](gc::GeocodeFile& f) { f.rootLength = rootPlace.length + 1; }, corrupt,
       "Geocode.cas has been corrupted."},
      {"no pages", [](gc::GeocodeFile& f) { f.pages.clear(); }, corrupt, "Geocode.cas has been corrupted."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case damages its own copy, so the changes do not add up from one case to the next.
    gc::GeocodeFile file = good;
    c.damage(file);
    Opened opened(gc::WriteGeocodeFile(file));
    const ErrorHandling::CGenericError error = opened.Open();
    EXPECT_EQ(error.code, c.code);
    if (c.code == 0) {
      EXPECT_TRUE(opened.geo.IsOpen());
      EXPECT_NE(opened.geo.Lookup("12345"), nullptr);
      continue;
    }
    EXPECT_EQ(error.type, ErrorHandling::ErrorType::DataFileCorrupt);
    EXPECT_EQ(error.message, c.message);
    EXPECT_FALSE(opened.geo.IsOpen());
    EXPECT_EQ(opened.geo.Lookup("12345"), nullptr);
    // A refused file must not stay open, or each failed attempt would hold on to a descriptor.
    EXPECT_EQ(testkit::OpenDescriptorsOf(opened.path), 0);
  }
}

// Opening checks only the header and the root entry, so a bad child entry shows up when a lookup
// follows it. The lookup then throws instead of returning null, which keeps damage apart from a
// code that has no data.
TEST(GeoDataImpTest, AChildPageOutsideTheFileFailsTheLookupThatReachesIt) {
  gc::GeocodeFile file = gc::FileOfRecords({At("12345", 37.0f, -71.0f), At("123", 36.0f, -70.0f)});
  // The root's child 1 (the first page written) moved past the end.
  gc::Page& root = file.pages.back();
  ASSERT_EQ(root.children.size(), 1u);
  root.children[0].page = -1;
  // 1 << 20 is 1,048,576, far beyond the end of a file with two records.
  root.children[0].offset = 1u << 20;
  root.children[0].length = 16;
  Opened opened(gc::WriteGeocodeFile(file));
  ASSERT_FALSE(opened.Open().IsError());
  try {
    opened.geo.Lookup("12345");
    // Reached only if the lookup returns. Without it a lookup that does not throw would pass
    // unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const ErrorHandling::CGenericError& error) {
    EXPECT_EQ(error.code, ErrorHandling::ResultCode::DatafileCorrupt);
    EXPECT_EQ(error.message, "Geocode.cas has been corrupted.");
  }
  // A child entry with offset 0 is a child without a page: nothing found.
  root.children[0].offset = 0;
  Opened empty(gc::WriteGeocodeFile(file));
  ASSERT_FALSE(empty.Open().IsError());
  EXPECT_EQ(empty.geo.Lookup("12345"), nullptr);
}

TEST(GeoDataImpTest, OpeningTheSameFileAgainKeepsItAndAnotherFileReplacesIt) {
  Opened first(gc::WriteGeocodeFile(gc::FileOfRecords({At("12345", 37.0f, -71.0f)})));
  ASSERT_FALSE(first.Open().IsError());
  const auto before = first.geo.Lookup("12345");
  ASSERT_FALSE(first.Open().IsError());
  EXPECT_EQ(first.geo.Lookup("12345"), before) << "the loaded tree is kept";
  // The second file gets its own name in the same folder, so the first file stays in place while
  // the reader moves away from it.
  const std::string other = geotest::WriteGeocode(first.dir, gc::WriteGeocodeFile(gc::FileOfRecords({At("54321", 1.0f, -2.0f)})),
                                                  "Other.cas");
  ASSERT_FALSE(first.geo.OpenFile(geotest::LocationOf(other)).IsError());
  EXPECT_EQ(first.geo.Lookup("12345"), nullptr);
  ASSERT_NE(first.geo.Lookup("54321"), nullptr);
  EXPECT_EQ(testkit::OpenDescriptorsOf(first.path), 0);
  first.geo.Close();
  // Closing twice is intended: the second call has to leave the closed state as it is.
  first.geo.Close();
  EXPECT_FALSE(first.geo.IsOpen());
  EXPECT_EQ(first.geo.Lookup("54321"), nullptr);
  EXPECT_EQ(before->Latitude, 37.0f) << "records outlive the closed file";
}

// Lookups of several threads walk the one tree in turn and answer as one
// thread alone does.
TEST(GeoDataImpTest, LookupsFromSeveralThreadsAnswerAsOne) {
  Opened file(gc::WriteGeocodeFile(gc::FileOfRecords(Corpus())));
  ASSERT_FALSE(file.Open().IsError());
  const std::vector<std::string> codes = {"123456689", "123456640", "123456760", "123456795",
                                          "123456785", "12399",     "1234569",   "123"};
  std::vector<std::int32_t> alone;
  // These answers are the yardstick for the threads. Every code listed has to have a record,
  // because the result is used without a null check.
  for (const std::string& code : codes) alone.push_back(file.geo.Lookup(code)->CodeNumber);
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop changes it while threads run. The rest is captured
    // by reference, which holds because the threads are joined before those objects go out of
    // scope.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        // Each thread starts one code further on, so at the same round they ask for different
        // codes. In 200 rounds each thread goes through the eight codes 25 times.
        const std::size_t i = static_cast<std::size_t>(round + t) % codes.size();
        const auto record = file.geo.Lookup(codes[i]);
        if (record == nullptr || record->CodeNumber != alone[i]) ++mismatches;
      }
    });
  }
  // Joining comes before the count is read, so it is final. A std::thread destroyed while still
  // joinable would end the process.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
