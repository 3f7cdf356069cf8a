#pragma once
// A written directory with two ZIP Codes on file, for the cases of the
// candidate-ZIP choice; a third ZIP Code is not on file.

#include <cstdint>

#include "testing/tarnwick_directory.h"

namespace tarnwicktest {

inline constexpr std::int32_t kCandidateOnFile = 12300;
inline constexpr std::int32_t kCandidateOnFileToo = 12310;
inline constexpr std::int32_t kCandidateNotOnFile = 55555;

inline testkit::DirectoryDescription TwoCandidateZips() {
  testkit::DirectoryDescription d;
  d.states = {{"NY", {{.name = "ALBANY", .zips = {kCandidateOnFile, kCandidateOnFileToo}}}}};
  d.zips = {{.zip = kCandidateOnFile, .cities = {{0, 0, 0, 0}}}, {.zip = kCandidateOnFileToo, .cities = {{0, 0, 0, 0}}}};
  return d;
}

}  // namespace tarnwicktest
