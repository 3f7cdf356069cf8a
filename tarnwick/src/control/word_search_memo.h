#pragma once
// The answers of the word searches an engine has asked while its directory
// stays open: the format analysis's dictionary searches and the street-line
// patterns' word-table lookups. A word search reads nothing but its key,
// its switches, the room of the caller's list and the word list it names,
// and the word lists stay as they are until the directory is released or
// its name image is placed anew; so a search asked again, in the same
// inquiry or in a later one, is answered with the matches and the count
// the first one wrote, without searching the list again.
//
// One memo serves one engine (one inquiry at a time); it forgets its
// answers before its next search once the directory's lists change. A step
// that records its searches asks each one afresh, and a search that fails
// is never kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "addons/dirsearch/search_results.h"
#include "database/access/directory_search_query.h"

class DirectorySearchStep;

class WordSearchMemo {
 public:
  // The most answers kept; the next one makes room by forgetting them all.
  static constexpr std::size_t kMostAnswers = 1024;

  // Runs the word search of the query (its list given; no ZIP Codes, no
  // order, no second list) for at most capacity candidates, as
  // DirectorySearchStep::Run(query, capacity, false, false, 0, nullptr)
  // runs it: the same answer, the same count and matches in the list.
  std::int32_t Run(DirectorySearchStep& step, DirectorySearchQuery& query, std::int32_t capacity);
  // Forgets every answer.
  void Forget() { answers_.clear(); }
  std::size_t Size() const { return answers_.size(); }

 private:
  struct Answer {
    std::int32_t count = 0;
    std::vector<DirectoryMatch> matches;
  };

  static bool Keepable(const DirectorySearchStep& step, const DirectorySearchQuery& query);
  // Writes everything the search reads besides the word list's bytes into
  // probe_.
  void TakeInputs(const DirectorySearchQuery& query, std::int32_t capacity);

  std::unordered_map<std::string, Answer> answers_;
  std::string probe_;
  std::uint64_t listsSeen_ = 0;
};

// Whether the memos keep answers (on unless switched off, as the tests do
// to compare), and how many searches of the process they answered.
bool WordSearchesKept();
void KeepWordSearches(bool keep);
std::uint64_t WordSearchesHandedBack();
