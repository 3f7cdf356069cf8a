/*
 * Checks which other readings of a street the variant generators try, in what order, and when they
 * stop. The StreetVariantsTest cases run the real generators through a subclass that logs them and
 * puts a scripted search in place of the real one: each reading searched is kept as text, and
 * texts chosen beforehand add a prepared answer to the stack. That answer has to be made, and the
 * line under test parsed, before a generator is called. A generator returns true to go on to the
 * next; the false results expected here come from a search that found an answer. The last tests
 * use the plain class with the fixture's data, for the real search, the ZIP+4 answer and the EWS
 * check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DrillDownFixtures.h"
#include "matchinglogic/StreetVariants.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParseToken.h"
#include "parsing/SemanticStringTable.h"

namespace {

using drilldown_fixtures::DrillDownTest;
namespace DF = AddressMatching::DataFiles;
namespace DT = AddressMatching::DataTypes;
namespace ML = AddressMatching::MatchingLogic;
namespace PA = AddressMatching::Parsing;

const PA::CSemanticStringTable& VariantTable() { return *PA::GetSemanticStringTable(); }

// The text of the keys the table gives a text's words.
std::string KeyTextOf(const std::string& text) {
  // Expected texts go through the same table as the searched keys, so a comparison does not depend
  // on how the table writes a word such as ROAD or AVE.
  DF::CNormStringKeyList keys;
  VariantTable().NormalizeToKeyList(text, keys);
  return VariantTable().GetKeyListText(keys);
}

// The phrase is already a key list and only needs its text; the number is joined on as written,
// after one space, which is the form a searched reading such as a highway phrase and 66 has.
std::string PhraseText(const DF::CNormStringKeyList& phrase, const std::string& number) {
  return VariantTable().GetKeyListText(phrase) + " " + number;
}

// A street word as the parser's tokens would hold it.
std::shared_ptr<PA::CParseToken> LookedUpWord(const char* text) {
  auto token = std::make_shared<PA::CParseToken>(std::string(text));
  VariantTable().LookupToken(*token, false);
  return token;
}

// Each call makes new tokens and a new list, so a generator that changes its list, as the ordinal
// one does, cannot disturb the next case.
PA::CAvailableTokenList VariantWords(std::initializer_list<const char*> texts) {
  PA::CAvailableTokenList words;
  words.Reserve(static_cast<int>(texts.size()));
  for (const char* text : texts) words.Append(LookedUpWord(text));
  return words;
}

// Records the generators called and the street keys searched; a search of
// one of the hit texts adds the prepared answer the first time (with the street keys of
// answerKeys, or the searched keys when that is empty).
class RecordingVariants : public ML::CStreetVariants {
 public:
  // In this and the other overrides the base generator runs first, as the argument of Note. Its
  // searches are therefore in tries before its name is in calls, and calls lists the generators in
  // the order they finish.
  bool TryJoinedForms(const PA::CAvailableTokenList& w) override {
    return Note("JoinedForms", Base::TryJoinedForms(w));
  }
  bool TryJoinedAllForms(const PA::CAvailableTokenList& w) override {
    return Note("JoinedAllForms", Base::TryJoinedAllForms(w));
  }
  bool TryStreetWord(const PA::CAvailableTokenList& w) override { return Note("StreetWord", Base::TryStreetWord(w)); }
  bool TrySingularPlural(const PA::CAvailableTokenList& w) override {
    return Note("SingularPlural", Base::TrySingularPlural(w));
  }
  bool TrySuffixWord(const PA::CAvailableTokenList& w) override { return Note("SuffixWord", Base::TrySuffixWord(w)); }
  bool TryPuertoRicoPrefixes(const PA::CAvailableTokenList& w) override {
    return Note("PuertoRicoPrefixes", Base::TryPuertoRicoPrefixes(w));
  }
  bool TryLooseStreet(const PA::CAvailableTokenList& w) override {
    return Note("LooseStreet", Base::TryLooseStreet(w));
  }
  bool TryRouteForms(const PA::CAvailableTokenList& w) override { return Note("RouteForms", Base::TryRouteForms(w)); }
  // The list is writable here, unlike in the other generators, and the same list is passed on, so
  // the caller sees the words that the base drops from it.
  bool TryOrdinalForms(PA::CAvailableTokenList& w) override { return Note("OrdinalForms", Base::TryOrdinalForms(w)); }
  bool TryLetterEndings(const PA::CAvailableTokenList& w) override {
    return Note("LetterEndings", Base::TryLetterEndings(w));
  }
  bool TryNumberWords(const PA::CAvailableTokenList& w) override {
    return Note("NumberWords", Base::TryNumberWords(w));
  }
  bool TryOrdinalLastWord(const PA::CAvailableTokenList& w) override {
    return Note("OrdinalLastWord", Base::TryOrdinalLastWord(w));
  }
  bool TrySwappedWords(const PA::CAvailableTokenList& w) override {
    return Note("SwappedWords", Base::TrySwappedWords(w));
  }

  // calls and tries grow until a test clears them; PrepareVariants leaves both alone.
  std::vector<std::string> calls;
  std::vector<std::string> tries;
  // Texts must be spelled exactly as the table writes the searched keys. Each is used up by its
  // first match, so a test that runs the generators again has to fill the set again.
  std::set<std::string> hits;
  ML::CAnswerCandidate answer;
  DF::CNormStringKeyList answerKeys;
  // The stack's variant flag as a hit leaves it (admission may reset it).
  bool flagAfterHit = false;

 protected:
  // Takes the reading on trial from the parser's current street keys, not from the generator's
  // word list. The text is logged before the hit is looked up, so tries also holds the reading
  // that found the answer and ends with it when the generator stops there.
  void SearchStreet() override {
    DF::CNormStringKeyList keys;
    Parser().GetStreetKeys(keys);
    const std::string text = VariantTable().GetKeyListText(keys);
    tries.push_back(text);
    if (hits.erase(text) == 0) return;  // each hit finds answers once
    ML::CAnswerCandidate found = answer;
    found.StreetKeys = answerKeys.IsEmpty() ? keys : answerKeys;
    // The current text is already counted, so a hit on the first search gets add-on 7001 and one
    // on the fourth 7004. Low and high are equal, and answers from different searches stay
    // distinct.
    found.Record.addOnLow = found.Record.addOnHigh = 7000 + static_cast<int>(tries.size());
    Stack().Push(LastLine(), found);
    // Has to follow the push, or the flag the test asked for could be lost.
    Stack().SetSecondaryLineFlag(flagAfterHit);
  }

 private:
  using Base = ML::CStreetVariants;
  // Hands the result back unchanged, so logging does not alter which generators run next.
  bool Note(const char* name, bool result) {
    calls.push_back(name);
    return result;
  }
};

class StreetVariantsTest : public DrillDownTest {
 protected:
  // Parses the line and makes the answer a hit adds: the real answer of
  // 150 MAIN ST.
  void PrepareVariants(const std::string& line1, const std::string& lastLine = "SPRINGFIELD IL 62704") {
    // The order matters: the real search needs 150 MAIN ST in the parser and an empty stack, its
    // single answer is copied out before the stack is emptied again, and the line under test is
    // parsed last so that the generators work on it. SetContext is for tests that call one
    // generator directly; TryStreetVariants is given the same objects as arguments.
    stack = ML::CCASSAnswerStack();
    Prepare("150 MAIN ST", "SPRINGFIELD IL 62704");
    SearchCurrent();
    ASSERT_EQ(stack.Count(), 1);
    variants.answer = stack.GetAt(0);
    stack = ML::CCASSAnswerStack();
    Prepare(line1, lastLine);
    variants.SetContext(&drill, harness.Parser(), info, stack);
  }

  RecordingVariants variants;
};

// With nothing found, HIGHWAY 66 goes through six readings, the last one made with IL, the state
// of the default last line.
TEST_F(StreetVariantsTest, RouteNamesTryTheRoadTypePhrasesInOrder) {
  PrepareVariants("1000 MAIN ST");
  const std::vector<std::string> highway = {
      PhraseText(DF::GetRoadTypeKeyListUS_HIGHWAY(), "66"),    PhraseText(DF::GetRoadTypeKeyListU_S_HIGHWAY(), "66"),
      PhraseText(DF::GetRoadTypeKeyListSTATE_HIGHWAY(), "66"), PhraseText(DF::GetRoadTypeKeyListCOUNTY_HIGHWAY(), "66"),
      PhraseText(DF::GetRoadTypeKeyListHWY(), "66"),           KeyTextOf("IL HIGHWAY 66")};
  EXPECT_TRUE(variants.TryRouteForms(VariantWords({"HIGHWAY", "66"})));
  EXPECT_EQ(variants.tries, highway);

  variants.tries.clear();
  // The fourth reading, COUNTY HIGHWAY, now answers: the generator returns false after four
  // searches, and HWY and the state form are not tried. The answer stays on the stack for the next
  // step.
  variants.hits = {highway[3]};
  EXPECT_FALSE(variants.TryRouteForms(VariantWords({"HIGHWAY", "66"})));
  EXPECT_EQ(variants.tries, std::vector<std::string>(highway.begin(), highway.begin() + 4));
  ASSERT_EQ(stack.Count(), 1);

  // IH with answers on the stack: only the state forms, and IH is no state.
  variants.tries.clear();
  EXPECT_TRUE(variants.TryRouteForms(VariantWords({"IH", "35"})));
  EXPECT_TRUE(variants.tries.empty());
  // Assigning an empty stack keeps the object that SetContext was given, so the same call now
  // starts without answers and searches the interstate phrase.
  stack = ML::CCASSAnswerStack();
  EXPECT_TRUE(variants.TryRouteForms(VariantWords({"IH", "35"})));
  EXPECT_EQ(variants.tries, std::vector<std::string>{PhraseText(DF::GetRoadTypeKeyListINTERSTATE_HIGHWAY(), "35")});

  variants.tries.clear();
  // ST before a number gives no reading at all, while a state such as IL gives its HIGHWAY and
  // ROUTE forms, in that order.
  EXPECT_TRUE(variants.TryRouteForms(VariantWords({"ST", "9"})));
  EXPECT_TRUE(variants.tries.empty());
  EXPECT_TRUE(variants.TryRouteForms(VariantWords({"IL", "9"})));
  EXPECT_EQ(variants.tries, (std::vector<std::string>{KeyTextOf("IL HIGHWAY 9"), KeyTextOf("IL ROUTE 9")}));
}

TEST_F(StreetVariantsTest, OrdinalsAreSpelledAndWrittenAsNumbers) {
  PrepareVariants("150 MAIN ST");
  const struct {
    std::vector<const char*> words;
    std::vector<std::string> tries;
  } rows[] = {
      {{"1ST"}, {"FIRST"}},        {{"FIRST"}, {"1ST"}},
      {{"21ST"}, {"21"}},  // above 20: not spelled
      {{"12"}, {"12TH"}},          {{"12TH"}, {"TWELFTH", "TWELVETH"}},
      {{"5", "TH"}, {"5", "5TH"}}, {{"3RD", "AVE"}, {KeyTextOf("THIRD AVE")}},
  };
  // No hits are set, so each row runs through all its readings and must return true. The words are
  // built anew for each row because the generator may shorten the list.
  for (const auto& row : rows) {
    variants.tries.clear();
    PA::CAvailableTokenList words;
    words.Reserve(static_cast<int>(row.words.size()));
    for (const char* w : row.words) words.Append(LookedUpWord(w));
    EXPECT_TRUE(variants.TryOrdinalForms(words)) << row.words[0];
    EXPECT_EQ(variants.tries, row.tries) << row.words[0];
  }
  // TWELFTH found: TWELVETH is not searched.
  variants.tries.clear();
  variants.hits = {"TWELFTH"};
  PA::CAvailableTokenList twelfth = VariantWords({"12TH"});
  EXPECT_FALSE(variants.TryOrdinalForms(twelfth));
  EXPECT_EQ(variants.tries, std::vector<std::string>{"TWELFTH"});
  // 5 TH loses its TH.
  PA::CAvailableTokenList five = VariantWords({"5", "TH"});
  variants.TryOrdinalForms(five);
  EXPECT_EQ(five.GetCount(), 1);
}

TEST_F(StreetVariantsTest, WordFormsOfOneAndTwoWordNames) {
  PrepareVariants("150 MAIN ST");
  // The rows fix the order as well as the forms. For HILL ROAD the last word changes first, then
  // the first word, then both. The swap exchanges the last two of three words, so OAK MILL RD
  // becomes OAK RD MILL, and leaves a two-word name alone.
  const struct {
    const char* generator;
    std::vector<const char*> words;
    std::vector<std::string> tries;
  } rows[] = {
      {"letters", {"BROOK"}, {"BROOKE", "BROOKS", "BROOKY"}},
      {"plural", {"HILL", "ROAD"}, {KeyTextOf("HILL ROADS"), KeyTextOf("HILLS ROAD"), KeyTextOf("HILLS ROADS")}},
      {"plural", {"HILLS", "ROAD"}, {KeyTextOf("HILLS ROADS"), KeyTextOf("HILL ROAD"), KeyTextOf("HILL ROADS")}},
      {"plural", {"DR", "ST"}, {}},
      {"swapped", {"OAK", "MILL", "RD"}, {KeyTextOf("OAK RD MILL")}},
      {"swapped", {"OAK", "MILL"}, {}},
  };
  for (const auto& row : rows) {
    variants.tries.clear();
    PA::CAvailableTokenList words;
    words.Reserve(static_cast<int>(row.words.size()));
    for (const char* w : row.words) words.Append(LookedUpWord(w));
    const std::string g = row.generator;
    const bool goOn = g == "letters"  ? variants.TryLetterEndings(words)
                      : g == "plural" ? variants.TrySingularPlural(words)
                                      : variants.TrySwappedWords(words);
    EXPECT_TRUE(goOn);
    // The index 1 % size names the second word where there is one; for the one-word row it is 1 %
    // 1 = 0, which stays inside the vector.
    EXPECT_EQ(variants.tries, row.tries) << row.words[0] << " " << row.words[1 % row.words.size()];
  }
  // The counterpart works from plural to singular here; an empty string means the word has none.
  EXPECT_EQ(ML::CStreetVariants::StreetWordCounterpart("WOODS"), "WOOD");
  EXPECT_EQ(ML::CStreetVariants::StreetWordCounterpart("ST"), "");
  EXPECT_EQ(ML::CStreetVariants::StreetWordCounterpart("ZEBRA"), "");
}

TEST_F(StreetVariantsTest, GeneratorsRunInTheirFixedOrder) {
  const std::vector<std::string> all = {"JoinedForms",   "JoinedAllForms", "StreetWord",      "SingularPlural",
                                        "SuffixWord",    "LooseStreet",    "RouteForms",      "OrdinalForms",
                                        "LetterEndings", "NumberWords",    "OrdinalLastWord", "SwappedWords"};
  PrepareVariants("150 HILL DALTON");
  // The two-word steps depend on this count, so it is checked before the order is.
  ASSERT_EQ(harness.Parser().GetStreetWordCount(), 2);
  // With no hits every generator in the list gets its turn. PuertoRicoPrefixes is not in it, since
  // the last line is in Illinois.
  variants.TryStreetVariants(drill, harness.Parser(), nullptr, info, stack);
  EXPECT_EQ(variants.calls, all);

  // Found by the singular: the rest of the two-word step and the loose
  // variant are left out, the route variant still runs, and after its true
  // the ordinal step too.
  variants.calls.clear();
  variants.hits = {KeyTextOf("HILLS DALTON")};
  variants.TryStreetVariants(drill, harness.Parser(), nullptr, info, stack);
  EXPECT_EQ(variants.calls, (std::vector<std::string>{"JoinedForms", "JoinedAllForms", "StreetWord", "SingularPlural",
                                                      "RouteForms", "OrdinalForms", "LetterEndings", "NumberWords",
                                                      "OrdinalLastWord", "SwappedWords"}));
  // The later generators also ran, yet the single hit was used up by its first search, so exactly
  // one answer is on the stack.
  EXPECT_EQ(stack.Count(), 1);
}

TEST_F(StreetVariantsTest, PuertoRicoAddsThePrefixVariant) {
  PrepareVariants("150 HILL DALTON", "SAN JUAN PR 00901");
  variants.TryStreetVariants(drill, harness.Parser(), nullptr, info, stack);
  ASSERT_GE(variants.calls.size(), 6u);
  // Index 5 is the sixth call, directly after SuffixWord; in the Illinois order LooseStreet has
  // that place.
  EXPECT_EQ(variants.calls[5], "PuertoRicoPrefixes");
  // After the singular and plural forms, the prefixes in their order.
  const auto singular = std::find(variants.tries.begin(), variants.tries.end(), KeyTextOf("HILLS DALTON"));
  const auto calle = std::find(variants.tries.begin(), variants.tries.end(), KeyTextOf("CALLE HILL DALTON"));
  const auto urb = std::find(variants.tries.begin(), variants.tries.end(), KeyTextOf("URB HILL DALTON"));
  EXPECT_LT(singular, calle);
  // URB has to be the very next search after CALLE, not merely a later one.
  EXPECT_EQ(calle + 1, urb);
}

// The stack's variant flag: kept when the answer's name is the input's
// words, set when the answer names a street the line does not hold, else
// whether the ordinal variant found it.
TEST_F(StreetVariantsTest, TheVariantFlagTellsWhetherTheAnswerNamesAnotherStreet) {
  const struct {
    const char* answerName;
    bool before;
    bool after;
  } rows[] = {
      {"HILL DALTON", true, true},
      {"HILL DALTON", false, false},  // the input's own words
      {"MAIN", false, true},          // not in the line
      {"DALTON", true, false},        // in the line, not the ordinal variant
  };
  // The singular and plural step finds the answer in each row, not the ordinal one, which is why
  // DALTON ends with the flag cleared. The hit has to be set again for each row because the
  // previous run used it up, while PrepareVariants empties the stack.
  for (const auto& row : rows) {
    PrepareVariants("150 HILL DALTON");
    variants.hits = {KeyTextOf("HILLS DALTON")};
    DF::CNormStringKeyList keys;
    VariantTable().NormalizeToKeyList(row.answerName, keys);
    variants.answerKeys = keys;
    variants.flagAfterHit = row.before;
    variants.TryStreetVariants(drill, harness.Parser(), nullptr, info, stack);
    ASSERT_EQ(stack.Count(), 1) << row.answerName;
    EXPECT_EQ(stack.GetSecondaryLineFlag(), row.after) << row.answerName << " " << row.before;
  }
}

TEST_F(StreetVariantsTest, OptionsLeaveOutReadings) {
  PrepareVariants("150 HILL DALTON");
  ML::CStreetSearchKey options;
  options.SetOption(5, true);  // box readings only
  // The check is on calls rather than tries: with this option no generator is even entered,
  // whereas a null options pointer, as in the other tests, lets them run.
  variants.TryStreetVariants(drill, harness.Parser(), &options, info, stack);
  EXPECT_TRUE(variants.calls.empty());
}

// The real search: HIGHWAY 66 is found as COUNTY HIGHWAY 66, 12 as 12TH.
TEST_F(DrillDownTest, VariantsFindStreetsOfTheData) {
  const struct {
    const char* line;
    std::int32_t addOn;
  } rows[] = {{"1000 HIGHWAY 66", 1601}, {"10 12 ST", 1701}};
  for (const auto& row : rows) {
    stack = ML::CCASSAnswerStack();
    Prepare(row.line, "SPRINGFIELD IL 62704");
    SearchCurrent();
    // The plain search must find nothing first; only then does the add-on checked below show that
    // a variant found the street.
    EXPECT_EQ(stack.Count(), 0) << row.line;
    ML::CStreetVariants variants;
    variants.TryStreetVariants(drill, harness.Parser(), nullptr, info, stack);
    EXPECT_EQ(AddOns(), std::vector<std::int32_t>{row.addOn}) << row.line;
  }
}

// One answer is stacked in every row, even when no record is found; it then carries add-on -2 and
// route C000. The ZIP Code counts as well as the add-on: 9998 finds a record in 62701 but none in
// 62704.
TEST_F(DrillDownTest, TheZipPlus4AnswerComesFromTheInputsRecord) {
  const struct {
    const char* lastLine;
    std::int32_t addOn;  // of the answer's record
    const char* route;
  } rows[] = {
      {"SPRINGFIELD IL 62704-1001", 1001, "C001"},
      {"SPRINGFIELD IL 62701-9998", 9998, "G001"},  // the highest usable add-on
      {"SPRINGFIELD IL 62704-9998", -2, "C000"},    // a read that finds nothing
      {"SPRINGFIELD IL 62704-9999", -2, "C000"},    // not usable: add-on 1, which no record holds
      {"SPRINGFIELD IL 62704-0000", -2, "C000"},    // not usable either
  };
  for (const auto& row : rows) {
    stack = ML::CCASSAnswerStack();
    auto& parser = Prepare("150 MAIN ST", row.lastLine);
    ML::CStreetVariants variants;
    variants.BuildZipPlus4Answer({1, 0}, "150", parser, info, stack, &data.zip4);
    ASSERT_EQ(stack.Count(), 1) << row.lastLine;
    const ML::CAnswerCandidate& answer = stack.GetAt(0);
    EXPECT_EQ(answer.Record.addOnLow, row.addOn) << row.lastLine;
    EXPECT_EQ(answer.Record.carrierRoute, row.route) << row.lastLine;
    // The house number and the line position come from the arguments, so they are the same whether
    // or not a record was found.
    EXPECT_EQ(answer.Record.primaryRange.low.Format(), "150");
    EXPECT_EQ(answer.LinePosition, (ML::InputPosition{1, 0}));
  }
  // A placeholder for an address with a numbered unit gets the unit range 27.
  stack = ML::CCASSAnswerStack();
  // 62704-9998 finds no record, as in the table above, so this answer is a placeholder too and the
  // unit range can be seen on it.
  auto& parser = Prepare("150 MAIN ST APT 4", "SPRINGFIELD IL 62704-9998");
  ML::CStreetVariants variants;
  variants.BuildZipPlus4Answer({1, 0}, "150", parser, info, stack, &data.zip4);
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).Record.secondaryRange.low.Format(), "27");
  EXPECT_EQ(ML::CStreetVariants::GetUnitKind(parser), 2);
}

// Lists one street in one ZIP Code and ignores the other three numbers it is asked with, so a test
// decides the result by these two fields alone.
class ListedStreet : public DF::CEWSFileInterface {
 public:
  bool IsListed(std::int32_t, const DF::CNormStringKeyList& street, std::int32_t, std::int32_t,
                std::int32_t zip) const override {
    return zip == listedZip && street == listed;
  }
  DF::CNormStringKeyList listed;
  std::int32_t listedZip = 0;
};

// The three calls share one stack and nothing resets the hint between them, so the two that must
// leave it unset come first. By the call with the null pointer the ZIP Code already matches, which
// leaves the missing list as the only reason for no hint.
TEST_F(DrillDownTest, TheEWSCheckRecordsTheListedReading) {
  auto& parser = Prepare("150 MAIN ST", "SPRINGFIELD IL 62704");
  ML::CStreetVariants variants;
  ListedStreet ews;
  parser.GetStreetKeys(ews.listed);
  ews.listedZip = 62701;
  variants.CheckEWSStreet(parser, info, stack, &ews);
  EXPECT_EQ(stack.GetLocationHint(), ML::kNoPosition);
  ews.listedZip = 62704;
  variants.CheckEWSStreet(parser, info, stack, nullptr);
  EXPECT_EQ(stack.GetLocationHint(), ML::kNoPosition);
  variants.CheckEWSStreet(parser, info, stack, &ews);
  EXPECT_EQ(stack.GetLocationHint(), parser.GetCursor());
}

}  // namespace
