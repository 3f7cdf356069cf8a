// Packed directory keys and city-entry locators.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "database/access/packed_code.h"
#include "lookup_fixtures.h"
#include "testing/tarnwick_directory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks how a directory key gets into a PackedCode, by copying text, packing six codes or loading
// a city entry, and how a RecordLocator carries such a key beside its entry and state numbers.
// Marker values put into the key beforehand make a byte that an operation leaves alone as visible
// as one it writes. KeyBytes therefore returns seven bytes, although a key fills six at most.
Bytes KeyBytes(const PackedCode& code) { return Bytes(code.code, code.code + 7); }

TEST(PackedCodeTest, InitCopiesKeyTextUpToSixBytes) {
  const struct {
    const char* source;
    Bytes key;
  } cases[] = {
      {"ABC", {'A', 'B', 'C', 0, 0, 0, 0xEE}},
      {"ABCDEF", {'A', 'B', 'C', 'D', 'E', 'F', 0xEE}},
      {"ABCDEFGH", {'A', 'B', 'C', 'D', 'E', 'F', 0xEE}},
      {"", {0, 0, 0, 0, 0, 0, 0xEE}},
      {nullptr, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    PackedCode code;
    // Init writes six bytes, padding short text with zeros, so the seventh keeps its 0xEE; a null
    // source clears all seven.
    std::memset(code.code, 0xEE, sizeof code.code);
    EXPECT_EQ(&code.Init(c.source, 'F'), &code);
    EXPECT_EQ(KeyBytes(code), c.key) << (c.source ? c.source : "null");
    EXPECT_EQ(code.flag, 'F');
  }
  // A key already packed is copied as it is, up to a zero byte.
  PackedCode code;
  const std::uint8_t packed[] = {0x04, 0x20, 0xC4, 0xD7, 0x50, 0x00, 0x99};
  code.Init(packed, 0);
  EXPECT_EQ(KeyBytes(code), (Bytes{0x04, 0x20, 0xC4, 0xD7, 0x50, 0, 0}));
}

TEST(PackedCodeTest, PackKeepsTheCodesBesideThePackedForm) {
  PackedCode code;
  code.code[6] = 0x77;
  code.flag = 'K';
  // The codes run together at six bits each: 1, 2, 3, 4 give 04 20 C4, and the two 53s (110101)
  // give D7 and the high nibble of 50.
  const std::uint8_t codes[] = {1, 2, 3, 4, 53, 53};
  code.Pack(codes);
  EXPECT_EQ(KeyBytes(code), (Bytes{0x04, 0x20, 0xC4, 0xD7, 0x50, 0x00, 0x77}));
  EXPECT_EQ(Bytes(code.codes, code.codes + 6), (Bytes{1, 2, 3, 4, 53, 53}));
  EXPECT_EQ(code.terminator, 0);
  EXPECT_EQ(code.flag, 'K');
  const std::uint8_t high[] = {63, 63, 63, 63, 63, 63};
  code.Pack(high);
  EXPECT_EQ(Bytes(code.code, code.code + 6), (Bytes{255, 255, 255, 255, 240, 0}));
  // Seven key bytes, six codes, the terminator and the flag make 15, which leaves no room for
  // padding.
  EXPECT_EQ(sizeof(PackedCode), 15u);
}

TEST(PackedCodeTest, LoadReadsTheKeyOfACityEntry) {
  tarnwicktest::FakeDirectory directory;
  const Bytes key = testkit::TarnwickPackedKey("ABCD55");
  directory.keys[{7, 3}] = {key[0], key[1], key[2], key[3], static_cast<std::uint8_t>(key[4] | 0x0F)};
  PackedCode code;
  std::memset(code.code, 0xEE, sizeof code.code);
  code.Load(&directory, 7, 3);
  // The flag nibble of the fifth byte is cleared; bytes 5 and 6 stay.
  EXPECT_EQ(KeyBytes(code), (Bytes{0x04, 0x20, 0xC4, 0xD7, 0x50, 0xEE, 0xEE}));
  // Only (7, 3) has a key, so loading (7, 4) zeroes the five loaded bytes.
  code.Load(&directory, 7, 4);
  EXPECT_EQ(KeyBytes(code), (Bytes{0, 0, 0, 0, 0, 0xEE, 0xEE}));
  code.Load(nullptr, 7, 3);
  EXPECT_EQ(KeyBytes(code), (Bytes{0, 0, 0, 0, 0, 0xEE, 0xEE}));
}

TEST(PackedCodeTest, LocatorsKeepAnEntryWithItsKey) {
  tarnwicktest::FakeDirectory directory;
  directory.keys[{5, 2}] = {0x04, 0x20, 0xC4, 0xD7, 0x5F};
  RecordLocator locator;
  EXPECT_EQ(locator.CityEntry(), -1);
  EXPECT_EQ(locator.StateIndex(), -1);
  int marker = 0;
  locator.entryPointer = &marker;
  EXPECT_EQ(&locator.Init(5, 2), &locator);
  EXPECT_EQ(locator.entryPointer, nullptr);
  EXPECT_EQ(KeyBytes(locator.Key()), Bytes(7, 0));
  locator.Set(5, 2, &directory);
  EXPECT_EQ(KeyBytes(locator.Key()), (Bytes{0x04, 0x20, 0xC4, 0xD7, 0x50, 0, 0}));
  // Without a directory Set still changes both numbers but keeps the key bytes of the entry
  // before.
  locator.Set(9, 8, nullptr);
  EXPECT_EQ(locator.CityEntry(), 9);
  EXPECT_EQ(locator.StateIndex(), 8);
  EXPECT_EQ(locator.Key().code[0], 0x04);
  locator.entryPointer = &marker;
  locator.Key().flag = 'Z';
  // Clear resets the numbers, the key and its flag but keeps entryPointer, which Init sets to
  // null.
  locator.Clear();
  EXPECT_EQ(locator.CityEntry(), -1);
  EXPECT_EQ(locator.StateIndex(), -1);
  EXPECT_EQ(KeyBytes(locator.Key()), Bytes(7, 0));
  EXPECT_EQ(locator.Key().flag, 0);
  EXPECT_EQ(locator.entryPointer, &marker);
}

}  // namespace
