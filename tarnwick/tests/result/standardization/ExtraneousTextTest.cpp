// The extraneous text of a matched address line: the words no address
// component used, before, around and after the primary number, around a
// PO Box or route box number, between the street and the unit, and after
// the street.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "database/access/coded_words.h"
#include "extraneous_line_fixture.h"
#include "lookup_fixtures.h"
#include "support/fixed_text.h"

namespace {

using tarnwicktest::ExtraneousLine;
using tarnwicktest::LexiconMark;

// The record type chooses the anchors the text is measured from: 17 uses the street and primary
// number words, 20 the rural route line and 48 the PO Box line, the last two with the box number's
// word.
constexpr int kExtraneousStreetType = 17;
constexpr int kExtraneousRouteType = 20;
constexpr int kExtraneousBoxType = 48;

// The street MAIN ST matched: its words' span and suffix.
void MatchMainStreetWords(ExtraneousLine& line) {
  // The line must hold both MAIN and ST. The start is put on ST, so the words after the street are
  // looked for from there. Tests that need the walk to begin at MAIN overwrite streetStartPosition
  // after this call or do without it.
  SelectedStreetCandidate& sel = line.Sel();
  const WordAlternative& main = line.W("MAIN");
  const WordAlternative& st = line.W("ST");
  sel.streetStartPosition = st.first;
  sel.streetSpanLength = main.LastPosition() - st.first + 1;
  line.engine.suffixPosition = st.first;
}

// A unit number matched on the street line with its designator word.
void MatchUnitNumberWords(ExtraneousLine& line, const std::string& number, const std::string& designator) {
  // The unit number is recorded by its last position and its length, from which its first position
  // follows. With an empty designator, designatorStart keeps its value, which is how the number
  // sign and hyphen cases leave the designator unrecorded.
  SelectedStreetCandidate::UnitMatch& um = line.Sel().unitMatch;
  const WordAlternative& n = line.W(number);
  um.unitMatchLine = line.group;
  um.unitNumberEnd = n.LastPosition();
  um.unitNumberLength = n.length;
  SetFixedText(line.R().nineDigit.matchedSecondaryNumber, number);
  if (!designator.empty()) line.Ws().spanState.designatorStart = line.W(designator).first;
}

// The same line is built three times with one field changed between calls. The first build takes
// words before the number, which sets firstFlag, so the sums of 0 afterwards also show that an
// early return leaves no flag over from the call before.
TEST(ExtraneousTextTest, NoTextWithoutARecordTypeOrWhenTheResultSaysNone) {
  ExtraneousLine line("ATTN JOHN 123 MAIN ST");
  line.MatchStreet(kExtraneousStreetType, "123");
  MatchMainStreetWords(line);
  EXPECT_EQ(line.Build(), "ATTN JOHN");
  line.R().noExtraneousText = 1;
  EXPECT_EQ(line.Build(), "");
  EXPECT_EQ(line.firstFlag + line.secondFlag, 0);
  line.R().noExtraneousText = 0;
  line.R().recordTypeCode = 0;
  EXPECT_EQ(line.Build(), "");
  EXPECT_EQ(line.firstFlag + line.secondFlag, 0);
}

// firstFlag tells whether words before the primary number were taken. A leading PMB 5 or PNB 5 is
// recognised as a mailbox and dropped with its number, while ABC 5 has the same shape but no such
// meaning and is returned in full.
TEST(ExtraneousTextTest, WordsBeforeThePrimaryNumber) {
  const struct {
    const char* line;
    const char* text;
    int firstFlag;
  } rows[] = {
      {"ATTN JOHN 123 MAIN ST", "ATTN JOHN", 1},
      {"ATTN 123 MAIN ST", "ATTN", 1},
      {"123 MAIN ST", "", 0},
      {"PMB 5 123 MAIN ST", "", 0},  // a leading PMB designator and number
      {"PNB 5 123 MAIN ST", "", 0},  // read PNB
      {"ABC 5 123 MAIN ST", "ABC 5", 1},
      {"# 123 MAIN ST", "", 0},  // a leading lone number sign
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    ExtraneousLine line(row.line);
    line.MatchStreet(kExtraneousStreetType, "123");
    MatchMainStreetWords(line);
    EXPECT_EQ(line.Build(), row.text);
    EXPECT_EQ(line.firstFlag, row.firstFlag);
  }
}

TEST(ExtraneousTextTest, AUnitDesignationBeforeThePrimaryNumberStaysOut) {
  ExtraneousLine line("ATTN JOHN APT 5 123 MAIN ST");
  line.Mark(line.W("APT"), {{tarnwicktest::kLexiconUnit, 1}});
  line.MatchStreet(kExtraneousStreetType, "123");
  MatchMainStreetWords(line);
  // The unit number is marked as matched and APT has a unit entry, so the words before 123 are cut
  // at the designator instead of running on through APT 5.
  line.Sel().unitMatch.unitNumberEnd = line.W("5").LastPosition();
  // The range starts at the blank left of the designator, which stays.
  EXPECT_EQ(line.Build(), "ATTN JOHN ");
  EXPECT_EQ(line.firstFlag, 1);
}

TEST(ExtraneousTextTest, APrimaryNumberOfTwoWordsAroundAHyphenCountsAsOne) {
  // The primary number found at 34: the text before it starts left of its
  // first part when the two parts join to it or the first part reads it;
  // then what follows the hyphen is the unit part of the number.
  const struct {
    // With 1234 both parts, 12 and 34, make up the number and only ATTN is left. With 12 the first
    // part alone is the number, so 34 is left over as its unit part. With 99 neither reading fits,
    // the number is just the word 34, and 12 and the hyphen stay in the text.
    const char* primary;
    const char* text;
  } rows[] = {{"1234", "ATTN"}, {"12", "ATTN 34"}, {"99", "ATTN 12 -"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.primary);
    ExtraneousLine line("ATTN 12 - 34 MAIN ST");
    // The case needs the hyphen to be a word of its own between two numbers; had the scanner
    // joined the parts, none of the three readings would be reached.
    ASSERT_EQ(line.W("-").length, 1);
    // The last argument names the word the number was found at, which here differs from the
    // primary number's text.
    line.MatchStreet(kExtraneousStreetType, row.primary, "34");
    MatchMainStreetWords(line);
    EXPECT_EQ(line.Build(), row.text);
  }
}

// What follows the house number is split off whether a hyphen, a slash or just a blank separates
// it, and splitPrimaryFlag is set on the result. The last case repeats the first line with record
// type 1, so the type alone turns the split off.
TEST(ExtraneousTextTest, TheUnitPartOfASplitPrimaryNumber) {
  const struct {
    const char* line;
    int type;
    const char* text;
    int split;
  } rows[] = {
      {"123-B MAIN ST", kExtraneousStreetType, "B", 1},
      {"123 / 4 MAIN ST", kExtraneousStreetType, "4", 1},
      {"123 4 MAIN ST", kExtraneousStreetType, "4", 1},
      {"123-B MAIN ST", 1, "", 0},  // neither a street nor a high-rise record
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    ExtraneousLine line(row.line);
    line.MatchStreet(row.type, "123");
    MatchMainStreetWords(line);
    EXPECT_EQ(line.Build(), row.text);
    EXPECT_EQ(line.R().splitPrimaryFlag, row.split);
  }
}

// The box phrase is recognised backwards from the number. Words before it keep the blank that
// follows them, words after it come without one. CALLER BOX counts as a phrase when it opens the
// line, but after ATTN only BOX is taken away and CALLER stays in the text.
TEST(ExtraneousTextTest, ThePoBoxForms) {
  const struct {
    const char* line;
    const char* text;
  } rows[] = {
      {"APT 4 PO BOX 12", "APT 4 "},  // the blank that separated it from PO
      {"POST OFFICE BOX 12", ""},     {"P O BOX 12", ""},       {"PO BOX 12", ""},
      {"REAR PO BOX 12", "REAR "},    {"PO BOX 12 REAR", "REAR"}, {"CALLER BOX 12", ""},
      {"ATTN CALLER BOX 12", "ATTN CALLER"},  // from the word before BOX
      {"PO /BOX 12", ""},             {"REAR PO /BOX 12", "REAR "}, {"REAR P O BOX 12", "REAR "},
      {"REAR POST OFFICE BOX 12", "REAR "},
      // A word ending in /PO before BOX: taken from its slash on.
      {"ATTN/PO BOX 12", "ATTN/"},    {"C/O ATTN/PO BOX 12", "C/O ATTN/"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    ExtraneousLine line(row.line);
    // These four values are all the box path needs, so MatchStreet is not called: the type, the
    // line, the number's first position and its length, 2 for 12.
    line.R().recordTypeCode = kExtraneousBoxType;
    line.R().nineDigit.poBoxLine = line.group;
    line.engine.BinaryWorkspace().boxNumberPosition = line.W("12").first;
    line.engine.BinaryWorkspace().boxNumberLength = 2;
    EXPECT_EQ(line.Build(), row.text);
  }
}

TEST(ExtraneousTextTest, ThePmbAfterABoxNumberIsNotExtraneous) {
  ExtraneousLine line("PO BOX 12 PMB 7");
  line.Mark(line.W("PMB"), {{tarnwicktest::kLexiconPmb, 1}});
  line.R().recordTypeCode = kExtraneousBoxType;
  line.R().nineDigit.poBoxLine = line.group;
  line.engine.BinaryWorkspace().boxNumberPosition = line.W("12").first;
  line.engine.BinaryWorkspace().boxNumberLength = 2;
  // A unit entry of the PMB kind is not enough to keep the words out; the result must also carry a
  // mailbox number.
  EXPECT_EQ(line.Build(), "PMB 7");
  line.R().SetPmbNumber("7");
  line.R().pmbKind = 2;
  // Position 900 names no word of this short line, yet the text is still dropped. After a box
  // number the recorded mailbox number and kind decide, unlike on a street line, where the
  // position is compared.
  line.R().pmbPosition = 900;
  EXPECT_EQ(line.Build(), "");
}

// The length counts the characters of the joined box number without blanks. For 15 A it is 2 + 1 =
// 3, and for 15 - A it is 2 + 1 + 1 = 4, so the following words belong to the number. With length
// 2 only 15 does, and A or REAR is left over.
TEST(ExtraneousTextTest, TheRouteBoxNumber) {
  const struct {
    const char* line;
    int boxLength;
    const char* text;
  } rows[] = {
      {"RR 2 BOX 15 A", 3, ""},     // the box number with the word after it
      {"RR 2 BOX 15 A", 2, "A"},    // alone
      {"RR 2 BOX 15 - A", 4, ""},   // with a hyphen and the word after it
      {"RR 2 BOX 15 REAR", 2, "REAR"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.line) + " / " + std::to_string(row.boxLength));
    ExtraneousLine line(row.line);
    line.R().recordTypeCode = kExtraneousRouteType;
    line.R().nineDigit.ruralRouteLine = line.group;
    line.Ws().routeStarts[0] = 0;  // a route line has no primary number word
    line.engine.BinaryWorkspace().boxNumberPosition = line.W("15").first;
    line.engine.BinaryWorkspace().boxNumberLength = row.boxLength;
    EXPECT_EQ(line.Build(), row.text);
  }
}

// Words between the street and the unit are taken from the street's end up to the designator, or
// up to the number when no designator is recorded. SUITE/APT before a number sign is itself read
// as a designation and gives nothing, while SUITE/APX differs in one letter and is returned with
// the sign.
TEST(ExtraneousTextTest, WordsBetweenTheStreetAndTheUnit) {
  constexpr int kExactEntry = 0x80;  // a dictionary entry's flag byte
  const struct {
    const char* line;
    const char* designator;
    int designatorCode;
    const char* text;
    int firstFlag;
    // The member comes last with a default so that one case can repeat the REAR BLDG line with the
    // flag byte set and show that the text does not change.
    int designatorFlags = 0;
  } rows[] = {
      {"123 MAIN ST APT 5", "APT", 0, "", 0},
      {"123 MAIN ST REAR BLDG APT 5", "APT", 0, "REAR BLDG", 1},
      // The designator's flag byte is no extent: the bound stays at its word.
      {"123 MAIN ST REAR BLDG APT 5", "APT", 0, "REAR BLDG", 1, kExactEntry},
      {"123 MAIN ST REAR APT 5", "APT", 0, "", 0},  // one word between: not more than two apart
      {"123 MAIN ST SUITE/APT # 5", "", 0, "", 0},
      {"123 MAIN ST SUITE/APX # 5", "", 0, "SUITE/APX #", 1},
      {"123 MAIN ST REAR APT # 5", "", 200, "REAR #", 1},
      {"123 MAIN ST - BOX 5", "", 0, "", 0},
      {"123 MAIN ST - ST 5", "", 0, "", 0},
      // Those two end the text: the words after the unit stay out.
      {"123 MAIN ST SUITE/APT # 5 REAR", "", 0, "", 0},
      {"123 MAIN ST - ST 5 REAR", "", 0, "", 0},
      {"123 MAIN ST APT 5 REAR", "APT", 0, "REAR", 0},
      {"123 MAIN ST - SX 5", "", 0, "- SX", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.line) + " " + std::to_string(row.designatorFlags));
    ExtraneousLine line(row.line);
    line.MatchStreet(kExtraneousStreetType, "123");
    MatchMainStreetWords(line);
    MatchUnitNumberWords(line, "5", row.designator);
    // A designator is marked in the lexicon only when the case names one; otherwise the line
    // relies on the matched unit number alone.
    if (*row.designator != '\0') {
      line.Mark(line.W(row.designator), {{tarnwicktest::kLexiconUnit, 1, row.designatorFlags}});
    }
    // The candidate and the result receive the same code. It is 0 in every case but REAR APT # 5,
    // where 200 makes APT drop out and leaves REAR and the sign.
    line.Sel().unitMatch.unitMatchDesignatorCode = row.designatorCode;
    line.R().standardization.unitDesignatorCode = row.designatorCode;
    EXPECT_EQ(line.Build(), row.text);
    // The flag separates the two places words can come from: REAR BLDG before the unit sets it,
    // REAR after the 5 does not.
    EXPECT_EQ(line.firstFlag, row.firstFlag);
  }
}

TEST(ExtraneousTextTest, WordsAfterTheStreet) {
  const struct {
    const char* line;
    const char* text;
  } rows[] = {
      {"123 MAIN ST", ""},
      {"123 MAIN ST REAR", "REAR"},
      {"123 MAIN ST REAR BLDG", "REAR BLDG"},
      // The scanner drops brackets: a bracketed letter comes as the letter,
      // an empty pair as an unreadable mark; a lone hyphen as itself. The
      // caller filters and cleans these.
      {"123 MAIN ST (A)", "A"},
      {"123 MAIN ST ( )", "?"},
      {"123 MAIN ST -", "-"},
      {"ATTN 123 MAIN ST REAR", "ATTN REAR"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    ExtraneousLine line(row.line);
    // ST gets its own suffix code as lexicon entry, so it is read as the tail of the street and
    // the text starts with the word after it. When words before the number were taken too, one
    // blank joins the pieces, as in ATTN REAR.
    line.Mark(line.W("ST"), {{tarnwicktest::kLexiconSuffix, GetSuffixCode("ST")}});
    line.MatchStreet(kExtraneousStreetType, "123");
    MatchMainStreetWords(line);
    EXPECT_EQ(line.Build(), row.text);
  }
}

TEST(ExtraneousTextTest, AMisspeltNorthAfterAOneWordStreetIsThePostdirectional) {
  tarnwicktest::LoadedWordTables tables;
  const struct {
    const char* line;
    const char* last;
    const char* text;
    // The count repeats the same directional entry, so the third case differs from the first only
    // in the word having two entries instead of one. That is enough for the misspelling not to be
    // accepted.
    int entries = 1;
  } rows[] = {
      {"123 MAIN ST NORHT", "NORHT", ""},
      {"123 MAIN ST NORTX", "NORTX", "ST"},
      {"123 MAIN ST NORHT", "NORHT", "ST", 2},  // more than one entry
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.line) + " " + std::to_string(row.entries));
    ExtraneousLine line(row.line);
    const LexiconMark mark{tarnwicktest::kLexiconDirectional, 1};
    line.Mark(line.W(row.last), std::vector<LexiconMark>(static_cast<std::size_t>(row.entries), mark));
    line.MatchStreet(kExtraneousStreetType, "123");
    // The span covers the four letters of MAIN and leaves ST outside, so ST is the word at stake.
    // If the last word passes as a postdirectional, nothing is left over; if not, ST comes out as
    // the text. The last word itself is not returned in any of the cases.
    line.Sel().streetStartPosition = line.W("MAIN").first;
    line.Sel().streetSpanLength = 4;
    EXPECT_EQ(line.Build(), row.text);
  }
}

TEST(ExtraneousTextTest, ACursorWordEndingInSlashBox) {
  const struct {
    const char* line;
    const char* cursor;
    const char* text;
  } rows[] = {
      // BOX, then the words after the cursor from the blank that follows
      // it, which a range ending there drops; the range reaches one
      // position further right for each word after the first.
      {"123 MAIN ST APT/BOX 5", "APT/BOX", " BOX5"},
      {"123 MAIN ST APT/BOX 5 REAR", "APT/BOX", " BOX5 REAR "},
      {"123 MAIN ST APT/BOY 5", "APT/BOY", "5"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    ExtraneousLine line(row.line);
    line.MatchStreet(kExtraneousStreetType, "123");
    MatchMainStreetWords(line);
    // This replaces the start the helper put on ST, so it has to come after the helper. The word
    // under the start is then the one tested for the ending /BOX; APT/BOY fails by one letter and
    // the line gives just the 5 after it.
    line.Sel().streetStartPosition = line.W(row.cursor).first;
    EXPECT_EQ(line.Build(), row.text);
  }
}

// The test on the opening character acts on the finished text, not on one piece: with the bracket
// REAR BLDG is lost as well, though it comes from the other side of the street.
TEST(ExtraneousTextTest, ATextThatOpensWithAClosingBracketIsDropped) {
  // The word between the matched unit and the primary number opens the
  // text with a blank; the words after the street follow it, the last one
  // measured and taken.
  const struct {
    char between;
    const char* text;
  } rows[] = {{'X', " X REAR BLDG"}, {')', ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.between);
    ExtraneousLine line("APT 5 X 123 MAIN ST REAR BLDG");
    InputTextTable& t = line.engine.TextTable();
    // The scanner drops brackets, so one cannot be written in the line itself. The character is
    // put in after scanning, by following the position of X to its place in the packed text; for
    // the X case the write changes nothing.
    t.plainText[static_cast<std::size_t>(t.positions[static_cast<std::size_t>(line.W("X").first)].packedIndex)] =
        static_cast<std::uint8_t>(row.between);
    line.MatchStreet(kExtraneousStreetType, "123");
    MatchMainStreetWords(line);
    SetFixedText(line.R().nineDigit.matchedSecondaryNumber, "5");
    // The unit number has one character, so its first position is also its end.
    line.Sel().unitMatch.unitNumberEnd = line.W("5").first;
    line.Sel().unitMatch.unitNumberLength = 1;
    // The designator's position keeps APT and the number out of the text, so what is taken begins
    // behind the 5, with the blank before X.
    line.Sel().unitMatch.unitDesignatorMatchPosition = line.W("APT").first;
    EXPECT_EQ(line.Build(), row.text);
  }
}

// The mailbox is left out when its number is recorded with kind 2 or 3 and its position lies next
// to the first letter of ST, here one after or one before. An offset of 5 falls on the last letter
// of PMB and does not count, so the position belongs to the street's end, not to the mailbox word.
TEST(ExtraneousTextTest, TheRecordedPmbPositionIsNotExtraneous) {
  const struct {
    const char* pmb;
    int kind;
    int positionAfterSt;  // the recorded PMB position less the first position of ST
    const char* text;
  } rows[] = {
      {"", 0, 0, "PMB 5"},  // no PMB recorded
      {"5", 2, 1, ""},      {"5", 3, -1, ""},
      {"5", 1, 1, "PMB 5"},  // another kind of PMB
      {"5", 2, 5, "PMB 5"},  // recorded elsewhere
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.pmb) + " " + std::to_string(row.kind) + " " + std::to_string(row.positionAfterSt));
    ExtraneousLine line("123 MAIN ST PMB 5");
    line.MatchStreet(kExtraneousStreetType, "123");
    MatchMainStreetWords(line);
    line.R().SetPmbNumber(row.pmb);
    line.R().pmbKind = row.kind;
    line.R().pmbPosition = line.W("ST").first + row.positionAfterSt;
    EXPECT_EQ(line.Build(), row.text);
  }
}

TEST(ExtraneousTextTest, TheWordsAfterALineFormPhraseWhenNothingElseWasTaken) {
  ExtraneousLine line("123 MAIN ST IN CARE OF JOHN");
  line.MatchStreet(kExtraneousStreetType, "123");
  MatchMainStreetWords(line);
  line.Ws().choiceNumberPosition = 1;  // hands over to the fallback
  LineFormRecord& form = line.engine.lineForm;
  // The first flag byte lets the fallback use the phrase and the fourth one stops it again, so the
  // same line gives JOHN and then nothing.
  form.flagBytes[0] = 1;
  form.trailingPosition = line.W("JOHN").LastPosition() + 2;
  EXPECT_EQ(line.Build(), "JOHN");
  form.flagBytes[3] = 1;
  EXPECT_EQ(line.Build(), "");
}

TEST(ExtraneousTextTest, OverLongLinesGiveAWholeSegment) {
  std::string words;
  // The words take 10 times 6 and 20 times 7 characters with their blanks, 200 in all, far more
  // than the 63 the result stores. The limit is applied by the caller, so the text built here may
  // be longer.
  for (int i = 0; i < 30; ++i) words += "WORD" + std::to_string(i) + " ";
  ExtraneousLine line(words + "123 MAIN ST");
  // Without a group there are no words to anchor on, so this has to be checked before the match is
  // set up.
  if (line.group < 0) GTEST_SKIP() << "the scanner kept no such line";
  line.MatchStreet(kExtraneousStreetType, "123");
  MatchMainStreetWords(line);
  const std::string text = line.Build();
  EXPECT_LE(text.size(), words.size());
  // The text must be an unbroken beginning of the line, not pieces joined together.
  EXPECT_EQ(text, line.GroupText(line.group).substr(0, text.size()));
}

TEST(ExtraneousTextTest, TheStreetTailIsSteppedOver) {
  tarnwicktest::LoadedWordTables tables;
  const int street = GetSuffixCode("ST");
  // The suffix word that spells the candidate's suffix becomes the suffix
  // position; the postdirectional after it is stepped over.
  ExtraneousLine line("123 MAIN ST N REAR");
  line.Mark(line.W("ST"), {{tarnwicktest::kLexiconSuffix, street}});
  line.Mark(line.W("N"), {{tarnwicktest::kLexiconDirectional, 1}});
  line.MatchStreet(kExtraneousStreetType, "123");
  line.Sel().streetStartPosition = line.W("MAIN").first;
  line.Sel().streetSpanLength = 4;
  // The candidate's suffix has to be the one the word ST is marked with, since a different code
  // would end the text at that word.
  line.Sel().candidateName1.suffixCode = street;
  line.Ws().postdirectionalPosition = line.W("N").first;
  line.R().recordPostdirectionalCode = 1;
  EXPECT_EQ(line.Build(), "REAR");
  // The test does not set suffixPosition; building the text records it as a side effect, and later
  // steps may find it changed.
  EXPECT_EQ(line.engine.suffixPosition, line.W("ST").first);
  // A directional right after the street word, with no postdirectional
  // matched, ends the line: nothing follows it.
  ExtraneousLine tail("123 MAIN N");
  tail.Mark(tail.W("N"), {{tarnwicktest::kLexiconDirectional, 1}});
  tail.MatchStreet(kExtraneousStreetType, "123");
  // N has its directional entry but postdirectionalPosition is left unset, which is the difference
  // from the line above.
  tail.Sel().streetStartPosition = tail.W("MAIN").first;
  EXPECT_EQ(tail.Build(), "");
}

TEST(ExtraneousTextTest, AWordAfterTheStreetThatIsNotTheMatchedSuffixEndsTheText) {
  tarnwicktest::LoadedWordTables tables;
  const int street = GetSuffixCode("ST");
  const int avenue = GetSuffixCode("AVE");
  ExtraneousLine line("123 MAIN AVE");
  line.Mark(line.W("AVE"), {{tarnwicktest::kLexiconSuffix, avenue}});
  line.MatchStreet(kExtraneousStreetType, "123");
  line.Sel().streetStartPosition = line.W("MAIN").first;
  line.Sel().candidateName1.suffixCode = street;
  // The suffix AVE does not spell ST and ends the line: no text.
  EXPECT_EQ(line.Build(), "");
  // The rejected word is not recorded either, so an unset position tells that no suffix was
  // accepted after the street.
  EXPECT_EQ(line.engine.suffixPosition, 0);
}

TEST(ExtraneousTextTest, TheMatchedSuffixIsSpelledByItsFullNameOrAbbreviation) {
  tarnwicktest::LoadedWordTables tables;
  const int avenue = GetSuffixCode("AVE");
  constexpr int kNoSpelling = 206;  // its row of the suffix table has neither
  // Both strings start with a value so that the assertion shows the call emptied them; left
  // untouched they would read unsetunset.
  std::string name = "unset";
  std::string abbreviation = "unset";
  GetSuffixNameAndAbbreviation(kNoSpelling, name, abbreviation);
  ASSERT_EQ(name + abbreviation, "");
  const struct {
    const char* word;
    int candidateSuffix;
    bool spelled;
  } rows[] = {{"AVE", avenue, true}, {"AVENUE", avenue, true}, {"AVE", kNoSpelling, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.word) + " " + std::to_string(row.candidateSuffix));
    ExtraneousLine line(std::string("123 MAIN ") + row.word);
    line.Mark(line.W(row.word), {{tarnwicktest::kLexiconSuffix, avenue}});
    line.MatchStreet(kExtraneousStreetType, "123");
    line.Sel().streetStartPosition = line.W("MAIN").first;
    // The third case guards against an empty spelling, which would otherwise be a beginning of any
    // word and make AVE pass as the suffix.
    line.Sel().candidateName1.suffixCode = row.candidateSuffix;
    // A row without a full name begins no word: the word stays no suffix.
    EXPECT_EQ(line.Build(), "");
    // All three cases give an empty text, so the recorded position is what tells an accepted
    // suffix from a refused one.
    EXPECT_EQ(line.engine.suffixPosition, row.spelled ? line.W(row.word).first : 0);
  }
}

TEST(ExtraneousTextTest, AnotherLineThanTheMatchersGoesToTheFallback) {
  ExtraneousLine line("123 MAIN ST REAR");
  line.MatchStreet(kExtraneousStreetType, "123");
  MatchMainStreetWords(line);
  EXPECT_EQ(line.Build(), "REAR");
  // The matcher's line now differs from the one the words are on. The fallback can add words only
  // from a line form phrase, and none is set here, so REAR is lost.
  line.Ws().wordGroup = 0;
  EXPECT_EQ(line.Build(), "");
}

TEST(ExtraneousTextTest, TheLastWordAfterTheStreet) {
  using tarnwicktest::kLexiconUnit;
  // The lambdas capture nothing, which is what lets them be stored as plain function pointers; a
  // case that captured a local would not compile.
  struct Row {
    const char* name;
    const char* line;
    void (*setUp)(ExtraneousLine&);
    const char* text;
  };
  const Row rows[] = {
      {"a bare unit designator", "123 MAIN ST APT", [](ExtraneousLine& l) { l.Mark(l.W("APT"), {{kLexiconUnit, 1}}); },
       "APT"},
      {"the recorded unit designator", "123 MAIN ST APT",
       [](ExtraneousLine& l) {
         l.Mark(l.W("APT"), {{kLexiconUnit, 1}});
         // The entry alone leaves APT in the text. It drops out once the designator's start and
         // its code are recorded, as they are for a unit the match used.
         l.Ws().spanState.designatorStart = l.W("APT").first;
         l.R().standardization.unitDesignatorCode = 1;
       },
       ""},
      {"a number at the secondary position, no secondary matched", "123 MAIN ST 5",
       [](ExtraneousLine& l) { l.Ws().secondaryNumberPosition = l.W("5").first; }, "5"},
      {"the same after a room step", "123 MAIN ST 5",
       [](ExtraneousLine& l) {
         l.Ws().secondaryNumberPosition = l.W("5").first;
         // The flag must not change the outcome: the number stays extraneous as long as no matched
         // secondary number is stored.
         l.engine.CandidateMatcher().roomStepFlag = 1;
       },
       "5"},
      {"the matched secondary number", "123 MAIN ST 5",
       [](ExtraneousLine& l) {
         l.Ws().secondaryNumberPosition = l.W("5").first;
         // A number at the secondary position is left out because its text equals the matched one;
         // the position by itself was not enough in the two cases before.
         SetFixedText(l.R().nineDigit.matchedSecondaryNumber, "5");
       },
       ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExtraneousLine line(row.line);
    line.MatchStreet(kExtraneousStreetType, "123");
    MatchMainStreetWords(line);
    // The case's own setup runs last so that it can add to or replace what the common match wrote.
    row.setUp(line);
    EXPECT_EQ(line.Build(), row.text);
  }
}

// Each position lies before or behind the words of this line. Such anchors can come from an
// incomplete match, and every path has to test them against the input before using them as an
// index.
TEST(ExtraneousTextTest, AnchorsOutsideTheInputTakeNothingAndReadNothing) {
  for (int at : {-7, 5000, 1199}) {
    SCOPED_TRACE(at);
    ExtraneousLine line("ATTN 123 MAIN ST REAR");
    line.MatchStreet(kExtraneousStreetType, "123");
    MatchMainStreetWords(line);
    // routeStarts[0] keeps the true place of 123, so the street path still runs and may find
    // words. That is why this part checks for stray zero bytes rather than for a fixed text.
    line.Ws().routeStarts[1] = at;
    line.Sel().streetStartPosition = at;
    line.Sel().unitMatch.unitNumberEnd = at;
    line.Sel().unitMatch.unitMatchLine = line.group;
    line.Ws().spanState.levelStart = at;
    line.R().standardization.unitDesignatorCode = 1;
    line.engine.lineForm.flagBytes[0] = 1;
    line.engine.lineForm.trailingPosition = at;
    EXPECT_EQ(line.Build().find('\0'), std::string::npos);
    line.R().recordTypeCode = kExtraneousBoxType;
    // Here the line number is out of range along with the position, while the route part below
    // keeps a valid line and spoils only the positions on it.
    line.R().nineDigit.poBoxLine = at;
    line.engine.BinaryWorkspace().boxNumberPosition = at;
    EXPECT_EQ(line.Build(), "");
    line.R().recordTypeCode = kExtraneousRouteType;
    line.R().nineDigit.ruralRouteLine = line.group;
    line.Ws().routeStarts[0] = 0;  // a route line has no primary number word
    line.engine.BinaryWorkspace().routeNumberPosition = at;
    EXPECT_EQ(line.Build(), "");
  }
}

// Each case starts from a plain street match, where ATTN JOHN would be taken, and adds the
// condition that keeps the lead words out. Several cases come with a twin that lacks one part of
// the condition and so keeps its words, which shows which part matters.
TEST(ExtraneousTextTest, WhenTheWordsBeforeThePrimaryNumberStayOut) {
  using tarnwicktest::kLexiconUnit;
  struct Row {
    const char* name;
    const char* line;
    void (*setUp)(ExtraneousLine&);
    const char* text;
  };
  const Row rows[] = {
      {"baseline", "ATTN JOHN 123 MAIN ST", [](ExtraneousLine&) {}, "ATTN JOHN"},
      {"a secondary number the record implies", "ATTN JOHN 123 MAIN ST",
       [](ExtraneousLine& l) { l.Ws().choiceNumberPosition = 1; }, ""},
      {"a directional candidate leading the line", "N 123 MAIN ST",
       [](ExtraneousLine& l) { l.Ws().directionalCandidatePosition = l.W("N").first; }, ""},
      {"a directional word without that mark", "N 123 MAIN ST", [](ExtraneousLine&) {}, "N"},
      {"a lone hyphen before a unit designator position at the lead", "- 123 MAIN ST",
       [](ExtraneousLine& l) {
         l.Ws().spanState.designatorStart = l.W("-").first;
         // One blank separates the two words, so two positions before 123 is the hyphen itself,
         // and the unit number ends on the very word that the designator starts on.
         l.Sel().unitMatch.unitNumberEnd = l.W("123").first - 2;
       },
       ""},
      {"a leading number sign with the unit number after it", "# 5 123 MAIN ST",
       [](ExtraneousLine& l) { l.Sel().unitMatch.unitNumberEnd = l.W("5").LastPosition(); }, ""},
      {"a unit number leading a designator", "5 APT 123 MAIN ST",
       [](ExtraneousLine& l) {
         l.Mark(l.W("APT"), {{kLexiconUnit, 1}});
         l.Sel().unitMatch.unitNumberEnd = l.W("5").LastPosition();
       },
       ""},
      {"a hint record at the lead", "ATTN 123 MAIN ST",
       [](ExtraneousLine& l) {
         // The hint is honoured for record type 33. The next case sets the same two hint fields
         // but keeps type 17, and ATTN is returned.
         l.R().recordTypeCode = 33;
         l.engine.CandidateMatcher().hintRecordFlag = 1;
         l.engine.CandidateMatcher().hintRecordPosition = l.W("ATTN").first;
       },
       ""},
      {"the same for a street record", "ATTN 123 MAIN ST",
       [](ExtraneousLine& l) {
         l.engine.CandidateMatcher().hintRecordFlag = 1;
         l.engine.CandidateMatcher().hintRecordPosition = l.W("ATTN").first;
       },
       "ATTN"},
      {"a primary word of letters", "ATTN ONE MAIN ST",
       [](ExtraneousLine& l) { l.Ws().routeStarts[0] = l.W("ONE").first; }, ""},
      {"a code-4 lead word on a ZIP line", "ATTN 123 MAIN ST",
       [](ExtraneousLine& l) {
         l.Mark(l.W("ATTN"), {{4, 1}});
         l.engine.Afbuf().zipFromLineFlag = 1;
       },
       ""},
      {"a street of a ZIP line reaching the lead", "ATTN JOHN 123 MAIN ST",
       [](ExtraneousLine& l) {
         l.R().recordKind = 8;
         l.engine.Afbuf().zipFromLineFlag = 1;
         l.engine.streetNameLength = 4;
         // The street starts 4 positions before ATTN and is 4 long, so its end just reaches the
         // first word and the words before the number count as part of the street.
         l.Ws().zipStreetStart = l.W("ATTN").first - 4;
       },
       ""},
      {"the street start of a ZIP line between", "ATTN JOHN 123 MAIN ST",
       [](ExtraneousLine& l) {
         l.engine.Afbuf().zipFromLineFlag = 1;
         // The start lies between the lead and the number, and then ATTN stays out as well, not
         // just the words from JOHN on.
         l.Ws().zipStreetStart = l.W("JOHN").first;
       },
       ""},
      {"the matched unit at the lead", "5 123 MAIN ST",
       [](ExtraneousLine& l) {
         SetFixedText(l.R().nineDigit.matchedSecondaryNumber, "5");
         l.Sel().unitMatch.unitNumberEnd = l.W("5").first;
         // No designator position is given, so the number at the lead is returned although it was
         // matched. The next case records APT, and the text stops in front of it.
         l.Sel().unitMatch.unitNumberLength = 1;
       },
       "5"},
      {"the words before the matched designator", "ATTN APT 5 123 MAIN ST",
       [](ExtraneousLine& l) {
         SetFixedText(l.R().nineDigit.matchedSecondaryNumber, "5");
         l.Sel().unitMatch.unitNumberEnd = l.W("5").first;
         l.Sel().unitMatch.unitNumberLength = 1;
         l.Sel().unitMatch.unitDesignatorMatchPosition = l.W("APT").first;
       },
       "ATTN "},
      {"a Puerto Rico lead word of code 17", "URB 123 MAIN ST",
       [](ExtraneousLine& l) {
         l.Mark(l.W("URB"), {{17, 1}});
         // The entry of code 17 acts only together with this flag; the last case has the same
         // entry without it and keeps URB.
         l.engine.Afbuf().puerto_rico = 1;
       },
       ""},
      {"the same outside Puerto Rico", "URB 123 MAIN ST", [](ExtraneousLine& l) { l.Mark(l.W("URB"), {{17, 1}}); },
       "URB"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExtraneousLine line(row.line);
    // The match is written out by hand instead of through MatchStreet, because one of the lines
    // holds no 123 to anchor on.
    line.R().recordTypeCode = kExtraneousStreetType;
    SetFixedText(line.R().primaryNumber, "123");
    SetFixedText(line.R().streetName, "MAIN");
    // The line with ONE has no such word and sets its own anchor in setUp, so the lookup of 123 is
    // skipped for it.
    if (std::string(row.line).find("123") != std::string::npos) {
      line.Ws().routeStarts[0] = line.W("123").first;
    }
    MatchMainStreetWords(line);
    row.setUp(line);
    EXPECT_EQ(line.Build(), row.text);
  }
}

// Random anchors are combined with random lines to reach mixtures no real match would leave.
// Nothing is said about which words come out; the test asks that building ends and that the text
// stays within a bound.
TEST(ExtraneousTextTest, AnyAnchorsOverAnyLineStayInsideTheInput) {
  const std::vector<std::string> words = {"123", "MAIN", "ST", "APT", "#", "-", "5", "B", "PO", "BOX", "PMB",
                                          "N", "REAR", "12", "/", "APT/BOX", "NORHT", "FL", "O", "P"};
  // The seed is fixed, so a failing round comes back on the next run. Adding, removing or
  // reordering a draw changes every later line and anchor.
  std::mt19937 random(102);
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int count = 1 + pick(9);
    // The bound 20 is the number of entries in words and has to change with that list.
    for (int i = 0; i < count; ++i) text += (i != 0 ? " " : "") + words[static_cast<std::size_t>(pick(20))];
    SCOPED_TRACE(text);
    ExtraneousLine line(text);
    if (line.group < 0) continue;
    const InputTextTable& t = line.engine.TextTable();
    // A third of the positions are 0, the value for not set. The others run from -5 to 4 past
    // positionCount, so both edges of the input are crossed by a few places.
    const auto position = [&]() { return pick(3) == 0 ? 0 : pick(t.positionCount + 10) - 5; };
    for (int n = 0; n < line.WordCount(); ++n) {
      // About one word in three gets an entry, with a flag byte of 0, 4, 8 or 16.
      if (pick(3) == 0) line.Mark(line.At(n), {{pick(20), pick(30), pick(2) == 0 ? 0 : 4 << pick(3)}});
    }
    static const int kTypes[] = {17, 20, 33, 35, 36, 37, 48, 1};
    // The index bound matches the eight types listed, which cover street, route and box records
    // and one type outside them.
    line.R().recordTypeCode = kTypes[pick(8)];
    // The line number runs from -1 to 2 and is shared by both kinds of record, so it is often
    // missing or a different line from the one holding the words.
    line.R().nineDigit.poBoxLine = line.R().nineDigit.ruralRouteLine = pick(4) - 1;
    line.R().primaryNumberPosition = position();
    line.R().standardization.unitDesignatorCode = pick(2) * 200;
    line.R().recordKind = pick(9);
    if (pick(2) == 0) SetFixedText(line.R().nineDigit.matchedSecondaryNumber, "5");
    if (pick(2) == 0) SetFixedText(line.R().primaryNumber, "123");
    if (pick(3) == 0) {
      line.R().SetPmbNumber("5");
      // Kinds 2 and 3 are the ones compared with the street's end, so the drawn position matters.
      line.R().pmbKind = 2 + pick(2);
      line.R().pmbPosition = position();
    }
    if (pick(3) == 0) {
      line.R().pmbScanPosition = position();
      SetFixedText(line.R().pmbScanText, "PMB 5");
    }
    StreetMatchWorkspace& ws = line.Ws();
    ws.routeStarts = {position(), position(), 0, 0};
    ws.spanState.designatorStart = position();
    ws.secondaryNumberPosition = position();
    ws.spanState.levelStart = position();
    ws.levelNumberPosition = position();
    ws.postdirectionalPosition = position();
    ws.suffixCandidatePosition = position();
    ws.alternateUnitPosition = position();
    ws.zipStreetStart = position();
    SelectedStreetCandidate& sel = line.Sel();
    sel.streetStartPosition = position();
    sel.streetSpanLength = pick(12);
    sel.candidateRecordKind = pick(2) == 0 ? 1 : 18;
    sel.unitMatch.unitMatchLine = pick(3) - 1;
    sel.unitMatch.unitNumberEnd = position();
    sel.unitMatch.unitNumberLength = pick(4);
    sel.unitMatch.unitMatchStop = position();
    sel.unitMatch.secondUnitEnd = position();
    sel.unitMatch.unitDesignatorMatchPosition = position();
    sel.unitMatch.unitMatchDesignatorCode = pick(2) * 200;
    line.engine.BinaryWorkspace().boxNumberPosition = position();
    line.engine.BinaryWorkspace().routeNumberPosition = position();
    line.engine.BinaryWorkspace().boxNumberLength = pick(6);
    line.engine.suffixPosition = position();
    line.engine.Afbuf().urbanization_word = position();
    line.engine.Afbuf().urbanization_word2 = pick(5);
    line.engine.lineForm.flagBytes[0] = static_cast<std::uint8_t>(pick(2));
    line.engine.lineForm.trailingPosition = position();
    // Anchors that do not fit the line may take some positions twice; every
    // piece stays inside the input.
    const std::string built = line.Build();
    // The bound is loose because ill-fitting anchors may take the same positions more than once;
    // it catches a text that grows without relation to the input.
    EXPECT_LE(static_cast<int>(built.size()), 4 * (t.positionCount + 8));
  }
}

}  // namespace
