// The digest chain of the hashed-table probes: the stream is the seed
// followed by digest after digest, each digesting the one before (the first
// digests the seed), and a value is four stream bytes from the step count
// on, most significant first.
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "addons/dpv/key_digest.h"
#include "database/data_files/clk_index.h"

namespace {

// The stream of a seed, worked out with the system's crypto library.
std::vector<std::uint8_t> Stream(const KeyDigestBytes& seed, bool useSha256, int digests) {
  std::vector<std::uint8_t> stream(seed.begin(), seed.end());
  std::vector<std::uint8_t> last(seed.begin(), seed.end());
  for (int i = 0; i < digests; ++i) {
    std::uint8_t digest[32];
    if (useSha256) {
      SHA256(last.data(), 20, digest);
    } else {
      SHA1(last.data(), 20, digest);
    }
    last.assign(digest, digest + 20);
    stream.insert(stream.end(), last.begin(), last.end());
  }
  return stream;
}

std::uint32_t ValueAt(const std::vector<std::uint8_t>& stream, std::size_t steps) {
  return (std::uint32_t{stream[steps]} << 24) | (std::uint32_t{stream[steps + 1]} << 16) |
         (std::uint32_t{stream[steps + 2]} << 8) | stream[steps + 3];
}

KeyDigestBytes Seed() {
  KeyDigestBytes seed;
  for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<std::uint8_t>(0x30 + 7 * i);
  return seed;
}

TEST(ClkIndexTest, ValuesFollowTheDigestChainOfEachAlgorithm) {
  for (const bool useSha256 : {false, true}) {
    SCOPED_TRACE(useSha256);
    const auto stream = Stream(Seed(), useSha256, 4);
    ncla::ClkIndex index(Seed(), useSha256);
    // Construction takes one step.
    EXPECT_EQ(index.Value(), ValueAt(stream, 1));
    for (std::size_t steps = 2; steps <= 60; ++steps) ASSERT_EQ(index.Next(), ValueAt(stream, steps)) << steps;
  }
}

TEST(ClkIndexTest, AfterTwentyStepsTheWindowIsDigestedAnew) {
  const auto rehashed = Stream(Seed(), false, 2);
  // A window never digested again would take the first digest once more.
  std::vector<std::uint8_t> repeated(rehashed.begin(), rehashed.begin() + 40);
  repeated.insert(repeated.end(), rehashed.begin() + 20, rehashed.begin() + 40);
  ncla::ClkIndex index(Seed(), false);
  for (int i = 0; i < 19; ++i) index.Next();
  // Twenty steps: the window is the first digest.
  EXPECT_EQ(index.Value(), ValueAt(rehashed, 20));
  for (int i = 0; i < 20; ++i) index.Next();
  // Forty steps: the window is the digest of the first digest.
  EXPECT_EQ(index.Value(), ValueAt(rehashed, 40));
  EXPECT_NE(index.Value(), ValueAt(repeated, 40));
}

TEST(ClkIndexTest, WordsTakeFourStepsFromTheLastWord) {
  const auto stream = Stream(Seed(), true, 2);
  ncla::ClkIndex index(Seed(), true);
  EXPECT_EQ(index.NextWord(), ValueAt(stream, 5));
  EXPECT_EQ(index.NextWord(), ValueAt(stream, 9));
  index.Next();
  EXPECT_EQ(index.NextWord(), ValueAt(stream, 13));
  for (int i = 0; i < 5; ++i) index.Next();
  // Four single steps or more since the last word: no step.
  EXPECT_EQ(index.NextWord(), ValueAt(stream, 18));
  EXPECT_EQ(index.Value(), ValueAt(stream, 18));
}

TEST(ClkIndexTest, TheSameSeedAndAlgorithmGiveTheSameValues) {
  ncla::ClkIndex first(Seed(), false);
  ncla::ClkIndex second(Seed(), false);
  ncla::ClkIndex other(Seed(), true);
  int differing = 0;
  for (int step = 2; step <= 60; ++step) {
    const std::uint32_t value = first.Next();
    EXPECT_EQ(second.Next(), value);
    const std::uint32_t otherValue = other.Next();
    // Values before step 17 still hold bytes of the seed.
    if (step >= 17) differing += otherValue != value;
  }
  EXPECT_EQ(differing, 44);
}

}  // namespace
