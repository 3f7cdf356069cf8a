// The two views of the ZIP+4 translation table: the add-on of a written
// table's entry, or the input's own add-on, or "0000" for input that is
// not all digits; both views answer alike over the same image.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "addons/dpv/data_file.h"
#include "addons/dpv/data_set_checks.h"
#include "addons/dpv/lcd.h"
#include "addons/dpv/zip4_translation.h"
#include "addons/suitelink/lcd.h"
#include "database/open/deferred_reads.h"
#include "testing/addon_header_writer.h"
#include "testing/tempdir.h"
#include "testing/translation_table_writer.h"

namespace {

// An empty fixture that exists to carry the type: each typed test below runs once per view, with
// the view as TypeParam, so both must meet the same expectations.
template <typename View>
class Zip4TranslationTest : public ::testing::Test {};

using Views = ::testing::Types<dpv::Lcd, slk::Lcd>;
TYPED_TEST_SUITE(Zip4TranslationTest, Views);

// The add-on is checked whether or not an entry is found, because a miss fills the output too.
struct TranslationCase {
  const char* zip9;
  std::string addOn;
  bool found;
};

// The add-on alone does not tell a hit from a miss: 152019999 has an entry for 0 and gives "0000"
// with true, while "12345678A" gives "0000" with false. A miss on nine digits returns their last
// four, as 123456788 gives "6788".
TYPED_TEST(Zip4TranslationTest, EntriesGiveTheirAddOnAndOthersKeepTheirOwn) {
  const std::vector<std::uint8_t> table = testkit::TranslationTableBytes(
      {{123456789, 7}, {100000000, 9999}, {999999999, 1234}, {152010001, 10}, {152019999, 0}});
  TypeParam view(table.data(), static_cast<std::uint32_t>(table.size()));
  EXPECT_EQ(view.EntryCount(), 5u);
  const std::vector<TranslationCase> cases = {
      {"123456789", "0007", true},  {"100000000", "9999", true},  {"999999999", "1234", true},
      {"152010001", "0010", true},  {"152019999", "0000", true},  {"123456788", "6788", false},
      {"12345678A", "0000", false}, {"1234 6789", "0000", false}, {"000000000", "0000", false},
  };
  for (const TranslationCase& c : cases) {
    SCOPED_TRACE(c.zip9);
    // The add-on is four characters without a terminator. The fifth byte shows a stray character
    // written past them, and the tests below pass buffers of exactly four.
    char addOn[5] = "xxxx";
    EXPECT_EQ(view.TranslateAddOn(c.zip9, addOn), c.found);
    EXPECT_EQ(std::string(addOn, 4), c.addOn);
    EXPECT_EQ(addOn[4], '\0');
  }
}

// An entry is six bytes, a four-byte big-endian key (123456789 is 0x075BCD15) and a two-byte
// add-on. Five bytes therefore hold no entry, and seven hold one with the odd byte ignored. A null
// image of length 0 is simply a table without entries.
TYPED_TEST(Zip4TranslationTest, SmallAndRaggedImages) {
  std::vector<std::uint8_t> table = testkit::TranslationTableBytes({{123456789, 7}});
  EXPECT_EQ((std::vector<std::uint8_t>(table.begin(), table.begin() + 4)),
            (std::vector<std::uint8_t>{0x07, 0x5B, 0xCD, 0x15}));
  char addOn[4];
  TypeParam cut(table.data(), 5);
  EXPECT_FALSE(cut.TranslateAddOn("123456789", addOn));
  EXPECT_EQ(std::string(addOn, 4), "6789");
  table.push_back(0x07);
  TypeParam ragged(table.data(), static_cast<std::uint32_t>(table.size()));
  EXPECT_EQ(ragged.EntryCount(), 1u);
  EXPECT_TRUE(ragged.TranslateAddOn("123456789", addOn));
  TypeParam none(nullptr, 0);
  EXPECT_FALSE(none.TranslateAddOn("123456789", addOn));
}

TYPED_TEST(Zip4TranslationTest, EveryEntryOfALargeTableIsFound) {
  std::mt19937 random(82);
  std::map<std::uint32_t, std::uint16_t> wanted;
  // A repeated key overwrites its value without growing the map, so the loop ends at 5000 distinct
  // keys.
  while (wanted.size() < 5000) {
    wanted[random() % 1000000000u] = static_cast<std::uint16_t>(random() % 10000);
  }
  std::vector<testkit::TranslationEntry> entries;
  for (const auto& [zip4, addOn] : wanted) entries.push_back({zip4, addOn});
  const std::vector<std::uint8_t> table = testkit::TranslationTableBytes(entries);
  TypeParam view(table.data(), static_cast<std::uint32_t>(table.size()));
  for (const auto& [zip4, value] : wanted) {
    char zip9[16];
    // Leading zeros are needed, as the view reads nine digits: key 42 is asked for as "000000042".
    std::snprintf(zip9, sizeof zip9, "%09u", zip4);
    char addOn[4];
    ASSERT_TRUE(view.TranslateAddOn(zip9, addOn)) << zip9;
    char expected[16];
    std::snprintf(expected, sizeof expected, "%04u", static_cast<unsigned>(value));
    ASSERT_EQ(std::string(addOn, 4), expected) << zip9;
    const std::uint32_t missing = zip4 + 1;
    // The next number up is a near miss, asked for only if it is still nine digits and has no
    // entry of its own.
    if (missing < 1000000000u && wanted.count(missing) == 0) {
      std::snprintf(zip9, sizeof zip9, "%09u", missing);
      ASSERT_FALSE(view.TranslateAddOn(zip9, addOn)) << zip9;
      ASSERT_EQ(std::string(addOn, 4), std::string(zip9 + 5, 4));
    }
  }
}

TYPED_TEST(Zip4TranslationTest, AViewOverALoadedFileIsADataFile) {
  // These globals are set before the load so that it does not run with values left by an earlier
  // test.
  dpv::DpvFilesValid = true;
  dpv::DpvCheckDate = "20240115";
  dpv::DpvUsesSha256 = false;
  testkit::TempDir dir;
  const std::vector<std::uint8_t> bytes =
      testkit::AddonFileBytes({}, testkit::TranslationTableBytes({{152010001, 42}, {152010002, 43}}));
  const std::string path = dir.WriteFile("lcd.x01", std::string(bytes.begin(), bytes.end()));
  dpv::ImageBlocks image;
  dpv::DataFile loaded(path, image, 1, false);
  ASSERT_EQ(loaded.Status(), dpv::kReadOk);
  // The view is built over the image that the load filled, with the length it reported. It has no
  // file or path of its own, and the image is declared earlier, so it outlives the view.
  TypeParam view(image[0].get(), loaded.LoadedLength());
  dpv::DataFile& base = view;
  EXPECT_EQ(base.File(), nullptr);
  EXPECT_EQ(base.Path(), "");
  char addOn[4];
  EXPECT_TRUE(view.TranslateAddOn("152010002", addOn));
  EXPECT_EQ(std::string(addOn, 4), "0043");
  LoadedFileTable.Clear();
}

// What the open refuses a translation table for: a length of no whole
// entries, a key that is no ZIP+4, an add-on above 9999, keys out of order;
// a written table and one with a key given twice pass.
TEST(Zip4TranslationTableTest, AProblemOfATableSaysWhatBreaksIt) {
  // Four entries of six bytes start at offsets 0, 6, 12 and 18. The key given twice shows that
  // equal neighbours count as in order.
  const std::vector<std::uint8_t> table =
      testkit::TranslationTableBytes({{100000000, 9999}, {123456789, 7}, {123456789, 8}, {999999999, 1234}});
  // Copies the table and changes one byte, so a case breaks one rule: 0xFF at 18 lifts the last
  // key above 999999999, 0x30 at 4 turns 9999 (0x270F) into 12303, and 0x01 at 6 drops the second
  // key to 22793493, below the first. The messages count entries from 1.
  const auto changed = [&table](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = table;
    bytes[at] = value;
    return bytes;
  };
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* problem;
  } cases[] = {
      {"written", table, ""},
      {"a byte short", std::vector<std::uint8_t>(table.begin(), table.end() - 1),
       "Bad file length: 23 bytes is not a whole number of 6-byte entries"},
      {"a key above every ZIP+4", changed(18, 0xFF), "Entry 4 holds no ZIP+4"},
      {"an add-on above 9999", changed(4, 0x30), "Entry 1 holds an add-on above 9999"},
      {"keys out of order", changed(6, 0x01), "Entry 2 is out of key order"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dpv::TranslationTableProblem(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size())), c.problem)
        << c.what;
  }
}

}  // namespace
