#pragma once
// The check of a stage run of the seeded sample, for the engines' test
// programs (it uses GoogleTest): every unperturbed case right, each
// perturbation at or above its floors, and no wrong ZIP+4 anywhere.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>

#include "testing/stage_cases.h"

namespace testkit {

// The shares a perturbation must reach, in per cent.
struct SampleStageFloor {
  StagePerturbation perturbation;
  double zip4, zip5, line;
};

// Prints the run's per-kind table, then checks it.
inline void ExpectSampleStageFloors(const std::map<StagePerturbation, StageTally>& tallies, std::size_t unperturbed,
                                    std::initializer_list<SampleStageFloor> floors) {
  std::fputs(StageTableText("stage cases of the seeded sample", tallies).c_str(), stdout);
  const auto none = tallies.find(StagePerturbation::None);
  ASSERT_NE(none, tallies.end());
  EXPECT_EQ(none->second.cases, unperturbed);
  EXPECT_EQ(none->second.zip4, none->second.cases);
  EXPECT_EQ(none->second.line, none->second.cases);
  for (const std::string& wrong : none->second.wrong) ADD_FAILURE() << "unperturbed: " << wrong;
  for (const SampleStageFloor& floor : floors) {
    const auto found = tallies.find(floor.perturbation);
    ASSERT_NE(found, tallies.end()) << StagePerturbationName(floor.perturbation);
    const StageTally& t = found->second;
    SCOPED_TRACE(StagePerturbationName(floor.perturbation));
    EXPECT_GE(StageShare(t.zip4, t.cases), floor.zip4);
    EXPECT_GE(StageShare(t.zip5, t.cases), floor.zip5);
    EXPECT_GE(StageShare(t.line, t.cases), floor.line);
    EXPECT_EQ(t.wrongZip4, 0u);
  }
}

}  // namespace testkit
