// The ZIP+4 a cross-reference inquiry asks for: "12345-6789" or
// "123456789" in iadl1, else zipc and addon; every other text is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include "block_fields.h"
#include "exports/cross_reference_inquiry.h"

namespace tarnwicktest {
namespace cross_reference_code_test {

// Each row fills a zeroed inquiry block with its three texts and compares the code read from it
// with the expected one.
TEST(CrossReferenceCodeTest, TheThreeFormsAndTheRefusedTexts) {
  struct Case {
    const char* line;
    const char* zip;
    const char* addOn;
    // ZIP Code times 10000 plus add-on, so leading zeros vanish: "00501-0001" gives 501 * 10000 +
    // 1 = 5010001. No value means the text is refused.
    std::optional<std::uint32_t> value;
  };
  // An empty add-on counts as 0, while an empty or zero ZIP Code is refused whatever the add-on.
  // In the line, the hyphen may stand only after the fifth digit, and blanks are not trimmed.
  const Case cases[] = {
      {"12345-6789", "", "", 123456789},
      {"123456789", "", "", 123456789},
      {"", "12345", "6789", 123456789},
      {"00501-0001", "", "", 5010001},
      {"", "501", "1", 5010001},
      {"", "12345", "", 123450000},
      // The line wins over zipc and addon.
      {"987650001", "12345", "6789", 987650001},
      {"00000-1234", "", "", std::nullopt},
      {"000001234", "", "", std::nullopt},
      {"12345678", "", "", std::nullopt},
      {"1234567890", "", "", std::nullopt},
      {"1234a6789", "", "", std::nullopt},
      {"1234-56789", "", "", std::nullopt},
      {"123456-789", "", "", std::nullopt},
      {"12345-67a9", "", "", std::nullopt},
      {"12345--789", "", "", std::nullopt},
      {"12345-6789 ", "", "", std::nullopt},
      {" 12345-6789", "", "", std::nullopt},
      {"-123456789", "", "", std::nullopt},
      {"", "00000", "1234", std::nullopt},
      {"", "0", "1234", std::nullopt},
      {"", "", "1234", std::nullopt},
      {"", "12a45", "1234", std::nullopt},
      {"", "12345", "12b4", std::nullopt},
      {"", "12345", "-123", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + "|" + c.zip + "|" + c.addOn);
    ZIP4_PARM parm;
    // Cleared for every row, so no field holds stray bytes.
    std::memset(&parm, 0, sizeof parm);
    Put(parm.iadl1, c.line);
    Put(parm.zipc, c.zip);
    Put(parm.addon, c.addOn);
    // An empty optional equals only another empty one, so a refused text answered with 0 fails
    // here.
    EXPECT_EQ(CrossReferenceCode(parm), c.value);
  }
}

}  // namespace cross_reference_code_test
}  // namespace tarnwicktest
