/*
 * Checks two separate routines: the display text made from a Windows version record and a product
 * name, and the generated tables of 13-bit values with a fixed number of set bits. Display cases
 * compare the whole text, so a changed blank or bracket fails. The table test derives the expected
 * properties from the values themselves instead of holding a copy of the table.
 */
#include "plenzor/modules/os_names.h"

#include <ostream>

#include <gtest/gtest.h>

#include "plenzor/modules/imb_tables.h"

namespace plenzor::shared {
namespace {

struct OsCase {
  TOSVersionInfoEx info;
  const char* productName;
  const char* display;
};

void PrintTo(const OsCase& c, std::ostream* out) { *out << c.display; }

class DisplayNames : public ::testing::TestWithParam<OsCase> {};

TEST_P(DisplayNames, FromTheVersionRecord) {
  EXPECT_EQ(OSDisplayNameFor(GetParam().info, GetParam().productName), GetParam().display);
}

// The record is filled by position, so reordering the fields of TOSVersionInfoEx shifts these
// values. The type goes last, after the suite, although the parameters come the other way round.
TOSVersionInfoEx Nt(std::uint32_t major, std::uint32_t minor, std::uint32_t build, std::uint8_t type,
                    std::string sp = "", std::uint16_t suite = 0) {
  return {156, major, minor, build, 2, std::move(sp), 0, 0, suite, type};
}

// Version 5.2 build 3790 has three names: suite 0x8000 gives Home Server, otherwise type 3 gives
// Server 2003 and type 1 gives XP x64. A given product name wins over the version, and blanks
// after the service pack are dropped. For Windows 98 only the low 16 bits of the build are shown,
// here 2222.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayNames,
    ::testing::Values(OsCase{Nt(6, 1, 7601, 1, "Service Pack 1"), "", "Windows 7 (6.1 Build 7601; Service Pack 1)"},
                      OsCase{Nt(6, 3, 9600, 3), "", "Windows (6.3 Build 9600)"},
                      OsCase{Nt(6, 2, 9200, 1), "Windows 10 Pro", "Windows 10 Pro (6.2 Build 9200)"},
                      OsCase{Nt(5, 2, 3790, 3, "", 0x8000), "", "Windows Home Server (5.2 Build 3790)"},
                      OsCase{Nt(5, 2, 3790, 3), "", "Windows Server 2003 (5.2 Build 3790)"},
                      OsCase{Nt(5, 2, 3790, 1), "", "Windows XP Professional x64 Edition (5.2 Build 3790)"},
                      OsCase{Nt(6, 3, 9600, 1), "", "Windows 8.1 (6.3 Build 9600)"},
                      OsCase{Nt(6, 0, 6001, 2, "Service Pack 1   "), "", "Windows Server 2008 (6.0 Build 6001; Service Pack 1)"},
                      OsCase{Nt(10, 0, 19045, 1), "", "Windows (10.0 Build 19045)"},
                      OsCase{Nt(4, 0, 1381, 1), "", "Windows NT (4.0 Build 1381)"},
                      // A plain record counts as a workstation.
                      OsCase{{148, 6, 1, 7600, 2, "", 0, 0, 0, 3}, "", "Windows 7 (6.1 Build 7600)"},
                      OsCase{{156, 4, 10, (4u << 24) | (10u << 16) | 2222u, 1, " A", 0, 0, 0, 0}, "",
                             "Windows 98 4.10.2222 A"},
                      OsCase{{156, 4, 0, 950, 1, "", 0, 0, 0, 0}, "", "Windows 95 4.00.950"},
                      OsCase{{156, 3, 10, 0, 0, "", 0, 0, 0, 0}, "", "Win32s 3.10.0"},
                      OsCase{{156, 0, 0, 0, 2, "x", 0, 0, 0, 0}, "Named", ""}));

TEST(ImbTables, ByTheStandardsRoutine) {
  struct Case {
    int bits, length, first, second, palindromes;
  };
  // The lengths are the full counts of such values: 13 over 5 is 1287 and 13 over 2 is 78.
  for (const Case& c : {Case{5, 1287, 31, 7936, 15}, Case{2, 78, 3, 6144, 6}}) {
    const auto table = BuildNof13Table(c.bits, c.length);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(c.length));
    // The first pair is the lowest value and its mirror: 31 has the five low bits set, 7936 (31
    // shifted left by 8) the five high ones.
    EXPECT_EQ(table[0], c.first);
    EXPECT_EQ(table[1], c.second);
    std::vector<bool> seen(8192);
    for (std::size_t i = 0; i < table.size(); ++i) {
      const std::uint16_t v = table[i];
      EXPECT_EQ(std::popcount(v), c.bits);
      EXPECT_FALSE(seen[v]) << v;
      seen[v] = true;
      std::uint16_t reverse = 0;
      for (int bit = 0; bit < 13; ++bit) {
        if (v & (1u << bit)) reverse |= static_cast<std::uint16_t>(1u << (12 - bit));
      }
      // Values that read the same both ways fill the end of the table, for five bits the places
      // 1272 to 1286.
      const bool palindrome = i >= table.size() - static_cast<std::size_t>(c.palindromes);
      EXPECT_EQ(reverse == v, palindrome) << i;
      if (!palindrome) {
        // i ^ 1 swaps 0 with 1 and 2 with 3. This works up to the palindromes because 1272 and 72
        // are even.
        EXPECT_EQ(table[i ^ 1], reverse) << i;  // pairs stand side by side
      }
    }
  }
  // A length that differs from the full count, one short or two over, yields no table at all.
  EXPECT_TRUE(BuildNof13Table(5, 1286).empty());
  EXPECT_TRUE(BuildNof13Table(2, 80).empty());
}

}  // namespace
}  // namespace plenzor::shared
