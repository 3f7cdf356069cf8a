// The line builder: the word-appending rule with its truncation switch, the
// token machinery (split, ordinal endings and number words, join) and the
// street-name build.
#include "result/line_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace zemmitt {
namespace {

// Restores the process-wide truncation switch after each case.
class LineBuilderTest : public ::testing::Test {
 protected:
  // The switch is saved first because the cases change it for the whole process. The token
  // functions take no record and work on the one made current by the build call; mode X makes it
  // current without building anything, so flags1 is still zero when a test begins.
  void SetUp() override {
    saved_ = line_truncation();
    line_ = std::make_unique<LINE_REC>();
    parsed_ = std::make_unique<PARSED_ADDR>();
    parsed_->mode = 'X';
    build_address_lines(parsed_.get(), line_.get());  // makes the records current
  }
  void TearDown() override { set_line_truncation(saved_); }

  // clear, split, expand, join, as a build does.
  std::string Restandardize(const char* text, TokenMode mode, std::uint8_t flags1, std::size_t limit = 50) {
    line_->flags1 = flags1;
    clear_tokens();
    set_token_mode(mode);
    split_line_tokens(text);
    expand_number_tokens();
    char out[64] = "";
    const std::size_t length = join_tokens(out, limit);
    EXPECT_EQ(length, std::strlen(out)) << text;
    return out;
  }
  // Mode D does the actual build. A record already marked as built keeps its old outstreet, so a
  // test that calls this twice has to reset flags1 in between.
  std::string StreetName() {
    parsed_->mode = 'D';
    EXPECT_EQ(build_address_lines(parsed_.get(), line_.get()), 0);
    return line_->outstreet;
  }
  // Only these five parts are replaced. Flags, predir and postdir carry over from an earlier call
  // in the same test.
  void Street(const char* pre, const char* street, const char* sufname, const char* suffix, const char* post) {
    std::strcpy(line_->prename, pre);
    std::strcpy(line_->street, street);
    std::strcpy(line_->sufname, sufname);
    std::strcpy(line_->suffix, suffix);
    std::strcpy(line_->postname, post);
  }

  bool saved_ = false;
  std::unique_ptr<LINE_REC> line_;
  std::unique_ptr<PARSED_ADDR> parsed_;
};

// The limit counts characters without the terminator, so MAIN ST fits in 7. Cutting needs room for
// the space and at least one letter: at 6 the result is MAIN S, at 5 the line is left alone and -1
// comes back. An empty word is refused too.
TEST_F(LineBuilderTest, AppendWordKeepsTheLimitOrCutsWithTheSwitch) {
  struct {
    const char* line;
    const char* word;
    std::size_t limit;
    bool truncate;
    int result;
    const char* expected;
  } cases[] = {
      {"", "MAIN", 4, false, 0, "MAIN"},      {"MAIN", "ST", 6, false, -1, "MAIN"},
      {"MAIN", "ST", 6, true, 0, "MAIN S"},   {"MAIN", "ST", 7, false, 0, "MAIN ST"},
      {"MAIN", "ST", 5, true, -1, "MAIN"},    {"MAIN", "", 20, false, -1, "MAIN"},
      {"MAIN", "ST", 4, true, -1, "MAIN"},    {"", "MAINSTREET", 4, true, 0, "MAIN"},
      {"", "MAINSTREET", 4, false, -1, ""},
  };
  for (const auto& c : cases) {
    set_line_truncation(c.truncate);
    char line[32];
    std::strcpy(line, c.line);
    EXPECT_EQ(append_word(c.word, line, c.limit), c.result) << c.line << "+" << c.word;
    EXPECT_STREQ(line, c.expected) << c.line << "+" << c.word;
  }
}

// A second space in a row, a leading space or a comma before a space ends the token list, so the
// rest of the text is dropped. A period splits words but stays between digits. A token holds 20
// characters: in the 22-letter case UV continues it, while the single U of the 21-letter case ends
// the list. At most 15 tokens are kept, so P and Q are lost.
TEST_F(LineBuilderTest, SplitAndJoinWithoutExpansion) {
  struct {
    const char* text;
    const char* joined;
  } cases[] = {
      {"ST.JOHN", "ST JOHN"},   {"1/2", "1/2"},          {"MAIN-", "MAIN"},     {"-MAIN", "MAIN"},
      {"O'NEIL", "ONEIL"},      {"APT #5", "APT #5"},    {"APT # 5", "APT #5"}, {"A&B", "A & B"},
      {"1+2", "1 + 2"},         {"MAIN  ST", "MAIN"},    {"MAIN, REAR", "MAIN"}, {"12.5", "12.5"},
      {"A.5", "A 5"},           {"NORTH-WEST", "NORTH-WEST"}, {" MAIN", ""},
      {"ABCDEFGHIJKLMNOPQRSTUV W", "ABCDEFGHIJKLMNOPQRSTUV W"},  // a full token continues unseparated
      {"ABCDEFGHIJKLMNOPQRSTU W", "ABCDEFGHIJKLMNOPQRST"},       // one-character continuation ends the list
      {"A B C D E F G H I J K L M N O P Q", "A B C D E F G H I J K L M N O"},
  };
  for (const auto& c : cases) EXPECT_EQ(Restandardize(c.text, TokenMode::Street, 0), c.joined) << c.text;
}

// A leading digit makes 12A numeric despite its letter. The last word is closed even though no
// separator follows it, and a token of kind None marks the end of the list.
TEST_F(LineBuilderTest, SplitMarksKindsAndClosedTokens) {
  clear_tokens();
  split_line_tokens("12A MAIN");
  const LINE_TOKEN* t = line_tokens();
  EXPECT_EQ(t[0].kind, TokenKind::Numeric);
  EXPECT_STREQ(t[0].text, "12A");
  EXPECT_EQ(t[1].kind, TokenKind::Word);
  EXPECT_TRUE(t[1].closed);
  EXPECT_EQ(t[2].kind, TokenKind::None);
}

// Here the limit must leave one more than the text length: 28 characters need a limit of 29,
// unlike append_word. The whole last word is dropped, not cut.
TEST_F(LineBuilderTest, JoinLimitDropsTheWordThatDoesNotFit) {
  const char* text = "ABCDEFGHIJ KLMNOPQRST UVWXYZ";  // 28 characters
  ASSERT_EQ(std::strlen(text), 28u);
  EXPECT_EQ(Restandardize(text, TokenMode::Street, 0, 28), "ABCDEFGHIJ KLMNOPQRST");
  EXPECT_EQ(Restandardize(text, TokenMode::Street, 0, 29), text);
}

// Endings come before words. With both flags 42 first becomes 42ND and then FORTY SECOND, while
// the word flag alone leaves 42 as it is. 11, 12, 13 and 111 take TH although 21 takes ST, and
// fractions and numbers with letters get no ending.
TEST_F(LineBuilderTest, OrdinalEndingsAndNumberWords) {
  const std::uint8_t ord = LINE_F1_STREET_ORDINALS, words = LINE_F1_STREET_WORDS;
  struct {
    const char* text;
    std::uint8_t flags;
    const char* expected;
  } cases[] = {
      {"1", ord, "1ST"},        {"2", ord, "2ND"},          {"3", ord, "3RD"},          {"4", ord, "4TH"},
      {"10", ord, "10TH"},      {"11", ord, "11TH"},        {"12", ord, "12TH"},        {"13", ord, "13TH"},
      {"111", ord, "111TH"},    {"21", ord, "21ST"},        {"1/2", ord, "1/2"},        {"12A", ord, "12A"},
      {"42", ord | words, "FORTY SECOND"}, {"42ND", words, "FORTY SECOND"}, {"7", words, "SEVEN"},
      {"42", words, "42"},      {"42 ST", 0, "42 ST"},      {"1 AND 2", ord, "1ST AND 2ND"},
      {"MAIN 5", ord, "MAIN 5TH"},
  };
  for (const auto& c : cases) EXPECT_EQ(Restandardize(c.text, TokenMode::Street, c.flags), c.expected) << c.text;
}

// In street mode both numbers of such a text would change; here the 4 stays. The second check
// shows that the street flags have no effect in secondary mode.
TEST_F(LineBuilderTest, SecondaryModeTreatsTheFirstNumberOnly) {
  const std::uint8_t flags = LINE_F1_SECONDARY_ORDINALS | LINE_F1_SECONDARY_WORDS;
  EXPECT_EQ(Restandardize("3 AND 4 FLOOR", TokenMode::Secondary, flags), "THIRD AND 4 FLOOR");
  EXPECT_EQ(Restandardize("3", TokenMode::Secondary, LINE_F1_STREET_ORDINALS), "3");
}

// Anything that is not one of the eight directions comes back unchanged, including the empty
// string.
TEST_F(LineBuilderTest, DirectionalWords) {
  const char* cases[][2] = {{"E", "EAST"},      {"W", "WEST"},      {"N", "NORTH"}, {"NE", "NORTHEAST"},
                            {"NW", "NORTHWEST"}, {"S", "SOUTH"},     {"SE", "SOUTHEAST"},
                            {"SW", "SOUTHWEST"}, {"X", "X"},         {"", ""}};
  for (const auto& c : cases) EXPECT_STREQ(directional_word(c[0]), c[1]) << c[0];
}

// The pre and post words are spelled out. Because a post word follows, the suffix AVE moves into
// the name and outsuffix is emptied, so that it does not appear twice. The directional W is kept
// apart and stays abbreviated.
TEST_F(LineBuilderTest, NamePartsAroundTheStreet) {
  Street("N", "PARK", "", "AVE", "S");
  std::strcpy(line_->predir, "W");
  EXPECT_EQ(StreetName(), "NORTH PARK AVE SOUTH");
  EXPECT_STREQ(line_->outsuffix, "");
  EXPECT_STREQ(line_->outpredir, "W");
  EXPECT_NE(line_->flags1 & LINE_F1_BUILT, 0);
}

// The name's own suffix is spelled out, while the address suffix ST stays separate in outsuffix.
TEST_F(LineBuilderTest, SuffixWordInTheName) {
  Street("", "PARK", "AVE", "ST", "");
  line_->flags2 = LINE_F2_SUFFIX_IN_NAME;
  EXPECT_EQ(StreetName(), "PARK AVENUE");
  EXPECT_STREQ(line_->outsuffix, "ST");
}

// BROAD and WAY are joined without a space. The build also moves the suffix into sufname and sets
// the in-name flag, so the record itself changes.
TEST_F(LineBuilderTest, JoinedSuffixTakesTheAddressSuffix) {
  Street("", "BROAD", "", "WAY", "");
  line_->flags4 = LINE_F4_JOINED_SUFFIX;
  EXPECT_EQ(StreetName(), "BROADWAY");
  EXPECT_STREQ(line_->sufname, "WAY");
  EXPECT_STREQ(line_->outsuffix, "");
  EXPECT_NE(line_->flags2 & LINE_F2_SUFFIX_IN_NAME, 0);
}

// Placed before the suffix, the directional E enters the name unspelled and leaves outpostdir
// empty.
TEST_F(LineBuilderTest, PostDirectionalBeforeOrAfterTheSuffix) {
  Street("", "PARK", "AVE", "", "");
  std::strcpy(line_->postdir, "E");
  line_->flags1 = LINE_F1_POST_BEFORE_SUFFIX;
  line_->flags2 = LINE_F2_SUFFIX_IN_NAME;
  EXPECT_EQ(StreetName(), "PARK E AVENUE");
  EXPECT_STREQ(line_->outpostdir, "");

  // Plain assignment also drops the built flag; with it still set, the build would return PARK E
  // AVENUE again. The E left in postdir does not enter this name.
  line_->flags1 = LINE_F1_POST_AFTER_SUFFIX;
  std::strcpy(line_->postname, "W");
  EXPECT_EQ(StreetName(), "PARK AVENUE WEST");
}

// Parts are shortened one at a time, and only until the name fits; 28 characters still fit. If the
// shortened suffix does not fit either, it is left out of the name.
TEST_F(LineBuilderTest, OverLongStreetNameTakesAbbreviationsPostPreSuffix) {
  Street("NE", "MARTIN LUTHER KING JUNIOR", "BLVD", "", "");
  line_->flags2 = LINE_F2_SUFFIX_IN_NAME;
  // NE MARTIN LUTHER KING JUNIOR is 28; the suffix, even abbreviated, no longer fits.
  EXPECT_EQ(StreetName(), "NE MARTIN LUTHER KING JUNIOR");

  // Shortening the post word is enough here, so NORTH and BOULEVARD stay spelled out.
  Street("N", "KING", "BLVD", "", "SW");
  line_->flags1 = LINE_F1_POST_AFTER_SUFFIX;
  line_->flags2 = LINE_F2_SUFFIX_IN_NAME;
  EXPECT_EQ(StreetName(), "NORTH KING BOULEVARD SW");  // 29 with SOUTHWEST abbreviated: 23

  // There is no post word, so the pre word is shortened first and the suffix after it. The in-name
  // flag is still set from the case above.
  Street("SE", "MARTIN LUTHER KING", "BLVD", "", "");
  line_->flags1 = 0;
  EXPECT_EQ(StreetName(), "SE MARTIN LUTHER KING BLVD");  // 37, then 30 with SE, then 26 with BLVD
}

// The stored 42 must survive, since only the output name is rewritten.
TEST_F(LineBuilderTest, NumberedStreetNameIsRestandardizedStreetStaysAsStored) {
  Street("", "42", "", "ST", "");
  line_->flags1 = LINE_F1_STREET_ORDINALS | LINE_F1_STREET_WORDS;
  EXPECT_EQ(StreetName(), "FORTY SECOND");
  EXPECT_STREQ(line_->street, "42");
}

TEST_F(LineBuilderTest, BuiltRecordKeepsItsPartsButStillRestandardizesTheSecondaryText) {
  Street("", "MAIN", "", "ST", "");
  std::strcpy(line_->outstreet, "KEPT");
  std::strcpy(line_->sectext, "2 FLOOR");
  line_->flags1 = LINE_F1_BUILT | LINE_F1_SECONDARY_ORDINALS;
  EXPECT_EQ(StreetName(), "KEPT");
  EXPECT_STREQ(line_->sectext, "2ND FLOOR");
  // Both secondary flags are switched off once the text has been rewritten, so a later build does
  // not treat 2ND FLOOR again.
  EXPECT_EQ(line_->flags1 & (LINE_F1_SECONDARY_ORDINALS | LINE_F1_SECONDARY_WORDS), 0);

  // This flag overrides the built mark, which is still set, and KEPT is replaced.
  line_->flags5 = LINE_F5_REBUILD;
  EXPECT_EQ(StreetName(), "MAIN");
}

// The return value is 0 here as well, so it does not tell a caller whether anything was built.
TEST_F(LineBuilderTest, OtherModeLettersLeaveTheRecord) {
  Street("", "MAIN", "", "ST", "");
  std::strcpy(line_->outstreet, "KEPT");
  parsed_->mode = 'Q';
  EXPECT_EQ(build_address_lines(parsed_.get(), line_.get()), 0);
  EXPECT_STREQ(line_->outstreet, "KEPT");
  EXPECT_EQ(line_->flags1, 0);
}

}  // namespace
}  // namespace zemmitt
