// The word-list files under data/: their form, as the map's lookups need it
// (upper case, no period, the alphabet of each list), their order and
// uniqueness, the entries that other parts of the vocabulary rely on, and
// the compiled arrays, which must hold the files line for line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "nameparsing/NameWordLists.h"
#include "platform/ascii.h"

namespace {

using namespace NameParsingModule;

// Empty lines are dropped, so a blank last line does not count as an entry, and callers may take
// front() of each entry. A file that cannot be opened gives an empty vector, not an error; the
// size checks in the tests are what notice it.
std::vector<std::string> ReadListFile(const std::string& name) {
  std::ifstream in(std::string(NAME_LIST_DATA_DIR) + "/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Copies the compiled entries into strings, so that one EXPECT_EQ against the file compares
// length, order and text together.
std::vector<std::string> Compiled(NameWordList list) { return {list.begin(), list.end()}; }

// The letters of an entry: hyphens, apostrophes and blanks do not count.
std::string SortLetters(const std::string& entry) {
  std::string letters;
  for (char c : entry) {
    if (c != '-' && c != '\'' && c != ' ') letters += c;
  }
  return letters;
}

// What one first-name file must look like. withApostrophe and withBlank are complete lists in file
// order, so a new entry with such a character has to be added here as well.
struct FirstNameListCase {
  const char* file;
  NameWordList compiled;
  std::size_t minLength;
  std::size_t maxLength;
  // The number of entries that hold a hyphen, not of the hyphens themselves.
  int hyphenated;
  std::vector<std::string> withApostrophe;
  std::vector<std::string> withBlank;
  std::vector<std::string> head;  // the first entries in stored order
  std::vector<std::string> tail;  // the last entries in stored order
  std::vector<std::string> named;
};

// One table drives both the form test and the test across lists, so a list added here is covered
// by both.
std::vector<FirstNameListCase> FirstNameListCases() {
  return {
      {"male_first_names.txt", MaleFirstNameList, 1, 15, 12, {"L'AARON"}, {},
       {"AAMIR", "AAREN", "AARSHON", "AB", "ABBA"}, {"ZORN", "ZUBIN", "ZURIEL", "ZURL", "ZVI"},
       {"Q", "JEAN-BAPTISTE", "KARL-HEINZ", "PIERRE-FRANCOIS", "COURT", "CHIEF", "DE", "DEACON", "DEL", "EDD", "JR",
        "JUNIOR", "LOS", "MAC", "MINISTER", "PASTOR", "PRES", "VAN"}},
      {"female_first_names.txt", FemaleFirstNameList, 2, 14, 24, {}, {"XIU MEI"},
       {"AALIYAH", "AARTI", "AASTA", "ABAGAIL", "ABBEY"}, {"ZULEMA", "ZULM", "ZULMA", "ZUZANA", "ZYA"},
       {"ANNA-MARIE", "MARY-LOUISE", "OK-HEE", "CREEK", "DI", "FLORIDA", "GEORGIA", "LA", "MARYLAND", "MISSOURI",
        "NEVADA"}},
      {"neutral_first_names.txt", NeutralFirstNameList, 2, 10, 0, {}, {},
       {"AARON", "ADDISON", "ADRIAN"}, {"YU", "YURI", "ZAKI"},
       {"BABY", "INFANT", "NUMBERS", "UNKNOWN", "MONTANA"}},
  };
}

TEST(NameWordListsTest, FirstNameListsHaveTheirFormOrderAndNamedEntries) {
  for (const FirstNameListCase& list : FirstNameListCases()) {
    SCOPED_TRACE(list.file);
    const std::vector<std::string> entries = ReadListFile(list.file);
    // Must stop the test when it fails: the std::equal calls below read as many entries as head
    // and tail hold, up to five, without looking for the end of entries.
    ASSERT_GT(entries.size(), 10u);
    EXPECT_EQ(Compiled(list.compiled), entries);
    int hyphenated = 0;
    std::vector<std::string> apostrophes, blanks;
    for (const std::string& entry : entries) {
      EXPECT_GE(entry.size(), list.minLength) << entry;
      EXPECT_LE(entry.size(), list.maxLength) << entry;
      // The loop below would also admit a hyphen, an apostrophe or a blank in first place; this
      // line rules that out.
      EXPECT_TRUE(platform::ascii::IsUpper(entry.front())) << entry;
      for (char c : entry) {
        EXPECT_TRUE(platform::ascii::IsUpper(c) || c == '-' || c == '\'' || c == ' ') << entry;
      }
      if (entry.find('-') != std::string::npos) ++hyphenated;
      if (entry.find('\'') != std::string::npos) apostrophes.push_back(entry);
      if (entry.find(' ') != std::string::npos) blanks.push_back(entry);
    }
    EXPECT_EQ(hyphenated, list.hyphenated);
    EXPECT_EQ(apostrophes, list.withApostrophe);
    EXPECT_EQ(blanks, list.withBlank);
    // Strictly less on the letters alone, so a repeated entry fails too, and so would two
    // spellings that differ in the hyphen. JEAN-BAPTISTE is compared as JEANBAPTISTE; by raw
    // characters its hyphen would sort before every letter.
    for (std::size_t i = 1; i < entries.size(); ++i) {
      EXPECT_LT(SortLetters(entries[i - 1]), SortLetters(entries[i])) << entries[i - 1] << " before " << entries[i];
    }
    EXPECT_TRUE(std::equal(list.head.begin(), list.head.end(), entries.begin()));
    // Compared backwards from the last entry, so the length of the file does not matter.
    EXPECT_TRUE(std::equal(list.tail.rbegin(), list.tail.rend(), entries.rbegin()));
    const std::set<std::string> present(entries.begin(), entries.end());
    for (const std::string& name : list.named) EXPECT_EQ(present.count(name), 1u) << name;
  }
}

TEST(NameWordListsTest, NoFirstNameBelongsToTwoLists) {
  std::map<std::string, std::string> owner;
  for (const FirstNameListCase& list : FirstNameListCases()) {
    for (const std::string& entry : ReadListFile(list.file)) {
      // emplace keeps the first owner when the name is already there, so the message can name the
      // earlier file. A name twice in one file fails here as well, with the same file named twice.
      const auto [at, inserted] = owner.emplace(entry, list.file);
      EXPECT_TRUE(inserted) << entry << " is in " << at->second << " and " << list.file;
    }
  }
}

TEST(NameWordListsTest, NeutralListHasItsEntries) {
  // An exact total: adding or removing a neutral name means changing this number too.
  EXPECT_EQ(ReadListFile("neutral_first_names.txt").size(), 488u);
}

TEST(NameWordListsTest, BusinessWordsAreDistinctWithTheirClassCounts) {
  // Each entry is a class digit followed directly by the word: 5THE is THE in class 5.
  const std::vector<std::string> entries = ReadListFile("business_words.txt");
  EXPECT_EQ(Compiled(BusinessWordList), entries);
  ASSERT_EQ(entries.size(), 884u);
  std::map<int, int> perClass;
  std::set<std::string> words;
  for (const std::string& entry : entries) {
    // One digit and at least two letters; an entry too short ends the test before it is cut up.
    ASSERT_GE(entry.size(), 3u) << entry;
    ASSERT_TRUE(platform::ascii::IsDigit(entry.front())) << entry;
    const std::string word = entry.substr(1);
    EXPECT_LE(word.size(), 18u) << entry;
    EXPECT_TRUE(std::all_of(word.begin(), word.end(), platform::ascii::IsUpper)) << entry;
    // Uniqueness is by the word without its digit, so one word cannot stand in two classes.
    EXPECT_TRUE(words.insert(word).second) << "twice: " << word;
    ++perClass[entry.front() - '0'];
  }
  // The counts add up to the 884 entries asserted above. Since whole maps are compared, an entry
  // with the digit 9 would fail as an extra key.
  const std::map<int, int> expected = {{0, 359}, {1, 171}, {2, 78}, {3, 45}, {4, 85},
                                       {5, 86},  {6, 52},  {7, 7},  {8, 1}};
  EXPECT_EQ(perClass, expected);
  for (const char* entry : {"5THE", "8BEST", "7FAMILY", "6COURT", "2MONTANA", "0CERTIFIED", "2EXECUTIVE"}) {
    EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry;
  }
}

}  // namespace
