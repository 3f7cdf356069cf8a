// The ZIP+4 reverse lookup over a written directory opened with option
// position 48, in memory and on demand: chosen ZIP+4 codes give exactly
// their sorted records and status codes; the walks' pieces on their own;
// damaged entries end only their own walk.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "directory_fixture.h"
#include "directory_samples.h"
#include "lookup/lookup_options.h"
#include "reverse_lookup_samples.h"

namespace tarnwicktest {
namespace {

// A record in one line: type, name, pre-direction and suffix, range and its
// parity, room range, keyword and default, firm, add-on range, carrier
// route, district, base/alternate, detail code, LACS, county.
std::string Line(const Zip4DetailRecord& r) {
  std::string detail = r.DetailCode == 'D' ? "D" : std::to_string(r.DetailCode);
  return r.Type + "|" + r.PrimaryName + "|" + r.PrimaryLow + "-" + r.PrimaryHigh + "|" + r.PrimaryOddEvenFlag3 + "|" +
         r.RoomLow + "-" + r.RoomHigh + "|" + r.RoomKeyword + "|" + r.HasDefault + "|" + r.FirmName + "|" +
         r.AddonLow + "-" + r.AddonHigh + "|" + r.CarrierRoute + "|" + r.CongressionalDistrict + "|" +
         r.BaseAlternate + "|" + detail + "|" + r.LacsIndicator + "|" + std::to_string(r.GetCountyCode());
}

std::vector<std::string> Lines(const std::vector<Zip4DetailRecord>& records) {
  std::vector<std::string> lines;
  for (const Zip4DetailRecord& r : records) lines.push_back(Line(r));
  return lines;
}

// The directory opened with the reverse lookup on, and an engine over it.
class OpenReverseLookup {
 public:
  explicit OpenReverseLookup(const testkit::DirectoryDescription& d, bool memoryMode = false) {
    lookupOptions.Set(Option::kReverseLookup, 1);
    Zip4DetailRecord::CloseNameFiles();
    const testkit::WrittenDirectory written = testkit::DirectoryWriter(d).Write(scope_.Work().Join("dir"));
    DirectoryOpenSettings settings = SettingsFor(written);
    settings.memoryMode = memoryMode;
    database_.emplace(settings);
    database_->WaitForLoader();
    opened_ = DatabaseStatus.load() == kStatusOpen;
  }
  ~OpenReverseLookup() {
    if (database_) database_->Close();
    Zip4DetailRecord::CloseNameFiles();
  }
  OpenReverseLookup(const OpenReverseLookup&) = delete;
  OpenReverseLookup& operator=(const OpenReverseLookup&) = delete;

  bool Opened() const { return opened_; }
  AmsDatabase& Database() { return *database_; }

 private:
  DirectoryStateScope scope_;
  std::optional<AmsDatabase> database_;
  bool opened_ = false;
};

const char* const kR001 = "R001";

struct LookupCase {
  std::uint32_t addOn;
  std::uint8_t status;
  std::vector<std::string> lines;
};

// The expected answers. Ranges are shown in ten places; 'O'/'E' ranges with
// their ends moved to their side.
std::vector<LookupCase> CasesWithoutCounty() {
  const std::string r = kR001;
  return {
      // Two aliases of MAIN (alias types 4 and 3), and MAIN once, walked
      // after them through the primary name reference they share.
      {1234, kReverseLookupSeveral,
       {"Street|ASH|0000000100-0000000198|E|-||" + std::string(" ") + "||-|" + r + "|07|B|4| ",
        "Street|ELM|0000000100-0000000198|E|-|| ||-|" + r + "|07|B|3| ",
        "Street|MAIN|0000000100-0000000198|E|-|| ||-|" + r + "|07|B|D| "}},
      // A range record of a bin: the gross ends take its digits; the LACS
      // table lists its range.
      {1235, kReverseLookupOne, {"Street|MAIN|0000000201-0000000299|O|-|| ||-|" + r + "|07|B|D|Y"}},
      // Holdouts: without a room, a firm, rooms with their default and the
      // keyword of their designator, an add-on range 1241-1245 (both ends
      // its own).
      {1236, kReverseLookupBareHighrise, {"Highrise|MAIN|0000000300-0000000300| |-|| ||-|" + r + "|07|B|D| "}},
      // A firm, and a street range of the same add-on after it: the range is
      // a street again, without the firm's name.
      {1237, kReverseLookupSeveral,
       {"Firm|MAIN|0000000300-0000000300| |-|| |ACME CO|-|" + r + "|07|B|D| ",
        "Street|MAIN|0000000400-0000000498|E|-|| ||-|" + r + "|07|B|D| "}},
      {1238, kReverseLookupOne, {"Highrise|MAIN|0000000300-0000000300| |00000005-00000009|APT|N||-|" + r + "|07|B|D| "}},
      {1239, kReverseLookupOne, {"Highrise|MAIN|0000000300-0000000300| |00000007-||Y||-|" + r + "|07|B|D| "}},
      {1241, kReverseLookupOne, {"Highrise|MAIN|0000000300-0000000300| |00000012-||Y||-|" + r + "|07|B|D| "}},
      {1243, kReverseLookupOne, {"Highrise|MAIN|0000000300-0000000300| |00000012-||Y||-|" + r + "|07|B|D| "}},
      {1245, kReverseLookupOne, {"Highrise|MAIN|0000000300-0000000300| |00000012-||Y||-|" + r + "|07|B|D| "}},
      {1246, kReverseLookupCleared, {}},
      // A room number of ten characters, its designator after it.
      {1247, kReverseLookupOne, {"Highrise|MAIN|0000000300-0000000300| |A234567890-|APT|Y||-|" + r + "|07|B|D| "}},
      // The ends of odd and even ranges moved to their side.
      {1280, kReverseLookupOne, {"Street|LAST|0000000101-0000000197|O|-|| ||-|" + r + "|07|B|D| "}},
      {1281, kReverseLookupOne, {"Street|LAST|0000000102-0000000198|E|-|| ||-|" + r + "|07|B|D| "}},
      {1282, kReverseLookupOne, {"Street|LAST|0000000100-0000000198|E|-|| ||-|" + r + "|07|B|D| "}},
      // The ranged alternate's own range and that of the header its
      // reference header names; REF's reference 4099 names no group (PINE,
      // group 3, is not walked on its own).
      {1240, kReverseLookupSeveral,
       {"Street|OAK|0000000500-0000000598|E|-|| ||-|" + r + "|07|A|D| ",
        "Street|OAK|0000000700-0000000798|E|-|| ||-|" + r + "|07|A|D| "}},
      // Gross types 1, 2 and 3.
      {1250, kReverseLookupOne, {"Street|BIRCH|       123-       199| |-|| ||-|" + r + "|07|B|D| "}},
      {1251, kReverseLookupOne, {"Street|BIRCH|12A-12Z| |-|| ||-|" + r + "|07|B|D| "}},
      {1252, kReverseLookupOne, {"Street|BIRCH|12 1/2-0000000018| |-|| ||-|" + r + "|07|B|D| "}},
      // Segment stepping: add-on 1310 stepping 'O' reaches segment 12 at
      // 300-399, even.
      {1312, kReverseLookupOne, {"Street|PINE|0000000300-0000000398|E|-|| ||-| 000|07|B|D| "}},
      // General delivery of two street entries, merged.
      {9999, kReverseLookupSeveral,
       {"General Delivery|GENERAL DELIVERY|-| |-|| ||-| 000|07| |D| "}},
      // A PO Box range and the route's boxes sharing the first box's key.
      {103, kReverseLookupOne, {"P O Box|PO BOX|0000000010-0000000014|B|-|| ||0100-0104| 000|07| |D|Y"}},
      // Entries before the ordinal are passed over in every PO Box group;
      // a box without a high number is its own high.
      {210, kReverseLookupOne, {"P O Box|PO BOX|0000000077-0000000077|B|-|| ||0205-0215| 000|07| |D| "}},
      // A route-level entry.
      {220, kReverseLookupOne, {"Rural Route|HC 5|-| |-|| ||-| 000|07| |D| "}},
      // A shared street-name group, and the group after it.
      {1270, kReverseLookupOne, {"Street|MAIN|0000000100-0000000198| |-|| ||-|" + r + "|07|B|D| "}},
      {1271, kReverseLookupOne, {"Street|LAST|0000000100-0000000198| |-|| ||-|" + r + "|07|B|D| "}},
      {200, kReverseLookupSeveral,
       {"Rural Route|RR 258|0000000001-0000000001|B|-|| ||-| 000|07| |D| ",
        "Rural Route|RR 258|0000000002-0000000004|B|-|| ||-| 000|07| |D| "}},
      // Damaged entries end their own walk only.
      {1260, kReverseLookupOne, {"Street|GOOD|0000000100-0000000198| |-|| ||-|" + r + "|07|B|D| "}},
      // No entry at all.
      {1111, kReverseLookupNoEntry, {"||-| |-|| ||-||07| |D| "}},  // the district is kept by clearing
  };
}

std::vector<LookupCase> Cases() {
  std::vector<LookupCase> cases = CasesWithoutCounty();
  // Every record carries the county of the ZIP Code's index (42); the
  // cleared record of no entry has none.
  for (LookupCase& c : cases)
    for (std::string& line : c.lines) line += c.status == kReverseLookupNoEntry ? "|0" : "|42";
  return cases;
}

TEST(Zip4ReverseLookupTest, ChosenZipPlusFourCodesGiveTheirRecordsAndStatus) {
  for (const bool memoryMode : {false, true}) {
    SCOPED_TRACE(memoryMode ? "memory" : "on demand");
    OpenReverseLookup open(ReverseLookupDirectory(), memoryMode);
    ASSERT_TRUE(open.Opened()) << DatabaseStatus.load() << " " << directoryErrorState.fileName << " " << DatabaseErrorText;
    AmsDatabase engine(nullptr);
    Zip4ReverseLookup& walker = *engine.ReverseLookup();
    for (const LookupCase& c : Cases()) {
      SCOPED_TRACE(c.addOn);
      walker.Lookup(Zip4Of(c.addOn), false);
      EXPECT_EQ(walker.StatusCode(), c.status);
      EXPECT_EQ(Lines(walker.GetResults()), c.lines);
      EXPECT_EQ(walker.StatusCode(), c.status);
    }
  }
}

TEST(Zip4ReverseLookupTest, TheFiveByteEntriesOfEarlierFormatsLeadToTheSameRecords) {
  OpenReverseLookup open(ReverseLookupDirectory(4));
  ASSERT_TRUE(open.Opened()) << DatabaseStatus.load() << " " << directoryErrorState.fileName << " " << DatabaseErrorText;
  AmsDatabase engine(nullptr);
  Zip4ReverseLookup& walker = *engine.ReverseLookup();
  for (const LookupCase& c : Cases()) {
    if (c.addOn != 1235 && c.addOn != 103 && c.addOn != 1240) continue;
    walker.Lookup(Zip4Of(c.addOn), false);
    EXPECT_EQ(walker.StatusCode(), c.status) << c.addOn;
  }
}

TEST(Zip4ReverseLookupTest, WithTheOptionOffALookupLeavesTheListAndStatus) {
  OpenReverseLookup open(ReverseLookupDirectory());
  ASSERT_TRUE(open.Opened()) << DatabaseStatus.load() << " " << directoryErrorState.fileName << " " << DatabaseErrorText;
  AmsDatabase engine(nullptr);
  Zip4ReverseLookup& walker = *engine.ReverseLookup();
  walker.Lookup(Zip4Of(1236), false);
  lookupOptions.Set(Option::kReverseLookup, 0);
  walker.Lookup(Zip4Of(1235), false);
  EXPECT_EQ(walker.StatusCode(), kReverseLookupBareHighrise);
  ASSERT_EQ(walker.GetResultList().size(), 1u);
  EXPECT_EQ(walker.GetResultList().front().Type, "Highrise");
  walker.Lookup(Zip4Of(1235), true);
  EXPECT_EQ(walker.StatusCode(), kReverseLookupOne);
}

TEST(Zip4ReverseLookupTest, NumbersBeyondNineDigitsHaveNoEntries) {
  OpenReverseLookup open(ReverseLookupDirectory());
  ASSERT_TRUE(open.Opened()) << DatabaseErrorText;
  AmsDatabase engine(nullptr);
  Zip4ReverseLookup& walker = *engine.ReverseLookup();
  for (const std::uint32_t zip4 : {999999999u, 1000000000u, 4294967295u, 0u}) {
    walker.Lookup(zip4, false);
    EXPECT_EQ(walker.StatusCode(), kReverseLookupNoEntry) << zip4;
    ASSERT_EQ(walker.GetResults().size(), 1u);
    EXPECT_EQ(walker.GetResultList().front().Type, "");
  }
}

TEST(Zip4ReverseLookupTest, TheRangeParityStartsBlankAtEveryLookup) {
  OpenReverseLookup open(ReverseLookupDirectory());
  ASSERT_TRUE(open.Opened()) << DatabaseStatus.load() << " " << directoryErrorState.fileName << " " << DatabaseErrorText;
  AmsDatabase engine(nullptr);
  Zip4ReverseLookup& walker = *engine.ReverseLookup();
  walker.Lookup(Zip4Of(1235), false);  // its range record is odd
  ASSERT_EQ(walker.GetResults().size(), 1u);
  EXPECT_EQ(walker.GetResultList().front().PrimaryOddEvenFlag3, 'O');
  walker.Lookup(Zip4Of(1401), false);  // a range record without parity bits
  ASSERT_EQ(walker.GetResults().size(), 1u);
  EXPECT_EQ(walker.GetResultList().front().PrimaryOddEvenFlag3, ' ');
  EXPECT_EQ(walker.GetResultList().front().PrimaryLow, "0000000801");
}

TEST(Zip4ReverseLookupTest, EachWalkerKeepsItsOwnStatusAndTheStateTableOutlivesIt) {
  OpenReverseLookup open(ReverseLookupDirectory());
  ASSERT_TRUE(open.Opened()) << DatabaseStatus.load() << " " << directoryErrorState.fileName << " " << DatabaseErrorText;
  AmsDatabase first(nullptr);
  {
    AmsDatabase second(nullptr);
    first.ReverseLookup()->Lookup(Zip4Of(1236), false);
    second.ReverseLookup()->Lookup(Zip4Of(1111), false);
    EXPECT_EQ(first.ReverseLookup()->StatusCode(), kReverseLookupBareHighrise);
    EXPECT_EQ(second.ReverseLookup()->StatusCode(), kReverseLookupNoEntry);
    Zip4DetailRecord record;
    record.Clear();
    EXPECT_EQ(first.ReverseLookup()->StatusCode(), kReverseLookupBareHighrise);
  }
  EXPECT_EQ(Zip4DetailRecord::StateOfPrefix(152), 43);
  first.ReverseLookup()->Lookup(Zip4Of(1235), false);
  EXPECT_EQ(first.ReverseLookup()->StatusCode(), kReverseLookupOne);
}

TEST(Zip4ReverseLookupTest, WithoutTheZipFlagGeneralDeliveryComesFromTheStreetHeaders) {
  testkit::DirectoryDescription d = ReverseLookupDirectory();
  d.zips.front().flags = 0;
  OpenReverseLookup open(d);
  ASSERT_TRUE(open.Opened()) << DatabaseStatus.load() << " " << directoryErrorState.fileName << " " << DatabaseErrorText;
  AmsDatabase engine(nullptr);
  // Without it the street headers are walked: MAIN's range of add-on 9999
  // (reached again through ELM's reference) is general delivery, its
  // parity carried over from the range before it.
  engine.ReverseLookup()->Lookup(Zip4Of(9999), false);
  EXPECT_EQ(engine.ReverseLookup()->StatusCode(), kReverseLookupSeveral);
  EXPECT_EQ(Lines(engine.ReverseLookup()->GetResults()),
            std::vector<std::string>{"General Delivery|GENERAL DELIVERY|0000000900-0000000998|E|-|| ||-| 000|07|B|D| |42"});
}

TEST(Zip4ReverseLookupTest, ThePreferredLastLineMovesTheKeyAsideInTheStateOfScfSix) {
  // The general delivery key names the ZIP Code's city; SCF 6's last
  // information byte is its state. The key moves aside only when the city's
  // trailer mark is 1.
  for (const std::uint8_t mark : {1, 2}) {
    testkit::DirectoryDescription d = ReverseLookupDirectory();
    d.scfs = {{6, 1, {0}}};
    d.trailerMarks = {{0, mark}};
    OpenReverseLookup open(d);
    ASSERT_TRUE(open.Opened()) << DatabaseErrorText;
    AmsDatabase engine(nullptr);
    engine.ReverseLookup()->Lookup(Zip4Of(9999), false);
    const std::vector<Zip4DetailRecord>& records = engine.ReverseLookup()->GetResults();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().CityName, "PITTSBURGH");
    EXPECT_EQ(records.front().LastLineKey, "C00001");
    EXPECT_EQ(records.front().AlternateLastLineKey, mark == 1 ? "C00001" : "") << int{mark};
  }
}

TEST(Zip4ReverseLookupTest, SegmentSteppingMovesTheRangeAndItsParity) {
  struct Case {
    char algorithm;
    bool reached;
    std::uint32_t low, high;
    char parity;
  };
  for (const Case& c : {Case{'O', true, 0x300, 0x399, 'E'}, Case{'S', true, 0x200, 0x299, 'E'},
                        Case{'Y', false, 0, 0, 'B'}}) {
    std::uint32_t low = 0x100, high = 0x399;
    char parity = 'B';
    EXPECT_EQ(Zip4ReverseLookup::StepToSegment(0x12, 0x10, parity, c.algorithm, low, high), c.reached);
    if (!c.reached) continue;
    EXPECT_EQ(low, c.low) << c.algorithm;
    EXPECT_EQ(high, c.high) << c.algorithm;
    EXPECT_EQ(parity, c.parity) << c.algorithm;
  }
  std::uint32_t low = 0x400, high = 0x399;
  char parity = ' ';
  EXPECT_FALSE(Zip4ReverseLookup::StepToSegment(0x12, 0x10, parity, 'S', low, high));
  // Past segment 99 nothing is reached.
  low = 0x100;
  high = 0x999999;
  EXPECT_FALSE(Zip4ReverseLookup::StepToSegment(0x05, 0x10, parity, 'S', low, high));
  EXPECT_EQ(Zip4ReverseLookup::DecimalAdjust(0x9A), 0x100u);
  EXPECT_EQ(Zip4ReverseLookup::DecimalAdjust(0x1A0), 0x200u);
  EXPECT_EQ(Zip4ReverseLookup::DecimalAdjust(0x129), 0x129u);
  EXPECT_EQ(Zip4ReverseLookup::BcdToBinary(0x12345678), 12345678u);
}

TEST(Zip4ReverseLookupTest, GrossRangesDecodeByTheirType) {
  struct Case {
    int type;
    testkit::ByteVector numbers;
    bool zeroPad;
    const char* low;
    const char* high;
  };
  const Case cases[] = {
      {0, testkit::GrossNumbers0(0x000123, 0x1999), false, "123", "1999"},
      {0, testkit::GrossNumbers0(0x000123, 0x1999), true, "0000000123", "0000001999"},
      {1, testkit::GrossNumbers1({0, 0, 0, 0, 0, 0, 10, 1, 0, 2}, {0, 0, 0, 0, 0, 0, 0, 14, 0, 15}), false,
       "      N102", "       >0?"},
      {1, testkit::GrossNumbers1({0, 0, 0, 0, 0, 0, 0, 10, 0, 5}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false,
       "       N05", "          "},
      {2, testkit::GrossNumbers2("12A", "0"), false, "12A", ""},
      {3, testkit::GrossNumbers3(1, 0x12, 0, 0x1999), false, "12 1/2", "1999"},
      {4, testkit::GrossNumbers0(1, 2), false, "", ""},
  };
  for (const Case& c : cases) {
    testkit::ByteVector record(6, 0);
    record.insert(record.end(), c.numbers.begin(), c.numbers.end());
    std::string low, high;
    Zip4ReverseLookup::DecodeGrossRange(record, low, high, c.type, c.zeroPad);
    EXPECT_EQ(low, c.low) << c.type;
    EXPECT_EQ(high, c.high) << c.type;
  }
  // A range cut short, or none at all (its place outside the data), gives
  // empty texts.
  for (const std::size_t kept : {std::size_t{0}, std::size_t{5}, std::size_t{8}}) {
    const testkit::ByteVector record(12, 0x11);
    std::string low = "x", high = "y";
    Zip4ReverseLookup::DecodeGrossRange(std::span<const std::uint8_t>(record).first(kept), low, high, 0, true);
    EXPECT_EQ(low, "") << kept;
    EXPECT_EQ(high, "") << kept;
  }
  std::string low = "x", high = "y";
  Zip4ReverseLookup::DecodeGrossRange({}, low, high, 1, false);
  EXPECT_EQ(low + high, "");
}

}  // namespace
}  // namespace tarnwicktest
