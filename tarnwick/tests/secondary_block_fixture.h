#pragma once
// A written street whose one record holds groups of secondary records (one
// holdout range each), and the way to the first record of group g with
// the group's record count; the readings of an input secondary number as
// the street candidate matcher holds them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/open/ams_database.h"
#include "format_analysis_fixture.h"
#include "packed_number_samples.h"
#include "street/candidates/street_choice.h"
#include "street_data_samples.h"
#include "testing/directory_writer.h"

namespace tarnwicktest {

inline constexpr std::int32_t kSecondaryBlockZip = 15201;

inline testkit::DirectoryDescription SecondaryBlockDirectory(
    const std::vector<std::vector<testkit::StreetHoldout>>& groups) {
  testkit::StreetRecord record{};
  for (const auto& group : groups) record.ranges.push_back(HoldoutRange(group));
  testkit::DirectoryStreetBlock block;
  block.wide = true;
  block.streets = {{{{"TOWER"}}, {record}}};
  testkit::DirectoryDescription d;
  d.zips = {{.zip = kSecondaryBlockZip, .streets = testkit::DirectoryStreetData{.block = block}}};
  return d;
}

inline const std::uint8_t* SecondaryGroup(const AmsDatabase& database, int g, std::int32_t& count) {
  count = 0;
  std::int32_t n = 0, ranges = 0;
  const std::uint8_t* first = database.GetDetailRecord(database.GetStreetListRecord(0, n, 0), ranges);
  if (first == nullptr || g >= ranges) return nullptr;
  return database.GetStreetRecordSlot(first + 12 * g, count);
}

// A reading of the secondary number: "[CG]" is a position read as C or G.
// The digit reading holds the digits, 47 where a position has none.
inline StreetChoice SecondaryReading(std::string_view letters, std::int32_t designatorCode = 0) {
  const packed_samples::Reading text = packed_samples::ReadingOf(letters);
  StreetChoice choice;
  for (std::size_t at = 0; at < text.size() && text[at] != 0; ++at) {
    const std::uint8_t code = text[at];
    const std::uint8_t plain = code & 0x3F;
    const bool closes = (code & 0x80) == 0 || (code & 0x40) != 0;
    choice.text.push_back(static_cast<char>(code));
    const bool digit = plain >= 48 && plain <= 57;
    choice.secondText.push_back(static_cast<char>((code & 0xC0) | (digit ? plain : 47)));
    if (closes) {
      choice.thirdText.push_back(static_cast<char>(digit ? 1 : 2));
      ++choice.length;
    }
  }
  choice.designatorCode = designatorCode;
  return choice;
}

// The street word tables with unit designators (table 2: APT 40, STE 41,
// FLR 50, RM 52) and level designators (table 10: FL 1, BSMT 2, LBBY 4,
// PH 7).
inline std::vector<std::vector<DictionaryWord>> DesignatorWordTables() {
  std::vector<std::vector<DictionaryWord>> lists = StreetWordTables();
  lists[2] = {{{"APT"}, 2, 'N', 40}, {{"STE"}, 2, 'N', 41}, {{"FLR"}, 2, 'N', 50}, {{"RM"}, 2, 'N', 52}};
  while (lists.size() < 10) lists.push_back({{{"ZZZZ"}, 0, 0, 42}});
  lists.push_back({{{"FL"}, 5, 'N', 1}, {{"BSMT"}, 5, 'N', 2}, {{"LBBY"}, 5, 'N', 4}, {{"PH"}, 5, 'N', 7}});
  return lists;
}

}  // namespace tarnwicktest
