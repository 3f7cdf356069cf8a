// The repair rules of the street rule set, one table per rule family, their
// word tables, the tests they share, and the driver that runs them over the
// street readings of a list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParseSupport.h"
#include "SampleTable.h"
#include "parsing/TokenRuleOptions.h"

namespace {

namespace P = AddressMatching::Parsing;
namespace ids = testkit::sample_ids;
using parsesupport::Contains;
using parsesupport::Describe;
using parsesupport::DescribeAll;
using parsesupport::Joined;
using parsesupport::ListWith;
using parsesupport::RuleCase;
using parsesupport::Sorted;
using parsesupport::Street;
using parsesupport::Tokens;
using parsesupport::Unit;

using Texts = std::vector<std::string>;
using Rule = void (P::CTokenRuleOptions::*)(const P::CParseCandidate&, P::CParseCandidateList&);

// The readings a rule adds to the list (empty unless given).
Texts Added(Rule rule, const P::CParseCandidate& candidate, P::CTokenRuleOptions options = {},
            P::CParseCandidateList list = {}) {
  // The count before the call marks where the rule's own readings begin, so those passed in as
  // context are left out. The list is taken by value, so the caller's copy does not grow.
  const int before = list.Count();
  (options.*rule)(candidate, list);
  return parsesupport::DescribeFrom(list, before);
}

// The rule has a fixed member-function type here, as the rules in these tables return nothing.
// There is no context list; cases that depend on earlier readings go through Added.
void RunTable(const char* name, Rule rule, const std::vector<RuleCase>& cases, const P::CTokenRuleOptions& options = {}) {
  parsesupport::RunRuleTable(name, rule, cases, options);
}

TEST(StreetRepairRulesTest, PrimaryNumberRepairs) {
  sampletable::LoadSample();
  // 121/2 is read as 12 and 1/2, not as 121 over 2, and a trailing hyphen is dropped. The N glued
  // to 12N is placed twice, as a street word and as the pre-directional. N12 has its letter in
  // front and is left alone, as are primaries that need no repair.
  RunTable("RepairPrimaryNumber", &P::CTokenRuleOptions::RepairPrimaryNumber,
           {
               {"121/2", "MAIN", {"k1; P:12 1/2; S:MAIN"}},
               {"12-", "MAIN", {"k1; P:12; S:MAIN"}},
               {"12N", "MAIN", {"k1; P:12; S:N MAIN", "k1; P:12; <:N; S:MAIN"}},
               {"N12", "MAIN", {}},
               {"12", "MAIN", {}},
               {"12 1/2", "MAIN", {}},
           });
  // The listed reading has pre-directional S, and with it both readings of 12N fall away,
  // including the one that would put N into the street.
  P::CParseCandidate withPre = Street("1", "OAK");
  withPre.preDirectionalGroup = Tokens("S");
  EXPECT_EQ(Added(&P::CTokenRuleOptions::RepairPrimaryNumber, Street("12N", "MAIN"), {}, ListWith(withPre)), Texts{})
      << "no glued directional while a reading has a pre-directional";

  // The number word must be the first street word and the primary must be empty. FIVE becomes 5,
  // while the ordinal word SECOND becomes 2ND.
  RunTable("PrimaryFromNumberWord", &P::CTokenRuleOptions::PrimaryFromNumberWord,
           {
               {"", "FIVE MAIN", {"k1; P:5; S:MAIN"}},
               {"", "SECOND ST", {"k1; P:2ND; S:ST"}},
               {"100", "FIVE MAIN", {}},
               {"", "MAIN FIVE", {}},
           });

  // Only quarters and halves have a fraction form: .25, .5 and .75 are converted and .3 is not.
  // There must be digits on both sides of the point and nothing after them, so 4., .5 and 4.5A
  // stay as they are.
  RunTable("PrimaryDecimalFraction", &P::CTokenRuleOptions::PrimaryDecimalFraction,
           {
               {"4.5", "MAIN", {"k1; P:4 1/2; S:MAIN"}},
               {"4.25", "MAIN", {"k1; P:4 1/4; S:MAIN"}},
               {"4.75", "MAIN", {"k1; P:4 3/4; S:MAIN"}},
               {"4.3", "MAIN", {}},
               {"4.", "MAIN", {}},
               {".5", "MAIN", {}},
               {"4.5A", "MAIN", {}},
           });

  // In OAK ELM 100 MAIN the number becomes the primary, MAIN the street, and the words before it
  // extras. The rule needs an empty primary, no suffix, and words on both sides of the number. It
  // holds back when the word before the number is HWY, RR, a suffix such as AVE or a directional,
  // where the number may belong to that word.
  RunTable("PrimaryFromNumberInStreet", &P::CTokenRuleOptions::PrimaryFromNumberInStreet,
           {
               {"", "OAK 100 MAIN", {"k1; P:100; S:MAIN; X:OAK"}},
               {"", "OAK ELM 100 MAIN", {"k1; P:100; S:MAIN; X:OAK ELM"}},
               {"", "HWY 100 MAIN", {}},
               {"", "RR 100 MAIN", {}},
               {"", "OAK AVE 100 MAIN", {}},
               {"", "N 100 MAIN", {}},
               {"", "OAK 100", {}},
               {"", "100 OAK MAIN", {}},
               {"12", "OAK 100 MAIN", {}},
               {"", "OAK 100 MAIN", {}, "ST"},
           });
}

TEST(StreetRepairRulesTest, StreetWordRepairs) {
  sampletable::LoadSample();
  P::CTokenRuleOptions inSpringfield;
  inSpringfield.cityText = "SPRINGFIELD";
  // The city name goes only when a usable street remains. SPRINGFIELD alone would leave none, and
  // N or LAKE in front of it keeps the name whole. A reading that already has a suffix is not
  // touched.
  RunTable("DropTrailingCityWord", &P::CTokenRuleOptions::DropTrailingCityWord,
           {
               {"100", "MAIN SPRINGFIELD", {"k1; P:100; S:MAIN"}},
               {"100", "OAK MAIN SPRINGFIELD", {"k1; P:100; S:OAK MAIN"}},
               {"100", "N SPRINGFIELD", {}},
               {"100", "LAKE SPRINGFIELD", {}},
               {"100", "SPRINGFIELD", {}},
               {"100", "MAIN SPRINGFIELD", {}, "ST"},
           },
           inSpringfield);

  // The abbreviation must be the whole street: HTS is expanded, HTS OAK is not. Letter case does
  // not matter, and MAIN has no longer form.
  RunTable("ExpandSingleWordStreet", &P::CTokenRuleOptions::ExpandSingleWordStreet,
           {
               {"100", "HTS", {"k1; P:100; S:HEIGHT"}},
               {"100", "Hts", {"k1; P:100; S:HEIGHT"}},
               {"100", "HTS OAK", {}},
               {"100", "MAIN", {}},
           });

  // Position picks the word: MT becomes MOUNT at the front, as in MT VERNON, and MOUNTAIN at the
  // end, as in PINE MT. In the middle, as in OLD MT VERNON, or alone it is not expanded.
  RunTable("ExpandStreetAbbreviation", &P::CTokenRuleOptions::ExpandStreetAbbreviation,
           {
               {"100", "MT VERNON", {"k1; P:100; S:MOUNT VERNON"}},
               {"100", "PINE MT", {"k1; P:100; S:PINE MOUNTAIN"}},
               {"100", "ELM CT", {"k1; P:100; S:ELM COURT"}},
               {"100", "ELM XING", {"k1; P:100; S:ELM CROSSING"}},
               {"100", "ELM WL", {"k1; P:100; S:ELM WELL"}},
               // ST is spelled out only when the reading has a suffix.
               {"100", "MAIN ST", {}},
               {"100", "MAIN ST", {"k1; P:100; S:MAIN STREET; T:AVE"}, "AVE"},
               // The first word needs more than two characters.
               {"100", "OK CT", {}},
               {"100", "MT", {}},
               {"100", "OLD MT VERNON", {}},
               // The word as typed, letter case aside (the readings show the
               // normalised words); the first and the last
               // abbreviation in order, one that begins another, and words
               // that only begin or extend one.
               {"100", "Mt Vernon", {"k1; P:100; S:MOUNT VERNON"}},
               {"100", "elm ct", {"k1; P:100; S:ELM COURT"}},
               {"100", "Elm Xing", {"k1; P:100; S:ELM CROSSING"}},
               {"100", "ELM ARC", {"k1; P:100; S:ELM ARCADE"}},
               {"100", "ELM BR", {"k1; P:100; S:ELM BRANCH"}},
               {"100", "ELM BRKS", {"k1; P:100; S:ELM BROOKS"}},
               {"100", "ELM B", {}},
               {"100", "ELM BRKSS", {}},
               {"100", "ELM XINGS", {}},
               {"100", "ELM COURT", {}},
               {"100", "MAIN st", {}},
               {"100", "MAIN St", {"k1; P:100; S:MAIN STREET; T:AVE"}, "AVE"},
           });

  // PARK is shortened only as the last word and in any letter case. The word before it must be
  // longer than two letters, so OK PARK gives nothing.
  RunTable("AbbreviateParkWord", &P::CTokenRuleOptions::AbbreviateParkWord,
           {
               {"100", "CENTRAL PARK", {"k1; P:100; S:CENTRAL PK"}},
               {"100", "Central park", {"k1; P:100; S:CENTRAL PK"}},
               {"100", "OK PARK", {}},
               {"100", "PARK CENTRAL", {}},
           });
  // The derived flag does not appear in the readings' text, so the rule is run once more to read
  // it from the added candidate.
  P::CParseCandidateList parkList;
  P::CTokenRuleOptions().AbbreviateParkWord(Street("100", "CENTRAL PARK"), parkList);
  ASSERT_EQ(parkList.Count(), 1);
  EXPECT_EQ(parkList.AtRef(0).derived, 0);

  // RD is spelled out only between two numbers, as in 12 RD 5. With a word or nothing after it,
  // the street stays as written.
  RunTable("NumberedRoadWord", &P::CTokenRuleOptions::NumberedRoadWord,
           {
               {"100", "12 RD 5", {"k1; P:100; S:12 ROAD 5"}},
               {"100", "12 RD OAK", {}},
               {"100", "12 RD", {}},
           });
}

TEST(StreetRepairRulesTest, LettersAndNumbersAroundTheStreet) {
  sampletable::LoadSample();
  // The A of 123 A MAIN ST may belong to the primary, giving 123A, or be a unit number with
  // designator #. Each choice comes with ST inside the street and split off as suffix, hence four
  // readings. Nothing is added when the letter is a directional, when only a suffix or another
  // letter follows, when the street is I 95, or when the primary already ends in a letter.
  RunTable("LetterAfterPrimary", &P::CTokenRuleOptions::LetterAfterPrimary,
           {
               {"123",
                "A MAIN ST",
                {"k1; P:123A; S:MAIN ST", "k1; P:123A; S:MAIN; T:ST", "k1; P:123; S:MAIN ST; U:#|A",
                 "k1; P:123; S:MAIN; T:ST; U:#|A"}},
               {"123", "I 95", {}},
               {"123", "N MAIN", {}},
               {"123", "A ST", {}},
               {"123", "A B", {}},
               {"12B", "A MAIN", {}},
           });
  {
    // An APT without number takes the A itself, so no # unit is made. In the reading with primary
    // 123A it stays bare. Both sides are sorted because the order of the readings is not at issue.
    P::CParseCandidate withUnit = Street("123", "A MAIN");
    withUnit.AddUnitFront(Unit("APT", ""));
    EXPECT_EQ(Sorted(Added(&P::CTokenRuleOptions::LetterAfterPrimary, withUnit)),
              Sorted(Texts{"k1; P:123A; S:MAIN; U:APT|", "k1; P:123; S:MAIN; U:APT|A"}));
    // Here the order matters: the reading with the letter on the primary comes first and carries
    // mark 3, and the one with the letter as unit follows with mark 5.
    P::CParseCandidateList list;
    P::CTokenRuleOptions().LetterAfterPrimary(Street("123", "A MAIN"), list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.AtRef(0).marks[3], 1);
    EXPECT_EQ(list.AtRef(1).marks[5], 1);
  }

  // A trailing 5 is offered as a unit with designator # and as an extra word, each with ST kept in
  // the street and split off where there is one. A single letter such as B is treated alike, but
  // the directional E is not. A route name, a bare designator or directional before the number, a
  // hyphenated primary or an existing suffix stops the rule.
  RunTable("TrailingNumberAsUnit", &P::CTokenRuleOptions::TrailingNumberAsUnit,
           {
               {"100", "MAIN 5", {"k1; P:100; S:MAIN; U:#|5", "k1; P:100; S:MAIN; X:5"}},
               {"100",
                "MAIN ST 5",
                {"k1; P:100; S:MAIN ST; U:#|5", "k1; P:100; S:MAIN; T:ST; U:#|5", "k1; P:100; S:MAIN ST; X:5",
                 "k1; P:100; S:MAIN; T:ST; X:5"}},
               // The same number as the primary: only the extra word.
               {"12", "MAIN 12", {"k1; P:12; S:MAIN; X:12"}},
               {"100", "MAIN B", {"k1; P:100; S:MAIN; U:#|B", "k1; P:100; S:MAIN; X:B"}},
               // A numbered route: nothing.
               {"100", "HWY 5", {}},
               {"100", "ROUTE 5", {}},
               {"100", "N AVE 5", {}},
               {"100", "MAIN E", {}},
               {"100", "APT 5", {}},
               {"100", "N 5", {}},
               {"100-2", "MAIN 5", {}},
               {"100", "MAIN 5", {}, "ST"},
           });
  // With alternativeForms set, MAIN 5 gives nothing, though the table above got two readings from
  // it.
  P::CTokenRuleOptions puertoRico;
  puertoRico.alternativeForms = true;
  EXPECT_EQ(Added(&P::CTokenRuleOptions::TrailingNumberAsUnit, Street("100", "MAIN 5"), puertoRico), Texts{});

  // The hyphen must join digits to one letter, in that order, so 123-AB and A-1 are refused. As in
  // LetterAfterPrimary, the letter goes to the primary or to a # unit. MAIN ST is refused while
  // OLD MAIN ST is accepted, and N, ST or TH alone is not enough of a street.
  RunTable("HyphenLetterPrimary", &P::CTokenRuleOptions::HyphenLetterPrimary,
           {
               {"123-A",
                "OLD MAIN ST",
                {"k1; P:123A; S:OLD MAIN ST", "k1; P:123A; S:OLD MAIN; T:ST", "k1; P:123; S:OLD MAIN ST; U:#|A",
                 "k1; P:123; S:OLD MAIN; T:ST; U:#|A"}},
               {"123-A", "MAIN", {"k1; P:123A; S:MAIN", "k1; P:123; S:MAIN; U:#|A"}},
               {"123-A", "MAIN ST", {}},
               {"123-A", "N", {}},
               {"123-A", "ST", {}},
               {"123-A", "TH", {}},
               {"123-A", "TH MAIN", {}},
               {"123-AB", "MAIN", {}},
               {"A-1", "MAIN", {}},
           });

  // 12-B becomes 12B after a route word such as AVE. A digit after the hyphen is not joined, so
  // 12-5 stays apart, and OAK names no route.
  RunTable("JoinHyphenatedRouteNumber", &P::CTokenRuleOptions::JoinHyphenatedRouteNumber,
           {
               {"100", "AVE 12-B", {"k1; P:100; S:AVE 12B"}},
               {"100", "AVE 12-5", {}},
               {"100", "OAK 12-B", {}},
           });

  // The same join for a letter written as its own word. The words before the number must name a
  // route, as HWY and OLD RD do; OAK does not, and 12 B has no name at all.
  RunTable("JoinRouteNumberLetter", &P::CTokenRuleOptions::JoinRouteNumberLetter,
           {
               {"100", "HWY 12 B", {"k1; P:100; S:HWY 12B"}},
               {"100", "OLD RD 12 B", {"k1; P:100; S:OLD RD 12B"}},
               {"100", "OAK 12 B", {}},
               {"100", "12 B", {}},
           });

  // The last word must be a number here; the one before it may be a number or a letter. 5 12 5 is
  // refused because 5 is no route name.
  RunTable("JoinDecimalRouteNumber", &P::CTokenRuleOptions::JoinDecimalRouteNumber,
           {
               {"100", "HWY 12 5", {"k1; P:100; S:HWY 125"}},
               {"100", "HWY B 5", {"k1; P:100; S:HWY B5"}},
               {"100", "5 12 5", {}},
               {"100", "HWY 12 B", {}},
           });
  // The readings above show HWY 125 because their text is normalised and loses the point. The
  // street group itself holds 12.5, which is what tells this join from a plain one.
  P::CParseCandidateList decimal;
  P::CTokenRuleOptions().JoinDecimalRouteNumber(Street("100", "HWY 12 5"), decimal);
  ASSERT_EQ(decimal.Count(), 1);
  EXPECT_EQ(decimal.AtRef(0).streetGroup.GetText(' '), "HWY 12.5");
}

TEST(StreetRepairRulesTest, GluedWordsAndOrdinals) {
  sampletable::LoadSample();
  // BLVDNE is cut into suffix BLVD and post-directional NE. Both halves must be known, so BLVDNX
  // and OAKNE fail, and a word must stand before them, or no street would be left.
  RunTable("SplitSuffixPostDirectional", &P::CTokenRuleOptions::SplitSuffixPostDirectional,
           {
               {"100", "MAIN BLVDNE", {"k1; P:100; S:MAIN; T:BLVD; >:NE"}},
               {"100", "MAIN AVESW", {"k1; P:100; S:MAIN; T:AVE; >:SW"}},
               {"100", "MAIN BLVDNX", {}},
               {"100", "MAIN OAKNE", {}},
               {"100", "BLVDNE", {}},
           });
  // A suffix found earlier blocks the split, although the listed reading has another primary and
  // street.
  EXPECT_EQ(Added(&P::CTokenRuleOptions::SplitSuffixPostDirectional, Street("100", "MAIN BLVDNE"), {},
                  ListWith(Street("1", "OAK", "ST"))),
            Texts{});

  // Pieces come off the end of the last word. From AVENW the W is taken as post-directional, and
  // AVEN is then offered both as a street word and as a suffix. From NAVE the suffix AVE is taken
  // and N stays with the street. Words that are not glued, like MAIN and AVE, give nothing.
  RunTable("PeelGluedLastWord", &P::CTokenRuleOptions::PeelGluedLastWord,
           {
               // A suffix and a directional peeled off; nothing is left.
               {"100", "ELM AVENW", {"k1; P:100; S:ELM AVEN; >:W", "k1; P:100; S:ELM; T:AVEN; >:W"}},
               // A directional peeled off; the rest is a known word.
               {"100", "OAK NAVE", {"k1; P:100; S:OAK N; T:AVE"}},
               {"100", "OAK MAIN", {}},
               {"100", "OAK AVE", {}},
           });
  P::CParseCandidateList peeled;
  P::CTokenRuleOptions().PeelGluedLastWord(Street("100", "ELM AVENW"), peeled);
  // The table has just shown that this street gives two readings, so the loop has both to check.
  for (int i = 0; i < peeled.Count(); ++i) EXPECT_EQ(peeled.AtRef(i).derived, 0);

  // The letter O is read as zero only in a word that is an ordinal afterwards: 1OTH becomes 10TH
  // and 2O0TH becomes 200TH. 1OTHER does not end like an ordinal, OTH has no digit, and 10TH has
  // no O to replace.
  RunTable("RepairOrdinalZero", &P::CTokenRuleOptions::RepairOrdinalZero,
           {
               {"100", "1OTH ST", {"k1; P:100; S:10TH ST", "k1; P:100; S:10TH; T:ST"}},
               {"100", "2O0TH", {"k1; P:100; S:200TH"}},
               {"100", "1OTHER ST", {}},
               {"100", "10TH ST", {}},
               {"100", "OTH", {}},
           });
  // The flag is cleared on the input and must still be clear on the added reading, so the rule
  // does not set it itself.
  P::CParseCandidate notDerived = Street("100", "1OTH");
  notDerived.derived = 0;
  P::CParseCandidateList ordinal;
  P::CTokenRuleOptions().RepairOrdinalZero(notDerived, ordinal);
  ASSERT_EQ(ordinal.Count(), 1);
  EXPECT_EQ(ordinal.AtRef(0).derived, 0) << "the derived flag is left as copied";
}

TEST(StreetRepairRulesTest, OneWordStreetSplitByTheStartAndEndLists) {
  sampletable::LoadSample();
  // The readings are compared by presence and absence because all repair rules run on the street,
  // and others than the split may add to the list.
  struct Case {
    const char* street;
    Texts present;
    Texts absent;
  };
  // NORTHPARKWAY can be cut after a known beginning, NORTH, or before a known ending, WAY, and
  // both cuts are kept. EASTON would leave ON, two characters, and so would ONWAY.
  const Case cases[] = {
      {"NORTHPARKWAY", {"k1; P:100; S:NORTH PARKWAY", "k1; P:100; S:NORTHPARK WAY"}, {}},
      {"NORTHMAIN", {"k1; P:100; S:NORTH MAIN"}, {}},
      {"OAKPARK", {"k1; P:100; S:OAK PARK"}, {}},
      // Lower case and periods are looked up as the capitals without them.
      {"Northmain", {"k1; P:100; S:NORTH MAIN"}, {}},
      {"Oak.park", {"k1; P:100; S:OAK PARK"}, {}},
      // The kept side would have fewer than three characters.
      {"EASTON", {}, {"k1; P:100; S:EAST ON"}},
      {"ONWAY", {}, {"k1; P:100; S:ON WAY"}},
  };
  for (const Case& c : cases) {
    P::CParseCandidateList list;
    P::CTokenRuleOptions().RunRepairRules(Street("100", c.street), list);
    const Texts all = DescribeAll(list);
    for (const std::string& text : c.present) EXPECT_TRUE(Contains(all, text)) << c.street << ": " << text << Joined(all);
    for (const std::string& text : c.absent) EXPECT_FALSE(Contains(all, text)) << c.street << ": " << text;
    // Searching for the street part alone also catches a reading that has further parts around it,
    // and it is done for every street in the table.
    for (const std::string& text : all) {
      EXPECT_EQ(text.find("S:EAST ON"), std::string::npos) << text;
    }
  }
}

TEST(StreetRepairRulesTest, SharedTests) {
  sampletable::LoadSample();
  P::CTokenRuleOptions options;
  options.cityText = "SPRINGFIELD";
  EXPECT_TRUE(options.IsCityWord(P::MakeToken("SPRINGFIELD")));
  EXPECT_FALSE(options.IsCityWord(P::MakeToken("MAIN")));

  // A plain word is one that can only be part of a name. Directionals, designators with or without
  // a number, numbers, punctuation and the two-letter AB are ruled out. OAK shows that three
  // letters can be enough, and MSC that they need not be.
  const std::pair<const char*, bool> plain[] = {
      {"MAPLE", true}, {"OAK", true},   {"N", false},     {"NORTH", false}, {"APT", false}, {"#", false},
      {"12", false},   {"AB", false},   {"MSC", false},   {"-", false},     {"STE/RM", false},
      {"SUITE", false}, {"APT5X", false},
  };
  for (const auto& [word, expected] : plain) EXPECT_EQ(options.IsPlainStreetWord(P::MakeToken(word)), expected) << word;

  // A suffix may stand at either end of the text, as in STMAIN and XST, but that alone does not
  // decide it: MAINST ends in ST too and is refused.
  const std::pair<const char*, bool> suffixLike[] = {
      {"AVENUE", true}, {"STMAIN", true}, {"XST", true}, {"MAINS", false}, {"MAINST", false}, {"OAK", false}, {"BLVD", true},
  };
  for (const auto& [text, expected] : suffixLike) EXPECT_EQ(P::CTokenRuleOptions::IsSuffixLike(text), expected) << text;

  // A designator glued to the end of a word counts as well, so XAPT passes like APT.
  const std::pair<const char*, bool> unitLike[] = {{"SUITE", true}, {"APT", true}, {"XAPT", true}, {"MAIN", false}};
  for (const auto& [word, expected] : unitLike) {
    EXPECT_EQ(P::CTokenRuleOptions::IsUnitLike(P::MakeToken(word)), expected) << word;
  }

  // One designator beside the slash is enough, on either side. In front of APT, two letters pass
  // and one does not; behind it, the single character 5 is accepted. ST is a suffix and no
  // designator, so ST/R fails.
  const std::pair<const char*, bool> slash[] = {
      {"STE/RM", true}, {"AB/APT", true}, {"OAK/ELM", false}, {"A/APT", false}, {"APT/5", true}, {"ST/R", false},
  };
  for (const auto& [word, expected] : slash) {
    EXPECT_EQ(P::CTokenRuleOptions::HasDesignatorAroundSlash(P::MakeToken(word)), expected) << word;
  }

  // A directional before a suffix counts as a route name, so N AVE and N CT pass, while MAIN ST
  // does not. A number at the end does no harm, as OAK HWY 5 shows. TrailingNumberAsUnit leaves
  // streets such as HWY 5 and N AVE 5 alone for the same kind of name.
  const std::pair<const char*, bool> route[] = {
      {"HWY", true},   {"OAK HWY 5", true}, {"AVE", true},      {"XY", true},    {"RR", true},
      {"MAIN", false}, {"N AVE", true},     {"MAIN ST", false}, {"E MAIN", false}, {"OAK ELM ST", false},
      {"N CT", true},
  };
  for (const auto& [words, expected] : route) {
    EXPECT_EQ(P::CTokenRuleOptions::IsNumberedRouteName(Tokens(words)), expected) << words;
  }

  struct StripCase {
    const char* text;
    const char* after;
    bool changed;
  };
  // Only the ends are stripped, so the inner point of ..A.B.. survives. A text of nothing but
  // hyphens becomes empty and still reports a change.
  const StripCase strips[] = {{"-12-", "12", true}, {"12", "12", false}, {"..A.B..", "A.B", true}, {"--", "", true}};
  for (const StripCase& c : strips) {
    // The text is changed in place, so each case works on its own copy and the literal stays
    // available for the message.
    std::string text = c.text;
    EXPECT_EQ(P::CTokenRuleOptions::StripNonAlnumEnds(text), c.changed) << c.text;
    EXPECT_EQ(text, c.after);
  }
  std::string text = "1O0O";
  // The result is the number of characters replaced: two in 1O0O, where the zero already present
  // is not counted.
  EXPECT_EQ(P::CTokenRuleOptions::ReplaceChar(text, 'O', '0'), 2);
  EXPECT_EQ(text, "1000");

  P::CPhoneticTokenGroup group;
  std::string rest = "NWAPT";
  // A match moves the front of the text into the group: NW leaves NWAPT and APT remains. The next
  // call finds nothing of its class and must leave the text alone, or the last call could not take
  // APT and empty it.
  EXPECT_TRUE(P::CTokenRuleOptions::AppendClassPrefix(group, rest, 9));
  EXPECT_EQ(rest, "APT");
  EXPECT_FALSE(P::CTokenRuleOptions::AppendClassPrefix(group, rest, 7));
  EXPECT_TRUE(P::CTokenRuleOptions::AppendClassPrefix(group, rest, 8));
  EXPECT_EQ(rest, "");
  EXPECT_EQ(group.GetText(' '), "NW APT");
}

TEST(StreetRepairRulesTest, DriverVisitsOnlyTheStreetReadingsPresentAtTheStart) {
  sampletable::LoadSample();
  P::CParseCandidateList list;
  // The box reading has the same primary and street as the street reading added after it, so a
  // difference in the result can come only from its kind.
  P::CParseCandidate box = Street("4.5", "MT VERNON");
  box.kind = P::CandidateKind::PoBox;
  list.Add(box);
  list.Add(Street("4.5", "MT VERNON"));
  P::CTokenRuleOptions rules;
  rules.RunStreetRules(true, P::CTokenRuleOptions(), list);
  const Texts all = DescribeAll(list);
  // Each repair starts from the original reading. The fraction appears with MT still short, and
  // MOUNT appears with the primary unrepaired, where 45 is 4.5 with the point lost in normalising.
  // A reading with both repairs would mean the driver had also visited what it added.
  EXPECT_TRUE(Contains(all, "k1; P:4 1/2; S:MT VERNON")) << Joined(all);
  EXPECT_TRUE(Contains(all, "k1; P:45; S:MOUNT VERNON")) << Joined(all);
  EXPECT_FALSE(Contains(all, "k1; P:4 1/2; S:MOUNT VERNON")) << "an added reading is not visited again";
  EXPECT_FALSE(Contains(all, "k5; P:4 1/2; S:MT VERNON")) << "only street readings are repaired";
  EXPECT_FALSE(Contains(all, "k5; P:45; S:MOUNT VERNON"));

  // The options of the call are copied into the rule set.
  P::CTokenRuleOptions source;
  source.cityText = "SPRINGFIELD";
  source.lineMode = 1;
  source.keepHyphenatedPrimary = true;
  P::CParseCandidateList city;
  city.Add(Street("100", "MAIN SPRINGFIELD"));
  P::CTokenRuleOptions copied;
  // The object starts with default options, so the city word can be dropped only if the passed
  // options are in place before the rules run.
  copied.RunStreetRules(true, source, city);
  EXPECT_TRUE(Contains(DescribeAll(city), "k1; P:100; S:MAIN"));
  EXPECT_EQ(copied.cityText, "SPRINGFIELD");
  EXPECT_EQ(copied.lineMode, 1);
  // Reset must bring back the defaults, since values copied by one run would otherwise still apply
  // to the next.
  copied.Reset();
  EXPECT_EQ(copied.cityText, "");
  EXPECT_EQ(copied.lineMode, 0);
  EXPECT_FALSE(copied.keepHyphenatedPrimary);
  EXPECT_TRUE(copied.derivedOnEmit);
  EXPECT_EQ(copied.joinedLine, -1);
}

TEST(StreetRepairRulesTest, NoAlternativesFlagStopsOnlyTheAlternatives) {
  sampletable::LoadSample();
  // The first argument of RunStreetRules picks the rules: true runs the repairs, which expand MT
  // despite the flag, and false runs the alternatives, which the flag stops.
  P::CParseCandidate reading = Street("100", "MT VERNON");
  reading.noAlternatives = 1;
  P::CParseCandidateList repair;
  repair.Add(reading);
  P::CTokenRuleOptions().RunStreetRules(true, P::CTokenRuleOptions(), repair);
  EXPECT_TRUE(Contains(DescribeAll(repair), "k1; P:100; S:MOUNT VERNON")) << Joined(DescribeAll(repair));

  P::CParseCandidate alternatives = Street("100", "MAIN NORTH");
  alternatives.noAlternatives = 1;
  P::CParseCandidateList list;
  list.Add(alternatives);
  P::CTokenRuleOptions().RunStreetRules(false, P::CTokenRuleOptions(), list);
  // The count of one is the flagged reading itself, with nothing added.
  EXPECT_EQ(list.Count(), 1) << Joined(DescribeAll(list));
  // The same reading with the flag cleared now gives the NORTH split, so the flag alone was what
  // held it back.
  alternatives.noAlternatives = 0;
  P::CParseCandidateList open;
  open.Add(alternatives);
  P::CTokenRuleOptions().RunStreetRules(false, P::CTokenRuleOptions(), open);
  EXPECT_TRUE(Contains(DescribeAll(open), "k1; P:100; S:MAIN; >:NORTH")) << Joined(DescribeAll(open));
}

// The repair rules test a word's own characters before they copy anything;
// lines at the edge of those tests still get the rule's reading from the
// whole delivery-line parse (an O in either case, a last word of digits or
// one letter, a primary as typed as the last word), and lines past the edge
// do not.
TEST(StreetRepairRulesTest, WordTestsBeforeTheWorkKeepTheirReadingsThroughTheParse) {
  sampletable::LoadSample();
  struct Row {
    const char* line;
    Texts present;
    Texts absent;
  };
  // Expected texts cover the whole line, so ST shows as the suffix. The absent entries are what a
  // looser test would let through: the O of 1OTHER turned into a zero, and a second 12 taken as a
  // unit.
  const std::vector<Row> rows = {
      {"100 1OTH ST", {"k1; P:100; S:10TH; T:ST"}, {}},
      {"100 1oth ST", {"k1; P:100; S:10TH; T:ST"}, {}},
      {"100 2O0TH", {"k1; P:100; S:200TH"}, {}},
      {"100 1OTHER ST", {}, {"k1; P:100; S:10THER; T:ST"}},
      {"100 MAIN 5", {"k1; P:100; S:MAIN; U:#|5", "k1; P:100; S:MAIN; X:5"}, {}},
      {"100 MAIN B", {"k1; P:100; S:MAIN; U:#|B", "k1; P:100; S:MAIN; X:B"}, {}},
      // The number the line starts with again at its end: an extra word only.
      {"12 MAIN 12", {"k1; P:12; S:MAIN; X:12"}, {"k1; P:12; S:MAIN; U:#|12"}},
  };
  // A full parse returns readings from other rules too, so only the named ones are looked for.
  for (const Row& row : rows) {
    const Texts all = DescribeAll(parsesupport::DeliveryLine(row.line));
    for (const std::string& reading : row.present) EXPECT_TRUE(Contains(all, reading)) << row.line << ": " << Joined(all);
    for (const std::string& reading : row.absent) EXPECT_FALSE(Contains(all, reading)) << row.line << ": " << reading;
  }
}

}  // namespace
