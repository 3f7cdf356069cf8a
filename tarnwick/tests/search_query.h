#pragma once
// A directory-search query of a key, given in reading order and stored as
// the directory stores names, with the candidate list it fills.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/access/directory_search_step.h"
#include "testing/tarnwick_name_lists.h"

namespace tarnwicktest {

struct SearchQuery {
  std::vector<DirectoryMatch> entries;
  std::vector<std::uint8_t> key;
  DirectorySearchCandidateList list;
  DirectorySearchQuery query;
  int marker = 0;

  explicit SearchQuery(const std::string& text, std::size_t capacity = 8)
      : entries(capacity), key(testkit::TarnwickReversedCodes(text)) {
    list.candidates = entries;
    list.second = &marker;
    query.key = key.data();
    query.keyLength = static_cast<std::int32_t>(key.size());
    query.candidates = &list;
  }
  SearchQuery(const SearchQuery&) = delete;
  SearchQuery& operator=(const SearchQuery&) = delete;
};

}  // namespace tarnwicktest
