// Answer candidates: reset, location forms, the secondary match, the add-on
// check, opposed directionals, the shape tests and the two orderings.

#include <gtest/gtest.h>

#include <utility>

#include "CandidateFixtures.h"
#include "matchinglogic/AnswerCandidate.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;
using candidate_fixtures::Candidate;
using candidate_fixtures::HighRise;
using candidate_fixtures::Number;
using candidate_fixtures::Range;
namespace Dir = ML::DirectionalIds;
using P4 = DF::CPlus4Data;

// Number24 is 60000 plus the kind, so a test can read from the effective location which form was
// taken: Form(3, 900) gives 60003 and the single street key 900.
ML::CLocationStackEntry Form(std::int32_t kind, std::int32_t key) {
  ML::CLocationStackEntry e;
  e.AliasLocation.locationType = kind;
  e.AliasLocation.number24 = 60000 + kind;
  e.AliasKeys.AddId(key);
  return e;
}

TEST(AnswerCandidateTest, ResetKeepsTheLocationFormsAndTheSelectedForm) {
  ML::CAnswerCandidate c = Candidate();
  c.AddLocationForm(Form(3, 900));
  c.AddLocationForm(Form(4, 901));
  // Two forms are on the candidate and the second is selected, so the key 901 checked below can
  // only come from the kind-4 form, not from the first one added, which carries 900.
  c.SelectLocationForm(4, true);
  c.DPVConfirmed = 1;
  c.InputFlags[2] = 1;
  c.Reset();
  EXPECT_EQ(c.LocationForms.size(), 2u);
  EXPECT_EQ(c.SelectedFormKind, 4);
  EXPECT_EQ(c.SelectedFormKeys.GetAt(0).GetId(), 901);
  EXPECT_EQ(c.DPVConfirmed, 0);
  EXPECT_EQ(c.InputFlags[2], 0);
  EXPECT_TRUE(c.StreetKeys.IsEmpty());
  EXPECT_EQ(c.LinePosition, ML::kNoPosition);
  EXPECT_EQ(c.UnitDesignatorId, -1);
  EXPECT_EQ(c.Record.recordType, P4::EndOfData);
}

// A new candidate starts in the state Reset gives a used one.
TEST(AnswerCandidateTest, ANewCandidateIsInTheStateResetGives) {
  const ML::CAnswerCandidate fresh;
  // The used candidate gets values a new one does not have, so a field that Reset skipped would
  // show up as a difference further down. A field added to the class needs a line in both halves
  // of this test. Location forms are left out, because Reset keeps them.
  ML::CAnswerCandidate used = Candidate();
  used.AliasLocation.number24 = 61111;
  used.AliasKeys.AddId(7);
  used.InputStreetKeys.AddId(8);
  used.Texts[1] = "MAIN";
  used.UnitPosition = used.SecondUnitPosition = used.ThirdUnitPosition = {1, 2};
  used.ViaAlias = used.DesignatorMatched = used.AddOnMatched = used.UnitOnStreetLine = 1;
  used.DPVIndicatorY = used.DPVTA = used.UnitMatchedWithoutDesignator = used.InputHasNumber = used.DirectAnswer = 1;
  used.LocationMatch.CityScore = 90;
  used.RecordNameScore.ResetAsKind4();
  used.ExtraWordCount = 2;
  used.Record.recordType = P4::TypeH;
  used.Record.nameKeys.AddId(9);
  used.Record.carrierRoute = "C001";
  used.Record.firstKeyKeys.AddId(10);
  used.Record.secondKeyKeys.AddId(11);
  used.Record.county = 17;
  used.Record.financeCode = 3;
  used.Reset();
  EXPECT_TRUE(used.Location() == fresh.Location());
  EXPECT_EQ(used.source, fresh.source);
  EXPECT_TRUE(used.StreetKeys == fresh.StreetKeys);
  EXPECT_TRUE(used.InputStreetKeys == fresh.InputStreetKeys);
  EXPECT_TRUE(used.Record == fresh.Record);
  // County and finance code are compared by themselves as well, so the check on them does not
  // depend on what the record's operator== covers.
  EXPECT_EQ(used.Record.county, fresh.Record.county);
  EXPECT_EQ(used.Record.financeCode, fresh.Record.financeCode);
  EXPECT_EQ(used.Texts, fresh.Texts);
  EXPECT_TRUE(used.AliasLocation == fresh.AliasLocation);
  EXPECT_TRUE(used.AliasKeys == fresh.AliasKeys);
  EXPECT_EQ(used.LinePosition, fresh.LinePosition);
  EXPECT_EQ(used.UnitPosition, fresh.UnitPosition);
  EXPECT_EQ(used.SecondUnitPosition, fresh.SecondUnitPosition);
  EXPECT_EQ(used.ThirdUnitPosition, fresh.ThirdUnitPosition);
  EXPECT_TRUE(used.LocationMatch == fresh.LocationMatch);
  EXPECT_TRUE(used.RecordNameScore == fresh.RecordNameScore);
  EXPECT_EQ(used.UnitDesignatorId, fresh.UnitDesignatorId);
  EXPECT_EQ(used.InputFlags, fresh.InputFlags);
  EXPECT_EQ(used.ExtraWordCount, fresh.ExtraWordCount);
  // Only the first element spells out std::pair. The list's element type is deduced from it, and
  // the braced pairs after it are converted to that type. A failure in this loop prints the names
  // u and f, not the field, so the position in the list has to be found by hand.
  for (const auto& [u, f] : {std::pair{used.ViaAlias, fresh.ViaAlias}, {used.DesignatorMatched, fresh.DesignatorMatched},
                             {used.AddOnMatched, fresh.AddOnMatched}, {used.UnitOnStreetLine, fresh.UnitOnStreetLine},
                             {used.DPVConfirmed, fresh.DPVConfirmed}, {used.DPVIndicatorY, fresh.DPVIndicatorY},
                             {used.DPVTA, fresh.DPVTA},
                             {used.UnitMatchedWithoutDesignator, fresh.UnitMatchedWithoutDesignator},
                             {used.InputHasNumber, fresh.InputHasNumber}, {used.DirectAnswer, fresh.DirectAnswer}}) {
    EXPECT_EQ(u, f);
  }
}

TEST(AnswerCandidateTest, LocationFormsChooseTheEffectiveLocation) {
  ML::CAnswerCandidate c = Candidate();
  c.AddLocationForm(Form(3, 900));
  EXPECT_TRUE(c.HasLocationForm(3));
  EXPECT_FALSE(c.HasLocationForm(5));
  // Adding a form does not select it. The addresses are compared, not the values, so this also
  // pins that the candidate's own location is returned by reference and not as a copy.
  EXPECT_EQ(&c.GetEffectiveLocation(), &c.Location());
  c.SelectLocationForm(3, true);
  EXPECT_EQ(c.GetEffectiveLocation().number24, 60003);
  EXPECT_EQ(c.GetEffectiveStreetKeys().GetAt(0).GetId(), 900);
  // Selecting the same kind with false drops the selected keys again, and the effective street
  // keys are once more the candidate's own StreetKeys object.
  c.SelectLocationForm(3, false);
  EXPECT_TRUE(c.SelectedFormKeys.IsEmpty());
  EXPECT_EQ(&c.GetEffectiveStreetKeys(), &c.StreetKeys);
  // With no form selected any longer, ViaAlias switches the effective location to AliasLocation.
  // The value 61111 differs from both the form's 60003 and the candidate's own number.
  c.ViaAlias = 1;
  c.AliasLocation.number24 = 61111;
  EXPECT_EQ(c.GetEffectiveLocation().number24, 61111);
}

TEST(AnswerCandidateTest, SecondaryMatch) {
  struct Row {
    const char* what;
    std::string low, high;  // empty: no secondary range
    std::int32_t recordDesignator;
    std::int32_t designator;
    std::string number;
    bool exactOnly;
    bool matched;
    bool designatorMatched;
  };
  // Rows with 12B turn on the split: 12 lies in 1-20 and B is left over. The split is accepted
  // when exactOnly is false or when the input designator equals the record's, and refused for an
  // exact-only search without a designator. Without a range, the designators on both sides have to
  // agree, and -1 on both sides counts as agreement.
  const Row rows[] = {
      {"in range with designator", "1", "20", 1125, 1125, "12", true, true, true},
      {"other designator", "1", "20", 1125, 77, "12", false, true, false},
      {"out of range", "1", "20", 1125, 1125, "30", false, false, false},
      {"exact only without designator", "1", "20", 1125, -1, "12", true, false, false},
      {"number and letter split", "1", "20", 1125, 1125, "12B", false, true, true},
      {"number and letter, designator given, exact only", "1", "20", 1125, 1125, "12B", true, true, true},
      {"number and letter, no designator, exact only", "1", "20", 1125, -1, "12B", true, false, false},
      {"no range, same designator", "", "", 1125, 1125, "", true, true, true},
      {"no range, none on both sides", "", "", -1, -1, "", false, true, true},
      {"no range, other designator", "", "", 1125, -1, "", false, false, false},
  };
  for (const Row& r : rows) {
    ML::CAnswerCandidate c = Candidate(P4::TypeF);
    c.Record.secondaryCode = r.recordDesignator;
    if (!r.low.empty()) c.Record.secondaryRange = Range(r.low, r.high);
    EXPECT_EQ(c.MatchSecondary(r.designator, {1, 3}, Number(r.number), r.exactOnly), r.matched) << r.what;
    // A refused match must leave no trace: the unit position stays at kNoPosition. The other
    // fields are checked only for a match, hence the continue.
    if (!r.matched) {
      EXPECT_EQ(c.UnitPosition, ML::kNoPosition) << r.what;
      continue;
    }
    EXPECT_EQ(c.UnitPosition, (ML::InputPosition{1, 3})) << r.what;
    EXPECT_EQ(c.UnitDesignatorId, r.designator) << r.what;
    EXPECT_EQ(c.DesignatorMatched != 0, r.designatorMatched) << r.what;
    // The flag is expected exactly in the rows whose low end is empty, so a later rule can tell a
    // match on the designator alone from a number found in a range.
    EXPECT_EQ(c.UnitMatch.emptyRangeAccepted, r.low.empty()) << r.what;
  }
  // Matched without a designator and without exactOnly, 12B is split into 12, which lies in 1-20,
  // and the remainder B. The match is then marked as not exact, although the number part is in
  // range.
  ML::CAnswerCandidate split = Candidate(P4::TypeF);
  split.Record.secondaryRange = Range("1", "20");
  ASSERT_TRUE(split.MatchSecondary(-1, {0, 1}, Number("12B"), false));
  EXPECT_EQ(split.UnitMatch.remainder.Format(), "B");
  EXPECT_FALSE(split.UnitMatch.exact);
}

TEST(AnswerCandidateTest, AddOnCheck) {
  // A PO Box record with the add-on range 0100-0199 and no input add-on: the
  // primary number's offset in the primary range picks the add-on.
  ML::CAnswerCandidate box = Candidate(P4::TypeP, 0, 5001, "150");
  box.Record.addOnLow = 100;
  box.Record.addOnHigh = 199;
  // The input add-on is -1, so nothing can match and AddOnMatched stays 0. The range still shrinks
  // to one value: the box number lies 50 into the primary range, and 100 + 50 gives 150 for both
  // ends.
  box.CheckAddOn(62704, -1);
  EXPECT_FALSE(box.AddOnMatched);
  EXPECT_EQ(box.Record.addOnLow, 150);
  EXPECT_EQ(box.Record.addOnHigh, 150);
  // An offset past the add-on range takes the low end.
  ML::CAnswerCandidate wide = Candidate(P4::TypeP, 0, 5001, "150");
  wide.Record.addOnLow = 100;
  wide.Record.addOnHigh = 120;
  // The same offset of 50 would give 150, which is beyond the high end of 120, so the low end 100
  // is used instead.
  wide.CheckAddOn(62704, -1);
  EXPECT_EQ(wide.Record.addOnLow, 100);
  // The input add-on inside the range is taken.
  ML::CAnswerCandidate matched = Candidate(P4::TypeP, 0, 5001, "150");
  matched.Record.addOnLow = 100;
  matched.Record.addOnHigh = 199;
  matched.CheckAddOn(62704, 177);
  EXPECT_TRUE(matched.AddOnMatched);
  EXPECT_EQ(matched.Record.addOnLow, 177);
  // Another ZIP Code never matches; a street record keeps its range.
  ML::CAnswerCandidate street = Candidate(P4::TypeS);
  street.Record.addOnLow = 100;
  street.Record.addOnHigh = 199;
  // The add-on 150 lies inside 100-199, so it is the other ZIP Code alone that prevents the match
  // here.
  street.CheckAddOn(62701, 150);
  EXPECT_FALSE(street.AddOnMatched);
  EXPECT_EQ(street.Record.addOnHigh, 199);
}

TEST(AnswerCandidateTest, OpposedDirectionals) {
  ML::CAnswerCandidate c = Candidate();
  c.firstWordId = Dir::North;
  // Opposed means facing each other: North against South. North against NorthEast is not enough,
  // and a directional missing on either side, written as -1, opposes nothing.
  EXPECT_TRUE(c.AreDirectionalsOpposed(Dir::South, -1, false));
  EXPECT_FALSE(c.AreDirectionalsOpposed(Dir::NorthEast, -1, false));
  EXPECT_FALSE(c.AreDirectionalsOpposed(-1, -1, false));
  c.firstWordId = -1;
  EXPECT_FALSE(c.AreDirectionalsOpposed(-1, -1, false));
  c.secondWordId = Dir::West;
  EXPECT_TRUE(c.AreDirectionalsOpposed(-1, Dir::East, false));
  // Through an alias, the alias location decides when asked.
  c.ViaAlias = 1;
  // The candidate's own second word is West and the alias has East. For an alias of kind 3 the
  // last argument chooses: false compares the input's East with West, which is opposed, and true
  // compares it with East, which is not.
  c.AliasLocation.locationType = 3;
  c.AliasLocation.secondWordId = Dir::East;
  EXPECT_TRUE(c.AreDirectionalsOpposed(-1, Dir::East, false));
  EXPECT_FALSE(c.AreDirectionalsOpposed(-1, Dir::East, true));
  // For an alias of kind 1 the alias location decides even when the last argument is false, so
  // East meets East and nothing is opposed.
  c.AliasLocation.locationType = 1;
  EXPECT_FALSE(c.AreDirectionalsOpposed(-1, Dir::East, false));
}

TEST(AnswerCandidateTest, ShapeTests) {
  // A primary number with a letter remainder against a numeric single value.
  ML::CAnswerCandidate single = Candidate(P4::TypeS, 1234, 5001, "123");
  single.Record.primaryRange = Range("123", "123");
  // The earlier match is cleared before matching again, so that the result rests on the range
  // 123-123 alone. 123B matches it with B left over, and a single numeric value cannot take that
  // letter.
  single.PrimaryMatch.Clear();
  ASSERT_TRUE(single.Record.primaryRange.MatchNumber(Number("123B"), single.PrimaryMatch));
  EXPECT_FALSE(single.IsPrimaryMatchUsable());
  ML::CAnswerCandidate range = Candidate(P4::TypeS, 1234, 5001, "123B");
  // The expected value is read from the match itself. This pins the link between the two functions
  // and not a fixed answer, so it holds whatever the fixture's range makes of 123B.
  EXPECT_EQ(range.IsPrimaryMatchUsable(), range.PrimaryMatch.HasAppendableSecond());
  EXPECT_TRUE(Candidate().IsPrimaryMatchUsable());
  // Unit matches only matter for firm and high-rise records.
  EXPECT_TRUE(Candidate(P4::TypeS).IsUnitMatchUsable());
  ML::CAnswerCandidate codeOnly = Candidate(P4::TypeF);
  // A firm record that names a secondary designator but was not matched on it is not usable.
  // Setting DesignatorMatched is enough to change the answer.
  codeOnly.Record.secondaryCode = 1125;
  EXPECT_FALSE(codeOnly.IsUnitMatchUsable());
  codeOnly.DesignatorMatched = 1;
  EXPECT_TRUE(codeOnly.IsUnitMatchUsable());
  ML::CAnswerCandidate unit = HighRise("1", "20", 1234);
  ASSERT_TRUE(unit.MatchSecondary(1125, {1, 1}, Number("12"), false));
  EXPECT_TRUE(unit.IsUnitMatchUsable());
  EXPECT_TRUE(unit.HasUnitRecord());
  EXPECT_FALSE(HighRise("", "", 1).HasUnitRecord());
}

TEST(AnswerCandidateTest, SmallPredicates) {
  ML::CAnswerCandidate c = Candidate(P4::TypeS, 1, 5001, "12B");
  EXPECT_TRUE(c.IsStreetRecordWithoutUnit());
  c.UnitOnStreetLine = 1;
  EXPECT_FALSE(c.IsStreetRecordWithoutUnit());
  EXPECT_EQ(c.IsPrimaryNumberAndLetter(), c.PrimaryMatch.matchedNumber.IsNumberAndLetter());
  EXPECT_FALSE(c.HasNoStreetLocation());
  c.locationKey.SetIds(-1, -1);
  EXPECT_TRUE(c.HasNoStreetLocation());
  c.UnitPosition = {2, 1};
  c.ThirdUnitPosition = {3, 4};
  EXPECT_TRUE(c.UsesUnitLine(2));
  EXPECT_FALSE(c.UsesUnitLine(3));
  EXPECT_TRUE(c.UsesUnitPosition({3, 4}));
  EXPECT_FALSE(c.UsesUnitPosition({3, 5}));
  EXPECT_FALSE(ML::CAnswerCandidate::HasOrdinalKey(c.StreetKeys, nullptr));
}

TEST(AnswerCandidateTest, DetailedComparison) {
  // Each row states the result for both orders of the pair. A tie must be false both ways, as in
  // the last row, or the outcome would depend on which candidate came first.
  struct Row {
    const char* what;
    ML::CAnswerCandidate a, b;
    bool streetsOnly;
    bool aBetter, bBetter;
  };
  auto viaAlias = [](ML::CAnswerCandidate c, int kind) {
    c.ViaAlias = 1;
    c.AliasLocation.locationType = kind;
    return c;
  };
  auto named = [](ML::CAnswerCandidate c, int grade) {
    c.RecordNameScore.kind = grade;
    return c;
  };
  auto designated = [](ML::CAnswerCandidate c, bool on) {
    c.DesignatorMatched = on;
    return c;
  };
  auto alternates = [](ML::CAnswerCandidate c) {
    c.Record.flag8 = 1;
    return c;
  };
  // The range and the match are replaced together. Changing only the range would leave a match
  // that was made against the wider one.
  auto narrow = [](ML::CAnswerCandidate c) {
    c.Record.primaryRange = candidate_fixtures::Range("123", "123");
    c.PrimaryMatch.Clear();
    c.Record.primaryRange.MatchNumber(Number("123"), c.PrimaryMatch);
    return c;
  };
  // The rows also pin which rule comes first. A high-rise record with name grade 5 beats a firm
  // record with grade 3, so the name grade outranks the record type. The pair of a street record
  // and a high-rise default appears twice, because streetsOnly turns its result around.
  const Row rows[] = {
      {"lower alias rank first", Candidate(), viaAlias(Candidate(), 4), false, true, false},
      {"kind 4 before kind 2", viaAlias(Candidate(), 4), viaAlias(Candidate(), 2), false, true, false},
      {"firm record wins", Candidate(P4::TypeF), Candidate(P4::TypeS), false, true, false},
      {"better firm name wins", named(Candidate(P4::TypeF), 3), named(Candidate(P4::TypeH), 5), false, false, true},
      {"high-rise beats street", HighRise("1", "9", 1), Candidate(P4::TypeS), false, true, false},
      {"streets only: street beats high-rise default", Candidate(P4::TypeS), HighRise("", "", 1), true, true, false},
      {"without: high-rise default beats street", Candidate(P4::TypeS), HighRise("", "", 1), false, false, true},
      {"designator matched wins", designated(Candidate(), true), designated(Candidate(), false), false, true, false},
      {"narrower primary range wins", narrow(Candidate()), Candidate(), false, true, false},
      {"same high-rise: no alternates flag wins", HighRise("1", "9", 1), alternates(HighRise("1", "9", 1)), false, true,
       false},
      {"equal candidates", Candidate(), Candidate(), false, false, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ML::IsBetterCandidate(r.a, r.b, r.streetsOnly), r.aBetter) << r.what;
    EXPECT_EQ(ML::IsBetterCandidate(r.b, r.a, r.streetsOnly), r.bBetter) << r.what;
  }
}

TEST(AnswerCandidateTest, POBoxPreference) {
  ML::CAnswerCandidate a = Candidate(P4::TypeP, 300);
  ML::CAnswerCandidate b = Candidate(P4::TypeP, 200);
  // Equal otherwise: the smaller add-on low wins.
  EXPECT_FALSE(ML::IsPreferredCandidate(a, b, false));
  EXPECT_TRUE(ML::IsPreferredCandidate(b, a, false));
  // The matched add-on wins before that.
  a.AddOnMatched = 1;
  EXPECT_TRUE(ML::IsPreferredCandidate(a, b, false));
  // The detailed comparison wins before both.
  b.DesignatorMatched = 1;
  // The answer a has the matched add-on and b the matched designator. That b wins shows the order
  // of the tests: detailed comparison, then matched add-on, then smaller add-on low.
  EXPECT_FALSE(ML::IsPreferredCandidate(a, b, false));
}

}  // namespace
