// SHA-256 against the FIPS 180-4 vectors and digests at the padding
// boundaries, through the context and the reusable object.
#include "support/sha2subs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "testing/bytes.h"

namespace zemmitt {
namespace {

// Returns a std::string so that EXPECT_EQ against a literal compares the characters and not two
// pointers.
std::string sha2_test_hex(const std::uint8_t* digest) { return testkit::HexText(digest, kSha256DigestSize); }

// Hashes the message in updates of at most `piece` bytes. `piece` must not be 0, or the loop would
// never advance. An empty message makes no update at all and goes straight from init to final.
std::string sha2_test_context_digest(const std::vector<std::uint8_t>& message, std::size_t piece) {
  SHA256_CTX context;
  sha256_init(&context);
  for (std::size_t at = 0; at < message.size(); at += piece) {
    // The last piece is cut to what is left: 1000 bytes by 60 give sixteen full pieces and one of
    // 40.
    sha256_update(&context, message.data() + at, std::min(piece, message.size() - at));
  }
  std::uint8_t digest[kSha256DigestSize];
  sha256_final(digest, &context);
  return sha2_test_hex(digest);
}

// Bytes run 1, 8, 15 and so on, modulo 256. Neighbours differ and the pattern repeats only after
// 256 bytes, so a byte dropped or put in the wrong place within a 64-byte block changes the input.
std::vector<std::uint8_t> sha2_test_pattern(std::size_t length) {
  std::vector<std::uint8_t> bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

// The 56-character message needs two blocks: the 0x80 byte and the 8-byte length that SHA-256
// appends no longer fit in the first 64 bytes. The million characters exercise the length count
// over many blocks.
TEST(Sha256, StandardVectorsInOneAndInSmallPieces) {
  const std::string two_block = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  const struct { std::string message; const char* digest; } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {two_block, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> bytes(c.message.begin(), c.message.end());
    // One more than the size gives a single update and keeps the piece above 0 for the empty
    // message.
    EXPECT_EQ(sha2_test_context_digest(bytes, bytes.size() + 1), c.digest) << c.message.size();
    // 7 does not divide 64, so pieces straddle the block ends; the tenth covers bytes 63 to 69.
    EXPECT_EQ(sha2_test_context_digest(bytes, 7), c.digest) << c.message.size();
  }
}

// Padding takes at least 9 bytes, so 55 is the longest tail that still fits one block (55 + 1 + 8
// = 64). 56 spills into a second block, 63 leaves room for the 0x80 byte only, 64 puts all padding
// in a block of its own, and 65 carries one byte over.
TEST(Sha256, PaddingBoundaries) {
  const struct { std::size_t length; const char* digest; } cases[] = {
      {55, "16fa57a0a3423a715d594516339f36189d6b5f93754a9714fef202616a9fabfe"},
      {56, "c37b44e5f1b18554b36966f4f8e08bfbf3164c4b6c10374d12d89850892073c5"},
      {63, "bbba992d2c85af960fb2987a1fd05e0aa82a3db3c740dd8982a9e273b75e36a3"},
      {64, "66bd4633ed6f71c4ecfa4763bf7ba1c8ec7612de9aa6c0578a7b675207c71e0b"},
      {65, "9f7dc47107b750a1f3d35db5d9547f24ef40da5b731b9540d4f43710a154f6c9"},
      {1000, "095ecb62e30793ab4b954cd6a0586d0cc91f7ea5b1332694d8da780e98676d78"},
  };
  for (const auto& c : cases) {
    const auto bytes = sha2_test_pattern(c.length);
    // Pieces of 60 leave a partly filled block for the next update to complete: for 65 bytes, 4 of
    // the last 5 fill the first block and 1 starts the second.
    for (std::size_t piece : {c.length, std::size_t{1}, std::size_t{60}}) {
      EXPECT_EQ(sha2_test_context_digest(bytes, piece), c.digest) << c.length << " by " << piece;
    }
  }
}

// A null digest pointer discards the result, but the context is still wiped in full, so it needs
// sha256_init before another message.
TEST(Sha256, FinalWipesTheContextAndTakesNoDigestPointer) {
  SHA256_CTX context;
  sha256_init(&context);
  sha256_update(&context, "abc", 3);
  sha256_final(nullptr, &context);
  const SHA256_CTX zero{};
  EXPECT_EQ(std::memcmp(&context, &zero, sizeof context), 0);
  sha256_init(nullptr);  // does nothing
}

// The second "abc" is fed after a digest was taken, so it must start afresh; if it were added to
// the first, the result would be that of "abcabc".
TEST(DigestObject, AbcAtOnceAndByteByByte) {
  DIGEST_OBJECT* object = sha256_object_create();
  ASSERT_NE(object, nullptr);
  sha256_object_update(object, "abc", 3);
  // Turned into text at once, so the later comparison does not depend on what the object does with
  // the digest's storage.
  const std::string whole = sha2_test_hex(sha256_object_digest(object));
  for (char c : std::string("abc")) sha256_object_update(object, &c, 1);
  EXPECT_EQ(whole, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(sha2_test_hex(sha256_object_digest(object)), whole);
  sha256_object_release(object);
}

// Taking a digest finishes the message, and asking again returns the same value without padding it
// a second time. The next update drops the finished flag and begins a new message, so "ab" does
// not run into the "abc" that follows. An object that was never fed gives the digest of the empty
// message.
TEST(DigestObject, RepeatedDigestIsStableAndAnUpdateStartsANewMessage) {
  DIGEST_OBJECT* object = sha256_object_create();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(sha2_test_hex(sha256_object_digest(object)),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  sha256_object_update(object, "ab", 2);
  // Finishing explicitly before asking for the digest must not change the result or finish the
  // message twice.
  EXPECT_EQ(sha256_object_finish(object), 1);
  const std::string ab = sha2_test_hex(sha256_object_digest(object));
  EXPECT_EQ(sha2_test_hex(sha256_object_digest(object)), ab);
  EXPECT_EQ(object->flags, kDigestStarted | kDigestFinished);
  sha256_object_update(object, "abc", 3);
  EXPECT_EQ(object->flags, kDigestStarted);
  EXPECT_EQ(sha2_test_hex(sha256_object_digest(object)),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_NE(ab, sha2_test_hex(sha256_object_digest(object)));
  sha256_object_release(object);
}

// The default object keeps its state between calls that pass null, so the tests share it.
// Releasing it leaves it usable and empty: the next digest is that of the empty message, not of
// "abc". The last release leaves it so for whoever comes next.
TEST(DigestObject, NullIsTheDefaultObjectAndReleaseClearsIt) {
  sha256_object_update(nullptr, "abc", 3);
  EXPECT_EQ(sha2_test_hex(sha256_object_digest(nullptr)),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  sha256_object_release(nullptr);
  EXPECT_EQ(sha2_test_hex(sha256_object_digest(nullptr)),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  sha256_object_release(nullptr);
}

}  // namespace
}  // namespace zemmitt
