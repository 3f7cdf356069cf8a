// The address-block parser object: loading lines, tokenizing a line on first
// use (a care-of phrase stays one word), walking the readings and the units
// of the delivery line, and the parts read from the current reading.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

#include "AddressBlockParserSupport.h"
#include "generalcode/RecordFieldNames.h"

namespace parsertest {
namespace {

using parsesupport::Describe;
using parsesupport::Words;
using testkit::ParserFields;

// Brackets each token's text on its own, so word boundaries show. The one token C/O JOHN SMITH
// gives "[C/O JOHN SMITH]", while three tokens give "[C/O][JOHN][SMITH]"; a join with blanks would
// give the same text for both.
std::string GroupTexts(const P::CPhoneticTokenGroup& group) {
  std::string out;
  for (const P::CParseToken& t : group.GetTokens()) out += "[" + t.GetText() + "]";
  return out;
}

// The place of C/O decides the split. After at least one other word it takes the rest of the line
// into its own token, so "12 1/2 OAK AVE C/O ANN" gives five tokens. As the first word it stays a
// plain token and the name is split as usual. Token texts come back in upper case, as the second
// case shows.
TEST_F(ParserTest, CareOfAfterTheStartOfALineStaysOneWord) {
  struct Case {
    const char* line;
    const char* words;
  };
  const Case cases[] = {
      {"123 MAIN ST C/O JOHN SMITH", "[123][MAIN][ST][C/O JOHN SMITH]"},
      {"123 Main St c/o John Smith", "[123][MAIN][ST][C/O JOHN SMITH]"},
      {"C/O JOHN SMITH", "[C/O][JOHN][SMITH]"},
      {"12 1/2 OAK AVE C/O ANN", "[12][1/2][OAK][AVE][C/O ANN]"},
      {"123 MAIN ST", "[123][MAIN][ST]"},
  };
  for (const Case& c : cases) {
    Parser().SetLines({c.line});
    EXPECT_EQ(GroupTexts(Parser().GetLineTokens(0)), c.words) << c.line;
  }
}

TEST_F(ParserTest, LinesOutsideTheAddressReadAsNothing) {
  Parser().SetLines({"  123 MAIN ST  ", "SPRINGFIELD IL 62704"});
  EXPECT_EQ(Parser().GetLineCount(), 2);
  EXPECT_EQ(Line(0), "123 MAIN ST");
  // With two lines loaded the valid indexes are 0 and 1. The loop tries one below, the first one
  // past the end and one far beyond; each must read as an empty line, so a caller may probe a line
  // without checking the count first.
  for (int line : {-1, 2, 99}) {
    EXPECT_EQ(Parser().GetLineTokens(line).GetCount(), 0) << line;
    EXPECT_EQ(Line(line), "") << line;
    EXPECT_TRUE(Parser().IsLineEmpty(line)) << line;
  }
}

TEST_F(ParserTest, WithoutAProcessorNoLinesAreLoadedAndNothingIsChosen) {
  P::CAddressBlockParser parser;
  parser.SetLines({"123 MAIN ST", "SPRINGFIELD IL 62704"});
  EXPECT_EQ(parser.GetLineCount(), 0);
  parser.PrepareLastLine(0, true, false, true, &cityState, P::GetSemanticStringTable());
  EXPECT_FALSE(parser.HasLastLineComponents());
  EXPECT_FALSE(parser.ChooseDeliveryLine());
  EXPECT_TRUE(parser.HasNoDeliveryLine());
}

// Attaching a processor resets the block input flag from 1 to 0. A caller that wants block input
// therefore has to set the flag after SetTokenProcessor, since a value set earlier is lost.
TEST_F(ParserTest, AttachingTheProcessorMakesTheInputFields) {
  P::CAddressBlockParser parser;
  parser.SetBlockInput(1);
  parser.SetTokenProcessor(&processor);
  EXPECT_EQ(parser.IsBlockInput(), 0);
}

TEST_F(ParserTest, SetLinesForgetsThePreviousAddress) {
  ASSERT_TRUE(harness->ParseBlockLines({"123 MAIN ST", "SPRINGFIELD IL 62704"}));
  // The used mark and the last-line components are put in place first, so that there is state to
  // lose. Without them the two false answers after the second SetLines would prove nothing.
  Parser().MarkLineUsed(0);
  ASSERT_TRUE(Parser().HasLastLineComponents());
  Parser().SetLines({"PO BOX 12"});
  EXPECT_FALSE(Parser().HasLastLineComponents());
  EXPECT_FALSE(Parser().IsLineMarkedUsed(0));
  // The entries of the longer address before serve again, as new lines.
  ASSERT_EQ(Parser().GetLineCount(), 1);
  std::string text;
  Parser().GetLineText(text, 0);
  EXPECT_EQ(text, "PO BOX 12");
  EXPECT_EQ(Parser().GetLineTokens(0).GetText(' '), "PO BOX 12");
  // The string still holds "PO BOX 12" from the call before. The empty result shows that
  // GetLineText clears its output for a line that is gone and does not leave the old text
  // standing.
  Parser().GetLineText(text, 1);
  EXPECT_EQ(text, "");
  EXPECT_TRUE(Parser().GetLineTokens(1).IsEmpty());
  // Loading lines chooses nothing: the selected line is back at -1 and there is no reading until
  // the new address has been parsed.
  EXPECT_EQ(Parser().GetSelectedLine(), -1);
  EXPECT_EQ(Parser().GetSelectedParts(), nullptr);
  EXPECT_TRUE(Parser().GetLastLineInfo().GetCityText().empty());
  EXPECT_EQ(Parser().GetLastLineInfo().GetNameEntries().size(), 0u);
}

TEST_F(ParserTest, UsedLinesAreKeptOnceAndNegativeLinesIgnored) {
  Parser().SetLines({"A", "B", "C"});
  Parser().MarkLineUsed(1);
  Parser().MarkLineUsed(1);
  Parser().MarkLineUsed(-1);
  EXPECT_TRUE(Parser().IsLineMarkedUsed(1));
  EXPECT_FALSE(Parser().IsLineMarkedUsed(-1));
  // A line marked as used also counts as taken, which is how a marked line is kept from being read
  // for another part of the address.
  EXPECT_TRUE(Parser().IsLineTaken(1));
  EXPECT_FALSE(Parser().IsLineTaken(0));
  // A line number beyond the address's lines is kept as well, until the
  // next address.
  Parser().MarkLineUsed(7);
  EXPECT_TRUE(Parser().IsLineMarkedUsed(7));
  EXPECT_FALSE(Parser().IsLineMarkedUsed(6));
  // Eight lines are loaded so that index 7 is now a real line. Its mark from the previous address
  // must be gone, or the new line would count as used before anything had read it.
  Parser().SetLines({"A", "B", "C", "D", "E", "F", "G", "H"});
  EXPECT_FALSE(Parser().IsLineMarkedUsed(7));
  EXPECT_FALSE(Parser().IsLineMarkedUsed(1));
}

// The cursor is a pair of line and reading index. Parsing leaves it on reading 0 of the delivery
// line, and the walk moves through the second number while the first stays on that line.
TEST_F(ParserTest, CursorWalksTheReadingsOfTheDeliveryLineOnly) {
  ASSERT_TRUE(harness->ParseBlockLines({"123 N MAIN ST", "SPRINGFIELD IL 62704"}));
  const P::CParseCandidateList* info = Parser().GetSelectedLineInfo();
  ASSERT_NE(info, nullptr);
  const int count = info->Count();
  // At least two readings are needed here; with a single one the loop below would never run its
  // checks.
  ASSERT_GT(count, 1);
  EXPECT_EQ(Parser().GetCursor(), std::make_pair(0, 0));
  EXPECT_TRUE(Parser().HasSelectedAlternative());

  // The count starts at 1 because reading 0 is already selected and SelectNextAlternative moves
  // before it answers. With three readings the calls give 1, then 2, then false, and walked ends
  // at 3, equal to the count.
  int walked = 1;
  while (Parser().SelectNextAlternative()) {
    EXPECT_EQ(Parser().GetCursor(), std::make_pair(0, walked));
    EXPECT_EQ(Parser().GetSelectedParts(), &info->AtRef(walked));
    ++walked;
  }
  EXPECT_EQ(walked, count);
  // Past the end: no reading is left selected.
  EXPECT_EQ(Parser().GetSelectedParts(), nullptr);
  // Running off the end keeps the line number and sets just the reading index to -1, so the
  // delivery line itself is still known.
  EXPECT_EQ(Parser().GetCursor(), std::make_pair(0, -1));
  EXPECT_FALSE(Parser().HasSelectedAlternative());
  EXPECT_EQ(Parser().GetCandidateKind(), 0);

  // The last valid index is count - 1, so count is the first one refused. The refused moves here
  // leave no reading selected.
  EXPECT_FALSE(Parser().SetCursor(0, count));
  EXPECT_EQ(Parser().GetSelectedParts(), nullptr);
  EXPECT_FALSE(Parser().SetCursor(1, 0));  // not the delivery line
  EXPECT_FALSE(Parser().SetCursor(0, -1));
  // The walk can be started again from the exhausted state without parsing the address a second
  // time.
  EXPECT_TRUE(Parser().SelectFirstAlternativeAgain());
  EXPECT_EQ(Parser().GetCursor(), std::make_pair(0, 0));
}

// SetLines alone chooses no delivery line. The getters must then answer with their empty values:
// -1 for ids and cursors, 0 for counts, false for questions and empty text.
TEST_F(ParserTest, WithoutADeliveryLineTheReadingSlotsAnswerNothing) {
  Parser().SetLines({"123 MAIN ST"});
  EXPECT_TRUE(Parser().HasNoDeliveryLine());
  EXPECT_FALSE(Parser().SelectFirstAlternative());
  EXPECT_FALSE(Parser().SelectNextAlternative());
  EXPECT_FALSE(Parser().SelectFirstUnit());
  EXPECT_EQ(Parser().GetUnitCursor(), std::make_pair(-1, -1));
  EXPECT_EQ(Parser().GetTotalUnitCount(), 0);
  EXPECT_FALSE(Parser().HasMailbox());
  EXPECT_EQ(Parser().GetSuffixId(), -1);
  EXPECT_EQ(Parser().GetStreetWordCount(), 0);
  EXPECT_FALSE(Parser().IsSelectedLineComplete());
  EXPECT_FALSE(Parser().IsFirstFormCandidate());
  // The string starts as "x" so that an empty result proves the call cleared it. A getter that
  // returned early without touching its output would fail here.
  std::string text = "x";
  Parser().GetStreetText(text);
  EXPECT_EQ(text, "");
  AddressMatching::DataTypes::CAddressNumber number;
  Parser().GetPrimaryNumber(number);
  EXPECT_EQ(number.GetSectionCount(), 0);
}

TEST_F(ParserTest, PartsOfTheCurrentReading) {
  ASSERT_TRUE(harness->ParseBlockLines({"123 N Main St E", "SPRINGFIELD IL 62704"}));
  ASSERT_NE(Parser().GetSelectedParts(), nullptr);
  // This is a reference into the parser's own readings, good just until the next address is
  // parsed. Street, suffix and post-directional are compared with it, so those checks hold for
  // whichever reading comes first, while N and 123 are fixed expectations.
  const P::CParseCandidate& parts = *Parser().GetSelectedParts();
  std::string text;
  Parser().GetPreDirectionalText(text);
  EXPECT_EQ(text, "N");
  EXPECT_EQ(Parser().GetPreDirectionalId(), parts.preDirectionalId);
  Parser().GetStreetText(text);
  EXPECT_EQ(text, parts.streetGroup.GetText(' '));
  Parser().GetSuffixText(text);
  EXPECT_EQ(text, parts.suffixGroup.GetText(' '));
  Parser().GetPostDirectionalText(text);
  EXPECT_EQ(text, parts.postDirectionalGroup.GetText(' '));
  EXPECT_EQ(Parser().GetStreetWordCount(), parts.streetGroup.GetCount());
  AddressMatching::DataTypes::CAddressNumber number;
  Parser().GetPrimaryNumber(number);
  EXPECT_EQ(number.Format(), "123");

  P::CAvailableTokenList street;
  Parser().GetStreetTokens(street);
  EXPECT_EQ(street.GetCount(), parts.streetGroup.GetCount());
  P::CAvailableTokenList suffix;
  Parser().GetSuffixTokens(suffix);
  EXPECT_EQ(suffix.GetCount(), parts.suffixGroup.GetCount());
  EXPECT_FALSE(Parser().IsPostDirectionalO());
}

// A reading's words are the line's own tokens, shared: the street tokens
// handed out and a copy of the reading still read the address after the
// parser has gone on to other addresses (whose lines and readings take over
// the parser's storage).
TEST_F(ParserTest, TheReadingsWordsAreTheLinesOwnAndOutliveTheNextAddresses) {
  ASSERT_TRUE(harness->ParseBlockLines({"123 N Main St E", "SPRINGFIELD IL 62704"}));
  ASSERT_NE(Parser().GetSelectedParts(), nullptr);
  const P::CPhoneticTokenGroup& line = Parser().GetLineTokens(Parser().GetSelectedLine());
  P::CAvailableTokenList street;
  Parser().GetStreetTokens(street);
  ASSERT_GT(street.GetCount(), 0);
  for (int i = 0; i < street.GetCount(); ++i) {
    bool lineToken = false;
    // Tokens are compared by address, not by text. A copy with the same text would fail, which is
    // what proves that the street list shares the line's tokens.
    for (int j = 0; j < line.GetCount(); ++j) lineToken = lineToken || &line.GetAt(j) == &street.GetAt(i);
    EXPECT_TRUE(lineToken) << street.GetAt(i).GetText();
  }
  const std::string streetText = street.JoinInputTexts(' ');
  // The reading is copied, not referenced, because the parser reuses its storage for the next
  // address. The expected texts are also taken now, before the other addresses are parsed.
  const P::CParseCandidate kept = *Parser().GetSelectedParts();
  const std::string keptText = kept.streetGroup.GetText(' ') + "|" + kept.suffixGroup.GetText(' ');

  for (const char* other : {"9 Oak Avenue Apt 4", "PO BOX 12", "RR 2 BOX 7", "77 W Elm Rd NW"}) {
    ASSERT_TRUE(harness->ParseBlockLines({other, "CHICAGO IL 60601"})) << other;
  }
  EXPECT_EQ(street.JoinInputTexts(' '), streetText);
  EXPECT_EQ(kept.streetGroup.GetText(' ') + "|" + kept.suffixGroup.GetText(' '), keptText);
  EXPECT_EQ(kept.primaryGroup.GetText(' '), "123");
}

// The words of a reading that are not tokens of its line (made by a split
// of a line's word).
int MadeWords(const P::CParseCandidate& reading, const P::CPhoneticTokenGroup& line) {
  int made = 0;
  const auto count = [&](const P::CPhoneticTokenGroup& group) {
    for (const P::CParseToken& word : group.GetTokens()) {
      // A word counts as the line's own when it is the same object as one of the line's tokens.
      // Equal text is not enough, so a word cut out of a longer one is counted as made.
      bool own = false;
      for (const P::CParseToken& lineWord : line.GetTokens()) own = own || &lineWord == &word;
      made += own ? 0 : 1;
    }
  };
  // These four groups and the units below are what gets counted; post-directional words are left
  // out of the number.
  for (const P::CPhoneticTokenGroup* group : {&reading.primaryGroup, &reading.preDirectionalGroup,
                                              &reading.streetGroup, &reading.suffixGroup}) {
    count(*group);
  }
  // For "123 ELM ST APT4" the line holds the single token APT4. The unit's designator APT and its
  // number 4 are both new tokens, so the count is 2.
  for (const P::CParsedUnit& unit : reading.units) {
    count(unit.designator);
    count(unit.numberWords);
  }
  return made;
}

// Readings kept past the token lists they were read from: the line the field
// repair rewrote, words cut out of a line's word (tokens no line holds), and
// a secondary line parsed while the delivery line's readings were kept. A
// copy of the chosen reading, the secondary line's reading and the street
// list handed out still give their words after further addresses have been
// parsed through the same parser and its thread's token lists.
TEST_F(ParserTest, ReadingsOutliveTheTokenListsTheyWereReadFrom) {
  struct Case {
    const char* name;
    ParserFields fields;
    const char* reading;
    int madeWords;
    const char* secondary;
  };
  // The repaired line expects 0 made words although its text was put together from two lines,
  // because the rewritten line is tokenized again and the reading shares those tokens. Both split
  // cases expect 2. The last case keeps APT 5 out of the delivery line's reading and finds it in
  // the secondary one.
  const Case cases[] = {
      {"repaired line", {"", "", "123", "N MAIN ST", "SPRINGFIELD IL 62704"}, "k1; P:123; <:N; S:MAIN; T:ST", 0, ""},
      {"split unit word", {"", "", "123 ELM ST APT4", "", "SPRINGFIELD IL 62704"}, "k1; P:123; S:ELM; T:ST; U:APT|4",
       2, ""},
      {"split suite word", {"", "", "123 MAIN STE4", "", "SPRINGFIELD IL 62704"}, "k1; P:123; S:MAIN; U:STE|4", 2, ""},
      {"second line", {"", "", "123 MAIN ST", "APT 5", "SPRINGFIELD IL 62704"}, "k1; P:123; S:MAIN; T:ST", 0,
       "k0; U:APT|5"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(harness->ParseFields(c.fields)) << c.name;
    ASSERT_NE(Parser().GetSelectedParts(), nullptr) << c.name;
    const P::CParseCandidate kept = *Parser().GetSelectedParts();
    // This has to run before the other addresses are parsed. It compares token addresses with the
    // current line, and afterwards the line's tokens belong to another address.
    EXPECT_EQ(MadeWords(kept, Parser().GetLineTokens(Parser().GetSelectedLine())), c.madeWords) << c.name;
    const P::CParseCandidate* secondary = Parser().GetSecondaryLineParts();
    // The secondary reading is copied while its pointer is still good. Later on the pointer is
    // just tested for null and not followed, since the parser's storage has been reused by then.
    const P::CParseCandidate keptSecondary = secondary != nullptr ? *secondary : P::CParseCandidate();
    P::CAvailableTokenList street;
    Parser().GetStreetTokens(street);
    const std::string streetWords = Words(kept.streetGroup);
    EXPECT_EQ(Describe(kept), c.reading) << c.name;
    EXPECT_EQ(secondary != nullptr ? Describe(keptSecondary) : "", c.secondary) << c.name;

    // These addresses reuse the parser's lists with other words, some of them run together as in
    // 77W and STE9. The same checks are then repeated on the kept copies and must give the same
    // texts as before.
    for (const char* other : {"77W ELM RD NW", "PO BOX 12", "456 OAK AVE STE9", "RR 2 BOX 7"}) {
      ASSERT_TRUE(harness->ParseBlockLines({other, "CHICAGO IL 60601"})) << other;
    }
    EXPECT_EQ(Describe(kept), c.reading) << c.name;
    EXPECT_EQ(secondary != nullptr ? Describe(keptSecondary) : "", c.secondary) << c.name;
    EXPECT_EQ(street.JoinInputTexts(' '), streetWords) << c.name;
  }
}

TEST_F(ParserTest, StreetKeysSetForTheAddressReplaceTheComputedOnes) {
  ASSERT_TRUE(harness->ParseBlockLines({"123 MAIN ST", "SPRINGFIELD IL 62704"}));
  DF::CNormStringKeyList computed;
  Parser().GetStreetKeys(computed);
  EXPECT_FALSE(computed.IsEmpty());
  // OAK is not the street of the address, so reading it back can come just from the keys set here
  // and not from those computed for MAIN.
  const DF::CNormStringKeyList replacement = P::TextToKeyList("OAK");
  ASSERT_FALSE(replacement.IsEmpty());
  const AddressMatching::DataTypes::CPhoneticKey key("OAK");
  // One call replaces both the key list and the phonetic key, and each is read back through its
  // own getter below.
  Parser().SetStreetKeys(replacement, key);
  DF::CNormStringKeyList keys;
  Parser().GetStreetKeys(keys);
  EXPECT_EQ(keys, replacement);
  AddressMatching::DataTypes::CPhoneticKey readKey;
  Parser().GetStreetPhoneticKey(readKey);
  EXPECT_EQ(readKey, key);
}

TEST_F(ParserTest, UnitsOfASeparateUnitLineFollowTheReading) {
  // The delivery line has no unit; slot 25 takes unit 0 of the unit line and
  // slot 26 walks on through that line's units.
  ASSERT_TRUE(harness->ParseBlockLines({"123 MAIN ST", "APT 5", "SPRINGFIELD IL 62704"}));
  EXPECT_EQ(Parser().GetSelectedLine(), 0);
  EXPECT_EQ(Parser().GetUnitLine(), 1);
  // GetUnitCount covers the units of the reading itself, here none. GetTotalUnitCount adds those
  // of the unit line, giving 0 + 1 = 1.
  EXPECT_EQ(Parser().GetUnitCount(), 0);
  EXPECT_EQ(Parser().GetTotalUnitCount(), 1);
  EXPECT_TRUE(Parser().SelectFirstUnit());
  EXPECT_EQ(Parser().GetUnitCursor(), std::make_pair(1, 0));
  EXPECT_FALSE(Parser().IsUnitOnSelectedLine());
  std::string designator;
  Parser().GetUnitDesignatorText(designator);
  EXPECT_EQ(designator, "APT");
  AddressMatching::DataTypes::CAddressNumber number;
  Parser().GetUnitNumber(number);
  EXPECT_EQ(number.Format(), "5");
  EXPECT_TRUE(Parser().HasUnitWithDesignatorId());
  EXPECT_FALSE(Parser().HasUnitWithDesignatorWords());  // only the reading's own units count

  EXPECT_FALSE(Parser().SelectNextUnit());
  EXPECT_EQ(Parser().GetUnitCursor(), std::make_pair(-1, -1));
  EXPECT_EQ(Parser().GetUnitDesignatorId(), -1);
  // The number still holds 5 from the earlier call. Zero sections show that the getter empties it
  // once no unit is selected.
  Parser().GetUnitNumber(number);
  EXPECT_EQ(number.GetSectionCount(), 0);
  // The last unit is one of the reading's own units only.
  EXPECT_FALSE(Parser().SelectLastUnit());
}

// The walk goes from APT at (0, 0) to STE at (1, 0) and then ends, so the delivery line's own unit
// is found first. The total is one unit from each line.
TEST_F(ParserTest, UnitsOfTheDeliveryLineComeBeforeThoseOfTheUnitLine) {
  ASSERT_TRUE(harness->ParseBlockLines({"123 MAIN ST APT 5", "STE 200", "SPRINGFIELD IL 62704"}));
  EXPECT_EQ(Parser().GetSelectedLine(), 0);
  ASSERT_EQ(Parser().GetUnitCount(), 1);
  EXPECT_EQ(Parser().GetUnitLine(), 1);
  EXPECT_EQ(Parser().GetTotalUnitCount(), 2);
  ASSERT_TRUE(Parser().SelectFirstUnit());
  EXPECT_EQ(Parser().GetUnitCursor(), std::make_pair(0, 0));
  EXPECT_TRUE(Parser().IsUnitOnSelectedLine());
  std::string designator;
  Parser().GetUnitDesignatorText(designator);
  EXPECT_EQ(designator, "APT");
  ASSERT_TRUE(Parser().SelectNextUnit());
  EXPECT_EQ(Parser().GetUnitCursor(), std::make_pair(1, 0));
  Parser().GetUnitDesignatorText(designator);
  EXPECT_EQ(designator, "STE");
  EXPECT_FALSE(Parser().SelectNextUnit());
  // Called after the walk has run out, this goes back to APT on the delivery line. STE comes later
  // in the walk but does not count as the last unit, because it belongs to the unit line.
  ASSERT_TRUE(Parser().SelectLastUnit());
  EXPECT_EQ(Parser().GetUnitCursor(), std::make_pair(0, 0));
}

TEST_F(ParserTest, MailboxOfASeparateLineIsReadOnlyWhileThatLineIsSet) {
  ASSERT_TRUE(harness->ParseBlockLines({"PMB 12", "123 MAIN ST", "SPRINGFIELD IL 62704"}));
  EXPECT_EQ(Parser().GetSelectedLine(), 1);
  EXPECT_EQ(Parser().GetMailboxLine(), 0);
  EXPECT_EQ(Parser().GetMailboxDesignatorId(), testkit::sample_ids::kPmb);
  std::string number;
  Parser().GetMailboxNumber(number);
  EXPECT_EQ(number, "12");
  EXPECT_FALSE(Parser().HasMailbox());  // the reading has none, and line 1 is not the mailbox line
  // Dropping the secondary lines takes away the source of the mailbox parts. The id then turns to
  // -1 and the number, which still held 12, is emptied.
  Parser().ClearSecondaryLines();
  EXPECT_EQ(Parser().GetMailboxLine(), -1);
  EXPECT_EQ(Parser().GetMailboxDesignatorId(), -1);
  Parser().GetMailboxNumber(number);
  EXPECT_EQ(number, "");
}

TEST_F(ParserTest, AKnownUrbanizationNameMakesItsLineTheUrbanizationLine) {
  // URB is left out of the name; a name not in the set is no urbanization.
  struct Case {
    const char* line;
    int urbanizationLine;
    const char* text;
  };
  // The text comes back as it was entered: the whole line, with URB where it was given and in its
  // own letter case, although the name is matched without regard to either.
  const Case cases[] = {
      {"URB LAS FLORES", 0, "URB LAS FLORES"},
      {"Las Flores", 0, "Las Flores"},
      {"LAS PALMAS", -1, ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(harness->ParseBlockLines({c.line, "123 MAIN ST", "SPRINGFIELD IL 62704"})) << c.line;
    // The street line is chosen in all three cases, so an unknown name above it does not disturb
    // the choice of the delivery line.
    EXPECT_EQ(Parser().GetSelectedLine(), 1) << c.line;
    EXPECT_EQ(Parser().GetUrbanizationLine(), c.urbanizationLine) << c.line;
    std::string text;
    Parser().GetUrbanization(text);
    EXPECT_EQ(text, c.text) << c.line;
    // In the last case no urbanization line was set, and clearing must still leave -1.
    Parser().ClearUrbanizationLine();
    EXPECT_EQ(Parser().GetUrbanizationLine(), -1);
  }
}

TEST_F(ParserTest, UrbanizationOfTheLayoutIsReadWhenItsLineIsFree) {
  // Kind 13 (firm) maps to line 1 and kind 12 (urbanization) to line 0.
  ASSERT_TRUE(harness->ParseBlock(
      "X-X-X-X13:16:1,12:0:1\nPARQUE CENTRAL\nACME CORP\n123 MAIN ST\nSPRINGFIELD IL 62704"));
  EXPECT_EQ(Parser().GetLineOfKind(FLD_BUSINESS), 1);
  EXPECT_EQ(Parser().GetLineOfKind(FLD_URBANIZATION), 0);
  EXPECT_EQ(Parser().GetKindOfLine(0), FLD_URBANIZATION);
  EXPECT_EQ(Parser().GetSelectedLine(), 2);
  // The firm's line becomes the alternate line, while the urbanization line stays free and can be
  // read through the layout below.
  EXPECT_EQ(Parser().GetAlternateLine(), 1);
  std::string text;
  Parser().GetUrbanization(text);
  EXPECT_EQ(text, "PARQUE CENTRAL");
}

TEST_F(ParserTest, UrbanizationOfTheLayoutOnATakenLineIsNotRead) {
  // Kind 12 maps to the last line, which is taken.
  ASSERT_TRUE(harness->ParseBlock("X-X-X-X*12:12:1\n123 MAIN ST\nSPRINGFIELD IL 62704"));
  EXPECT_EQ(Parser().GetLayoutFlag(), '*');
  EXPECT_EQ(Parser().GetLineOfKind(FLD_URBANIZATION), 1);
  // The last line has been taken for city, state and ZIP. Were it free, the layout's mapping would
  // hand out SPRINGFIELD IL 62704 as an urbanization.
  ASSERT_TRUE(Parser().IsLineTaken(1));
  // Starting from "x" shows that the refused read empties the string and does not just leave it
  // alone.
  std::string text = "x";
  Parser().GetUrbanization(text);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace parsertest
