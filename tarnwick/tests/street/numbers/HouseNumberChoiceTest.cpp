// The street matcher's choice from the part of a house-number token after
// its first separator, the Puerto Rico compass letter dropped from a token,
// and the trimming of the first choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/access/six_bit_code.h"
#include "lookup/input_code.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/numbers/house_number_token.h"
#include "street_span_fixtures.h"

namespace {

using tarnwicktest::StreetSpanFixture;

// A token of one character a position; '(' and ')' around two characters
// make one position of two readings. Classes: digit 1, letter 2, blank 6,
// hyphen 13, '?' 14.
HouseNumberToken Token(const std::string& characters) {
  // Three counters move apart here: i over the characters, r over the readings and t.count over
  // the positions. "(O0)1 B?" has eight characters, six readings and five positions.
  HouseNumberToken t;
  std::size_t r = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char c = characters[i];
    std::uint8_t cls = 2;
    if (c == '(') {
      // The high bit marks the first reading of a group and 0x40 its last, leaving the low six
      // bits for the character code.
      t.readings[r++] = static_cast<std::uint8_t>(0x80 | EncodeInputCharacter(static_cast<unsigned char>(characters[i + 1])));
      t.readings[r++] = static_cast<std::uint8_t>(0x40 | EncodeInputCharacter(static_cast<unsigned char>(characters[i + 2])));
      t.text[static_cast<std::size_t>(t.count)] = kInputUnknownCode;
      // A position of two readings gets class 4 whatever its characters are, so even (O0) does not
      // count as a digit.
      t.classes[static_cast<std::size_t>(t.count++)] = 4;
      // With the loop's own step this passes all four characters of the group, closing bracket
      // included.
      i += 3;
      continue;
    }
    if (c >= '0' && c <= '9') cls = 1;
    if (c == ' ') cls = 6;
    if (c == '-') cls = 13;
    if (c == '?') cls = 14;
    t.readings[r++] = EncodeInputCharacter(static_cast<unsigned char>(c));
    // Only a certain digit keeps its character in text; letters, blanks, hyphens and '?' all
    // become the unknown code, and the class tells them apart.
    t.text[static_cast<std::size_t>(t.count)] = cls == 1 ? static_cast<std::uint8_t>(c) : kInputUnknownCode;
    t.classes[static_cast<std::size_t>(t.count++)] = cls;
  }
  return t;
}

// The separator itself goes to neither side: "12-34" leaves the two positions 12 in the token and
// puts 34 in the choice.
TEST(HouseNumberChoiceTest, ThePartAfterTheFirstSeparatorBecomesAChoice) {
  const struct {
    const char* name;
    std::string token;
    std::string text;
    int length, unrecognised, countLeft;
  } cases[] = {
      {"digits, a blank and a letter", "12 A", "A", 1, 0, 2},
      {"digits, a hyphen and digits", "12-34", "34", 2, 0, 2},
      {"a run of readings before the separator", "(O0)1 B?", "B?", 2, 1, 2},
      {"one position before the separator", "1-B", "B", 1, 0, 1},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f({"12 MAIN ST"});
    f.workspace->wordGroup = 0;
    HouseNumberToken token = Token(c.token);
    f.matcher.AddHouseNumberChoice(token);
    // An assertion, because choices[0] is read next.
    ASSERT_EQ(f.matcher.choices.size(), 1u) << c.name;
    const StreetChoice& made = f.matcher.choices[0];
    EXPECT_EQ(tarnwicktest::Readable(made.text), c.text) << c.name;
    EXPECT_EQ(made.secondText.size(), static_cast<std::size_t>(c.length)) << c.name;
    EXPECT_EQ(made.thirdText, std::string(static_cast<std::size_t>(c.length), '\x01')) << c.name;
    EXPECT_EQ(made.length, c.length) << c.name;
    // Only the '?' position counts: "B?" gives 1, although B also has the unknown code in the
    // token's text.
    EXPECT_EQ(made.unrecognisedCount, c.unrecognised) << c.name;
    EXPECT_EQ(made.wordGroup, 0) << c.name;
    EXPECT_EQ(made.start, 0) << c.name;
    EXPECT_EQ(token.count, c.countLeft) << c.name;
    EXPECT_EQ(f.matcher.stopFilter, 1) << c.name;
  }
}

// Both cases must leave the token uncut and stopFilter at 0: "12A" has nothing to split at, and
// "12 A" could be split but finds a choice already there.
TEST(HouseNumberChoiceTest, NoSeparatorOrAChoiceAlreadyMadeLeavesEverything) {
  for (const bool withChoice : {false, true}) {
    StreetSpanFixture f({"12 MAIN ST"});
    if (withChoice) f.matcher.choices.emplace_back();
    HouseNumberToken token = Token(withChoice ? "12 A" : "12A");
    f.matcher.AddHouseNumberChoice(token);
    EXPECT_EQ(f.matcher.choices.size(), withChoice ? 1u : 0u);
    EXPECT_EQ(token.count, withChoice ? 4 : 3);
    EXPECT_EQ(f.matcher.stopFilter, 0);
  }
}

// All four cases use the same token, so the outcome turns on the Puerto Rico flag, the form and
// the input letter at token.position, not on the token's E reading.
TEST(HouseNumberChoiceTest, APuertoRicoCompassLetterIsDroppedFromTheToken) {
  const struct {
    const char* name;
    int puertoRico, form;
    std::string at;
    bool dropped;
  } cases[] = {
      {"a compass letter", 1, 1, "E", true},
      {"outside Puerto Rico", 0, 1, "E", false},
      {"another form", 1, 2, "E", false},
      {"no compass letter", 1, 1, "A", false},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f({"A E 12 MAIN"});
    f.afbuf->puerto_rico = c.puertoRico;
    HouseNumberToken token = Token("(EF) 12");
    token.form = c.form;
    token.position = f.Word(c.at).first;
    f.matcher.AddHouseNumberChoice(token);
    if (!c.dropped) {
      // When nothing is dropped, the blank splits the token as usual: the group (EF) stays as its
      // one position and 12 becomes the choice.
      EXPECT_EQ(token.count, 1) << c.name;
      ASSERT_EQ(f.matcher.choices.size(), 1u) << c.name;
      EXPECT_EQ(tarnwicktest::Readable(f.matcher.choices[0].text), "12") << c.name;
      continue;
    }
    EXPECT_TRUE(f.matcher.choices.empty()) << c.name;
    // The group and its blank are gone and 12 has moved to the front. No separator is left, hence
    // no choice.
    EXPECT_EQ(token.count, 2) << c.name;
    EXPECT_EQ(token.classes[0], 1) << c.name;
    // Classes move by two positions but readings by three bytes, as the group holds two readings.
    // The places after the remaining two must be zero in both.
    EXPECT_EQ(token.classes[2], 0) << c.name;
    EXPECT_EQ(token.text[0], '1') << c.name;
    EXPECT_EQ(token.readings[0], EncodeInputCharacter('1')) << c.name;
    EXPECT_EQ(token.readings[1], EncodeInputCharacter('2')) << c.name;
    EXPECT_EQ(token.readings[2], 0) << c.name;
  }
}

// The lengths are the 5 positions requested below less the cut, never under zero: 5 - 2 = 3 keeps
// OAK, 5 - 4 = 1 keeps O, and 9 leaves an empty choice. A cut of 0 removes every choice instead.
TEST(HouseNumberChoiceTest, TrimmingKeepsAShortenedFirstChoice) {
  const struct {
    int cut;
    std::vector<std::string> texts;
    int length;
  } cases[] = {{0, {}, 0}, {2, {"OAK"}, 3}, {4, {"O"}, 1}, {9, {""}, 0}};
  for (const auto& c : cases) {
    StreetSpanFixture f({"OAK RD"});
    f.workspace->wordGroup = 3;
    f.matcher.designatorMark = 1;
    f.matcher.choiceMatched = 1;
    f.matcher.AddCandidatesFromInput(f.LastOf("OAK"), 5, false, 0, false, true, false);
    // This second choice must disappear in every case, since at most one is expected afterwards.
    f.matcher.choices.emplace_back();
    ASSERT_EQ(f.matcher.choices[0].textLength, 3);
    f.matcher.TrimFirstChoice(c.cut);
    EXPECT_EQ(f.matcher.choiceMatched, 0) << c.cut;
    ASSERT_EQ(f.matcher.choices.size(), c.texts.size()) << c.cut;
    if (c.texts.empty()) continue;
    const StreetChoice& made = f.matcher.choices[0];
    EXPECT_EQ(tarnwicktest::Readable(made.text), c.texts[0]) << c.cut;
    EXPECT_EQ(made.length, c.length) << c.cut;
    EXPECT_EQ(made.secondText.size(), static_cast<std::size_t>(c.length)) << c.cut;
    EXPECT_EQ(made.thirdText.size(), static_cast<std::size_t>(c.length)) << c.cut;
    EXPECT_EQ(made.wordGroup, 3) << c.cut;
    EXPECT_EQ(made.designatorMark, 1) << c.cut;
    // The value was 3 before the trim, so this shows it is reset rather than carried over like
    // wordGroup.
    EXPECT_EQ(made.textLength, 0) << c.cut;
  }
}

}  // namespace
