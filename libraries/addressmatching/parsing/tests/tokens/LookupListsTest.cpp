/*
 * Checks the word lists used in address parsing from two sides: the five built-in lists are
 * compared word for word with copies written out here, and small lists filled inside the tests pin
 * down how exact and tolerant lookup behave. The built-in lists come from accessor functions that
 * hand out one shared object per list, so the tests only read those and fill lists of their own. A
 * helper puts the tolerant questions and also checks that the returned flag agrees with the
 * returned word. The later tests repeat questions and change lists in between, so that an answer
 * kept from an earlier question shows if it no longer fits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "parsing/AvailableTokenList.h"
#include "parsing/LookupLists.h"

namespace {

using namespace AddressMatching::Parsing;

// Asks the tolerant lookup and returns the word it found, or an empty string when it found none.
// The match starts out non-empty on purpose: a lookup that returns false without clearing its
// output leaves "unchanged" behind and fails the check below.
std::string Similar(const CLookupListInterface& list, const std::string& word) {
  std::string match = "unchanged";
  const bool found = list.FindSimilar(word, match);
  EXPECT_EQ(found, !match.empty()) << word;
  return match;
}

// The words each built-in list must hold, written out here so that a word
// misspelt, lost or added in the library shows.
const CSimpleLookupList::Words kSuffixes = {
    "ALLEY", "ANNEX", "ARCADE", "AVENUE", "BAYOU", "BEACH", "BEND", "BLUFF", "BLUFFS", "BLVD", "BOTTOM",
    "BOULEVARD", "BRANCH", "BRIDGE", "BROOK", "BROOKS", "BURG", "BURGS", "BYPASS", "CAMP", "CANYON", "CAPE",
    "CAUSEWAY", "CENTER", "CENTERS", "CIRCLE", "CIRCLES", "CLIFF", "CLIFFS", "CLUB", "COMMON", "COMMONS",
    "CORNER", "CORNERS", "COURSE", "COURT", "COURTS", "COVE", "COVES", "CREEK", "CRESCENT", "CREST",
    "CROSSING", "CROSSROAD", "CROSSROADS", "CURVE", "DALE", "DAM", "DIVIDE", "DR", "DRIVE", "DRIVES",
    "ESTATE", "ESTATES", "EXPRESSWAY", "EXTENSION", "EXTENSIONS", "FALL", "FALLS", "FERRY", "FIELD",
    "FIELDS", "FLAT", "FLATS", "FORD", "FORDS", "FOREST", "FORGE", "FORGES", "FORK", "FORKS", "FORT",
    "FREEWAY", "GARDEN", "GARDENS", "GATEWAY", "GLEN", "GLENS", "GREEN", "GREENS", "GROVE", "GROVES",
    "HARBOR", "HARBORS", "HAVEN", "HEIGHTS", "HIGHWAY", "HILL", "HILLS", "HOLLOW", "INLET", "ISLAND",
    "ISLANDS", "ISLE", "JUNCTION", "JUNCTIONS", "KEY", "KEYS", "KNOLL", "KNOLLS", "LAKE", "LAKES", "LAND",
    "LANDING", "LANE", "LIGHT", "LIGHTS", "LOAF", "LOCK", "LOCKS", "LODGE", "LOOP", "MALL", "MANOR",
    "MANORS", "MEADOW", "MEADOWS", "MEWS", "MILL", "MILLS", "MISSION", "MOTORWAY", "MOUNT", "MOUNTAIN",
    "MOUNTAINS", "NECK", "ORCHARD", "OVAL", "OVERPASS", "PARK", "PARKWAY", "PASS", "PASSAGE", "PATH",
    "PIKE", "PINE", "PINES", "PKWY", "PLACE", "PLAIN", "PLAINS", "PLAZA", "POINT", "POINTS", "PORT",
    "PORTS", "PRAIRIE", "RADIAL", "RAMP", "RANCH", "RAPID", "RAPIDS", "REST", "RIDGE", "RIDGES", "RIVER",
    "ROAD", "ROADS", "ROUTE", "ROW", "RUE", "RUN", "SHOAL", "SHOALS", "SHORE", "SHORES", "SKYWAY", "SPRING",
    "SPRINGS", "SPUR", "SQUARE", "SQUARES", "STATION", "STRAVENUE", "STREAM", "STREET", "STREETS", "SUMMIT",
    "TERRACE", "THROUGHWAY", "TRACE", "TRACK", "TRAFFICWAY", "TRAIL", "TRAILER", "TUNNEL", "TURNPIKE",
    "UNDERPASS", "UNION", "UNIONS", "VALLEY", "VALLEYS", "VIADUCT", "VIEW", "VIEWS", "VILLAGE", "VILLAGES",
    "VILLE", "VISTA", "WALK", "WALL", "WAY", "WAYS", "WELL", "WELLS", "XING"};

const CSimpleLookupList::Words kDirectionals = {
    "EAST", "NORTH", "NORTHEAST", "NORTHWEST", "SOUTH", "SOUTHEAST", "SOUTHWEST", "WEST"};

const CSimpleLookupList::Words kEndWords = {
    "AVE", "BOULEVARD", "CIRCLE", "COURT", "CREEK", "CRESCENT", "CROSSING", "EXPRESSWAY", "FORK", "GARDENS",
    "GROVE", "HIGHWAY", "LANE", "LOOP", "MALL", "MANOR", "MOUNTAIN", "PARK", "PATH", "PIKE", "PLACE",
    "PLAZA", "POINT", "RIDGE", "ROW", "RUN", "SQUARE", "TERRACE", "TRAIL", "TURNPIKE", "VILLAGE", "WAY"};

const CSimpleLookupList::Words kStartWords = {
    "EAST", "NORTH", "SOUTH", "WEST"};

const CSimpleLookupList::Words kUnitWords = {
    "APARTMENT", "APT", "BASEMENT", "BUILDING", "CONDO", "DEPARTMENT", "FLOOR", "FRONT", "HANGAR", "LOBBY",
    "LOT", "LOWER", "LT", "NUMBER", "OFFICE", "PENTHOUSE", "PIER", "REAR", "ROOM", "SIDE", "SLIP", "SPACE",
    "STOP", "SUITE", "TRAILER", "UNIT", "UPPER", "VILLA"};

TEST(LookupListsTest, TheListsHoldTheirWords) {
  EXPECT_EQ(GetTokenSuffixLookupList().GetWords(), kSuffixes);
  EXPECT_EQ(GetTokenDirLookupList().GetWords(), kDirectionals);
  EXPECT_EQ(GetTokenEndLookupList().GetWords(), kEndWords);
  EXPECT_EQ(GetTokenStartLookupList().GetWords(), kStartWords);
  EXPECT_EQ(GetTokenUnitLookupList().GetWords(), kUnitWords);
  // The sizes are counted on the copies above. As the copies were just found equal to the
  // library's lists, the numbers hold for both, and a word added to or dropped from both sides
  // still shows here.
  EXPECT_EQ(kSuffixes.size(), 206u);
  EXPECT_EQ(kUnitWords.size(), 28u);
  EXPECT_EQ(GetTokenSuffixLookupList().GetLongest(), 10);  // EXPRESSWAY and others
  // NORTH and SOUTH are the longest start words, with five letters.
  EXPECT_EQ(GetTokenStartLookupList().GetLongest(), 5);
  EXPECT_EQ(GetTokenUnitLookupList().GetLongest(), 10);  // DEPARTMENT
}

TEST(LookupListsTest, EachListIsOneInstanceOfItsOwn) {
  // Every call gives the same filled instance...
  EXPECT_EQ(&GetTokenSuffixLookupList(), &GetTokenSuffixLookupList());
  EXPECT_EQ(&GetTokenDirLookupList(), &GetTokenDirLookupList());
  EXPECT_EQ(&GetTokenEndLookupList(), &GetTokenEndLookupList());
  EXPECT_EQ(&GetTokenStartLookupList(), &GetTokenStartLookupList());
  EXPECT_EQ(&GetTokenUnitLookupList(), &GetTokenUnitLookupList());
  // ...and the five lists are five objects.
  const std::set<const CSimpleLookupList*> lists = {&GetTokenSuffixLookupList(), &GetTokenDirLookupList(),
                                                    &GetTokenEndLookupList(), &GetTokenStartLookupList(),
                                                    &GetTokenUnitLookupList()};
  // The set holds addresses and drops repeats, so two accessors that returned the same object
  // would leave fewer than five.
  EXPECT_EQ(lists.size(), 5u);
}

TEST(LookupListsTest, ExactLookupIsInCapitals) {
  const CTokenUnitLookupList& units = GetTokenUnitLookupList();
  EXPECT_TRUE(units.Contains("suite"));
  EXPECT_TRUE(units.Contains("SUITE"));
  // Exact lookup ignores case but takes whole words only: SUIT is the beginning of SUITE and still
  // no member.
  EXPECT_FALSE(units.Contains("SUIT"));
  EXPECT_EQ(Similar(units, "suite"), "");  // the tolerant lookup does not convert
  // The marker only closes the array a list is filled from and must not end up as a word of the
  // list.
  EXPECT_FALSE(GetTokenDirLookupList().Contains(kWordListEndMarker));
}

TEST(LookupListsTest, TolerantLookup) {
  const CTokenSuffixLookupList& suffixes = GetTokenSuffixLookupList();
  EXPECT_EQ(Similar(suffixes, "AVNUE"), "AVENUE");
  // The answer need not be the closest member: STREET is in the list as well, but STREAM comes
  // before it and already holds four of the five letters of STRET.
  EXPECT_EQ(Similar(suffixes, "STRET"), "STREAM");  // first in byte order with a score of 80
  EXPECT_EQ(Similar(suffixes, "BLDG"), "BLVD");
  EXPECT_EQ(Similar(suffixes, "QQQQ"), "");  // no member starts with Q
  EXPECT_EQ(Similar(suffixes, "X"), "");     // one letter is never similar
  EXPECT_EQ(Similar(suffixes, ""), "");
  const struct {
    const char* word;
    const char* match;
  } units[] = {{"STE", "SUITE"}, {"SUTE", "SUITE"}, {"FL", "FLOOR"},
               {"RM", "ROOM"},   {"DEPT", "DEPARTMENT"}, {"APTS", "APT"}};
  // The word asked may be much shorter than the member, as DEPT for DEPARTMENT, or longer than it,
  // as APTS for APT.
  for (const auto& u : units) EXPECT_EQ(Similar(GetTokenUnitLookupList(), u.word), u.match) << u.word;

  CSimpleLookupList letters;
  const char* const words[] = {"N", "NORTH", kWordListEndMarker};
  letters.Fill(words);
  // N is a member itself, yet the tolerant lookup refuses it because the word asked has only one
  // letter. Only the exact lookup can find such members.
  EXPECT_EQ(Similar(letters, "N"), "");
  EXPECT_TRUE(letters.IsSimilar("NRTH"));
  std::string match;
  // Two swapped letters are tolerated as well as the missing one in NRTH.
  EXPECT_TRUE(letters.FindSimilarRef("NORHT", match));
  EXPECT_EQ(match, "NORTH");
  // A filled list is left as it is.
  const char* const more[] = {"SOUTH", kWordListEndMarker};
  letters.Fill(more);
  EXPECT_FALSE(letters.Contains("SOUTH"));
}

TEST(LookupListsTest, SimilarWordsInTokens) {
  CAvailableTokenList tokens;
  tokens.Reserve(3);
  for (const char* word : {"123", "ELM", "STRT"}) {
    auto t = std::make_shared<CParseToken>();
    t->SetText(word);
    tokens.Append(t);
  }
  std::string match;
  // The result is the index of the token, counted from 0, so STRT gives 2. Its match is STREET,
  // not STREAM as for STRET above: STREAM has one T and so covers only three of the four letters
  // of STRT.
  EXPECT_EQ(GetTokenSuffixLookupList().FindSimilarInTokens(&tokens, match), 2);
  EXPECT_EQ(match, "STREET");
  EXPECT_EQ(GetTokenDirLookupList().FindSimilarInTokens(&tokens, match), -1);
  // The match still held STREET from the call before, so this shows that a failed search clears
  // it.
  EXPECT_EQ(match, "");
  // A null token list counts as a list without a similar word and gives -1 too.
  EXPECT_EQ(GetTokenDirLookupList().FindSimilarInTokens(nullptr, match), -1);
}

TEST(LookupListsTest, FirstUseFromManyThreads) {
  std::vector<const CTokenEndLookupList*> seen(6);
  std::vector<std::thread> threads;
  // Each thread writes only its own element, so the vector needs no lock. The index is captured by
  // value because the loop goes on changing it while the threads run.
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &GetTokenEndLookupList(); });
  for (std::thread& t : threads) t.join();
  for (const auto* list : seen) {
    EXPECT_EQ(list, seen[0]);
    // The same address is not enough: each thread must have been given the list with all its 32
    // words in it. The elements are read only after the joins.
    EXPECT_EQ(list->GetWords().size(), 32u);
  }
}

// The tolerant lookup answers from the words a list holds now: a list
// filled after a question, and another list, give their own answers, and a
// question asked again gets the same answer.
// A member far shorter than the word is never taken and one three quarters
// as long can be; a word with underscores, which the score lets match a
// member letter again, is still compared with short members.
TEST(LookupListsTest, TolerantLookupOfWordsLongerThanTheMembers) {
  const struct {
    const char* member;
    const char* word;
    const char* match;
  } cases[] = {
      {"ABC", "ABCD", "ABC"},   // score 75
      {"ABC", "ABCDE", ""},     // score 60
      {"AB", "ABCD", ""},       // score 50
      {"ST", "ST____", "ST"},   // each underscore matches the used T again
      {"ST", "STXXXX", ""},     // score 33
  };
  // All lists stay alive until the test ends, so no two of them ever stand at the same address,
  // and an answer for one cannot pass for another's by way of a reused address.
  std::vector<std::unique_ptr<CSimpleLookupList>> lists;
  for (const auto& c : cases) {
    lists.push_back(std::make_unique<CSimpleLookupList>());
    const char* const words[] = {c.member, kWordListEndMarker};
    lists.back()->Fill(words);
    // The second question must give the same answer as the first, for words that match and for
    // words that do not.
    for (int ask = 0; ask < 2; ++ask) EXPECT_EQ(Similar(*lists.back(), c.word), c.match) << c.word;
  }
}

TEST(LookupListsTest, TolerantAnswersFollowTheListsWords) {
  CSimpleLookupList list;
  // An empty list has no similar word. The same question is put again after the filling, so this
  // first "no" must not be kept.
  EXPECT_EQ(Similar(list, "STREEET"), "");
  const char* const streets[] = {"STREET", kWordListEndMarker};
  list.Fill(streets);
  EXPECT_EQ(Similar(list, "STREEET"), "STREET");
  EXPECT_EQ(Similar(list, "STREEET"), "STREET");
  CSimpleLookupList other;
  const char* const squares[] = {"SQUARE", kWordListEndMarker};
  other.Fill(squares);
  // The word has just been matched in the first list, and this list must still answer from SQUARE
  // alone. The last question checks the opposite direction: SQUAREE was found here and must stay
  // unknown to the first list.
  EXPECT_EQ(Similar(other, "STREEET"), "");
  EXPECT_EQ(Similar(other, "SQUAREE"), "SQUARE");
  EXPECT_EQ(Similar(list, "SQUAREE"), "");
}

}  // namespace
