#pragma once
// A query of the directory-search step: the key, the room for the
// candidates it finds and the switches of the search.

#include <cstdint>
#include <span>

#include "addons/dirsearch/search_results.h"

// A ZIP Code to search in a several-ZIP search, and whether to search it.
struct ZipSearchPair {
  std::int32_t zip = 0;
  std::int32_t flag = 0;
};

struct DirectorySearchCandidateList {
  // Room for the candidates (for kind 110 twice the capacity).
  std::span<DirectoryMatch> candidates{};
  const void* second = nullptr;
  // The names list of the ZIP Code to search; for kind 110 the ZIP Codes.
  std::span<const std::uint8_t> names{};
  std::span<const ZipSearchPair> zips{};
  // The caller's order of the candidates, kept by a snapshot of a
  // several-ZIP search (none: no order).
  std::span<const std::int32_t> order{};
  std::int32_t cleared = 0;
  std::int32_t untouched = 0;
  std::int32_t count = 0;
};

struct DirectorySearchQuery {
  const std::uint8_t* key = nullptr;
  DirectorySearchCandidateList* candidates = nullptr;
  std::int32_t keyLength = 0;
  std::int32_t kind = 0;
  std::int32_t callerValue = 0;
  std::int32_t secondSelector = 0;
  std::int32_t cleared = 0;
  std::int32_t spanCount = 0;
  std::int32_t zipCount = 0;
  std::uint8_t earlyExit = 0;
  std::uint8_t comparatorOption = 0;
  std::uint8_t earlyExitFlag = 0;
  std::int32_t optionalLimit = 0;
  std::int32_t optionalLimit2 = 0;
};
