// The key, number text and secondary text the alias check looks for; the
// secondary text never holds more than eight characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/alias_check_key.h"

namespace {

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
  const AliasCheckKey key = AliasCheckKeyOf(1234, 56, 0x12A, "1");
  EXPECT_EQ(key.key, "012340056");
  EXPECT_EQ(key.numberText, "000000012a");
}

}  // namespace
