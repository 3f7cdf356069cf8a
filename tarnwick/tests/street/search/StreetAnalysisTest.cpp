// The street step over written street-name lists: how a line's entries are
// searched pass by pass, the codes with which the step ends, the time
// limit, the re-check of a first-pass entry, and what storing an entry
// leaves in the BFBUF, the workspace and the lookup result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "support/mail_processing_timeout.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_analysis_step.h"
#include "street_analysis_fixture.h"

namespace {

using tarnwicktest::AnalysisLine;
using tarnwicktest::ScopedOptions;
using tarnwicktest::StartEntry;

TEST(StreetAnalysisTest, SearchErrorsBecomeTheStepsCodes) {
  const struct {
    std::int32_t result, code;
  } rows[] = {{-2, 116}, {-3, 119}, {-4, 118}, {-5, 117}, {-6, 120}, {-7, 122},
              {-8, 121}, {-1, 100}, {-9, 100}, {-10, 100}, {-12, 100}};
  for (const auto& row : rows) EXPECT_EQ(StreetErrorCode(row.result), row.code) << row.result;
}

TEST(StreetAnalysisTest, ALineWithoutStreetNameEntriesEndsWith102) {
  AnalysisLine line("12");
  EXPECT_EQ(line.Run(), 1);
  EXPECT_EQ(line.Engine().Bfbuf().result_code, kStreetNoCandidate);
  EXPECT_EQ(line.Workspace().stepResult, kStreetNoCandidate);
}

TEST(StreetAnalysisTest, NineSearchesALineOrTenWithOptionFour) {
  // Thirteen words that name no street, each of them an entry (the group's
  // words taken as alternatives). The limits are the engine's from its
  // construction: 9 without option 4, 10 with it.
  const struct {
    int option4;
    int searches;
  } rows[] = {{0, 9}, {1, 10}};
  // Setting option 4 (or 1) switches options 1 and 5 on as well: they are
  // put back after the test too, 5 last.
  ScopedOptions keepFive(std::map<Option, int>{{Option::kUnread5, lookupOptions.Get(Option::kUnread5)}});
  ScopedOptions keepOne(std::map<Option, int>{{Option::kUnread1, lookupOptions.Get(Option::kUnread1)}});
  for (const auto& row : rows) {
    SCOPED_TRACE(row.option4);
    ScopedOptions built(std::map<Option, int>{{Option::kExtendedSearch, row.option4}});
    AnalysisLine line("AAA BBB CCC DDD EEE FFF GGG HHH III JJJ KKK LLL MMM");
    ScopedOptions alternatives(std::map<Option, int>{{Option::kExtendedSearch, 1}});
    EXPECT_EQ(line.Run(), 1);
    EXPECT_GT(line.Workspace().entryCount, row.searches);
    EXPECT_EQ(line.Workspace().lineSearches, row.searches);
    // No name exists: the first entry's code tells why none was stored.
    EXPECT_EQ(line.Engine().Bfbuf().result_code, kStreetNotFound);
  }
}

TEST(StreetAnalysisTest, ASkippedSearchGoesOnAndOtherSearchErrorsEndTheStep) {
  // A second ZIP list of a ZIP Code not on file: every search of its pass
  // finds no ZIP Code to search (-11) and is skipped.
  {
    AnalysisLine skipped("12 OAK AVE");
    BFBUF& bf = skipped.Engine().Bfbuf();
    bf.zip_list_b.Append(ZipIndexEntry().Init(15299, 1));
    bf.second_list_count = 1;
    EXPECT_EQ(skipped.Run(), 1);
    EXPECT_NE(bf.result_code, kStreetUnlistedError);
  }
  // A search ZIP Code without street names (-1) ends the step with 100.
  AnalysisLine unlisted("12 OAK AVE", {}, 15213);
  EXPECT_EQ(unlisted.Run(), 2);
  EXPECT_EQ(unlisted.Engine().Bfbuf().result_code, kStreetUnlistedError);
}

int calls = 0;
std::int32_t ExpiredAtOnce() { return ++calls; }

TEST(StreetAnalysisTest, TheTimeLimitThrowsWithACallbackAndEndsTheStepWithoutOne) {
  {
    AnalysisLine withCallback("12 OAK AVE");
    calls = 0;
    withCallback.Engine().lookupContext.timeoutCheck = &ExpiredAtOnce;
    try {
      withCallback.Run();
      ADD_FAILURE() << "no exception";
    } catch (const MailProcessingTimeoutException& e) {
      EXPECT_EQ(e.First(), 0);
      EXPECT_EQ(e.Second(), 0);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(withCallback.Engine().Bfbuf().result_code, kStreetTimedOut);
    EXPECT_EQ(withCallback.Workspace().lineSearches, 0);
  }

  AnalysisLine expired("12 OAK AVE");
  expired.Engine().lookupContext.timeExpired = 1;
  EXPECT_EQ(expired.Run(), 2);
  EXPECT_EQ(expired.Engine().Bfbuf().result_code, kStreetTimedOut);
  EXPECT_EQ(expired.Workspace().lineSearches, 0);
}

TEST(StreetAnalysisTest, AcceptedMatchesWithoutCandidateZipsEndWith108) {
  // OAK of 15201 is accepted; while the BFBUF keeps the street candidates
  // to the input's ZIP Code (15203), it is passed over and gives no
  // candidate ZIP.
  AnalysisLine line("12 OAK");
  line.Engine().Afbuf().zip = 15203;
  line.Engine().Bfbuf().stop_byte = 1;
  EXPECT_EQ(line.Run(), 1);
  EXPECT_GT(line.Workspace().candidateCount, 0);
  EXPECT_EQ(line.Engine().Bfbuf().result_code, kStreetCandidatesLost);
}

TEST(StreetAnalysisTest, AStreetInNoZipCodeEndsWith103) {
  AnalysisLine line("12 ELM");
  EXPECT_EQ(line.Run(), 1);
  EXPECT_GT(line.Workspace().lineSearches, 0);
  EXPECT_EQ(line.Workspace().candidateCount, 0);
  EXPECT_EQ(line.Engine().Bfbuf().result_code, kStreetNotFound);
}

TEST(StreetAnalysisTest, AListedStreetWithoutRecordsEndsWithTheEvaluationsCode) {
  // OAK is listed in 15201 without records: its candidate is accepted, the
  // binary match finds no record and the evaluation answers 104 (not in
  // this ZIP Code); no entry gets a candidate ZIP, so that code is the
  // step's.
  AnalysisLine line("12 OAK");
  EXPECT_EQ(line.Run(), 1);
  EXPECT_GT(line.Workspace().candidateCount, 0);
  EXPECT_EQ(line.Workspace().entries[0].entryResult, kStreetOtherZip);
  EXPECT_EQ(line.Engine().Bfbuf().result_code, kStreetOtherZip);
}

TEST(StreetAnalysisTest, ThreeLetterWordsAreSearchedInThePlainPassOnlyAfterExt) {
  const struct {
    const char* row;
    const char* line;
    const char* word;
    int kind;
    bool skipped;
  } rows[] = {
      {"a kind-1 word of three letters", "12 OAK AVE", "OAK", 1, true},
      {"the same word beside EXT", "12 OAK EXT", "OAK", 1, false},
      {"a kind-1 word of four letters", "12 OAKS AVE", "OAKS", 1, false},
      {"a kind-0 word of three letters", "12 OAK AVE", "OAK", 0, false},
      {"a kind-2 word of two letters", "12 NE AVE", "NE", 2, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    AnalysisLine line(row.line);
    const int i = line.AddEntry(row.word, row.kind);
    ASSERT_GE(i, 0);
    EXPECT_EQ(SkipsInPlainPass(line.Workspace().entries[static_cast<std::size_t>(i)], line.Engine().TextTable()),
              row.skipped);
  }
}

TEST(StreetAnalysisTest, AnUndecidedExactNameAtTheLinesFirstWordEndsTheStepWith105) {
  StreetSearchResult b;
  b.record2.grade = 18;
  b.matchedLength = 2;
  EXPECT_TRUE(UndecidedResultQualifies(b, 0));
  EXPECT_FALSE(UndecidedResultQualifies(b, 2));
  b.matchedLength = 1;
  EXPECT_FALSE(UndecidedResultQualifies(b, 0));
  b.matchedLength = 2;
  b.record2.grade = 12;
  EXPECT_FALSE(UndecidedResultQualifies(b, 0));

  const struct {
    const char* row;
    const char* line;
    const char* word;
    std::vector<StartEntry> entries;
    bool ends;
  } rows[] = {
      {"the name is the line's first word (word 0)", "12 OAK", "OAK", {}, true},
      {"a plain word before the name", "12 OAK AVE", "OAK", {}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    AnalysisLine line(row.line, row.entries);
    const int i = line.AddEntry(row.word, 0);
    ASSERT_GE(i, 0);
    ZIP5& e = line.Engine();
    EXPECT_EQ(NameWordsEndStep(line.Workspace().entries[static_cast<std::size_t>(i)], e.TextTable(),
                               e.FormatAnalysis(), e.Lexicon()),
              row.ends);
  }
}

TEST(StreetAnalysisTest, ThePassesFollowTheZipStatusTheMovedZipAndTheFirstList) {
  struct Row {
    const char* row;
    void (*plan)(AFBUF&, BFBUF&);
    bool searched;
    std::int32_t searchZip;
    std::int32_t movedTo;
    std::uint8_t severalZips;
  };
  const Row rows[] = {
      {"no ZIP status: no pass over the input ZIP", [](AFBUF&, BFBUF& b) { b.kind_flag_a = 0; }, false, 15201, 0, 0},
      {"a restart searches the input ZIP all the same",
       [](AFBUF&, BFBUF& b) {
         b.kind_flag_a = 0;
         b.restart = 1;
       },
       true, 15201, 0, 0},
      {"a moved-to ZIP on file is searched after the input ZIP",
       [](AFBUF& a, BFBUF&) {
         a.zip_present = 1;
         a.alternate_zip = 15203;
       },
       true, 15203, 15203, 0},
      {"a moved-to ZIP not on file is not",
       [](AFBUF& a, BFBUF&) {
         a.zip_present = 1;
         a.alternate_zip = 15299;
       },
       true, 15201, 0, 0},
      {"the first list is searched after the input ZIP",
       [](AFBUF&, BFBUF& b) {
         b.zip_list_a.Append(ZipIndexEntry().Init(15201, 1));
         b.zip_list_a.Append(ZipIndexEntry().Init(15203, 1));
       },
       true, 15201, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.row);
    AnalysisLine line("12 OAK");
    row.plan(line.Engine().Afbuf(), line.Engine().Bfbuf());
    EXPECT_EQ(line.Run(), 1);
    EXPECT_EQ(line.Workspace().lineSearches > 0, row.searched);
    EXPECT_EQ(line.Engine().Bfbuf().match.zip, row.searchZip);
    EXPECT_EQ(line.Workspace().movedToZip, row.movedTo);
    EXPECT_EQ(line.Workspace().severalZips, row.severalZips);
  }
  // The list pass leaves out the ZIP Code the input-ZIP pass searched.
  AnalysisLine line("12 OAK");
  BFBUF& bf = line.Engine().Bfbuf();
  bf.zip_list_a.Append(ZipIndexEntry().Init(15201, 1));
  bf.zip_list_a.Append(ZipIndexEntry().Init(15203, 1));
  line.Run();
  EXPECT_EQ(bf.zip_list_a.Find(15201)->flag, 1);
  EXPECT_EQ(bf.zip_list_a.Find(15203)->flag, 0);
}

}  // namespace
