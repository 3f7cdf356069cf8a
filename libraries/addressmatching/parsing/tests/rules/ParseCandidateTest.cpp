// The operations of one reading of a line and of the list of readings:
// equality and the list's refusals, the preference order, the word moves,
// the split variants of a street's ends, the leading-number and hyphenated
// primary variants, the number-word and letter moves, and the PO box repair.

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "ParseSupport.h"
#include "SampleTable.h"
#include "parsing/ParseCandidate.h"

namespace {

namespace P = AddressMatching::Parsing;
namespace ids = testkit::sample_ids;
using parsesupport::AllTokens;
using parsesupport::Describe;
using parsesupport::DescribeAll;
using parsesupport::Joined;
using parsesupport::Sorted;
using parsesupport::Street;
using parsesupport::Tokens;
using parsesupport::Unit;

using Texts = std::vector<std::string>;

// Each index raises the range error "Invalid index.".
template <typename Access>
void ExpectInvalidIndex(Access access, std::initializer_list<int> indexes) {
  // Each index gets its own try block, and ADD_FAILURE doesn't end the function, so one index
  // without an error doesn't keep the others from being tried.
  for (const int index : indexes) {
    try {
      access(index);
      ADD_FAILURE() << "no error at " << index;
    } catch (const std::range_error& e) {
      EXPECT_STREQ(e.what(), "Invalid index.");
    }
  }
}

// Works on ids alone, so no table is loaded. North or south must come first and east or west
// second: north and east give northeast, but east and north give -1. The same id twice gives that
// id, and -1 stands for no directional on the way in as well as out.
TEST(ParseCandidateTest, CombineDirectionals) {
  struct Case {
    int first, second, combined;
  };
  const Case cases[] = {
      {ids::kNorth, ids::kEast, ids::kNortheast}, {ids::kNorth, ids::kWest, ids::kNorthwest},
      {ids::kSouth, ids::kEast, ids::kSoutheast}, {ids::kSouth, ids::kWest, ids::kSouthwest},
      {ids::kEast, ids::kEast, ids::kEast},       {ids::kEast, ids::kNorth, -1},
      {ids::kNorth, ids::kSouth, -1},             {-1, ids::kEast, -1},
      {-1, -1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(P::CombineDirectionals(c.first, c.second), c.combined) << c.first << " " << c.second;
}

// True for a single letter, for digits, and for a letter followed by digits such as "B12".
// Ordinals like "12TH" and "3RD" and two letters like "AB" are not such words.
TEST(ParseCandidateTest, LetterOrNumberWords) {
  sampletable::LoadSample();
  const std::pair<const char*, bool> cases[] = {{"A", true},   {"12", true},    {"B12", true},  {"12TH", false},
                                                {"MAIN", false}, {"AB", false}, {"3RD", false}, {"#", false}};
  for (const auto& [word, expected] : cases) EXPECT_EQ(P::IsLetterOrNumberWord(P::MakeToken(word)), expected) << word;
}

TEST(ParseCandidateTest, EqualityLeavesMarksExtrasAndRoleOut) {
  sampletable::LoadSample();
  const P::CParseCandidate base = Street("100", "MAIN", "ST");
  P::CParseCandidate other = base;
  other.marks[3] = 1;
  other.role = 1;
  // A new reading has 1 here, so 0 is a real difference. Equality passes over it, and over the
  // urbanization words set below, just as over the marks.
  other.derived = 0;
  other.AddExtraWord(P::MakeToken("TOWER"));
  other.urbanizationGroup = Tokens("URB LAS FLORES");
  EXPECT_TRUE(other == base);

  P::CParseCandidate withUnit = base;
  // Units count in the comparison and are compared by their content: APT 5 differs from no unit
  // and from APT 6, but equals another APT 5 built separately.
  withUnit.AddUnitFront(Unit("APT", "5"));
  EXPECT_FALSE(withUnit == base);
  P::CParseCandidate otherUnit = base;
  otherUnit.AddUnitFront(Unit("APT", "6"));
  EXPECT_FALSE(withUnit == otherUnit);
  P::CParseCandidate sameUnit = base;
  sameUnit.AddUnitFront(Unit("APT", "5"));
  EXPECT_TRUE(withUnit == sameUnit);

  EXPECT_FALSE(Street("101", "MAIN", "ST") == base);
  // The same words in other groups are another reading: here ST belongs to the street, while in
  // the base it is the suffix.
  EXPECT_FALSE(Street("100", "MAIN ST") == base);
  P::CParseCandidate otherKind = base;
  otherKind.kind = P::CandidateKind::PoBox;
  EXPECT_FALSE(otherKind == base);
  P::CParseCandidate withPmb = base;
  withPmb.SetMailboxDesignator(P::MakeToken("PMB"), ids::kPmb);
  EXPECT_FALSE(withPmb == base);
}

TEST(ParseCandidateTest, ListRefusesEmptyStreetsAndDuplicates) {
  sampletable::LoadSample();
  P::CParseCandidateList list;
  // A street reading without any words. Its role of 1 would mark the list's second form, so the
  // zeros below show that a refused reading leaves the list's flags alone.
  P::CParseCandidate empty;
  empty.kind = P::CandidateKind::Street;
  empty.role = 1;
  EXPECT_FALSE(list.Add(empty));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.hasFirstForm, 0);
  EXPECT_EQ(list.hasSecondForm, 0);
  EXPECT_EQ(list.secondFormKind, 0);

  P::CParseCandidate street = Street("100", "MAIN", "ST");
  street.postDirectionalGroup = Tokens("N");
  street.AddUnitFront(Unit("APT", "5"));
  ASSERT_TRUE(list.Add(street));
  // The list sums up its readings in flags as they are added. Role 0 fills the first-form fields
  // and role 1 the second-form fields.
  EXPECT_EQ(list.hasFirstForm, 1);
  EXPECT_EQ(list.hasSecondForm, 0);
  EXPECT_EQ(list.hasSuffix, 1);
  EXPECT_EQ(list.hasUnit, 1);
  EXPECT_EQ(list.hasPostDirectional, 1);
  EXPECT_EQ(list.hasPreDirectional, 0);
  EXPECT_EQ(list.hasPrimaryNumber, 1);
  EXPECT_EQ(list.hasNoExtraWords, 1);
  EXPECT_EQ(list.firstFormKind, 1);

  // Differs from the listed reading only by an extra word. Equality ignores extra words, so this
  // counts as a duplicate and its extra word is lost to the list.
  P::CParseCandidate again = street;
  again.AddExtraWord(P::MakeToken("TOWER"));
  EXPECT_FALSE(list.Add(again));
  EXPECT_EQ(list.Count(), 1);

  P::CParseCandidate box = Street("12", "PO BOX");
  box.kind = P::CandidateKind::PoBox;
  box.role = 1;
  box.preDirectionalGroup = Tokens("E");
  box.AddExtraWord(P::MakeToken("X"));
  ASSERT_TRUE(list.Add(box));
  EXPECT_EQ(list.hasSecondForm, 1);
  // The kind of the reading with role 1, a PO box, which Describe prints as k5.
  EXPECT_EQ(list.secondFormKind, 5);
  EXPECT_EQ(list.hasPreDirectional, 1);
  EXPECT_EQ(list.pairFlag, 0) << "only the general form sets the pair flag";

  EXPECT_EQ(Describe(list.At(1)), "k5; P:12; <:E; S:PO BOX; X:X");
  // Valid indexes run from 0 to Count() - 1. With two readings listed, 2 is the first one past the
  // end.
  ExpectInvalidIndex([&](int i) { list.AtRef(i); }, {-1, 2});
  list.Reset();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.hasFirstForm, 0);
  EXPECT_EQ(list.hasUnit, 0);
  EXPECT_EQ(list.firstFormKind, 0);

  // The storage of the readings before serves the next ones: nothing of them
  // shows in the readings taken after the reset.
  ASSERT_TRUE(list.Add(box));
  P::CParseCandidate plain = Street("7", "OAK");
  // Adds a temporary copy, so that plain stays whole for the comparisons below.
  ASSERT_TRUE(list.Add(P::CParseCandidate(plain)));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(Describe(list.At(0)), "k5; P:12; <:E; S:PO BOX; X:X");
  EXPECT_EQ(Describe(list.At(1)), Describe(plain));
  EXPECT_TRUE(list.AtRef(1) == plain);
  EXPECT_TRUE(list.AtRef(1).units.empty());
  EXPECT_TRUE(list.AtRef(1).postDirectionalGroup.IsEmpty());
  // Only the street reading from before the reset had a unit, a post-directional and a suffix.
  // Neither of the two present readings has them, so these flags must have started again from 0.
  EXPECT_EQ(list.hasUnit, 0);
  EXPECT_EQ(list.hasPostDirectional, 0);
  EXPECT_EQ(list.hasSuffix, 0);
  EXPECT_FALSE(list.Add(plain)) << "a reading listed after the reset is refused again";
}

// Three things must hold together: a PO box in role 0, a street in role 1, and the pair flag.
// Adding the readings doesn't set the flag, so the first check is false until it is set by hand.
TEST(ParseCandidateTest, BoxAndStreetFormsNeedTheirOrderAndThePairFlag) {
  sampletable::LoadSample();
  P::CParseCandidateList list;
  P::CParseCandidate box = Street("12", "PO BOX");
  box.kind = P::CandidateKind::PoBox;
  P::CParseCandidate street = Street("100", "MAIN ST");
  street.role = 1;
  list.Add(box);
  list.Add(street);
  EXPECT_FALSE(list.HasBoxAndStreetForms());
  list.pairFlag = 1;
  EXPECT_TRUE(list.HasBoxAndStreetForms());

  P::CParseCandidateList reversed;
  // The same two readings with their roles swapped. The pair flag alone isn't enough when the
  // street is the first form.
  street.role = 0;
  box.role = 1;
  reversed.Add(street);
  reversed.Add(box);
  reversed.pairFlag = 1;
  EXPECT_FALSE(reversed.HasBoxAndStreetForms());
}

TEST(ParseCandidateTest, RangeOperationsOfTheList) {
  sampletable::LoadSample();
  P::CParseCandidateList list;
  list.Add(Street("1", "A"));
  list.Add(Street("2", "B"));
  list.Add(Street("3", "C"));
  // Both ends of a range are included, and an end past the list stops at the last reading: 1 to 5
  // reaches readings 1 and 2 of the three.
  list.AddTokensToRange(AllTokens("X Y"), 1, 5);
  // Reading 2 already has X Y from the call above, so putting W in front gives W X Y. Reading 1 is
  // outside the range and keeps X Y.
  list.PrependTokensToRange(AllTokens("W"), 2, 2);
  list.SetFormFoundRange(0, 1);
  EXPECT_EQ(DescribeAll(list), (Texts{"k1; P:1; S:A", "k1; P:2; S:B; X:X Y", "k1; P:3; S:C; X:W X Y"}));
  EXPECT_EQ(list.AtRef(0).formFound, 1);
  EXPECT_EQ(list.AtRef(1).formFound, 1);
  EXPECT_EQ(list.AtRef(2).formFound, 0);
}

// The order compares role, derived, urbanization words, units, and then directional and suffix
// words, and the first difference decides. In several cases the losing reading is given an
// advantage further down the order, to show that it can't outweigh the earlier step.
TEST(ParseCandidateTest, PreferenceOrder) {
  sampletable::LoadSample();
  struct Case {
    const char* name;
    P::CParseCandidate preferred;
    P::CParseCandidate other;
  };
  std::vector<Case> cases;
  {
    P::CParseCandidate a = Street("100", "MAIN");
    P::CParseCandidate b = a;
    b.role = 1;
    // The extra unit would win if units were compared before the role.
    b.AddUnitFront(Unit("APT", "5"));
    cases.push_back({"role 0 first", a, b});
  }
  {
    P::CParseCandidate a = Street("100", "MAIN");
    P::CParseCandidate b = a;
    // A derived value of 0 ranks behind the usual 1, although the field's name suggests the
    // opposite.
    b.derived = 0;
    b.AddUnitFront(Unit("APT", "5"));
    cases.push_back({"derived first", a, b});
  }
  {
    P::CParseCandidate a = Street("100", "MAIN");
    a.urbanizationGroup = Tokens("LAS FLORES");
    P::CParseCandidate b = Street("100", "MAIN");
    b.urbanizationGroup = Tokens("FLORES");
    // Two urbanization words against one: the count decides before this unit is looked at.
    b.AddUnitFront(Unit("APT", "5"));
    P::CParseCandidate none = Street("100", "MAIN");
    cases.push_back({"more urbanization words first", a, b});
    cases.push_back({"urbanization first", b, none});
  }
  {
    P::CParseCandidate a = Street("100", "MAIN");
    a.AddUnitFront(Unit("APT", "5"));
    a.AddUnitFront(Unit("BLDG", "2"));
    // Its suffix ST would win on directional and suffix words, but two units against one settle
    // the order first.
    P::CParseCandidate b = Street("100", "MAIN", "ST");
    b.AddUnitFront(Unit("APT", "5"));
    cases.push_back({"more units first", a, b});
  }
  {
    P::CParseCandidate a = Street("100", "MAIN", "ST");
    // The directional and the suffix make two words against one; role, derived, urbanization and
    // units are equal.
    a.preDirectionalGroup = Tokens("N");
    P::CParseCandidate b = Street("100", "MAIN", "ST");
    cases.push_back({"more directional and suffix words first", a, b});
  }
  for (const Case& c : cases) {
    EXPECT_TRUE(c.preferred.IsPreferredTo(c.other)) << c.name;
    // Checked in both directions because sorting needs a strict order: two readings must never
    // each be preferred to the other.
    EXPECT_FALSE(c.other.IsPreferredTo(c.preferred)) << c.name;
  }
  const P::CParseCandidate plain = Street("100", "MAIN");
  // Equal in all that the order looks at, so neither is preferred, whatever the number and street
  // words are.
  EXPECT_FALSE(plain.IsPreferredTo(Street("200", "OAK")));
  EXPECT_FALSE(Street("200", "OAK").IsPreferredTo(plain));

  // The list sorts by the order.
  P::CParseCandidateList list;
  P::CParseCandidate second = Street("1", "SECOND");
  second.role = 1;
  P::CParseCandidate twoUnits = Street("1", "TWO");
  twoUnits.AddUnitFront(Unit("APT", "5"));
  twoUnits.AddUnitFront(Unit("BLDG", "2"));
  P::CParseCandidate oneUnit = Street("1", "ONE");
  oneUnit.AddUnitFront(Unit("APT", "5"));
  // Added with the least preferred first, so the list can't come out right without being sorted:
  // the two units of TWO, then the one of ONE, then SECOND, whose role of 1 puts it last.
  list.Add(second);
  list.Add(oneUnit);
  list.Add(twoUnits);
  list.Sort();
  EXPECT_EQ(list.AtRef(0).streetGroup.GetText(' '), "TWO");
  EXPECT_EQ(list.AtRef(1).streetGroup.GetText(' '), "ONE");
  EXPECT_EQ(list.AtRef(2).streetGroup.GetText(' '), "SECOND");
}

TEST(ParseCandidateTest, UnitsAndTheirAccess) {
  sampletable::LoadSample();
  P::CParseCandidate c = Street("100", "MAIN");
  c.AddUnitFront(Unit("APT", "5"));
  c.AddUnitFront(Unit("BLDG", "2"));
  // The unit added last is at index 0, since each one goes in at the front. Code that walks a line
  // from its end to its start thus gets the units in reading order.
  EXPECT_EQ(c.GetUnitAt(0).designator.GetText(' '), "BLDG");
  EXPECT_EQ(c.GetUnitAt(1).designator.GetText(' '), "APT");
  EXPECT_TRUE(c.HasUnitWithDesignatorId());
  EXPECT_TRUE(c.HasUnitWithDesignatorWords());
  ExpectInvalidIndex([&](int i) { c.GetUnitAt(i); }, {-1, 2});
  c.earlyUnitLine = 1;
  c.ClearUnits();
  EXPECT_TRUE(c.units.empty());
  // Clearing the units resets this flag too, so it can't describe units that are gone.
  EXPECT_EQ(c.earlyUnitLine, 0);
  EXPECT_FALSE(c.HasUnitWithDesignatorId());

  // A number without a designator has id -1 and no designator words, so it counts as a unit but
  // answers false to both designator questions below.
  P::CParsedUnit numberOnly = Unit("", "12");
  EXPECT_EQ(numberOnly.designatorId, -1);
  c.AddUnitFront(numberOnly);
  EXPECT_FALSE(c.HasUnitWithDesignatorId());
  EXPECT_FALSE(c.HasUnitWithDesignatorWords());

  P::CParsedUnit dash;
  // The leading dash is dropped from the words as well as from the parsed number, so the two stay
  // in step.
  dash.SetNumberTokenWithoutDash(P::MakeToken("-4"));
  EXPECT_EQ(dash.numberWords.GetText(' '), "4");
  EXPECT_EQ(dash.number.Format(), "4");
  dash.SetNumberTokenWithoutDash(P::MakeToken(""));
  EXPECT_EQ(dash.numberWords.GetText(' '), "4") << "an empty text changes nothing";
  // The new token replaces the old number instead of being added to it.
  dash.SetNumberTokenWithoutDash(P::MakeToken("7B"));
  EXPECT_EQ(dash.numberWords.GetText(' '), "7B");
  dash.Clear();
  EXPECT_TRUE(dash.numberWords.IsEmpty());
  EXPECT_EQ(dash.designatorId, -1);

  P::CParsedUnit designated;
  // With -1 the id is found from the word itself, which needs the loaded sample. Any other id,
  // such as 42 below, is taken as it is, without a check against the word.
  designated.SetDesignatorToken(P::MakeToken("STE"), -1);
  EXPECT_NE(designated.designatorId, -1);
  designated.SetDesignatorToken(P::MakeToken("STE"), 42);
  EXPECT_EQ(designated.designatorId, 42);
}

TEST(ParseCandidateTest, ExtraWordsAndClear) {
  sampletable::LoadSample();
  P::CParseCandidate c = Street("100", "MAIN");
  // The dash has no letter or digit and is dropped without an error; the B after it is kept.
  c.AddExtraWordIfAlphanumeric(P::MakeToken("-"));
  c.AddExtraWordIfAlphanumeric(P::MakeToken("B"));
  c.AppendExtraWords(AllTokens("C D"));
  // The words go in front as a block and keep their own order: X Y B C D, not Y X B C D.
  c.PrependExtraWords(AllTokens("X Y"));
  EXPECT_EQ(c.extraWords.GetText(' '), "X Y B C D");
  // Copying replaces the words already there, so copying an empty list empties them.
  c.CopyExtraWords(AllTokens("Z"));
  EXPECT_EQ(c.extraWords.GetText(' '), "Z");
  c.CopyExtraWords(P::CAvailableTokenList());
  EXPECT_TRUE(c.extraWords.IsEmpty());
  // Takes words 1 to 2, LAS FLORES. The next call puts word 0 in front of them, which restores the
  // order URB LAS FLORES.
  c.PrependUrbanizationRange(AllTokens("URB LAS FLORES"), 1, 2);
  c.PrependUrbanizationRange(AllTokens("URB LAS FLORES"), 0, 0);
  EXPECT_EQ(c.urbanizationGroup.GetText(' '), "URB LAS FLORES");
  EXPECT_TRUE(c.HasUrbanization());

  c.marks[0] = 1;
  c.marks[5] = 1;
  c.unitLineFirst = 1;
  c.firstStreetKeys = Tokens("MAIN").GetKeyList();
  // Clear isn't a full reset: mark 0, unitLineFirst and firstStreetKeys outlive it, and derived
  // goes back to 1, not to 0. Use ClearAsNew where nothing of the old reading may stay.
  c.Clear();
  EXPECT_EQ(Describe(c), "k0");
  EXPECT_EQ(c.marks[0], 1) << "Clear keeps mark 0";
  EXPECT_EQ(c.marks[5], 0);
  EXPECT_EQ(c.unitLineFirst, 1);
  EXPECT_FALSE(c.firstStreetKeys.IsEmpty());
  EXPECT_EQ(c.derived, 1);
  EXPECT_EQ(c.role, 0);
  EXPECT_FALSE(c.HasPrimaryNumber());
}

// A reading emptied as new, whatever it held, is a new reading: the parts
// Clear keeps go too.
TEST(ParseCandidateTest, ClearAsNewLeavesANewReading) {
  sampletable::LoadSample();
  const P::CParseCandidate fresh;
  std::vector<P::CParseCandidate> readings;
  readings.push_back(Street("100", "MAIN"));
  // This reading gets something in nearly every field, so that a field the reset forgets shows
  // against the new reading. Fields added to the class later belong here and in the checks below.
  P::CParseCandidate full = Street("12 1/2", "N OAK", "ST");
  // Moves N from the street into the pre-directional words and stores the id given. The checks
  // below need only that the id isn't -1 before the reset.
  full.SplitPreDirectional(1826);
  full.units = {Unit("APT", "4"), Unit("", "B")};
  full.SetMailboxDesignator(P::MakeToken("PMB"), 1);
  full.SetMailboxNumber(P::MakeToken("9"));
  full.AddExtraWord(P::MakeToken("REAR"));
  full.PrependUrbanizationRange(AllTokens("URB LAS FLORES"), 0, 2);
  full.numberSignNumber.AddToken(P::MakeToken("7"));
  full.marks.fill(1);
  full.firstStreetKeys = Tokens("MAIN").GetKeyList();
  full.streetKeys = Tokens("OAK").GetKeyList();
  full.streetPhoneticKey = Tokens("OAK").GetPhoneticKey();
  full.unitLineFirst = 1;
  full.earlyUnitLine = 1;
  full.kind = P::CandidateKind::PoBox;
  full.noAlternatives = 1;
  full.derived = 0;
  full.formFound = 1;
  full.role = 1;
  full.joinedLine = 3;
  readings.push_back(full);
  // A reading that is already new is emptied as well, and must not change.
  readings.push_back(fresh);

  for (P::CParseCandidate& reading : readings) {
    // Taken before the reset, because afterwards all readings print alike and a failure message
    // couldn't tell them apart.
    const std::string before = Describe(reading);
    reading.ClearAsNew();
    // Equality leaves out marks, extra words, role and derived, so this check alone would miss
    // them. That is why the fields are compared one by one below.
    EXPECT_TRUE(reading == fresh) << before;
    EXPECT_EQ(Describe(reading), Describe(fresh)) << before;
    EXPECT_EQ(reading.marks, fresh.marks) << before;
    EXPECT_TRUE(reading.firstStreetKeys.IsEmpty()) << before;
    EXPECT_TRUE(reading.streetKeys.IsEmpty()) << before;
    EXPECT_FALSE(reading.streetPhoneticKey.HasKey()) << before;
    EXPECT_FALSE(reading.HasPrimaryNumber()) << before;
    EXPECT_EQ(reading.primaryNumber.Format(), fresh.primaryNumber.Format()) << before;
    EXPECT_EQ(reading.preDirectionalId, -1) << before;
    EXPECT_EQ(reading.suffixId, -1) << before;
    EXPECT_EQ(reading.pmbId, -1) << before;
    EXPECT_EQ(reading.unitLineFirst, 0) << before;
    EXPECT_EQ(reading.earlyUnitLine, 0) << before;
    EXPECT_EQ(reading.kind, P::CandidateKind::None) << before;
    EXPECT_EQ(reading.noAlternatives, 0) << before;
    EXPECT_EQ(reading.derived, 1) << before;
    EXPECT_EQ(reading.formFound, 0) << before;
    EXPECT_EQ(reading.role, 0) << before;
    EXPECT_EQ(reading.joinedLine, -1) << before;
  }
}

// The route text is the number after the route word: "RR 2" gives "2". Only rural route and
// highway contract readings have one; a PO box gives an empty text, and so does a route word with
// nothing after it.
TEST(ParseCandidateTest, ReadingKeysAndRouteBoxText) {
  sampletable::LoadSample();
  P::CParseCandidate route = Street("15", "RR 2");
  route.kind = P::CandidateKind::RuralRoute;
  EXPECT_EQ(route.GetRouteBoxText(), "2");
  route.kind = P::CandidateKind::HighwayContract;
  EXPECT_EQ(route.GetRouteBoxText(), "2");
  route.kind = P::CandidateKind::PoBox;
  EXPECT_EQ(route.GetRouteBoxText(), "");
  P::CParseCandidate single = Street("15", "RR");
  single.kind = P::CandidateKind::RuralRoute;
  EXPECT_EQ(single.GetRouteBoxText(), "");

  P::CParseCandidate street = Street("100", "MAIN OAK");
  // With streetKeys empty, the keys are worked out from the street words.
  EXPECT_EQ(street.GetStreetKeyList(), street.streetGroup.GetKeyList());
  EXPECT_EQ(street.GetStreetPhoneticKey(), street.streetGroup.GetPhoneticKey());
  // Keys that are filled in take precedence over the street words: the list is now that of ELM,
  // though the street still reads MAIN OAK. Code that changes the words must keep this in mind.
  street.streetKeys = Tokens("ELM").GetKeyList();
  EXPECT_EQ(street.GetStreetKeyList(), Tokens("ELM").GetKeyList());
}

TEST(ParseCandidateTest, WordMoves) {
  sampletable::LoadSample();
  P::CParseCandidate c = Street("100", "N MAIN ST SW");
  // Each split takes a word from an end of the street, so the order counts. SW has to leave the
  // end first, or SplitSuffix would take it instead of ST. The street shrinks from N MAIN ST SW to
  // N MAIN ST, then MAIN ST, then MAIN.
  c.SplitPostDirectional(ids::kSouthwest);
  c.SplitPreDirectional(ids::kNorth);
  c.SplitSuffix(ids::kStreet);
  EXPECT_EQ(Describe(c), "k1; P:100; <:N; S:MAIN; T:ST; >:SW");
  // Mark 0 is set by the post-directional split and mark 1 by the pre-directional split.
  EXPECT_EQ(c.marks[0], 1);
  EXPECT_EQ(c.marks[1], 1);
  EXPECT_EQ(c.marks[7], 0) << "a one-word suffix";
  EXPECT_EQ(c.preDirectionalId, ids::kNorth);
  EXPECT_EQ(c.suffixId, ids::kStreet);
  EXPECT_EQ(c.postDirectionalId, ids::kSouthwest);

  P::CParseCandidate twoWords = Street("100", "OAK PARK", "WAY");
  // The reading already has the suffix WAY, so PARK goes in front of it and the suffix becomes
  // PARK WAY. Mark 7 records a suffix of more than one word.
  twoWords.SplitSuffix(1914);
  EXPECT_EQ(Describe(twoWords), "k1; P:100; S:OAK; T:PARK WAY");
  EXPECT_EQ(twoWords.marks[7], 1);

  P::CParseCandidate designator = Street("100", "MAIN STE");
  designator.AddUnitFront(Unit("", "5"));
  // The last street word becomes the designator of the first unit, here one that had only the
  // number 5. The id is the one handed in, not one looked up for STE.
  designator.MakeLastStreetWordDesignator(77);
  EXPECT_EQ(Describe(designator), "k1; P:100; S:MAIN; U:STE|5");
  EXPECT_EQ(designator.GetUnitAt(0).designatorId, 77);
}

// Both questions need a plain number as the first street word and, as "NO" with "123" shows for
// the number word, something left after it to be the street. The letter must be a directional, so
// N counts and B doesn't, and "12B" isn't a plain number.
TEST(ParseCandidateTest, NumberWordAndLetterBeforeTheNumber) {
  sampletable::LoadSample();
  struct Case {
    const char* primary;
    const char* street;
    bool numberWord;
    bool letter;
    const char* after;
  };
  const Case cases[] = {
      {"NO", "123 MAIN", true, false, "k1; P:123; S:MAIN"},
      {"NUMBER", "123 MAIN", true, false, "k1; P:123; S:MAIN"},
      {"NO", "123", false, false, ""},
      {"NO", "MAIN 123", false, false, ""},
      {"N", "123 MAIN", false, true, "k1; P:123; <:N; S:MAIN"},
      {"B", "123 MAIN", false, false, ""},
      {"N", "12B MAIN", false, false, ""},
  };
  for (const Case& c : cases) {
    P::CParseCandidate candidate = Street(c.primary, c.street);
    EXPECT_EQ(candidate.HasNumberWordBeforeNumber(), c.numberWord) << c.primary << " " << c.street;
    EXPECT_EQ(candidate.HasLetterBeforeNumber(), c.letter) << c.primary << " " << c.street;
    if (c.numberWord) {
      // NO is dropped and 123 moves from the street to the primary number. The parsed number has
      // to be renewed with the words, which the Format check shows.
      candidate.MergeNumberWord();
      EXPECT_EQ(Describe(candidate), c.after);
      EXPECT_EQ(candidate.primaryNumber.Format(), "123");
    }
    if (c.letter) {
      // N leaves the primary number to become the pre-directional with its id, and 123 takes its
      // place as the number.
      candidate.MoveLetterToPreDirectional();
      EXPECT_EQ(Describe(candidate), c.after);
      EXPECT_EQ(candidate.preDirectionalId, ids::kNorth);
    }
  }
  P::CParseCandidate withPre = Street("N", "123 MAIN");
  // A pre-directional already there blocks the letter move, because the letter would need that
  // place.
  withPre.preDirectionalGroup = Tokens("S");
  EXPECT_FALSE(withPre.HasLetterBeforeNumber());
}

TEST(ParseCandidateTest, PrimaryNumberDropsALeadingSign) {
  sampletable::LoadSample();
  for (const char* text : {"-12", "12"}) {
    P::CParseCandidate c = Street(text, "MAIN");
    EXPECT_EQ(c.primaryNumber.Format(), "12") << text;
  }
  // The whole number and the fraction are parsed as two sections of one primary number.
  P::CParseCandidate fraction = Street("12 1/2", "MAIN");
  EXPECT_EQ(fraction.primaryNumber.GetSectionCount(), 2);
}

struct CandidateSplitCase {
  const char* street;
  // The suffix the reading already has before the split. When it isn't empty, no second one is
  // taken from the street.
  const char* suffix;
  Texts added;
};

// Words are taken off the end first. For "MAIN ST N E", E becomes the post-directional, then N
// joins it because the two combine to northeast, then ST becomes the suffix: three variants, each
// built on the one before. "MAIN ST E N" stops after N, since east and north don't combine.
TEST(ParseCandidateTest, SplitVariantsOfTheStreetEnds) {
  sampletable::LoadSample();
  const CandidateSplitCase cases[] = {
      {"MAIN ST", "", {"k1; P:1; S:MAIN; T:ST"}},
      {"MAIN N E", "", {"k1; P:1; S:MAIN N; >:E", "k1; P:1; S:MAIN; >:N E"}},
      // A single-letter directional first and a directional last: no
      // post-directional, only the pre-directional.
      {"N E", "", {"k1; P:1; <:N; S:E"}},
      {"MAIN", "", {}},
      {"", "", {}},
      // Two directionals that do not combine: one post-directional, no more.
      {"MAIN ST E N", "", {"k1; P:1; S:MAIN ST E; >:N"}},
      {"MAIN ST NW", "", {"k1; P:1; S:MAIN ST; >:NW", "k1; P:1; S:MAIN; T:ST; >:NW"}},
      {"MAIN ST N E", "", {"k1; P:1; S:MAIN ST N; >:E", "k1; P:1; S:MAIN ST; >:N E", "k1; P:1; S:MAIN; T:ST; >:N E"}},
      // A suffix already there: no second one.
      {"MAIN ST", "AVE", {}},
      {"OAK PARK", "WAY", {}},
      {"N MAIN ST",
       "",
       {"k1; P:1; S:N MAIN; T:ST", "k1; P:1; <:N; S:MAIN ST", "k1; P:1; <:N; S:MAIN; T:ST"}},
      {"S W MAIN",
       "",
       {"k1; P:1; <:S; S:W MAIN", "k1; P:1; <:S W; S:MAIN"}},
  };
  for (const CandidateSplitCase& c : cases) {
    const P::CParseCandidate candidate = Street("1", c.street, c.suffix);
    P::CParseCandidateList list;
    candidate.AddSplitVariants(list);
    // Both sides are sorted, so this checks which variants are made and not their order. The
    // reading itself isn't among them.
    EXPECT_EQ(Sorted(DescribeAll(list)), Sorted(c.added)) << c.street << Joined(DescribeAll(list));
    // Must agree with what AddSplitVariants really adds, so a change to the rules of one has to be
    // made in the other.
    EXPECT_EQ(candidate.HasSplitVariants(), !c.added.empty()) << c.street;
  }

  // Ids and marks of the moved words.
  P::CParseCandidateList list;
  Street("1", "MAIN N E").AddSplitVariants(list);
  ASSERT_EQ(list.Count(), 2);
  // The id is that of both words together, northeast for N and E, not the id of the word that was
  // moved last.
  EXPECT_EQ(list.AtRef(1).postDirectionalId, ids::kNortheast);
  EXPECT_EQ(list.AtRef(1).marks[0], 1);
  list.Reset();
  Street("1", "S W MAIN").AddSplitVariants(list);
  ASSERT_EQ(list.Count(), 2);
  // South and west combine in the order they stand in the street, and mark 1 records the
  // pre-directional split.
  EXPECT_EQ(list.AtRef(1).preDirectionalId, ids::kSouthwest);
  EXPECT_EQ(list.AtRef(1).marks[1], 1);
  list.Reset();
  Street("1", "MAIN ST").AddSplitVariants(list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.AtRef(0).suffixId, ids::kStreet);
  EXPECT_EQ(list.AtRef(0).marks[7], 0);
}

// The variants are worked out in the storage of readings the list keeps from
// an earlier parse: nothing of those readings shows in them.
TEST(ParseCandidateTest, SplitVariantsInKeptReadingsStorage) {
  sampletable::LoadSample();
  for (const char* street : {"MAIN ST N E", "N MAIN ST", "S W MAIN"}) {
    // A list never used before gives the variants to compare with.
    P::CParseCandidateList fresh;
    Street("1", street).AddSplitVariants(fresh);

    P::CParseCandidateList reused;
    // Three earlier readings, as many as the longest of these cases makes variants, so every
    // variant falls into storage that held other words, units and ids.
    for (const char* earlier : {"12 PO BOX", "9 ELM RD", "3 OAK"}) {
      P::CParseCandidate old = Street("500", earlier, "AVE");
      old.preDirectionalGroup = Tokens("W");
      old.postDirectionalGroup = Tokens("SE");
      old.AddUnitFront(Unit("APT", "5"));
      old.AddExtraWord(P::MakeToken("TOWER"));
      old.derived = 1;
      ASSERT_TRUE(reused.Add(old));
    }
    reused.Reset();
    Street("1", street).AddSplitVariants(reused);
    EXPECT_EQ(DescribeAll(reused), DescribeAll(fresh)) << street;
    ASSERT_EQ(reused.Count(), fresh.Count()) << street;
    for (int i = 0; i < fresh.Count(); ++i) {
      EXPECT_TRUE(reused.AtRef(i) == fresh.AtRef(i)) << street << " " << i;
      // Compared separately because neither equality nor the description shows it.
      EXPECT_EQ(reused.AtRef(i).derived, fresh.AtRef(i).derived) << street << " " << i;
      EXPECT_TRUE(reused.AtRef(i).extraWords.IsEmpty()) << street << " " << i;
    }
  }
}

// The variants come in the order the splits are made, each a reading of its
// own: variants of later readings, made in the same list, leave them as they
// are, and a variant the list already holds is not added again.
TEST(ParseCandidateTest, SplitVariantsKeepTheirOrderAndStayPut) {
  sampletable::LoadSample();
  const CandidateSplitCase cases[] = {
      {"MAIN ST N E", "", {"k1; P:1; S:MAIN ST N; >:E", "k1; P:1; S:MAIN ST; >:N E", "k1; P:1; S:MAIN; T:ST; >:N E"}},
      {"N MAIN ST",
       "",
       {"k1; P:1; S:N MAIN; T:ST", "k1; P:1; <:N; S:MAIN ST", "k1; P:1; <:N; S:MAIN; T:ST"}},
      {"S W MAIN ST",
       "",
       // The second directional joins the first after the suffix split.
       {"k1; P:1; S:S W MAIN; T:ST", "k1; P:1; <:S; S:W MAIN ST", "k1; P:1; <:S; S:W MAIN; T:ST",
        "k1; P:1; <:S W; S:MAIN; T:ST"}},
      {"MAIN ST", "", {"k1; P:1; S:MAIN; T:ST"}},
  };
  // Collects the variants of all cases in turn, while the list inside the loop holds those of one
  // case.
  P::CParseCandidateList shared;
  Texts all;
  for (const CandidateSplitCase& c : cases) {
    P::CParseCandidateList own;
    Street("1", c.street, c.suffix).AddSplitVariants(own);
    // Not sorted here, unlike in the case table above: the order of the variants is part of the
    // check.
    EXPECT_EQ(DescribeAll(own), c.added) << c.street << Joined(DescribeAll(own));

    Street("1", c.street, c.suffix).AddSplitVariants(shared);
    all.insert(all.end(), c.added.begin(), c.added.end());
    // Compares the whole list after each case, so a variant of an earlier reading that was
    // overwritten by a later one shows at once.
    EXPECT_EQ(DescribeAll(shared), all) << c.street << Joined(DescribeAll(shared));
  }

  // The last variant (and then the first) already listed: the others are
  // added, each once; the next reading's variants follow unchanged.
  for (const int listed : {2, 0}) {
    P::CParseCandidateList list;
    P::CParseCandidateList variants;
    Street("1", "MAIN ST N E").AddSplitVariants(variants);
    ASSERT_EQ(variants.Count(), 3);
    ASSERT_TRUE(list.Add(variants.AtRef(listed)));
    Street("1", "MAIN ST N E").AddSplitVariants(list);
    // The reading already listed stays first and the other two follow in their usual order. With
    // variant 2 listed, the result is 2, 0, 1; with variant 0 listed, it is 0, 1, 2.
    Texts expected = {DescribeAll(variants)[static_cast<std::size_t>(listed)]};
    for (int i = 0; i < 3; ++i) {
      if (i != listed) expected.push_back(DescribeAll(variants)[static_cast<std::size_t>(i)]);
    }
    Street("2", "ELM ST").AddSplitVariants(list);
    expected.push_back("k1; P:2; S:ELM; T:ST");
    EXPECT_EQ(DescribeAll(list), expected) << listed << Joined(DescribeAll(list));
  }
}

// A listed reading's split variants are made once: made again, marked or
// not, they add nothing. A reading changed through the list, and the readings
// of the next parse (in the storage of the last), get theirs.
TEST(ParseCandidateTest, ListedReadingsVariantsAreNotMadeTwice) {
  sampletable::LoadSample();
  P::CParseCandidateList list;
  // Access through a const reference gives readings that can't be changed. The change further down
  // goes through the list itself.
  const P::CParseCandidateList& listed = list;
  ASSERT_TRUE(list.Add(Street("1", "MAIN ST N")));
  // The source reading lives in the very list that grows here, so adding variants must not
  // invalidate it while it is still being read.
  listed.AtRef(0).AddSplitVariants(list);
  const Texts once = {"k1; P:1; S:MAIN ST N", "k1; P:1; S:MAIN ST; >:N", "k1; P:1; S:MAIN; T:ST; >:N"};
  EXPECT_EQ(DescribeAll(list), once) << Joined(DescribeAll(list));
  listed.AtRef(0).AddSplitVariants(list);
  listed.AtRef(0).AddSplitVariantsMarked(list, 0);
  EXPECT_EQ(DescribeAll(list), once) << Joined(DescribeAll(list));

  // Replaces the listed reading in place. Variants made from the old one stay in the list, and the
  // new one's variant goes after them.
  list.AtRef(0) = Street("1", "ELM ST");
  listed.AtRef(0).AddSplitVariants(list);
  EXPECT_EQ(DescribeAll(list), (Texts{"k1; P:1; S:ELM ST", once[1], once[2], "k1; P:1; S:ELM; T:ST"}))
      << Joined(DescribeAll(list));

  list.Reset();
  for (const char* street : {"OAK ST", "PINE ST", "ELM N", "MAIN ST"}) {
    ASSERT_TRUE(list.Add(Street("2", street)));
    // Takes the reading just added, which is last at this point. The first place in the list held
    // a reading whose variants were already made; if that record outlived the reset, OAK ST would
    // get no variant.
    listed.AtRef(list.Count() - 1).AddSplitVariants(list);
  }
  EXPECT_EQ(DescribeAll(list), (Texts{"k1; P:2; S:OAK ST", "k1; P:2; S:OAK; T:ST", "k1; P:2; S:PINE ST",
                                      "k1; P:2; S:PINE; T:ST", "k1; P:2; S:ELM N", "k1; P:2; S:ELM; >:N",
                                      "k1; P:2; S:MAIN ST", "k1; P:2; S:MAIN; T:ST"}))
      << Joined(DescribeAll(list));
}

// Letter and number words at the start of the street move to the primary number one at a time,
// each step giving a variant, and at least one word must stay as the street. For "100" and "B 12
// MAIN" that gives "100 B" and "100 B 12"; MAIN ends it. Each variant can also have split
// variants, as "B MAIN ST" does with its suffix.
TEST(ParseCandidateTest, LeadingNumberVariants) {
  sampletable::LoadSample();
  struct Case {
    const char* primary;
    const char* street;
    Texts added;
  };
  const Case cases[] = {
      {"100", "B 12 MAIN", {"k1; P:100 B; S:12 MAIN", "k1; P:100 B 12; S:MAIN"}},
      {"100", "B MAIN ST", {"k1; P:100 B; S:MAIN ST", "k1; P:100 B; S:MAIN; T:ST"}},
      {"100", "MAIN B", {}},
      {"100", "B", {}},
      // At most three words move.
      {"1", "A 2 B 3 MAIN", {"k1; P:1 A; S:2 B 3 MAIN", "k1; P:1 A 2; S:B 3 MAIN", "k1; P:1 A 2 B; S:3 MAIN"}},
  };
  for (const Case& c : cases) {
    P::CParseCandidateList list;
    Street(c.primary, c.street).AddLeadingNumberVariants(list);
    EXPECT_EQ(Sorted(DescribeAll(list)), Sorted(c.added)) << c.street << Joined(DescribeAll(list));
    // These readings have 0 here, which puts them behind equal readings with the usual 1 in the
    // preference order.
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.AtRef(i).derived, 0) << c.street;
  }
  // The pre-directional words move first.
  P::CParseCandidate pre = Street("100", "MAIN");
  // Only the words are set, not the id. A moves to the number, N stays as the pre-directional, and
  // the variant has to work out the id for north itself.
  pre.preDirectionalGroup = Tokens("A N");
  P::CParseCandidateList list;
  pre.AddLeadingNumberVariants(list);
  ASSERT_GE(list.Count(), 1);
  EXPECT_EQ(Describe(list.AtRef(0)), "k1; P:100 A; <:N; S:MAIN");
  EXPECT_EQ(list.AtRef(0).preDirectionalId, ids::kNorth);
}

// "123-4" can also mean number 123 with unit 4. The variant is made only for a single hyphenated
// word with digits on both sides, and only when the reading has no unit yet.
TEST(ParseCandidateTest, HyphenatedPrimaryAsNumberAndUnit) {
  sampletable::LoadSample();
  struct Case {
    const char* primary;
    bool withUnit;
    Texts added;
  };
  const Case cases[] = {
      {"123-4", false, {"k1; P:123; S:MAIN; U:|4"}},
      {"123-4", true, {}},
      {"123", false, {}},
      {"123-A", false, {}},
      {"123 4", false, {}},
  };
  for (const Case& c : cases) {
    P::CParseCandidate candidate = Street(c.primary, "MAIN");
    if (c.withUnit) candidate.AddUnitFront(Unit("APT", "5"));
    P::CParseCandidateList list;
    candidate.AddHyphenUnitVariant(list);
    EXPECT_EQ(DescribeAll(list), c.added) << c.primary;
    if (list.Count() == 1) {
      EXPECT_EQ(list.AtRef(0).derived, 0);
      // The number and the unit number are parsed anew from the two halves, so the parsed values
      // follow the words and nothing of the hyphenated number is left.
      EXPECT_EQ(list.AtRef(0).primaryNumber.Format(), "123");
      EXPECT_EQ(list.AtRef(0).GetUnitAt(0).number.Format(), "4");
    }
  }
}

// Box words are removed from the front of the primary number only when the kind is PO box and the
// street holds the start of the phrase: "PO" with "BOX 12", or "P" with "O BOX 12", leaves 12.
// With "PO BOX" already in the street, or with BOX after the number, the words stay.
TEST(ParseCandidateTest, PoBoxWordsLeaveThePrimaryNumber) {
  sampletable::LoadSample();
  struct Case {
    const char* primary;
    const char* street;
    int kind;
    const char* primaryAfter;
  };
  const Case cases[] = {
      {"BOX 12", "PO", 5, "12"},
      {"O BOX 12", "P", 5, "12"},
      {"BOX 12", "PO", 1, "BOX 12"},
      {"BOX 12", "PO BOX", 5, "BOX 12"},
      {"12 BOX", "PO", 5, "12 BOX"},
      {"12", "PO", 5, "12"},
  };
  for (const Case& c : cases) {
    P::CParseCandidate candidate = Street(c.primary, c.street);
    // The kind is set on the reading and also passed to the repair, so both agree in every case.
    candidate.kind = c.kind;
    candidate.RepairPoBoxWords(c.kind);
    EXPECT_EQ(candidate.primaryGroup.GetText(' '), c.primaryAfter) << c.primary << " / " << c.street;
  }
}

}  // namespace
