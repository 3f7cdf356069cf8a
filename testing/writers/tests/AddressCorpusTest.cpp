/*
 * Checks the sample city rows and the address blocks generated from a count and a seed. The blocks
 * are tested for repeatability, for the spread of forms and variations, for expected parts that
 * agree with the printed lines, and for use of the sample dictionary's words. Seeds are fixed, so
 * a run gives the same counts each time; the limits on those counts are loose, but a change in how
 * the generator draws its choices can still move a count across one.
 */
#include "testing/address_corpus.h"
#include "testing/sample_dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>

namespace {

using testkit::AddressBlock;

// Compares the printed lines, the field view and the form. The expected parts are not compared, so
// two blocks that differ only there count as the same.
bool SameBlock(const AddressBlock& a, const AddressBlock& b) {
  return a.lines == b.lines && a.firm == b.firm && a.urbanization == b.urbanization &&
         a.deliveryLine == b.deliveryLine && a.secondLine == b.secondLine && a.city == b.city && a.state == b.state &&
         a.zip == b.zip && a.form == b.form;
}

// The added spaces make this a match of whole words, also at either end of the line: OAK is found
// in "12 OAK ST" but not in "12 OAKS ST". The word may itself hold spaces, as in "PMB 12". An
// empty word would search for two spaces in a row, so callers leave empty parts out.
bool HasWord(const std::string& line, const std::string& word) {
  return (" " + line + " ").find(" " + word + " ") != std::string::npos;
}

TEST(SampleCityRows, HoldTheCasesTheParserNeeds) {
  const auto& rows = testkit::SampleCityRows();
  std::map<std::string, std::set<std::string>> citiesOfZip;
  std::set<std::string> states;
  int aliases = 0;
  bool springfield = false;
  for (const auto& row : rows) {
    EXPECT_EQ(row.zip.size(), 5u) << row.city;
    citiesOfZip[row.zip].insert(row.city);
    states.insert(row.state);
    aliases += row.alias ? 1 : 0;
    springfield = springfield || (row.city == "SPRINGFIELD" && row.state == "IL" && row.zip == "62704");
  }
  EXPECT_TRUE(springfield);
  EXPECT_EQ(aliases, 1);
  for (const char* state : {"IL", "WI", "NY", "CA", "PR"}) EXPECT_TRUE(states.count(state)) << state;
  EXPECT_TRUE(states.count("AA") || states.count("AE") || states.count("AP"));
  // One ZIP Code of two cities besides the alias's.
  int spanning = 0;
  for (const auto& row : rows) {
    // This counts rows, not ZIP Codes: two ordinary rows that share a ZIP Code add 2, while an
    // alias and the one ordinary row beside it add only 1.
    if (!row.alias && citiesOfZip[row.zip].size() == 2) ++spanning;
  }
  EXPECT_GE(spanning, 2);
}

TEST(GenerateAddressBlocks, IsDeterministicForASeed) {
  const auto first = testkit::GenerateAddressBlocks(500, 7);
  const auto again = testkit::GenerateAddressBlocks(500, 7);
  const auto other = testkit::GenerateAddressBlocks(500, 8);
  ASSERT_EQ(first.size(), 500u);
  ASSERT_EQ(again.size(), 500u);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_TRUE(SameBlock(first[i], again[i])) << i;
    differing += SameBlock(first[i], other[i]) ? 0 : 1;
  }
  // Not all 500 have to differ, since two seeds may produce the same block at some index by
  // chance.
  EXPECT_GT(differing, 400u);
  // A shorter run is the start of a longer one.
  const auto shorter = testkit::GenerateAddressBlocks(37, 7);
  for (std::size_t i = 0; i < shorter.size(); ++i) EXPECT_TRUE(SameBlock(shorter[i], first[i])) << i;
  EXPECT_TRUE(testkit::GenerateAddressBlocks(0, 7).empty());
}

TEST(GenerateAddressBlocks, TenThousandBlocksCoverEveryFormAndVariation) {
  const auto start = std::chrono::steady_clock::now();
  const auto blocks = testkit::GenerateAddressBlocks(10000, 2024);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, std::chrono::seconds(10));  // generous for sanitizer builds
  ASSERT_EQ(blocks.size(), 10000u);

  // Keyed by city and ZIP Code together, such as "SPRINGFIELD 62704", because one ZIP Code can
  // belong to two cities. Only the presence of a key is tested below.
  std::map<std::string, std::string> zipOfCity;
  for (const auto& row : testkit::SampleCityRows()) zipOfCity[row.city + " " + row.zip] = row.state;

  std::map<std::string, int> forms;
  int zipPlus4 = 0, noZip = 0, split = 0, duplicated = 0, attn = 0, careOf = 0, firmLines = 0, bottomAfterLast = 0;
  for (const AddressBlock& b : blocks) {
    ++forms[b.form];
    // Stops the test here because the checks below call back() on the lines, which needs at least
    // one.
    ASSERT_FALSE(b.lines.empty());
    for (const std::string& line : b.lines) {
      EXPECT_FALSE(line.empty()) << b.form;
      EXPECT_TRUE(line.front() != ' ' && line.back() != ' ') << line;
    }
    EXPECT_FALSE(b.deliveryLine.empty()) << b.form;
    EXPECT_FALSE(b.city.empty());
    EXPECT_FALSE(b.state.empty());
    // The field view's last line comes from the rows.
    if (!b.zip.empty()) {
      EXPECT_TRUE(zipOfCity.count(b.city + " " + b.zip.substr(0, 5))) << b.city << " " << b.zip;
      EXPECT_TRUE(b.zip.size() == 5 || b.zip.size() == 9 || (b.zip.size() == 10 && b.zip[5] == '-')) << b.zip;
    }
    if (b.zip.size() > 5) ++zipPlus4;
    if (b.zip.empty()) ++noZip;
    // A split last line has the city alone on one line and the state at the start of the next.
    // rfind with position 0 tests for a prefix. Only the final two lines are looked at, so a split
    // followed by an attention line is not counted.
    if (b.lines.size() >= 2 && b.lines[b.lines.size() - 2] == b.city &&
        b.lines.back().rfind(b.state, 0) == 0) {
      ++split;
    }
    // Counts equal neighbours, so a line printed three times in a row adds 2.
    for (std::size_t i = 1; i < b.lines.size(); ++i) duplicated += b.lines[i] == b.lines[i - 1] ? 1 : 0;
    for (const std::string& line : b.lines) {
      // ATTN counts only at the start of a line, C/O as a word anywhere in it.
      attn += line.rfind("ATTN ", 0) == 0 ? 1 : 0;
      careOf += HasWord(line, "C/O") ? 1 : 0;
    }
    firmLines += b.firm.empty() ? 0 : 1;
    // The whole || expression is the condition of the ?:, so a block adds at most 1.
    bottomAfterLast += b.lines.back().rfind("ATTN ", 0) == 0 || b.lines.back().rfind("C/O ", 0) == 0 ? 1 : 0;
    if (b.form == "military") {
      EXPECT_TRUE(b.state == "AE" || b.state == "AP" || b.state == "AA") << b.state;
    }
    if (b.form == "puertorico") {
      EXPECT_EQ(b.state, "PR");
    }
    if (b.form == "firm") {
      EXPECT_FALSE(b.firm.empty());
    }
  }
  for (const char* form : {"street", "unit", "pmb", "pobox", "rural", "highway", "military", "puertorico", "general",
                           "firm", "attention"}) {
    // With each form once in every eleven blocks, 10000 blocks hold 909 full runs and one block
    // more, so a form is expected 909 or 910 times, well above this limit.
    EXPECT_GT(forms[form], 500) << form;
  }
  // The loop above has looked up each listed form, and operator[] adds any that are missing; a
  // size of 11 therefore shows that no form outside the list turned up.
  EXPECT_EQ(forms.size(), 11u);
  EXPECT_GT(zipPlus4, 1000);
  EXPECT_GT(noZip, 300);
  EXPECT_GT(split, 500);
  EXPECT_GT(duplicated, 100);
  EXPECT_GT(attn, 200);
  EXPECT_GT(careOf, 200);
  EXPECT_GT(firmLines, 800);
  EXPECT_GT(bottomAfterLast, 20);
}

TEST(GenerateAddressBlocks, ExpectedPartsAreWordsOfTheBlockOfTheirForm) {
  using testkit::DeliveryKind;
  // Firm and attention blocks may be delivered to a street address or a PO Box, the other forms to
  // one kind each. A form missing from this map makes at() throw, which fails the test.
  const std::map<std::string, std::set<DeliveryKind>> kindsOfForm = {
      {"street", {DeliveryKind::Street}},
      {"unit", {DeliveryKind::Street}},
      {"pmb", {DeliveryKind::Street}},
      {"pobox", {DeliveryKind::PoBox}},
      {"rural", {DeliveryKind::RuralRoute}},
      {"highway", {DeliveryKind::HighwayContract}},
      {"military", {DeliveryKind::Military}},
      {"puertorico", {DeliveryKind::Street}},
      {"general", {DeliveryKind::GeneralDelivery}},
      {"firm", {DeliveryKind::Street, DeliveryKind::PoBox}},
      {"attention", {DeliveryKind::Street, DeliveryKind::PoBox}},
  };
  for (const AddressBlock& b : testkit::GenerateAddressBlocks(2000, 5)) {
    const testkit::DeliveryParts& p = b.expected;
    std::string text = " ";
    // Joining the lines lets a part be found whichever line it was printed on. The spaces at both
    // ends let the direct search for " #" and a number match at the end of the block too.
    for (const std::string& line : b.lines) text += line + " ";
    // Lines may print abbreviations with periods that the expected parts do not have; without
    // this, "ST." would not match "ST".
    std::erase(text, '.');
    EXPECT_TRUE(kindsOfForm.at(b.form).count(p.kind)) << b.form << ": " << text;
    for (const std::string& part :
         {p.primary, p.preDirectional, p.street, p.suffix, p.postDirectional, p.urbanization}) {
      if (!part.empty()) {
        EXPECT_TRUE(HasWord(text, part)) << part << " in" << text;
      }
    }
    EXPECT_FALSE(p.street.empty()) << text;
    // General delivery has no primary number, and a rural or highway route has none unless the
    // block prints a BOX. The comparison below works both ways: a number where none belongs fails
    // just like a missing one.
    const bool numberless =
        p.kind == DeliveryKind::GeneralDelivery ||
        ((p.kind == DeliveryKind::RuralRoute || p.kind == DeliveryKind::HighwayContract) && !HasWord(text, "BOX"));
    EXPECT_EQ(p.primary.empty(), numberless) << text;
    if (p.unitDesignator == "#") {
      // The sign may be printed against its number or apart from it, as "#5" or "# 5".
      EXPECT_TRUE(text.find(" #" + p.unitNumber + " ") != std::string::npos || HasWord(text, "# " + p.unitNumber))
          << text;
    } else if (!p.unitDesignator.empty()) {
      // A designator may stand without a number; then it is searched for alone, which avoids a
      // trailing space in the searched word.
      EXPECT_TRUE(HasWord(text, p.unitNumber.empty() ? p.unitDesignator : p.unitDesignator + " " + p.unitNumber))
          << text;
    }
    const bool unitForm = b.form == "unit" || b.form == "pmb" || b.form == "firm";
    // A unit block must have a designator and eight of the other forms must not. Firm and pmb
    // blocks may go either way, so they are left out.
    if (b.form == "unit" || !unitForm) {
      EXPECT_EQ(p.unitDesignator.empty(), !unitForm) << text;
    }
    EXPECT_EQ(!p.pmbNumber.empty(), b.form == "pmb") << text;
    if (!p.pmbNumber.empty()) {
      EXPECT_TRUE(HasWord(text, "PMB " + p.pmbNumber)) << text;
    }
  }
}

TEST(GenerateAddressBlocks, EveryRunOfElevenHoldsEachFormOnce) {
  const auto blocks = testkit::GenerateAddressBlocks(33, 1);
  for (std::size_t run = 0; run < 3; ++run) {
    std::set<std::string> forms;
    // Runs start at multiples of eleven, so run 1 is blocks 11 to 21. Eleven blocks with eleven
    // distinct forms leave no room for a repeat.
    for (std::size_t i = 0; i < 11; ++i) forms.insert(blocks[run * 11 + i].form);
    EXPECT_EQ(forms.size(), 11u) << run;
  }
}

TEST(GenerateAddressBlocks, UsesTheDictionarysWords) {
  const auto blocks = testkit::GenerateAddressBlocks(3000, 99);
  std::set<std::string> seen;
  for (const AddressBlock& b : blocks) {
    for (const std::string& line : b.lines) {
      std::size_t at = 0;
      while (at < line.size()) {
        // For the last word find returns npos, which min turns into the line's length; at then
        // moves past the end and the loop stops.
        const std::size_t end = std::min(line.find(' ', at), line.size());
        seen.insert(line.substr(at, end - at));
        at = end + 1;
      }
    }
  }
  // Spellings of suffixes (class bit 14), unit designators (15), directionals
  // (16) and spelled ordinals (22) of the dictionary, each class well covered.
  const testkit::CasStringTable dictionary = testkit::SampleDictionary();
  for (const int bit : {14, 15, 16, 22}) {
    std::set<std::string> used;
    for (const auto& entry : dictionary.semanticEntries) {
      // An entry counts for a class if it has that bit, unless it also has bit 21.
      if ((entry.classBits & (1u << bit)) == 0 || (entry.classBits & (1u << 21)) != 0) continue;
      for (const auto& form : entry.forms) {
        // The set holds each spelling once, however many entries of the class share it.
        if (seen.count(form.word)) used.insert(form.word);
      }
    }
    EXPECT_GE(used.size(), bit == 16 ? 16u : 10u) << "class bit " << bit;
  }
  for (const char* word : {"PMB", "RR", "HC", "UNIT", "PSC", "CALLE", "URB", "GENERAL", "ATTN", "C/O", "#"}) {
    EXPECT_TRUE(seen.count(word)) << word;
  }
  bool numberedOrdinal = false;
  for (const std::string& word : seen) {
    // The leading digit keeps out plain words with the same endings, such as the suffix ST or the
    // word NORTH.
    numberedOrdinal = numberedOrdinal || (word.size() > 2 && word[0] >= '1' && word[0] <= '9' &&
                                          (word.ends_with("ST") || word.ends_with("ND") || word.ends_with("TH")));
  }
  EXPECT_TRUE(numberedOrdinal);
}

}  // namespace
