// The LACSLink lookup set writer: the window stream of a key runs through
// digest after digest, the value bytes of a code, the header layout, and
// every key reads back along its probe path in the six hashed tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/lacslink_lookup_set.h"

namespace {

using testkit::AddonDigest;

// The tests recompute by separate steps what the LACSLink writer produces, then compare. A key's
// digest feeds a stream of 32-bit values, and those values choose the slots where the key's six
// bytes lie, one in each hashed table. The last test joins these parts by walking each address
// through the finished tables.
std::uint32_t Word(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

TEST(LacsLinkLookupSetTest, TheStreamRunsFromTheDigestThroughDigestAfterDigest) {
  for (const AddonDigest kind : {AddonDigest::kSha1, AddonDigest::kSha256}) {
    const testkit::DpvDigest seed = testkit::LacsLinkKeyDigest("15201", "RR 1 BOX 7", kind);
    const testkit::DpvDigest first = testkit::DpvKeyDigest(seed.data(), seed.size(), kind);
    const testkit::DpvDigest second = testkit::DpvKeyDigest(first.data(), first.size(), kind);
    std::vector<std::uint8_t> stream(seed.begin(), seed.end());
    stream.insert(stream.end(), first.begin(), first.end());
    stream.insert(stream.end(), second.begin(), second.end());
    const std::vector<std::uint32_t> values = testkit::LacsLinkStreamValues(seed, kind, 30);
    // Value n is the big-endian word at byte n, so the window moves one byte at a time and byte 0
    // never starts a word. With SHA-1's 20 bytes, value 17 already reaches into the next digest.
    for (std::size_t n = 1; n <= 30; ++n) EXPECT_EQ(values[n - 1], Word(stream.data() + n)) << n;
  }
}

TEST(LacsLinkLookupSetTest, ACodeIsFiveBase254DigitsPlusOneAndTheHint) {
  EXPECT_EQ(testkit::LacsLinkValueBytes(0, 254), (std::array<std::uint8_t, 6>{1, 1, 1, 1, 1, 254}));
  // 257 is 1 * 254 + 3; the lowest digit comes first and each is raised by one, giving 4, 2, 1, 1,
  // 1.
  EXPECT_EQ(testkit::LacsLinkValueBytes(254 + 3, 7), (std::array<std::uint8_t, 6>{4, 2, 1, 1, 1, 7}));
  // The largest code still keeps every byte at or below 254, leaving 255 free as the mark the
  // probe below skips.
  const std::uint64_t largest = 254ull * 254 * 254 * 254 * 254 - 1;
  EXPECT_EQ(testkit::LacsLinkValueBytes(largest, 1), (std::array<std::uint8_t, 6>{254, 254, 254, 254, 254, 1}));
}

TEST(LacsLinkLookupSetTest, TheHeaderNamesTheDigestAndTheDate) {
  testkit::LacsLinkLookupSet set;
  set.digest = AddonDigest::kSha256;
  set.date = "20240301";
  const std::string header = testkit::LacsLinkLookupFiles(set).at("llkhdr01.dat");
  // Eight records of 80 characters and a newline.
  ASSERT_EQ(header.size(), 8u * 81);
  EXPECT_EQ(header.substr(72, 8), "SHA-256 ");
  EXPECT_EQ(header.substr(2 * 81 + 18, 8), "20240301");
  for (std::size_t r = 0; r < 8; ++r) EXPECT_EQ(header[r * 81 + 80], '\n');
}

TEST(LacsLinkLookupSetTest, EveryKeyReadsBackAlongItsProbePath) {
  testkit::LacsLinkLookupSet set;
  set.hashedBytes = 256;
  for (int i = 0; i < 40; ++i) set.addresses.emplace_back("15201", std::to_string(i) + " OAK RD", 1000u + i, 3);
  const auto files = testkit::LacsLinkLookupFiles(set);
  int taken = 0;
  for (const auto& a : set.addresses) {
    const auto values = testkit::LacsLinkStreamValues(testkit::LacsLinkKeyDigest(a.zip, a.line, set.digest),
                                                      set.digest, 4000);
    const auto expected = testkit::LacsLinkValueBytes(a.newCode, a.hint);
    std::size_t start = 1;
    for (std::size_t t = 0; t < 6; ++t) {
      const std::string& table = files.at("llk.hs" + std::to_string(t + 1));
      std::size_t k = 0;
      while (static_cast<std::uint8_t>(table[values[start + k - 1] & 255]) == 255) ++k;
      taken += static_cast<int>(k);
      EXPECT_EQ(static_cast<std::uint8_t>(table[values[start + k - 1] & 255]), expected[t]) << a.line << " " << t;
      // The next table starts at least four values on: after k = 2 start goes from 1 to 5, after k
      // = 6 to 7. The order of tables matters, since each start depends on the probes before it.
      start += std::max<std::size_t>(k, 4);
    }
  }
  // 40 keys in 256 slots meet taken slots on the way.
  EXPECT_GT(taken, 0);
}

}  // namespace
