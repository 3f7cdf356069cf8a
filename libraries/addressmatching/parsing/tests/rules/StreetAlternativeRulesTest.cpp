// The alternatives mode of the street rule set: each rule on its own (one
// table per rule family, with the list that already holds the part the rule
// would create), and the sequence for one reading with its letter and
// number-word moves, bare designators and the hyphenated-primary switch.

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// The rule's type is deduced because WordAfterSuffix and StripUnknownStreetTail return a truth
// value that the tests below read. A case gives primary, street and expected readings, then, where
// the reading starts with them, a suffix and units as designator and number pairs. The context
// list stands for readings found earlier. Cases run with such a list still expect nothing, so only
// the readings a rule adds are compared.
template <typename Rule>
void RunTable(const char* name, Rule rule, const std::vector<RuleCase>& cases, P::CTokenRuleOptions options = {},
              const P::CParseCandidateList& context = {}) {
  parsesupport::RunRuleTable(name, rule, cases, options, context);
}

// Primary 1 occurs in no row of the tables, so a rule that adds nothing beside this reading is
// held back by its suffix and not by a duplicate.
P::CParseCandidate WithSuffix() { return Street("1", "OAK", "ST"); }
// The group is filled by hand because Street is given only a primary and a street here.
// PostDirectionalFromLastWord holds back while such a reading is listed.
P::CParseCandidate WithPostDirectional() {
  P::CParseCandidate c = Street("1", "OAK");
  c.postDirectionalGroup = Tokens("N");
  return c;
}
// Counterpart for the front of the street: PreDirectionalFromFirstWord adds nothing while a
// reading like this is in the list.
P::CParseCandidate WithPreDirectional() {
  P::CParseCandidate c = Street("1", "OAK");
  c.preDirectionalGroup = Tokens("N");
  return c;
}

// Each test loads the sample first, so it can run alone and its words and ids come from the same
// data.
TEST(StreetAlternativeRulesTest, TrailingWordsToExtras) {
  sampletable::LoadSample();
  P::CTokenRuleOptions options;
  options.cityText = "SPRINGFIELD";
  // In ELM ST MAPLE the word after the last suffix word moves to the extras, and ELM ST is emitted
  // twice: whole, and split into street ELM and suffix ST. A word must stand before the suffix, so
  // ST MAPLE gives nothing, and neither does a last word that is a number or ends in a suffix,
  // such as XAVE.
  RunTable("TrailingWordToExtras", &P::CTokenRuleOptions::TrailingWordToExtras,
           {
               {"100", "ELM ST MAPLE", {"k1; P:100; S:ELM ST; X:MAPLE", "k1; P:100; S:ELM; T:ST; X:MAPLE"}},
               {"100", "ELM ST SPRINGFIELD", {"k1; P:100; S:ELM ST; X:SPRINGFIELD", "k1; P:100; S:ELM; T:ST; X:SPRINGFIELD"}},
               // Two words after the suffix, kept in the order written.
               {"100",
                "OAK ELM ST MAPLE LEAF",
                {"k1; P:100; S:OAK ELM ST; X:MAPLE LEAF", "k1; P:100; S:OAK ELM; T:ST; X:MAPLE LEAF"}},
               // A last word that shortens a suffix (CRT of COURT) stays for
               // the suffix rule: the suffix word before it names the street.
               {"100", "UNION CREEK CHERRY CRT", {}},
               {"100", "OLD MILL CRT", {}},
               // The last suffix word is the last word.
               {"100", "ELM ST AVE", {}},
               {"100", "ELM ST 5", {}},
               {"100", "ST MAPLE", {}},
               {"100", "ELM ST XAVE", {}},
               // A UNIT designator without number before WHITE is a word.
               {"100",
                "ELM ST WHITE",
                {"k1; P:100; S:ELM ST; X:WHITE UNIT", "k1; P:100; S:ELM; T:ST; X:WHITE UNIT"},
                "",
                {{"UNIT", ""}}},
           },
           options);
  // The row that gave two readings above gives none once the list holds a reading with a suffix.
  RunTable("TrailingWordToExtras", &P::CTokenRuleOptions::TrailingWordToExtras,
           {{"100", "ELM ST MAPLE", {}}}, options, ListWith(WithSuffix()));

  // Unlike the rule above, this one emits just the split reading. What stands before the suffix
  // must be enough for a street: N and OK alone are refused, while OK ELM passes. A trailing #
  // becomes an extra word, but is dropped when a designator without number is waiting, which
  // leaves APT with an empty number.
  RunTable("WordAfterSuffix", &P::CTokenRuleOptions::WordAfterSuffix,
           {
               {"100", "OAK ST MAPLE", {"k1; P:100; S:OAK; T:ST; X:MAPLE"}},
               {"100", "OAK ST #", {"k1; P:100; S:OAK; T:ST; X:#"}},
               {"100", "OAK ST #", {"k1; P:100; S:OAK; T:ST; U:APT|"}, "", {{"APT", ""}}},
               {"100", "N ST MAPLE", {}},
               {"100", "OAK ST 5", {}},
               {"100", "OAK ST B", {}},
               {"100", "OAK ST AVE", {}},
               {"100", "OAK ST MAPLE-X", {}},
               {"100", "OK ST MAPLE", {}},
               {"100", "OK ELM ST MAPLE", {"k1; P:100; S:OK ELM; T:ST; X:MAPLE"}},
           });
  // The return value is checked here: true for MAPLE, false for a last word of 5, and false for
  // MAPLE again when a suffix reading is already in the list.
  P::CParseCandidateList list;
  EXPECT_TRUE(P::CTokenRuleOptions().WordAfterSuffix(Street("100", "OAK ST MAPLE"), list));
  EXPECT_FALSE(P::CTokenRuleOptions().WordAfterSuffix(Street("100", "OAK ST 5"), list));
  P::CParseCandidateList suffixed = ListWith(WithSuffix());
  EXPECT_FALSE(P::CTokenRuleOptions().WordAfterSuffix(Street("100", "OAK ST MAPLE"), suffixed));
}

TEST(StreetAlternativeRulesTest, GluedAndSlashedDesignators) {
  sampletable::LoadSample();
  // The designator may stand before or after the number: APT5 and 5STE give APT with 5 and STE
  // with 5. APTS has no number, so it becomes a bare APT, or an extra word when the reading has no
  // primary. The unit rows start with number 5 and no designator; once the unit has its own
  // designator, as with APT and 5, MAIN STE is left alone.
  RunTable("GluedUnitDesignator", &P::CTokenRuleOptions::GluedUnitDesignator,
           {
               {"100", "MAIN APT5", {"k1; P:100; S:MAIN; U:APT|5"}},
               {"100", "MAIN APTS", {"k1; P:100; S:MAIN; U:APT|"}},
               {"", "MAIN APTS", {"k1; S:MAIN; X:APTS"}},
               {"100", "MAIN 5STE", {"k1; P:100; S:MAIN; U:STE|5"}},
               {"100", "ST 5STE", {}},
               {"100", "MAIN OAK", {}},
               // With units: a designator word known to the unit list, or
               // one glued to the end of the word, designates the first unit.
               {"100", "MAIN STE", {"k1; P:100; S:MAIN; U:STE|5"}, "", {{"", "5"}}},
               {"100", "MAIN XAPT", {"k1; P:100; S:MAIN X; U:APT|5"}, "", {{"", "5"}}},
               {"100", "MAIN STE", {}, "", {{"APT", "5"}}},
           });
  // The readings' text does not show the derived flag, so it is read from the candidate itself.
  P::CParseCandidateList list;
  P::CTokenRuleOptions().GluedUnitDesignator(Street("100", "MAIN APT5"), list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.AtRef(0).derived, 0) << "5 has no letter";
  // Emptied so that the count of one below speaks for the second call alone.
  list.Reset();
  P::CTokenRuleOptions().GluedUnitDesignator(Street("100", "MAIN APT5B"), list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(Describe(list.AtRef(0)), "k1; P:100; S:MAIN; U:APT|5B");
  EXPECT_EQ(list.AtRef(0).derived, 1) << "digits with a short letter part";

  // STE/RM is kept whole as the designator of the waiting number 5. The rule needs that number, a
  // designator beside the slash and a street word before it; each of the last three rows takes one
  // of these away.
  RunTable("SlashDesignatorWord", &P::CTokenRuleOptions::SlashDesignatorWord,
           {
               {"100", "MAIN STE/RM", {"k1; P:100; S:MAIN; U:STE/RM|5"}, "", {{"", "5"}}},
               {"100", "MAIN STE/RM", {}},
               {"100", "MAIN OAK/ELM", {}, "", {{"", "5"}}},
               {"100", "STE/RM", {}, "", {{"", "5"}}},
           });
}

TEST(StreetAlternativeRulesTest, SuffixFromTheLastWord) {
  sampletable::LoadSample();
  RunTable("SuffixFromLastWord", &P::CTokenRuleOptions::SuffixFromLastWord,
           {
               // Known to the suffix list (tolerantly: MAINST is close to
               // MOUNTAINS), then split at the glued suffix.
               {"100", "OLD MAINST", {"k1; P:100; S:OLD; T:MAINST", "k1; P:100; S:OLD MAIN; T:ST"}},
               {"100", "OAK PKWY", {"k1; P:100; S:OAK; T:PKWY"}},
               // A single-letter directional first and an ordinal last.
               {"100", "N 12TH", {}},
               {"100", "N ELM", {}},
               {"100", "OAK ZZZ", {}},
           });
  // OLD MAINST gave two readings above; a suffix already in the list stops both the lookup and the
  // split.
  RunTable("SuffixFromLastWord", &P::CTokenRuleOptions::SuffixFromLastWord, {{"100", "OLD MAINST", {}}}, {},
           ListWith(WithSuffix()));

  // In line mode 1 a two-word street after E, N, S or W is not looked up;
  // the split still finds the suffix word.
  for (const int mode : {0, 1}) {
    // Both modes give the same text, so the text cannot tell which path found the suffix. Mark 9
    // can: it is 0 when the suffix list answered in mode 0 and 1 when the split did in mode 1.
    P::CTokenRuleOptions options;
    options.lineMode = mode;
    P::CParseCandidateList list;
    options.SuffixFromLastWord(Street("100", "N PARKWAY"), list);
    ASSERT_EQ(list.Count(), 1) << mode << Joined(DescribeAll(list));
    EXPECT_EQ(Describe(list.AtRef(0)), "k1; P:100; S:N; T:PARKWAY");
    EXPECT_EQ(list.AtRef(0).marks[9], mode == 1 ? 1 : 0) << "mark 9 comes from the split: " << mode;
    EXPECT_EQ(list.AtRef(0).derived, 0);
  }

  // The reading already has the suffix WAY, and the last street word is tried in front of it: PARK
  // and WAY give the suffix once as two words and once joined as PARKWAY. ELM forms no suffix with
  // WAY, and without a suffix there is nothing to extend.
  RunTable("ExtendSuffix", &P::CTokenRuleOptions::ExtendSuffix,
           {
               {"100", "OAK PARK", {"k1; P:100; S:OAK; T:PARK WAY", "k1; P:100; S:OAK; T:PARKWAY"}, "WAY"},
               {"100", "OAK ELM", {}, "WAY"},
               {"100", "OAK PARK", {}},
           });
  // Here only the joined form is emitted: HIGH and WAY become HIGHWAY. N HIGH is refused, as it
  // would leave N alone as the street; with OAK between them the join goes ahead.
  RunTable("JoinWordIntoSuffix", &P::CTokenRuleOptions::JoinWordIntoSuffix,
           {
               {"100", "OAK HIGH", {"k1; P:100; S:OAK; T:HIGHWAY"}, "WAY"},
               {"100", "OAK PARK", {"k1; P:100; S:OAK; T:PARKWAY"}, "WAY"},
               {"100", "N HIGH", {}, "WAY"},
               {"100", "N OAK HIGH", {"k1; P:100; S:N OAK; T:HIGHWAY"}, "WAY"},
               {"100", "OAK ZZZ", {}, "WAY"},
               {"100", "OAK HIGH", {}},
           });
  // The suffix id must follow the new word: it is the id of HIGHWAY, no longer that of the WAY the
  // reading started with.
  P::CParseCandidateList joined;
  P::CTokenRuleOptions().JoinWordIntoSuffix(Street("100", "OAK HIGH", "WAY"), joined);
  ASSERT_EQ(joined.Count(), 1);
  EXPECT_EQ(joined.AtRef(0).suffixId, ids::kHighway);
}

TEST(StreetAlternativeRulesTest, DirectionalsFromTheEnds) {
  sampletable::LoadSample();
  // With a directional at both ends, as in NORTH NRTH, each end is tried in turn, which gives two
  // readings. When the first word is the single letter N, only the reading with N in front is
  // emitted.
  RunTable("PostDirectionalFromLastWord", &P::CTokenRuleOptions::PostDirectionalFromLastWord,
           {
               // A directional word: the split variant.
               {"100", "MAIN NORTH", {"k1; P:100; S:MAIN; >:NORTH"}},
               // A misspelt one: the directional list knows it.
               {"100", "MAIN NRTH", {"k1; P:100; S:MAIN; >:NRTH"}},
               {"100", "NORTH NRTH", {"k1; P:100; <:NORTH; S:NRTH", "k1; P:100; S:NORTH; >:NRTH"}},
               {"100", "N NRTH", {"k1; P:100; <:N; S:NRTH"}},
               {"100", "MAIN OAK", {}},
           });
  // Line mode 1 drops the second of the two NORTH NRTH readings and keeps the one whose first word
  // is the directional.
  P::CTokenRuleOptions lineMode;
  lineMode.lineMode = 1;
  RunTable("PostDirectionalFromLastWord", &P::CTokenRuleOptions::PostDirectionalFromLastWord,
           {{"100", "NORTH NRTH", {"k1; P:100; <:NORTH; S:NRTH"}}}, lineMode);
  // A post-directional found earlier blocks the rule, though MAIN NRTH succeeds with an empty
  // list.
  RunTable("PostDirectionalFromLastWord", &P::CTokenRuleOptions::PostDirectionalFromLastWord,
           {{"100", "MAIN NRTH", {}}}, {}, ListWith(WithPostDirectional()));
  P::CParseCandidateList list;
  P::CTokenRuleOptions().PostDirectionalFromLastWord(Street("100", "MAIN NRTH"), list);
  ASSERT_EQ(list.Count(), 1);
  // The reading keeps NRTH as typed, while the id is that of the directional it was matched to.
  EXPECT_EQ(list.AtRef(0).postDirectionalId, ids::kNorth);
  EXPECT_EQ(list.AtRef(0).marks[0], 1);

  // The mirror image for the first word: both the misspelt and the correct form are taken off, and
  // the spelling is kept. OAK is no directional, so OAK ELM stays whole.
  RunTable("PreDirectionalFromFirstWord", &P::CTokenRuleOptions::PreDirectionalFromFirstWord,
           {
               {"100", "NRTH OAK", {"k1; P:100; <:NRTH; S:OAK"}},
               {"100", "NORTH OAK", {"k1; P:100; <:NORTH; S:OAK"}},
               {"100", "OAK ELM", {}},
           });
  RunTable("PreDirectionalFromFirstWord", &P::CTokenRuleOptions::PreDirectionalFromFirstWord,
           {{"100", "NRTH OAK", {}}}, {}, ListWith(WithPreDirectional()));
}

TEST(StreetAlternativeRulesTest, DesignatorsWithoutNumbers) {
  sampletable::LoadSample();
  // REAR and UPPER can stand as units without a number, so they leave the street and get an empty
  // one; APT cannot. The spelling must be exact, as UPPR shows. The reading also needs a suffix,
  // no unit so far, and a word left over for the street.
  RunTable("LeadingNumberlessDesignator", &P::CTokenRuleOptions::LeadingNumberlessDesignator,
           {
               {"100", "REAR MAIN", {"k1; P:100; S:MAIN; T:ST; U:REAR|"}, "ST"},
               {"100", "UPPER MAIN", {"k1; P:100; S:MAIN; T:ST; U:UPPER|"}, "ST"},
               {"100", "UPPR MAIN", {}, "ST"},
               {"100", "APT MAIN", {}, "ST"},
               {"100", "REAR MAIN", {}},
               {"100", "REAR", {}, "ST"},
               {"100", "REAR MAIN", {}, "ST", {{"APT", "5"}}},
           });
  // Mark 6 and the designator id are not part of the readings' text and are checked on the
  // candidate.
  P::CParseCandidateList list;
  P::CTokenRuleOptions().LeadingNumberlessDesignator(Street("100", "REAR MAIN", "ST"), list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.AtRef(0).marks[6], 1);
  EXPECT_EQ(list.AtRef(0).GetUnitAt(0).designatorId, ids::kRear);
}

TEST(StreetAlternativeRulesTest, StripUnknownStreetTail) {
  sampletable::LoadSample();
  // The walk goes back from the last word until it meets a known one. In MAIN ST -12A the hyphen
  // is stripped, 12A becomes a unit number without designator, and the walk ends at ST, which
  // turns into the suffix. MAPLE is long enough to be kept as an extra word.
  RunTable("StripUnknownStreetTail", &P::CTokenRuleOptions::StripUnknownStreetTail,
           {
               // A short unknown word is dropped, not kept as an extra word.
               {"100", "MAIN ST XY", {"k1; P:100; S:MAIN; T:ST"}},
               {"100", "MAIN ST 12A", {"k1; P:100; S:MAIN; T:ST; U:|12A"}},
               {"100", "MAIN ST MAPLE", {"k1; P:100; S:MAIN; T:ST; X:MAPLE"}},
               {"100", "MAIN ST -12A", {"k1; P:100; S:MAIN; T:ST; U:|12A"}},
               // A known last word stops the walk at once.
               {"100", "MAIN OAK ST", {}},
               {"100", "MAIN", {}},
           });
  // A street ending in CN and a number is kept when a reading without extra
  // words exists.
  P::CParseCandidateList context = ListWith(Street("1", "OAK"));
  // The listed OAK reading has no extra words, so the CN street is kept and the count stays at
  // one. With an empty list the same street is stripped.
  EXPECT_FALSE(P::CTokenRuleOptions().StripUnknownStreetTail(Street("100", "MAIN CN 12"), context));
  EXPECT_EQ(context.Count(), 1);
  P::CParseCandidateList empty;
  EXPECT_TRUE(P::CTokenRuleOptions().StripUnknownStreetTail(Street("100", "MAIN CN 12"), empty));
  // The list is empty here, so the false result comes from the known last word ST and not from an
  // earlier reading.
  P::CParseCandidateList known;
  EXPECT_FALSE(P::CTokenRuleOptions().StripUnknownStreetTail(Street("100", "MAIN OAK ST"), known));
}

TEST(StreetAlternativeRulesTest, SequenceForOneReading) {
  sampletable::LoadSample();
  // Rows name readings that must or must not appear, not the full result, because the sequence may
  // add others. The switch comes last with a default, so only the row that needs it sets it.
  struct Case {
    const char* name;
    P::CParseCandidate reading;
    Texts present;
    Texts absent;
    bool keepHyphenated = false;
  };
  std::vector<Case> cases;
  // The number at the head of the street becomes the primary, and the N that stood in its place
  // becomes the pre-directional.
  cases.push_back({"letter before the number", Street("N", "123 MAIN"), {"k1; P:123; <:N; S:MAIN"}, {}});
  // NO is dropped once the number behind it has become the primary, and later rules work on the
  // moved reading: MAIN ST is also split into street and suffix.
  cases.push_back({"number word before the number",
                   Street("NO", "123 MAIN ST"),
                   {"k1; P:123; S:MAIN ST", "k1; P:123; S:MAIN; T:ST"},
                   {}});
  // 123-4 is read as primary 123 and unit number 4 without a designator. The next row sets the
  // switch and expects that same reading to be absent.
  cases.push_back({"hyphenated primary", Street("123-4", "MAIN"), {"k1; P:123; S:MAIN; U:|4"}, {}});
  cases.push_back({"hyphenated primary kept", Street("123-4", "MAIN"), {}, {"k1; P:123; S:MAIN; U:|4"}, true});
  // The letter joins the primary after a space, giving 100 B, not 100B.
  cases.push_back({"leading letter", Street("100", "B MAIN ST"), {"k1; P:100 B; S:MAIN ST"}, {}});
  {
    // The waiting APT has no number, so the last street word 5 becomes its number and leaves the
    // street.
    P::CParseCandidate bare = Street("100", "MAIN 5");
    bare.AddUnitFront(Unit("APT", ""));
    cases.push_back({"bare designator", bare, {"k1; P:100; S:MAIN; U:APT|5"}, {}});
  }
  {
    // AddUnitFront puts the later unit first, so the order is APT, BLDG. Neither has a number, and
    // the first takes the second as its number; the street keeps both words.
    P::CParseCandidate two = Street("100", "OAK ELM");
    two.AddUnitFront(Unit("BLDG", ""));
    two.AddUnitFront(Unit("APT", ""));
    cases.push_back({"two bare designators", two, {"k1; P:100; S:OAK ELM; U:APT|BLDG"}, {}});
  }
  {
    P::CParseCandidate one = Street("100", "MAIN");
    one.AddUnitFront(Unit("BLDG", ""));
    one.AddUnitFront(Unit("APT", ""));
    cases.push_back({"two bare designators, one street word", one, {"k1; P:100; S:MAIN; U:APT|BLDG"}, {}});
  }
  // Options and list are new for each case, so no reading or switch carries over to the next.
  for (const Case& c : cases) {
    P::CTokenRuleOptions options;
    options.keepHyphenatedPrimary = c.keepHyphenated;
    P::CParseCandidateList list;
    options.RunAlternativeRules(c.reading, true, list);
    const Texts all = DescribeAll(list);
    for (const std::string& text : c.present) EXPECT_TRUE(Contains(all, text)) << c.name << ": " << text << Joined(all);
    for (const std::string& text : c.absent) EXPECT_FALSE(Contains(all, text)) << c.name << ": " << text << Joined(all);
  }
}

// The trailing-word rule tests the street's own word count before it
// filters out the punctuation words; a street of three words, the fewest it
// reads, still gets its reading from the whole delivery-line parse.
TEST(StreetAlternativeRulesTest, ThreeWordStreetsKeepTheirTrailingWordReadingsThroughTheParse) {
  sampletable::LoadSample();
  // The first line leaves ELM ST MAPLE, exactly three words, as the street once 100 is the
  // primary.
  const std::vector<std::pair<const char*, Texts>> rows = {
      {"100 ELM ST MAPLE", {"k1; P:100; S:ELM ST; X:MAPLE"}},
      {"100 OAK ELM ST MAPLE LEAF", {"k1; P:100; S:OAK ELM ST; X:MAPLE LEAF"}},
  };
  for (const auto& [line, present] : rows) {
    const Texts all = DescribeAll(parsesupport::DeliveryLine(line));
    for (const std::string& reading : present) EXPECT_TRUE(Contains(all, reading)) << line << ": " << Joined(all);
  }
}

}  // namespace
