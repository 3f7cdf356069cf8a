// Reducing several answers to one, ResolveWithDPV with a scripted DPV double,
// and the outcome codes of GetMatchStatus.

#include <gtest/gtest.h>

#include <string>

#include "AddressCasFixture.h"
#include "CandidateFixtures.h"
#include "matchinglogic/AnswerStack.h"
#include "parsing/SemanticStringTable.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;
using candidate_fixtures::Candidate;
using candidate_fixtures::CleanMatch;
using candidate_fixtures::FakeLastLine;
using candidate_fixtures::HighRise;
using candidate_fixtures::Number;
using candidate_fixtures::ParsedFixture;
using candidate_fixtures::Range;
using P4 = DF::CPlus4Data;

// DPV as the test scripts it: loaded or not; the quick check is not asked.
class ScriptedDPV : public DF::IDPVLookupInterface {
 public:
  explicit ScriptedDPV(bool loaded) : loaded_(loaded) {}
  // Returns an empty quick check whatever it is given. These tests set DPVConfirmed on the
  // candidates themselves, so of this double only IsDPVLoaded carries information.
  DF::CDPVQuickCheck LookupDPV(const ML::CMatchingInput&, ML::CParsedAddressInterface&, const ML::CAnswerCandidate&,
                               bool) override {
    return {};
  }
  bool IsDPVLoaded() const override { return loaded_; }

 private:
  bool loaded_;
};

// The candidate is taken by value, so the caller's object stays unconfirmed and can stand on the
// same stack as its confirmed copy.
ML::CAnswerCandidate ConfirmedCopy(ML::CAnswerCandidate c) {
  c.DPVConfirmed = 1;
  return c;
}

class AnswerResolutionTest : public ParsedFixture {
 protected:
  // Push may refuse an answer or let it displace another. The count is therefore checked here, so
  // a test cannot pass because its answers were already reduced on admission and not by the rule
  // it is about.
  ML::CCASSAnswerStack Stack(std::initializer_list<ML::CAnswerCandidate> answers) {
    ML::CCASSAnswerStack stack;
    for (const ML::CAnswerCandidate& a : answers) EXPECT_TRUE(stack.Push(lastLine, a));
    EXPECT_EQ(stack.Count(), static_cast<int>(answers.size()));
    return stack;
  }

  // The parsed line is the same for each caller: 123 MAIN ST, with the suffix ST, no directional,
  // no unit and no urbanization. Rules that look at the input see these words, whatever the
  // candidates on the stack say.
  void Resolve(ML::CCASSAnswerStack& stack, const DF::IDPVLookupInterface* module = nullptr) {
    stack.ResolveSeveralAnswers(AddressMatching::Parsing::GetSemanticStringTable(), lastLine, Parse("123 MAIN ST"),
                                &data.cityState, module);
  }

  FakeLastLine lastLine;
};

TEST_F(AnswerResolutionTest, AnswersThatDifferOnlyInTheAddOnLeaveTheLowest) {
  // The lowest add-on, 200, stands in the middle, so neither keeping the first answer nor keeping
  // the last one would pass.
  ML::CCASSAnswerStack stack = Stack({Candidate(P4::TypeS, 300), Candidate(P4::TypeS, 200), Candidate(P4::TypeS, 250)});
  stack.SetSecondaryLineFlag(true);
  Resolve(stack);
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).Record.addOnLow, 200);
  EXPECT_TRUE(stack.GetSecondaryLineFlag());  // kept across the reduction
  // An add-on low of -2 (none) counts as the smallest.
  ML::CCASSAnswerStack none = Stack({Candidate(P4::TypeS, 5), Candidate(P4::TypeS, -2)});
  Resolve(none);
  ASSERT_EQ(none.Count(), 1);
  EXPECT_EQ(none.GetAt(0).Record.addOnLow, -2);
}

TEST_F(AnswerResolutionTest, OverlappingRangesWithAConfirmedAnswerAreLeftToDPV) {
  ML::CAnswerCandidate a = ConfirmedCopy(Candidate(P4::TypeS, 300));
  ML::CAnswerCandidate b = Candidate(P4::TypeS, 200);
  b.Record.primaryRange = Range("101", "199");  // another record, overlapping
  // Once a lettered primary number was seen, the unconfirmed answer stands
  // beside the confirmed one.
  ML::CCASSAnswerStack stack;
  // The lettered answer is pushed and then cleared only for its side effect: the stack remembers
  // across Clear that a lettered primary number was seen. The assertion below checks that memory
  // before the two real answers are pushed.
  ML::CAnswerCandidate lettered = Candidate();
  lettered.Record.primaryRange = Range("123A", "123A");
  lettered.PrimaryMatch.Clear();
  lettered.Record.primaryRange.MatchNumber(Number("123A"), lettered.PrimaryMatch);
  stack.Push(lastLine, lettered);
  stack.Clear();
  ASSERT_FALSE(stack.IsLetteredPrimaryUnseen());
  ASSERT_TRUE(stack.Push(lastLine, a));
  ASSERT_TRUE(stack.Push(lastLine, b));
  // A reduction by add-on would keep 200. The confirmed answer has 300, so the result tells the
  // two ways apart.
  ScriptedDPV loaded(true);
  Resolve(stack, &loaded);
  // Not the lowest add-on: DPV decided.
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).Record.addOnLow, 300);
}

TEST_F(AnswerResolutionTest, ResolveWithDPV) {
  ScriptedDPV notLoaded(false);
  ScriptedDPV loaded(true);
  ML::CCASSAnswerStack stack = Stack({Candidate(P4::TypeS, 1), Candidate(P4::TypeS, 2)});
  // A null module and a module that is not loaded are treated alike: the call returns false and
  // leaves both answers in place. This matters because a loaded module with no confirmed answer
  // empties the stack.
  EXPECT_FALSE(stack.ResolveWithDPV(lastLine, nullptr));
  EXPECT_FALSE(stack.ResolveWithDPV(lastLine, &notLoaded));
  EXPECT_EQ(stack.Count(), 2);
  // No answer confirmed: the stack is emptied.
  EXPECT_FALSE(stack.ResolveWithDPV(lastLine, &loaded));
  EXPECT_TRUE(stack.IsEmpty());
  ML::CCASSAnswerStack one = Stack({ConfirmedCopy(Candidate(P4::TypeS, 1)), ConfirmedCopy(Candidate(P4::TypeS, 2))});
  EXPECT_FALSE(one.ResolveWithDPV(lastLine, &loaded));  // two confirmed: both offered again
  EXPECT_EQ(one.Count(), 2);
  // Without a last-line key the answers in unique ZIP Codes go first.
  lastLine.keyId = -1;
  ML::CAnswerCandidate unique = ConfirmedCopy(Candidate(P4::TypeS, 1));
  unique.highBit = 1;
  // Both answers are confirmed, so confirmation alone would leave two, as in the case above.
  // Dropping the one with highBit set leaves the answer with add-on 2, and the call reports
  // success.
  ML::CCASSAnswerStack mixed = Stack({unique, ConfirmedCopy(Candidate(P4::TypeS, 2))});
  EXPECT_TRUE(mixed.ResolveWithDPV(lastLine, &loaded));
  EXPECT_EQ(mixed.GetAt(0).Record.addOnLow, 2);
}

TEST_F(AnswerResolutionTest, POBoxAnswersGoToDPV) {
  ML::CAnswerCandidate second = ConfirmedCopy(Candidate(P4::TypeP, 300));
  // Both answers have the add-on 300 and differ in ZIP Code. Only the second one is confirmed, so
  // finding 62701 afterwards shows that the confirmation decided.
  second.number24 = 62701;
  ML::CCASSAnswerStack stack = Stack({Candidate(P4::TypeP, 300), second});
  ScriptedDPV loaded(true);
  Resolve(stack, &loaded);
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).number24, 62701);
}

TEST_F(AnswerResolutionTest, UniqueFeatureRule) {
  // (b): only one answer lies in the last line's city.
  ML::CAnswerCandidate elsewhere = Candidate(P4::TypeS, 1234, 5001, "123");
  elsewhere.recordNumber = 99;
  elsewhere.number24 = 62704;
  // The answer to be dropped goes in first, so keeping the first answer would fail. Record number
  // 7 is the one the fixture gives, against the 99 set above.
  ML::CCASSAnswerStack stack = Stack({elsewhere, Candidate(P4::TypeS, 1234)});
  Resolve(stack);
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).recordNumber, 7);
}

TEST_F(AnswerResolutionTest, AliasRule) {
  // The alias location and keys are copied from the candidate's own, so only the kind differs. The
  // copy has to come before the kind is set, because it would overwrite it.
  auto viaAlias = [](ML::CAnswerCandidate c, int kind) {
    c.ViaAlias = 1;
    c.AliasLocation = c.Location();
    c.AliasLocation.locationType = kind;
    c.AliasKeys = c.StreetKeys;
    return c;
  };
  // Same in everything: the first answer stays.
  ML::CCASSAnswerStack same = Stack({viaAlias(Candidate(), 3), viaAlias(Candidate(), 3)});
  Resolve(same);
  EXPECT_EQ(same.Count(), 1);
  // An alias of kind 2 stops the rules.
  ML::CCASSAnswerStack zipMove = Stack({viaAlias(Candidate(), 2), viaAlias(Candidate(), 2)});
  Resolve(zipMove);
  EXPECT_EQ(zipMove.Count(), 2);
  // Other streets, same ZIP Code, add-on and unit: the first alias answer.
  ML::CAnswerCandidate other = Candidate();
  other.StreetKeys.Clear();
  // The keys were emptied first, so 7777 is at index 0, where the check at the end reads it to see
  // that the first answer stayed.
  other.StreetKeys.AddId(7777);
  other.firstWordId = 1826;
  ML::CCASSAnswerStack streets = Stack({viaAlias(other, 3), viaAlias(Candidate(), 3)});
  Resolve(streets);
  ASSERT_EQ(streets.Count(), 1);
  EXPECT_EQ(streets.GetAt(0).GetEffectiveStreetKeys().GetAt(0).GetId(), 7777);
}

TEST_F(AnswerResolutionTest, HighRiseRules) {
  // One high-rise exact among high-rise answers.
  ML::CAnswerCandidate exact = HighRise("1", "20", 1234);
  exact.DesignatorMatched = 0;  // else it would beat the default on admission
  ML::CCASSAnswerStack one = Stack({HighRise("", "", 1234), exact});
  // Both answers must have survived admission. Otherwise Resolve would have nothing to decide and
  // the check for the exact one would prove little.
  EXPECT_EQ(one.Count(), 2);
  Resolve(one);
  ASSERT_EQ(one.Count(), 1);
  EXPECT_TRUE(one.GetAt(0).IsHighRiseExact());
  // None exact: the recorded default (the overlap exception keeps the add-on
  // rule out of the way).
  ML::CCASSAnswerStack defaults = Stack({ConfirmedCopy(HighRise("", "", 1234)), ConfirmedCopy(HighRise("", "", 1240))});
  Resolve(defaults);
  // The answer kept has 1240, the higher add-on, so the rule that keeps the lowest add-on was not
  // the one that decided.
  ASSERT_EQ(defaults.Count(), 1);
  EXPECT_EQ(defaults.GetAt(0).Record.addOnLow, 1240);
}

TEST_F(AnswerResolutionTest, TwoPoundSignDesignators) {
  ML::CAnswerCandidate a = HighRise("1", "20", 1234);
  ML::CAnswerCandidate b = HighRise("1", "20", 1234);
  // Each answer records its own unit number and position: a has 12 at {0, 3} and b has 7 at {0,
  // 5}. For the line with two '#' signs the rule is expected to keep b.
  ASSERT_TRUE(a.MatchSecondary(1125, {0, 3}, Number("12"), false));
  ASSERT_TRUE(b.MatchSecondary(1125, {0, 5}, Number("7"), false));
  ML::CCASSAnswerStack stack;
  stack.Push(lastLine, a);
  stack.Push(lastLine, b);
  ASSERT_EQ(stack.Count(), 2);
  auto& parser = Parse("500 MAIN ST # 7 # 12");
  EXPECT_TRUE(stack.ApplyTwoUnitDesignatorRule(lastLine, parser));
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).UnitMatch.matchedNumber.Format(), "7");
  // One '#' only: nothing decided.
  ML::CCASSAnswerStack single;
  single.Push(lastLine, a);
  single.Push(lastLine, b);
  EXPECT_FALSE(single.ApplyTwoUnitDesignatorRule(lastLine, Parse("500 MAIN ST # 7")));
  EXPECT_EQ(single.Count(), 2);
}

TEST_F(AnswerResolutionTest, InputAddOnRule) {
  ML::CAnswerCandidate a = Candidate(P4::TypeS, 300);
  ML::CAnswerCandidate b = Candidate(P4::TypeS, 200);
  b.firstWordId = 1826;  // differs in more than the add-on
  ML::CCASSAnswerStack stack = Stack({a, b});
  // Without an add-on in the last line the rule does nothing. The fixture holds the add-on as text
  // and as a number, and both are set below so that they agree, 0200 and 200.
  stack.ApplyInputAddonRule(lastLine);  // no input add-on
  EXPECT_EQ(stack.Count(), 2);
  lastLine.addOnText = "0200";
  lastLine.addOn = 200;
  stack.ApplyInputAddonRule(lastLine);
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).Record.addOnLow, 200);
}

TEST_F(AnswerResolutionTest, PredirectionalRule) {
  // 123 N against two answers that differ only in their predirectional.
  ML::CAnswerCandidate north = Candidate(P4::TypeS, 1234, 5001, "123N");
  north.firstWordId = 1826;
  ML::CAnswerCandidate south = Candidate(P4::TypeS, 1234, 5001, "123N");
  south.firstWordId = 2264;
  // The rule needs the letter left over from 123N. If the fixture's range took the whole number,
  // there would be no N to read as a directional.
  ASSERT_EQ(north.PrimaryMatch.remainder.Format(), "N");
  // South goes in first, so the right answer is not found by order. Afterwards N counts as the
  // predirectional, and the remainder must be empty so that the letter is not used twice.
  ML::CCASSAnswerStack stack = Stack({south, north});
  Resolve(stack);
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).firstWordId, 1826);
  EXPECT_EQ(stack.GetAt(0).PrimaryMatch.remainder.GetSectionCount(), 0);
}

TEST_F(AnswerResolutionTest, SuffixRule) {
  auto& parser = Parse("123 MAIN ST");
  // The suffix id is read from the parser and not written as a constant, so the test follows the
  // string table that is loaded.
  const std::int32_t st = parser.GetSuffixId();
  ASSERT_NE(st, -1);
  ML::CAnswerCandidate street = Candidate();
  street.number16 = st;
  street.LinePosition = parser.GetCursor();
  // The copy is made after the line position is set, so the two answers differ only in the suffix.
  // Resolve parses the same text again, which is why the position taken from the cursor still
  // fits.
  ML::CAnswerCandidate other = street;
  other.number16 = -1;
  ML::CCASSAnswerStack stack = Stack({other, street});
  Resolve(stack);
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).number16, st);
}

TEST_F(AnswerResolutionTest, UrbanizationRule) {
  lastLine.puertoRico = true;
  ML::CAnswerCandidate named = Candidate();
  named.Record.firstKeyNumber = 0;  // a city record of the sample data: some name
  // The input line has no urbanization, so the answer with key number 0 disagrees and the one with
  // -1 agrees. The disagreeing answer is pushed first, so order does not give the result.
  ML::CCASSAnswerStack stack = Stack({named, Candidate()});
  Resolve(stack);
  // The input has no urbanization: only the answer without one agrees.
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).Record.firstKeyNumber, -1);
}

TEST_F(AnswerResolutionTest, MatchStatus) {
  auto& parser = Parse("123 N MAIN ST");
  const ML::InputPosition cursor = parser.GetCursor();
  ML::CCASSAnswerStack empty;
  EXPECT_EQ(empty.GetMatchStatus(parser), ML::CCASSAnswerStack::NothingFound);
  // Here a location is recorded without an answer. The same location gives BaseLocationClose while
  // its ZIP Code matches the input and BaseLocationOnly once ZipMatchesInput is 0.
  ML::CLocationStackEntry base;
  base.Match = CleanMatch(5);
  empty.RecordLocation(lastLine, base);
  EXPECT_EQ(empty.GetMatchStatus(parser), ML::CCASSAnswerStack::BaseLocationClose);
  ML::CCASSAnswerStack far;
  base.Match.ZipMatchesInput = 0;
  far.RecordLocation(lastLine, base);
  EXPECT_EQ(far.GetMatchStatus(parser), ML::CCASSAnswerStack::BaseLocationOnly);

  ML::CCASSAnswerStack several = Stack({Candidate(P4::TypeS, 1), Candidate(P4::TypeS, 2)});
  EXPECT_EQ(several.GetMatchStatus(parser), ML::CCASSAnswerStack::SeveralAnswers);

  ML::CCASSAnswerStack noAddOn = Stack({Candidate(P4::TypeS, -2)});
  EXPECT_EQ(noAddOn.GetMatchStatus(parser), ML::CCASSAnswerStack::NoAddOn);

  // One mismatch, the suffix, separates this answer from the clean one that gives Matched. The
  // same answer is used twice: with a hint it gives LocationHint, and with a recorded alias of
  // kind 2 it gives AliasZipMove.
  ML::CAnswerCandidate oneOff = Candidate();
  oneOff.LocationMatch.SuffixMatched = 0;
  ML::CCASSAnswerStack hinted = Stack({oneOff});
  hinted.SetLocationHint({0, 1});
  EXPECT_EQ(hinted.GetMatchStatus(parser), ML::CCASSAnswerStack::LocationHint);

  ML::CCASSAnswerStack zipMove = Stack({oneOff});
  ML::CLocationStackEntry alias;
  alias.AliasLocation.locationType = 2;
  alias.Match = CleanMatch(5);
  zipMove.RecordLocation(lastLine, alias);
  EXPECT_EQ(zipMove.GetMatchStatus(parser), ML::CCASSAnswerStack::AliasZipMove);

  ML::CCASSAnswerStack matched = Stack({Candidate()});
  EXPECT_EQ(matched.GetMatchStatus(parser), ML::CCASSAnswerStack::Matched);
  ML::CAnswerCandidate south = Candidate();
  south.firstWordId = ML::DirectionalIds::South;
  south.LinePosition = cursor;
  ML::CCASSAnswerStack turned = Stack({south});

  EXPECT_EQ(turned.GetMatchStatus(parser), ML::CCASSAnswerStack::DirectionalChanged);
}

// The sample data with two military words added to the dictionary.
class MilitaryRuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two words must be in the data before it is loaded. The string table is fetched only
    // after that, so that street names with CMR and PSC can be turned into keys.
    testkit::AddressCas cas = testkit::SampleCityStateCas();
    cas.strings.words.push_back("CMR");
    cas.strings.words.push_back("PSC");
    ASSERT_TRUE(addressCas_.Load(cas));
    table_ = AddressMatching::Parsing::GetSemanticStringTable();
    ASSERT_NE(table_, nullptr);
  }

  ML::CAnswerCandidate OnStreet(const std::string& name, std::int32_t addOn) {
    ML::CAnswerCandidate c = Candidate(P4::TypeS, addOn);
    // The fixture's street keys are removed first, so the candidate's keys come from the name
    // alone.
    c.StreetKeys.Clear();
    EXPECT_TRUE(table_->NormalizeToKeyList(name, c.StreetKeys)) << name;
    return c;
  }

  address_cas_fixture::AddressCasFile addressCas_;
  const AddressMatching::Parsing::CSemanticStringTable* table_ = nullptr;
};

TEST_F(MilitaryRuleTest, CMRKeepsTheSecondAnswer) {
  FakeLastLine lastLine;
  lastLine.military = true;
  ML::CCASSAnswerStack stack;
  stack.Push(lastLine, OnStreet("CMR 450", 1));
  ML::CAnswerCandidate second = OnStreet("CMR 450", 2);
  // The different first word makes the two answers differ in more than their add-on. The second
  // one stays although its add-on 2 is higher than 1, so this is not the rule of the lowest
  // add-on.
  second.firstWordId = 1826;
  stack.Push(lastLine, second);
  ASSERT_EQ(stack.Count(), 2);
  EXPECT_TRUE(stack.ApplyMilitaryRule(lastLine, table_));
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).Record.addOnLow, 2);

  ML::CCASSAnswerStack psc;
  psc.Push(lastLine, OnStreet("PSC 450", 1));
  psc.Push(lastLine, OnStreet("PSC 450", 2));
  // PSC gets no decision from this rule, even with a military last line: it returns false and
  // leaves both answers on the stack.
  EXPECT_FALSE(psc.ApplyMilitaryRule(lastLine, table_));
  EXPECT_EQ(psc.Count(), 2);
  lastLine.military = false;
  EXPECT_FALSE(stack.ApplyMilitaryRule(lastLine, table_));
}

}  // namespace
