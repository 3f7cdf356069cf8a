// The engine's directory-search step: key checks, the prefix kind, the
// indicators, the last-word extension, the several-ZIP merge and the time
// limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "database/access/directory_search_step.h"
#include "database/access/repeated_search_memo.h"
#include "directory_search_fixture.h"
#include "support/mail_processing_timeout.h"
#include "testing/tarnwick_name_lists.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the directory-search step over small name lists built in memory and checks its return code,
// candidate list and match fields. Names are stored last character first, so the helpers turn the
// texts around before building a list. StepRun serves single-list searches and SeveralZipRun the
// search over several ZIP Codes; both own the key and the entries that the query and list refer
// to. A return of 0 means candidates were found and 1 means failure or no match, while a time-out
// arrives as an exception. The scores checked here come to 6 for each matching key character, less
// 12 for one substitution.
std::string StepStoredText(std::string text) {
  std::reverse(text.begin(), text.end());
  return text;
}

// A street-name list whose names' stored codes read as the texts.
Bytes StepStreetList(std::initializer_list<const char*> names) {
  std::vector<testkit::TarnwickStreetGroup> groups;
  for (const char* name : names) groups.push_back({{StepStoredText(name)}});
  return testkit::TarnwickStreetNameList(groups);
}

// Holds one step with the query, list, entries and key it works on. The query points at the list
// and at the key bytes, so the object must stay in place between Ask and the run.
struct StepRun {
  explicit StepRun(dse::TimeoutCallback timeout = nullptr) : step(false, nullptr, timeout) {}
  DirectorySearchStep step;
  std::vector<DirectoryMatch> entries = std::vector<DirectoryMatch>(8);
  DirectorySearchCandidateList list;
  DirectorySearchQuery query;
  Bytes key;

  // Points the query at a fresh key and at the caller's names, which must outlive the run. It
  // leaves list.count and the entries alone, so values set by a test beforehand remain for the
  // step to meet.
  void Ask(const char* text, std::span<const std::uint8_t> names, std::int32_t kind = 102) {
    key = dirsearch_test::KeyBytes(text);
    query.key = key.data();
    query.keyLength = static_cast<std::int32_t>(key.size());
    query.kind = kind;
    query.candidates = &list;
    list.candidates = entries;
    list.names = names;
  }
  // A street-name list search, as the street matching asks for one.
  std::int32_t Streets(std::int32_t capacity = 8, bool noIndicators = false,
                       const DirectorySearchZipSource* source = nullptr) {
    return step.Run(query, capacity, true, noIndicators, 0, source);
  }
};

TEST(DirectorySearchStepTest, KeysLongerThanTwoHundredFiftySixBytesOrWithoutSpansFail) {
  const Bytes names = StepStreetList({"MAIN"});
  StepRun run;
  run.Ask("MAIN", names);
  Bytes longKey(257, testkit::TarnwickCode('A'));
  run.query.key = longKey.data();
  run.query.keyLength = 257;
  // The count of 9 is a marker: a key of 257 bytes is refused before the list is touched, so the 9
  // is still there afterwards.
  run.list.count = 9;
  EXPECT_EQ(run.Streets(), 1);
  EXPECT_EQ(run.list.count, 9);
  run.query.keyLength = 256;
  EXPECT_EQ(run.Streets(), 1);
  EXPECT_EQ(run.query.spanCount, 0);  // 256 codes in a row: more than 80 spans
  Bytes grouped(79, testkit::TarnwickCode('A'));
  // The 79 codes before it count as one span each, and this code with the 0x40 bit forms one more
  // with the 176 codes behind it. That makes 256 bytes in exactly 80 spans, the largest key
  // accepted on both counts.
  grouped.push_back(0x40 | testkit::TarnwickCode('B'));
  grouped.insert(grouped.end(), 176, testkit::TarnwickCode('C'));
  run.query.key = grouped.data();
  EXPECT_EQ(run.Streets(), 0);
  EXPECT_EQ(run.query.spanCount, 80);
  // An empty key yields no span and fails just as an overlong one does.
  run.query.keyLength = 0;
  EXPECT_EQ(run.Streets(), 1);
  EXPECT_LE(run.query.spanCount, 0);
}

TEST(DirectorySearchStepTest, ThePrefixKindFillsOnlyTheFirstEntry) {
  const Bytes names = testkit::TarnwickGroupDirectory(
      {testkit::TarnwickDirectoryGroup::Names({StepStoredText("MALL"), StepStoredText("MAIN")})});
  StepRun run;
  run.Ask("MA[IL]N", names, 101);
  // The 77 is a marker in the second entry that must survive, since this kind writes entry 0
  // alone.
  run.entries[1].score = 77;
  EXPECT_EQ(run.step.Run(run.query, 8, false, false, 0, nullptr), 0);
  EXPECT_EQ(run.list.count, 1);
  EXPECT_EQ(run.entries[0].nameNumber, 1);
  EXPECT_EQ(run.entries[0].score, 24);
  EXPECT_EQ(run.entries[0].status, 0);
  EXPECT_EQ(run.entries[1].score, 77);
  // No name begins with XA, and for this kind finding nothing is returned as 1.
  run.Ask("XA", names, 101);
  EXPECT_EQ(run.step.Run(run.query, 8, false, false, 0, nullptr), 1);
}

TEST(DirectorySearchStepTest, IndicatorsCompareTheNamesEndsWithTheKey) {
  // Each case gives the expected status for the last character, the indicator for the first, the
  // flag for S against T, and the number of wildcards. A differing end gives 1 and a wildcard
  // there gives 2. A bracket group that contains the name's letter counts as equal, so [LM]AIN
  // leaves all four at 0.
  struct Case {
    const char* key;
    const char* name;
    std::int32_t last;
    std::int32_t first;
    std::int32_t sFlag;
    std::int32_t wildcards;
  } cases[] = {
      {"MAIN", "MAIN", 0, 0, 0, 0},
      {"MAIX", "MAIN", 1, 0, 0, 0},
      {"MAI?", "MAIN", 2, 0, 0, 1},
      {"?AIN", "MAIN", 0, 2, 0, 1},
      {"TMAIN", "SMAIN", 0, 1, 1, 0},
      {"[LM]AIN", "MAIN", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const Bytes names = StepStreetList({c.name});
    StepRun run;
    run.Ask(c.key, names);
    ASSERT_EQ(run.Streets(), 0) << c.key;
    ASSERT_EQ(run.list.count, 1) << c.key;
    const DirectoryMatch& m = run.entries[0];
    EXPECT_EQ(m.status, c.last) << c.key;
    EXPECT_EQ(m.firstCharacterIndicator, c.first) << c.key;
    EXPECT_EQ(m.sFlag, c.sFlag) << c.key;
    EXPECT_EQ(m.callerWords[0], c.wildcards) << c.key;
    // The leftover 5 shows that a run without indicators writes zeros and does not merely leave
    // the fields alone.
    run.entries[0].status = 5;
    ASSERT_EQ(run.Streets(8, true), 0);
    EXPECT_EQ(run.entries[0].status, 0) << c.key;
    EXPECT_EQ(run.entries[0].firstCharacterIndicator, 0) << c.key;
    EXPECT_EQ(run.entries[0].callerWords[0], 0) << c.key;
  }
}

TEST(DirectorySearchStepTest, TheExtensionAppliesToAnInexactBestMatchAboveTwenty) {
  // Both a gap of at least two and an ideal above 20 are needed. 41 of 42 is only one short; 18 of
  // 20 has the gap but not the ideal, while 19 of 21 has both.
  struct Case {
    std::int32_t score, ideal;
    bool applies;
  } cases[] = {{40, 42, true}, {41, 42, false}, {42, 42, false}, {18, 20, false}, {19, 21, true}};
  for (const auto& c : cases) EXPECT_EQ(LastWordExtensionApplies(c.score, c.ideal), c.applies) << c.score << "/" << c.ideal;
  struct Zip {
    // Nine digits give their first five, five digits give themselves, and a text of ten digits
    // gives 0.
    const char* text;
    std::int32_t zip;
  } zips[] = {{"123456789", 12345}, {"12345", 12345}, {"1234567890", 0}};
  for (const auto& z : zips) EXPECT_EQ(ZipOfSearchText(z.text), z.zip) << z.text;
}

TEST(DirectorySearchStepTest, TheLastWordOfTheKeyRescuesALongerStreetName) {
  // AB MAIX differs from the key in one letter, so it scores 42 - 12 = 30. That is far enough
  // below 42 for the last-word extension to ask the source for more names.
  const Bytes names = StepStreetList({"AB MAIX"});
  std::int32_t askedZip = 0;
  DirectorySearchZipSource source;
  source.zipText = "152011234";
  source.streetKey = 3;
  // The callback records the ZIP Code it is asked for, which shows that zipText was cut to its
  // first five digits. It offers three names ending in MAIN, but only the last two hold the whole
  // key.
  source.streetNames = [&](std::int32_t zip, std::int32_t) {
    askedZip = zip;
    return std::vector<StreetNameValue>{{testkit::TarnwickCodes("QQQQQ MAIN"), 30, 5},
                                        {testkit::TarnwickCodes("XAB MAIN"), 40, 6},
                                        {testkit::TarnwickCodes("YAB MAIN"), 50, 7}};
  };
  StepRun run;
  run.Ask("AB MAIN", names);
  ASSERT_EQ(run.Streets(8, false, &source), 0);
  EXPECT_EQ(askedZip, 15201);
  ASSERT_EQ(run.list.count, 2);
  // The rescued name gets 41, one below the ideal, and goes in front of the 30 found by the normal
  // search. XAB MAIN wins over the equally good YAB MAIN that follows it, and its offset 40 comes
  // back as 41.
  EXPECT_EQ(run.entries[0].score, 41);
  EXPECT_EQ(run.entries[0].idealScore, 42);
  EXPECT_EQ(run.entries[0].keyIndex, 7);
  EXPECT_EQ(run.entries[0].groupNumber, 6);
  EXPECT_EQ(run.entries[0].nameOffset, 41);
  EXPECT_EQ(run.entries[1].score, 30);
  // A name said to lie past the end of the list is not read for the
  // indicators.
  source.streetNames = [&](std::int32_t, std::int32_t) {
    // The name has eight codes but its offset lies three bytes before the end of the list, so a
    // read of the whole name from there would leave the buffer.
    return std::vector<StreetNameValue>{{testkit::TarnwickCodes("XAB MAIN"), static_cast<std::int32_t>(names.size()) - 3, 6}};
  };
  ASSERT_EQ(run.Streets(8, false, &source), 0);
  ASSERT_EQ(run.list.count, 2);
  EXPECT_EQ(run.entries[0].score, 41);
  EXPECT_EQ(run.entries[0].status, 1);
}

TEST(DirectorySearchStepTest, SeveralZipsKeepAtMostTwiceTheCapacity) {
  // Three ZIP Codes of three names each, capacity 2: MAIN scores 24, MAIX
  // and MXIN 12 (one substitution), MAXX and XXXX nothing.
  const Bytes first = StepStreetList({"MAIN", "MAIX", "MXIN"});
  const Bytes second = StepStreetList({"MAIN", "MAXX", "MAIX"});
  const Bytes third = StepStreetList({"MAIX", "MAIN", "XXXX"});
  StepRun run;
  // A ZIP Code other than 1, 2 or 3 gets a view without names, which the step treats as a failure.
  run.step.SetZipNames([&](std::int32_t zip) {
    StreetDataView view;
    if (zip == 1) view.names = first;
    if (zip == 2) view.names = second;
    if (zip == 3) view.names = third;
    return view;
  });
  // The pair with 0 as its second value is passed over: ZIP Code 9 has no names and would fail the
  // run if it were searched. It does not count towards zipCount, which is 3.
  const std::vector<ZipSearchPair> zips = {{1, 1}, {9, 0}, {2, 1}, {3, 1}};
  run.Ask("MAIN", {}, 110);
  run.list.zips = zips;
  const int marker = 0;
  run.list.second = &marker;
  run.query.zipCount = 3;
  ASSERT_EQ(run.step.Run(run.query, 2, true, false, 0, nullptr), 0);
  ASSERT_EQ(run.list.count, 4);
  std::vector<std::int32_t> zipsKept, scores;
  for (std::int32_t i = 0; i < 4; ++i) {
    // In a search over several ZIP Codes, directoryNumber carries the ZIP Code in which the match
    // was found.
    zipsKept.push_back(run.entries[static_cast<std::size_t>(i)].directoryNumber);
    scores.push_back(run.entries[static_cast<std::size_t>(i)].score);
  }
  // The third ZIP Code's 24 replaces the first 12; its 12 is not higher
  // than the weakest left.
  EXPECT_EQ(zipsKept, (std::vector<std::int32_t>{1, 3, 2, 2}));
  EXPECT_EQ(scores, (std::vector<std::int32_t>{24, 24, 24, 12}));
  // A ZIP Code without a names list fails the run.
  run.query.zipCount = 4;
  // ZIP Code 5 is unknown to the callback, so the run fails although ZIP Code 1 before it has
  // matches.
  const std::vector<ZipSearchPair> missing = {{1, 1}, {5, 1}};
  run.list.zips = missing;
  EXPECT_EQ(run.step.Run(run.query, 2, true, false, 0, nullptr), 1);
}

// Every field of a match, for comparing whole candidate lists.
std::string MatchText(const DirectoryMatch& m) {
  std::string text;
  for (const std::int64_t v :
       {std::int64_t{m.status}, std::int64_t{m.firstCharacterIndicator}, std::int64_t{m.sFlag},
        std::int64_t{m.callerWords[0]}, std::int64_t{m.callerWords[1]}, std::int64_t{m.callerWords[6]},
        std::int64_t{m.groupNumber}, std::int64_t{m.score}, std::int64_t{m.idealScore}, std::int64_t{m.keyIndex},
        std::int64_t{m.flags}, std::int64_t{m.nameOffset}, std::int64_t{m.nameNumber}, std::int64_t{m.callerValue},
        std::int64_t{m.listScore}, std::int64_t{m.directoryNumber}, std::int64_t{m.keySpaceFlag},
        std::int64_t{m.transpositions}, std::int64_t{m.digitSubstitutions}, std::int64_t{m.nameCount},
        std::int64_t{m.spaceShifted}, std::int64_t{m.nameByte}, std::int64_t{m.callerByte},
        std::int64_t{m.endByte}, std::int64_t{m.callerByte2}, std::int64_t{m.matchedLength},
        std::int64_t{m.threshold}, std::int64_t{m.shortened}}) {
    text += std::to_string(v) + " ";
  }
  // Addresses are compared too, so two runs give equal texts only if their matches point into the
  // very same name buffers.
  text += std::to_string(reinterpret_cast<std::uintptr_t>(m.namePointer)) + " " +
          std::to_string(reinterpret_cast<std::uintptr_t>(m.entryPointer));
  return text;
}

// A several-ZIP street search over the lists by ZIP Code, its entries filled
// beforehand as a caller may have left them.
struct SeveralZipRun {
  explicit SeveralZipRun(const std::vector<Bytes>& lists) {
    Names(lists);
    query.kind = dse::kKindSeveralZips;
    query.candidates = &list;
    query.earlyExit = 1;
    query.earlyExitFlag = 1;
    query.zipCount = 3;
    list.zips = zips;
    list.second = &marker;
    list.candidates = entries;
  }
  // The lists must outlive the run: the matches point into them.
  void Names(const std::vector<Bytes>& lists) {
    step.SetZipNames([&lists](std::int32_t zip) {
      StreetDataView view;
      // ZIP Code n reads list n - 1; any other number gets a view without names.
      if (zip >= 1 && zip <= static_cast<std::int32_t>(lists.size())) view.names = lists[static_cast<std::size_t>(zip - 1)];
      return view;
    });
  }
  // The run's code and every entry after it.
  std::vector<std::string> Ask(const char* text, bool noIndicators, std::int32_t left) {
    key = dirsearch_test::KeyBytes(text);
    query.key = key.data();
    query.keyLength = static_cast<std::int32_t>(key.size());
    // Every entry is reset and then given the leftover value in a few fields. As the value changes
    // from call to call, a field that is wrongly restored from an earlier answer becomes visible.
    for (DirectoryMatch& m : entries) {
      m = DirectoryMatch{};
      m.status = m.callerWords[0] = m.callerWords[3] = m.directoryNumber = m.matchedLength = left;
    }
    // With capacity 2 at most four of the six entries are filled. The other two are compared as
    // well, so writes past the count are noticed.
    std::vector<std::string> answer = {std::to_string(step.Run(query, 2, true, noIndicators, 1, nullptr)),
                                       std::to_string(list.count)};
    for (const DirectoryMatch& m : entries) answer.push_back(MatchText(m));
    return answer;
  }
  DirectorySearchStep step{false, nullptr, nullptr};
  std::vector<DirectoryMatch> entries = std::vector<DirectoryMatch>(6);
  const std::vector<ZipSearchPair> zips = {{1, 1}, {9, 0}, {2, 1}, {3, 1}};
  DirectorySearchCandidateList list;
  DirectorySearchQuery query;
  Bytes key;
  const int marker = 0;
};

TEST(DirectorySearchStepTest, ASeveralZipSearchAskedAgainAnswersAsAFreshStep) {
  // Indicators that are not all 0: a wildcard, a first letter S for T, a
  // different last letter.
  const std::vector<Bytes> lists = {StepStreetList({"MAIN", "SMAIN", "MAIX"}), StepStreetList({"MAIN", "MAXX", "SMAIX"}),
                                    StepStreetList({"MAIX", "MAIN", "XXXX"})};
  struct Asked {
    const char* key;
    // The same key comes back with indicators switched on and off and with other leftovers, so an
    // answer kept from one form must also serve the other.
    bool noIndicators;
    std::int32_t left;
  } const asked[] = {{"TMAIN", false, 7}, {"TMAIN", true, 3},  {"TMAIN", true, 5},  {"MAI?", true, 9},
                     {"TMAIN", false, 4}, {"MAI?", false, 2},  {"MAI?", true, 8},   {"MAIN", false, 6}};
  SeveralZipRun kept(lists);
  const std::uint64_t before = RepeatedSearchesHandedBack();
  for (const Asked& a : asked) {
    SCOPED_TRACE(std::string(a.key) + (a.noIndicators ? " without indicators" : " with indicators"));
    // The new step has no earlier search to draw on, so its answer is the reference. It uses the
    // same lists as the kept one, which keeps the name addresses equal.
    SeveralZipRun fresh(lists);
    const std::vector<std::string> want = fresh.Ask(a.key, a.noIndicators, a.left);
    EXPECT_EQ(kept.Ask(a.key, a.noIndicators, a.left), want);
    // want[1] is the candidate count; if it were 0, the comparison above would prove little.
    EXPECT_NE(want[1], "0");
  }
  // A repeat is recognised by the key whatever the indicator setting: TMAIN returns three times
  // after its first search and MAI? twice, which makes 5. MAIN is asked once, and the fresh steps
  // add nothing.
  EXPECT_EQ(RepeatedSearchesHandedBack() - before, 5u);
  // Other names lists: the kept answers are forgotten.
  const std::vector<Bytes> others = {lists[2], lists[0], lists[1]};
  kept.Names(others);
  SeveralZipRun fresh(others);
  EXPECT_EQ(kept.Ask("TMAIN", false, 1), fresh.Ask("TMAIN", false, 1));
  EXPECT_EQ(kept.Ask("TMAIN", true, 1), fresh.Ask("TMAIN", true, 1));
}

// The time-out callback takes no argument, so its call count lives outside the test and has to be
// set back to 0 before use.
int polls = 0;
// It counts before comparing, so the very first call already returns 1 and ends the search.
std::int32_t FirstPollTimesOut() { return ++polls >= 1 ? 1 : 0; }

TEST(DirectorySearchStepTest, ATimeOutAtTheFirstPollLeavesNoCandidate) {
  const Bytes names = StepStreetList({"MAIN"});
  polls = 0;
  StepRun run(&FirstPollTimesOut);
  run.Ask("MAIN", names);
  // The leftover count of 3 must be gone after the exception, so a caller that catches it finds no
  // stale candidates.
  run.list.count = 3;
  try {
    run.Streets();
    ADD_FAILURE() << "no time-out";
  } catch (const MailProcessingTimeoutException& e) {
    EXPECT_STREQ(e.what(), "Mail Processing Timeout Exception");
    EXPECT_EQ(e.First(), 0);
    EXPECT_EQ(e.Second(), 0);
  }
  EXPECT_EQ(run.list.count, 0);
  EXPECT_EQ(polls, 1);
}

TEST(DirectorySearchStepTest, RangeAndTextRunsNeedACandidateList) {
  const Bytes names = testkit::TarnwickGroupDirectory({testkit::TarnwickDirectoryGroup::Names({StepStoredText("MAIN")}),
                                                       testkit::TarnwickDirectoryGroup::Names({StepStoredText("MAIN")})});
  StepRun run;
  run.Ask("MAIN", names);
  run.query.candidates = nullptr;
  EXPECT_EQ(run.step.RunRange(run.query, 1024, 0, 0, {}), 1);
  // One byte per group: 0 leaves group 0 out and 1 lets group 1 in. Both groups hold MAIN, so the
  // range run finds two matches and the masked run finds only group 1.
  const std::uint8_t mask[2] = {0, 1};
  EXPECT_EQ(run.step.RunText(run.query, mask, 2, 0), 1);
  run.query.candidates = &run.list;
  EXPECT_EQ(run.step.RunRange(run.query, 1024, 0, 0, {}), 0);
  // The range run itself sets earlyExit in the caller's query.
  EXPECT_EQ(run.query.earlyExit, 1);
  EXPECT_EQ(run.list.count, 2);
  EXPECT_EQ(run.entries[0].nameCount, 1);
  EXPECT_EQ(run.step.RunText(run.query, mask, 2, 0), 0);
  EXPECT_EQ(run.list.count, 1);
  EXPECT_EQ(run.entries[0].groupNumber, 1);
}

}  // namespace
