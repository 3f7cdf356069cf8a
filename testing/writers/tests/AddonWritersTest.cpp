// The add-on data writers: the signed header's bytes for either digest
// kind, the header-less variant, the translation table's sorted entries,
// the detail header's tag position, segment names, and set files that
// carry the chosen header on every table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testing/addon_header_writer.h"
#include "testing/dpv_set_writer.h"
#include "testing/translation_table_writer.h"

namespace {

std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(AddonWritersTest, SignedHeaders) {
  testkit::AddonHeader sha1;
  sha1.date = "20240115";
  EXPECT_EQ(AsText(testkit::AddonHeaderBytes(sha1)), "ZAWK KORVEN+TASH20240115");
  testkit::AddonHeader sha2;
  sha2.digest = testkit::AddonDigest::kSha256;
  sha2.date = "2024";
  EXPECT_EQ(AsText(testkit::AddonHeaderBytes(sha2)), std::string("SHA2 KORVEN+TASH2024\0\0\0\0", 24));
  testkit::AddonHeader none;
  none.present = false;
  EXPECT_EQ(testkit::AddonFileBytes(none, {1, 2}), (std::vector<std::uint8_t>{1, 2}));
  testkit::AddonHeader other;
  other.signature = "OTHER";
  EXPECT_EQ(AsText(testkit::AddonHeaderBytes(other)).substr(0, 6), std::string("OTHER\0", 6));
}

TEST(AddonWritersTest, TranslationEntriesAreSortedBigEndian) {
  EXPECT_EQ(testkit::TranslationTableBytes({{123456789, 7}, {1, 0x1234}}),
            (std::vector<std::uint8_t>{0, 0, 0, 1, 0x12, 0x34, 0x07, 0x5B, 0xCD, 0x15, 0, 7}));
}

TEST(AddonWritersTest, DetailHeaderAndSegments) {
  const std::vector<std::uint8_t> header = testkit::DpvDetailHeaderBytes("TDPS");
  ASSERT_GE(header.size(), 79u);
  EXPECT_EQ(AsText(header).substr(66, 4), "TDPS");
  EXPECT_EQ(testkit::DpvSegmentName(7), "dph.hsa.z07");
  EXPECT_EQ(testkit::DpvSegmentName(98), "dph.hsa.z98");
  EXPECT_EQ(testkit::DpvSegmentOf("071020001"), 7);
}

TEST(AddonWritersTest, EveryTableCarriesItsHeader) {
  testkit::AddonDpvSet set;
  set.membershipBytes = 64;
  testkit::DpvPoint point;
  point.address = {"152010001", "5", "", ""};
  set.points = {point};
  set.segments = {15};
  set.headers["dph.hsv"].present = false;
  const auto files = testkit::AddonDpvSetFiles(set);
  for (const char* name : {"dph.hsa", "dph.hsa.z15", "dph.hsc", "dph.hsf", "dph.hsx", "dph.hsp", "dph.hsu", "dph.hsn",
                           "dph.hst", "dph.hsy", "dph.hsz", "dph.hsr", "dph.hsd", "rts.hs9", "rts.hs11", "lcd.dnx",
                           "dvdhdr01.dat"}) {
    EXPECT_EQ(files.count(name), 1u) << name;
  }
  EXPECT_EQ(AsText(files.at("dph.hsa")).substr(0, 16), "ZAWK KORVEN+TASH");
  EXPECT_EQ(files.at("dph.hsa").size(), 24u + 64u);
  EXPECT_EQ(files.at("dph.hsv").size(), 64u);
  // The one point sets nine bits (or fewer when windows share a byte) of
  // the delivery-point table and of its segment, none of the others.
  int bits = 0;
  for (std::size_t i = 24; i < files.at("dph.hsa").size(); ++i) bits += __builtin_popcount(files.at("dph.hsa")[i]);
  EXPECT_GT(bits, 0);
  EXPECT_LE(bits, 9);
  EXPECT_EQ(files.at("dph.hsa"), files.at("dph.hsa.z15"));
  int hscBits = 0;
  for (std::size_t i = 24; i < files.at("dph.hsc").size(); ++i) hscBits += __builtin_popcount(files.at("dph.hsc")[i]);
  EXPECT_EQ(hscBits, 0);
  // A one-digit primary and its d00 form are one key.
  EXPECT_EQ(testkit::DpvDeliveryPointKey({"152010001", "5", "", ""}, "0001"),
            testkit::DpvDeliveryPointKey({"152010001", "500", "", ""}, "0001"));
  EXPECT_EQ(testkit::DpvDeliveryPointKey({"152010001", "5", "", ""}, "0001"), 1520100010000500ull * 1000);
}

// With a byte count per key each membership table grows, in powers of two
// from the set's least size, to give its own keys that many bytes: the
// delivery-point table for every deliverable point, an attribute table for
// its few, an empty one not at all.
TEST(AddonWritersTest, TablesSizedByTheirOwnKeys) {
  struct Case {
    std::uint32_t bytesPerMember;
    std::size_t hsa, hsv, hsc;
  };
  for (const Case c : {Case{0, 64, 64, 64}, Case{16, 2048, 128, 64}, Case{1, 128, 64, 64}}) {
    testkit::AddonDpvSet set;
    set.membershipBytes = 64;
    set.bytesPerMember = c.bytesPerMember;
    for (int n = 0; n < 100; ++n) {
      set.points.push_back(testkit::DeliverablePoint("152010001", std::to_string(n + 1), "", "",
                                                     n < 5 ? std::set<std::string>{"hsv"} : std::set<std::string>{}));
    }
    const auto files = testkit::AddonDpvSetFiles(set);
    EXPECT_EQ(files.at("dph.hsa").size(), 24u + c.hsa) << c.bytesPerMember;
    EXPECT_EQ(files.at("dph.hsv").size(), 24u + c.hsv) << c.bytesPerMember;
    EXPECT_EQ(files.at("dph.hsc").size(), 24u + c.hsc) << c.bytesPerMember;
  }
}

}  // namespace
