#pragma once
// The record every directory search of the engine goes through: the
// request header, the caller's room for the matches with an order vector of
// their indices, and the list of selected matches in score order. A match's
// quality is its score, its length the number of key positions it covers,
// its further count the number of names of its group; the list's own score
// is kept in the match's list score.

#include <cstdint>
#include <list>
#include <span>
#include <vector>

#include "addons/dirsearch/search_results.h"

class DirectorySearchStep;
class InputTextTable;
struct DirectorySearchZipSource;

struct IndexResultBlock {
  DirectoryMatch* entries = nullptr;
  std::int32_t* order = nullptr;
  std::int32_t argument = 0;
  std::int32_t resultCode = 0;
  std::int32_t maxMatches = 0;
  std::int32_t matchCount = 0;
};

struct LineCounters {
  LineCounters() { Clear(false); }
  // Clears the request; keeps the results pointer when asked.
  void Clear(bool keepResults);

  const std::uint8_t* text = nullptr;
  IndexResultBlock* results = nullptr;
  std::int32_t length = 0;
  std::int32_t rangeLow = 0;
  std::int32_t rangeHigh = 0;
  std::int32_t kind = 0;
  std::int32_t timeoutMark = 0;
  std::int32_t spanCount = 0;
  std::int32_t furtherWord = 0;
  std::uint8_t furtherByte = 0;
  std::uint8_t keptByte = 0;
  std::int32_t secondWord = 0;
  std::uint8_t keptByte2 = 0;
  std::uint8_t lastBytes[2]{};
};

class IndexList {
 public:
  explicit IndexList(std::int32_t n);
  IndexList(const IndexList&) = delete;
  IndexList& operator=(const IndexList&) = delete;

  // No selection, every order entry its own index.
  void ResetOrder();
  // The same for a list whose order only SortByQuality writes: only the
  // entries a sort has moved since the order was last restored are set.
  void RestoreSortedOrder();
  void SortByQuality();
  void InsertOrdered(DirectoryMatch& match);
  // The size of the selection, or -1 for a failed request or a match
  // length outside 1..32.
  std::int32_t ScoreAndOrder(bool adjust);
  // Searches the directory names for the input from position on: to the end
  // of its line when wholeGroups is 1 or more, else for at most 33
  // positions. With plainText the search runs over that text instead.
  // Answers 0 with found set to the number of matches; -1 without an
  // argument (nothing searched); else the search's failure or result code,
  // found unchanged. A position outside the table, or a key longer than the
  // search takes, is refused with 1.
  std::int32_t SearchDirectoryForSpan(std::int32_t* found, std::int32_t rangeHigh, std::int32_t rangeLow,
                                      int position, std::int32_t argument, std::int32_t wholeGroups,
                                      DirectorySearchStep& step, const InputTextTable& table,
                                      const std::uint8_t* plainText, std::int32_t plainLength,
                                      std::span<const std::uint8_t> names, const DirectorySearchZipSource* extra);

  LineCounters request;
  IndexResultBlock resultBlock;
  std::vector<DirectoryMatch> matches;
  std::vector<std::int32_t> order;
  std::list<DirectoryMatch*> selection;
  std::list<DirectoryMatch*>::iterator cursor;
  std::int32_t capacity = 0;

 private:
  std::int32_t UsedCount() const;

  // How many leading order entries a sort may have moved since the order
  // was last restored; past it, an order that only sorts write holds each
  // entry's own index.
  std::int32_t reordered_ = 0;
};
