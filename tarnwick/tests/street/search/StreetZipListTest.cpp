// The ZIP list refilled for the accepted street-name candidates, and the
// test of a primary number that cannot be read.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "lookup/afbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_records.h"
#include "street/numbers/house_number_stage.h"
#include "street/search/street_name_evaluation.h"
#include "street/street_stage.h"
#include "street/search/street_name_evaluation_stage.h"

namespace {

// Covers two steps of the street search. RefillStreetZipList builds the workspace's ZIP list from
// the last line's ZIP entry and a stored ZIP text, steered by two options, the kind of last line
// and where the street candidate starts. IsNumberUnreadable decides from the packed digits of a
// number's forms whether the primary number is of any use, and notes the unreadable positions in
// the form. The list is compared as texts, with a star for a flagged entry.
std::vector<std::string> ListTexts(const std::list<BinaryMatchWorkspace::ZipEntry>& list) {
  std::vector<std::string> texts;
  for (const auto& entry : list) texts.push_back(entry.text + (entry.flag != 0 ? "*" : ""));
  return texts;
}

TEST(StreetZipListTest, TheZipListFollowsTheLastLinesZipEntry) {
  const struct {
    const char* name;
    int option35;
    int option26;
    std::string stored;
    int lastLineKind;
    std::uint8_t listByte;
    int start;
    std::vector<std::string> expected;
  } cases[] = {
      {"the ZIP entry", 0, 0, "", 0, 0, 40, {"15201"}},
      {"a stored ZIP text becomes a key", 0, 0, "152010001X", 0, 0, 40, {"1520100*"}},
      {"with option 35 the entry at the start goes first", 1, 0, "152010001X", 0, 0, 20, {"15201", "1520100*"}},
      {"with option 35 an entry elsewhere does not", 1, 0, "152010001X", 0, 0, 40, {"1520100*"}},
      {"a last line of kind 1 names none", 0, 0, "", 1, 0, 40, {}},
      {"a last line of kind 2 names none", 0, 0, "", 2, 0, 40, {}},
      {"with option 26 a start at the entry's end empties it", 0, 1, "", 0, 1, 24, {}},
      {"with option 26 a start at the entry keeps it", 0, 1, "", 0, 1, 20, {"15201"}},
      {"with option 26 a start well before the entry keeps it", 0, 1, "", 0, 1, 10, {"15201"}},
      {"option 26 without the list byte", 0, 1, "", 0, 0, 24, {"15201"}},
  };
  for (const auto& c : cases) {
    const LookupOptions saved = lookupOptions;
    lookupOptions.Set(Option::kSuffixAndUnitRules, c.option35);
    lookupOptions.Set(Option::kStreetMatchRules, c.option26);
    ZIP5 engine;
    AFBUF& afbuf = engine.Afbuf();
    afbuf.Clear();
    afbuf.zip_entry_text = "15201";
    afbuf.zip_entry_position = 20;
    afbuf.zip_entry_end = 25;
    afbuf.zip_list_byte = c.listByte;
    afbuf.zip_kind = c.lastLineKind;
    engine.BinaryWorkspace().storedZipText = c.stored;
    engine.BinaryWorkspace().zipList.clear();
    StreetNameCandidate candidate;
    candidate.start = c.start;
    StreetNameEvaluation ev;
    ev.e = &candidate;
    engine.Street().StreetNameMatchEvaluation().RefillStreetZipList(ev);
    EXPECT_EQ(ListTexts(engine.BinaryWorkspace().zipList), c.expected) << c.name;
    lookupOptions = saved;
  }
}

// A form of digitCount digits whose alternatives are given as their packed
// digits (nibble 15 unreadable) and first digit characters.
NumberReading FormOf(int digitCount, const std::vector<std::vector<std::uint8_t>>& packed,
                     const std::vector<char>& characters = {}, std::uint8_t flags = 0) {
  NumberReading form;
  form.digitCount = digitCount;
  for (std::size_t l = 0; l < packed.size(); ++l) {
    NumberAlternative alternative;
    alternative.bcd = packed[l];
    // Alternatives without a given character start with '1', so that the rule for a marked '0'
    // can't apply to them by accident.
    alternative.firstCharacter = l < characters.size() ? characters[l] : '1';
    alternative.flags = flags;
    form.alternatives.push_back(alternative);
  }
  return form;
}

void TakeForms(StreetSearchInput& input, std::vector<NumberReading> forms) {
  // Counted before the move below, which gives the vector away.
  input.formCount = static_cast<std::int32_t>(forms.size());
  input.readings = std::move(forms);
}

TEST(StreetZipListTest, ANumberIsUnreadableWhenEveryFormIs) {
  const struct {
    const char* name;
    std::vector<NumberReading> forms;
    std::uint8_t secondTrailing;
    bool unreadable;
  } cases[] = {
      {"no forms", {}, 0, true},
      {"no forms, the second trailing flag set", {}, 1, false},
      {"a form without alternatives", {FormOf(3, {})}, 0, true},
      {"every digit unreadable", {FormOf(2, {{0xFF}})}, 0, true},
      {"one of two digits readable", {FormOf(2, {{0x1F}})}, 0, true},
      {"a readable number", {FormOf(2, {{0x12}})}, 0, false},
      {"one unreadable digit of four", {FormOf(4, {{0x12, 0x3F}})}, 0, false},
      {"three unreadable digits of four", {FormOf(4, {{0x1F, 0xFF}})}, 0, true},
      {"a single readable digit", {FormOf(1, {{0x05}})}, 0, false},
      {"the second alternative unreadable", {FormOf(2, {{0x12}, {0xFF}})}, 0, true},
      {"an alternative '0' marked by its companion is passed over",
       {FormOf(2, {{0xFF}}, {'0'}, 0x80)}, 0, false},
      {"one readable form of two", {FormOf(2, {{0xFF}}), FormOf(2, {{0x12}})}, 0, false},
      {"two unreadable forms", {FormOf(2, {{0xFF}}), FormOf(3, {{0xFF, 0xF0}})}, 0, true},
  };
  for (const auto& c : cases) {
    ZIP5 engine;
    StreetSearchInput input;
    TakeForms(input, c.forms);
    input.secondTrailingFlag = c.secondTrailing;
    EXPECT_EQ(engine.Street().Numbers().IsNumberUnreadable(input), c.unreadable) << c.name;
  }
}

TEST(StreetZipListTest, TheUnreadableDigitsAreListedFromTheLowest) {
  ZIP5 engine;
  StreetSearchInput input;
  TakeForms(input, {FormOf(4, {{0xF2, 0x3F}})});
  EXPECT_FALSE(engine.Street().Numbers().IsNumberUnreadable(input));
  const NumberReading& form = input.readings.front();
  EXPECT_EQ(form.unknownCount, 2);
  EXPECT_EQ(form.unknownPositions[0], 0);
  EXPECT_EQ(form.unknownPositions[1], 3);
  // Only the first four forms are looked at.
  StreetSearchInput five;
  TakeForms(five, {FormOf(1, {{0x0F}}), FormOf(1, {{0x0F}}), FormOf(1, {{0x0F}}), FormOf(1, {{0x0F}}),
                   FormOf(1, {{0x01}})});
  EXPECT_TRUE(engine.Street().Numbers().IsNumberUnreadable(five));
}

}  // namespace
