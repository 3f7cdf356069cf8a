// SHA-256 on both compression codes, against the published test vectors and
// against the test harness's own digest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sha256.h"
#include "testing/bytes.h"
#include "testing/sha256.h"

namespace {

using platform::Sha256Code;

std::string Hex(const platform::Sha256Digest& digest) { return testkit::HexText(digest.data(), digest.size()); }

// Byte i is (37 i + 11) mod 256: every byte value, no two blocks alike.
std::vector<std::uint8_t> Pattern(std::size_t length) {
  std::vector<std::uint8_t> bytes(length);
  // The cast keeps the low byte: i = 7 gives 270, stored as 14.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(37 * i + 11);
  return bytes;
}

// The digest of the message given in pieces of at most piece bytes.
platform::Sha256Digest InPieces(const std::vector<std::uint8_t>& message, std::size_t piece, Sha256Code code) {
  platform::Sha256Context context;
  context.Start();
  // The last piece is whatever remains: 100 bytes in pieces of 13 make seven full pieces and one
  // of 9. An empty message makes no Update call at all, so Finish then follows Start directly. A
  // piece of 0 would never end the loop.
  for (std::size_t at = 0; at < message.size(); at += piece) {
    context.Update(message.data() + at, std::min(piece, message.size() - at), code);
  }
  platform::Sha256Digest digest;
  context.Finish(digest.data(), code);
  return digest;
}

// The parameter chooses the compression code that each test passes on to the digest calls.
class Sha256CodeTest : public testing::TestWithParam<Sha256Code> {
 protected:
  void SetUp() override {
    // kDetected means something different from the portable code only where the processor has the
    // instructions. Skipping in SetUp keeps the test body from running.
    if (GetParam() == Sha256Code::kDetected && !platform::Sha256InstructionsPresent()) {
      GTEST_SKIP() << "this processor has no SHA instructions; the portable code is tested";
    }
  }
};

TEST_P(Sha256CodeTest, PublishedVectors) {
  // The 56-byte message needs a second block, because 56 bytes, the 0x80 byte and the 8-byte
  // length make 65. A million bytes are exactly 15625 blocks, so the padding there fills a block
  // of its own.
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(platform::Sha256Of(c.message.data(), c.message.size(), GetParam())), c.digest) << c.message.size();
    const std::vector<std::uint8_t> bytes(c.message.begin(), c.message.end());
    // Seven does not divide 64: nine pieces make 63 bytes and the tenth crosses the block's end,
    // so buffered bytes and new ones must join correctly.
    EXPECT_EQ(Hex(InPieces(bytes, 7, GetParam())), c.digest) << c.message.size();
  }
}

TEST_P(Sha256CodeTest, EveryLengthAndCutAgreesWithTheHarnessDigest) {
  // Lengths across the one- and two-block padding (55, 56, 63, 64) and
  // several blocks; pieces that cut the buffer at every place.
  for (std::size_t length = 0; length <= 300; ++length) {
    const auto message = Pattern(length);
    const auto expected = testkit::Sha256(message.data(), message.size());
    EXPECT_EQ(platform::Sha256Of(message.data(), message.size(), GetParam()), expected) << length;
    // 64 hands over whole blocks, 63 and 65 move the cut by one byte with each piece, and 1 fills
    // the buffer byte by byte.
    for (std::size_t piece : {1, 13, 63, 64, 65}) {
      EXPECT_EQ(InPieces(message, piece, GetParam()), expected) << length << " by " << piece;
    }
  }
}

TEST_P(Sha256CodeTest, SeveralBlocksAtOnceMatchThePortableCodeFromAnyState) {
  const auto blocks = Pattern(5 * platform::kSha256BlockLength);
  // Arbitrary words instead of SHA-256's starting state, among them zero, all ones and a lone top
  // bit, since compression must continue correctly from whatever state it is given.
  std::uint32_t together[8] = {1, 0x80000000u, 0xffffffffu, 0x12345678u, 0, 7, 0xdeadbeefu, 42};
  std::uint32_t oneByOne[8];
  std::memcpy(oneByOne, together, sizeof together);
  // One call for five blocks has to carry the state from block to block itself; the loop below
  // does the same by passing the state in again for each block.
  platform::Sha256Compress(together, blocks.data(), 5, GetParam());
  for (std::size_t i = 0; i < 5; ++i) {
    platform::Sha256Compress(oneByOne, blocks.data() + i * platform::kSha256BlockLength, 1, Sha256Code::kPortable);
  }
  EXPECT_EQ(std::memcmp(together, oneByOne, sizeof together), 0);
}

INSTANTIATE_TEST_SUITE_P(BothCodes, Sha256CodeTest, testing::Values(Sha256Code::kPortable, Sha256Code::kDetected),
                         [](const testing::TestParamInfo<Sha256Code>& info) {
                           // The returned text becomes the end of the test's name, so a failure
                           // shows which code was running.
                           return info.param == Sha256Code::kPortable ? "Portable" : "ProcessorInstructions";
                         });

TEST(Sha256Test, AZeroFilledContextStartedAgainDigestsAfresh) {
  platform::Sha256Context context;
  // Wipes whatever the constructor set up, so Start alone has to make the context usable.
  std::memset(&context, 0, sizeof context);
  context.Start();
  context.Update("ab", 2);
  std::uint8_t first[platform::kSha256DigestLength];
  context.Finish(first);
  // The same context is used again after Finish. Bytes or a length left over from "ab" would
  // change the digest of "abc".
  context.Start();
  context.Update("abc", 3);
  std::uint8_t second[platform::kSha256DigestLength];
  context.Finish(second);
  EXPECT_EQ(testkit::HexText(second, sizeof second), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(testkit::HexText(first, sizeof first), Hex(testkit::Sha256("ab")));
}

}  // namespace
