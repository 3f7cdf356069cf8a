// The street matcher's tests of single scanned words: designator class bits,
// the second designator word and the words BOX, FLOOR and BLD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixtures.h"
#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"

namespace {

using tarnwicktest::ScannedInput;

// The first word of the first line whose text is text, with the given
// codes as its lexicon entries (appended to lexicon).
WordAlternative RecognisedWord(const ScannedInput& input, const std::string& text, LexiconEntryList& lexicon,
                               const std::vector<LexiconCode>& codes) {
  const auto& group = input.table->groups[0];
  for (int i = 0; i < group.wordCount; ++i) {
    // The entries are attached to a copy, so the word in the scanned table stays as it was and the
    // caller must use the returned one.
    WordAlternative word = group.words[i];
    if (input.table->AlternativeText(&group.words[i]) != text) continue;
    // The count is read before anything is appended, so the new entries lie in one run that starts
    // at lexiconFirst.
    word.lexiconFirst = lexicon.count;
    word.lexiconCount = static_cast<int>(codes.size());
    for (const auto& code : codes) lexicon.Append(LexiconEntry{}, code);
    return word;
  }
  std::string seen;
  for (int i = 0; i < group.wordCount; ++i) seen += "[" + input.table->AlternativeText(&group.words[i]) + "]";
  ADD_FAILURE() << "no word " << text << " among " << seen;
  // ADD_FAILURE does not end the test, so the caller goes on with an empty word after a text that
  // was not found.
  return {};
}

// The matcher keeps company with pointers to the other members, which is why it is declared last:
// members are built in order of declaration. The remaining collaborators are null, so only tests
// of single words that do without them can use this setup.
struct RecognitionSetup {
  explicit RecognitionSetup(const std::string& line)
      : input({line}),
        matcher(nullptr, nullptr, input.table.get(), &lexicon, nullptr, nullptr, &workspace, nullptr, nullptr) {}
  ScannedInput input;
  LexiconEntryList lexicon;
  BinaryMatchWorkspace workspace;
  StreetCandidateMatcher matcher;
};

// Each word is put to all three tests, and at most one may accept it. BOX is known by its text
// alone, even with an unread middle letter, while FLOOR also needs an entry of class 10 and value
// 1, and BLD one of class 2 and subclass 4.
TEST(StreetWordRecognitionTest, BoxFloorAndBuildingWords) {
  const LexiconCode unitBuilding{2, 4, 1};
  const struct {
    const char* name;
    std::string line, word;
    std::vector<LexiconCode> codes;
    bool box, floor, building;
  } cases[] = {
      {"BOX", "PO BOX 12", "BOX", {}, true, false, false},
      {"BOX with an unrecognised middle", "PO B*X 12", "B?X", {}, true, false, false},
      {"FOX is no box", "12 FOX RD", "FOX", {}, false, false, false},
      {"BOXX is no box", "12 BOXX RD", "BOXX", {}, false, false, false},
      {"FLOOR of value 1", "FLOOR 2", "FLOOR", {{10, 'N', 1}}, false, true, false},
      {"FLOOR without entries", "FLOOR 2", "FLOOR", {}, false, false, false},
      {"FLOOR of another value", "FLOOR 2", "FLOOR", {{10, 'N', 2}}, false, false, false},
      {"FLOOD", "FLOOD 2", "FLOOD", {{10, 'N', 1}}, false, false, false},
      {"BLD", "BLD 4", "BLD", {unitBuilding}, false, false, true},
      {"BLDG", "BLDG 4", "BLDG", {unitBuilding}, false, false, false},
      {"BLD of another subclass", "BLD 4", "BLD", {{2, 5, 1}}, false, false, false},
      {"BLD as a level word", "BLD 4", "BLD", {{10, 4, 1}}, false, false, false},
  };
  for (const auto& c : cases) {
    RecognitionSetup setup(c.line);
    const WordAlternative word = RecognisedWord(setup.input, c.word, setup.lexicon, c.codes);
    EXPECT_EQ(setup.matcher.IsBoxWord(word), c.box) << c.name;
    EXPECT_EQ(setup.matcher.IsFloorWord(word), c.floor) << c.name;
    EXPECT_EQ(setup.matcher.IsBuildingDesignator(word), c.building) << c.name;
  }
}

// A class 2 entry gives 128 and a class 10 entry 64, and 128 wins when both occur. The noted code
// joins these bits with the value of the first designator entry, whichever class that has: entries
// of value 3 (level) and 7 (unit) give 128 | 3 = 131, not 135.
TEST(StreetWordRecognitionTest, DesignatorBitsAndSecondDesignatorWord) {
  const struct {
    const char* name;
    std::vector<LexiconCode> codes;
    int bits, secondCode;
    bool noted;
  } cases[] = {
      {"unit word", {{2, 'N', 5}}, 128, 128 | 5, true},
      {"level word", {{10, 'N', 3}}, 64, 64 | 3, true},
      {"unit and level entries: unit bits", {{10, 'N', 3}, {2, 'N', 7}}, 128, 128 | 3, true},
      {"first designator entry after another class", {{0, 'N', 9}, {10, 'N', 6}}, 64, 64 | 6, true},
      {"no designator entry", {{0, 'N', 9}}, 0, 77, false},
      {"no entries", {}, 0, 77, false},
  };
  for (const auto& c : cases) {
    RecognitionSetup setup("APT 4");
    // The values 77 and -5 are planted to show that a word without a designator entry leaves both
    // fields untouched.
    setup.workspace.secondDesignatorCode = 77;
    setup.workspace.secondDesignatorPosition = -5;
    const WordAlternative word = RecognisedWord(setup.input, "APT", setup.lexicon, c.codes);
    EXPECT_EQ(setup.matcher.DesignatorClassBits(word), c.bits) << c.name;
    setup.matcher.NoteDesignatorWord(word);
    EXPECT_EQ(setup.workspace.secondDesignatorCode, c.secondCode) << c.name;
    EXPECT_EQ(setup.workspace.secondDesignatorPosition, c.noted ? word.first : -5) << c.name;
  }
}

}  // namespace
