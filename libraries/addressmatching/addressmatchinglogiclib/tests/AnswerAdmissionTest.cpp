// Admission to the answer stack: the pairwise comparison with the front
// answer, street and PO Box admission, agreement flags and ambiguity codes,
// and the stack's own slots.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "CandidateFixtures.h"
#include "matchinglogic/AnswerStack.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;
using candidate_fixtures::Candidate;
using candidate_fixtures::CleanMatch;
using candidate_fixtures::FakeLastLine;
using candidate_fixtures::HighRise;
using P4 = DF::CPlus4Data;

// Like the helpers below, takes its candidate by value and returns the changed copy, so calls can
// be nested, as in Dropped(Confirmed(Candidate())), without touching a shared fixture.
ML::CAnswerCandidate Confirmed(ML::CAnswerCandidate c, bool ta = false) {
  c.DPVConfirmed = 1;
  c.DPVTA = ta;
  return c;
}

ML::CAnswerCandidate WithFlag(ML::CAnswerCandidate c, int inputFlag) {
  // Flags are numbered from 1 and stored from 0: flag 3 goes to index 2. Passing 0 would turn -1
  // into a huge index, so the number must be at least 1.
  c.InputFlags[static_cast<std::size_t>(inputFlag - 1)] = 1;
  return c;
}

ML::CAnswerCandidate Dropped(ML::CAnswerCandidate c) {
  c.LocationMatch.Score.droppedLastWord = 1;
  return c;
}

ML::CAnswerCandidate Walked(ML::CAnswerCandidate c) {
  c.LocationMatch.Score.walkFlag = 1;
  return c;
}

ML::CAnswerCandidate OneEdit(ML::CAnswerCandidate c) {
  c.LocationMatch.Score.oneEditFlag = 1;
  return c;
}

// Makes the alias name the candidate's own street, so that the alias kind is what sets it apart.
// The keys are copied at the time of the call: ViaAlias(OtherStreet(c), 4) has 7777 in both key
// lists, while the reverse nesting would leave the old keys in AliasKeys.
ML::CAnswerCandidate ViaAlias(ML::CAnswerCandidate c, int kind) {
  c.ViaAlias = 1;
  c.AliasLocation = c.Location();
  c.AliasLocation.locationType = kind;
  c.AliasKeys = c.StreetKeys;
  return c;
}

ML::CAnswerCandidate OtherStreet(ML::CAnswerCandidate c) {
  // Cleared first so that 7777 replaces the fixture's keys; added to them, it would give a longer
  // list instead of a different street.
  c.StreetKeys.Clear();
  c.StreetKeys.AddId(7777);
  return c;
}

ML::CAnswerCandidate SetAside(ML::CAnswerCandidate c, int words) {
  c.ExtraWordCount = words;
  return c;
}

// A location match with a single miss, the suffix. It serves as the slightly worse answer
// throughout these tests.
ML::CAnswerCandidate OneOff(ML::CAnswerCandidate c) {
  c.LocationMatch.SuffixMatched = 0;
  return c;
}

// A street candidate whose record's primary range holds the number with its
// letter (123A).
ML::CAnswerCandidate Lettered() {
  ML::CAnswerCandidate c = Candidate();
  c.Record.primaryRange = candidate_fixtures::Range("123A", "123A");
  // The match from Candidate() belongs to the old range, so it is cleared and worked out again
  // against 123A. Without this, record and match would disagree.
  c.PrimaryMatch.Clear();
  c.Record.primaryRange.MatchNumber(candidate_fixtures::Number("123A"), c.PrimaryMatch);
  return c;
}

// One comparison. The result is 0 when the newcomer beats the top answer, 1 when the two tie and 2
// when the top answer stays ahead. letteredSeen asks for a stack that has met a lettered primary
// number before the top answer goes in.
struct AdmissionRow {
  const char* what;
  ML::CAnswerCandidate top;
  ML::CAnswerCandidate newcomer;
  int result;
  bool letteredSeen = false;
};

// The rows come largely in mirrored pairs, with the same difference put once in the top answer and
// once in the newcomer, so a rule applied to one side alone shows up. For example, OneOff as top
// against a plain newcomer gives 0, and the other way round gives 2.
TEST(AnswerAdmissionTest, ComparisonWithTheFrontAnswer) {
  const AdmissionRow rows[] = {
      {"equal in every comparison", Candidate(), Candidate(), 1},
      {"better location match", OneOff(Candidate()), Candidate(), 0},
      {"worse location match", Candidate(), OneOff(Candidate()), 2},
      {"dropped word in both", Dropped(Confirmed(Candidate())), Dropped(Confirmed(Candidate())), 1},
      {"dropped word only in newcomer", Candidate(), Dropped(Confirmed(Candidate())), 0},
      {"dropped word only in newcomer, both confirmed", Confirmed(Candidate()), Dropped(Confirmed(Candidate())), 2},
      {"dropped word only in confirmed top", Dropped(Confirmed(Candidate())), Candidate(), 2},
      {"dropped word only in top, both confirmed", Dropped(Confirmed(Candidate())), Confirmed(Candidate()), 0},
      {"walked only in top, top confirmed", Walked(Confirmed(Candidate())), Candidate(), 2},
      {"one edit only in newcomer", Candidate(), OneEdit(Confirmed(Candidate())), 0},
      {"one edit only in confirmed top", OneEdit(Confirmed(Candidate())), Candidate(), 2},
      {"confirmed but worse", Candidate(), Confirmed(OneOff(Candidate())), 2},
      // The confirmed top is DPV-preferred but fails the quality test.
      {"unconfirmed but better than confirmed", Confirmed(OneOff(Candidate())), Candidate(), 0},
      {"confirmed one-off street over alias one-off street",
       [] {
         // OneOff clears the suffix match, and the lines below set it again and clear the
         // predirectional instead. The top thus ends with one miss, like the newcomer, but a
         // different one, and the alias kind and confirmation are left to differ.
         ML::CAnswerCandidate t = OneOff(OtherStreet(Candidate()));
         t.LocationMatch.AliasKind = 3;
         t.LocationMatch.PredirMatched = 0;
         t.LocationMatch.SuffixMatched = 1;
         return t;
       }(),
       Confirmed(OneOff(Candidate())), 0},
      {"input flag 1 in top, newcomer without flag 3", WithFlag(Candidate(), 1), Candidate(), 0},
      {"input flag 1 in top, newcomer with flag 3", WithFlag(Candidate(), 1), WithFlag(Candidate(), 3), 2},
      {"input flag 1 in newcomer", Candidate(), WithFlag(Candidate(), 1), 2},
      {"input flag 1 in newcomer, top with flag 3", WithFlag(Candidate(), 3), WithFlag(Candidate(), 1), 0},
      {"input flag 1 ignored when confirmed", Confirmed(WithFlag(Candidate(), 1)), Confirmed(Candidate()), 1},
      {"input flag 4 loses (top)", WithFlag(Candidate(), 4), Candidate(), 0},
      {"input flag 4 loses (newcomer)", Candidate(), WithFlag(Candidate(), 4), 2},
      {"input flag 2: confirmation decides", WithFlag(Candidate(), 2), Confirmed(Candidate()), 0},
      {"input flag 3: street records, newcomer flagged", Candidate(), WithFlag(Candidate(), 3), 2},
      {"input flag 3: street records, top flagged", WithFlag(Candidate(), 3), Candidate(), 0},
      {"input flag 2: high-rise exact wins", WithFlag(Candidate(), 2), HighRise("1", "20", 1234), 0},
      {"input flag 3: high-rise default loses", WithFlag(Candidate(P4::TypeF), 3), HighRise("", "", 1234), 2},
      {"lettered seen: TA top loses to lettered newcomer", Confirmed(Candidate(), true), Lettered(), 0, true},
      {"lettered seen: lettered top beats TA newcomer", Lettered(), Confirmed(Candidate(), true), 2, true},
      {"lettered unseen: TA street beats high-rise default", HighRise("", "", 1234), Confirmed(Candidate(), true), 0},
      {"lettered unseen: DPV preferred with quality", Candidate(), Confirmed(Candidate()), 0},
      {"lettered unseen: DPV preferred top", Confirmed(Candidate()), Candidate(), 2},
      {"same street: alias kind decides", ViaAlias(Candidate(), 4), Candidate(), 0},
      {"same street: firm beats street", Candidate(P4::TypeS), Candidate(P4::TypeF), 0},
      {"other street, unit on line loses",
       [] {
         ML::CAnswerCandidate t = OtherStreet(Candidate());
         // Setting the unit flag on the other street makes this top lose; the plain OtherStreet
         // rows further down show how such a pair compares without it.
         t.UnitOnStreetLine = 1;
         return t;
       }(),
       Candidate(), 0},
      {"other street, alias kind 4 top wins", ViaAlias(OtherStreet(Candidate()), 4), Candidate(), 2},
      {"other street, alias kind 3 top loses", ViaAlias(OtherStreet(Candidate()), 3), Candidate(), 0},
      {"other street, newcomer via kind 4 wins", OtherStreet(Candidate()), ViaAlias(Candidate(), 4), 0},
      {"TA on confirmed top loses to clean confirmed",
       Confirmed(OtherStreet(Candidate(P4::TypeS, 1234, 5001, "124")), true), Confirmed(Candidate()), 0},
      {"confirmed top without TA beats TA newcomer", Confirmed(OtherStreet(Candidate(P4::TypeS, 1234, 5001, "124"))),
       Confirmed(Candidate(), true), 2},
      {"kind-1 high-rise exact newcomer wins", OtherStreet(Candidate(P4::TypeS, 1234, 5001, "124")),
       ViaAlias(HighRise("1", "20", 1234), 1), 0},
      // Otherwise tied: the reading that set fewer words aside wins.
      {"other street, newcomer read with a word set aside", OtherStreet(Candidate()), SetAside(Candidate(), 1), 2},
      {"other street, top read with a word set aside", SetAside(OtherStreet(Candidate()), 1), Candidate(), 0},
      {"both confirmed, top set two words aside", Confirmed(SetAside(OtherStreet(Candidate()), 2)),
       Confirmed(SetAside(Candidate(), 1)), 0},
      {"both set one word aside", SetAside(OtherStreet(Candidate()), 1), SetAside(Candidate(), 1), 1},
      {"words set aside do not outweigh a better match", SetAside(OneOff(Candidate()), 0), SetAside(Candidate(), 1),
       0},
  };
  FakeLastLine lastLine;
  for (const AdmissionRow& r : rows) {
    // A new stack for each row, because Clear does not forget everything and one row could
    // otherwise affect the next.
    ML::CCASSAnswerStack stack;
    // Pushing a lettered answer and then clearing leaves an empty stack that still remembers the
    // lettered number. The check below confirms that state before the row depends on it.
    if (r.letteredSeen) stack.Push(lastLine, Lettered());
    stack.Clear();
    EXPECT_EQ(stack.IsLetteredPrimaryUnseen(), !r.letteredSeen) << r.what;
    // Push can refuse an answer, and with no front answer there is nothing to compare. The row is
    // reported and skipped, and the remaining rows still run.
    if (!stack.Push(lastLine, r.top)) {
      ADD_FAILURE() << r.what << ": the top answer was not admitted";
      continue;
    }
    ML::CAnswerAgreement agreement = stack.GetAgreement();
    // Calls the comparison directly instead of through Push, which would report a tie and a win
    // alike as an admission.
    EXPECT_EQ(stack.CompareWithTop(lastLine, r.newcomer, agreement), r.result) << r.what;
  }
}

// Follows one stack through ties, refusals and a win. The second answer ties with the first and
// joins it, giving two; the confirmed one beats them and is left alone, giving one.
TEST(AnswerAdmissionTest, AdmissionEffects) {
  FakeLastLine lastLine;
  ML::CCASSAnswerStack stack;
  EXPECT_TRUE(stack.Push(lastLine, Candidate()));  // first into an empty stack
  EXPECT_TRUE(stack.Push(lastLine, Candidate(P4::TypeS, 2222)));
  EXPECT_EQ(stack.Count(), 2);
  // Two answers that differ in their add-on give 414; an answer set against itself gives 413.
  EXPECT_EQ(ML::GetAmbiguityCode(stack.GetAt(0), stack.GetAt(1)), 414);
  EXPECT_EQ(ML::GetAmbiguityCode(stack.GetAt(0), stack.GetAt(0)), 413);
  EXPECT_FALSE(stack.Push(lastLine, OneOff(Candidate())));             // worse: refused
  EXPECT_FALSE(stack.Push(lastLine, Dropped(Candidate())));            // dropped word, unconfirmed
  EXPECT_TRUE(stack.Push(lastLine, Confirmed(Dropped(Candidate()))));  // confirmed: compared
  EXPECT_EQ(stack.Count(), 1);                                         // and better: the stack was emptied
  // Counts admissions, not answers held: three of the five pushes succeeded, and emptying the
  // stack did not lower the number.
  EXPECT_EQ(stack.GetAdmittedCount(), 3);
}

TEST(AnswerAdmissionTest, StreetsOnlyRefusesAllButStreetRecords) {
  FakeLastLine lastLine;
  ML::CCASSAnswerStack stack;
  // With this set, even a street record that is admitted does not count as offered.
  // WasStreetOffered turns true with the first street pushed after the setting is switched off.
  stack.SetStreetsOnly(true);
  EXPECT_FALSE(stack.Push(lastLine, HighRise("1", "20", 1)));
  EXPECT_FALSE(stack.Push(lastLine, Candidate(P4::TypeF)));
  EXPECT_FALSE(stack.WasStreetOffered());
  EXPECT_TRUE(stack.Push(lastLine, Candidate()));
  EXPECT_FALSE(stack.WasStreetOffered());
  stack.SetStreetsOnly(false);
  EXPECT_TRUE(stack.Push(lastLine, Candidate()));
  EXPECT_TRUE(stack.WasStreetOffered());
}

TEST(AnswerAdmissionTest, HighRiseFlags) {
  FakeLastLine lastLine;
  ML::CCASSAnswerStack stack;
  // HighRise with a unit range stands for an exact unit record, and with two empty strings for the
  // building's default record.
  EXPECT_TRUE(stack.Push(lastLine, HighRise("1", "20", 1)));
  EXPECT_TRUE(stack.AreAllHighRise());
  EXPECT_TRUE(stack.WasHighRiseExactAdmitted());
  EXPECT_FALSE(stack.HasHighRiseDefaultCandidate());
  // A high-rise default is kept aside whether admitted or not.
  ML::CAnswerCandidate def = OneOff(HighRise("", "", 2));
  // OneOff makes the default worse than the exact answer in front, so it is refused. It must still
  // be retrievable afterwards, which its add-on of 2 confirms.
  EXPECT_FALSE(stack.Push(lastLine, def));
  EXPECT_TRUE(stack.HasHighRiseDefaultCandidate());
  EXPECT_EQ(stack.GetHighRiseDefaultCandidate().Record.addOnLow, 2);
  // This firm record is admitted and is not a high-rise, so one such answer is enough to end
  // AreAllHighRise.
  EXPECT_TRUE(stack.Push(lastLine, Candidate(P4::TypeF)));
  EXPECT_FALSE(stack.AreAllHighRise());
}

// Within one ZIP Code a single PO Box answer is held: 300 is overwritten by 200, and 400 is then
// refused, leaving 200. Boxes in different ZIP Codes do not replace each other, so both stay.
TEST(AnswerAdmissionTest, POBoxAdmission) {
  FakeLastLine lastLine;
  ML::CCASSAnswerStack sameZip;
  EXPECT_TRUE(sameZip.Push(lastLine, Candidate(P4::TypeP, 300)));
  EXPECT_TRUE(sameZip.Push(lastLine, Candidate(P4::TypeP, 200)));  // preferred: overwrites
  // An ASSERT, because the next line reads slot 0 and relies on the overwrite having left exactly
  // one answer.
  ASSERT_EQ(sameZip.Count(), 1);
  EXPECT_EQ(sameZip.GetAt(0).Record.addOnLow, 200);
  EXPECT_FALSE(sameZip.Push(lastLine, Candidate(P4::TypeP, 400)));  // not preferred
  EXPECT_TRUE(sameZip.WasPOBoxAdmitted());

  ML::CCASSAnswerStack otherZip;
  ML::CAnswerCandidate second = Candidate(P4::TypeP, 300);
  // Just the ZIP Code is changed; the add-on stays 300, so the ZIP Code alone keeps the two
  // answers apart.
  second.number24 = 62701;
  EXPECT_TRUE(otherZip.Push(lastLine, Candidate(P4::TypeP, 300)));
  EXPECT_TRUE(otherZip.Push(lastLine, second));
  EXPECT_EQ(otherZip.Count(), 2);
}

// Each row is compared with a plain Candidate(), and the helpers change one aspect of it at a
// time, so the code returned can be traced to that aspect.
TEST(AnswerAdmissionTest, AmbiguityCodes) {
  auto zipAt = [](int zip) {
    ML::CAnswerCandidate c = Candidate();
    c.number24 = zip;
    return c;
  };
  auto urbanization = [] {
    ML::CAnswerCandidate c = Candidate();
    // A difference in this number alone gives 421.
    c.Record.firstKeyNumber = 3;
    return c;
  };
  auto outsideCity = [] {
    ML::CAnswerCandidate c = Candidate();
    c.LocationMatch.ZipInInputCity = 0;
    return c;
  };
  // Sets the three word ids together, since the code depends on their combination: suffix 9 alone
  // gives 417, and with 1826 in front 418; 1826 with suffix 1500 gives 415, and 2264 behind that
  // suffix gives 416.
  auto ids = [](int pre, int suffix, int post) {
    ML::CAnswerCandidate c = Candidate();
    c.firstWordId = pre;
    c.number16 = suffix;
    c.secondWordId = post;
    return c;
  };
  struct Row {
    ML::CAnswerCandidate r;
    int code;
  };
  const Row rows[] = {
      {urbanization(), 421},
      {outsideCity(), 420},
      {zipAt(62701), 419},
      {ids(-1, 9, -1), 417},
      {ids(1826, 9, -1), 418},
      {ids(1826, 1500, -1), 415},
      {ids(-1, 1500, 2264), 416},
      {Candidate(P4::TypeS, 1234), 413},
      {Candidate(P4::TypeS, 99), 414},
  };
  // The expected code doubles as the failure label, which works because no two rows share a code.
  for (const Row& row : rows) EXPECT_EQ(ML::GetAmbiguityCode(Candidate(), row.r), row.code) << row.code;
}

// The two ways of reading a slot treat a bad index differently: GetAt throws, while GetAnswerCopy
// hands back a candidate marked EndOfData.
TEST(AnswerStackSlotsTest, GetAtOutsideTheAnswersRaises) {
  ML::CCASSAnswerStack stack;
  FakeLastLine lastLine;
  stack.Push(lastLine, Candidate());
  // Caught by hand because EXPECT_THROW checks the type but not the message. Index 1 is the first
  // one past the end, as the stack holds a single answer.
  try {
    stack.GetAt(1);
    FAIL() << "no error raised";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalid argument passed to CCASSAnswerStack::GetAt");
  }
  EXPECT_THROW(stack.GetAt(-1), std::runtime_error);
  // Starts as a real street record, so the EndOfData seen after the first call must come from that
  // call. The second call then shows that a valid index overwrites the marker.
  ML::CAnswerCandidate out = Candidate();
  stack.GetAnswerCopy(1, out);
  EXPECT_EQ(out.Record.recordType, P4::EndOfData);
  stack.GetAnswerCopy(0, out);
  EXPECT_EQ(out.Record.recordType, P4::TypeS);
}

// Sets every piece of state to something other than its default, so that what Clear resets can be
// told from what it keeps. The admitted count, high-rise mark and lettered memory survive; the
// answers, secondary line flag, search mode, alias setting and location hint go back to their
// defaults.
TEST(AnswerStackSlotsTest, ClearKeepsWhatTheReductionsRelyOn) {
  FakeLastLine lastLine;
  ML::CCASSAnswerStack stack;
  stack.Push(lastLine, Lettered());
  stack.MarkHighRise(true);
  stack.SetSecondaryLineFlag(true);
  stack.SetSearchMode(2);
  stack.SetKeepAliasAddress(false);
  stack.SetLocationHint({1, 2});
  stack.Clear();
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_EQ(stack.GetAdmittedCount(), 1);
  EXPECT_TRUE(stack.HasHighRiseMark());
  EXPECT_FALSE(stack.IsLetteredPrimaryUnseen());
  EXPECT_FALSE(stack.GetSecondaryLineFlag());
  EXPECT_EQ(stack.GetSearchMode(), 0);
  EXPECT_TRUE(stack.GetKeepAliasAddress());
  EXPECT_EQ(stack.GetLocationHint(), ML::kNoPosition);
  // A new stack starts with no lettered number seen, so the false result above can only come from
  // the answer pushed before Clear.
  EXPECT_TRUE(ML::CCASSAnswerStack().IsLetteredPrimaryUnseen());
}

// The answers a stack held before it was emptied leave nothing behind in
// the answers put in since.
TEST(AnswerStackSlotsTest, AStackEmptiedAndFilledAgainHoldsOnlyTheNewAnswers) {
  FakeLastLine lastLine;
  // Builds an answer with an alias, input street keys and a location form, the parts that a plain
  // candidate lacks. Anything left over from it would be visible in the answer pushed later.
  const auto held = [](std::int32_t addOn) {
    ML::CAnswerCandidate c = ViaAlias(Candidate(P4::TypeS, addOn, 6001), 2);
    DF::CNormStringKeyList input;
    input.AddId(6002);
    c.SetInputStreetKeys(input);
    ML::CLocationStackEntry form;
    form.AliasKeys.AddId(6003);
    c.AddLocationForm(form);
    return c;
  };
  struct Emptying {
    const char* what;
    std::function<void(ML::CCASSAnswerStack&)> empty;
  };
  // Covers both member calls and both kinds of assignment: the const stack is assigned as a copy,
  // the temporary as an rvalue.
  const Emptying ways[] = {
      {"cleared", [](ML::CCASSAnswerStack& s) { s.Clear(); }},
      {"reset", [](ML::CCASSAnswerStack& s) { s.Reset(); }},
      {"given a new stack's copy",
       [](ML::CCASSAnswerStack& s) {
         const ML::CCASSAnswerStack fresh;
         s = fresh;
       }},
      {"given a new stack", [](ML::CCASSAnswerStack& s) { s = ML::CCASSAnswerStack(); }},
  };
  for (const Emptying& way : ways) {
    ML::CCASSAnswerStack stack;
    // The three answers differ in add-on alone, so they tie and all stay, filling three slots
    // before the stack is emptied.
    for (const std::int32_t addOn : {11, 12, 13}) stack.Push(lastLine, held(addOn));
    ASSERT_EQ(stack.Count(), 3) << way.what;
    way.empty(stack);
    EXPECT_TRUE(stack.IsEmpty()) << way.what;
    const ML::CAnswerCandidate plain = Candidate(P4::TypeS, 21);
    ASSERT_TRUE(stack.Push(lastLine, plain)) << way.what;
    ASSERT_EQ(stack.Count(), 1) << way.what;
    // Slot 0 held the answer with add-on 11 before. Each list that answer had filled must now be
    // empty, and the street keys must equal those of the plain candidate.
    const ML::CAnswerCandidate& answer = stack.GetAt(0);
    EXPECT_EQ(answer.Record.addOnLow, 21) << way.what;
    EXPECT_EQ(answer.ViaAlias, 0) << way.what;
    EXPECT_TRUE(answer.AliasKeys.IsEmpty()) << way.what;
    EXPECT_TRUE(answer.InputStreetKeys.IsEmpty()) << way.what;
    EXPECT_TRUE(answer.LocationForms.empty()) << way.what;
    EXPECT_EQ(answer.StreetKeys, plain.StreetKeys) << way.what;
  }
}

// A stack given another's answers holds exactly those, whatever it held.
TEST(AnswerStackSlotsTest, AStackGivenAnothersAnswersHoldsExactlyThose) {
  FakeLastLine lastLine;
  ML::CCASSAnswerStack longer;
  for (const std::int32_t addOn : {1, 2, 3}) longer.Push(lastLine, Candidate(P4::TypeS, addOn));
  ML::CCASSAnswerStack shorter;
  for (const std::int32_t addOn : {7, 8}) shorter.Push(lastLine, Candidate(P4::TypeS, addOn));
  ASSERT_EQ(longer.Count(), 3);
  ASSERT_EQ(shorter.Count(), 2);
  // A longer stack takes over a shorter one, so a third answer could be left behind. The count has
  // to drop from 3 to 2, and index 2, valid until now, has to throw.
  longer = shorter;
  ASSERT_EQ(longer.Count(), 2);
  EXPECT_EQ(longer.GetAt(0).Record.addOnLow, 7);
  EXPECT_EQ(longer.GetAt(1).Record.addOnLow, 8);
  EXPECT_THROW(longer.GetAt(2), std::runtime_error);
  // Copy construction is checked as well as assignment, and the source must still hold its two
  // answers after both.
  const ML::CCASSAnswerStack copy(longer);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.GetAt(1).Record.addOnLow, 8);
  EXPECT_EQ(shorter.Count(), 2);
}

// Follows one stack from empty through recorded locations to a pushed answer. The steps build on
// each other, so their order matters: each check depends on what was recorded or cleared before
// it.
TEST(AnswerStackSlotsTest, LocationsAndResults) {
  FakeLastLine lastLine;
  ML::CCASSAnswerStack stack;
  EXPECT_FALSE(stack.HasResult());
  ML::CLocationStackEntry base;
  base.Match = CleanMatch(4);
  // One miss makes the base location close without being clean, and so not yet a result.
  base.Match.SuffixMatched = 0;
  stack.RecordLocation(lastLine, base);
  EXPECT_TRUE(stack.IsBaseLocationClose());
  ML::CLocationStackEntry worse = base;
  // Now two misses against one, so this entry must not replace the recorded location.
  worse.Match.PredirMatched = 0;
  stack.RecordLocation(lastLine, worse);  // does not sort before: kept the old one
  EXPECT_TRUE(stack.IsBaseLocationClose());
  EXPECT_FALSE(stack.HasResult());
  ML::CLocationStackEntry alias;
  // A location of alias type 2 with a clean match is enough for a result, although no answer has
  // been pushed.
  alias.AliasLocation.locationType = 2;
  alias.Match = CleanMatch(5);
  stack.RecordLocation(lastLine, alias);
  EXPECT_TRUE(stack.HasLocationOnlyResult());
  EXPECT_TRUE(stack.HasResult());
  stack.Clear();
  // After Clear, the hint alone brings back the location-only result. It is the clean answer
  // pushed next that ends it.
  stack.SetLocationHint({0, 0});
  EXPECT_TRUE(stack.HasLocationOnlyResult());
  stack.Push(lastLine, Candidate());
  EXPECT_FALSE(stack.HasLocationOnlyResult());  // a clean top answer
  EXPECT_TRUE(stack.IsTopStreetMatchClean());
  EXPECT_EQ(stack.GetTopLocationMatch().Score.kind, 5);

  // Same street keys with another add-on, so nothing is added; the count rises to 2 only for the
  // candidate with different keys.
  stack.AddIfNewStreet(Candidate(P4::TypeS, 99));
  EXPECT_EQ(stack.Count(), 1);
  stack.AddIfNewStreet(OtherStreet(Candidate()));
  EXPECT_EQ(stack.Count(), 2);

  stack.AddDPAlternate(ML::DPAlternates::DPAltEntry(62704, 1, "1", "", "MAIN", "ST", ""));
  // A weak pointer, so that the test does not itself keep the first alternate alive. It expires
  // once the second is added, which shows that the stack holds one alternate at a time and
  // releases the old one.
  const std::weak_ptr<const ML::DPAlternates::DPAltEntry> first = stack.GetDPAlternate();
  stack.AddDPAlternate(ML::DPAlternates::DPAltEntry(62704, 2, "2", "N", "MAIN", "ST", "SW"));
  EXPECT_TRUE(first.expired());
  const auto second = stack.GetDPAlternate();
  EXPECT_EQ(second->AddOn, 2);
  // Given suffix before postdirectional, held the other way round.
  EXPECT_EQ(second->Suffix, "ST");
  EXPECT_EQ(second->Postdirectional, "SW");
  EXPECT_EQ(second->Predirectional, "N");
}

}  // namespace
