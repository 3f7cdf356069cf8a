// The ZIP+4 address file reader on files that the AMS data writer builds
// from described records: every record read back as described, by walking,
// by position and by key; stepping back through the ring; the ends of the
// file; the compatibility stamp; data spread over two folders.
#include "data/address_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ams_test_files.h"
#include "fresh_library.h"
#include "support/config.h"
#include "support/errors.h"
#include "testing/ams_address.h"
#include "testing/tempdir.h"

namespace zemmitt {
namespace {

using testkit::AmsAddressRecord;

// SampleRecord picks from these tables with s % 8 and s % 12, so the divisors there have to follow
// the table sizes.
const char* const kSampleDirections[] = {"N", "E", "S", "W", "NE", "NW", "SE", "SW"};
const char* const kSampleSuffixes[] = {"ST", "AVE", "RD", "DR", "CT", "LN", "PL", "BLVD", "CIR", "WAY", "TER", "HWY"};

// Pads with zeros on the left: 7 in width 3 gives "007". The number must not have more digits than
// the width, because the subtraction is unsigned.
std::string Digits(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

// Street s, record j of 20: numbers ascending within the street (a record
// without a number first, a text number last), and fields that change at
// different rates so that every kind of tag is written.
AmsAddressRecord SampleRecord(int s, int j) {
  AmsAddressRecord r;
  // Five streets share a finance number and differ in the second byte of the street key. Street 4
  // has 100000 with 0x40 and street 5 has 100001 with 0x00, so keys rise with s, as the index
  // order requires.
  r.finance = 100000u + static_cast<std::uint32_t>(s / 5);
  r.streetKey = {0xC1, static_cast<std::uint8_t>(0x10 * (s % 5)), 0x00, 0x00};
  r.typeBits = j % 5 == 1 ? 64 : 32;
  // Steps of two leave room for the low add-on, which is the high one plus 1. A street uses at
  // most 1000 + 38 + 50 * s, so it stays below the next street's first value.
  r.addonHigh = static_cast<std::uint16_t>(1000 + 2 * j + 50 * s);
  r.addonLow = j % 4 == 0 ? static_cast<std::uint16_t>(r.addonHigh + 1) : 0;
  r.zip = Digits(60000 + s * 3 + j % 3, 5);
  if (j == 19) {
    r.primaryHigh = "ZZ";
  } else if (j > 0) {
    r.primaryHigh = std::to_string(100 + 10 * j);
    // The range starts 8 below its high number: record 3 covers 122 to 130, still above record 2's
    // 120.
    if (j % 3 == 0) r.primaryLow = std::to_string(100 + 10 * j - 8);
    // This holds for records 5 and 13, whose numbers 150 and 230 must be read back as "0150" and
    // "0230".
    r.leadingZero = j % 8 == 5;
  }
  r.primaryParity = j % 4;
  r.groupToggle = s % 2 == 1;
  r.streetName = "STREET " + std::to_string(s);
  r.streetNameFlags = s % 8;
  if (j % 5 == 1) {
    r.secondaryName = "BUILDING " + std::to_string(j);
    r.secondaryNameFlags = j % 8;
    r.secondaryParity = 3;
    // Records 6 and 16 get a range of letters, 1 and 11 a range of numbers. These are also the
    // records with type bits 64.
    if (j % 10 == 6) {
      r.secondaryLow = "A";
      r.secondaryHigh = "F";
    } else {
      r.secondaryLow = "1";
      r.secondaryHigh = "20";
    }
    r.unit = j % 10 == 6 ? "APT" : "STE";
  }
  r.suffix2 = kSampleSuffixes[s % 12];
  if (s % 4 == 0) r.suffix1 = "EXT";
  if (s % 2 == 0) r.preDir1 = kSampleDirections[s % 8];
  if (s % 3 == 0) r.postDir2 = kSampleDirections[(s + 3) % 8];
  if (s % 5 == 0) {
    r.preDir2 = "NE";
    r.postDir1 = "SW";
  }
  r.carrierRoute = j % 2 == 0 ? "C0" + Digits(s % 40, 2) : "R" + Digits(150 + s % 3, 3);
  // Both ways of storing a county are needed: three digits for most streets and text with a letter
  // for streets 3, 10, 17 and so on.
  r.countyAsText = s % 7 == 3;
  r.county = r.countyAsText ? "X12" : Digits(31 + s, 3);
  r.lastLine = "L" + Digits(s, 5);
  r.urbanization = "URB" + Digits(s / 6, 3);
  if (j % 4 == 2) r.congress = "07";
  r.stateCode = s % 9 == 8 ? 0 : 16 + s % 2;
  r.yes = j % 6 == 0;
  r.tagEC = j % 7 == 0;
  if (s % 3 == 0) {
    r.stdStreetName = "STANDARD " + std::to_string(s);
    r.stdPreDir = "N";
    r.stdSuffix = "AVE";
    if (s % 2 == 0) r.stdPostDir = "SE";
  }
  r.flagsA = j % 6 == 1 ? 0x04 : 0;
  r.flagsD = j % 4 == 1 ? 0x02 : 0;
  r.flagsE = static_cast<std::uint8_t>(j * 3);
  r.flagsF = j % 9 == 0 ? 0x20 : 0;
  r.flagsG = static_cast<std::uint8_t>(s);
  r.flagsH = static_cast<std::uint8_t>(j % 2);
  return r;
}

// Streets on the outside and records on the inside give ascending key order. The tests also rely
// on the position in this vector being the position in the walk.
std::vector<AmsAddressRecord> SampleRecords(int streets) {
  std::vector<AmsAddressRecord> records;
  for (int s = 0; s < streets; ++s) {
    for (int j = 0; j < 20; ++j) records.push_back(SampleRecord(s, j));
  }
  return records;
}

// The description keeps the number and its leading zero apart, while the reader returns them
// joined. Empty text and text that starts with a zero already stay as they are.
std::string WithLeadingZero(const std::string& text, bool zero) {
  return zero && !text.empty() && text[0] != '0' ? "0" + text : text;
}

// The decoded record against its description.
void ExpectDescribed(const ADDR_DETAIL& got, const AmsAddressRecord& want) {
  // The 12-byte search key is the finance number in three bytes, the street key in four and the
  // house number in five. The reader returns it split after the seventh byte.
  const std::array<std::uint8_t, 12> key = testkit::AmsAddressSearchKey(want);
  EXPECT_EQ(std::memcmp(got.key, key.data(), 7), 0);
  EXPECT_EQ(std::memcmp(got.number_key, key.data() + 7, 5), 0);
  EXPECT_EQ(got.rec_type_bits, want.typeBits);
  EXPECT_EQ(got.addon_high, want.addonHigh);
  EXPECT_EQ(got.addon_low, want.addonLow);
  EXPECT_EQ(got.zip_code, want.zip);
  EXPECT_EQ(got.prim_high, WithLeadingZero(want.primaryHigh, want.leadingZero));
  EXPECT_EQ(got.prim_low, WithLeadingZero(want.primaryLow, want.leadingZero));
  // Parity belongs to a number, so it is compared only where the description has one. The
  // secondary range below is treated likewise.
  if (!want.primaryHigh.empty()) {
    EXPECT_EQ(got.flags_b & 3, want.primaryParity);
  }
  EXPECT_EQ(got.group_toggle, want.groupToggle ? 255 : 0);
  EXPECT_EQ(got.str_name, want.streetName);
  // Only the upper two of the three name flags are compared, in the top two bits: 5, binary 101,
  // must give 2.
  EXPECT_EQ(got.flags_a >> 6, want.streetNameFlags >> 1);
  EXPECT_EQ(got.sec_name, want.secondaryName);
  EXPECT_EQ(got.sec_low, want.secondaryLow);
  EXPECT_EQ(got.sec_high, want.secondaryHigh);
  if (!want.secondaryHigh.empty()) {
    EXPECT_EQ(got.flags_c & 3, want.secondaryParity);
  }
  EXPECT_EQ(got.pre_dir1, want.preDir1);
  EXPECT_EQ(got.pre_dir2, want.preDir2);
  EXPECT_EQ(got.post_dir1, want.postDir1);
  EXPECT_EQ(got.post_dir2, want.postDir2);
  EXPECT_EQ(got.suffix1, want.suffix1);
  EXPECT_EQ(got.suffix2, want.suffix2);
  EXPECT_EQ(got.unit, want.unit);
  EXPECT_EQ(got.carr_rt, want.carrierRoute);
  // Exactly three characters are taken, so the check does not depend on a terminator after them.
  EXPECT_EQ(std::string(got.county_no, 3), want.county);
  EXPECT_EQ(got.last_line, want.lastLine);
  EXPECT_EQ(got.urbanization, want.urbanization);
  EXPECT_EQ(got.congress_dist, want.congress);
  EXPECT_EQ(got.state_code, want.stateCode);
  EXPECT_EQ(got.yn_flag, want.yes ? 'Y' : 'N');
  EXPECT_EQ((got.flags_d & FLAG_D_TAG_EC) != 0, want.tagEC);
  EXPECT_EQ(got.std_str_name, want.stdStreetName);
  EXPECT_EQ(got.std_pre_dir, want.stdPreDir);
  EXPECT_EQ(got.std_suffix, want.stdSuffix);
  EXPECT_EQ(got.std_post_dir, want.stdPostDir);
  // Bit 0x02 reports the leading zero and 0x0C comes from the description. Record 13 has both, 4
  // and 2, and so must show 6.
  EXPECT_EQ(got.flags_a & 0x0E, (want.flagsA & 0x0C) | (want.leadingZero ? 2 : 0));
  EXPECT_EQ(got.flags_d & 0x7B, want.flagsD & 0x7B);
  EXPECT_EQ(got.flags_e, want.flagsE);
  // Bit 0x40 reports a county stored as text. Record 9 of street 3 has it together with 0x20,
  // which gives 0x60.
  EXPECT_EQ(got.flags_f, want.flagsF | (want.countyAsText ? 0x40 : 0));
  EXPECT_EQ(got.flags_g, want.flagsG);
  EXPECT_EQ(got.flags_h, want.flagsH);
}

// Fixture around address_file_op, which keeps its open file between calls instead of handing out
// an object. A test calls Write to create the files and set the folder settings, opens with 'O',
// and then reads with 'G' by key, 'E' by position, and 'N' and 'P' for the neighbours of a
// position.
class AddressFileTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  // The reader's state outlives a test, so the file is closed here even after a failed assertion.
  // This runs before the members are destroyed, so the files are closed before their folder goes.
  void TearDown() override { address_file_op('C', nullptr, nullptr); }

  // Writes data and index and points the settings at them. Calling it again in a test replaces the
  // files. The default stamp is one that the reader accepts.
  testkit::AmsAddressFileStats Write(const std::vector<AmsAddressRecord>& records,
                                     std::vector<testkit::AmsHeaderValue> values = {{"FILECOMPAT", "12/2003"}},
                                     std::vector<std::int64_t> partBytes = {}) {
    testkit::AmsAddressFileSpec spec;
    spec.partFolders = {amstest::UseFolder(dir_, "ADDRESS1", "a1")};
    if (!partBytes.empty()) {
      // With two parts the middle setting is cleared, so the data lies in the first and third
      // folders and the reader has to pass over the gap.
      config_set("ADDRESS2", -1, "", -1);
      spec.partFolders.push_back(amstest::UseFolder(dir_, "ADDRESS3", "a3"));
    }
    spec.partBytes = partBytes;
    spec.indexFolder = amstest::UseFolder(dir_, "ADDRINDEX", "ix");
    spec.indexBlockSize = 64;  // several leaf blocks and a middle level
    spec.values = values;
    return testkit::WriteAmsAddressFile(spec, records);
  }

  // Every record from the first to the end of the file, by 'G' and 'N'.
  std::vector<ADDR_DETAIL> Walk() {
    std::vector<ADDR_DETAIL> walk;
    // Twelve zero bytes sort below the sample keys, so the search lands on the first record.
    const std::uint8_t start[12] = {};
    ADDR_DETAIL r{};
    if (address_file_op('G', start, &r) != 0) return walk;
    do {
      // The record is copied before the step, because the step writes into the same r. At the end
      // of the file it leaves block -1 there, which is checked after the loop.
      walk.push_back(r);
    } while (Step('N', r, &r) == 0);
    EXPECT_EQ(r.block, -1);
    return walk;
  }

  static int Step(char letter, const ADDR_DETAIL& from, ADDR_DETAIL* out) {
    // The position is copied out first, so from and out may be the same record, as several callers
    // have it.
    const ADDRESS_POSITION p = PositionOf(from);
    return address_file_op(letter, &p, out);
  }
  static ADDRESS_POSITION PositionOf(const ADDR_DETAIL& r) { return ADDRESS_POSITION{r.block, r.offset}; }
  // Compares raw bytes, including padding and whatever follows the end of a string. Two reads of
  // one record must therefore fill the whole structure alike, with nothing left over from an
  // earlier decode. Only the first difference is reported.
  static bool Same(const ADDR_DETAIL& a, const ADDR_DETAIL& b) {
    const auto* x = reinterpret_cast<const std::uint8_t*>(&a);
    const auto* y = reinterpret_cast<const std::uint8_t*>(&b);
    for (std::size_t i = 0; i < sizeof a; ++i) {
      if (x[i] != y[i]) {
        ADD_FAILURE() << "byte " << i << ": " << int(x[i]) << " against " << int(y[i]);
        return false;
      }
    }
    return true;
  }

  testkit::TempDir dir_;
};

TEST_F(AddressFileTest, DescribedRecordsComeBackByWalking) {
  const std::vector<AmsAddressRecord> records = SampleRecords(24);
  const testkit::AmsAddressFileStats stats = Write(records);
  // With several blocks the walk has to cross block boundaries, and the loop at the end has
  // something to check.
  ASSERT_GT(stats.blocks, 3);
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  const std::vector<ADDR_DETAIL> walk = Walk();
  ASSERT_EQ(walk.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    ExpectDescribed(walk[i], records[i]);
  }
  for (std::size_t b = 0; b < stats.firstRecordOfBlock.size(); ++b) {
    // The writer reports which record opens each block. That record must carry the block's number
    // and offset 0, which shows that no record runs over from the block before.
    const ADDR_DETAIL& first = walk[static_cast<std::size_t>(stats.firstRecordOfBlock[b])];
    EXPECT_EQ(first.block, static_cast<std::int32_t>(b));
    EXPECT_EQ(first.offset, 0);
  }
}

TEST_F(AddressFileTest, EveryRecordIsFoundByPositionAndByKey) {
  const std::vector<AmsAddressRecord> records = SampleRecords(12);
  Write(records);
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  const std::vector<ADDR_DETAIL> walk = Walk();
  ASSERT_EQ(walk.size(), records.size());
  for (std::size_t i = 0; i < walk.size(); ++i) {
    // The same r takes both answers, so the search by key also has to overwrite what the read by
    // position left.
    ADDR_DETAIL r{};
    const ADDRESS_POSITION p = PositionOf(walk[i]);
    ASSERT_EQ(address_file_op('E', &p, &r), 0) << i;
    EXPECT_TRUE(Same(r, walk[i])) << "by position " << i;
    const std::array<std::uint8_t, 12> key = testkit::AmsAddressSearchKey(records[i]);
    ASSERT_EQ(address_file_op('G', key.data(), &r), 0) << i;
    EXPECT_TRUE(Same(r, walk[i])) << "by key " << i;
  }
}

TEST_F(AddressFileTest, PositionsBetweenAndBeyondRecords) {
  Write(SampleRecords(2));
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  const std::vector<ADDR_DETAIL> walk = Walk();
  ASSERT_GE(walk.size(), 3u);
  ADDR_DETAIL r{};
  // One byte past the start of record 1 is still inside that record. The read moves on to the next
  // record start, which is record 2.
  ADDRESS_POSITION between{walk[1].block, static_cast<std::int16_t>(walk[1].offset + 1)};
  ASSERT_EQ(address_file_op('E', &between, &r), 0);
  EXPECT_TRUE(Same(r, walk[2]));
  ADDR_DETAIL untouched{};
  // The marker 77 shows that a failed read by position leaves the caller's record alone. The step
  // past the end differs here, as it sets block to -1.
  untouched.block = 77;
  // Offset 2040 is still within the 2048-byte block, but no record starts there or later.
  ADDRESS_POSITION beyond{walk.back().block, 2040};
  EXPECT_EQ(address_file_op('E', &beyond, &untouched), 1);
  EXPECT_EQ(untouched.block, 77);
  ADDRESS_POSITION noBlock{walk.back().block + 5, 0};
  EXPECT_EQ(address_file_op('E', &noBlock, &untouched), 1);
  // An unknown operation letter is answered with 1, like a failed read.
  EXPECT_EQ(address_file_op('X', &noBlock, &untouched), 1);
}

TEST_F(AddressFileTest, StepsBackThroughTheWholeFile) {
  const std::vector<AmsAddressRecord> records = SampleRecords(10);
  Write(records);
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  const std::vector<ADDR_DETAIL> walk = Walk();
  ASSERT_EQ(walk.size(), records.size());
  // Starts at the last record and compares each step back with the forward walk, over block
  // boundaries as well. Every step begins at the record just returned, so an error in its position
  // would show in the next round.
  ADDR_DETAIL r = walk.back();
  for (std::size_t i = walk.size() - 1; i > 0; --i) {
    ADDR_DETAIL previous{};
    ASSERT_EQ(Step('P', r, &previous), 0) << i;
    EXPECT_TRUE(Same(previous, walk[i - 1])) << "back to " << i - 1;
    r = previous;
  }
  EXPECT_EQ(r.block, 0);
  EXPECT_EQ(r.offset, 0);
  ADDR_DETAIL none{};
  // Block 0, offset 0 is the start of the file, and nothing comes before it.
  EXPECT_EQ(Step('P', r, &none), 1);
}

TEST_F(AddressFileTest, StepsForwardRightAfterSteppingBack) {
  // Sixteen new street names fill the dictionary, a seventeenth takes slot
  // 0 again, and the last record names slot 1. Stepping forward from a
  // record that stepping back returned must decode against the dictionary
  // as it stood at that record.
  std::vector<AmsAddressRecord> records;
  for (int i = 0; i < 18; ++i) {
    AmsAddressRecord r = SampleRecord(0, 1 + i % 18);
    // The numbers are replaced by 100 to 117 to keep the keys ascending. The low number is cleared
    // because it belonged to the old one.
    r.primaryHigh = std::to_string(100 + i);
    r.primaryLow.clear();
    // The names run from S0 to S16, and then S1 is used once more: seventeen different names, with
    // the last record going back to an older one.
    r.streetName = "S" + std::to_string(i < 17 ? i : 1);
    records.push_back(r);
  }
  Write(records);
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  const std::vector<ADDR_DETAIL> walk = Walk();
  ASSERT_EQ(walk.size(), 18u);
  // If the last record is still in block 0, the steps below stay within one block.
  ASSERT_EQ(walk[17].block, 0);
  ADDR_DETAIL r{};
  // Two steps back lead from record 17 to 15. Going forward again, record 16 puts S16 in slot 0
  // and record 17 takes its name from slot 1, so a dictionary left in a later or earlier state
  // would give a wrong name.
  ASSERT_EQ(Step('P', walk[17], &r), 0);
  ASSERT_EQ(Step('P', r, &r), 0);
  EXPECT_TRUE(Same(r, walk[15]));
  ASSERT_EQ(Step('N', r, &r), 0);
  EXPECT_TRUE(Same(r, walk[16]));
  ASSERT_EQ(Step('N', r, &r), 0);
  EXPECT_STREQ(r.str_name, "S1");
  EXPECT_TRUE(Same(r, walk[17]));
}

TEST_F(AddressFileTest, TheLastRecordHasNoNext) {
  Write(SampleRecords(1));
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  const std::vector<ADDR_DETAIL> walk = Walk();
  ADDR_DETAIL r{};
  EXPECT_EQ(Step('N', walk.back(), &r), 1);
  EXPECT_EQ(r.block, -1);
  // A position outside the file steps nowhere.
  ADDR_DETAIL again{};
  // Here r holds block -1 from the failed step, so this step starts from a position that is no
  // place in the file.
  EXPECT_EQ(Step('N', r, &again), 1);
  EXPECT_EQ(again.block, -1);
}

// Searches with number bytes that are not numeric, above 2^31 - 1, and for
// records that have no number.
TEST_F(AddressFileTest, SearchNumbersByKind) {
  std::vector<AmsAddressRecord> records;
  // Records are written in the order of these calls, which therefore has to be key order: by
  // street, then numbers before text.
  auto add = [&](std::uint8_t street, const std::string& high, std::uint8_t type) {
    AmsAddressRecord r;
    r.finance = 123456;
    r.streetKey = {street, 0x00, 0x01, 0x23};
    r.primaryHigh = high;
    r.typeBits = type;
    r.streetName = "ROAD";
    records.push_back(r);
  };
  add(0x10, "100", 32);
  add(0x10, "200", 32);
  add(0x10, "BC", 32);
  add(0x20, "", 16);  // a rural route without a number
  add(0x30, "5", 32);
  Write(records);
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  auto search = [](std::uint8_t street, std::vector<std::uint8_t> number) {
    // The finance number 123456 is stored as its digits, two to a byte. The answer names the
    // number found and the street byte in decimal, so "200/16" is number 200 in street 0x10.
    std::vector<std::uint8_t> key = {0x12, 0x34, 0x56, street, 0x00, 0x01, 0x23};
    key.insert(key.end(), number.begin(), number.end());
    ADDR_DETAIL r{};
    if (address_file_op('G', key.data(), &r) != 0) return std::string("(none)");
    return std::string(r.prim_high) + "/" + std::to_string(r.key[3]);
  };
  // The bytes 0x01 0x50 stand for the digits 150. No record has that number, so the search gives
  // the next one above it, 200.
  EXPECT_EQ(search(0x10, {0, 0, 0, 0x01, 0x50}), "200/16");
  EXPECT_EQ(search(0x10, {0xC1, 0, 0, 0, 0}), "BC/16");   // passes the numeric records
  EXPECT_EQ(search(0x10, {0xC2, 0xF2, 0, 0, 0}), "/32");  // "BC" is below it: the next key
  // In a signed 32-bit number 3,000,000,000 would turn negative, and the search would stop at 100
  // instead.
  EXPECT_EQ(search(0x10, {0x30, 0, 0, 0, 0}), "BC/16");   // 3,000,000,000 is above 200
  // The route has no number, so the text before the slash is empty, and 32 is its street byte
  // 0x20.
  EXPECT_EQ(search(0x20, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "/32");
  EXPECT_EQ(search(0x20, {0, 0, 0, 0, 0}), "5/48");    // only a 0xFF number stops at the route
  EXPECT_EQ(search(0x40, {0, 0, 0, 0, 0}), "(none)");  // above the highest key
}

TEST_F(AddressFileTest, ARecordSpansTwoFolders) {
  const std::vector<AmsAddressRecord> records = SampleRecords(8);
  // The first folder gets 3000 bytes, which is not a multiple of 2048. Block 0 lies whole in it,
  // while block 1 has 952 bytes there and the rest in the other folder.
  const testkit::AmsAddressFileStats stats = Write(records, {{"FILECOMPAT", "08/2000"}}, {3000});
  ASSERT_GT(stats.blocks, 1);
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  const std::vector<ADDR_DETAIL> walk = Walk();
  ASSERT_EQ(walk.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    ExpectDescribed(walk[i], records[i]);
  }
}

TEST_F(AddressFileTest, AFullBlockStepsIntoTheNextBlock) {
  // Block 0: a record that sets the key, one of three bytes, then records of
  // two bytes up to its last byte; block 1: one record.
  testkit::AmsRawBlock exact;
  exact.Bytes({0, 1, 0x00, 0x77, 0x10, 0x00, 0x01, 0x41, 0, 0, 0});
  // The three-byte record makes the sum come out even: 11 + 3 leaves 2034 bytes, which 1017
  // records of two bytes fill exactly. Without it an odd byte would remain.
  exact.Bytes({52, 0x00, 0xE5});
  while (exact.size() < 2048) exact.Bytes({52, 0x00});
  ASSERT_EQ(exact.size(), 2048u);
  testkit::AmsRawBlock next;
  next.Bytes({0, 9, 0x00, 0x77, 0x10, 0x00, 0x01, 0x42, 0, 0, 0});
  std::vector<std::uint8_t> data = exact.Block();
  const std::vector<std::uint8_t> second = next.Block();
  data.insert(data.end(), second.begin(), second.end());
  amstest::PutFile(dir_, "a1/zadrfle.dat", data);
  amstest::UseFolder(dir_, "ADDRESS1", "a1");
  amstest::UseFolder(dir_, "ADDRINDEX", "ix");
  testkit::AmsIndexSpec spec;
  spec.keyLength = 12;
  spec.recordLength = 2048;
  spec.values = {{"FILECOMPAT", "12/2003"}};
  // The two-byte records carry no key of their own, so the key set by the first record is also
  // block 0's last key. The index pairs each key with the byte offset of its block, 0 and 2048.
  std::vector<std::uint8_t> first = {0x10, 0x00, 0x01, 0x41, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> last = {0x10, 0x00, 0x01, 0x42, 0, 0, 0, 0, 0, 0, 0, 0};
  amstest::PutFile(dir_, "ix/zadrfle.ndx", testkit::WriteAmsIndex(spec, {{first, 0}, {last, 2048}}));
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  const std::vector<ADDR_DETAIL> walk = Walk();
  // Block 0 holds 1 + 1 + 1017 records and block 1 holds one. The last record of block 0 starts at
  // 14 + 2 * 1016 = 2046 and ends on the block's final byte, with no filler to mark the end.
  ASSERT_EQ(walk.size(), 1020u);
  EXPECT_EQ(walk[1018].block, 0);
  EXPECT_EQ(walk[1018].offset, 2046);
  // The add-on 1 set by the first record still holds at the end of the block, and block 1 then
  // sets its own value, 9.
  EXPECT_EQ(walk[1018].addon_high, 1);
  EXPECT_EQ(walk[1019].block, 1);
  EXPECT_EQ(walk[1019].offset, 0);
  EXPECT_EQ(walk[1019].addon_high, 9);
  ADDR_DETAIL r{};
  // Stepping back over the boundary has to decode block 0 up to its very last byte.
  ASSERT_EQ(Step('P', walk[1019], &r), 0);
  EXPECT_TRUE(Same(r, walk[1018]));
}

TEST_F(AddressFileTest, OpeningAgainReadsTheFilesAnew) {
  std::vector<AmsAddressRecord> records = SampleRecords(1);
  Write(records);
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  const ADDRESS_POSITION start{0, 0};
  ADDR_DETAIL r{};
  ASSERT_EQ(address_file_op('E', &start, &r), 0);
  EXPECT_STREQ(r.str_name, "STREET 0");
  ASSERT_EQ(address_file_op('C', nullptr, nullptr), 0);
  // Only the name changes, while keys and positions stay the same. "STREET 0" after the second
  // open could therefore only come from data kept since the first.
  for (AmsAddressRecord& record : records) record.streetName = "OTHER";
  Write(records);
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  ASSERT_EQ(address_file_op('E', &start, &r), 0);
  EXPECT_STREQ(r.str_name, "OTHER");
}

// The index lists each block under its last record's key. Blocks 1 and 2
// trade places, or block 1 ends early: the records still decode, but a block that does not end with its listed key is refused where it is
// read (by position and by key), and the damage is reported; whole blocks
// read as before.
TEST_F(AddressFileTest, ABlockThatDoesNotEndWithItsIndexKeyIsReportedDamaged) {
  const std::vector<AmsAddressRecord> records = SampleRecords(24);
  const testkit::AmsAddressFileStats stats = Write(records);
  ASSERT_GT(stats.blocks, 3);
  const std::string data = dir_.Join("a1/zadrfle.dat");
  const std::vector<std::uint8_t> whole = testkit::ReadFileBytes(data);
  // A record after the first but before the next block has a key inside block 1, so the search by
  // key further down is led to that block by the index.
  const std::size_t secondRecordOfBlock1 = static_cast<std::size_t>(stats.firstRecordOfBlock[1]) + 1;
  ASSERT_LT(secondRecordOfBlock1, static_cast<std::size_t>(stats.firstRecordOfBlock[2]));
  std::vector<std::uint8_t> swapped = whole;
  // Bytes 2048 to 4095 trade with 4096 to 6143. There are more than three blocks, so block 2 is
  // not the last one and has its full length.
  std::swap_ranges(swapped.begin() + 2048, swapped.begin() + 4096, swapped.begin() + 4096);
  // Block 1 loses its second half: its chain ends at an earlier record.
  std::vector<std::uint8_t> cut = whole;
  // If the second half began with the filler 0xFF already, filling it would cut nothing off and
  // the case would prove nothing.
  ASSERT_NE(cut[2048 + 1024], 0xFF);
  std::fill(cut.begin() + 2048 + 1024, cut.begin() + 4096, 0xFF);
  for (const auto* damaged : {&swapped, &cut}) {
    SCOPED_TRACE(damaged == &swapped ? "blocks traded" : "block cut");
    dir_.WriteFile("a1/zadrfle.dat", *damaged);
    clear_last_error();
    // Reading the damage flag also clears it. A flag left from before would otherwise spoil the
    // checks below, so it is taken once here.
    take_data_damage();
    ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
    ADDR_DETAIL r{};
    const ADDRESS_POSITION block0{0, 0};
    const ADDRESS_POSITION block1{1, 0};
    // Block 0 is untouched in both cases and must read without a report. The check belongs to the
    // block being read and not to the file as a whole.
    EXPECT_EQ(address_file_op('E', &block0, &r), 0);
    EXPECT_FALSE(take_data_damage());
    EXPECT_EQ(address_file_op('E', &block1, &r), 1);
    EXPECT_TRUE(take_data_damage());
    EXPECT_EQ(last_error_record().iErrorCode, Z4ERR_READ);
    EXPECT_EQ(last_error_record().iFileCode, FILE_ZADRFLE_DAT);
    EXPECT_STREQ(last_error_record().strDiagnostics, "zadrfle.dat block 1 does not end with the key zadrfle.ndx lists for it");
    // Asked again, the block is checked again.
    const std::array<std::uint8_t, 12> key = testkit::AmsAddressSearchKey(records[secondRecordOfBlock1]);
    EXPECT_EQ(address_file_op('G', key.data(), &r), 1);
    EXPECT_TRUE(take_data_damage());
    // The second call finds the flag cleared by the first, so each report is seen once.
    EXPECT_FALSE(take_data_damage());
    // The next round writes other bytes under the same name, so the file must be closed first.
    ASSERT_EQ(address_file_op('C', nullptr, nullptr), 0);
  }
  dir_.WriteFile("a1/zadrfle.dat", whole);
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  // With the original bytes back, the full walk succeeds. This shows that the refusals came from
  // the damage and not from the check itself.
  EXPECT_EQ(Walk().size(), records.size());
  EXPECT_FALSE(take_data_damage());
}

// A block's verdict is kept for the open that checked it: a block found
// whole, then damaged on disk before the next open, is refused by that
// open's reads.
TEST_F(AddressFileTest, ABlockVerdictLastsOnlyForItsOpen) {
  const std::vector<AmsAddressRecord> records = SampleRecords(24);
  const testkit::AmsAddressFileStats stats = Write(records);
  ASSERT_GT(stats.blocks, 3);
  ADDR_DETAIL r{};
  const ADDRESS_POSITION block1{1, 0};
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  // This read checks block 1 while it is whole, so there is a good verdict that must not survive
  // the close.
  ASSERT_EQ(address_file_op('E', &block1, &r), 0);
  ASSERT_EQ(address_file_op('C', nullptr, nullptr), 0);
  std::vector<std::uint8_t> data = testkit::ReadFileBytes(dir_.Join("a1/zadrfle.dat"));
  std::fill(data.begin() + 2048 + 1024, data.begin() + 4096, 0xFF);  // block 1 ends early
  dir_.WriteFile("a1/zadrfle.dat", data);
  // Clears the flag, so that a report seen at the end can only come from the second open.
  take_data_damage();
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  EXPECT_EQ(address_file_op('E', &block1, &r), 1);
  EXPECT_TRUE(take_data_damage());
}

// The index lists block 1 under a lower key than its last record's, still
// in key order: a search for that record is sent on to block 2 and stops
// at its first record. The block before must then agree with its key, and
// does not: the search fails with the damage reported, instead of
// answering that the record is not there.
TEST_F(AddressFileTest, AnIndexKeyLoweredInOrderFailsTheSearchItSendsOn) {
  const std::vector<AmsAddressRecord> records = SampleRecords(24);
  const testkit::AmsAddressFileStats stats = Write(records);
  ASSERT_GT(stats.blocks, 3);
  const std::size_t firstOfBlock1 = static_cast<std::size_t>(stats.firstRecordOfBlock[1]);
  const std::size_t lastOfBlock1 = static_cast<std::size_t>(stats.firstRecordOfBlock[2]) - 1;
  const std::array<std::uint8_t, 12> wanted = testkit::AmsAddressSearchKey(records[lastOfBlock1]);
  // The first record's key of block 1 lies above the last key of block 0 and below the old entry,
  // so putting it in the index keeps the entries in order.
  const std::array<std::uint8_t, 12> lowered = testkit::AmsAddressSearchKey(records[firstOfBlock1]);
  ASSERT_LT(lowered, wanted);
  ADDR_DETAIL r{};
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  ASSERT_EQ(address_file_op('G', wanted.data(), &r), 0);
  // With the index intact the record is found in block 1. The failure below is therefore due to
  // the changed entry alone.
  EXPECT_EQ(r.block, 1);
  ASSERT_EQ(address_file_op('C', nullptr, nullptr), 0);

  std::vector<std::uint8_t> index = testkit::ReadFileBytes(dir_.Join("ix/zadrfle.ndx"));
  // The sum is 540. An entry takes 16 bytes, 12 of them the key, so the second entry starts 16
  // bytes after the first, and the copy below replaces its key but not the rest.
  const std::size_t entry1 = 512 + 12 + 16;  // the first leaf block's second entry: block 1
  std::copy(lowered.begin(), lowered.end(), index.begin() + static_cast<std::ptrdiff_t>(entry1));
  dir_.WriteFile("ix/zadrfle.ndx", index);
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  ASSERT_EQ(address_file_check(), 0);  // the keys are still in order
  clear_last_error();
  take_data_damage();
  // The lowered entry is now below the wanted key, so the index leads to block 2, although the
  // record still lies in block 1.
  EXPECT_EQ(address_file_op('G', wanted.data(), &r), 1);
  EXPECT_TRUE(take_data_damage());
  EXPECT_EQ(last_error_record().iFileCode, FILE_ZADRFLE_DAT);
  EXPECT_STREQ(last_error_record().strDiagnostics, "zadrfle.dat block 1 does not end with the key zadrfle.ndx lists for it");
}

TEST_F(AddressFileTest, TheCompatibilityStampIsChecked) {
  // This stamp is older than 08/2000 and 12/2003, with which other tests here open the file.
  Write(SampleRecords(1), {{"FILECOMPAT", "11/1999"}});
  clear_last_error();
  EXPECT_EQ(address_file_op('O', nullptr, nullptr), 1);
  EXPECT_EQ(last_error_record().iErrorCode, Z4ERR_COMPATIBILITY);
  EXPECT_EQ(last_error_record().iFileCode, FILE_ZADRFLE_NDX);
  EXPECT_EQ(amstest::LastDiagnostic().cls, DIAG_CLASS_INCOMPATIBLE_ZADRFLE);
  EXPECT_EQ(amstest::LastDiagnostic().location, 754);
  // This index has a value but no FILECOMPAT. The open fails as well, and the diagnostic's
  // location tells the two cases apart: 740 for a stamp not found, 754 for one that is refused.
  Write(SampleRecords(1), {{"RELDATE", "202401"}});
  EXPECT_EQ(address_file_op('O', nullptr, nullptr), 1);
  EXPECT_EQ(amstest::LastDiagnostic().location, 740);
}

}  // namespace
}  // namespace zemmitt
