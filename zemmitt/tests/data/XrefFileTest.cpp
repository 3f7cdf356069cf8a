// The cross-reference reader: every code kind of a stream decoded as the
// writer coded it and as the format's examples give it, the ZIP+4 inquiry
// and the ZIP Code walk over written files, and damaged streams refused.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ams_test_files.h"
#include "data/address_file.h"
#include "data/xref_file.h"
#include "data/zip5_file.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "support/config.h"
#include "testing/ams_dataset.h"
#include "testing/tempdir.h"

namespace zemmitt {

// Entries compare by value (found by argument lookup in this namespace).
static bool operator==(const XREF_ENTRY& a, const XREF_ENTRY& b) {
  return a.block == b.block && a.low == b.low && a.high == b.high;
}

namespace {

using testkit::AmsAddressRecord;
using testkit::AmsXrefEntry;
using testkit::AmsXrefStream;

AmsXrefStream Stream(std::vector<AmsXrefEntry> entries) {
  AmsXrefStream s;
  s.entries = std::move(entries);
  return s;
}

// A refusal (a negative result) comes back as the single entry {-1, -1, -1}, so that a test can
// tell it from a stream that decodes to no entries. At most 64 entries are asked for.
std::vector<XREF_ENTRY> Decode(const std::vector<std::uint8_t>& bytes) {
  XREF_ENTRY out[64];
  const int n = decode_xref_stream(bytes.data(), bytes.size(), out, 64);
  if (n < 0) return {{-1, -1, -1}};
  return std::vector<XREF_ENTRY>(out, out + n);
}

TEST(XrefStream, TheFormatsExamplesDecode) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> codes;
    std::vector<XREF_ENTRY> want;
  };
  // The high four bits of a code's first byte are its kind, and the values are packed right behind
  // them. In 0xD1 0x41 0x2C (kind 13) the low is a step of 1 * 4 + 1 = 5 from the last high 10,
  // giving 15, and the high is the remaining 14 bits, 0x012C = 300. Kind 14 holds its low as 1 * 4
  // + 2 = 6 and adds the width 5 to reach 11. Kind 15 may give a high below its low.
  const std::vector<Case> cases = {
      {"kind 2 first adds to block 0", {0x23, 0x41, 0x00}, {{3, 0x100, 0x100}}},
      {"kind 8 steps up from kind 4", {0x41, 0x23, 0x85}, {{0, 0x123, 0x123}, {0, 0x128, 0x128}}},
      {"kind 12 from the last high", {0x40, 100, 0xC0, (3 << 6) | 10}, {{0, 100, 100}, {0, 103, 113}}},
      {"kind 0 absolute, kind 1 step", {0x01, 0x02, 0x03, 0x41, 0x00, 0x12, 0x34, 0x80},
       {{0x10203, 0x100, 0x100}, {0x10203 + 0x234, 0, 0}}},
      {"kind 3 steps 16 and more", {0x3F, 0x80}, {{31, 0, 0}}},
      {"kind 13 places low from high, high absolute", {0x40, 10, 0xD0 | 0x01, 0x40 | 0x01, 0x2C},
       {{0, 10, 10}, {0, 15, 300}}},
      {"kind 14 low absolute and a width", {0xE0, 0x01, (2 << 6) | 5}, {{0, 6, 11}}},
      {"kind 15 both absolute", {0xF0, 0x04, 0x80, 0x07}, {{0, 18, 7}}},
      {"a block change clears the range", {0x40, 50, 0x21, 0x82}, {{0, 50, 50}, {1, 2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stream opens with its length, high byte first, and the length counts its own two bytes:
    // three code bytes give {0, 5}.
    std::vector<std::uint8_t> bytes = {0, static_cast<std::uint8_t>(c.codes.size() + 2)};
    bytes.insert(bytes.end(), c.codes.begin(), c.codes.end());
    EXPECT_EQ(Decode(bytes), c.want);
  }
}

TEST(XrefStream, EveryKindTheWriterCodesReadsBack) {
  AmsXrefStream s;
  // The fourth value forces the range kind, 4 to 15, and the fifth the block kind, 0 to 3, or -1
  // where the block stays the same. The numbers must suit the kinds: 70000 to 70020 is a step of
  // 20 for kind 3, 70030 to 74000 one of 3970 for kind 1. Reordering entries changes the steps,
  // since a range may count from the high before it.
  s.entries = {
      {70000, 5, 5, 4, 0},          {70000, 40, 40, 10, -1},       {70020, 9000, 9000, 6, 3},
      {70030, 20, 20, 9, 2},        {74000, 13000, 13000, 7, 1},   {74000, 13030, 13040, 12, -1},
      {74000, 13050, 9000, 13, -1}, {74000, 9000, 9060, 14, -1},   {74000, 16000, 12, 15, -1},
      {74000, 12, 12, 8, -1},       {74000, 60, 60, 11, -1},       {74000, 5000, 5000, 5, -1},
  };
  const std::vector<std::uint8_t> bytes = testkit::AmsXrefStreamBytes(s);
  std::vector<XREF_ENTRY> want;
  for (const AmsXrefEntry& e : s.entries) {
    want.push_back({static_cast<std::int32_t>(e.block), static_cast<std::int16_t>(e.low),
                    static_cast<std::int16_t>(e.high)});
  }
  EXPECT_EQ(Decode(bytes), want);
  std::vector<int> kinds;
  // Reading back equal entries does not show which kinds were written, so the codes are walked one
  // by one, starting behind the two length bytes.
  for (std::size_t at = 2; at < bytes.size();) {
    const int kind = bytes[at] >> 4;
    kinds.push_back(kind);
    // Bytes per code, indexed by kind. A wrong size would make the walk take a byte inside a code
    // for the start of the next one.
    static const int kSizes[16] = {3, 2, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 2, 3, 3, 4};
    at += static_cast<std::size_t>(kSizes[kind]);
  }
  for (int kind = 0; kind < 16; ++kind) {
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << "kind " << kind;
  }
}

TEST(XrefStream, AStreamLongerThanItsBytesIsRefused) {
  // The length claims six bytes where four are given. The one code present is whole, yet the
  // entire stream is refused rather than decoded in part.
  EXPECT_EQ(Decode({0, 6, 0x41, 0x00}), (std::vector<XREF_ENTRY>{{-1, -1, -1}}));
  EXPECT_EQ(Decode({0, 4, 0xF0}), (std::vector<XREF_ENTRY>{{-1, -1, -1}}));  // a code cut short
  EXPECT_EQ(Decode({0, 1, 0x41, 0x00}), (std::vector<XREF_ENTRY>{}));        // a length below 2 ends at once
}

// The high add-on comes first. The house number is 100 + 2 * number, so number 2 is house 104, and
// that is how the tests recognise a record.
AmsAddressRecord XrefRecord(std::uint16_t high, std::uint16_t low, int number) {
  AmsAddressRecord r = enginetest::StreetRecord(0, number);
  r.addonHigh = high;
  r.addonLow = low;
  return r;
}

class XrefFileTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void TearDown() override {
    xref_file_op('C', nullptr, nullptr, nullptr, nullptr);
    address_file_op('C', nullptr, nullptr);
    zip5_file_op('C', nullptr, nullptr);
  }
  // Writes the data set into a fresh folder and opens the three files.
  void Open(const testkit::AmsDataSet& set) {
    // A test may call Open twice, so the files of the earlier data set are closed first. On the
    // first call this closes files that were not opened.
    TearDown();
    // Earlier folders stay in the list until the fixture goes; dir() means the newest.
    dirs_.push_back(std::make_unique<testkit::TempDir>());
    for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir(), "data", set, &stats_)) {
      config_set(name.c_str(), -1, folder.c_str(), -1);
    }
    ASSERT_EQ(zip5_file_op('O', nullptr, nullptr), 0);
    ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
    ASSERT_EQ(xref_file_op('O', nullptr, nullptr, nullptr, nullptr), 0);
  }
  // Addresses and cross-reference are replaced, but the sample's ZIP5 records stay, so 62701 is
  // the only ZIP Code with one.
  static testkit::AmsDataSet WithStream(std::vector<AmsAddressRecord> records, const AmsXrefStream& stream) {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    set.addresses = std::move(records);
    set.xref = {{enginetest::kZip, stream}};
    return set;
  }
  int Inquire(const char* zip4) {
    // The count starts at -1, a value no test expects, so a call that leaves it unwritten shows
    // up.
    count_ = -1;
    std::memset(&out_, 0, sizeof out_);
    return xref_file_op('R', zip4, &out_, positions_, &count_);
  }

  const testkit::TempDir& dir() const { return *dirs_.back(); }

  std::vector<std::unique_ptr<testkit::TempDir>> dirs_;
  testkit::AmsAddressFileStats stats_;
  ADDR_DETAIL out_{};
  STACK_ENTRY positions_[XREF_POSITIONS_MAX]{};
  std::int16_t count_ = -1;
};

TEST_F(XrefFileTest, TheInquiryFindsTheRecordsOfAZipPlus4) {
  std::vector<AmsAddressRecord> records = {XrefRecord(1010, 0, 0), XrefRecord(1020, 1015, 1), XrefRecord(1030, 0, 2),
                                           XrefRecord(1010, 0, 3), XrefRecord(1010, 0, 4), XrefRecord(1010, 0, 5),
                                           XrefRecord(1010, 0, 6)};
  // Records 3 to 6 share add-on 1010 with record 0. Three carry flags that rule them out and the
  // last belongs to 62702, so the count of 1 for 627011010 proves that all four are passed over.
  records[3].flagsE = 1;
  records[4].flagsD = 0x08;
  records[5].flagsD = 0x20;
  records[6].zip = "62702";
  Open(WithStream(records, Stream({{0, 1000, 1100}})));
  struct Case {
    const char* zip4;
    int result;
    int count;
    const char* firstNumber;
  };
  const Case cases[] = {
      {"627011010", 0, 1, "100"},  // the high add-on matches although the low one is 0
      {"627011017", 0, 1, "102"},  // inside a range whose low add-on is set
      {"627011025", 1, 0, ""},     // inside, but the low add-on is 0
      {"627011030", 0, 1, "104"},
      {"627011200", 1, 0, ""},     // outside every entry's range
      {"627021010", 1, 0, ""},     // no ZIP5 record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip4);
    EXPECT_EQ(Inquire(c.zip4), c.result);
    EXPECT_EQ(count_, c.count);
    if (c.count > 0) {
      EXPECT_STREQ(out_.prim_high, c.firstNumber);
      EXPECT_EQ(positions_[0].block, out_.block);
      EXPECT_EQ(positions_[0].offset, out_.offset);
      // The OR is 0 only if both spare bytes are 0.
      EXPECT_EQ(positions_[0].spare[0] | positions_[0].spare[1], 0);
    }
  }
}

TEST_F(XrefFileTest, TheInquiryStopsAt128Positions) {
  std::vector<AmsAddressRecord> records;
  for (int j = 0; j < 1000; ++j) records.push_back(XrefRecord(1234, 0, j));
  Open(WithStream(records, Stream({{0, 1234, 1234}})));
  // The number of blocks is known only after writing. The first Open serves to learn it, and the
  // same records are then written again with a stream that names each block.
  ASSERT_GT(stats_.blocks, 1);
  AmsXrefStream stream;
  for (int b = 0; b < stats_.blocks; ++b) stream.entries.push_back({static_cast<std::uint32_t>(b), 1234, 1234});
  Open(WithStream(records, stream));
  EXPECT_EQ(Inquire("627011234"), 0);
  // All 1000 records match; the inquiry stops at 128 and still answers 0.
  EXPECT_EQ(count_, 128);
  for (int i = 1; i < 128; ++i) {
    // Strictly rising positions show file order and rule out a record reported twice.
    EXPECT_TRUE(positions_[i].block > positions_[i - 1].block ||
                (positions_[i].block == positions_[i - 1].block && positions_[i].offset > positions_[i - 1].offset));
  }
}

TEST_F(XrefFileTest, TheWalkGivesEveryRecordOfTheZipCodeOnce) {
  std::vector<AmsAddressRecord> records = enginetest::StreetRecords(100, 20);
  records[5].flagsD = 0x40;  // skipped by the walk
  // A record of another ZIP Code amid those of 62701 must be passed over without ending the walk.
  records[17].zip = "62702";
  AmsXrefStream probe;
  probe.entries = {{0, 0, 0}};
  Open(WithStream(records, probe));
  ASSERT_GT(stats_.blocks, 2);
  AmsXrefStream stream;  // every block, the first one twice in a row
  // The add-ons run from 1000 to 2009, so none of the ranges 1, 5000 and 9 covers a record. The
  // walk must go by the blocks alone, and must read block 0 once although two entries name it.
  stream.entries.push_back({0, 1, 1});
  stream.entries.push_back({0, 5000, 5000});
  for (int b = 1; b < stats_.blocks; ++b) stream.entries.push_back({static_cast<std::uint32_t>(b), 9, 9});
  Open(WithStream(records, stream));

  std::vector<std::string> walked;
  ADDR_DETAIL d{};
  std::int16_t count = 0;
  // Operation 16 starts the walk and 17 takes the next step; any result but 0 ends it.
  for (int r = xref_file_op(16, "62701", &d, nullptr, &count); r == 0;
       r = xref_file_op(17, "62701", &d, nullptr, &count)) {
    EXPECT_EQ(count, 1);
    // House numbers repeat from street to street, so the street name is needed to tell records
    // apart.
    walked.push_back(std::string(d.str_name) + "/" + d.prim_high);
  }
  EXPECT_EQ(count, 0);
  std::vector<std::string> want;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i != 5 && i != 17) want.push_back(records[i].streetName + "/" + records[i].primaryHigh);
  }
  EXPECT_EQ(walked, want);
  // A step after the end answers 1 again and does not start over.
  EXPECT_EQ(xref_file_op(17, "62701", &d, nullptr, &count), 1);
}

TEST_F(XrefFileTest, AZipCodeWithoutStreamHasNoInquiryOrWalk) {
  testkit::AmsDataSet set = WithStream({XrefRecord(1010, 0, 0)}, Stream({{0, 1000, 1100}}));
  set.xref = {{62799, Stream({{0, 1000, 1100}})}};  // 62701's ZIP5 record keeps four 0xFF bytes
  Open(set);
  EXPECT_EQ(Inquire("627011010"), 1);
  ADDR_DETAIL d{};
  // The 5 shows that a failed start sets the count to 0.
  std::int16_t count = 5;
  EXPECT_EQ(xref_file_op(16, "62701", &d, nullptr, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(xref_file_op(17, "62701", &d, nullptr, &count), 1);
}

TEST_F(XrefFileTest, AStreamRunningPastTheFileFails) {
  // Without the check the reader would decode the buffer's stale bytes as
  // codes and report records that the stream never named.
  for (const int cut : {3, 4}) {
    SCOPED_TRACE(cut);
    AmsXrefStream stream = Stream({{0, 1010, 1010}, {0, 1020, 1020}});
    Open(WithStream({XrefRecord(1010, 0, 0), XrefRecord(1020, 0, 1)}, stream));
    // This inquiry over the whole file proves the data good and leaves the full stream read before
    // the file is shortened.
    ASSERT_EQ(Inquire("627011010"), 0);
    const std::string path = dir().Join("data/xref/zxrefdtl.dat");
    // One byte stands before the stream in the file, hence the 1 added to the cut.
    std::filesystem::resize_file(path, 1 + static_cast<std::uintmax_t>(cut));
    amstest::ClearDiagnostic();
    EXPECT_EQ(Inquire("627011020"), 1);
    const amstest::Diagnostic d = amstest::LastDiagnostic();
    EXPECT_EQ(d.cls, DIAG_CLASS_READ);
    EXPECT_EQ(d.module, 13);
    ADDR_DETAIL rec{};
    std::int16_t count = 0;
    // The walk needs just the first entry to start, so it fails at 3 and succeeds at 4, while the
    // inquiry for 1020 fails at both.
    EXPECT_EQ(xref_file_op(16, "62701", &rec, nullptr, &count), cut == 3 ? 1 : 0);
  }
}

TEST_F(XrefFileTest, AnUnknownOperationIsRefused) {
  amstest::ClearDiagnostic();
  // The fixture has not called Open here, so the refusal does not depend on open files.
  EXPECT_EQ(xref_file_op('X', "62701", nullptr, nullptr, nullptr), 1);
  const amstest::Diagnostic d = amstest::LastDiagnostic();
  EXPECT_EQ(d.cls, 3);
  EXPECT_EQ(d.module, 13);
  EXPECT_EQ(d.location, 296);
  EXPECT_EQ(xref_file_op('R', "627011010", nullptr, nullptr, nullptr), 1);  // not open
}

}  // namespace
}  // namespace zemmitt
