/*
 * Checks the path of an address line from raw text to a list of classed words and back to text.
 * normalize_line cleans the text, tokenize_line cuts it into a fixed array of slots, and
 * classify_words then gives the words their classes and standard forms. The remaining functions
 * read that array or empty it by marking slots as consumed, without shifting the others. The line
 * kind is kept in standardize_lists(), not passed as an argument, so it has to be set before a
 * line is cut; it and the Puerto Rico switch outlive a single test.
 */
#include "rules/token_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standardize_test_support.h"

namespace {

using standardize_test::Cut;
using standardize_test::Describe;
using namespace zemmitt;

// In the expected words, class 9 stands on words that begin with a digit and class 8 on the
// others. Closed is 0 where a word was cut off without a separator that counts on that line kind,
// as 123 in 123A.
struct CutCase {
  const char* line;
  int line_kind;
  const char* words;  // text/class/closed of each word
};

TEST(TokenizeLine, CutsWordsByTheClassesOfTheLineKind) {
  const std::string fifty(50, 'A');
  const CutCase cases[] = {
      {"123A MAIN ST", 1, "123/9/0 A/8/1 MAIN/8/1 ST/8/1"},
      {"12 1/2 OAK", 1, "12/9/1 1/2/9/1 OAK/8/1"},
      {"121/2 OAK", 1, "121/2/9/1 OAK/8/1"},
      {"12 3/2 OAK", 1, "12/9/1 3/9/1 2/9/1 OAK/8/1"},
      {"12 0/2 OAK", 1, "12/9/1 0/9/1 2/9/1 OAK/8/1"},
      {"C/O JOHN", 1, ""},
      {"50% OFF", 1, "50/9/1"},
      {"O'BRIEN ST", 1, "OBRIEN/8/1 ST/8/1"},
      {"12-14 MAIN", 1, "12-14/9/1 MAIN/8/1"},
      {"MAIN- ST", 1, "MAIN/8/1 ST/8/1"},
      {"ST. JAMES", 1, "ST/8/1 JAMES/8/1"},
      {"1.5 MI", 1, "1.5/9/1 MI/8/1"},
      {"APT#5", 1, "APT/8/1 #/8/0 5/9/1"},
      {"A&B", 1, "A/8/1 &/8/0 B/8/1"},
      {"  MAIN  ", 1, "MAIN/8/1"},
      {"APT 5-B", 2, "APT/8/1 5/9/0 B/8/1"},
      {"APT 1/2", 2, "APT/8/1 1/2/9/1"},
      {"50% OFF", 2, "50/9/0 OFF/8/1"},
      {"#5", 4, "#/8/0 5/9/1"},
      {"NORTH.WING", 2, "NORTH/8/0 WING/8/1"},
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(Describe(Cut(c.line, c.line_kind)), c.words) << c.line << " on line kind " << c.line_kind;
  }
}

TEST(TokenizeLine, SplitsARunOfMoreThanFiftyCharactersIntoGluedWords) {
  // A word holds at most 50 characters, so 60 letters become 50 and 10. The '0' in closed records
  // that the first piece runs on into the second.
  const auto words = Cut(std::string(60, 'A'), 1);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(std::string(words[0].text), std::string(50, 'A'));
  EXPECT_EQ(words[0].closed, '0');
  EXPECT_EQ(std::string(words[1].text), std::string(10, 'A'));
  EXPECT_EQ(words[1].closed, '1');
}

TEST(TokenizeLine, StopsWhenFifteenSlotsAreFull) {
  // The line has 18 words for 15 slots: O takes the last one, and P, Q and R are dropped without
  // disturbing the words before them.
  const auto words = Cut("A B C D E F G H I J K L M N O P Q R", 1);
  ASSERT_EQ(words.size(), 15u);
  EXPECT_STREQ(words[14].text, "O");
}

TEST(TokenizeLine, KeepsOriginalTextOnlyForWordsClosedByASeparatorOrTheEnd) {
  // 12 ends where the digits turn into a letter, not at a separator, so its orig stays empty; A
  // ends at the blank and MAIN at the end of the line.
  const auto words = Cut("12A MAIN", 1);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_STREQ(words[0].orig, "");
  EXPECT_STREQ(words[1].orig, "A");
  EXPECT_STREQ(words[2].orig, "MAIN");
}

// Texts of the re-standardization reach the tokenizer without cleaning:
// bytes 128-255 take the class of their low 7 bits.
TEST(TokenizeLine, ClassifiesBytesAbove127ByTheirLowSevenBits) {
  // The high bytes are added as single characters because "\xA01" in one literal would be read as
  // one longer hex escape. 0xAF has the low 7 bits of 0x2F, the slash, so 1 and 2 join into the
  // fraction 1/2.
  const std::string line = std::string("APT") + '\xA0' + "1" + '\xAF' + "2";  // 0xA0 blank, 0xAF '/'
  EXPECT_EQ(Describe(Cut(line, 2)), "APT/8/1 1/2/9/1");
  const std::string line1 = std::string("MAIN") + '\xA1' + "ST";  // 0xA1 '!' separates on line 1
  EXPECT_EQ(Describe(Cut(line1, 1)), "MAIN/8/1 ST/8/1");
}

TEST(NormalizeLine, MapsThroughTheCleaningTableAndTrims) {
  // Tab, underscore, brackets, tilde and 0x80 each become a blank, and 0xE1 becomes A through its
  // low 7 bits. Blanks inside the text are not merged, only those at the ends go, which leaves 18
  // characters; that length is the return value.
  char text[51] = "main\tst_[apt] ~5\x80\xe1  \n";
  EXPECT_EQ(normalize_line(text), 18);
  EXPECT_STREQ(text, "MAIN ST  APT   5 A");
  char blank[8] = "  \t ";
  EXPECT_EQ(normalize_line(blank), 0);
  EXPECT_STREQ(blank, "");
  char high[8] = "\xe1\xb1";  // low 7 bits 'a' and '1'
  EXPECT_EQ(normalize_line(high), 2);
  EXPECT_STREQ(high, "A1");
}

// Classifies one line with the word table.
std::vector<TOKEN_REC> Classified(const char* line, int line_kind, PARSED_ADDR* parsed) {
  // Both calls below depend on this shared setting, so it has to be in place before the line is
  // cut.
  standardize_lists().line_kind = line_kind;
  TOKEN_REC list[TOKEN_LIST_STORAGE] = {};
  char text[51] = {};
  bounded_copy(text, line, sizeof text);
  tokenize_line(list, text);
  classify_words(list, parsed);
  // The copy lets the words outlive the local array. All slots are returned, including unused
  // ones, so tests can index by position.
  return std::vector<TOKEN_REC>(list, list + TOKEN_LIST_SLOTS);
}

TEST(ClassifyWords, FindsPhrasesAndAbsorbsTheirWords) {
  PARSED_ADDR parsed{};
  parsed.mode = '3';
  // The phrase collapses into its first slot, which gets the standard text and keeps the written
  // one in orig. The slots of O and BOX are consumed and not removed, so 12 is still found at
  // index 3.
  const auto words = Classified("P O BOX 12", 1, &parsed);
  EXPECT_EQ(words[0].cls, CLS_PO_BOX);
  EXPECT_STREQ(words[0].text, "PO BOX");
  EXPECT_STREQ(words[0].orig, "P O BOX");
  for (int i : {1, 2}) {
    EXPECT_EQ(words[i].cls, CLS_CONSUMED);
    EXPECT_EQ(words[i].mark, 'A');
  }
  EXPECT_EQ(words[3].cls, CLS_NUMBER);
}

TEST(ClassifyWords, SetsTheKindOfDirectionalsAndSuffixes) {
  PARSED_ADDR parsed{};
  // text receives the standard short form and longtext the long one, whichever was written. kind
  // keeps the difference: '1' for NORTH and AVENUE written out, and nothing for AVE.
  const auto words = Classified("N NORTH AVENUE AVE", 1, &parsed);
  EXPECT_EQ(words[0].kind, '2');  // one-letter compass word
  EXPECT_EQ(words[1].kind, '1');  // written as its long form
  EXPECT_STREQ(words[1].text, "N");
  EXPECT_EQ(words[2].kind, '1');
  EXPECT_EQ(words[3].kind, '\0');
  EXPECT_STREQ(words[3].longtext, "AVENUE");
}

TEST(ClassifyWords, AppliesOnlyDesignatorsAndNumberSignsOffLineOne) {
  PARSED_ADDR parsed{};
  parsed.mode = '3';
  const auto second = Classified("APT NORTH #", 2, &parsed);
  EXPECT_EQ(second[0].cls, CLS_DESIGNATOR);
  EXPECT_EQ(second[1].cls, CLS_NAME);
  EXPECT_EQ(second[2].cls, CLS_NUMBER_SIGN);
  parsed.mode = '1';
  EXPECT_EQ(Classified("APT 5", 2, &parsed)[0].cls, CLS_NAME);
}

TEST(ClassifyWords, MarksTheSecondNumberSign) {
  PARSED_ADDR parsed{};
  Classified("12 MAIN # 5", 1, &parsed);
  EXPECT_EQ(parsed.notes3 & 0x04, 0);
  // The same record is used again, so the bit must have been checked as clear before this call.
  Classified("12 MAIN # 5 # 6", 1, &parsed);
  EXPECT_EQ(parsed.notes3 & 0x04, 0x04);
}

TEST(ClassifyWords, RefusesSpanishFloorWordsOutsidePuertoRicoAndGluedFirstWords) {
  PARSED_ADDR parsed{};
  standardize_lists().puerto_rico = false;
  EXPECT_EQ(Classified("12 MAIN ALTO", 1, &parsed)[2].cls, CLS_NAME);
  standardize_lists().puerto_rico = true;
  EXPECT_EQ(Classified("12 MAIN ALTO", 1, &parsed)[2].cls, CLS_DESIGNATOR);
  // The switch is shared state; turning it off again keeps it from changing the results of later
  // tests.
  standardize_lists().puerto_rico = false;
  // N glued to a number at the first position stays a name word.
  EXPECT_EQ(Classified("N123 MAIN", 1, &parsed)[0].cls, CLS_NAME);
  EXPECT_EQ(Classified("N 123 MAIN", 1, &parsed)[0].cls, CLS_COMPASS);
}

TEST(AssembleText, ChoosesTextOrLongTextByMode) {
  PARSED_ADDR parsed{};
  standardize_lists().line_kind = 1;
  TOKEN_REC list[TOKEN_LIST_STORAGE] = {};
  char line[51] = "12A NORTH MAIN AVENUE";
  tokenize_line(list, line);
  classify_words(list, &parsed);
  // A long text that differs from the written 12 separates the modes: 'U' takes it, while 'N'
  // keeps the digits but still writes the other words long. A follows without a blank in each mode
  // because it was glued to the number.
  bounded_copy(list[0].longtext, "TWELVE", TOKEN_TEXT_SIZE);
  const struct {
    char mode;
    const char* text;
  } cases[] = {{'U', "TWELVEA NORTH MAIN AVENUE"}, {'N', "12A NORTH MAIN AVENUE"}, {'S', "12A N MAIN AVE"}};
  for (const auto& c : cases) {
    char dest[51] = "";
    assemble_text(c.mode, list, dest, sizeof dest);
    EXPECT_STREQ(dest, c.text) << c.mode;
  }
  // There is room for 7 characters. "12A N" takes 5 and " MAIN" would need 5 more, so assembly
  // stops at a whole word instead of cutting one.
  char small[8] = "";
  assemble_text('S', list, small, sizeof small);
  EXPECT_STREQ(small, "12A N");
  char ended[12] = "";
  // 'V' writes the same short forms as 'S' but also consumes each word it places, so it has to
  // come last. Of the 11 characters, "12A N MAIN" uses 10, and AVE remains available in the list.
  assemble_text('V', list, ended, sizeof ended);
  EXPECT_STREQ(ended, "12A N MAIN");
  EXPECT_EQ(list[0].cls, CLS_CONSUMED);
  EXPECT_EQ(list[3].cls, CLS_CONSUMED);
  EXPECT_EQ(list[4].cls, CLS_SUFFIX);  // did not fit, stays
}

TEST(CollectLeftoverWords, DropsLiveWordsAndKeepsTheLeftoverWithin128Characters) {
  TOKEN_REC list[TOKEN_LIST_STORAGE] = {};
  standardize_lists().line_kind = 1;
  char line[51] = "MAIN ST BOX #";
  tokenize_line(list, line);
  PARSED_ADDR parsed{};
  classify_words(list, &parsed);
  // The mark keeps ST out of the leftover although its slot has not been consumed. BOX and the
  // number sign are passed over because of their class.
  list[1].mark = 'A';
  char leftover[180] = "EARLIER";
  collect_leftover_words(list, leftover);
  EXPECT_STREQ(leftover, "EARLIER MAIN");
  EXPECT_EQ(list[2].cls, CLS_BOX);
  EXPECT_EQ(list[3].cls, CLS_NUMBER_SIGN);

  TOKEN_REC many[TOKEN_LIST_STORAGE] = {};
  for (int i = 0; i < TOKEN_LIST_SLOTS; ++i) {
    many[i].cls = CLS_NAME;
    // Fifteen words of 20 letters far exceed the limit. With single blanks, six of them take 125
    // characters, so a length of exactly 128 means the seventh is cut inside the word.
    std::memset(many[i].text, 'A' + i, 20);
  }
  char full[180] = "";
  collect_leftover_words(many, full);
  EXPECT_EQ(std::strlen(full), 128u);
}

TEST(MoveWordsToList, MovesLiveWordsOnlyIntoAnEmptyList) {
  TOKEN_REC from[TOKEN_LIST_STORAGE] = {};
  TOKEN_REC to[TOKEN_LIST_STORAGE] = {};
  standardize_lists().line_kind = 1;
  char line[51] = "A B C";
  tokenize_line(from, line);
  consume_token(from[1]);
  // The consumed B is skipped and the target closes the gap, so C lands in slot 1. The source
  // words are consumed by the move.
  EXPECT_EQ(move_words_to_list(from, to), 2);
  EXPECT_STREQ(to[0].text, "A");
  EXPECT_STREQ(to[1].text, "C");
  EXPECT_EQ(from[0].cls, CLS_CONSUMED);
  char more[51] = "D";
  tokenize_line(from, more);
  // The target still holds A and C, so D is refused and 0 returned; nothing is appended to a list
  // in use.
  EXPECT_EQ(move_words_to_list(from, to), 0);
}

}  // namespace
