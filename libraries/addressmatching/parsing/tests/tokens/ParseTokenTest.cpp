/*
 * Checks how a token answers questions about itself from its text, its semantic id and its class
 * bits. Plain and WithId build tokens by hand, so a rule on text, id or bits can be tested alone;
 * the last test instead loads the sample table and lets the CParseToken constructor find id and
 * bits. SetText wipes what was known about the former word, so ids, bits and keys have to be set
 * after it. The supplied word and its normalised form are both kept, and the tests show which of
 * the two a comparison uses.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SampleTable.h"
#include "parsing/LookupLists.h"
#include "parsing/ParseToken.h"

namespace {

using namespace AddressMatching::Parsing;
using sampletable::LoadSample;
namespace ids = testkit::sample_ids;

// A token with the text only (no table).
CParseToken Plain(const std::string& text) {
  CParseToken t;
  t.SetText(text);
  return t;
}

// The text goes in first because SetText puts the id back to -1 and the class bits to 0; set
// earlier, both would be lost.
CParseToken WithId(const std::string& text, int id, std::uint32_t bits = 0) {
  CParseToken t = Plain(text);
  t.SetSemanticId(id);
  t.SetClassBits(bits);
  return t;
}

TEST(ParseTokenTest, SetTextNormalisesAndResets) {
  CParseToken t = WithId("x", 5, 0xFF);
  t.SetAssignedSuffixId(9);
  t.SetText("p.o.");
  EXPECT_EQ(t.GetText(), "PO");
  EXPECT_EQ(t.GetInputText(), "p.o.");
  EXPECT_EQ(t.GetSemanticId(), -1);
  EXPECT_EQ(t.GetClassBits(), 0u);
  EXPECT_EQ(t.GetAssignedSuffixId(), -1);
  // -1 means not worked out yet. It differs from a found answer, such as the 1 that
  // FillCharacterTests stores for the digit in "A1".
  EXPECT_EQ(t.GetCachedHasDigit(), -1);
  EXPECT_TRUE(t.GetKey().IsEmpty());
  EXPECT_TRUE(t.GetInfo().IsNone());
  // Reset goes further than SetText: both texts become empty as well.
  t.Reset();
  EXPECT_EQ(t.GetText(), "");
  EXPECT_EQ(t.GetInputText(), "");
}

// A word arriving normalised has one text; one in lower case or with
// periods keeps the word as supplied beside it, through copies, equality
// and a new text taken from the token's own texts.
TEST(ParseTokenTest, InputTextStaysAsSupplied) {
  struct InputCase {
    const char* word;
    const char* normalised;
  };
  const InputCase cases[] = {{"MAIN", "MAIN"}, {"Main", "MAIN"}, {"p.o.", "PO"}, {"N.", "N"},
                             {"", ""},         {"#", "#"},       {"1/2", "1/2"}, {"3rd", "3RD"}};
  for (const InputCase& c : cases) {
    const CParseToken t = Plain(c.word);
    CParseToken copy = t;
    EXPECT_EQ(copy.GetText(), c.normalised) << c.word;
    EXPECT_EQ(copy.GetInputText(), c.word) << c.word;
    EXPECT_TRUE(copy.IsEqual(t)) << c.word;
    // The token is fed its own text, so SetText must still read the argument correctly if the
    // getter hands out a reference to the string being replaced. For "p.o." this step keeps "p.o."
    // as input, and the next SetText, given "PO", makes both texts "PO".
    copy.SetText(copy.GetInputText());
    EXPECT_EQ(copy.GetInputText(), c.word) << c.word;
    copy.SetText(copy.GetText());
    EXPECT_EQ(copy.GetInputText(), c.normalised) << c.word;
    EXPECT_EQ(copy.GetText(), c.normalised) << c.word;
  }

  // The same normalised text, the words as supplied differing.
  EXPECT_FALSE(Plain("Main").IsEqual(Plain("MAIN")));
  EXPECT_FALSE(Plain("MAIN").IsEqual(Plain("Main")));
  // Neither word arrived normalised and both become "MAIN", so the difference can come only from
  // the supplied words.
  EXPECT_FALSE(Plain("main").IsEqual(Plain("Main")));
  EXPECT_TRUE(Plain("Main").IsEqual(Plain("Main")));

  CParseToken t = Plain("elm");
  // The new word is already in normal form, so the "elm" kept beside the old text has to go, or
  // GetInputText would still return it.
  t.SetText("ELM");
  EXPECT_EQ(t.GetInputText(), "ELM");
  t.SetText("e.l.m");
  EXPECT_EQ(t.GetText(), "ELM");
  EXPECT_EQ(t.GetInputText(), "e.l.m");
  // The comparison ignores case but not periods: "e.l.m" matches "E.L.M" and not "ELM", although
  // "ELM" is its normalised text.
  EXPECT_TRUE(t.InputTextIs("E.L.M"));
  EXPECT_FALSE(t.InputTextIs("ELM"));
}

// These tokens have no id and no class bits, so a word passes on its spelling alone. That is why
// APT fails the unit designator tests here, yet passes IsUnitDesignatorOrPound once bit 15 is set.
// The refused words mark the limits: "12" and "123456" lie on either side of the three to five
// digits of IsZipLikeDigits, and "12ABC" has one letter too many for IsNumberWithShortAlpha.
TEST(ParseTokenTest, TextPredicates) {
  using Test = bool (CParseToken::*)() const;
  struct Case {
    const char* name;
    Test test;
    std::vector<const char*> yes;
    std::vector<const char*> no;
  };
  const Case cases[] = {
      {"IsBoxText", &CParseToken::IsBoxText, {"BOX", "box"}, {"BX", "BOX1"}},
      {"IsBoxWithDigits", &CParseToken::IsBoxWithDigits, {"BOX12", "box1"}, {"BOX", "BOXA1", "BOX1A"}},
      {"IsBoxWord", &CParseToken::IsBoxWord, {"#", "BOX", "B0X", "BX"}, {"BOXES", "UP"}},
      {"IsPossibleUnitDesignator", &CParseToken::IsPossibleUnitDesignator, {"#", "BOX", "B0X", "BX", "UP"}, {"APT"}},
      {"IsLotWithDigits", &CParseToken::IsLotWithDigits, {"LOT5"}, {"LOT", "LOTA"}},
      {"IsPmbWithDigits", &CParseToken::IsPmbWithDigits, {"PMB123"}, {"PMB", "PMB1A"}},
      {"IsPoundNumber", &CParseToken::IsPoundNumber, {"#12", "#A", "#1"}, {"#AB", "#", "12", "#1A"}},
      {"IsLetterWithDigits", &CParseToken::IsLetterWithDigits, {"A1", "B123"}, {"A", "1A", "AB1"}},
      {"IsNameFillerWord", &CParseToken::IsNameFillerWord, {"OF", "THE", "LLC", ","}, {"AND"}},
      {"IsCommonFraction", &CParseToken::IsCommonFraction, {"1/2", "1/4", "3/4"}, {"1/3"}},
      {"IsHighwayAbbreviation", &CParseToken::IsHighwayAbbreviation, {"HWY", "HIGHWAY"}, {"HY"}},
      {"IsHighwayName", &CParseToken::IsHighwayName,
       {"HWY", "ROUTE", "RTE", "RT", "INTERSTATE", "I", "COUNTRY", "COUNTY", "CNTY", "STATE"}, {"ROAD"}},
      {"IsRouteWord", &CParseToken::IsRouteWord, {"RD"}, {"RR", "ROAD"}},
      {"IsRuralWord", &CParseToken::IsRuralWord, {"RD"}, {"RR"}},
      {"IsRoadWord", &CParseToken::IsRoadWord, {"RD", "ROAD"}, {"RDS"}},
      {"IsUrbanizationWord", &CParseToken::IsUrbanizationWord, {"STA"}, {"URB"}},
      {"IsMilitaryWord", &CParseToken::IsMilitaryWord, {"CMR", "CPR", "PSC", "UMR", "UPR", "OMC", "OPC"}, {"UNIT"}},
      {"IsMailstopWord", &CParseToken::IsMailstopWord, {"MSC", "MAILSTOP"}, {"PMB"}},
      {"IsUnitDesignatorOrPound", &CParseToken::IsUnitDesignatorOrPound, {"#"}, {"APT"}},
      {"IsNumberWord", &CParseToken::IsNumberWord, {"NO", "NUM", "NUMBER"}, {"#"}},
      {"IsNumberWordPR", &CParseToken::IsNumberWordPR, {"#", "NUM", "NO", "CASA"}, {"NUMBER"}},
      {"IsBlqWord", &CParseToken::IsBlqWord, {"BLQ"}, {"BLOQUE"}},
      {"IsUpWord", &CParseToken::IsUpWord, {"UP"}, {"UPPER"}},
      {"IsGroundWord", &CParseToken::IsGroundWord, {"GROUND", "GRND", "GND"}, {"GRD"}},
      {"IsSingleLetterDirection", &CParseToken::IsSingleLetterDirection, {"E", "N", "S", "W"}, {"NE", "X"}},
      {"IsDiagonalDirection", &CParseToken::IsDiagonalDirection, {"NE", "NW", "SE", "SW"}, {"N", "NS"}},
      {"IsZipLikeDigits", &CParseToken::IsZipLikeDigits, {"123", "12345"}, {"12", "123456", "1234A"}},
      {"IsAddOnLikeDigits", &CParseToken::IsAddOnLikeDigits, {"1", "0042"}, {"", "12345", "12A"}},
      {"HasNoLetterOrDigit", &CParseToken::HasNoLetterOrDigit, {"", "-", "#&"}, {"A", "1", "#1"}},
      {"IsIgnorablePunctuation", &CParseToken::IsIgnorablePunctuation, {"", "-", ","}, {"#", "&", "--", "A"}},
      {"IsShortOrNumbered", &CParseToken::IsShortOrNumbered, {"AB", "MAIN1", ""}, {"ABC"}},
      {"IsOrdinalText", &CParseToken::IsOrdinalText, {"1ST", "1TH", "22ND"}, {"TH", "1T", "A1ST"}},
      {"IsNumberWithShortAlpha", &CParseToken::IsNumberWithShortAlpha, {"12A", "12-AB", "A12", "AB-12"},
       {"NO12", "SP1", "PH2", "RM3", "12", "ABC", "12ABC", "12A3"}},
  };
  for (const Case& c : cases) {
    // The parentheses around the member pointer expression are required, since a call binds
    // tighter than the .* operator.
    for (const char* text : c.yes) EXPECT_TRUE((Plain(text).*c.test)()) << c.name << " " << text;
    for (const char* text : c.no) EXPECT_FALSE((Plain(text).*c.test)()) << c.name << " " << text;
  }
}

// "X" is a neutral text, so the id or the bits decide the answer. An id of -1 means the word has
// none, which leaves the bits alone to decide.
TEST(ParseTokenTest, IdAndClassPredicates) {
  EXPECT_TRUE(WithId("X", 375).IsBoxWord());
  EXPECT_TRUE(WithId("X", 375).IsPossibleUnitDesignator());
  EXPECT_TRUE(WithId("X", 2475).IsMilitaryWord());
  EXPECT_TRUE(WithId("X", 1982).IsMailstopWord());
  EXPECT_TRUE(WithId("X", 799).IsSemanticId799());
  EXPECT_TRUE(WithId("X", -1, 1u << 8).IsPossibleUnitDesignator());
  EXPECT_TRUE(WithId("X", -1, 1u << 11).IsNameFillerWord());
  EXPECT_TRUE(WithId("X", -1, 1u << 6).IsUrbanizationWord());
  for (const int bit : {0, 1, 2}) EXPECT_TRUE(WithId("X", -1, 1u << bit).IsRouteWord()) << bit;
  // Rural is narrower than route: bits 0, 1 and 2 each make a route word, but bit 1 does not make
  // a rural one.
  EXPECT_TRUE(WithId("X", -1, 1u << 0).IsRuralWord());
  EXPECT_FALSE(WithId("X", -1, 1u << 1).IsRuralWord());
  // Bit 5 makes a highway name; bits 1 and 2 only a highway word.
  EXPECT_TRUE(WithId("X", -1, 1u << 5).IsHighwayName());
  EXPECT_FALSE(WithId("X", -1, 1u << 2).IsHighwayName());
  EXPECT_TRUE(WithId("X", -1, 1u << 2).IsHighwayWord());
  EXPECT_TRUE(WithId("X", -1, 1u << 20).IsNumberOrOrdinal());
  EXPECT_TRUE(WithId("X", -1, 1u << 22).IsNumberOrOrdinal());

  const std::uint32_t unit = 1u << 15;
  EXPECT_TRUE(WithId("APT", 100, unit).IsPlainUnitDesignator());
  // These ids carry the unit designator bit and are still refused as plain designators, so bit 15
  // alone is not enough; id 100 with the same bit passes.
  for (const int id : {253, 1190, 1590, 1609, 1847, 1935, 2099, 2242, 2485}) {
    EXPECT_FALSE(WithId("X", id, unit).IsPlainUnitDesignator()) << id;
    EXPECT_TRUE(IsUnitDesignatorException(id)) << id;
  }
  EXPECT_TRUE(WithId("X", 100, unit).IsUnitDesignatorOrPound());
  // Bit 21 overrules the list: the token is refused although its id is listed. IsListedSemanticId
  // sees the id only and so stays true for the same number.
  for (const int id : {224, 387, 514, 722, 1335, 1531, 2166, 2173}) {
    EXPECT_TRUE(WithId("X", id).IsListedNonAlias()) << id;
    EXPECT_FALSE(WithId("X", id, 1u << 21).IsListedNonAlias()) << id;
    EXPECT_TRUE(IsListedSemanticId(id));
  }
  EXPECT_FALSE(IsListedSemanticId(2318));

  // Several flags can stand in one token together; each bit set here has a flag test named after
  // its number.
  CParseToken flagged = WithId("X", -1, (1u << 2) | (1u << 4) | (1u << 5) | (1u << 7) | (1u << 9) | (1u << 10) |
                                             (1u << 15));
  EXPECT_TRUE(flagged.HasSemanticFlag2() && flagged.HasSemanticFlag4() && flagged.HasSemanticFlag5() &&
              flagged.HasSemanticFlag7() && flagged.HasSemanticFlag9() && flagged.HasSemanticFlag10() &&
              flagged.HasSemanticFlag15());
  EXPECT_FALSE(Plain("X").HasSemanticFlag7());

  EXPECT_TRUE(Plain("ABC").IsUnknownThreeLetterWord());
  // Any of three things ends the match: an id, as here, a period in the supplied word, or a digit
  // among the three characters.
  EXPECT_FALSE(WithId("ABC", 4).IsUnknownThreeLetterWord());
  EXPECT_FALSE(Plain("A.BC").IsUnknownThreeLetterWord());  // the input has a period
  EXPECT_FALSE(Plain("AB1").IsUnknownThreeLetterWord());
}

// The argument decides only about three-letter words: "ABC" passes with true and fails with false.
// One or two letters, or a word with a digit such as "MAIN1", pass even with false, while four
// letters, "#" and the empty text fail even with true.
TEST(ParseTokenTest, NumberLikeWords) {
  EXPECT_FALSE(Plain("ABC").IsNumberLike(false));
  EXPECT_TRUE(Plain("ABC").IsNumberLike(true));
  EXPECT_FALSE(WithId("APT", 5, 1u << 15).IsNumberLike(true));  // a known unit designator
  // The class bit does not exclude the word by itself; with bit 15 but no id, "APT" is treated
  // like any three letters.
  EXPECT_TRUE(WithId("APT", -1, 1u << 15).IsNumberLike(true));
  EXPECT_TRUE(Plain("AB").IsNumberLike(false));
  EXPECT_TRUE(Plain("MAIN1").IsNumberLike(false));
  EXPECT_FALSE(Plain("ABCD").IsNumberLike(true));
  EXPECT_FALSE(Plain("#").IsNumberLike(true));
  EXPECT_FALSE(Plain("").IsNumberLike(true));
}

TEST(ParseTokenTest, CharacterTestsUseTheirCache) {
  CParseToken t = Plain("A1");
  EXPECT_TRUE(t.ContainsDigit());
  // Asking the question gives the right answer but leaves the cache unfilled. FillCharacterTests
  // must be called to store the digit and letter results, and a copy then takes them along.
  EXPECT_EQ(t.GetCachedHasDigit(), -1);
  t.FillCharacterTests();
  EXPECT_EQ(t.GetCachedHasDigit(), 1);
  EXPECT_EQ(t.GetCachedHasLetter(), 1);
  CParseToken copy = t;
  EXPECT_EQ(copy.GetCachedHasLetter(), 1);
}

TEST(ParseTokenTest, EqualityAndKeyComparison) {
  CParseToken a = WithId("MAIN", 4, 0x10);
  CParseToken b = WithId("MAIN", 4, 0x20);
  EXPECT_TRUE(a.IsEqual(b));  // class bits are not compared
  // Only one of the two tokens now has a key, which is enough to make them unequal while text and
  // id still agree.
  b.SetKey(AddressMatching::DataFiles::CNormStringKey(1000600, 255));
  EXPECT_FALSE(a.IsEqual(b));
  CParseToken c = b;
  // The suffix id is like the class bits: it is copied with the token but takes no part in
  // IsEqual.
  c.SetAssignedSuffixId(3);
  EXPECT_TRUE(c.IsEqual(b));
  EXPECT_EQ(c.GetAssignedSuffixId(), 3);

  // Keys when both have one, else texts.
  CParseToken x = Plain("AVE");
  CParseToken y = Plain("AVENUE");
  EXPECT_FALSE(TokenKeysEqual(x, y));
  // With a key on one side only, the texts still decide, and "AVE" differs from "AVENUE".
  x.SetKey(AddressMatching::DataFiles::CNormStringKey(1000700, 1));
  EXPECT_FALSE(TokenKeysEqual(x, y));
  // The ids match and the forms, 1 and 0, do not, yet the keys count as equal: two spellings of
  // one word agree here.
  y.SetKey(AddressMatching::DataFiles::CNormStringKey(1000700, 0));
  EXPECT_TRUE(TokenKeysEqual(x, y));
  // Without keys the normalised texts are compared, so case does not matter, whereas IsEqual would
  // tell these two apart.
  EXPECT_TRUE(TokenKeysEqual(Plain("Elm"), Plain("ELM")));
}

TEST(ParseTokenTest, GluedWordsAgainstAList) {
  CSimpleLookupList list;
  const char* const words[] = {"ST", "AVE", "BLVD", "N", kWordListEndMarker};
  list.Fill(words);
  int position = 0;
  // The position is the index where the suffix starts: "MAINST" has 6 characters and "ST" takes
  // the last 2, which gives 4.
  EXPECT_TRUE(Plain("MAINST").FindSuffixInList(list, position));
  EXPECT_EQ(position, 4);
  // "ST" does end the word, but only "A" would remain before it. A failed search also overwrites
  // the position with -1, so the earlier 4 cannot be mistaken for a result.
  EXPECT_FALSE(Plain("AST").FindSuffixInList(list, position));
  EXPECT_EQ(position, -1);
  EXPECT_TRUE(Plain("elmave").FindSuffixInList(list, position));  // tested in capitals
  EXPECT_EQ(position, 3);
  int length = 0;
  EXPECT_TRUE(Plain("NMAIN").FindPrefixInList(list, length));
  EXPECT_EQ(length, 1);
  EXPECT_FALSE(Plain("NMA").FindPrefixInList(list, length));  // 3 characters must stay behind
  // A failed prefix search reports length 0, where a failed suffix search reports position -1.
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(Plain("BLVDOAK").FindPrefixInList(list, length));
  EXPECT_EQ(length, 4);
}

TEST(ParseTokenTest, WordsOfTheSampleDictionary) {
  // The table has to be loaded before the tokens are built, because the constructor used below
  // takes ids and class bits from it.
  LoadSample();
  EXPECT_TRUE(CParseToken("APT").IsPlainUnitDesignator());
  EXPECT_FALSE(CParseToken("BSMT").IsPlainUnitDesignator());
  EXPECT_FALSE(CParseToken("APT").IsNumberLike(true));
  EXPECT_TRUE(CParseToken("XYZ").IsNumberLike(true));
  // By spelling alone UNIT is no military word, nor RR a rural one, nor URB an urbanization one;
  // here the table's entries make them so.
  EXPECT_TRUE(CParseToken("UNIT").IsMilitaryWord());
  EXPECT_TRUE(CParseToken("BOX").IsRouteWord());
  EXPECT_TRUE(CParseToken("RR").IsRuralWord());
  EXPECT_TRUE(CParseToken("HC").IsRouteWord());
  EXPECT_TRUE(CParseToken("HC").IsHighwayWord());
  EXPECT_TRUE(CParseToken("URB").IsUrbanizationWord());
  EXPECT_TRUE(CParseToken("TEXAS").IsHighwayName());  // a state word (class 5)
  EXPECT_TRUE(CParseToken("DELIVERY").IsSemanticId799());
  EXPECT_TRUE(CParseToken("GENERAL").HasSemanticFlag4());
  EXPECT_TRUE(CParseToken("ROAD").IsListedNonAlias());
  EXPECT_FALSE(CParseToken("CT").IsListedNonAlias());
  EXPECT_TRUE(CParseToken("AND").IsNameFillerWord());
  EXPECT_TRUE(CParseToken("12").IsNumberOrOrdinal());
  EXPECT_TRUE(CParseToken("3RD").IsNumberOrOrdinal());
  EXPECT_EQ(CParseToken("CT").GetEffectiveId(), -1);
  // The abbreviation resolves to the street id, whereas -1 above reports that CT has no effective
  // id.
  EXPECT_EQ(CParseToken("ST").GetEffectiveId(), ids::kStreet);
}

}  // namespace
