#pragma once
// The engine's directory-search step: prepares a search control from a
// query's key, runs the directory search, orders the matches, derives the
// per-candidate indicators, may rescue a key whose last word ends a longer
// street name, and for kind 110 searches several ZIP Codes keeping the best
// candidates of all. The processing time limit reaches the directory search
// here: a callback that answers non-zero ends the run with
// MailProcessingTimeoutException.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "addons/dirsearch/directory_search.h"
#include "database/access/directory_search_query.h"
#include "database/access/repeated_search_memo.h"
#include "database/access/street_data_records.h"

// The loaded directory's common firm names and common street names, as the
// name lists refer to them.
dse::SharedNameLists DirectorySharedNameLists();

// Whether the best match (its score and ideal score) asks for the last-word
// extension; and the ZIP Code of a ZIP text (five or nine digits; 0 for ten
// characters or more).
bool LastWordExtensionApplies(std::int32_t score, std::int32_t idealScore);
std::int32_t ZipOfSearchText(const std::string& text);

// A street name of a ZIP Code's street data for the last-word extension:
// its codes, the offset of its first byte in the ZIP Code's names list and
// its record value.
struct StreetNameValue {
  std::vector<std::uint8_t> name;
  std::int32_t offset = 0;
  std::int32_t value = 0;
};

// What the extension reads of the input: its ZIP text, its street key and
// the street names of a ZIP Code for that key.
struct DirectorySearchZipSource {
  std::string zipText;
  std::int32_t streetKey = 0;
  std::function<std::vector<StreetNameValue>(std::int32_t zip, std::int32_t streetKey)> streetNames;
};

class DirectorySearchSnapshots;

// The option position that makes the step record its searches.

class DirectorySearchStep {
 public:
  // Records its searches (a snapshot store) when option kSearchSnapshots is on.
  DirectorySearchStep(bool listComparator, StreetDataRecords* database, dse::TimeoutCallback timeout);
  ~DirectorySearchStep();
  DirectorySearchStep(const DirectorySearchStep&) = delete;
  DirectorySearchStep& operator=(const DirectorySearchStep&) = delete;

  std::int32_t Run(DirectorySearchQuery& query, std::int32_t capacity, bool optionalLimits, bool noIndicators,
                   std::int32_t comparatorSetting, const DirectorySearchZipSource* zipSource);
  std::int32_t RunRange(DirectorySearchQuery& query, std::int32_t maximum, std::int32_t stopAfter,
                        std::int32_t groupBias, std::span<const std::uint8_t> resume);
  std::int32_t RunText(DirectorySearchQuery& query, const std::uint8_t* mask, std::int32_t maskLength,
                       std::int32_t ignored);
  // Empties the snapshot store when the step records searches.
  void ResetSnapshots();
  // Forgets the answers of the several-ZIP searches asked so far; called
  // when an inquiry starts.
  void ForgetRepeatedSearches() { memo_.Forget(); }
  // The snapshots of the searches since the last reset; none when the step
  // does not record searches.
  const DirectorySearchSnapshots* Snapshots() const { return snapshots_.get(); }

  DirectorySearch& Search() { return *search_; }
  // Where a several-ZIP search takes each ZIP Code's names list; the
  // database's street data unless replaced.
  void SetZipNames(std::function<StreetDataView(std::int32_t)> zipNames) {
    zipNames_ = std::move(zipNames);
    databaseNames_ = false;
    memo_.Forget();
  }
  // The name data that lists refer to; the loaded directory's, taken anew
  // at each run, unless given here.
  void SetSharedNames(const dse::SharedNameLists* shared) {
    givenShared_ = shared;
    search_->SetSharedNames(shared);
    memo_.Forget();
  }

 private:
  struct Accumulator;
  struct Prepared;

  bool Begin(DirectorySearchQuery& query, Prepared& prepared, bool optionalLimits, bool needList);
  void Poll() const;
  std::int32_t SearchOnce(DirectorySearchQuery& query, Prepared& prepared, std::span<const std::uint8_t> names,
                          std::int32_t capacity, bool optionalLimits, bool noIndicators,
                          std::int32_t comparatorSetting, const DirectorySearchZipSource* zipSource, std::span<DirectoryMatch> out,
                          std::int32_t zip, std::int32_t& written);
  void ExtendLastWord(const Prepared& prepared, DirectorySearchResultList& local,
                      std::span<const std::uint8_t> names, const DirectorySearchZipSource& zipSource,
                      std::vector<DirectorySearchCandidate*>& order) const;
  void Merge(DirectorySearchCandidateList& list, Accumulator& acc, std::span<const DirectoryMatch> fresh,
             std::int32_t limit) const;
  // The step's result list with room for capacity candidates and none
  // kept: one list for each room asked, kept from search to search. A
  // search sets its first candidate afresh when it begins and reads no
  // candidate it has not written since (the kept ones up to the count), so
  // what an earlier search left in the room is not cleared.
  DirectorySearchResultList& FreshResults(std::size_t capacity);
  // Room for a several-ZIP search's matches of one ZIP Code. A search
  // writes every member it sets of each match it hands on, and no member
  // of this room is set anywhere else: the room is never cleared.
  std::span<DirectoryMatch> ZipMatches(std::size_t capacity);
  void WriteAll(DirectorySearchCandidateList& list, DirectorySearchResultList& local);
  void Record(const Prepared& prepared, const DirectorySearchQuery& query) const;

  std::unique_ptr<DirectorySearch> search_;
  dse::TimeoutCallback timeout_ = nullptr;
  StreetDataRecords* database_ = nullptr;
  std::function<StreetDataView(std::int32_t)> zipNames_;
  bool databaseNames_ = false;  // zipNames_ reads the loaded directory's lists
  dse::SharedNameLists loadedShared_;
  const dse::SharedNameLists* givenShared_ = nullptr;
  std::unique_ptr<DirectorySearchSnapshots> snapshots_;
  // Kept from search to search, so that a search takes no new room: the
  // candidates of one search, their order, and a several-ZIP search's
  // matches of one ZIP Code.
  std::deque<DirectorySearchResultList> results_;
  std::vector<DirectorySearchCandidate*> order_;
  std::vector<DirectoryMatch> zipMatches_;
  // The answers of this inquiry's several-ZIP searches, and the inputs of
  // the search being asked.
  RepeatedSearchMemo memo_;
  RepeatedSearchInputs memoInputs_;
};

// The indicators of a match against the key spans: last and first
// character (0 equal, 1 different, 2 wildcard), the S flag and the count of
// matched spans that are the wildcard alone.
void SetMatchIndicators(DirectoryMatch& match, const DirectorySearchCandidate& candidate,
                        const dse::DirectorySearchControl& control, const std::uint8_t* name, bool withSFlag);
// The indicators of the matches cleared, as a search without indicators
// leaves them.
void ClearMatchIndicators(std::span<DirectoryMatch> matches);
// The index of the candidate with the lowest score, the first of equal ones.
std::size_t FindWeakestCandidate(std::span<const DirectoryMatch> candidates);
