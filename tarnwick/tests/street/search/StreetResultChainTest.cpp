// The chain of rules comparing an entry's street-search result with the
// best result so far.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "street/search/street_result_chain.h"

namespace {

// Table-driven test of CompareStreetResults, which judges a current street result against the best
// one so far. Each case begins with two identical results and a context, and its setter changes
// just the fields that the case is about. The setter's arguments are the current result, the best
// result and the context, in the order the comparison takes them. The verdict says whether the
// current result is kept beside the best, replaces it or is rejected.
struct ChainCase {
  const char* name;
  std::function<void(StreetSearchResult&, StreetSearchResult&, ResultChainContext&)> set;
  ResultVerdict verdict;
};

TEST(StreetResultChainTest, TheCurrentResultIsKeptDroppedOrTakenAsBest) {
  using V = ResultVerdict;
  // y and z: level-12 records, score 150, length 10, ZIP 15201 (the input's
  // ZIP and ZIP text).
  const std::vector<ChainCase> cases = {
      {"equal results", [](auto&, auto&, auto&) {}, V::kKeep},
      {"a higher score at an equal level", [](auto& y, auto&, auto&) { y.score = 160; }, V::kReplace},
      {"a higher score at a lower record-2 level", [](auto& y, auto&, auto&) {
         // The score alone would win, 160 to 150, but record 2 falls from level 12 to 6, so the
         // result is kept and doesn't replace the best.
         y.score = 160;
         y.record2.grade = 6;
       },
       V::kKeep},
      {"a higher score outside the input ZIP with the second flag byte", [](auto& y, auto&, auto&) {
         y.score = 160;
         y.record2.zip = 15203;
         y.flagBytes[1] = 1;
       },
       V::kReject},
      {"the same with the key-left flag", [](auto& y, auto&, auto&) {
         y.score = 160;
         y.record2.zip = 15203;
         y.flagBytes[1] = 1;
         // The one difference from the case above, where the same ZIP and flag byte led to a
         // rejection.
         y.flagWord = 4;
       },
       V::kReplace},
      {"a higher score on the best's own reference", [](auto& y, auto& z, auto&) {
         // The reference of the best's first record equals that of the current second record; this
         // rejects even the higher score.
         y.score = 160;
         y.record2.zip = 15203;
         z.reference1 = 3;
         y.reference2 = 3;
       },
       V::kReject},
      {"a higher score against a longer exact best", [](auto& y, auto& z, auto& c) {
         y.score = 160;
         c.lastLineZip = true;
         y.record1.grade = z.record1.grade = 18;
         z.matchedLength = 12;
       },
       V::kReject},
      {"more than 24 below with a smaller flag word", [](auto& y, auto& z, auto&) {
         // 85 - 60 = 25, just over the limit of 24, and the current flag word is below the best's
         // 1.
         y.score = 60;
         z.score = 85;
         z.flagWord = 1;
       },
       V::kReject},
      {"24 below", [](auto& y, auto& z, auto&) {
         // One point more gives 85 - 61 = 24, which is still inside the limit, so the smaller flag
         // word does no harm.
         y.score = 61;
         z.score = 85;
         z.flagWord = 1;
       },
       V::kKeep},
      {"weaker but ranked above, ten positions shorter, no type words", [](auto& y, auto& z, auto&) {
         y.score = 100;
         y.matchedLength = 2;
         z.matchedLength = 12;
         y.record2.grade = 18;
         z.record2.grade = 12;
       },
       V::kReject},
      {"the same with a type word", [](auto& y, auto& z, auto&) {
         y.score = 100;
         y.matchedLength = 2;
         z.matchedLength = 12;
         y.record2.grade = 18;
         y.record2.typeWords[1] = 4;
       },
       V::kKeep},
      {"weaker in the moved-to ZIP with a lower first score", [](auto& y, auto& z, auto& c) {
         y.score = 100;
         // Two positions short of the best's 10, so the ten-position case above is not what
         // rejects this one.
         y.matchedLength = 8;
         y.record2.grade = 18;
         y.record2.typeWords[0] = 1;
         y.record2.zip = 15299;
         c.movedToZip = 15299;
         z.firstScore = 5;
       },
       V::kReject},
      {"a short match against one of many candidates", [](auto& y, auto& z, auto& c) {
         y.score = 50;
         y.matchedLength = 8;
         y.record2.grade = 12;
         z.record2.grade = 18;
         c.entryCandidates = 1;
       },
       V::kReject},
      {"strict wants equal scores", [](auto& y, auto&, auto& c) {
         c.strict = true;
         y.record1.grade = 18;
         // Both main scores are still 150; the first scores differ, and that is enough for strict
         // to reject. The next case drops this line and is kept.
         y.firstScore = 1;
       },
       V::kReject},
      {"strict with an exact record and equal scores", [](auto& y, auto&, auto& c) {
         c.strict = true;
         y.record1.grade = 18;
       },
       V::kKeep},
  };
  for (const ChainCase& c : cases) {
    // Fresh objects for each case, so that no setter's changes reach the next one.
    StreetSearchResult y;
    StreetSearchResult z;
    for (StreetSearchResult* r : {&y, &z}) {
      r->score = 150;
      r->matchedLength = 10;
      r->record1.grade = r->record2.grade = 12;
      r->record1.zip = r->record2.zip = 15201;
    }
    ResultChainContext context;
    context.inputZip = context.zipText = 15201;
    c.set(y, z, context);
    EXPECT_EQ(CompareStreetResults(y, z, context), c.verdict) << c.name;
  }
}

}  // namespace
