// The form rules that build the first readings of a line: rural routes,
// highway contracts and PO boxes, military forms, general delivery, the
// street form with its private mailbox and units at the end or the start of
// the line, and the Puerto Rico path with urbanizations, CALLE and BLQ.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParseSupport.h"
#include "SampleTable.h"
#include "parsing/TokenListProcessor.h"
#include "testing/fresh_word_table.h"

namespace {

namespace P = AddressMatching::Parsing;
namespace ids = testkit::sample_ids;
using parsesupport::AllTokens;
using parsesupport::DescribeAll;
using parsesupport::FormRules;
using parsesupport::IndexOf;
using parsesupport::Joined;
using parsesupport::Options;
using parsesupport::Sorted;

using Texts = std::vector<std::string>;

struct FormCase {
  const char* line;
  Options options;
  Texts readings;  // every reading of the form rules, in any order
};

void RunCases(const std::vector<FormCase>& cases) {
  for (const FormCase& c : cases) {
    const P::CParseCandidateList list = FormRules(c.line, c.options.Make());
    EXPECT_EQ(Sorted(DescribeAll(list)), Sorted(c.readings)) << c.line << Joined(DescribeAll(list));
  }
}

const Options kPlain{};
const Options kMilitary{.military = true};
const Options kPuertoRico{.alternative = true};
const Options kInIllinois{.city = "SPRINGFIELD", .state = "IL", .zip = "62701"};

TEST(FormRulesTest, RouteAndBoxForms) {
  sampletable::LoadSample();
  RunCases({
      {"RR 2 BOX 15", kPlain, {"k2; P:15; S:RR 2"}},
      {"HC 1 BOX 20", kPlain, {"k3; P:20; S:HC 1"}},
      // A route phrase of several words reads as its one word, as the data
      // names the route.
      {"RURAL ROUTE 3 BOX 7", kPlain, {"k2; P:7; S:RR 3"}},
      {"STAR ROUTE 4 BOX 2", kPlain, {"k3; P:2; S:HC 4"}},
      {"R R 3 BOX 7", kPlain, {"k2; P:7; S:RR 3"}},
      {"HC # 3 BOX 9", kPlain, {"k3; P:9; S:HC # 3"}},
      // One short word after the box number joins it; a longer one is left
      // over and goes to the extra words.
      {"RR 2 BOX 15 B", kPlain, {"k2; P:15 B; S:RR 2"}},
      {"RR 2 BOX 15 ACME", kPlain, {"k2; P:15; S:RR 2; X:ACME"}},
      // A box word right after the route phrase: no route.
      {"RR BOX 12", kPlain, {"k1; P:RR; S:BOX 12"}},
      {"PO BOX 123", kPlain, {"k5; P:123; S:PO BOX"}},
      {"POBOX 12", kPlain, {"k5; P:12; S:POBOX"}},
      {"PO BOX", kPlain, {"k5; S:PO BOX"}},
      {"PO BOX ABC", kPlain, {"k5; P:ABC; S:PO BOX"}},
      // Every spacing and punctuation of the box words reads as PO BOX.
      {"P O BOX 667", kPlain, {"k5; P:667; S:PO BOX"}},
      {"P. O. BOX 20", kPlain, {"k5; P:20; S:PO BOX"}},
      {"P.O. BOX 20", kPlain, {"k5; P:20; S:PO BOX"}},
      {"P. O BOX 20", kPlain, {"k5; P:20; S:PO BOX"}},
      {"P.O.BOX 20", kPlain, {"k5; P:20; S:POBOX"}},
      {"P O BOX", kPlain, {"k5; S:PO BOX"}},
      // A misread BOX before the number is skipped; glued to it, it stays.
      {"PO BOX 6OX 12", kPlain, {"k5; P:12; S:PO BOX"}},
      {"PO BOX 6OX12", kPlain, {"k5; P:6OX12; S:PO BOX"}},
      {"PO BOX 12 # 5", kPlain, {"k5; P:12; S:PO BOX; X:# 5"}},
      // A route or box form and a street on one line.
      {"RR 2 BOX 15 100 MAIN ST", kPlain, {"k2; P:15; S:RR 2", "k1; P:100; S:MAIN; T:ST", "k1; P:100; S:MAIN ST"}},
      {"PO BOX 12 100 MAIN ST", kPlain, {"k5; P:12; S:PO BOX", "k1; P:100; S:MAIN; T:ST", "k1; P:100; S:MAIN ST"}},
      {"100 MAIN ST PO BOX 12 ACME",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST", "k1; P:100; S:MAIN ST", "k5; P:12; S:PO BOX; X:ACME"}},
      {"12 MAIN ST RR 2", kPlain, {"k1; P:12; S:MAIN; T:ST", "k1; P:12; S:MAIN ST", "k2; S:RR 2"}},
  });
}

TEST(FormRulesTest, RolesAndPairFlagOfTwoForms) {
  sampletable::LoadSample();
  struct Case {
    const char* line;
    const char* first;  // a reading of role 0
    const char* second;  // a reading of role 1
    bool pair;
    bool boxAndStreet;
  };
  const Case cases[] = {
      {"PO BOX 12 100 MAIN ST", "k5; P:12; S:PO BOX", "k1; P:100; S:MAIN ST", true, true},
      {"RR 2 BOX 15 100 MAIN ST", "k2; P:15; S:RR 2", "k1; P:100; S:MAIN ST", true, false},
      {"100 MAIN ST PO BOX 12", "k1; P:100; S:MAIN ST", "k5; P:12; S:PO BOX", true, false},
      {"GENERAL DELIVERY 100 MAIN ST", "k6; S:GENERAL DELIVERY", "k1; P:100; S:MAIN ST", true, false},
      {"ACME GENERAL DELIVERY", "k1; S:ACME", "k6; S:GENERAL DELIVERY", true, false},
  };
  for (const Case& c : cases) {
    const P::CParseCandidateList list = FormRules(c.line);
    const int first = IndexOf(list, c.first);
    const int second = IndexOf(list, c.second);
    ASSERT_NE(first, -1) << c.line << Joined(DescribeAll(list));
    ASSERT_NE(second, -1) << c.line << Joined(DescribeAll(list));
    EXPECT_EQ(list.AtRef(first).role, 0) << c.line;
    EXPECT_EQ(list.AtRef(second).role, 1) << c.line;
    EXPECT_LT(first, second) << "role 0 sorts first: " << c.line;
    EXPECT_EQ(list.pairFlag != 0, c.pair) << c.line;
    EXPECT_EQ(list.HasBoxAndStreetForms(), c.boxAndStreet) << c.line;
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.AtRef(i).formFound, c.pair ? 1 : 0) << c.line;
  }
  // One form alone: no pair, no formFound copies.
  const P::CParseCandidateList single = FormRules("GENERAL DELIVERY");
  ASSERT_EQ(single.Count(), 1);
  EXPECT_EQ(single.AtRef(0).kind, P::CandidateKind::GeneralDelivery);
  EXPECT_EQ(single.AtRef(0).role, 0);
  EXPECT_EQ(single.pairFlag, 0);
}

TEST(FormRulesTest, RouteReadingsCarryThePhraseKeys) {
  sampletable::LoadSample();
  const P::CParseCandidateList list = FormRules("RURAL ROUTE 3 BOX 7");
  ASSERT_EQ(list.Count(), 1);
  const P::CParseCandidate& route = list.AtRef(0);
  const AddressMatching::DataFiles::CNormStringKeyList expected = P::TextToKeyList("RR 3");
  EXPECT_EQ(route.GetStreetKeyList(), expected) << "the keys of RR and of the route number";
  EXPECT_EQ(route.GetRouteBoxText(), "3");

  const P::CParseCandidateList box = FormRules("POST OFFICE BOX 9");
  ASSERT_EQ(box.Count(), 1);
  EXPECT_EQ(box.AtRef(0).GetStreetKeyList(), P::TextToKeyList("PO BOX"));
  EXPECT_EQ(box.AtRef(0).kind, P::CandidateKind::PoBox);
  EXPECT_EQ(box.AtRef(0).GetRouteBoxText(), "");
}

TEST(FormRulesTest, RouteFormRulesDirectly) {
  sampletable::LoadSample();
  P::CTokenListProcessor processor;
  const P::CTokenRuleOptions options;
  {
    P::CAvailableTokenList tokens = AllTokens("RR BOX 12");
    P::CParseCandidateList list;
    EXPECT_FALSE(processor.ParseRouteOrBoxForm(options, tokens, 0, list));
    EXPECT_EQ(list.Count(), 0);
  }
  {
    P::CAvailableTokenList tokens = AllTokens("RR");
    P::CParseCandidateList list;
    EXPECT_FALSE(processor.ParseRouteOrBoxForm(options, tokens, 0, list)) << "no route number";
  }
  {
    // A rural word before a number stands for the rural route.
    P::CAvailableTokenList tokens = AllTokens("RURAL 5");
    P::CParseCandidateList list;
    EXPECT_TRUE(processor.ParseRouteOrBoxForm(options, tokens, 0, list));
    EXPECT_EQ(DescribeAll(list), (Texts{"k2; S:RURAL 5"}));
  }
  {
    P::CAvailableTokenList tokens = AllTokens("PO BOX MAIN ST");
    P::CParseCandidateList list;
    EXPECT_FALSE(processor.ParseRouteOrBoxForm(options, tokens, 0, list)) << "no box number";
  }
  {
    P::CAvailableTokenList tokens = AllTokens("ACME RR 2 OAK ELM");
    P::CParseCandidateList list;
    EXPECT_TRUE(processor.ParseRouteOrBoxWithRest(options, tokens, 1, list));
    // The first word after the route number that is no box word is the box
    // number, the rest goes to the extra words.
    EXPECT_EQ(DescribeAll(list), (Texts{"k2; P:OAK; S:RR 2; X:ELM"}));
    EXPECT_EQ(tokens.GetCount(), 1);
    EXPECT_EQ(tokens.GetAt(0).GetText(), "ACME");
  }
  {
    P::CAvailableTokenList tokens = AllTokens("PO BOX 6OX 12");
    P::CParseCandidate candidate;
    EXPECT_TRUE(processor.ParseBoxNumber(options, tokens, 2, candidate));
    EXPECT_EQ(candidate.primaryGroup.GetText(' '), "12");
    EXPECT_EQ(tokens.GetCount(), 2);
  }
  {
    P::CAvailableTokenList tokens = AllTokens("PO BOX BOX #");
    P::CParseCandidate candidate;
    EXPECT_FALSE(processor.ParseBoxNumber(options, tokens, 2, candidate));
    EXPECT_EQ(tokens.GetCount(), 2) << "the box words are removed";
  }
  {
    P::CAvailableTokenList tokens = AllTokens("BOX 12 1/2 B");
    P::CParseCandidate candidate;
    EXPECT_TRUE(processor.ParseBoxNumber(options, tokens, 0, candidate));
    EXPECT_EQ(candidate.primaryGroup.GetText(' '), "12 1/2 B");
    EXPECT_EQ(tokens.GetCount(), 0);
  }
}

TEST(FormRulesTest, PoBoxLineTest) {
  sampletable::LoadSample();
  const std::pair<const char*, bool> cases[] = {
      {"100 MAIN ST", true},         // no route word
      {"PO BOX 12", false},          // the route word first
      {"MAIN PO BOX 12", false},     // a long first word
      {"12 PO", false},              // two words
      {"12 PO BOX 5", false},        // PO BOX
      {"12 POBOX 5", false},         // POBOX
      {"12 MAIN RR", false},         // three words, no suffix after the route word
      {"12 RR MAIN ST", true},       // three words... four: read as a street
      {"12 MAIN ST RR 2", false},    // the route word after the street
      {"100 BOX ELDER ST", true},    // the words after the box word read as a street
      {"100 AVE PO MAPLE", true},    // PO before a word that is no box word
      {"100 OAK PO MAPLE", false},   // ... but OAK has no semantic id
      {"12 APT 5 RR 2", false},      // a unit before the route word
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(P::CTokenListProcessor::IsPoBoxLine(AllTokens(line)), expected) << line;
  }
  EXPECT_TRUE(P::CTokenListProcessor::IsThreeWordShortPoBox(AllTokens("PO BOX ABC")));
  EXPECT_FALSE(P::CTokenListProcessor::IsThreeWordShortPoBox(AllTokens("PO BOX ABCD")));
  EXPECT_FALSE(P::CTokenListProcessor::IsThreeWordShortPoBox(AllTokens("PO BOX 1 2")));
}

TEST(FormRulesTest, MilitaryForms) {
  sampletable::LoadSample();
  RunCases({
      {"PSC 1234 BOX 5678", kMilitary, {"k4; P:5678; S:PSC 1234"}},
      {"CMR 402 BOX 1", kMilitary, {"k4; P:1; S:CMR 402", "k4; P:1; S:CPR 402"}},
      {"UPR 3 BOX 9", kMilitary, {"k4; P:9; S:UPR 3", "k4; P:9; S:UMR 3"}},
      {"OMC 7 BOX 2", kMilitary, {"k4; P:2; S:OMC 7", "k4; P:2; S:OPC 7"}},
      {"UNIT 2050 BOX 4190", kMilitary, {"k4; P:4190; S:UNIT 2050"}},
      {"5 PSC 1234", kMilitary, {"k4; P:5; S:PSC 1234"}},
      {"PSC 1234", kMilitary, {"k4; S:PSC 1234"}},
      {"BOX 5678 PSC 1234", kMilitary, {"k4; P:5678; S:PSC 1234"}},
      {"PSC 1234 BOX 5678 ACME", kMilitary, {"k4; P:5678; S:PSC 1234; X:ACME"}},
      {"PSC BOX 12", kMilitary, {"k4; P:12; S:PSC"}},
      // Not a military form: the general path reads the line.
      {"100 MAIN ST", kMilitary, {"k1; P:100; S:MAIN; T:ST", "k1; P:100; S:MAIN ST"}},
      // A military word after a street's words is the street's unit: a
      // military form begins the line.
      {"100 MAIN ST UNIT 5",
       kMilitary,
       {"k1; P:100; S:MAIN; T:ST; U:UNIT|5", "k1; P:100; S:MAIN ST; U:UNIT|5", "k1; P:100; S:MAIN ST UNIT 5"}},
      {"100 MAIN ST APT 5",
       kMilitary,
       {"k1; P:100; S:MAIN; T:ST; U:APT|5", "k1; P:100; S:MAIN ST; U:APT|5", "k1; P:100; S:MAIN ST APT 5"}},
      {"ACME PSC 1234", kMilitary, {"k1; S:ACME PSC; U:|1234", "k1; S:ACME PSC 1234"}},
      {"5 UNIT 1234", kMilitary, {"k4; P:5; S:UNIT 1234"}},
      {"PSC BOX", kMilitary, {"k1; S:PSC; U:BOX|", "k1; S:PSC BOX"}},
      // Without the military path PSC is a plain word.
      {"PSC 1234 BOX 5678", kPlain, {"k1; S:PSC 1234; U:BOX|5678", "k1; S:PSC 1234 BOX 5678"}},
  });
}

TEST(FormRulesTest, GeneralDelivery) {
  sampletable::LoadSample();
  RunCases({
      {"GENERAL DELIVERY", kPlain, {"k6; S:GENERAL DELIVERY"}},
      {"ACME GENERAL DELIVERY", kPlain, {"k1; S:ACME", "k6; S:GENERAL DELIVERY"}},
      {"GENERAL DELIVERY 100 MAIN ST",
       kPlain,
       {"k6; S:GENERAL DELIVERY", "k1; P:100; S:MAIN; T:ST", "k1; P:100; S:MAIN ST"}},
      // GENERAL without DELIVERY is a plain word.
      {"100 GENERAL ST", kPlain, {"k1; P:100; S:GENERAL; T:ST", "k1; P:100; S:GENERAL ST"}},
  });
}

TEST(FormRulesTest, StreetsWithDirectionalsAndSuffixes) {
  sampletable::LoadSample();
  RunCases({
      {"MAIN ST", kPlain, {"k1; S:MAIN; T:ST", "k1; S:MAIN ST"}},
      {"100 1/2 MAIN ST", kPlain, {"k1; P:100 1/2; S:MAIN; T:ST", "k1; P:100 1/2; S:MAIN ST"}},
      {"100 N MAIN ST",
       kPlain,
       {"k1; P:100; <:N; S:MAIN; T:ST", "k1; P:100; S:N MAIN; T:ST", "k1; P:100; <:N; S:MAIN ST",
        "k1; P:100; S:N MAIN ST"}},
      {"100 MAIN ST NW",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; >:NW", "k1; P:100; S:MAIN ST; >:NW", "k1; P:100; S:MAIN ST NW"}},
      {"100 N E", kPlain, {"k1; P:100; <:N; S:E", "k1; P:100; S:N E"}},
      {", ; .", kPlain, {}},
  });
}

TEST(FormRulesTest, PrivateMailboxesAndMailStops) {
  sampletable::LoadSample();
  RunCases({
      {"100 MAIN ST PMB 45", kPlain, {"k1; P:100; S:MAIN; T:ST; M:PMB|45", "k1; P:100; S:MAIN ST; M:PMB|45"}},
      {"100 MAIN ST PMB45", kPlain, {"k1; P:100; S:MAIN; T:ST; M:PMB|45", "k1; P:100; S:MAIN ST; M:PMB|45"}},
      // A repeated designator, and a repeated designator with its number.
      {"100 MAIN ST PMB PMB 45", kPlain, {"k1; P:100; S:MAIN; T:ST; M:PMB|45", "k1; P:100; S:MAIN ST; M:PMB|45"}},
      {"100 MAIN ST PMB 45 PMB 45",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; M:PMB|45", "k1; P:100; S:MAIN ST; M:PMB|45"}},
      {"100 MAIN ST MSC 12 STE 4",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:STE|4; M:MSC|12", "k1; P:100; S:MAIN ST; U:STE|4; M:MSC|12"}},
      {"100 MAIN ST MSC # 12", kPlain, {"k1; P:100; S:MAIN; T:ST; M:MSC|12", "k1; P:100; S:MAIN ST; M:MSC|12"}},
      {"100 MAIN ST MSC 12 OAK ELM LANE",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; M:MSC|12; X:OAK ELM LANE", "k1; P:100; S:MAIN ST; M:MSC|12; X:OAK ELM LANE"}},
  });
  const P::CParseCandidateList list = FormRules("100 MAIN ST PMB 45");
  ASSERT_GE(list.Count(), 1);
  EXPECT_EQ(list.AtRef(0).pmbId, ids::kPmb);
  const P::CParseCandidateList mailStop = FormRules("100 MAIN ST MSC 12");
  ASSERT_GE(mailStop.Count(), 1);
  EXPECT_EQ(mailStop.AtRef(0).pmbId, ids::kMailstop);
}

TEST(FormRulesTest, UnitsAtTheEndOfTheLine) {
  sampletable::LoadSample();
  RunCases({
      {"100 MAIN ST APT 5",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:APT|5", "k1; P:100; S:MAIN ST; U:APT|5", "k1; P:100; S:MAIN ST APT 5"}},
      {"100 MAIN ST APT # 5",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:APT|5", "k1; P:100; S:MAIN ST; U:APT|5", "k1; P:100; S:MAIN ST APT # 5",
        "k1; P:100; S:MAIN ST APT; U:#|"}},
      {"100 MAIN ST APT #-4",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:APT|4", "k1; P:100; S:MAIN ST; U:APT|4", "k1; P:100; S:MAIN ST APT # 4",
        "k1; P:100; S:MAIN ST APT; U:#|"}},
      {"100 MAIN ST APT #",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:APT|", "k1; P:100; S:MAIN ST; U:APT|", "k1; P:100; S:MAIN ST APT #"}},
      {"100 MAIN ST APT5",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:APT|5", "k1; P:100; S:MAIN ST; U:APT|5", "k1; P:100; S:MAIN ST APT5"}},
      {"100 MAIN ST 12",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:|12", "k1; P:100; S:MAIN ST; U:|12", "k1; P:100; S:MAIN ST 12"}},
      {"100 MAIN ST REAR",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:REAR|", "k1; P:100; S:MAIN ST; U:REAR|", "k1; P:100; S:MAIN ST REAR"}},
      {"100 MAIN ST STE 12 B",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:STE|12 B", "k1; P:100; S:MAIN ST; U:STE|12 B", "k1; P:100; S:MAIN ST STE 12 B"}},
      {"100 MAIN ST STE B 12",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:STE|B 12", "k1; P:100; S:MAIN ST; U:STE|B 12", "k1; P:100; S:MAIN ST STE B 12"}},
      {"100 MAIN ST STE 12 1/2",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:STE|12 1/2", "k1; P:100; S:MAIN ST; U:STE|12 1/2",
        "k1; P:100; S:MAIN ST STE 12 1/2"}},
      {"100 MAIN ST STE 2 APT 3",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:STE|2; U:APT|3", "k1; P:100; S:MAIN ST; U:STE|2; U:APT|3",
        "k1; P:100; S:MAIN ST STE 2; U:APT|3", "k1; P:100; S:MAIN ST STE 2 APT 3"}},
      {"100 MAIN ST APT 12PMB345",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:APT|12; M:PMB|345", "k1; P:100; S:MAIN ST; U:APT|12; M:PMB|345",
        "k1; P:100; S:MAIN ST APT 12PMB345"}},
      // Floors: a number or a ground word before the floor designator, an
      // ordinal before FLOOR.
      {"100 MAIN ST 3RD FL",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:FL|3RD", "k1; P:100; S:MAIN ST; U:FL|3RD", "k1; P:100; S:MAIN ST 3RD FL"}},
      {"100 MAIN ST GROUND FL",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:FL|GROUND", "k1; P:100; S:MAIN ST; U:FL|GROUND",
        "k1; P:100; S:MAIN ST GROUND FL"}},
      {"100 MAIN ST 2ND FLOOR",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:FLOOR|2ND", "k1; P:100; S:MAIN ST; U:FLOOR|2ND",
        "k1; P:100; S:MAIN ST 2ND FLOOR"}},
      // Designators and floors glued to their numbers.
      {"100 MAIN ST APT5B",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:APT|5B", "k1; P:100; S:MAIN ST; U:APT|5B", "k1; P:100; S:MAIN ST APT5B"}},
      {"100 MAIN ST 12FL",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:FL|12", "k1; P:100; S:MAIN ST; U:FL|12", "k1; P:100; S:MAIN ST 12FL"}},
      {"100 MAIN ST 2NDFLOOR",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:FLOOR|2ND", "k1; P:100; S:MAIN ST; U:FLOOR|2ND",
        "k1; P:100; S:MAIN ST 2NDFLOOR"}},
      // A building word glued to its number after the suffix.
      {"100 MAIN ST TOWER12", kPlain, {"k1; P:100; S:MAIN ST TOWER12", "k1; P:100; S:MAIN ST; X:TOWER12"}},
      // Numbered roads keep their numbers.
      {"100 HWY 12", kPlain, {"k1; P:100; S:HWY 12"}},
      {"100 STATE ROUTE12", kPlain, {"k1; P:100; S:STATE ROUTE12"}},
      {"100 MAIN ST FM12", kPlain, {"k1; P:100; S:MAIN ST FM12"}},
      // UP after a word that is neither a suffix nor a designator: no unit.
      {"100 MAIN ST APT 3 UP", kPlain, {"k1; P:100; S:MAIN ST APT 3 UP"}},
      // A state and ZIP Code, or a building word and its number, after the
      // street go to the extra words.
      {"100 MAIN ST IL 62701", kInIllinois, {"k1; P:100; S:MAIN ST IL 62701", "k1; P:100; S:MAIN ST; X:IL 62701"}},
      {"100 MAIN ST TOWER 2", kPlain, {"k1; P:100; S:MAIN ST TOWER 2", "k1; P:100; S:MAIN ST; X:TOWER 2"}},
  });
  // The trailing pair test can be switched off; the number then is a unit.
  const P::CParseCandidateList noPair =
      FormRules("100 MAIN ST TOWER 2", Options{.noTrailingPair = true}.Make());
  EXPECT_EQ(IndexOf(noPair, "k1; P:100; S:MAIN ST; X:TOWER 2"), -1) << Joined(DescribeAll(noPair));
  EXPECT_NE(IndexOf(noPair, "k1; P:100; S:MAIN ST TOWER; U:|2"), -1) << Joined(DescribeAll(noPair));
}

TEST(FormRulesTest, UnitsAtTheStartOfTheLine) {
  sampletable::LoadSample();
  RunCases({
      {"APT 5 100 MAIN ST",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:APT|5", "k1; P:100; S:MAIN ST; U:APT|5", "k1; S:APT 5 100 MAIN; T:ST",
        "k1; S:APT 5 100 MAIN ST"}},
      {"APT # 5 100 MAIN ST",
       kPlain,
       {"k1; P:100; S:MAIN; T:ST; U:APT|5", "k1; P:100; S:MAIN ST; U:APT|5", "k1; S:APT # 5 100 MAIN; T:ST",
        "k1; S:APT # 5 100 MAIN ST"}},
      // A word, BOX and a number before the street.
      {"ACME BOX 12 100 MAIN ST",
       kPlain,
       {"k1; S:ACME BOX 12 100 MAIN; T:ST", "k1; S:ACME BOX 12 100 MAIN ST", "k1; S:100 MAIN ST; X:ACME BOX 12"}},
  });
  const P::CParseCandidateList list = FormRules("APT 5 100 MAIN ST");
  const int unit = IndexOf(list, "k1; P:100; S:MAIN ST; U:APT|5");
  ASSERT_NE(unit, -1);
  EXPECT_EQ(list.AtRef(unit).noAlternatives, 1);
  EXPECT_EQ(list.AtRef(IndexOf(list, "k1; S:APT 5 100 MAIN ST")).noAlternatives, 0);
}

TEST(FormRulesTest, PuertoRicoForms) {
  sampletable::LoadSample();
  RunCases({
      {"CALLE 5 BLQ 3", kPuertoRico, {"k1; P:3; S:CALLE 5"}},
      {"CALLE 5 CASA 4", kPuertoRico, {"k1; P:4; S:CALLE 5"}},
      // BLQ as the fourth-to-last word: block and house after it.
      {"CALLE 5 BLQ 3 CASA 4", kPuertoRico, {"k1; P:3 4; S:CALLE 5"}},
      {"CALLE SOL BLQ 3 NUM 4", kPuertoRico, {"k1; P:3 4; S:CALLE SOL"}},
      {"CALLE B 12", kPuertoRico, {"k1; P:12; S:CALLE B"}},
      {"MAIN B 12", kPuertoRico, {"k1; P:B 12; S:MAIN"}},
      {"MAIN OAK 12", kPuertoRico, {"k1; P:12; S:MAIN OAK"}},
      // A first word that is short or a box-route word: the general form.
      {"PO BOX 12", kPuertoRico, {"k5; P:12; S:PO BOX"}},
      {"RR 2 BOX 15", kPuertoRico, {"k2; P:15; S:RR 2"}},
      {"100 CALLE SOL", kPuertoRico, {"k1; P:100; S:CALLE SOL"}},
      // Urbanization names at the end of the line.
      {"100 CALLE SOL URB LAS FLORES",
       kPuertoRico,
       {"k1; P:100; S:CALLE SOL; Z:URB LAS FLORES", "k1; P:100; S:CALLE SOL URB LAS FLORES"}},
      {"100 CALLE SOL URB STA ROSA",
       kPuertoRico,
       {"k1; P:100; S:CALLE SOL; Z:URB STA ROSA", "k1; P:100; S:CALLE SOL URB; Z:STA ROSA",
        "k1; P:100; S:CALLE SOL URB STA ROSA"}},
      // An unknown name after the urbanization word stays in the street.
      {"100 CALLE SOL URB LAS PALMAS", kPuertoRico, {"k1; P:100; S:CALLE SOL URB LAS PALMAS"}},
      // The name among the first two words: the line is read once.
      {"URB LAS FLORES", kPuertoRico, {"k1; S:URB LAS FLORES"}},
      {"X URB LAS FLORES", kPuertoRico, {"k1; P:X; S:URB LAS FLORES"}},
  });
}

TEST(FormRulesTest, ATablePublishedAfterAnotherGivesTheFormsItsOwnKeys) {
  // The route and box phrases and the STA of an urbanization name are looked
  // up in the table: after it goes (as at unload) and a table whose words
  // have other ids comes, the readings take the new table's keys.
  testkit::AddressCas shifted = testkit::SampleAddressCas();
  shifted.strings.words.push_back("AAAA");  // every text after it moves up one id
  const testkit::AddressCas tables[] = {testkit::SampleAddressCas(), shifted, testkit::SampleAddressCas()};
  for (const testkit::AddressCas& cas : tables) {
    SCOPED_TRACE(&cas - tables);
    testkit::DropWordTable();
    sampletable::LoadSample(cas);
    const P::CParseCandidateList box = FormRules("POST OFFICE BOX 9");
    ASSERT_EQ(box.Count(), 1);
    EXPECT_EQ(box.AtRef(0).GetStreetKeyList(), P::TextToKeyList("PO BOX"));
    const P::CParseCandidateList route = FormRules("RURAL ROUTE 3 BOX 7");
    ASSERT_EQ(route.Count(), 1);
    EXPECT_EQ(route.AtRef(0).GetStreetKeyList(), P::TextToKeyList("RR 3"));
    // STA ROSA is known as SANTA ROSA is.
    const P::CParseCandidateList urbanization = FormRules("100 CALLE SOL URB STA ROSA", kPuertoRico.Make());
    EXPECT_NE(IndexOf(urbanization, "k1; P:100; S:CALLE SOL URB; Z:STA ROSA"), -1) << Joined(DescribeAll(urbanization));
  }
}

}  // namespace

