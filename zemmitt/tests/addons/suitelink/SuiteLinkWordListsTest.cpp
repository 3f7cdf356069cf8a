// The SuiteLink word lists over written files: the trie's alphabet, noise
// words in any case, prefixes, normal forms sharing their value entries,
// the 31-character work copy, shared rows and the 16-bit node limit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "addons/suitelink/suitelink_engine.h"
#include "addons/suitelink/suitelink_modules.h"
#include "suitelink_test_data.h"

namespace zemmitt {
namespace {

// Fixture for the tests that go through files on disk. A list is loaded in three steps: the data
// set is written below the test's own temporary folder, the list's frame is pointed at the
// returned folder, and the list is opened. The trie tests need no files and use plain TEST.
class SlkWordListsTest : public ::testing::Test {
 protected:
  // The subfolder name is fixed, so writing a second set in one test replaces the first under the
  // same path.
  std::string Write(const testkit::SlkDataSet& set) { return testkit::WriteSlkFiles(dir_, "w", set); }
  testkit::TempDir dir_;
};

TEST(SlkTrieSymbolTest, DigitsLettersAndEverythingElse) {
  EXPECT_EQ(slk_trie_symbol('0'), 1);
  EXPECT_EQ(slk_trie_symbol('9'), 10);
  EXPECT_EQ(slk_trie_symbol('A'), 11);
  EXPECT_EQ(slk_trie_symbol('z'), 36);
  // Other characters share symbol 0, so "A&B", "A B" and "a-b" follow one path through the trie.
  // The terminating zero and a byte above 127, negative where char is signed, must land there too.
  // Digits take 1 to 10 and letters 11 to 36, as 'z' is 11 + 25.
  for (char c : {' ', '&', '-', '\t', '\0', static_cast<char>(0xC1)}) EXPECT_EQ(slk_trie_symbol(c), 0);
}

TEST_F(SlkWordListsTest, NoiseWordsMatchInAnyCaseAndSeparatorButNotByPrefix) {
  testkit::SlkDataSet set;
  set.noise = {"A&B", "THE", "COMPANY", "LONGWORD"};
  noise_list list;
  slk_module_set_path(&list.frame, SlkMember::kNoise, Write(set).c_str());
  ASSERT_TRUE(slk_noise_open(&list));
  const struct {
    const char* word;
    int noise;
  } cases[] = {{"A B", 1}, {"a-b", 1},    {"A&B", 1},     {"  the ", 1}, {"The", 1}, {"COMPAN", 0}, {"COMPANY", 1},
               {"COMPANYS", 0}, {"AB", 0}, {"LONG", 0}, {"", 0},       {"T", 0}};
  // "COMPAN" and "LONG" end on nodes that carry no mark, and "AB" lacks the separator symbol of "A
  // B". Blanks around "  the " are dropped before the lookup.
  for (const auto& c : cases) EXPECT_EQ(slk_is_noise(&list, c.word), c.noise) << c.word;
  // The loop ended on "T", which answers 0. This call sets the remembered answer to 1, so the null
  // word below cannot pass by repeating a 0.
  EXPECT_EQ(slk_is_noise(&list, "the"), 1);
  EXPECT_EQ(slk_is_noise(&list, nullptr), 1) << "a null word repeats the last answer";
  EXPECT_STREQ(list.work, "THE");
  slk_noise_close(&list);
  EXPECT_EQ(slk_is_noise(&list, "THE"), 0) << "a closed list has no rows";
}

TEST_F(SlkWordListsTest, LongWordsAreLookedUpByTheirFirst31Characters) {
  testkit::SlkDataSet set;
  set.noiseWidth = 40;
  set.noise = {std::string(31, 'K'), std::string(40, 'L')};
  noise_list list;
  slk_module_set_path(&list.frame, SlkMember::kNoise, Write(set).c_str());
  ASSERT_TRUE(slk_noise_open(&list));
  // Each record is the 40 columns of the word plus two more bytes.
  EXPECT_EQ(list.frame.record_length, 42u);
  // Forty Ks are cut to 31 and then equal the whole list word. Forty Ls cut to 31 stop nine nodes
  // short of the marked one, so even the exact list word is not found.
  EXPECT_EQ(slk_is_noise(&list, std::string(40, 'K').c_str()), 1);
  EXPECT_EQ(slk_is_noise(&list, std::string(40, 'L').c_str()), 0) << "the list word goes past 31";
  EXPECT_EQ(std::string(list.work), std::string(31, 'L'));
  slk_noise_close(&list);
}

TEST_F(SlkWordListsTest, NormalFormsShareTheirEntriesAndEmptyFormsStayEmpty) {
  testkit::SlkDataSet set;
  // CORPORATION is listed twice and the later form, INC, wins, while CORP still counts as a value.
  // "  LEAD" is stored with its blanks, but a looked-up word loses them first, so neither spelling
  // finds it.
  set.normals = {{"COMPANY", "CO"}, {"CORPORATION", "CORP"}, {"COMP", "CO"}, {"BLANK", ""},
                 {"CORPORATION", "INC"}, {"  LEAD", "X"}};
  normal_list list;
  slk_module_set_path(&list.frame, SlkMember::kNormal, Write(set).c_str());
  ASSERT_TRUE(slk_normal_open(&list));
  EXPECT_EQ(list.value_count, 5u) << "CO once; CORP, an empty form, INC, X";
  const struct {
    const char* word;
    const char* form;
  } cases[] = {{"company", "CO"}, {"Comp", "CO"}, {"CORPORATION", "INC"}, {"BLANK", ""},
               {"COMPANIES", nullptr}, {"CO", nullptr}, {"  LEAD", nullptr}, {"LEAD", nullptr}};
  for (const auto& c : cases) {
    // A null result means that the word is not in the list; an empty string means that it is
    // listed with an empty form. Callers must keep the two apart, as BLANK shows.
    const char* form = slk_normal_form(&list, 1, c.word);
    if (c.form == nullptr) {
      EXPECT_EQ(form, nullptr) << c.word;
    } else {
      ASSERT_NE(form, nullptr) << c.word;
      EXPECT_STREQ(form, c.form) << c.word;
    }
  }
  // The second argument chooses the answer for a listed word: 1 gives the form, 0 the trimmed
  // upper-case word itself, 2 an empty string.
  EXPECT_STREQ(slk_normal_form(&list, 0, " comp "), "COMP");
  EXPECT_STREQ(slk_normal_form(&list, 2, "COMP"), "");
  slk_normal_close(&list);
  EXPECT_EQ(slk_normal_form(&list, 1, "COMPANY"), nullptr);
}

TEST(SlkTrieTest, ChildlessRowsAreStoredOnce) {
  word_trie trie;
  // The length is 1 for "B", whose second character is the terminator, and 2 for the others.
  for (const char* word : {"AB", "AC", "AD", "B", "BE"}) ASSERT_TRUE(slk_trie_insert(&trie, word, 2 - (word[1] == 0), 1));
  // Nodes: root, A, AB, AC, AD, B, BE: inner rows root, A, B and one
  // childless row.
  EXPECT_EQ(trie.node_count, 6u);
  // The six nodes counted above are the ones below the root.
  EXPECT_EQ(trie.capacity, 1024u);
  slk_trie_share_rows(&trie);
  // AB, AC, AD and BE have no children and point at one common row, so seven rows shrink to four.
  EXPECT_EQ(trie.rows.size(), 4u * kSlkTrieSymbols);
  char work[kSlkWordSize];
  for (const char* word : {"AB", "AC", "AD", "B", "BE"}) EXPECT_EQ(slk_trie_lookup(&trie, word, work), 1) << word;
  // "A" is reached but not marked, "ABC" steps off the shared childless row, and "BB" and "C" have
  // no child to step to.
  for (const char* word : {"A", "ABC", "BB", "C"}) EXPECT_EQ(slk_trie_lookup(&trie, word, work), 0) << word;
}

TEST(SlkTrieTest, NodeNumbersStopAt65535) {
  word_trie trie;
  char word[8] = {};
  int inserted = 0;
  // Each word of six symbols, first three distinct, adds at least three nodes.
  for (int i = 0; i < 46656; ++i) {
    const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The counter is written in base 36 with its lowest digit first, so 37 gives "110XYZ". The
    // first two positions use up 36 + 1296 nodes, then each word costs four, and the limit is met
    // after about 16,000 words.
    word[0] = digits[i % 36];
    word[1] = digits[(i / 36) % 36];
    word[2] = digits[(i / 1296) % 36];
    std::memcpy(word + 3, "XYZ", 3);
    if (!slk_trie_insert(&trie, word, 6, 1)) break;
    ++inserted;
  }
  EXPECT_LE(trie.node_count, 65535u);
  // A refused word needs at most six new nodes, so the count must end within six of the limit.
  EXPECT_GT(trie.node_count, 65535u - 6);
  EXPECT_LT(inserted, 46656);
  EXPECT_EQ(trie.capacity, kSlkTrieMaxNodes);
  // Words already in the trie are still marked.
  EXPECT_TRUE(slk_trie_insert(&trie, "000XYZ", 6, 2));
  char work[kSlkWordSize];
  // "000XYZ" was the first word inserted, with the value 1. Its path exists, so the full trie
  // takes the second insert and the new value replaces the old.
  EXPECT_EQ(slk_trie_lookup(&trie, "000XYZ", work), 2);
}

TEST_F(SlkWordListsTest, ListNeedingMoreThan65535NodesFailsItsOpenWithStatus11) {
  testkit::SlkDataSet set;
  for (int i = 0; i < 4000; ++i) {
    char word[32];
    // Each word has 20 symbols: four digits and 16 letters. For 4000 words that makes 4 + 40 + 400
    // + 4000 nodes for the digits and 64,000 for the letters, 68,444 in all. For 3000 words it is
    // 51,333, which fits.
    std::snprintf(word, sizeof word, "%04dABCDEFGHIJKLMNOP", i);
    set.noise.push_back(word);
  }
  noise_list list;
  slk_module_set_path(&list.frame, SlkMember::kNoise, Write(set).c_str());
  EXPECT_FALSE(slk_noise_open(&list));
  EXPECT_EQ(list.frame.status, kEngineNoMemory);
  EXPECT_FALSE(slk_module_is_open(&list.frame));
  EXPECT_EQ(slk_is_noise(&list, "0001ABCDEFGHIJKLMNOP"), 0);
  // Three thousand of them fit.
  set.noise.resize(3000);
  // The same list object is opened again below, so a failed open has to leave it fit for another
  // try.
  slk_module_close(&list.frame);
  testkit::WriteSlkFiles(dir_, "w", set);
  EXPECT_TRUE(slk_noise_open(&list));
  EXPECT_EQ(slk_is_noise(&list, "2999abcdefghijklmnop"), 1);
  slk_noise_close(&list);
}

TEST_F(SlkWordListsTest, ChunksAreReadUntilTheRecordCount) {
  // More than one 65,535-byte chunk, with a final line shorter than a record.
  testkit::SlkDataSet set;
  for (int i = 0; i < 3500; ++i) set.normals.push_back({"W" + std::to_string(i), "N" + std::to_string(i % 10)});
  const std::string folder = Write(set);
  // The four extra bytes are too few for a record and must change neither the record count nor the
  // values.
  dir_.WriteFile("w/slknormal.lst", testkit::BuildSlkFiles(set).at("slknormal.lst") + "TAIL");
  normal_list list;
  slk_module_set_path(&list.frame, SlkMember::kNormal, folder.c_str());
  ASSERT_TRUE(slk_normal_open(&list));
  EXPECT_EQ(list.frame.record_count, 3500u);
  EXPECT_EQ(list.value_count, 10u);
  // This is the last full record, so it is found only if reading went on past the first chunk.
  EXPECT_STREQ(slk_normal_form(&list, 1, "W3499"), "N9");
  EXPECT_STREQ(slk_normal_form(&list, 1, "w0"), "N0");
  slk_normal_close(&list);
}

}  // namespace
}  // namespace zemmitt
