// Name and number keys, and the military box-type codes, against tables of
// worked cases; number keys also against the data writer's own key builder.
#include "data/keys.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/military.h"
#include "testing/ams_address.h"

namespace zemmitt {
namespace {

using Key4 = std::array<std::uint8_t, 4>;
using Key5 = std::array<std::uint8_t, 5>;

Key4 NameKeyOf(const std::string& text) {
  Key4 key{};
  EXPECT_EQ(name_key(text.c_str(), key.data()), 0);
  return key;
}

Key5 NumberKeyOf(const std::string& text) {
  Key5 key{};
  number_key(text.c_str(), key.data());
  return key;
}

TEST(NameKey, FollowsItsCaseTable) {
  // A text without digits gives the EBCDIC code of its first letter and then packed digits for
  // later letters, with a doubled letter counted once: HILL gives C8 80 and not C8 88. A text with
  // a digit gives up to eight packed digits, right-aligned, and drops its other characters, so A12
  // ends in 12.
  const struct {
    const char* text;
    Key4 key;
  } cases[] = {
      {"MAIN", {0xD4, 0x20, 0x00, 0x00}},      {"SMITH", {0xE2, 0x24, 0x00, 0x00}},
      {"CEDAR", {0xC3, 0x43, 0x00, 0x00}},     {"HILL", {0xC8, 0x80, 0x00, 0x00}},
      {"SCIENCE", {0xE2, 0x02, 0x00, 0x00}},   {"LLOYD", {0xD3, 0x40, 0x00, 0x00}},
      {"ROSS", {0xD9, 0x00, 0x00, 0x00}},      {"ROW", {0xD9, 0x00, 0x00, 0x00}},
      {"GEORGE", {0xC7, 0x36, 0x00, 0x00}},    {"BLACKBURN", {0xC2, 0x87, 0x71, 0x30}},
      {"123", {0x00, 0x00, 0x01, 0x23}},       {"A12", {0x00, 0x00, 0x00, 0x12}},
      {"5TH", {0x00, 0x00, 0x00, 0x05}},       {"1-2", {0x00, 0x00, 0x00, 0x12}},
      {"123456789", {0x12, 0x34, 0x56, 0x78}}, {"", {0x00, 0x00, 0x00, 0x00}},
      {"- .", {0x00, 0x00, 0x00, 0x00}},
  };
  for (const auto& c : cases) EXPECT_EQ(NameKeyOf(c.text), c.key) << c.text;
}

TEST(NameKey, UsesTheFirstFiftyLetters) {
  const std::string fifty = "M" + std::string(49, 'A');
  EXPECT_EQ(NameKeyOf(fifty + "NRDT"), NameKeyOf(fifty));
  // M and N at places 49 and 50 still show as 22, so the limit lies exactly after the fiftieth
  // letter.
  EXPECT_EQ(NameKeyOf(std::string(48, 'A') + "MN"), (Key4{0xC1, 0x22, 0x00, 0x00}));
}

TEST(NumberKey, FollowsItsCaseTable) {
  // The first run of digits counts, right-aligned and cut to ten digits, so N12W34 gives 12.
  // Without a digit the key is the first five characters in EBCDIC, case kept and filled up with
  // zeros.
  const struct {
    const char* text;
    Key5 key;
  } cases[] = {
      {"123", {0x00, 0x00, 0x00, 0x01, 0x23}},         {"123A", {0x00, 0x00, 0x00, 0x01, 0x23}},
      {"A123", {0x00, 0x00, 0x00, 0x01, 0x23}},        {"ONE", {0xD6, 0xD5, 0xC5, 0x00, 0x00}},
      {"12 1/2", {0x00, 0x00, 0x00, 0x00, 0x12}},      {"1/2", {0x00, 0x00, 0x00, 0x00, 0x01}},
      {"N12W34", {0x00, 0x00, 0x00, 0x00, 0x12}},      {"ABCDEFG", {0xC1, 0xC2, 0xC3, 0xC4, 0xC5}},
      {"ab", {0x81, 0x82, 0x00, 0x00, 0x00}},          {"1234567890", {0x12, 0x34, 0x56, 0x78, 0x90}},
      {"12345678901", {0x12, 0x34, 0x56, 0x78, 0x90}}, {"", {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberKeyOf(c.text), c.key) << c.text;
    // The writer must build the same keys, or lookups in the files it makes would miss.
    EXPECT_EQ(testkit::AmsNumberKey(c.text), c.key) << "writer: " << c.text;
  }
}

TEST(MilitaryCode, MarksTheFiveBoxTypes) {
  std::vector<int> marked;
  // Trying each byte value also proves that no other code is marked. The counter is an int because
  // a byte would wrap at 255 and the loop would not end.
  for (int code = 0; code < 256; ++code) {
    if (is_military_code(static_cast<std::uint8_t>(code)) != 0) marked.push_back(code);
  }
  EXPECT_EQ(marked, (std::vector<int>{242, 243, 244, 245, 246}));
}

}  // namespace
}  // namespace zemmitt
