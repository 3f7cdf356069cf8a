#pragma once
// Streets for the binary street match written by testkit::DirectoryWriter:
// records of one street name that differ only in suffix and directionals,
// each with numeric ranges; the input of a walk (house number, suffix and
// directional alternatives); and the set-up a caller of the walk makes
// (the street profile scan, the workspace's ZIP Code and street-name
// index, the threshold level). For tests, the fuzz target and the
// benchmark.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_profile_scan.h"
#include "street/binary/street_search_input.h"
#include "testing/directory_writer.h"
#include "zip4_assignment_streets.h"

namespace tarnwicktest {

// Suffix codes of the walk's streets and directional codes.
inline constexpr std::uint8_t kWalkSt = 20;
inline constexpr std::uint8_t kWalkAve = 10;
inline constexpr std::uint8_t kWalkN = 1, kWalkS = 2, kWalkE = 3, kWalkW = 4, kWalkNe = 5;
inline constexpr std::int32_t kWalkAny = 21;

// A record of the codes with one numeric range low..high (packed BCD) and
// its add-on (packed BCD, as the writer stores it).
inline testkit::StreetRecord WalkRecord(std::uint8_t suffix, std::uint8_t pre, std::uint8_t post, std::uint32_t low,
                                        std::uint32_t high, std::uint16_t addOn, std::uint8_t flags = 0) {
  testkit::StreetRecord record{.suffix = suffix, .preDirectional = pre, .postDirectional = post, .flags = flags};
  record.ranges = {{.numbers = testkit::GrossNumbers0(low, high), .addOn = addOn, .flags = 0x30}};
  return record;
}

// The ZIP Code's streets, in the order given (street-name index = place).
inline testkit::DirectoryDescription WalkDirectory(std::vector<testkit::DirectoryStreet> streets) {
  testkit::DirectoryStreetBlock block;
  block.streets = std::move(streets);
  testkit::DirectoryDescription d;
  d.zips = {{.zip = kAssignmentZip, .streets = testkit::DirectoryStreetData{.block = block}}};
  return d;
}

// The walk's input: a house number of `digits` digits (packed BCD value)
// and the suffix and directional alternatives.
inline StreetSearchInput WalkInput(std::int32_t digits, std::uint32_t value, std::vector<std::uint8_t> suffixes,
                                   std::vector<std::int32_t> pre, std::vector<std::int32_t> post) {
  StreetSearchInput input = HouseNumberInput(digits, value);
  input.suffixCodeCount = static_cast<std::int32_t>(std::min<std::size_t>(suffixes.size(), input.suffixCodes.size()));
  for (std::int32_t i = 0; i < input.suffixCodeCount; ++i)
    input.suffixCodes[static_cast<std::size_t>(i)] = suffixes[static_cast<std::size_t>(i)];
  input.preDirectionalAlternativeCount =
      static_cast<std::int32_t>(std::min<std::size_t>(pre.size(), input.preDirectionalAlternatives.size()));
  for (std::int32_t i = 0; i < input.preDirectionalAlternativeCount; ++i)
    input.preDirectionalAlternatives[static_cast<std::size_t>(i)] = pre[static_cast<std::size_t>(i)];
  input.postDirectionalAlternativeCount =
      static_cast<std::int32_t>(std::min<std::size_t>(post.size(), input.postDirectionalAlternatives.size()));
  for (std::int32_t i = 0; i < input.postDirectionalAlternativeCount; ++i)
    input.postDirectionalAlternatives[static_cast<std::size_t>(i)] = post[static_cast<std::size_t>(i)];
  return input;
}

// What the caller of the walk does before it: the lookup's workspace
// state cleared, the profile of street-name index `street` scanned into
// the input and the pool header, the workspace's ZIP Code, street-name
// index and threshold level set. Answers the profile scan's result.
inline std::int32_t PrepareWalk(ZIP5& engine, StreetSearchInput& input, std::int32_t street,
                                std::int32_t threshold = 1) {
  BinaryMatchWorkspace& workspace = engine.BinaryWorkspace();
  StreetCandidatePool& pool = engine.CandidatePool();
  pool.Clear();
  workspace.status = 0;
  workspace.resultCode = 0;
  workspace.level18Settled = 0;
  workspace.ChosenCandidate().Reset();
  workspace.ReferenceCandidate().Reset();
  workspace.ReferenceCandidate().grade = threshold;
  workspace.zip = kAssignmentZip;
  workspace.streetIndex = street;
  std::int32_t result = 0;
  StreetProfileScan scan;
  scan.Init(input, engine.Database(), pool, result);
  return scan.Run(kAssignmentZip, street);
}

}  // namespace tarnwicktest
