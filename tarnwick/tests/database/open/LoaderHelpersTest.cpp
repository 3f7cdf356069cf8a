// The loader's byte-order swaps and record comparisons, and the initialisers
// of the small records of the dumps and the directory accessors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "database/access/directory_accessors.h"
#include "database/access/street_data_records.h"
#include "database/open/loader_helpers.h"

namespace {

// The bytes of a value as the machine stores it.
template <class T>
std::vector<std::uint8_t> StoredBytes(T value) {
  // Copying the bytes keeps the machine's own order, so expectations built with this helper hold
  // on little-endian and big-endian machines alike.
  std::vector<std::uint8_t> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

TEST(LoaderHelpersTest, TheSwapsReverseTheStoredBytes) {
  const struct {
    std::uint16_t value, swapped;
  } halves[] = {{0x1234, 0x3412}, {0x00FF, 0xFF00}, {0, 0}, {0xFFFF, 0xFFFF}, {0x0100, 0x0001}};
  for (const auto& c : halves) {
    EXPECT_EQ(ByteSwap16(c.value), c.swapped) << std::hex << c.value;
    // The table above checks the numeric value, and this checks the same swap in memory: the
    // stored bytes must come out in reverse order.
    std::vector<std::uint8_t> reversed = StoredBytes(c.value);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(StoredBytes(ByteSwap16(c.value)), reversed);
  }
  const struct {
    std::uint32_t value, swapped;
  } words[] = {{0x12345678, 0x78563412}, {0x000000FF, 0xFF000000}, {0xFF000000, 0x000000FF},
               {0x00010000, 0x00000100}, {0, 0}, {0xA1B2C3D4, 0xD4C3B2A1}};
  for (const auto& c : words) {
    EXPECT_EQ(ByteSwap32(c.value), c.swapped) << std::hex << c.value;
    std::vector<std::uint8_t> reversed = StoredBytes(c.value);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(StoredBytes(ByteSwap32(c.value)), reversed);
    // Swapping twice must give the value back, so one function serves both directions.
    EXPECT_EQ(ByteSwap32(ByteSwap32(c.value)), c.value);
  }
}

TEST(LoaderHelpersTest, RecordsAreEqualByTheirFirstWordAndTheTopBitsOfTheFifthByte) {
  using Record = std::array<std::uint8_t, 6>;
  // The fifth byte, 0x85, has the top bits 10. 0xBF has them too and counts as equal, while 0x05
  // has 00 and 0xC5 has 11, so both differ.
  const Record base = {1, 2, 3, 4, 0x85, 9};
  const struct {
    const char* name;
    Record other;
    bool word, wordAndTopBits;
  } cases[] = {
      {"the same bytes", base, true, true},
      {"another sixth byte", {1, 2, 3, 4, 0x85, 7}, true, true},
      {"another low six bits of the fifth byte", {1, 2, 3, 4, 0xBF, 9}, true, true},
      {"another top bit of the fifth byte", {1, 2, 3, 4, 0x05, 9}, true, false},
      {"another second bit of the fifth byte", {1, 2, 3, 4, 0xC5, 9}, true, false},
      {"another first byte", {0, 2, 3, 4, 0x85, 9}, false, false},
      {"another fourth byte", {1, 2, 3, 5, 0x85, 9}, false, false},
  };
  for (const auto& c : cases) {
    // The spans have a fixed length of four or five bytes, so the sixth byte never reaches either
    // comparison.
    EXPECT_EQ(EqualWord(std::span(base).first<4>(), std::span(c.other).first<4>()), c.word) << c.name;
    EXPECT_EQ(EqualWordAndTopBits(std::span(base).first<5>(), std::span(c.other).first<5>()), c.wordAndTopBits)
        << c.name;
  }
}

TEST(LoaderHelpersTest, TheDumpRecordsStartCleared) {
  StreetDumpRecord record;
  // Every word starts with all bits set, so one that the clearing missed would show.
  record.fill(0xFFFFFFFF);
  ClearStreetDumpRecord(record);
  EXPECT_EQ(record, StreetDumpRecord{});

  // The work area is zeroed and its last two bytes then take the 16-bit value 1550 in machine
  // order. With 12 bytes that means ten zeros and then the value. Areas of 0 and 1 byte have no
  // room for it and are only zeroed.
  const struct {
    std::size_t size;
    std::vector<std::uint8_t> expected;  // on top of zero bytes
  } areas[] = {{0, {}}, {1, {0}}, {2, StoredBytes(std::uint16_t{1550})}, {12, StoredBytes(std::uint16_t{1550})}};
  for (const auto& c : areas) {
    std::vector<std::uint8_t> area(c.size, 0xAB);
    ClearDetailWorkArea(area);
    std::vector<std::uint8_t> expected(c.size, 0);
    if (c.size >= 2) std::copy(c.expected.begin(), c.expected.end(), expected.end() - 2);
    EXPECT_EQ(area, expected) << c.size << " bytes";
  }

  // Both functions must release the array and also reset the count, since a count left at 3 would
  // promise items that are gone.
  for (const bool freed : {false, true}) {
    DetailDumpItems items;
    items.values = std::make_unique<std::int32_t[]>(3);
    items.count = 3;
    if (freed) {
      FreeItems(items);
    } else {
      ClearWordAndItems(items);
    }
    EXPECT_EQ(items.values, nullptr) << freed;
    EXPECT_EQ(items.count, 0u) << freed;
  }
}

TEST(LoaderHelpersTest, TheAccessorsRecordsStartCleared) {
  DecodedCityEntry city;
  // The six letters leave no room for a terminator in these six bytes, so the key is compared
  // below as bytes and not as a string.
  std::memcpy(city.key, "ABCDEF", 6);
  city.firstBlock = 12;
  city.singleZip = 15201;
  ClearWordTriple(city);
  EXPECT_EQ(std::vector<char>(city.key, city.key + 6), std::vector<char>(6, '\0'));
  EXPECT_EQ(city.firstBlock, 0);
  EXPECT_EQ(city.singleZip, 0);

  // All fields start nonzero, so each check proves a write. The function has the same name as the
  // one for DetailDumpItems, and the argument type selects this version.
  DecodedZipWord word{.entryIndex = 0x3FFFF, .flagsC0 = 0xC0, .flag20 = 0x20, .entryCount = 255};
  ClearWordAndItems(word);
  EXPECT_EQ(word.entryIndex, 0u);
  EXPECT_EQ(word.flagsC0, 0);
  EXPECT_EQ(word.flag20, 0);
  EXPECT_EQ(word.entryCount, 0);

  // A cleared entry has a count of 0 as well as a first of 0, so it describes an empty run.
  StreetListEntry street{.first = 66, .count = 515};
  ClearWordPair(street);
  EXPECT_EQ(street.first, 0);
  EXPECT_EQ(street.count, 0);
}

}  // namespace
