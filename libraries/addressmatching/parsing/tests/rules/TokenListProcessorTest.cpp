// The token-list processor's line operations: tokenizing, the letter/digit
// re-split, the full and the short parse of a delivery line with the stop
// after a route form, the line classification for the candidate matcher and
// the reading of a line of secondary parts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParseSupport.h"
#include "SampleTable.h"
#include "parsing/TokenListProcessor.h"

namespace {

namespace P = AddressMatching::Parsing;
namespace ids = testkit::sample_ids;
using parsesupport::Contains;
using parsesupport::DeliveryLine;
using parsesupport::Describe;
using parsesupport::DescribeAll;
using parsesupport::Joined;
using parsesupport::Options;
using parsesupport::Sorted;
using parsesupport::Tokens;

using Texts = std::vector<std::string>;

// Reads the words as typed, not their normalized text, so expected lists keep case and full stops:
// "Main St." gives "Main" and "St.", though the second token's text is "ST".
Texts Inputs(const P::CPhoneticTokenGroup& group) {
  Texts out;
  for (int i = 0; i < group.GetCount(); ++i) out.push_back(group.GetAt(i).GetInputText());
  return out;
}

TEST(TokenListProcessorTest, Tokenize) {
  // The splits below depend on the dictionary: which words count as box words or unit designators
  // comes from the loaded sample.
  sampletable::LoadSample();
  struct Case {
    const char* line;
    Texts tokens;
  };
  // A hyphen splits only after a box word or "#", and only before a number or a single letter:
  // "BOX-12" gives BOX and 12, "BOX-A" gives BOX and A, but "BOX-AB" and "MAIN-4" stay whole.
  // Likewise "U S" joins to US before HWY or HIGHWAY, but not before 12.
  const Case cases[] = {
      {"PO BOX-12", {"PO", "BOX", "12"}},
      {"BOX-A", {"BOX", "A"}},
      {"BOX-AB", {"BOX-AB"}},
      {"MAIN-4", {"MAIN-4"}},
      // APT may be a unit designator in the sample dictionary (class bit 8),
      // so it splits like a box word.
      {"APT-4", {"APT", "4"}},
      {"-4", {"-4"}},
      // "#" always stands alone; a hyphen right after it goes as after a
      // box word.
      {"#-4", {"#", "4"}},
      {"APT #-B", {"APT", "#", "B"}},
      {"# -4", {"#", "-4"}},
      {"#-4B", {"#", "-4B"}},
      {"#--4", {"#", "--4"}},
      {"APT#5", {"APT", "#", "5"}},
      {"A,B;C", {"A", ",", "B", ";", "C"}},
      {"RT 2 U S HWY 1", {"RT", "2", "US", "HWY", "1"}},
      {"U S 12", {"U", "S", "12"}},
      {"U S HWY", {"US", "HWY"}},
      {"U S HIGHWAY", {"US", "HIGHWAY"}},
      {"S HWY", {"S", "HWY"}},
      // P and O written apart before a box word are the one word PO.
      {"P O BOX 12", {"PO", "BOX", "12"}},
      {"P. O. BOX 12", {"PO", "BOX", "12"}},
      {"p. o. Box 12", {"PO", "Box", "12"}},
      {"P. O BOX-12", {"PO", "BOX", "12"}},
      {"P O B0X 3", {"PO", "B0X", "3"}},
      {"12 P O BOX 5", {"12", "PO", "BOX", "5"}},
      {"P O # 12", {"P", "O", "#", "12"}},
      {"P O 12", {"P", "O", "12"}},
      {"A O BOX 12", {"A", "O", "BOX", "12"}},
      {"  Main   St.  ", {"Main", "St."}},
      {"MAIN\tST", {"MAIN", "ST"}},
      {"", {}},
      {" , ", {","}},
      // Quotes and parentheses around a word with a digit go; a hyphen
      // inside it still splits a box word from its number.
      {"(233 MAIN)", {"233", "MAIN)"}},
      {"5' (APT-4)", {"5", "APT", "4"}},
      {"(MAIN-4)", {"MAIN-4"}},
      {"'#12'", {"'", "#", "12"}},
      {"Apt-4 r r 2", {"Apt", "4", "RR", "2"}},
      {"h c 3", {"HC", "3"}},
      // Words alike in length and in their first and last four letters are
      // remembered apart.
      {"BOULEVARD BOULXVARD BOULEVARD", {"BOULEVARD", "BOULXVARD", "BOULEVARD"}},
      {"SPRINKFIELD SPRINGFIELD SPRINKFIELD", {"SPRINKFIELD", "SPRINGFIELD", "SPRINKFIELD"}},
  };
  // One processor serves all the cases, so a word it remembers from an earlier line must not
  // change how a later line is read.
  P::CTokenListProcessor processor;
  for (const Case& c : cases) {
    P::CPhoneticTokenGroup group;
    // Tokenize must replace what the group held. The empty line shows it best: it expects no
    // tokens, so a leftover OLD would fail.
    group.AddToken(P::MakeToken("OLD"));
    processor.Tokenize(c.line, group);
    EXPECT_EQ(Inputs(group), c.tokens) << c.line;
    // Each word is classified as the word alone is, looked up afresh.
    for (int i = 0; i < group.GetCount(); ++i) {
      const P::CParseToken& token = group.GetAt(i);
      // Rebuilding the token from its input text also covers joined words: the PO made from "P O"
      // must equal a PO token built directly.
      EXPECT_TRUE(token.IsEqual(P::CParseToken(token.GetInputText()))) << c.line << ": " << token.GetInputText();
    }
  }
  P::CPhoneticTokenGroup group;
  processor.Tokenize("Main St.", group);
  // Stops the test here if the count is off, since the checks below read the token at index 1.
  ASSERT_EQ(group.GetCount(), 2);
  EXPECT_EQ(group.GetAt(1).GetText(), "ST");
  EXPECT_EQ(group.GetAt(1).GetSemanticId(), ids::kStreet);
}

TEST(TokenListProcessorTest, SplitLetterDigitRuns) {
  sampletable::LoadSample();
  struct Case {
    const char* line;
    bool split;
    Texts tokens;
  };
  // A run splits where digits meet letters, as 12B into 12 and B, but an ordinal such as 12TH
  // stays whole. With nothing to split the result is false and the target is left empty, so a
  // caller has to go on with its own tokens.
  const Case cases[] = {
      {"12B MAIN", true, {"12", "B", "MAIN"}},
      {"MAIN 12B OAK", true, {"MAIN", "12", "B", "OAK"}},
      {"100 MAIN 12TH", true, {"100", "MAIN", "12TH"}},
      {"B12", true, {"B", "12"}},
      {"12B 3C", true, {"12", "B", "3", "C"}},
      {"100 MAIN ST", false, {}},
      {"", false, {}},
  };
  P::CTokenListProcessor processor;
  for (const Case& c : cases) {
    P::CPhoneticTokenGroup target;
    // The old token must go even when the call returns false; "100 MAIN ST" expects an empty
    // target, not OLD.
    target.AddToken(P::MakeToken("OLD"));
    EXPECT_EQ(processor.SplitLetterDigitRuns(Tokens(c.line), target), c.split) << c.line;
    EXPECT_EQ(Inputs(target), c.tokens) << c.line;
  }
}

TEST(TokenListProcessorTest, DeliveryLineAndShortParse) {
  sampletable::LoadSample();
  // A rural route with a box and no second form stops after the repair
  // rules: the letter/digit split is not read.
  EXPECT_EQ(DescribeAll(DeliveryLine("RR 2 BOX 15")), (Texts{"k2; P:15; S:RR 2"}));
  // Comparing the whole list proves the stop: had the split been read, a second reading with "P:15
  // A" would stand beside "P:15A".
  EXPECT_EQ(DescribeAll(DeliveryLine("RR 2 BOX 15A")), (Texts{"k2; P:15A; S:RR 2"}));
  // Punctuation in the line: the split is read, its readings are not
  // derived.
  const P::CParseCandidateList comma = DeliveryLine("RR 2, BOX 15A");
  const int split = parsesupport::IndexOf(comma, "k2; P:15 A; S:RR 2");
  // IndexOf gives -1 for a missing reading, which must not reach AtRef as an index.
  ASSERT_NE(split, -1) << Joined(DescribeAll(comma));
  EXPECT_EQ(comma.AtRef(split).derived, 0);
  // A box form does not stop.
  const P::CParseCandidateList box = DeliveryLine("PO BOX 12A");
  // Unlike "RR 2 BOX 15A", this line has its split reading without any punctuation in it.
  const int boxSplit = parsesupport::IndexOf(box, "k5; P:12 A; S:PO BOX");
  ASSERT_NE(boxSplit, -1) << Joined(DescribeAll(box));
  EXPECT_EQ(box.AtRef(boxSplit).derived, 0);

  // Punctuation alone gives no candidate at all, not an empty one.
  EXPECT_EQ(DeliveryLine(", ; .").Count(), 0);

  // The short parse: form rules and repair rules only.
  P::CTokenListProcessor processor;
  P::CParseCandidateList shortList;
  processor.ParseLine(P::CTokenRuleOptions(), Tokens("100 MAIN ST"), shortList);
  // Both sides are sorted because the order of readings is not under test. ST is read once as the
  // street type and once as part of the name.
  EXPECT_EQ(Sorted(DescribeAll(shortList)), Sorted(Texts{"k1; P:100; S:MAIN; T:ST", "k1; P:100; S:MAIN ST"}));
  const Texts full = DescribeAll(DeliveryLine("100 MAIN ST"));
  for (const std::string& text : DescribeAll(shortList)) EXPECT_TRUE(Contains(full, text)) << text;
  // Adding 0u makes the count unsigned, so it is compared with size() without mixing signs.
  EXPECT_GT(full.size(), shortList.Count() + 0u) << "the alternatives add readings";

  // A repair of the short parse.
  P::CParseCandidateList repaired;
  // Two separate repairs are expected of one line: 4.5 becomes "4 1/2" with MT kept, and becomes
  // 45, the point dropped, with MT written out as MOUNT.
  processor.ParseLine(P::CTokenRuleOptions(), Tokens("4.5 MT VERNON"), repaired);
  EXPECT_TRUE(Contains(DescribeAll(repaired), "k1; P:4 1/2; S:MT VERNON")) << Joined(DescribeAll(repaired));
  EXPECT_TRUE(Contains(DescribeAll(repaired), "k1; P:45; S:MOUNT VERNON")) << Joined(DescribeAll(repaired));
}

TEST(TokenListProcessorTest, LeadingUnitReadingGetsNoAlternatives) {
  sampletable::LoadSample();
  // The list may hold other readings of this line, so only those that took APT 5 as the unit are
  // compared. They must be exactly the two the short parse gives for "100 MAIN ST", each with the
  // unit added.
  const P::CParseCandidateList list = DeliveryLine("APT 5 100 MAIN ST");
  Texts withUnit;
  for (const std::string& text : DescribeAll(list)) {
    if (text.find("U:APT|5") != std::string::npos) withUnit.push_back(text);
  }
  EXPECT_EQ(Sorted(withUnit), Sorted(Texts{"k1; P:100; S:MAIN; T:ST; U:APT|5", "k1; P:100; S:MAIN ST; U:APT|5"}))
      << Joined(DescribeAll(list));
}

TEST(TokenListProcessorTest, ReadingsOfOrdinaryAddresses) {
  sampletable::LoadSample();
  struct Case {
    const char* line;
    Options options;
    const char* first;  // the full reading
    // Further readings that must also be found: "CMR 402 BOX 1" has to give CPR 402 as well as CMR
    // 402.
    Texts present;
  };
  const Case cases[] = {
      {"100 N MAIN ST SW APT 5", {}, "k1; P:100; <:N; S:MAIN; T:ST; >:SW; U:APT|5", {}},
      {"100 MAIN ST PMB 45", {}, "k1; P:100; S:MAIN; T:ST; M:PMB|45", {}},
      {"PO BOX 123", {}, "k5; P:123; S:PO BOX", {}},
      {"RR 2 BOX 15", {}, "k2; P:15; S:RR 2", {}},
      {"HC 1 BOX 20", {}, "k3; P:20; S:HC 1", {}},
      {"PSC 1234 BOX 5678", Options{.military = true}, "k4; P:5678; S:PSC 1234", {}},
      {"CMR 402 BOX 1", Options{.military = true}, "k4; P:1; S:CMR 402", {"k4; P:1; S:CPR 402"}},
      {"100 CALLE SOL URB LAS FLORES", Options{.alternative = true}, "k1; P:100; S:CALLE SOL; Z:URB LAS FLORES", {}},
  };
  for (const Case& c : cases) {
    const P::CParseCandidateList list = DeliveryLine(c.line, c.options.Make());
    // A line without readings ends the whole test, so the cases after it are not run.
    ASSERT_GT(list.Count(), 0) << c.line;
    const Texts all = DescribeAll(list);
    // Only the presence of the reading is checked, not its place in the list.
    EXPECT_TRUE(Contains(all, c.first)) << c.line << Joined(all);
    for (const std::string& text : c.present) EXPECT_TRUE(Contains(all, text)) << c.line << Joined(all);
  }
}

TEST(TokenListProcessorTest, ClassifyLine) {
  sampletable::LoadSample();
  // ROUTE alone is not a route form: "ROUTE 66" is plain, while RURAL ROUTE and STAR ROUTE each
  // have a type. "PO BOX" and "POBOX" need no number, but a word after POBOX, as in "POBOX MAIN",
  // makes the line plain, and so does PO without BOX.
  const std::pair<const char*, int> cases[] = {
      {"", P::LineType::Empty},
      {" , ", P::LineType::Plain},
      {"ROUTE 66", P::LineType::Plain},
      {"ROAD 12", P::LineType::Plain},
      {"RR 3", P::LineType::RuralRoute},
      {"RURAL ROUTE 5", P::LineType::RuralRoute},
      {"HC 2 BOX 9", P::LineType::HighwayContract},
      {"STAR ROUTE 4", P::LineType::HighwayContract},
      {"PO BOX 9", P::LineType::PoBox},
      {"P O BOX 9", P::LineType::PoBox},
      {"P. O. BOX 9", P::LineType::PoBox},
      {"PO BOX", P::LineType::PoBox},
      {"POBOX 12", P::LineType::PoBox},
      {"POBOX #12", P::LineType::PoBox},
      {"POBOX", P::LineType::PoBox},
      {"POBOX MAIN", P::LineType::Plain},
      {"PO 12", P::LineType::Plain},
      {"UNIT 2050 BOX 4190", P::LineType::MilitaryUnit},
      {"PSC 1234 BOX 5", P::LineType::MilitaryPsc},
      {"CMR 402", P::LineType::MilitaryCmr},
      {"CPR 402", P::LineType::MilitaryCmr},
      {"UMR 1", P::LineType::MilitaryUmr},
      {"UPR 1", P::LineType::MilitaryUmr},
      {"OMC 1", P::LineType::MilitaryOmc},
      {"OPC 1", P::LineType::MilitaryOmc},
      {"100 MAIN ST", P::LineType::Plain},
      {"APT 5", P::LineType::Plain},
  };
  P::CTokenListProcessor processor;
  for (const auto& [line, type] : cases) {
    // Set anew for each line, so a result left from the line before cannot pass for this one.
    int lineType = -1;
    processor.ClassifyLine(line, lineType);
    EXPECT_EQ(lineType, type) << line;
  }
}

struct UnitLineCase {
  const char* line;
  // When the delivery line already has a unit, "200 STE" is not read as a second one; its words go
  // to the extra words.
  bool deliveryHasUnit;
  bool unitLineFirst;
  // The expected text in Describe's form: U is the unit, M the mail stop, # the number sign and X
  // the words left over. A bare "k0" means nothing was taken, as for "RR 2".
  const char* reading;
};

TEST(TokenListProcessorTest, UnitLines) {
  sampletable::LoadSample();
  // A line may fill several parts at once: "APT 5 MSC 12 # 3 OAK" gives a unit, a mail stop and a
  // number sign, and leaves OAK over. A designator without a number, as APT, is left over too, but
  // REAR stands alone as a unit. "12B" is a unit without a designator; "B12" is not.
  const UnitLineCase cases[] = {
      {"STE 200", false, false, "k0; U:STE|200"},
      {"200 STE", false, false, "k0; U:STE|200"},
      {"200 STE", true, false, "k0; X:200 STE"},
      {"MSC 1234", false, false, "k0; M:MSC|1234"},
      {"MSC # 1234", false, false, "k0; M:MSC|1234"},
      {"ACME # 12", false, false, "k0; #:#|12; X:ACME"},
      {"12B", false, false, "k0; U:|12B"},
      {"B12", false, false, "k0; X:B12"},
      {"RR 2", false, false, "k0"},
      {"", false, false, "k0"},
      {"REAR", false, false, "k0; U:REAR|"},
      {"APT", false, false, "k0; X:APT"},
      {"3 FLOOR", false, false, "k0; U:FLOOR|3"},
      {"3 FL", false, false, "k0; U:FL|3"},
      {"1ST APT 5", false, false, "k0; U:APT|5; X:1ST"},
      {"APT 5 MSC 12 # 3 OAK", false, false, "k0; U:APT|5; M:MSC|12; #:#|3; X:OAK"},
      // With the unit line first, the mail stop and number sign need a
      // line of two words.
      {"MSC 12 OAK", false, false, "k0; M:MSC|12; X:OAK"},
      {"MSC 12 OAK", false, true, "k0; X:MSC 12 OAK"},
      {"MSC 12", false, true, "k0; M:MSC|12"},
  };
  P::CTokenListProcessor processor;
  for (const UnitLineCase& c : cases) {
    P::CParseCandidate candidate;
    // The line order is read from the candidate, so it must be set before the call, while the
    // delivery line's unit is passed as an argument.
    candidate.unitLineFirst = c.unitLineFirst ? 1 : 0;
    // ParseUnitLine must drop extra words the candidate already had; "RR 2" and the empty line
    // expect none.
    candidate.AddExtraWord(P::MakeToken("STALE"));
    processor.ParseUnitLine(P::CTokenRuleOptions(), Tokens(c.line), candidate, c.deliveryHasUnit);
    EXPECT_EQ(Describe(candidate), c.reading) << c.line;
  }
  P::CParseCandidate mailStop;
  processor.ParseUnitLine(P::CTokenRuleOptions(), Tokens("MSC 1234"), mailStop, false);
  // The described text shows only the words MSC and 1234, so the id stored with them is checked
  // here. A private mailbox such as "PMB 45" is described under the same M.
  EXPECT_EQ(mailStop.pmbId, ids::kMailstop);
}

// No sample is loaded here, and the results hold only while no table is in force: with the sample,
// "PO BOX 12" would be a box line.
TEST(TokenListProcessorTest, WithoutTableLinesStillParse) {
  P::CTokenListProcessor processor;
  P::CPhoneticTokenGroup group;
  processor.Tokenize("100 MAIN ST APT 5", group);
  EXPECT_EQ(group.GetCount(), 5);
  P::CParseCandidateList list;
  processor.ParseDeliveryLine(P::CTokenRuleOptions(), group, list);
  // Without a dictionary ST and APT are ordinary words, so everything after the house number falls
  // into the street name.
  EXPECT_TRUE(Contains(DescribeAll(list), "k1; P:100; S:MAIN ST APT 5")) << Joined(DescribeAll(list));
  int lineType = -1;
  processor.ClassifyLine("PO BOX 12", lineType);
  EXPECT_EQ(lineType, P::LineType::Plain);
}

}  // namespace
