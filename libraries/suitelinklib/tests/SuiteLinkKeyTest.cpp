// The address key: ZIP+4 correction, primary-number rules and encoding; the
// interpolation search over the corrections; the hashed record search.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SoflTestSupport.h"
#include "SuiteLinkTestData.h"
#include "suitelink/SuiteLinkKeyBuilder.h"
#include "suitelink/SuiteRecordSearch.h"
#include "testing/sofl_writer.h"

namespace SL = Ostrel::SuiteLinkLib;

namespace {

// A correction table of (ZIP+4, add-on) pairs, in a file.
SL::CorrectionTable Corrections(const testkit::TempDir& dir, const std::vector<std::pair<std::uint32_t, int>>& pairs,
                                const std::string& name) {
  // Callers give the pairs in ascending ZIP+4 order, which an interpolation search depends on. The
  // count goes before the elements. Thirty bits hold values up to 1073741823, enough for nine
  // digits, and fourteen hold up to 16383, enough for a four-digit add-on.
  testkit::SoflWriter writer(false);
  writer.Count(pairs.size());
  for (const auto& [zip4, addOn] : pairs) writer.Int(zip4, 30).Int(static_cast<std::uint64_t>(addOn), 14);
  // Tables that live side by side in one directory need different names, because elements are read
  // from the file on access and a second table under the same name would overwrite the first one's
  // data.
  return SL::CorrectionTableSchema().Read(sofltest::StreamOver(dir, writer.bytes(), 8192, name), false, false);
}

TEST(SuiteLinkKeyTest, KeysFollowTheZip4AndPrimaryNumberRules) {
  const testkit::TempDir dir;
  // A key reads as nine ZIP+4 digits, seven number digits and three letter digits: 12AB gives
  // 123456789, 0000012 and 27 x 1 + 2 = 029. Some numbers are changed first: 5 and 7 key as 500
  // and 700, 2222 as 3456, 9999 as 5678, and the fraction 1/2 as the digits 99. 12345678 loses its
  // leading digit. In the last row the number part is lost along with the bad ZIP+4, leaving just
  // B = 2. Keys can approach 10^19, beyond a signed 64-bit integer.
  const struct {
    const char* zip4;
    const char* primary;
    std::uint64_t key;
  } cases[] = {
      {"123456789", "123", 1234567890000123000ull},
      {"123456780", "123", 1234567800000123000ull},
      {"123456789", "12B", 1234567890000012002ull},
      {"123456789", "12AB", 1234567890000012029ull},
      {"123456789", "12ab ", 1234567890000012029ull},
      {"123456789", "0005", 1234567890000500000ull},
      {"123456789", "7", 1234567890000700000ull},
      {"123456789", "000", 1234567890000000000ull},
      {"123456789", "2222", 1234567890003456000ull},
      {"123456789", "9999", 1234567890005678000ull},
      {"123456789", "22222", 1234567890022222000ull},
      {"123456789", "101 1/2", 1234567890010199000ull},
      {"123456789", "1/2", 1234567890000099000ull},
      {"123456789", "1 2", 1234567890000012000ull},
      {"123456789", "12345678", 1234567892345678000ull},
      {"12345678X", "12B", 2ull},  // a ZIP+4 that is no number counts 0
  };
  // Table 0 holds a correction for 123456789 only when asked; 123456789
  // then keys as 12345-0042.
  const SL::SuiteLinkKeyBuilder plain(Corrections(dir, {{100000000, 1}}, "plain"));
  const SL::SuiteLinkKeyBuilder corrected(Corrections(dir, {{100000000, 1}, {123456789, 42}}, "corrected"));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zip4) + " " + c.primary);
    // The error starts out set, so the check below also proves that BuildKey clears an old error
    // on success.
    ErrorHandling::CGenericError error = ErrorHandling::CGenericError::CGenericErrorOfType(2);
    std::uint64_t key = 0;
    plain.BuildKey(error, c.zip4, c.primary, key);
    EXPECT_FALSE(error.IsError());
    EXPECT_EQ(key, c.key);
  }
  std::uint64_t key = 0;
  ErrorHandling::CGenericError error;
  corrected.BuildKey(error, "123456789", "123", key);
  // The add-on replaces the last four digits while the ZIP stays: 12345 and 0042 make 123450042,
  // followed by 0000123 and 000.
  EXPECT_EQ(key, 1234500420000123000ull);
  // A ZIP+4 with no correction comes back unchanged.
  EXPECT_EQ(corrected.RemapZip4("123456780"), "123456780");
}

TEST(SuiteLinkKeyTest, InterpolationFindsEveryStoredZip4AndNoOther) {
  const testkit::TempDir dir;
  std::vector<std::pair<std::uint32_t, int>> pairs;
  // Squares make the spacing uneven: the gaps grow from 3999 to 997 x 3999 = 3987003, so a guess
  // by proportion often misses and the search has to narrow down. The last value, 995755999, still
  // fits the 30-bit field.
  for (std::uint32_t i = 0; i < 500; ++i) pairs.emplace_back(1000 + i * i * 3999, static_cast<int>(i));
  const SL::CorrectionTable table = Corrections(dir, pairs, "many");
  for (std::uint32_t i = 0; i < 500; i += 7) {
    // The last two arguments bound the values, here the whole nine-digit range. The result is a
    // half-open range, so one match at i ends at i + 1 and equal ends mean nothing was found.
    const auto found = SL::InterpolationSearch(table->begin(), table->end(), pairs[i].first, 0, 999999999);
    ASSERT_FALSE(found.first == found.second) << i;
    EXPECT_EQ(found.first.Index(), i);
    EXPECT_EQ(found.second.Index(), i + 1);
    // Neighbours are at least 3999 apart, so a stored value plus one is never stored itself.
    const auto absent = SL::InterpolationSearch(table->begin(), table->end(), pairs[i].first + 1, 0, 999999999);
    EXPECT_TRUE(absent.first == absent.second) << i;
  }
  // 0 and 999 lie below the first entry, 1000, and 999999999 lies above the last.
  for (const std::int64_t outside : {0, 999, 999999999}) {
    const auto absent = SL::InterpolationSearch(table->begin(), table->end(), outside, 0, 999999999);
    EXPECT_TRUE(absent.first == absent.second);
  }
  // One element: found or absent after one read, whatever the bounds.
  const SL::CorrectionTable one = Corrections(dir, {{555, 1}}, "one");
  // Equal bounds leave a span of zero, which a proportional guess cannot divide by, yet the
  // element must be found.
  EXPECT_EQ(SL::InterpolationSearch(one->begin(), one->end(), 555, 555, 555).first.Index(), 0u);
  EXPECT_TRUE(SL::InterpolationSearch(one->begin(), one->end(), 556, 0, 999999999).first == one->end());
  const SL::CorrectionTable none = Corrections(dir, {}, "none");
  EXPECT_TRUE(SL::InterpolationSearch(none->begin(), none->end(), 5, 0, 9).first == none->end());
}

TEST(SuiteLinkKeyTest, RecordHashesUseTheKeyAndFortyCharactersOfTheFirm) {
  const std::string long45 = "ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ X";
  // The writer's side gets a different text for the same hash: ABC filled with 37 spaces to 40
  // characters, the 45-character name cut to 40, and that cut name with YZ added, which must not
  // count. An empty firm equals 40 spaces.
  const struct {
    std::uint64_t key;
    std::string firm;
    std::uint64_t writerKey;
    std::string writerFirm;
  } cases[] = {
      {1, "ABC", 1, "ABC"},
      {1, "ABC", 1, "ABC" + std::string(37, ' ')},
      {testkit::kSuiteTowerKey, long45, testkit::kSuiteTowerKey, long45.substr(0, 40)},
      {testkit::kSuiteTowerKey, long45, testkit::kSuiteTowerKey, long45.substr(0, 40) + "YZ"},
      {0, "", 0, std::string(40, ' ')},
  };
  for (const auto& c : cases) {
    const SL::SuiteRecordHash hash = SL::SuiteRecordHashOf(c.key, c.firm);
    EXPECT_EQ(std::vector<std::uint8_t>(hash.begin(), hash.end()), testkit::SuiteLinkRecordHash(c.writerKey, c.writerFirm))
        << c.firm;
  }
  // 1 and 256 have the same nonzero byte in different places, so the hash must depend on where
  // each byte of the key stands.
  EXPECT_NE(SL::SuiteRecordHashOf(1, "ABC"), SL::SuiteRecordHashOf(256, "ABC"));
}

TEST(SuiteLinkKeyTest, TheSearchGivesEveryRecordOfTheKeyInStoredOrder) {
  const testkit::TempDir dir;
  testkit::SuiteLinkCas file = suitetest::SampleSuiteFile();
  file.records.push_back({10, testkit::kSuiteTowerKey, "TWIN", "STE", "3"});
  // The filler records share prefix 10 but have other keys, so the search has to pick its matches
  // out of 47 records.
  for (int i = 0; i < 40; ++i) file.records.push_back({10, 77 + static_cast<std::uint64_t>(i), "FILL", "STE", "9"});
  const std::vector<std::uint8_t> bytes = testkit::WriteSuiteLinkCas(file).bytes;
  const auto value = SL::MakeSuiteLinkFileSchema().Read(sofltest::StreamOver(dir, bytes), false);
  const auto& map = value->Get<1>()->Get<4>();
  SL::SuiteRecordLists lists;
  // An entry's second part is the prefix that keys the lists, and its first part is what ValueAt
  // takes.
  for (std::uint32_t i = 0; i < map->Size(); ++i) lists[map->Entry(i).second] = map->ValueAt(map->Entry(i).first);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists.at(90)->Count(), 0u);

  // Joins the first character of each record's number, so 210 shows as "2" and the order of the
  // TWIN records can be read from the string.
  const auto numbers = [](const SL::SuiteRecordRange& range) {
    std::string out;
    for (auto it = range.first; it != range.second; ++it) out += (*std::get<2>(*it))[0];
    return out;
  };
  EXPECT_EQ(numbers(SL::FindSuiteRecords(lists, 10, testkit::kSuiteTowerKey, "TWIN")), "123");
  EXPECT_EQ(numbers(SL::FindSuiteRecords(lists, 10, testkit::kSuiteTowerKey, "SMITH")), "2");
  EXPECT_EQ(numbers(SL::FindSuiteRecords(lists, 10, testkit::kSuiteTowerKey + 1, "SMITH")), "");
  EXPECT_EQ(numbers(SL::FindSuiteRecords(lists, 90, testkit::kSuiteTowerKey, "SMITH")), "");
  // A prefix that has no list at all gives an empty range, just like prefix 90, whose list exists
  // but holds nothing.
  EXPECT_EQ(numbers(SL::FindSuiteRecords(lists, 11, testkit::kSuiteTowerKey, "SMITH")), "");
  // An empty range stands where such a record would be inserted.
  const SL::SuiteRecordHash missing = SL::SuiteRecordHashOf(5, "NOBODY");
  const SL::SuiteRecordRange range = SL::FindSuiteRecords(lists, 10, 5, "NOBODY");
  const auto& list = lists.at(10);
  // The lists are ordered by hash bytes, so the hash before the insertion point must be smaller
  // and the one after it larger. Both checks are guarded because the point may fall at either end
  // of the list, where one neighbour does not exist.
  if (range.first.Index() > 0) {
    const std::vector<std::uint8_t> before = *std::get<0>(list->At(range.first.Index() - 1));
    EXPECT_TRUE(std::vector<std::uint8_t>(missing.begin(), missing.end()) > before);
  }
  if (range.first.Index() < list->Count()) {
    const std::vector<std::uint8_t> after = *std::get<0>(list->At(range.first.Index()));
    EXPECT_TRUE(std::vector<std::uint8_t>(missing.begin(), missing.end()) < after);
  }
}

}  // namespace
