// What one lookup leaves in its interface's input table and work buffers:
// after a lookup of a longer block, the next lookup's table holds exactly
// what the same lookup writes on an interface that never looked up
// anything; after a lookup of another address, so do the per-lookup fields
// of the input-side and result-side buffers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control/last_line/last_line_stage.h"
#include "joined_delivery_directory.h"
#include "loaded_lookup_directory.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"

namespace tarnwicktest {
namespace {

using OpenedLookups = UnderOpenProfile<LoadedLookupDirectory>;
using Fields = std::vector<std::pair<std::string, std::int64_t>>;

std::unique_ptr<vqm::AddressLookupInterface> NewInterface() {
  auto lookup = std::make_unique<vqm::AddressLookupInterface>(0, 0);
  lookup->LastLine().stateNames = JoinedDeliveryStateNames();
  lookup->LastLine().specialNames = JoinedDeliverySpecialNames();
  return lookup;
}

void LookUp(vqm::AddressLookupInterface& lookup, const std::vector<std::string>& block) {
  vqm::LookupData data;
  for (std::string text : block) data.lines.AddLine(text.data(), static_cast<int>(text.size()));
  lookup.LookupTheAddress(&data, 7, 41, 0, nullptr, 0);
}

// The counts, every position and the four texts of both tables, whole.
void ExpectSameTable(const InputTextTable& got, const InputTextTable& want) {
  EXPECT_EQ(got.positionCount, want.positionCount);
  EXPECT_EQ(got.groupCount, want.groupCount);
  EXPECT_EQ(got.multiReadingCount, want.multiReadingCount);
  for (int p = 0; p < kInputTextSize; ++p) {
    const InputPosition& a = got.positions[static_cast<std::size_t>(p)];
    const InputPosition& b = want.positions[static_cast<std::size_t>(p)];
    const bool same = a.cls == b.cls && a.lowerCase == b.lowerCase && a.indexInWord == b.indexInWord &&
                      a.packedIndex == b.packedIndex && a.digitIndex == b.digitIndex &&
                      a.readingIndex == b.readingIndex && a.word == b.word && a.group == b.group;
    ASSERT_TRUE(same) << "position " << p;
  }
  EXPECT_TRUE(got.packedText == want.packedText);
  EXPECT_TRUE(got.plainText == want.plainText);
  EXPECT_TRUE(got.digitText == want.digitText);
  EXPECT_TRUE(got.readingOrderText == want.readingOrderText);
}

TEST(InputTextTableResetTest, ALookupAfterALongerOneLeavesTheTableAsOnAFreshInterface) {
  const OpenedLookups opened;
  const std::string lastLine = "PITTSBURGH PA 15201";
  const struct {
    std::vector<std::string> before;
    std::vector<std::string> block;
  } cases[] = {
      // More positions, and characters of several readings, so that the
      // packed, digit and reading-order texts reach further than the
      // positions do.
      {{lastLine, "12(05) NORTH MAIN ST APT (Il1)4 REAR BUILDING", "ATTN RECEIVING DOCK"}, {lastLine, "123 MAIN ST"}},
      // One line fewer.
      {{"ACME WIDGET COMPANY", lastLine, "PO BOX 5(05)7"}, {lastLine, "PO BOX 5"}},
      // A longer line of the same words.
      {{lastLine, "123 MAIN ST APT 4"}, {lastLine, "123 MAIN ST"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before[1]);
    const std::unique_ptr<vqm::AddressLookupInterface> fresh = NewInterface();
    LookUp(*fresh, c.block);
    const std::unique_ptr<vqm::AddressLookupInterface> used = NewInterface();
    LookUp(*used, c.before);
    ASSERT_GT(used->TextTable().positionCount, fresh->TextTable().positionCount);
    LookUp(*used, c.block);
    ExpectSameTable(used->TextTable(), fresh->TextTable());
  }
}

// A text as one number, to compare with the other fields.
std::int64_t TextValue(std::string_view text) {
  std::uint64_t value = text.size();
  for (const char c : text) value = value * 131 + static_cast<unsigned char>(c);
  return static_cast<std::int64_t>(value);
}

// Per-lookup fields of every part of the input-side buffer (the saved copy,
// zip_cities and the third words of the two cities outlive a lookup).
Fields InputSideFields(const AFBUF& a) {
  return {
      {"zip", a.zip},
      {"city_zip", a.city_zip},
      {"zip_kind", a.zip_kind},
      {"zip_on_file", a.zip_on_file},
      {"last_line_reject", a.last_line_reject},
      {"line_class", a.line_class},
      {"last_line_tail_length", a.last_line_tail_length},
      {"zipTokenCount", a.zipTokenCount},
      {"stateCandidateCount", a.stateCandidateCount},
      {"last_line_doubtful", a.last_line_doubtful},
      {"matchedZip", a.matchedZip},
      {"lineCursor", a.lineCursor},
      {"city entry", a.city.CityEntry()},
      {"city state", a.city.StateIndex()},
      {"zip_city_count", a.zip_city_count},
      {"city_name_code", a.city_name_code},
      {"cityAlternativeCount", a.cityAlternativeCount},
      {"cityMark", a.cityMark},
      {"city_search matches", a.city_search.resultBlock.matchCount},
      {"result_city entry", a.result_city.CityEntry()},
      {"street_start", a.street_start},
      {"street_start_copy", a.street_start_copy},
      {"puerto_rico", a.puerto_rico},
      {"route type", a.route_request.type},
      {"route number length", a.route_request.numberLength},
      {"zip_position", a.zip_position},
      {"addon_position", a.addon_position},
      {"dp_position", a.dp_position},
      {"zip_present", a.zip_present},
      {"addon_read", a.addon_read},
      {"zip3_count", a.zip3_count},
      {"addon_count", a.addon_count},
      {"addon_value", a.addon_value},
      {"zip_spans", a.zip_spans.count},
      {"barcode_digits", TextValue({a.barcode_digits, strnlen(a.barcode_digits, sizeof a.barcode_digits)})},
      {"zipText", TextValue({a.zipText.data(), strnlen(a.zipText.data(), a.zipText.size())})},
      {"last_line_position", a.last_line_position},
      {"city_position", a.city_position},
      {"city_end_position", a.city_end_position},
      {"zip_end_position", a.zip_end_position},
      {"state_position", a.state_position},
      {"state search status", a.stateSearch.status},
      {"state search position", a.stateSearch.position},
      {"nine_digit_text", TextValue(a.nine_digit_text)},
      {"nine_digit_start", a.nine_digit_start},
      {"address_line_position", a.address_line_position},
      {"zip_flag40", a.zip_flag40},
      {"zip_input_word", a.zip_input_word},
      {"alternate_state_word", a.alternate_state_word},
      {"alternate_state_number", a.alternate_state_number},
      {"class_one_word", a.class_one_word},
      {"streetLinePosition", a.streetLinePosition},
      {"secondary_entries", static_cast<std::int64_t>(a.secondary_entries.size())},
      {"range_entries", static_cast<std::int64_t>(a.range_entries.size())},
  };
}

// Per-lookup fields of every part of the result-side buffer.
Fields ResultSideFields(BFBUF& b) {
  return {
      {"po_box_line", b.po_box_line},
      {"street_line", b.street_line},
      {"best format", b.BestLineFormat()},
      {"best score", b.best[1]},
      {"best line", b.BestLine()},
      {"kind_flag_a", b.kind_flag_a},
      {"zip_moved", b.zip_moved},
      {"military", b.military},
      {"finance_number", b.finance_number},
      {"noPoBoxFlag", b.noPoBoxFlag},
      {"zip_list_a", b.zip_list_a.ResolvedCount()},
      {"zip_list_b", b.zip_list_b.ResolvedCount()},
      {"zip_list_c", b.zip_list_c.ResolvedCount()},
      {"match zip", b.match.zip},
      {"match addon", b.match.addon},
      {"match delivery point", b.match.delivery_point},
      {"on-file flag", b.OnFileFlag()},
      {"result_code", b.result_code},
      {"address_line", b.address_line},
      {"highrise_without_unit", b.highrise_without_unit},
      {"match_level", b.match_level},
      {"match_count", b.match_count},
      {"list_result", b.list_result},
      {"alternate_zip_code", b.alternate_zip_code},
      {"street result score", b.street_result.hitScore},
      {"alternateZips", b.alternateZips.ResolvedCount()},
      {"zip4MatchWord", b.zip4MatchWord},
  };
}

void ExpectSameFields(const Fields& got, const Fields& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].second, want[i].second) << got[i].first;
}

TEST(WorkBuffersResetTest, ALookupAfterAnotherLeavesBothBuffersAsOnAFreshInterface) {
  const OpenedLookups opened;
  const std::string lastLine = "PITTSBURGH PA 15201";
  const struct {
    std::vector<std::string> before;
    std::vector<std::string> block;
  } cases[] = {
      // A street line with a unit and a ZIP+4, then a PO Box.
      {{"PITTSBURGH PA 15201-1234", "123 MAIN ST APT 4"}, {lastLine, "PO BOX 5"}},
      // A PO Box, then a street line.
      {{lastLine, "PO BOX 5"}, {lastLine, "123 MAIN ST"}},
      // A rural route, then a last line alone.
      {{lastLine, "RR 2 BOX 14"}, {"PITTSBURGH PA"}},
      // A firm line and a street, then a street without a ZIP Code.
      {{"ACME WIDGET COMPANY", lastLine, "12 NORTH MAIN ST REAR"}, {"PITTSBURGH PA", "123 MAIN ST"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.back() + " then " + c.block.back());
    const std::unique_ptr<vqm::AddressLookupInterface> fresh = NewInterface();
    LookUp(*fresh, c.block);
    const std::unique_ptr<vqm::AddressLookupInterface> used = NewInterface();
    LookUp(*used, c.before);
    LookUp(*used, c.block);
    ExpectSameFields(InputSideFields(used->Afbuf()), InputSideFields(fresh->Afbuf()));
    ExpectSameFields(ResultSideFields(used->Bfbuf()), ResultSideFields(fresh->Bfbuf()));
  }
}

}  // namespace
}  // namespace tarnwicktest
