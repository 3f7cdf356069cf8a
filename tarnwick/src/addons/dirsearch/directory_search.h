#pragma once
// The fuzzy name lookup of the lookup engine: compares the names of a
// directory name list against a key with its comparator, keeps the best
// name of every group or street-list entry, keeps the best of those up to
// the caller's maximum and sorts them; also the prefix search and the exact
// word search of street-name lists.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "addons/dirsearch/aligned_loss.h"
#include "addons/dirsearch/comparators.h"
#include "addons/dirsearch/first_steps_loss.h"
#include "addons/dirsearch/group_list_index.h"
#include "addons/dirsearch/match_state.h"
#include "addons/dirsearch/name_bytes.h"
#include "addons/dirsearch/name_lists.h"
#include "addons/dirsearch/name_score_bound.h"
#include "addons/dirsearch/search_key.h"
#include "addons/dirsearch/search_results.h"
#include "addons/dirsearch/street_list_index.h"

namespace dse {

using TimeoutCallback = std::int32_t (*)();

inline constexpr std::int32_t kComparatorPlain = 0;
inline constexpr std::int32_t kComparatorOptimized = 1;
inline constexpr std::int32_t kComparatorWordList = 2;

// One word end of the key for the exact word search: where its index
// section of the street-name list starts and ends.
struct WordEntry {
  const std::uint8_t* sectionStart = nullptr;
  const std::uint8_t* sectionEnd = nullptr;
  std::int32_t entryNumberCap = 65535;
  std::int32_t firstEntryNumber = 0;
  std::uint8_t code = 0;
  std::int32_t position = 0;
  std::uint8_t outsideIndex = 0;
};

struct DirectorySearchInterfaceData {
  DirectorySearchInterfaceData(DirectorySearchResultList& resultList, const DirectorySearchControl& searchControl,
                               DirectorySearchMatchState& state, const DirectorySearchEarlyExit* exit,
                               std::int32_t most, std::uint8_t isLenient, bool buildWordEntries);

  DirectorySearchResultList& results;
  DirectorySearchMatchState& matchState;
  const DirectorySearchEarlyExit* earlyExit;
  std::int32_t groupCounter = 0;
  std::int32_t nameCounter = 0;
  DirectorySearchCandidate pending{};
  std::uint8_t lenient = 0;
  const DirectorySearchControl& control;
  std::int32_t maximum = 0;
  std::int32_t kind = 0;
  std::size_t weakest = 0;
};

}  // namespace dse

class DirectorySearch {
 public:
  DirectorySearch(dse::TimeoutCallback timeout, std::uint8_t lenient, std::int32_t comparatorKind);
  ~DirectorySearch();
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  // The name data that lists refer to (shared groups, common street names);
  // none until given.
  void SetSharedNames(const dse::SharedNameLists* shared) { shared_ = shared; }

  std::int32_t Search(dse::DirectorySearchControl& control, DirectorySearchResultList& results, std::int32_t maximum,
                      std::int32_t stopAfter, std::int32_t groupBias, const dse::DirectorySearchEarlyExit* earlyExit,
                      std::span<const std::uint8_t> resume);
  // A street-list search, with an early exit or without, visits only the
  // names the index (when given and it covers the list) names as
  // candidates, with the same result as a scan of every name; a group-list
  // search visits only the groups the group index (when given and it covers
  // the list) shows may score, with the same result as a scan of every
  // group.
  std::int32_t SearchDirectory(dse::DirectorySearchControl& control, DirectorySearchResultList& results,
                               std::int32_t maximum, const dse::DirectorySearchEarlyExit* earlyExit, bool streetList,
                               bool wordSearch, bool stopAtZero, bool wordRules,
                               const dse::StreetListIndex* index = nullptr,
                               const dse::GroupListIndex* groups = nullptr);
  std::int32_t SearchSelectedGroups(dse::DirectorySearchControl& control, DirectorySearchResultList& results,
                                    std::int32_t maximum, const std::uint8_t* mask, std::int32_t maskLength);
  std::int32_t FindPrefixName(dse::DirectorySearchControl& control, DirectorySearchResultList& results);
  static void SortCandidates(std::vector<DirectorySearchCandidate*>& out, DirectorySearchResultList& results);
  static std::int32_t ParseKey(dse::DirectorySearchControl& control, const std::uint8_t* key, std::int32_t length);
  static std::vector<std::uint8_t> AppendKeyText(const dse::DirectorySearchControl& control);

  const DirectorySearchMatchState& MatchState() const { return state_; }
  const dse::DirectorySearchComparitorBase* Comparator() const { return comparator_.get(); }

  const char tag[10] = "DirSearch";

 private:
  // Where the read cursor may read: the list or name data it stands in.
  struct Region {
    const std::uint8_t* begin = nullptr;
    const std::uint8_t* end = nullptr;
  };
  enum class ScanEnd { kGroupDone, kStop };

  bool BeginSearch(dse::DirectorySearchControl& control, DirectorySearchResultList& results, std::int32_t maximum,
                   const dse::DirectorySearchEarlyExit* earlyExit, bool buildWordEntries);
  // Whether the score bound and the first-steps loss test (and the
  // comparator, once a name of the key was compared) were last prepared
  // for spans holding the same codes: a search of the same key (as a
  // several-ZIP search makes for each ZIP Code) prepares them once. Each
  // depends on nothing but the spans' codes; the comparator is prepared
  // when the first name is compared, as many searches compare none.
  bool PreparedFor(const dse::KeySpan* first, std::int32_t count) const;
  void KeepPreparedKey(const dse::KeySpan* first, std::int32_t count);
  void ForgetPreparedKey();
  void PrepareComparator();
  void PollTimeout() const;
  bool CompareName(std::uint8_t length, bool groupScan);
  void CompareCodes(const std::uint8_t* codes, std::uint8_t length, bool groupScan);
  void Accept(const std::uint8_t* lengthByte, bool groupScan);
  void Offer();
  ScanEnd ScanGroup();
  bool FindNextGroup();
  void ScanGroups(std::int32_t stopAfter, std::int32_t groupBias, bool markNameCounts, std::span<const std::uint8_t> resume);
  bool EnterSharedGroup(std::span<const std::uint8_t>& resume, std::uint32_t& number);
  void ScanIndexedGroups(const dse::GroupListIndex& index);
  bool ScanStreetEntry();
  void ScanStreetList();
  void ScanIndexedStreetList(const dse::StreetListIndex& index);
  std::size_t CompareIndexedEntry(const dse::StreetListIndex& index, std::size_t k);
  std::size_t CompareIndexedOwnEntry(std::span<const dse::IndexedStreetName> names, std::size_t k);
  // What a walk over an index's rows reads for one search: the rows of the
  // key's codes, the least counts of held codes and the longest name.
  struct ScorableRows {
    std::span<const std::uint8_t* const> held;
    const std::uint8_t* least = nullptr;
    std::uint8_t longest = 0;
  };
  void CollectScorableNames(const dse::StreetListIndex& index);
  void CollectScorableNamesOneByOne(const dse::StreetListIndex& index);
  ScorableRows ScorableRowsOf(const dse::StreetListIndex& index);
  dse::NameBytes ScorableLanes(const dse::StreetListIndex& index, const ScorableRows& rows, std::size_t step,
                               dse::NameBytes lanes) const;
  void CollectMarkedScorableNames(const dse::StreetListIndex& index);
  bool MayScore(const dse::IndexedStreetName& name) const;
  void KeepCandidate(const dse::IndexedStreetName& name, std::uint32_t place);
  void ExactWordSearch();
  void BuildWordEntries();
  void FindWordInSection(const dse::WordEntry& word, bool wholeList);
  bool StreetEntryNames(const std::uint8_t*& at, std::span<const std::uint8_t>& names) const;
  void ScanSelectedGroups(const std::uint8_t* mask, std::int32_t maskLength);
  bool PassGroupNamesAtCursor();

  std::optional<dse::DirectorySearchInterfaceData> data_;
  dse::TimeoutCallback timeout_ = nullptr;
  std::uint8_t lenient_ = 0;
  std::unique_ptr<dse::DirectorySearchComparitorBase> comparator_;
  bool boundedComparator_ = false;  // the comparator the name score bound holds for
  dse::NameScoreBound bound_;
  bool wordListComparator_ = false;  // the comparator the first-steps loss test holds for
  dse::FirstStepsLoss loss_;
  dse::AlignedLoss aligned_;  // for the comparator the first-steps loss test holds for
  DirectorySearchMatchState state_{};
  std::uint8_t stopAtZero_ = 0;
  const dse::SharedNameLists* shared_ = nullptr;
  Region region_{};
  const std::uint8_t* cursor_ = nullptr;
  const std::uint8_t* entryFirst_ = nullptr;
  Region directory_{};
  std::int32_t keySpanCount_ = 0;
  std::vector<std::uint8_t> keyText_;
  std::vector<std::uint8_t> preparedKey_;  // the spans the bound and loss test were last prepared for; empty for none
  bool comparatorPrepared_ = false;        // the comparator is prepared for preparedKey_ as well
  std::vector<std::uint32_t> candidates_;  // of an indexed scan, reused
  std::vector<std::uint64_t> candidateMarks_;  // one bit a name of the indexed list, reused
  std::vector<dse::WordEntry> wordEntries_;     // of the exact word search, reused
  // The indexed list's rows of the codes the key holds, reused.
  std::array<const std::uint8_t*, dse::HeldCodeCounts::kIndexedCodes> heldRows_{};
};
