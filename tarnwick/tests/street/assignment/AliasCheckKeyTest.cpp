// The key, number text and secondary text the alias check looks for; the
// secondary text never holds more than eight characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/reverse/zip4_detail_record.h"
#include "street/assignment/alias_check_key.h"

namespace {

// Text of digits and blanks is padded on the left with zeros to eight, so "12 4" becomes "000012
// 4". Text with a letter keeps its length, and anything longer than eight loses its tail.
TEST(AliasCheckKeyTest, SecondaryTextsArePaddedOrKeptAndCutToEight) {
  const struct {
    std::string secondary;
    std::string text;
  } cases[] = {{"12", "00000012"},       {"", "00000000"},        {"12345678", "12345678"},
               {"123456789", "12345678"}, {"1A", "1A"},             {"ABCDEFGHIJKL", "ABCDEFGH"},
               {"12 4", "000012 4"},     {"1234567A9", "1234567A"}};
  for (const auto& c : cases) {
    const AliasCheckKey key = AliasCheckKeyOf(15201, 1234, 0x123, c.secondary);
    EXPECT_EQ(key.secondaryText, c.text) << c.secondary;
    EXPECT_LE(key.secondaryText.size(), kAliasSecondaryLength);
  }
  // The key joins the ZIP Code padded to five digits and the add-on padded to four: 1234 and 56
  // give "01234" and "0056". The number is written as ten lowercase hex digits, so a packed 0x123
  // reads as house number 123.
  const AliasCheckKey key = AliasCheckKeyOf(1234, 56, 0x12A, "1");
  EXPECT_EQ(key.key, "012340056");
  EXPECT_EQ(key.numberText, "000000012a");
}

// Empty room texts stand for a record without a room range; a low alone, as with "1A", is matched
// as a single value.
Zip4DetailRecord AliasDetailRecord(std::uint8_t code, std::int16_t group, std::int16_t ordinal, const std::string& low,
                              const std::string& high, const std::string& roomLow = "",
                              const std::string& roomHigh = "") {
  Zip4DetailRecord record;
  record.SetDetailCode(code);
  record.SetHeaderGroup(group);
  record.SetHeaderOrdinal(ordinal);
  record.SetGrossLow(low);
  record.SetGrossHigh(high);
  record.SetRoomLow(roomLow);
  record.SetRoomHigh(roomHigh);
  return record;
}

// The 'D' record precedes the alias record with the same ranges, so taking it by mistake would
// give 7 instead of 1.
TEST(AliasCheckKeyTest, TheFirstAliasRecordOfTheStreetHoldingNumberAndSecondaryGivesItsPlace) {
  const std::vector<Zip4DetailRecord> records = {
      AliasDetailRecord(3, 4, 2, "100", "198"),                // street 4, no room range
      AliasDetailRecord('D', 5, 6, "100", "198", "101", "120"),  // not an alias record
      AliasDetailRecord(3, 5, 0, "100", "198", "101", "120"),
      AliasDetailRecord(3, 5, 3, "200", "298", "1A"),
      AliasDetailRecord(3, 5, 7, "200", "298", "1A"),           // found after the first
  };
  const struct {
    std::int32_t nameIndex;
    std::uint32_t number;
    const char* secondary;
    // The header ordinal plus one, not the position in the list: ordinal 2 gives 3 and ordinal 0
    // gives 1.
    std::optional<std::int32_t> value;
  } cases[] = {
      {4, 0x123, "", 3},
      {4, 0x123, "105", std::nullopt},  // street 4's record has no room range
      {5, 0x123, "105", 1},
      {5, 0x123, "0105", 1},
      {5, 0x123, "121", std::nullopt},
      {5, 0x123, "", std::nullopt},
      {5, 0x250, "1A", 4},
      {5, 0x199, "105", std::nullopt},  // between the ranges
      {6, 0x123, "", std::nullopt},     // no record of that street
  };
  // "105" and "0105" both pad to "00000105" and so find the same room range, while an empty
  // secondary becomes all zeros and falls below 101.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nameIndex) + " " + std::to_string(c.number) + " " + c.secondary);
    EXPECT_EQ(FindAliasRecord(records, AliasCheckKeyOf(15201, 1234, c.number, c.secondary), c.nameIndex), c.value);
  }
  EXPECT_EQ(FindAliasRecord({}, AliasCheckKeyOf(15201, 1234, 0x123, ""), 4), std::nullopt);
}

}  // namespace
