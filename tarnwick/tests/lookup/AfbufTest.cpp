// The input-side buffer: its values after Clear, the saved last line and
// its three tests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lookup/afbuf.h"

namespace {

// Writes a value other than the cleared one into every per-lookup field.
void DirtyAfbuf(AFBUF& b) {
  // Seven letters and the terminating zero fill all eight bytes of the tag, the same eight that
  // are compared after Clear. Each value set in this function has to differ from the cleared one:
  // a field given its cleared value here would pass the check even if Clear skipped it.
  std::memcpy(b.tag, "XXXXXXX", 8);
  b.zip_unsettled = b.last_line_doubtful = b.city_match_flag_a = b.city_match_flag_b = 3;
  b.zip_kept = b.zip_on_file = b.military_zip = b.city_search_hit = 3;
  b.zip = 12345;
  b.city_zip = 54321;
  b.zip_kind = 2;
  b.city_name_differs = 1;
  b.zip_city_count = 4;
  b.zip_city_index = 2;
  // Init takes the city entry first and the state index second: the save and restore test reads
  // this 7 back through CityEntry and the 8 through StateIndex.
  b.city.Init(7, 8);
  b.city.Key().Init("CITY", 'F');
  b.city_word = 99;
  b.result_city.Init(5, 6);
  b.street_start_copy = b.street_start = b.zip_position = b.addon_position = b.dp_position = 11;
  b.zip_present = b.addon_read = b.dp_read = b.check_digit_ok = 1;
  b.city_exact = 1;
  b.zip_all_zero = b.zip_prefix_001 = 1;
  b.zip3_count = 12;
  b.zip2_count = b.addon_count = b.dp_count = 4;
  std::memcpy(b.barcode_digits, "12345678901?", 13);
  // An entry deep in the table is written, the last of the twelve counted above, so that a Clear
  // resetting only the count or the first entry is noticed. spans[4] serves the same end, as the
  // last of five spans.
  b.zip3_readings[11][2] = '9';
  b.dp_packed[7][1] = 0x99;
  b.last_line_reject = 30;
  b.last_line_position = b.city_end_position = b.city_position = b.zip_end_position = b.state_position = 21;
  b.city_name_code = b.city_text_index = 8;
  b.zip_spans.count = 5;
  b.zip_spans.spans[4].form = 9;
  b.city_search.resultBlock.matchCount = 7;
  // After Clear, place 0 of the order holds 0 and place 31 holds 31, so a 31 at place 0 cannot be
  // mistaken for the cleared order.
  b.city_search.order[0] = 31;
  b.city_search2.selection.push_back(&b.city_search2.matches[0]);
  // These limits go back to 6 and not to zero, so they are dirtied with another value than 6.
  b.group_limit = b.zip_group_limit = 2;
  b.unreadable_zip_digits = b.addon_slashes = b.dp_slashes = 2;
  b.puerto_rico = b.urbanization_word = b.urbanization_word2 = b.word_after_zip = 1;
  b.urbanization_flag = 1;
  b.code.Init("URB", 'U');
  b.addon_value = 1234;
  b.city_step_flag_a = b.city_step_flag_b = b.city_step_flag_c = 1;
  b.city_step_word_c = b.city_found = b.scf_prefix = b.alternate_zip = b.city_match_word = 5;
  b.city_word_flag = 1;
  // The array is static because city_text still points to it after this function has returned.
  static const std::uint8_t text[] = {1};
  b.city_text = text;
  b.result_city.Key().Init("RES", 'R');
  b.city_search2.resultBlock.matchCount = 3;
}

TEST(AfbufTest, ClearGivesEveryPerLookupField) {
  // Both rounds expect the same values, since the outcome of Clear must not depend on what an
  // earlier lookup left. The one exception is city_word, which keeps its 99 in the dirty round.
  for (const bool dirty : {false, true}) {
    AFBUF b;
    const std::uint8_t state[] = {1};
    b.Start(nullptr, state, state);
    if (dirty) DirtyAfbuf(b);
    b.Clear();
    const std::string when = dirty ? "after use" : "fresh";
    EXPECT_EQ(std::memcmp(b.tag, "AFBUF  \0", 8), 0) << when;
    EXPECT_EQ(b.group_limit, 6) << when;
    EXPECT_EQ(b.zip_group_limit, 6) << when;
    // An index clears to -1 because 0 is already a real place in a list; the counts below clear to
    // 0.
    EXPECT_EQ(b.city_name_code, -1) << when;
    EXPECT_EQ(b.city_text_index, -1) << when;
    EXPECT_EQ(b.zip_city_index, -1) << when;
    // The list holds copies of the values, so a failure reports the value and the round but not
    // the field. Its elements must share one type, which is why the byte fields further down have
    // a list of their own.
    for (const std::int32_t count : {b.zip_city_count, b.zip3_count, b.zip2_count, b.addon_count, b.dp_count,
                                     b.zip_spans.count, b.city_search.resultBlock.matchCount})
      EXPECT_EQ(count, 0) << when;
    for (const std::int32_t word :
         {b.zip_unsettled, b.last_line_doubtful, b.city_match_flag_a, b.city_match_flag_b, b.zip_kept,
          b.zip_on_file, b.military_zip, b.city_search_hit, b.zip, b.city_zip, b.zip_kind, b.street_start_copy,
          b.street_start, b.zip_position, b.addon_position, b.dp_position, b.zip_present, b.addon_read, b.dp_read,
          b.check_digit_ok, b.zip_all_zero, b.zip_prefix_001, b.last_line_reject, b.city_step_word_c,
          b.last_line_position, b.city_end_position, b.city_position, b.zip_end_position, b.state_position,
          b.city_found, b.scf_prefix, b.alternate_zip, b.unreadable_zip_digits, b.addon_slashes, b.dp_slashes,
          b.city_match_word, b.puerto_rico, b.urbanization_word, b.urbanization_word2, b.word_after_zip,
          b.addon_value, b.city_search2.resultBlock.matchCount})
      EXPECT_EQ(word, 0) << when;
    for (const std::uint8_t byte : {b.city_name_differs, b.city_exact, b.city_word_flag, b.urbanization_flag,
                                    b.city_step_flag_a, b.city_step_flag_b, b.city_step_flag_c})
      EXPECT_EQ(byte, 0) << when;
    EXPECT_EQ(b.city_text, nullptr) << when;
    EXPECT_EQ(b.result_city.StateIndex(), -1) << when;
    EXPECT_EQ(b.result_city.Key().flag, 0) << when;
    EXPECT_EQ(b.city.CityEntry(), -1) << when;
    EXPECT_EQ(b.city.StateIndex(), -1) << when;
    EXPECT_EQ(b.city.Key().code[0], 0) << when;
    EXPECT_EQ(b.city.Key().flag, 0) << when;
    EXPECT_EQ(b.result_city.CityEntry(), -1) << when;
    EXPECT_EQ(b.code.code[0], 0) << when;
    EXPECT_EQ(b.code.flag, 0) << when;
    // Read as a string, the digits count as empty once their first byte is zero; the same goes for
    // the keys, of which only code[0] is checked.
    EXPECT_EQ(std::string(b.barcode_digits), "") << when;
    EXPECT_EQ(b.zip3_readings[11][2], 0) << when;
    EXPECT_EQ(b.dp_packed[7][1], 0) << when;
    EXPECT_EQ(b.zip_spans.spans[4].form, 0) << when;
    EXPECT_EQ(b.city_search.order[0], 0) << when;
    EXPECT_EQ(b.city_search.order[31], 31) << when;
    EXPECT_TRUE(b.city_search2.selection.empty()) << when;
    EXPECT_EQ(b.text_table, nullptr) << when;
    EXPECT_EQ(b.state_source, nullptr) << when;
    EXPECT_EQ(b.name_source, nullptr) << when;
    EXPECT_EQ(b.city_step_flag_c, 0) << when;
    // The third word of the city is kept.
    EXPECT_EQ(b.city_word, dirty ? 99 : 0) << when;
  }
}

// These fields must outlive Clear, because RestoreLastLine is called after it to bring the saved
// last line back. Each gets a value that is neither 0 nor -1, so a reset of it would show.
TEST(AfbufTest, ClearKeepsTheSavedLastLineAndTheZipCities) {
  AFBUF b;
  b.zip_cities[9].Init(40, 41);
  b.saved_city.Init(3, 4);
  b.saved_city.Key().Init("SAVED", 'S');
  b.saved_zip_kind = 3;
  b.saved_addon_value = 6789;
  // Five positions are saved together in one array, while the ZIP position has a field of its own.
  b.saved_positions = {1, 2, 3, 4, 5};
  b.saved_addon_read = 1;
  b.saved_addon_count = 2;
  b.saved_zip_position = 17;
  std::memcpy(b.saved_barcode_digits, "987654321098", 13);
  b.saved_city_step_flag_a = b.saved_city_step_flag_b = b.saved_city_name_differs = 1;
  b.Clear();
  EXPECT_EQ(b.zip_cities[9].CityEntry(), 40);
  EXPECT_EQ(b.saved_city.CityEntry(), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.saved_city.Key().code)), "SAVED");
  EXPECT_EQ(b.saved_zip_kind, 3);
  EXPECT_EQ(b.saved_addon_value, 6789);
  // The parentheses around the array are needed: without them the macro would take the commas
  // between the braces for commas between its arguments.
  EXPECT_EQ(b.saved_positions, (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(b.saved_addon_read, 1);
  EXPECT_EQ(b.saved_addon_count, 2);
  EXPECT_EQ(b.saved_zip_position, 17);
  EXPECT_EQ(std::string(b.saved_barcode_digits), "987654321098");
  EXPECT_EQ(b.saved_city_step_flag_a, 1);
  EXPECT_EQ(b.saved_city_step_flag_b, 1);
  EXPECT_EQ(b.saved_city_name_differs, 1);
}

TEST(AfbufTest, ARestoredLastLineIsTheSavedOneWithoutTheZipOrStreetStart) {
  AFBUF b;
  DirtyAfbuf(b);
  // DirtyAfbuf has given the positions of the last line one shared value, 21. The ZIP, city and
  // state positions now get 30, 26 and 24, so that a restore putting one of them in the wrong
  // field is seen.
  b.zip_kind = 3;
  b.addon_value = 4321;
  b.addon_read = 1;
  b.addon_count = 2;
  b.zip_position = 30;
  b.city_position = 26;
  b.state_position = 24;
  b.city_name_differs = 1;
  b.city_step_flag_b = 1;
  b.SaveLastLine();
  // With Clear between saving and restoring, the values checked below can only have come from the
  // saved fields.
  b.Clear();
  b.RestoreLastLine();
  EXPECT_EQ(b.city.CityEntry(), 7);
  EXPECT_EQ(b.city.StateIndex(), 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.city.Key().code)), "CITY");
  EXPECT_EQ(b.city.Key().flag, 'F');
  EXPECT_EQ(b.zip_kind, 3);
  EXPECT_EQ(b.addon_value, 4321);
  EXPECT_EQ(b.addon_read, 1);
  EXPECT_EQ(b.addon_count, 2);
  EXPECT_EQ(b.zip_position, 30);
  EXPECT_EQ(b.last_line_position, 21);
  EXPECT_EQ(b.city_end_position, 21);
  EXPECT_EQ(b.city_position, 26);
  EXPECT_EQ(b.zip_end_position, 21);
  EXPECT_EQ(b.state_position, 24);
  EXPECT_EQ(b.city_name_differs, 1);
  EXPECT_EQ(b.city_step_flag_a, 1);
  EXPECT_EQ(b.city_step_flag_b, 1);
  EXPECT_EQ(std::string(b.barcode_digits), "12345678901?");
  // DirtyAfbuf had set these three to 12345, 1 and 11. They stay at the zeros of Clear, so a
  // caller has to determine the ZIP Code and the street start anew after a restore.
  EXPECT_EQ(b.zip, 0);
  EXPECT_EQ(b.zip_present, 0);
  EXPECT_EQ(b.street_start, 0);
}

// Each test reads its own fields, so one row can try all three at once. Class one needs zip_kind
// to be exactly 1. The street start has moved back when puerto_rico is not zero and the copy is
// greater than the start: 9 over 3 counts, 3 over 3 and 2 over 3 do not. The first candidate is
// usable while its fromZipList is 0; both 1 and 7 rule it out.
TEST(AfbufTest, TheThreeBufferTests) {
  const struct {
    std::int32_t zipKind, puertoRico, copy, start, flag14;
    bool classOne, movedBack, usable;
  } cases[] = {
      {1, 0, 9, 3, 0, true, false, true},
      {2, 0, 9, 3, 1, false, false, false},
      {3, 1, 9, 3, 0, false, true, true},
      {4, 1, 3, 3, 0, false, false, true},
      {1, 1, 2, 3, 0, true, false, true},
      {0, 5, 0, -1, 7, false, true, false},
  };
  // Every row gets a new buffer, so nothing set for one row reaches the next.
  for (const auto& c : cases) {
    AFBUF b;
    b.zip_kind = c.zipKind;
    b.puerto_rico = c.puertoRico;
    b.street_start_copy = c.copy;
    b.street_start = c.start;
    b.stateCandidates[0].fromZipList = c.flag14;
    b.stateCandidates[1].fromZipList = 1;  // only the first candidate counts
    EXPECT_EQ(b.HasClassOne(), c.classOne) << c.zipKind;
    EXPECT_EQ(b.StreetStartMovedBack(), c.movedBack) << c.puertoRico << " " << c.copy << " " << c.start;
    EXPECT_EQ(b.FirstCityCandidateUsable(), c.usable) << c.flag14;
  }
}

}  // namespace
