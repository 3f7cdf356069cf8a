/*
 * Checks the digest function against fixed digests, then the key class built on it, then the byte
 * swaps. The cases gather around the limit of 55 bytes: that length must hash, while 56 must be
 * refused with the output buffer or the key left untouched. Digests are compared as hexadecimal
 * text, so a mismatch prints readably.
 */
#include "lacslink/Sha256Key.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/bytes.h"

namespace {

using LACSLink::CSha256Key;
using LACSLink::Sha256OfShortText;

using testkit::HexText;

// Uses EXPECT because ASSERT returns without a value and cannot stand in a function that returns a
// string. Only for texts of at most 55 bytes; with a longer one the buffer would be read without
// having been written.
std::string DigestOf(const std::string& text) {
  std::uint8_t digest[32];
  EXPECT_EQ(Sha256OfShortText(text.size(), text.data(), digest), 0);
  return HexText(digest, 32);
}

TEST(Sha256Test, MatchesTheStandardVectorsUpToTheOneBlockLimit) {
  struct Case {
    std::string text;
    const char* digest;
  };
  const Case cases[] = {
      // FIPS 180-4 example "abc" and the empty message.
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      // 55 bytes: the padding marker and the length just fit the block.
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
  };
  // The text's length is printed on failure to tell which case it was.
  for (const Case& c : cases) EXPECT_EQ(DigestOf(c.text), c.digest) << c.text.size();
}

TEST(Sha256Test, TextsOfEveryWordAlignmentAndHighBytesHashAsTheStandardSays) {
  // Byte i of each text is (37 * i + 11) mod 256, so every byte value class
  // and every cut through a schedule word occurs; the digests come from an
  // independent implementation of the standard.
  struct Case {
    std::size_t length;
    const char* digest;
  };
  const Case cases[] = {
      {1, "e7cf46a078fed4fafd0b5e3aff144802b853f8ae459a4f0c14add3314b7cc3a6"},
      {3, "b39fad1a1075f64570b3226d339ea818f9c66ecd2f1c59fd8b9c5a32b54c513f"},
      {4, "eedb9976fbc850679de37a930e6685d5d7db6ea7c723af34df528aa8b6fa46df"},
      {8, "ada1a184226d6b2fd6a3728f3c5411d6651f387a6365d84fee8972f8fe55dba9"},
      {15, "09792492cd2b1db99c9726d9e94640a1b7fd99dce348acbdcd55daba1c7e7bf2"},
      {16, "cd7d620a0588e54dd46e114a6f4ae5212c82e48abe5a13703649a745861a0c60"},
      {31, "0cc420417cb6a768e632bf1be8d1f197c9c0e9dd1dd2021e3bd37c46cee0516f"},
      {32, "83b7a8ed859053c81d818870fab1f8b1ae44d06a98a9665d369a8fd7d2838ded"},
      {47, "4c8c50af8719072140fd82c583ad0972136d3962ea3f70ee3b611d11acd386ad"},
      {48, "a6250da1e7ca144af7fdac8fd737c2e88e87cc08e232b16b53452227a56d5dde"},
      {54, "0b35cded48f546833dc4e93133ffc3d7e05c7e41842f4accc39c6e04204c8dde"},
      {55, "2900465fcb533e05a158fd2b3be0e5e3b03740d83060aa3580e0d98a96bf2384"},
  };
  for (const Case& c : cases) {
    std::string text;
    // Bytes 0 and 1 are 11 and 48; byte 4 is 159, above 127, and so negative where char is signed.
    // A digest that took such a byte with its sign extended would come out different.
    for (std::size_t i = 0; i < c.length; ++i) text += static_cast<char>((37 * i + 11) % 256);
    EXPECT_EQ(DigestOf(text), c.digest) << c.length;
  }
}

// The length is passed explicitly because the key starts with a zero byte, where a C string would
// already end.
TEST(Sha256Test, EightBigEndianKeyBytesHashAsGiven) {
  // The form in which DPV keys are hashed: eight bytes, zero bytes included.
  const std::uint8_t key[8] = {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
  std::uint8_t digest[32];
  ASSERT_EQ(Sha256OfShortText(8, key, digest), 0);
  EXPECT_EQ(HexText(digest, 32), "cbbc48750debb8535093b3deaf88ac7f4cff87425576a58de2bac754acdb4616");
}

TEST(Sha256Test, MoreThanFiftyFiveBytesAreRefusedWithoutWriting) {
  // The two-block FIPS 180-4 message of 56 bytes does not fit one block.
  const std::string text = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  // Guards the test itself: 56 is the first length past the limit, and a mistyped text could slip
  // under it.
  ASSERT_EQ(text.size(), 56u);
  std::uint8_t digest[32];
  // A known fill makes any write visible, since the buffer would otherwise start with
  // indeterminate bytes.
  for (auto& b : digest) b = 0xAA;
  EXPECT_EQ(Sha256OfShortText(text.size(), text.data(), digest), -1);
  for (auto b : digest) EXPECT_EQ(b, 0xAA);
}

TEST(Sha256KeyTest, ClearedKeyIsBlankAndInvalid) {
  CSha256Key key;
  EXPECT_FALSE(key.IsValid());
  for (auto b : key.GetDigest()) EXPECT_EQ(b, 0x20);
}

TEST(Sha256KeyTest, FiftyFiveBytesAreHashedAndFiftySixLeaveTheKeyAsItWas) {
  CSha256Key key;
  EXPECT_FALSE(key.SetFromString(std::string(55, 'a')).IsError());
  EXPECT_TRUE(key.IsValid());
  EXPECT_EQ(HexText(key.GetDigest().data(), 32), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");

  // The copy is taken while the key is valid, and equality covers both the digest and the flag. A
  // refused text that cleared the key or only reset its flag would therefore show up.
  const CSha256Key before = key;
  const auto error = key.SetFromString(std::string(56, 'a'));
  EXPECT_EQ(error.type, 2);
  EXPECT_EQ(error.code, static_cast<std::int32_t>(0x80004005u));
  EXPECT_TRUE(error.message.empty());
  EXPECT_EQ(key, before);

  // The same refusal on a key that was never set: it must still equal a new one, 32 blanks and not
  // valid.
  CSha256Key cleared;
  const std::string longText(56, 'b');
  EXPECT_TRUE(cleared.SetFromBytes(longText.data(), longText.size()).IsError());
  EXPECT_EQ(cleared, CSha256Key());
}

// An empty text has a digest like any other, so validity depends on whether a text was hashed and
// not on its length.
TEST(Sha256KeyTest, TheEmptyTextMakesAValidKey) {
  CSha256Key key;
  EXPECT_FALSE(key.SetFromString("").IsError());
  EXPECT_TRUE(key.IsValid());
  EXPECT_EQ(HexText(key.GetDigest().data(), 32), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// The values are written out as numbers, so the expectations hold whatever the byte order of the
// machine running the test.
TEST(SwapBytesTest, ReadBigEndianFieldsLoadedInMemoryOrder) {
  // The bytes 01 02 03 04 05 06 07 08 loaded as two little-endian words.
  EXPECT_EQ(LACSLink::SwapBytes64FromPair(0x04030201u, 0x08070605u), 0x0102030405060708ull);
  EXPECT_EQ(LACSLink::SwapBytes32(0x04030201u), 0x01020304u);
  EXPECT_EQ(LACSLink::SwapBytes16(0x0201u), 0x0102u);
}

}  // namespace
