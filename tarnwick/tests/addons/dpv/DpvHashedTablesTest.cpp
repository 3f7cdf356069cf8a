// The hashed DPV tables: membership, byte-map and nibble-map probes over
// images of one or sixteen parts, over a stream left open by a load, and
// over a table's own open file; windows outside the table read as empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addons/dpv/data_file.h"
#include "addons/dpv/data_set_checks.h"
#include "addons/dpv/hashed_tables.h"
#include "testing/addon_header_writer.h"
#include "testing/tempdir.h"

namespace {

// Builds tables byte by byte, wraps them in dpv::ShadEmdpRam or dpv::ShadEmdpDisk and probes them
// with digests. A probe cuts overlapping windows out of the digest and uses each as a position:
// membership needs the bit of every window, while the byte and nibble maps return the first usable
// value they meet. The same probes run over an image in one part or sixteen, over a stream passed
// with the call when there is no image, or over the table's own file. A position outside the table
// reads as 0, which means absent.
dpv::ImageBlocks OneImageBlock(const std::vector<std::uint8_t>& bytes) {
  dpv::ImageBlocks image;
  image.emplace_back(bytes.size());
  std::copy(bytes.begin(), bytes.end(), image[0].get());
  return image;
}

// Sets the membership bits of a digest in a table of 2^n bytes.
void SetMembershipBits(std::vector<std::uint8_t>& table, const KeyDigestBytes& d) {
  // Works as a mask only because the size is a power of two.
  const std::uint32_t mask = static_cast<std::uint32_t>(table.size()) - 1;
  // Nine windows of four bytes, each two bytes after the last. The final one reaches d[19], so the
  // digest needs at least 20 bytes.
  for (int k = 0; k <= 16; k += 2) {
    // The cast comes before the shift because a byte of 128 or more, shifted by 24 as an int,
    // would reach the sign bit.
    const std::uint32_t w = static_cast<std::uint32_t>(d[k]) << 24 | d[k + 1] << 16 | d[k + 2] << 8 | d[k + 3];
    // The top three bits of the first byte choose the bit, counted from the high end: 0x75 >> 5 is
    // 3, which gives 0x10. Bits are added with OR since two windows may share a byte.
    table[w & mask] |= static_cast<std::uint8_t>(0x80 >> (d[k] >> 5));
  }
}

// 37 is odd, so the bytes all differ and the windows fall on different places. A start of 5 gives
// 5, 42, 79, 116.
KeyDigestBytes CountingDigest(std::uint8_t start) {
  KeyDigestBytes d{};
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = static_cast<std::uint8_t>(start + 37 * i);
  return d;
}

TEST(DpvHashedTablesTest, MembershipNeedsAllNineBits) {
  std::vector<std::uint8_t> table(256, 0);
  const KeyDigestBytes present = CountingDigest(5);
  SetMembershipBits(table, present);
  const dpv::ImageBlocks image = OneImageBlock(table);
  dpv::ShadEmdpRam ram(image, 256, 1);
  EXPECT_TRUE(ram.ContainsDigest(present, nullptr));
  EXPECT_TRUE(ram.Contains(present, nullptr));
  // Clearing any one of the nine bits makes the digest absent.
  for (int k = 0; k <= 16; k += 2) {
    // A fresh copy each time, so exactly one of the windows fails and the other eight bits are
    // still set.
    std::vector<std::uint8_t> cut = table;
    const std::uint32_t w = static_cast<std::uint32_t>(present[k]) << 24 | present[k + 1] << 16 |
                            present[k + 2] << 8 | present[k + 3];
    // For the first window of this digest the byte is 116 and the bit 0x80.
    cut[w & 255] &= static_cast<std::uint8_t>(~(0x80 >> (present[k] >> 5)));
    const dpv::ImageBlocks cutImage = OneImageBlock(cut);
    dpv::ShadEmdpRam cutRam(cutImage, 256, 1);
    EXPECT_FALSE(cutRam.ContainsDigest(present, nullptr)) << k;
  }
}

TEST(DpvHashedTablesTest, TheBitDependsOnTheTopThreeBitsOfTheWindowsFirstByte) {
  struct BitCase {
    std::uint8_t first;
    std::uint8_t bit;
  };
  // Both ends of the lowest and highest groups are tried, 0x00 with 0x1F and 0xE0 with 0xFF, along
  // with values between them.
  for (const BitCase c : {BitCase{0x00, 0x80}, BitCase{0x1F, 0x80}, BitCase{0x20, 0x40}, BitCase{0xE0, 0x01},
                          BitCase{0xFF, 0x01}, BitCase{0x75, 0x10}}) {
    KeyDigestBytes d{};
    // With every odd byte 0, all nine windows land on byte 0 of the table and share one bit, so
    // that single bit decides the result.
    for (int k = 0; k <= 16; k += 2) d[k] = c.first;
    // Every window's low 4 bits are those of its fourth byte (0 here, or
    // the first byte of the next window): a 16-byte table uses them only.
    std::vector<std::uint8_t> table(16, 0);
    for (int k = 0; k <= 16; k += 2) {
      const std::uint32_t w = static_cast<std::uint32_t>(d[k]) << 24 | d[k + 1] << 16 | d[k + 2] << 8 | d[k + 3];
      table[w & 15] |= c.bit;
    }
    const dpv::ImageBlocks image = OneImageBlock(table);
    dpv::ShadEmdpRam ram(image, 16, 1);
    EXPECT_TRUE(ram.ContainsDigest(d, nullptr)) << int(c.first);
    // Removes just the expected bit. Had the probe looked at another one, the two lookups would
    // not differ as they must.
    for (auto& byte : table) byte = static_cast<std::uint8_t>(byte & ~c.bit);
    const dpv::ImageBlocks other = OneImageBlock(table);
    dpv::ShadEmdpRam without(other, 16, 1);
    EXPECT_FALSE(without.ContainsDigest(d, nullptr)) << int(c.first);
  }
}

TEST(DpvHashedTablesTest, SixteenPartsAreReadBlockByBlock) {
  const std::uint32_t block = 64;
  // 16 * 64 is 1024, again a power of two, as SetMembershipBits needs.
  std::vector<std::uint8_t> whole(16 * block, 0);
  const KeyDigestBytes d = CountingDigest(11);
  SetMembershipBits(whole, d);
  dpv::ImageBlocks parts;
  for (std::uint32_t i = 0; i < 16; ++i) {
    parts.emplace_back(block);
    std::copy(whole.begin() + i * block, whole.begin() + (i + 1) * block, parts.back().get());
  }
  // The size is that of the whole table and the last argument is the number of parts, so a part
  // has 64 bytes and position 130 is byte 2 of the third block.
  dpv::ShadEmdpRam ram(parts, 16 * block, 16);
  EXPECT_TRUE(ram.ContainsDigest(d, nullptr));
  // A step of 13 is shorter than a part, so every part is visited, at varying offsets.
  for (std::uint32_t p = 0; p < whole.size(); p += 13) EXPECT_EQ(ram.PartByteAt(p, nullptr), whole[p]) << p;
  EXPECT_EQ(ram.PartByteAt(16 * block, nullptr), 0);
}

TEST(DpvHashedTablesTest, APartImageWithARemainderReadsOnlyItsWholeBlocks) {
  dpv::ImageBlocks parts;
  for (int i = 0; i < 16; ++i) {
    parts.emplace_back(4);
    for (std::uint8_t n = 0; n < 4; ++n) parts.back().get()[n] = static_cast<std::uint8_t>(n + 1);
  }
  // 67 / 16 gives parts of 4 bytes, and the remainder of 3 is dropped from the size.
  dpv::ShadEmdpRam ram(parts, 16 * 4 + 3, 16);
  EXPECT_EQ(ram.Size(), 64u);
  EXPECT_EQ(ram.PartByteAt(63, nullptr), 4);
  // 65 is below the 67 passed in but beyond the 64 that the parts hold. It must read as 0 and not
  // reach past a block.
  EXPECT_EQ(ram.PartByteAt(65, nullptr), 0);
}

TEST(DpvHashedTablesTest, ByteMapsGiveTheFirstValueThatIsNeitherZeroNorAllOnes) {
  // One byte for each possible 24-bit window, so no position has to be cut.
  std::vector<std::uint8_t> table(1u << 24, 0);
  KeyDigestBytes d = CountingDigest(3);
  const auto w24 = [&](int k) { return static_cast<std::uint32_t>(d[k]) << 16 | d[k + 1] << 8 | d[k + 2]; };
  const dpv::ImageBlocks empty = OneImageBlock(table);
  EXPECT_EQ(dpv::ShadEmdpRam(empty, 1u << 24, 1).ByteValueOfDigest(d, nullptr), 0);
  // There are 18 windows here because they start at each byte, not at every second one. 0xFF
  // counts as no value, so the probe has to go on until the window at 5, which comes before the
  // one at 9.
  for (int k = 0; k < 18; ++k) table[w24(k)] = 0xFF;
  table[w24(5)] = 0x42;
  table[w24(9)] = 0x17;
  const dpv::ImageBlocks image = OneImageBlock(table);
  dpv::ShadEmdpRam ram(image, 1u << 24, 1);
  EXPECT_EQ(ram.ByteValueOfDigest(d, nullptr), 0x42);
  EXPECT_EQ(ram.ByteValue(d, nullptr), 0x42);
  // A table smaller than the windows: cells past its end read as empty.
  dpv::ShadEmdpRam small(image, w24(5), 1);
  EXPECT_EQ(small.ByteValueOfDigest(d, nullptr), w24(9) < w24(5) ? 0x17 : 0);
}

TEST(DpvHashedTablesTest, NibbleMapsReadTheHalfThatBitThreeOfTheWindowNames) {
  struct NibbleCase {
    std::uint8_t fourth;  // the window's last byte
    std::uint8_t stored;  // the byte at window >> 4
    std::uint8_t wanted;
  };
  // Bit 3 clear takes the high half and bit 3 set the low half: 0x5A gives 5 for 0x00 and 10 for
  // 0x08. In the third case the low half is 15 and is passed over, and a later window finds the 5.
  // In the fourth the high half itself is 15, so nothing is found.
  for (const NibbleCase c : {NibbleCase{0x00, 0x5A, 0x5}, NibbleCase{0x08, 0x5A, 0xA}, NibbleCase{0x08, 0x5F, 0x5},
                             NibbleCase{0x07, 0xF3, 0}, NibbleCase{0x0F, 0xF3, 0x3}}) {
    KeyDigestBytes d{};
    d[3] = c.fourth;
    // The windows from the fifth on are 0 and read the high half of byte
    // 0; a 15 in the first window is passed over for them.
    std::vector<std::uint8_t> table(1u << 20, 0);
    // The fourth bytes are all below 16, so this is byte 0 in each case, the same byte that the
    // zero windows read.
    table[c.fourth >> 4] = c.stored;
    const dpv::ImageBlocks image = OneImageBlock(table);
    dpv::ShadEmdpRam ram(image, 1u << 20, 1);
    EXPECT_EQ(ram.NibbleValueOfDigest(d, nullptr), c.wanted) << int(c.fourth) << " " << int(c.stored);
  }
}

TEST(DpvHashedTablesTest, WithoutAnImageTheSlotsStreamIsRead) {
  // These globals are shared with other tests, and the header written below has to match them.
  dpv::DpvFilesValid = true;
  dpv::DpvCheckDate = "20240115";
  dpv::DpvUsesSha256 = false;
  std::vector<std::uint8_t> table(128, 0);
  const KeyDigestBytes d = CountingDigest(21);
  SetMembershipBits(table, d);
  testkit::TempDir dir;
  const std::vector<std::uint8_t> bytes = testkit::AddonFileBytes({}, table);
  const std::string path = dir.WriteFile("dph.hsp", std::string(bytes.begin(), bytes.end()));
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  const dpv::ImageBlocks none;
  // The image is empty but the size is given, so positions can be checked while the bytes come
  // from the stream.
  dpv::ShadEmdpRam ram(none, 128, 1);
  EXPECT_TRUE(ram.ContainsDigest(d, &stream));
  // With neither an image nor a stream each byte reads as 0, so the digest is absent and nothing
  // is dereferenced.
  EXPECT_FALSE(ram.ContainsDigest(d, nullptr));
  std::FILE* closed = nullptr;
  EXPECT_FALSE(ram.ContainsDigest(d, &closed));
  EXPECT_EQ(ram.ByteAt(200, &stream), 0);
  // Closed before the descriptor count at the end of the test, which would include it.
  std::fclose(stream);

  // This table opens the file for itself, so its probes need no stream from the caller. Its size
  // leaves out the header.
  dpv::ShadEmdpDisk disk(path);
  EXPECT_FALSE(disk.OpenFailed());
  EXPECT_EQ(disk.Size(), 128u);
  EXPECT_TRUE(disk.ContainsDigest(d, nullptr));
  EXPECT_EQ(disk.PartByteAt(127, nullptr), table[127]);
  // Positions past the table read as 0, whatever else the file holds.
  EXPECT_EQ(disk.ByteAt(128, nullptr), 0);
  std::unique_ptr<dpv::ShadEmdpLookup> owned = std::make_unique<dpv::ShadEmdpDisk>(path);
  // Destroyed through the base type, which must still close the file. The one descriptor left
  // belongs to disk.
  owned.reset();
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 1);
}

TEST(DpvHashedTablesTest, ATableWithoutDataFindsNothing) {
  const dpv::ImageBlocks none;
  // With a size of 0 every position is outside the table, so the three probes end with their empty
  // results.
  dpv::ShadEmdpRam empty(none, 0, 1);
  EXPECT_FALSE(empty.ContainsDigest(CountingDigest(1), nullptr));
  EXPECT_EQ(empty.ByteValueOfDigest(CountingDigest(1), nullptr), 0);
  EXPECT_EQ(empty.NibbleValueOfDigest(CountingDigest(1), nullptr), 0);
  // A file that does not open leaves a table of size 0 that can still be asked.
  dpv::ShadEmdpDisk missing("/nonexistent/dph.hsa");
  EXPECT_FALSE(missing.ContainsDigest(CountingDigest(1), nullptr));
  EXPECT_EQ(missing.Size(), 0u);
}

}  // namespace
