// Two engines re-checking and storing their first-pass street entries at
// the same time: each stores its own entry, never the other engine's.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "street/candidates/street_match_workspace.h"
#include "street_analysis_fixture.h"

namespace {

using tarnwicktest::AnalysisDirectory;
using tarnwicktest::StreetStartEngine;
using tarnwicktest::WrittenStreetData;

constexpr int kRounds = 200;

struct RecheckingEngine {
  explicit RecheckingEngine(std::int32_t zip) : line({"PITTSBURGH PA 15201", "12 PARK AVE"}, 1, {}), zip(zip) {
    ZIP5& e = *line.engine;
    e.Bfbuf().match.zip = 15201;
    e.Afbuf().zip = 15201;
    e.Afbuf().zip_present = 1;
    e.currentResult = &result;
    StreetNameCandidate& chosen = e.StreetWorkspace().chosen;
    chosen.zip = zip;
    chosen.addOn = zip % 100;
    chosen.record.grade = 18;
    chosen.record.zip = zip;
    vqm::LookupData data;
    data.recheck = {1, 1};
    e.PointSecondPassEntry(data);
  }
  // Runs the step again and again; counts the rounds that stored another
  // ZIP Code than this engine's own entry.
  void Rounds(std::atomic<int>& wrong) {
    ZIP5& e = *line.engine;
    const WordGroup& g = e.TextTable().groups[1];
    for (int round = 0; round < kRounds; ++round) {
      e.Bfbuf().match.zip = 0;
      const int answer = e.street_analysis(g.words[0].first);
      if (answer != 0 || e.Bfbuf().match.zip != zip || e.Bfbuf().match.addon != zip % 100) ++wrong;
    }
  }

  StreetStartEngine line;
  LookupResult result{LookupOptions{}};
  std::int32_t zip;
};

TEST(StreetAnalysisThreadsTest, TwoEnginesEachStoreTheirOwnFirstPassEntry) {
  WrittenStreetData data(AnalysisDirectory(), false);
  RecheckingEngine first(15201);
  RecheckingEngine second(15203);
  std::atomic<int> wrong{0};
  std::thread a([&] { first.Rounds(wrong); });
  std::thread b([&] { second.Rounds(wrong); });
  a.join();
  b.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(first.line.engine->secondPassEntry, &first.line.engine->StreetWorkspace().chosen);
  EXPECT_EQ(second.line.engine->secondPassEntry, &second.line.engine->StreetWorkspace().chosen);
}

}  // namespace
