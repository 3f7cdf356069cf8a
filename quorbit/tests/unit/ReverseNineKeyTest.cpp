// The ZIP+4 key of a cross-reference inquiry.
#include <gtest/gtest.h>

#include <optional>

#include "../inquiry_block.h"
#include "reverse_nine.h"

namespace {

struct KeyCase {
  const char* iadl1;
  const char* zipc;
  const char* addon;
  // No value means the input is refused. It has to be distinct from 0, because a block with all
  // three fields empty gives the valid key 0.
  std::optional<long long> key;
};

TEST(ReverseNineKey, FromTheFirstLineOrTheZipFields) {
  // The key is the ZIP number times 10000 plus the add-on number, so "501" and "1" give 5010001.
  // Digits count only up to the first other character of the add-on: "67x9" adds 67. A five-digit
  // right part carries over, and 1234-56789 becomes 12396789. A ZIP part of zero is refused.
  const KeyCase cases[] = {
      {"12345-6789", "", "", 123456789},
      {"123456789", "", "", 123456789},
      {"1234-56789", "", "", 1234LL * 10000 + 56789},
      {"12345-67x9", "", "", 123450067},
      {"00000-1234", "", "", std::nullopt},
      {"1234A6789", "", "", std::nullopt},
      {"12345678", "", "", std::nullopt},
      {"123456-789", "", "", std::nullopt},
      {"-123456789", "", "", std::nullopt},
      {"000001234", "", "", std::nullopt},
      {"12345-678", "", "", std::nullopt},
      {"", "501", "1", 5010001},
      {"", "", "", 0},
      {"", "00000", "1", std::nullopt},
      {"", "5O1", "", std::nullopt},
      {"", "62704", "ab", 627040000},
      {"", "62704", " 12", 627040012},
      {"", "62704", "\t7", 627040007},
      {"", "62704", "  ", 627040000},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.iadl1) + "|" + c.zipc + "|" + c.addon);
    auto parm = quorbittest::ZeroBlock();
    quorbittest::SetText(parm->iadl1, c.iadl1);
    quorbittest::SetText(parm->zipc, c.zipc);
    quorbittest::SetText(parm->addon, c.addon);
    std::optional<std::int64_t> key = quorbit::ResolveReverseNineKey(*parm);
    // This has to be an ASSERT: going on after a mismatch would read c.key without a value.
    ASSERT_EQ(key.has_value(), c.key.has_value());
    if (key) {
      EXPECT_EQ(*key, *c.key);
    }
  }
}

TEST(ReverseNineKey, AZipFieldWithoutTerminatorIsRefused) {
  auto parm = quorbittest::ZeroBlock();
  quorbittest::SetText(parm->zipc, "123456");  // all six bytes, then addon
  quorbittest::SetText(parm->addon, "1");
  EXPECT_FALSE(quorbit::ResolveReverseNineKey(*parm).has_value());
}

}  // namespace
