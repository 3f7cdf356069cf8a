/*
 * Tests the helpers that cut address text into words and words into parts, mostly against a sample
 * word table that a test loads before it asks. Class words such as suffixes, directionals and unit
 * designators are cut off run-together words, and the functions that do this shorten the caller's
 * string in place, which is why the tests set the text anew before a call. Since answers are
 * remembered per thread, two tests ask again after flooding that memory and after swapping the
 * table. The remaining tests cover digits and single characters, the search for the next word,
 * numbered roads and last-line components.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "SampleTable.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParseCandidate.h"
#include "parsing/WordSplitting.h"
#include "testing/fresh_word_table.h"

namespace {

using namespace AddressMatching::Parsing;
using sampletable::LoadSample;
using sampletable::Table;
namespace ids = testkit::sample_ids;

// Builds a token list from plain words, in the order given, with room reserved for all of them
// first.
CAvailableTokenList Tokens(std::initializer_list<const char*> words) {
  CAvailableTokenList list;
  list.Reserve(static_cast<int>(words.size()));
  for (const char* word : words) list.Append(std::make_shared<CParseToken>(word));
  return list;
}

TEST(WordSplittingTest, ClassWordsAreCutOffRunTogetherWords) {
  LoadSample();
  struct Case {
    const char* text;
    int type;
    const char* word;  // empty: nothing cut
    bool atFront;
    const char* remaining;
  };
  // When class words stand at both ends the front one wins: NMAINS loses its N and keeps the S. A
  // text that is nothing but a class word is reported as cut at the end, with an empty remainder.
  const Case cases[] = {
      {"MAINST", SplitClass::Suffix, "ST", false, "MAIN"},
      {"NMAIN", SplitClass::Directional, "N", true, "MAIN"},
      // A one-letter class word at the end, when none stands at the front.
      {"12N", SplitClass::Directional, "N", false, "12"},
      {"NMAINS", SplitClass::Directional, "N", true, "MAINS"},
      {"ST", SplitClass::Suffix, "ST", false, ""},
      {"N", SplitClass::Directional, "N", false, ""},
      {"ELMAVENUE", SplitClass::Suffix, "AVENUE", false, "ELM"},
      {"APT5", SplitClass::UnitDesignator, "APT", true, "5"},
      {"APTB", SplitClass::UnitDesignator, "APT", true, "B"},
      {"APTMAIN", SplitClass::UnitDesignator, "", false, "APTMAIN"},  // no value after the designator
      {"5STE", SplitClass::UnitDesignator, "STE", false, "5"},
      {"NWMAIN", SplitClass::Directional, "NW", true, "MAIN"},
      {"MAIN", SplitClass::Suffix, "", false, "MAIN"},
      {"MAINST", 3, "", false, "MAINST"},
      {"", SplitClass::Suffix, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    const CSplitWord split = SplitAtClassWord(Table(), text, c.type);
    EXPECT_EQ(split.token.GetText(), c.word);
    // Where nothing is cut, only the empty token and the untouched text are checked; the other
    // fields of the result are left out of the comparison.
    if (*c.word != '\0') {
      EXPECT_EQ(split.atFront, c.atFront);
      EXPECT_EQ(split.length, static_cast<int>(std::string(c.word).size()));
      EXPECT_EQ(split.remaining, c.remaining);
      EXPECT_TRUE(split.token.IsLookedUp());
    }
    // The text itself is shortened to the remainder, so MAINST becomes MAIN, and it stays whole
    // when nothing was cut.
    EXPECT_EQ(text, c.remaining);
  }
  std::string text = "MAINST";
  // The cut token carries the meaning of the word and not just its letters: ST gets the id of
  // STREET.
  EXPECT_EQ(SplitAtClassWord(Table(), text, SplitClass::Suffix).token.GetSemanticId(), ids::kStreet);
}

// Every word of each class, aliases too, is cut off a run-together word
// at its end ("7" + word) and at its front (word + "7"), and taken off its
// front: no class word is left unlooked-up.
TEST(WordSplittingTest, EveryClassWordOfTheTableIsCutOffAtEitherEnd) {
  LoadSample();
  const CSemanticStringTable& table = Table();
  struct Class {
    int type;
    std::int32_t (*id)(const CSemanticStringTable&, std::string_view);
  };
  // Each lookup returns -1 for a word outside its class. The lambdas capture nothing, which lets
  // them convert to the plain function pointer in the struct.
  const Class classes[] = {
      {SplitClass::Suffix, [](const CSemanticStringTable& t, std::string_view w) { return t.GetSuffixId(w); }},
      {SplitClass::UnitDesignator,
       [](const CSemanticStringTable& t, std::string_view w) { return t.GetUnitDesignatorId(w); }},
      {SplitClass::Directional,
       [](const CSemanticStringTable& t, std::string_view w) { return t.GetDirectionalId(w); }},
  };
  int words = 0;
  for (int i = 0; i < table.GetStringCount(); ++i) {
    // Table ids run without gaps from FirstTableId, so each index must give an entry.
    const CSemanticStringEntry* entry = table.GetEntryOfId(AddressMatching::DataFiles::NormStringIds::FirstTableId + i);
    ASSERT_NE(entry, nullptr);
    const std::string word(entry->Text());
    if (word.empty()) continue;
    for (const Class& c : classes) {
      // A word may belong to several classes and is then tried and counted once for each.
      if (c.id(table, word) == -1) continue;
      ++words;
      SCOPED_TRACE(word + " of class " + std::to_string(c.type));
      // A digit serves as the other part because a unit designator at the front is cut off only
      // before a value: APT5 splits and APTMAIN does not.
      std::string text = "7" + word;
      CSplitWord split = SplitAtClassWord(table, text, c.type);
      EXPECT_EQ(split.token.GetText(), word);
      EXPECT_FALSE(split.atFront);
      EXPECT_EQ(text, "7");
      // The call before has reduced the text to "7", so it has to be built again for each
      // question.
      text = word + "7";
      split = SplitAtClassWord(table, text, c.type);
      EXPECT_EQ(split.token.GetText(), word);
      EXPECT_TRUE(split.atFront);
      EXPECT_EQ(text, "7");
      text = word + "7";
      EXPECT_EQ(TakeLeadingClassWord(table, text, c.type).GetText(), word);
      EXPECT_EQ(text, "7");
    }
  }
  // Without this the test would pass on a table in which the loop found no class word at all.
  EXPECT_GT(words, 30);
}

TEST(WordSplittingTest, LeadingClassWords) {
  LoadSample();
  std::string text = "NORTHEASTMAIN";
  // The longest directional is taken: N and NORTH also begin this text, but neither may stop the
  // search early.
  EXPECT_EQ(TakeLeadingClassWord(Table(), text, SplitClass::Directional).GetText(), "NORTHEAST");
  EXPECT_EQ(text, "MAIN");
  text = "MAIN";
  // With no class word in front the token comes back empty and the text is left alone.
  EXPECT_EQ(TakeLeadingClassWord(Table(), text, SplitClass::Directional).GetText(), "");
  EXPECT_EQ(text, "MAIN");
}

// A distinct word of letters only for each number.
std::string FillerWord(int number) {
  std::string word = "QX";
  // Writes the number in base 26 with the lowest digit first: 0 gives QX, 26 gives QXAB and 27
  // gives QXBB. The last digit written is never A, because the highest digit of a number is not
  // zero, so no two numbers share a word.
  for (int n = number; n > 0; n /= 26) word += static_cast<char>('A' + n % 26);
  return word;
}

// The thread remembers splits, leading class words and word tokens for a few
// thousand words and then forgets them all: words asked before, while and
// after the memory fills and empties (many times over, so that words share
// slots) answer as the first time, and a word asked twice in a row answers
// the same from memory.
TEST(WordSplittingTest, RememberedWordsAnswerAsFreshOnesPastTheMemory) {
  LoadSample();
  struct Case {
    const char* text;
    int type;
    const char* word;
    const char* remaining;
  };
  const Case cases[] = {
      {"MAINST", SplitClass::Suffix, "ST", "MAIN"},
      {"NMAIN", SplitClass::Directional, "N", "MAIN"},
      {"ELMAVENUE", SplitClass::Suffix, "AVENUE", "ELM"},
      {"NWMAIN", SplitClass::Directional, "NW", "MAIN"},
      {"MAIN", SplitClass::Suffix, "", "MAIN"},
      {"NORTHEASTMAIN", SplitClass::Directional, "NORTHEAST", "MAIN"},
  };
  // Puts questions with known answers. It runs before the flood and after each round of it, so a
  // wrong answer that is merely repeated faithfully shows here, which the comparisons in the flood
  // cannot tell.
  const auto check = [&cases] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      for (int ask = 0; ask < 2; ++ask) {
        std::string text = c.text;
        EXPECT_EQ(SplitAtClassWord(Table(), text, c.type).token.GetText(), c.word);
        EXPECT_EQ(text, c.remaining);
        text = c.text;
        const CParseToken leading = TakeLeadingClassWord(Table(), text, c.type);
        // The cases name the word cut from either end, but TakeLeadingClassWord looks only at the
        // front: for MAINST it must find nothing, although the split gives ST.
        const bool atFront = std::string_view(c.text).starts_with(c.word) && *c.word != '\0';
        EXPECT_EQ(leading.GetText(), atFront ? c.word : "");
        // MakeToken may answer from memory, so its token is compared with one constructed directly
        // from the text.
        EXPECT_TRUE(MakeToken(c.text).IsEqual(CParseToken(c.text)));
      }
    }
  };
  check();
  // Differences are counted and checked once at the end, so a failure gives one message instead of
  // thousands.
  int differing = 0;
  for (int round = 0; round < 2; ++round) {
    for (int n = 0; n < 10000; ++n) {
      const std::string word = FillerWord(n);
      std::string first = word;
      std::string second = word;
      // The second call follows at once with the same word, so the pair compares a first answer
      // with its repetition. Both the returned split and the shortened text have to agree.
      const CSplitWord a = SplitAtClassWord(Table(), first, SplitClass::Suffix);
      const CSplitWord b = SplitAtClassWord(Table(), second, SplitClass::Suffix);
      if (first != second || a.token.GetText() != b.token.GetText() || a.remaining != b.remaining) ++differing;
      first = word;
      second = word;
      // Both calls are finished before the texts are compared, because || evaluates its left side
      // first; the comparison therefore sees the shortened texts.
      if (!TakeLeadingClassWord(Table(), first, SplitClass::Directional)
               .IsEqual(TakeLeadingClassWord(Table(), second, SplitClass::Directional)) ||
          first != second) {
        ++differing;
      }
      if (!MakeToken(word).IsEqual(CParseToken(word))) ++differing;
    }
    check();
  }
  EXPECT_EQ(differing, 0);
}

// What a thread remembers of words belongs to the table it learnt them from:
// once the library unloads and a table in which STREET is no suffix is
// published, words split, lose leading class words and classify as that
// table says, and again as the first one says when it is back.
TEST(WordSplittingTest, AnotherPublishedTableIsNotAnsweredFromTheOldOnesMemory) {
  testkit::AddressCas noStreetSuffix = testkit::SampleAddressCas();
  // Both bits are cleared, so that the entry neither is nor may be a suffix. ST goes by the entry
  // of STREET, so the answers for ST change with it.
  noStreetSuffix.strings.semanticEntries.at(ids::kStreet).classBits &=
      ~((1u << WordClass::Suffix) | (1u << WordClass::MayBeSuffix));
  struct Answers {
    std::string splitWord, splitRest, leadingWord, leadingRest;
    bool tokenIsSuffix;
  };
  // Asks the same three things whatever table is loaded: a split at the end, a word taken off the
  // front, and the classes of a token.
  const auto ask = [] {
    Answers a;
    std::string text = "MAINST";
    a.splitWord = SplitAtClassWord(Table(), text, SplitClass::Suffix).token.GetText();
    a.splitRest = text;
    text = "STMAIN";
    a.leadingWord = TakeLeadingClassWord(Table(), text, SplitClass::Suffix).GetText();
    a.leadingRest = text;
    const CParseToken token = MakeToken("ST");
    EXPECT_TRUE(token.IsEqual(CParseToken("ST")));
    a.tokenIsSuffix = token.HasClassBit(WordClass::Suffix);
    return a;
  };
  const auto expect = [&ask](const Answers& want) {
    for (int round = 0; round < 2; ++round) {  // the second round answers from memory
      const Answers got = ask();
      EXPECT_EQ(got.splitWord, want.splitWord);
      EXPECT_EQ(got.splitRest, want.splitRest);
      EXPECT_EQ(got.leadingWord, want.leadingWord);
      EXPECT_EQ(got.leadingRest, want.leadingRest);
      EXPECT_EQ(got.tokenIsSuffix, want.tokenIsSuffix);
    }
  };
  const Answers withSuffix{"ST", "MAIN", "ST", "MAIN", true};
  const Answers withoutSuffix{"", "MAINST", "", "STMAIN", false};
  // The changed table stands between two equal ones, so answers remembered from either kind would
  // show under the other.
  const testkit::AddressCas tables[] = {testkit::SampleAddressCas(), noStreetSuffix, testkit::SampleAddressCas()};
  for (const testkit::AddressCas& cas : tables) {
    SCOPED_TRACE(&cas - tables);
    testkit::DropWordTable();  // what the library's unload does
    LoadSample(cas);
    // The tables are told apart by address, and only the middle one expects ST to be an ordinary
    // word.
    expect(&cas == &tables[1] ? withoutSuffix : withSuffix);
  }
}

TEST(WordSplittingTest, DigitsAndCharacters) {
  std::string text = "123B";
  // The flag chooses the end: true takes the digits in front, false those at the back. The digits
  // must touch that end, so 123B gives nothing from the back.
  EXPECT_EQ(TakeDigits(text, true), "123");
  EXPECT_EQ(text, "B");
  text = "123B";
  EXPECT_EQ(TakeDigits(text, false), "");
  EXPECT_EQ(text, "123B");
  text = "B12";
  EXPECT_EQ(TakeDigits(text, false), "12");
  EXPECT_EQ(text, "B");
  text = "42";
  EXPECT_EQ(TakeDigits(text, false), "42");
  EXPECT_EQ(text, "");

  text = "A-1 #b.";
  // Blanks go as well as punctuation, and the case of the letters is kept.
  StripNonAlphanumerics(text);
  EXPECT_EQ(text, "A1b");
  EXPECT_TRUE(HasPunctuation("A-1"));
  // A slash does not count as punctuation here, so a fraction passes.
  EXPECT_FALSE(HasPunctuation("1/2"));
  EXPECT_TRUE(IsListSeparator('#') && IsListSeparator(',') && IsListSeparator(';'));
  EXPECT_FALSE(IsListSeparator('-'));
  EXPECT_TRUE(IsVowel('y') && IsVowel('E'));
  EXPECT_FALSE(IsVowel('B'));
  for (const char* word : {"ST", "BLVD", "BLDG", "A"}) EXPECT_TRUE(LooksAbbreviated(word)) << word;
  // PKWY is not taken for an abbreviation although ST and BLVD are; its Y counts as a vowel, as
  // checked above. The single letter A is accepted in spite of being a vowel.
  for (const char* word : {"MAIN", "STREET", "AVE", "PKWY"}) EXPECT_FALSE(LooksAbbreviated(word)) << word;
  EXPECT_TRUE(DequeContains({1, 5, 9}, 5));
  EXPECT_FALSE(DequeContains({}, 5));
}

bool IsComma(char c) { return c == ','; }

// The same tests through pointers the word search does not know, so that it
// takes its general path.
bool AnyListSeparator(char c) { return IsListSeparator(c); }
bool AnyPunctuationExceptSlash(char c) { return IsPunctuationExceptSlash(c); }

// Collects the words of a text one after another. The search starts at the given position and
// would find the same word again, so the position is moved past each word. When no word is left
// the search sets it to -1, which is checked at the end.
std::vector<std::string> Words(std::string_view text, bool (*isDelimiter)(char)) {
  std::vector<std::string> words;
  int position = 0;
  int length = 0;
  while (NextWordSpan(text, isDelimiter, position, length, false)) {
    words.emplace_back(text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length)));
    position += length;
  }
  EXPECT_EQ(position, -1) << text;
  return words;
}

struct WordSpanCase {
  const char* text;
  std::vector<std::string> atListSeparators;
  std::vector<std::string> atPunctuation;
};

TEST(WordSplittingTest, WordsEndAtBlanksAndDelimiters) {
  // Blanks of every kind separate words and vanish, while each delimiter is a word of its own with
  // one character: APT#12 gives three words. The slash never splits 1/2, and bytes outside ASCII
  // stay inside their word.
  const std::vector<WordSpanCase> cases = {
      {"", {}, {}},
      {" \t\r\n\v\f ", {}, {}},
      {"12 MAIN ST", {"12", "MAIN", "ST"}, {"12", "MAIN", "ST"}},
      {"  #4,A;B  ", {"#", "4", ",", "A", ";", "B"}, {"#", "4", ",", "A", ";", "B"}},
      {"##,;", {"#", "#", ",", ";"}, {"#", "#", ",", ";"}},
      {"APT#12", {"APT", "#", "12"}, {"APT", "#", "12"}},
      {"1/2 O'NEIL-RD.", {"1/2", "O'NEIL-RD."}, {"1/2", "O", "'", "NEIL", "-", "RD", "."}},
      {"(233)\tELM", {"(233)", "ELM"}, {"(", "233", ")", "ELM"}},
      {"caf\xC3\xA9\x7F~x", {"caf\xC3\xA9\x7F~x"}, {"caf\xC3\xA9\x7F", "~", "x"}},
  };
  for (const WordSpanCase& c : cases) {
    EXPECT_EQ(Words(c.text, IsListSeparator), c.atListSeparators) << c.text;
    // The known function and its wrapper decide alike, so both paths of the search must give the
    // same words.
    EXPECT_EQ(Words(c.text, AnyListSeparator), c.atListSeparators) << c.text;
    EXPECT_EQ(Words(c.text, IsPunctuationExceptSlash), c.atPunctuation) << c.text;
    EXPECT_EQ(Words(c.text, AnyPunctuationExceptSlash), c.atPunctuation) << c.text;
  }
}

TEST(WordSplittingTest, NextWord) {
  int position = 0;
  int length = 0;
  // With the last argument true the word ends where its leading digits end, so 12B gives 12; with
  // false it runs on to the blank.
  EXPECT_TRUE(NextWordSpan("12B MAIN", nullptr, position, length, true));
  EXPECT_EQ(position, 0);
  EXPECT_EQ(length, 2);
  position = 0;
  EXPECT_TRUE(NextWordSpan("12B MAIN", nullptr, position, length, false));
  EXPECT_EQ(length, 3);
  // Position 3 is the blank, and the search moves on to the word at 4.
  position = 3;
  EXPECT_TRUE(NextWordSpan("12B MAIN", nullptr, position, length, false));
  EXPECT_EQ(position, 4);
  EXPECT_EQ(length, 4);
  position = 0;
  EXPECT_TRUE(NextWordSpan(",MAIN", IsComma, position, length, false));
  EXPECT_EQ(length, 1);
  position = 1;
  EXPECT_TRUE(NextWordSpan("OAK,MAIN", IsComma, position, length, false));
  EXPECT_EQ(length, 2);  // ends before the delimiter
  // A negative position is taken as the start of the text.
  position = -3;
  EXPECT_TRUE(NextWordSpan("  A", nullptr, position, length, false));
  EXPECT_EQ(position, 2);
  // Position 8 is the length of the text, so nothing is left. The length was 1 from the call
  // before and must be reset to 0.
  position = 8;
  EXPECT_FALSE(NextWordSpan("12B MAIN", nullptr, position, length, true));
  EXPECT_EQ(position, -1);
  EXPECT_EQ(length, 0);
  position = 0;
  EXPECT_FALSE(NextWordSpan("   ", nullptr, position, length, true));
  EXPECT_EQ(position, -1);
}

TEST(WordSplittingTest, NumberedRoadTails) {
  LoadSample();
  struct Case {
    std::initializer_list<const char*> words;
    int position;
    bool result;
  };
  // The position is the index of the last token to consider, counted from 0. A position past the
  // end means the last token, so 99 answers like 2 for the same three words, while a negative one
  // gives false.
  const Case cases[] = {
      {{"COUNTY", "RD", "5"}, 2, true},   // a road word after COUNTY
      {{"COUNTY", "5"}, 1, true},         // COUNTY itself
      {{"N", "HWY", "12"}, 2, true},      // a directional at position 1
      {{"1ST", "2", "RD"}, 2, true},      // short words without an ordinal at 1
      {{"A", "2ND", "RD"}, 2, false},     // short words with an ordinal at 1
      {{"7", "ROAD"}, 1, true},           // a short word at position 0
      {{"ELM", "ROAD"}, 1, false},
      {{"MAIN", "ST", "5"}, 2, false},    // ST is not a road word
      {{"HWY", "12"}, 1, false},          // nothing before the road word
      {{"MAIN", "5", "6"}, 2, false},     // only one number allowed
      {{"5", "ST", "6"}, 2, false},       // and only before any suffix
      {{"MAIN", "OAK"}, 1, false},
      {{"COUNTY", "RD", "5"}, 99, true},  // from the last token
      {{"COUNTY", "RD", "5"}, -1, false},
  };
  for (const Case& c : cases) {
    const CAvailableTokenList tokens = Tokens(c.words);
    EXPECT_EQ(IsNumberedRoadTail(&tokens, c.position), c.result) << tokens.JoinInputTexts(' ') << " @" << c.position;
  }
  EXPECT_FALSE(IsNumberedRoadTail(nullptr, 0));
}

TEST(WordSplittingTest, LastLineComponents) {
  const CLastLineComponent made = MakeLastLineComponent(3);
  // A fresh component takes only its line from the argument; its kind is fixed and its text is
  // empty.
  EXPECT_EQ(made.kind, 20);
  EXPECT_EQ(made.text, "");
  EXPECT_EQ(made.line, 3);
  const std::vector<CLastLineComponent> all = {{17, "SPRINGFIELD", 2}, {18, "IL", 3}, {19, "62701", 3}};
  std::vector<CLastLineComponent> out = {{12, "URB", 1}};
  CollectLastLineComponents(3, all, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1], all[1]);
  EXPECT_EQ(out[2], all[2]);
}

}  // namespace
