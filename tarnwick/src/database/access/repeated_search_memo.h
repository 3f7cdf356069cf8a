#pragma once
// The answers of the several-ZIP street-name searches of one inquiry, so that
// a search asked again with the same key and switches over the same ZIP Codes
// hands back what the first one wrote without walking the street lists again.
// A search's answer depends on nothing but what its inputs name: the key, the
// search switches, the ZIP Codes and their flags, the room of the caller's
// list, and the loaded directory's street lists, which stay as they are
// while an inquiry runs. The owner forgets the answers when an inquiry starts
// and whenever the lists it searches are replaced.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "addons/dirsearch/search_results.h"
#include "database/access/directory_search_query.h"

// Everything a several-ZIP search reads besides the street lists, but
// whether it sets the indicators of its matches.
struct RepeatedSearchInputs {
  std::vector<std::uint8_t> key;
  std::vector<ZipSearchPair> zips;
  std::int32_t kind = 0;
  std::int32_t secondSelector = 0;
  std::int32_t zipCount = 0;
  std::int32_t optionalLimit = 0;
  std::int32_t optionalLimit2 = 0;
  std::int32_t capacity = 0;
  std::int32_t comparatorSetting = 0;
  std::size_t room = 0;
  std::uint8_t earlyExit = 0;
  std::uint8_t earlyExitFlag = 0;
  std::uint8_t comparatorOption = 0;
  bool optionalLimits = false;
  bool secondList = false;

  // Takes the inputs of a search of the query (its list given) in place,
  // keeping the room already held.
  void Take(const DirectorySearchQuery& query, std::int32_t searchCapacity, bool withOptionalLimits,
            std::int32_t comparator);
  bool operator==(const RepeatedSearchInputs& other) const;
};

class RepeatedSearchMemo {
 public:
  // The most answers kept for one inquiry; later searches are not kept.
  static constexpr std::size_t kMostAnswers = 64;

  // The matches a search of these inputs wrote, in the order it wrote them;
  // null when no such search was kept.
  const std::vector<DirectoryMatch>* Find(const RepeatedSearchInputs& inputs) const;
  // Keeps the matches of a finished search of these inputs.
  void Keep(const RepeatedSearchInputs& inputs, std::span<const DirectoryMatch> matches);
  // Forgets every answer, keeping the room for the next inquiry's.
  void Forget() { used_ = 0; }

 private:
  struct Answer {
    RepeatedSearchInputs inputs;
    std::vector<DirectoryMatch> matches;
  };
  std::vector<Answer> answers_;
  std::size_t used_ = 0;
};

// Whether the directory-search steps of the process keep the answers of
// repeated searches (on unless switched off, as the tests do to compare).
bool RepeatedSearchesKept();
void KeepRepeatedSearches(bool keep);
// How many searches of the process were answered from kept answers.
std::uint64_t RepeatedSearchesHandedBack();
void CountRepeatedSearchHandedBack();
