/*
 * Compares digests with published SHA-256 results and checks the byte order KeyDigest uses.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/bytes.h"
#include "testing/sha256.h"

namespace {

std::string Hex(const testkit::Sha256Digest& digest) { return testkit::HexText(digest.data(), digest.size()); }

TEST(Sha256Test, PublishedVectors) {
  struct Case {
    std::string message;
    const char* digest;
  };
  // The lengths reach different padding paths: 56 bytes leave no room for the length field and
  // need a second block, while a million bytes fill 15625 blocks exactly, so the padding takes a
  // block of its own.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // A failure prints the message's size, not its text.
  for (const Case& c : cases) EXPECT_EQ(Hex(testkit::Sha256(c.message)), c.digest) << c.message.size();
}

TEST(Sha256Test, KeyDigestHashesTheKeysBytesMostSignificantFirst) {
  const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
  EXPECT_EQ(testkit::KeyDigest(0x0102030405060708ull), testkit::Sha256(bytes, sizeof bytes));
}

}  // namespace
