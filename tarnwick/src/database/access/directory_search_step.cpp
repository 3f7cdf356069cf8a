/*
 * Runs a query's key against one names list or the lists of several ZIP Codes and writes the
 * sorted candidates as match records into the caller's room. Run is the general path: Begin parses
 * the key, SearchOnce searches one list, and Merge folds each ZIP Code's matches into the caller's
 * list. RunRange and RunText share Begin but write through WriteAll, which sets no indicators.
 * Result lists, sort order and ZIP matches are members reused from search to search, so a step can
 * serve only one search at a time. A return of 1 means the search was refused or broke off; a
 * timeout leaves as an exception.
 */
#include "database/access/directory_search_step.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "database/access/directory_search_snapshots.h"
#include "database/access/group_list_indexes.h"
#include "database/access/street_list_indexes.h"
#include "lookup/lookup_options.h"
#include "support/mail_processing_timeout.h"

namespace {

constexpr std::int32_t kLongestKey = 256;
constexpr std::int32_t kRangeMatches = 1024;
constexpr std::int32_t kTextMatches = 32;
constexpr std::int32_t kExtensionRoom = 32;
constexpr std::uint8_t kSCode = 34;

// The name's first byte, its length byte; none when a name addressed by its
// offset does not lie whole in the list.
const std::uint8_t* NameOf(const DirectorySearchCandidate& c, std::span<const std::uint8_t> names) {
  if (c.namePointer != nullptr) return c.namePointer;
  // The characters follow the length byte, so with offset 10 and length 5 the last one is at 15
  // and the list needs 16 bytes. An offset of 0 or less counts as no name.
  if (c.nameOffset <= 0 ||
      static_cast<std::size_t>(c.nameOffset) + c.scores[kEntryLengthByte] >= names.size())
    return nullptr;
  return names.data() + c.nameOffset;
}

}  // namespace

// Reads the leading digits only, so text without any gives 0, as does text of ten characters or
// more. Nine digits lose their last four: 123456789 becomes 12345.
std::int32_t ZipOfSearchText(const std::string& text) {
  if (text.size() >= 10) return 0;
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > 99999) value /= 10000;
  return static_cast<std::int32_t>(value);
}

// With an ideal score of 24, a best score of 24 or 23 is good enough and 22 calls for the
// extension; an ideal of 20 or less never does.
bool LastWordExtensionApplies(std::int32_t score, std::int32_t idealScore) {
  return score != idealScore && idealScore > 20 && score != idealScore - 1;
}

// The state of one run. The early exit is made from the control, so the control has to be parsed
// first.
struct DirectorySearchStep::Prepared {
  dse::DirectorySearchControl control;
  // Made in place for the search that asks for it.
  std::optional<dse::DirectorySearchEarlyExit> earlyExit;
  // Takes effect only together with an early exit.
  bool wordRules = false;

  const dse::DirectorySearchEarlyExit* EarlyExit() const { return earlyExit ? &*earlyExit : nullptr; }
};

// What Merge carries from one ZIP Code to the next. Once full is set it stays set for the run, and
// new matches can then only replace weaker ones.
struct DirectorySearchStep::Accumulator {
  std::int32_t count = 0;
  bool full = false;
  std::int32_t weakestScore = 0;
  std::int32_t zip = 0;
  std::size_t weakest = 0;
  std::span<DirectoryMatch> local;
};

// Tells how the ends of the name fit the key. The status is 0 when the name's last character is
// among the codes of the last matched span, 1 when it is not or cannot be read, and 2 when that
// span begins with the unreadable code; the first-character indicator does the same for the first
// span. The control must hold at least one span, which Begin ensures.
void SetMatchIndicators(DirectoryMatch& match, const DirectorySearchCandidate& candidate,
                        const dse::DirectorySearchControl& control, const std::uint8_t* name, bool withSFlag) {
  // The limit keeps the index into the spans within the parsed key, whatever the score byte says.
  const std::int32_t matched = std::min<std::int32_t>(candidate.scores[kKeyIndexByte], control.spanCount);
  match.status = 1;
  if (matched >= 1) {
    const dse::KeySpan& span = control.spans[matched - 1];
    const std::uint8_t override = candidate.scores[kNameByte];
    if (span.codes[0] == dse::kUnreadableCode) {
      match.status = 2;
    } else if (override != 0 || name != nullptr) {
      // A nonzero name byte of the candidate stands in for the last character, so the status can
      // be settled without the name. Otherwise name[length] is the last character, as name[0] is
      // the length.
      const std::uint8_t last = override != 0 ? override : name[candidate.scores[kEntryLengthByte]];
      match.status = dse::SpanHolds(span, last) ? 0 : 1;
    }
  }
  const dse::KeySpan& first = control.spans[0];
  match.firstCharacterIndicator = 1;
  if (withSFlag) match.sFlag = 0;
  if (first.codes[0] == dse::kUnreadableCode) {
    match.firstCharacterIndicator = 2;
  } else if (name != nullptr) {
    const std::uint8_t c = name[1];
    // Only a first span of a single code can raise the S flag; the indicator then stays 1.
    if (first.count == 1) {
      if (c == first.codes[0]) {
        match.firstCharacterIndicator = 0;
      } else if (withSFlag && c == kSCode) {
        match.sFlag = 1;
      }
    } else if (dse::SpanHolds(first, c)) {
      match.firstCharacterIndicator = 0;
    }
  }
  std::int32_t wildcards = 0;
  for (std::int32_t i = 0; i < matched; ++i) {
    const dse::KeySpan& span = control.spans[i];
    // A span that holds the unreadable code among others is not counted.
    if (span.count == 1 && span.codes[0] == dse::kUnreadableCode) ++wildcards;
  }
  match.callerWords[0] = wildcards;
}

// Zeroes just the fields that SetMatchIndicators fills. A cleared status reads the same as a
// fitting one, so the caller has to know which search it asked for.
void ClearMatchIndicators(std::span<DirectoryMatch> matches) {
  for (DirectoryMatch& match : matches) match.status = match.firstCharacterIndicator = match.sFlag = match.callerWords[0] = 0;
}

// Among equal scores the first wins: 40, 35, 35 gives 1. An empty span also gives 0, so callers
// must not index with the result before they know there is a candidate.
std::size_t FindWeakestCandidate(std::span<const DirectoryMatch> candidates) {
  std::size_t weakest = 0;
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    if (candidates[i].score < candidates[weakest].score) weakest = i;
  }
  return weakest;
}

DirectorySearchStep::DirectorySearchStep(bool listComparator, StreetDataRecords* database,
                                         dse::TimeoutCallback timeout)
    : search_(std::make_unique<DirectorySearch>(timeout, 1,
                                                listComparator ? dse::kComparatorWordList : dse::kComparatorOptimized)),
      timeout_(timeout),
      database_(database) {
  if (database_ != nullptr) {
    // The function holds this step's address, so the step must not move while it is in use.
    zipNames_ = [this](std::int32_t zip) { return database_->ZipStreetData(zip); };
    databaseNames_ = true;
  }
  // The option is read once, here; a step made without a recorder stays without one.
  if (lookupOptions.Get(Option::kSearchSnapshots) != 0) snapshots_ = std::make_unique<DirectorySearchSnapshots>();
}

DirectorySearchStep::~DirectorySearchStep() = default;

void DirectorySearchStep::ResetSnapshots() {
  if (snapshots_ != nullptr) snapshots_->Reset();
}

void DirectorySearchStep::Record(const Prepared& prepared, const DirectorySearchQuery& query) const {
  if (snapshots_ == nullptr || query.candidates == nullptr) return;
  snapshots_->Add(prepared.control, query, query.candidates->order);
}

// Called between pieces of work, so a timeout may leave the caller's list with only the matches
// written so far.
void DirectorySearchStep::Poll() const {
  if (timeout_ != nullptr && timeout_() != 0) throw MailProcessingTimeoutException(0, 0);
}

bool DirectorySearchStep::Begin(DirectorySearchQuery& query, Prepared& prepared, bool optionalLimits, bool needList) {
  // Fetched again for each search unless lists were given. They are kept in a member because the
  // search is handed their address and uses it after this method returns.
  if (givenShared_ == nullptr) {
    loadedShared_ = DirectorySharedNameLists();
    search_->SetSharedNames(&loadedShared_);
  }
  // Limits that do not apply are set to 0 in the control, whatever the query holds.
  prepared.control.SetOptionalLimit(optionalLimits ? query.optionalLimit : 0);
  prepared.control.SetOptionalLimit2(optionalLimits ? query.optionalLimit2 : 0);
  if (query.candidates != nullptr) query.candidates->cleared = 0;
  query.cleared = 0;
  if (query.keyLength > kLongestKey) return false;
  if (needList && query.candidates == nullptr) return false;
  const std::int32_t spans = DirectorySearch::ParseKey(prepared.control, query.key, query.keyLength);
  // Written back even when the key is then refused for having no span.
  query.spanCount = spans;
  if (spans <= 0) return false;
  prepared.control.SetFirstSpan(0);
  prepared.control.SetEndSpan(spans);
  return true;
}

std::int32_t DirectorySearchStep::Run(DirectorySearchQuery& query, std::int32_t capacity, bool optionalLimits,
                                      bool noIndicators, std::int32_t comparatorSetting,
                                      const DirectorySearchZipSource* zipSource) {
  Prepared prepared;
  if (!Begin(query, prepared, optionalLimits, false)) return 1;
  DirectorySearchCandidateList* list = query.candidates;
  const bool severalZips = query.kind == dse::kKindSeveralZips;
  // The key has been parsed by now, so the caller gets the span count and a 0 although nothing was
  // searched.
  if (list == nullptr || (severalZips && query.zipCount <= 0)) {
    Record(prepared, query);
    return 0;
  }
  capacity = std::max(capacity, 0);
  // A several-ZIP search asked again in this inquiry writes what it wrote
  // the first time: its matches and their count. The answers are kept with
  // their indicators; a search without them gets the same matches with the
  // indicators cleared, as its own run would leave them (the indicators
  // take no part in choosing or merging the matches).
  const bool keep = severalZips && zipSource == nullptr && snapshots_ == nullptr && RepeatedSearchesKept();
  if (keep) {
    memoInputs_.Take(query, capacity, optionalLimits, comparatorSetting);
    if (const std::vector<DirectoryMatch>* kept = memo_.Find(memoInputs_)) {
      // A kept answer still honours a timeout, just as a search would.
      Poll();
      CountRepeatedSearchHandedBack();
      list->count = static_cast<std::int32_t>(kept->size());
      std::copy(kept->begin(), kept->end(), list->candidates.begin());
      if (noIndicators) ClearMatchIndicators(list->candidates.first(kept->size()));
      return 0;
    }
  }
  if (query.earlyExit != 0) {
    prepared.earlyExit.emplace(prepared.control);
    prepared.wordRules = query.earlyExitFlag != 0;
  }
  list->count = 0;
  Accumulator acc;
  // Each ZIP Code's matches go to a room of their own first, because the caller's list already
  // holds those of earlier ZIP Codes.
  if (severalZips) acc.local = ZipMatches(static_cast<std::size_t>(capacity));
  const std::int32_t searches = severalZips ? query.zipCount : 1;
  std::size_t zipAt = 0;
  for (std::int32_t n = 0; n < searches; ++n) {
    Poll();
    std::span<const std::uint8_t> names = list->names;
    // Declared outside the branch so that the view lives as long as the names taken from it.
    StreetDataView view;
    std::int32_t zip = 0;
    // zipAt runs on from round to round and passes over pairs with flag 0: with flags 1, 0, 1 and
    // a zipCount of 2, the first and third are searched. Running out of pairs, or a ZIP Code
    // without names, ends the whole run with 1; the matches merged so far stay in the list, but no
    // answer is kept.
    if (severalZips) {
      while (zipAt < list->zips.size() && list->zips[zipAt].flag == 0) ++zipAt;
      if (zipAt == list->zips.size() || !zipNames_) return 1;
      zip = list->zips[zipAt++].zip;
      view = zipNames_(zip);
      names = view.names;
      if (names.empty()) return 1;
    }
    const std::span<DirectoryMatch> out = severalZips ? std::span<DirectoryMatch>(acc.local) : list->candidates;
    std::int32_t written = 0;
    // When the answer is to be kept, the indicators are made even if the caller wants none, so
    // that it can serve both sorts of caller.
    if (SearchOnce(query, prepared, names, capacity, optionalLimits, noIndicators && !keep, comparatorSetting,
                   zipSource, out, zip, written) != 0)
      return 1;
    if (severalZips) {
      acc.count = written;
      acc.zip = zip;
      // The capacity holds for one ZIP Code and the merged list may take twice that: 32 allows 64.
      Merge(*list, acc, std::span<const DirectoryMatch>(acc.local).first(static_cast<std::size_t>(written)),
            2 * capacity);
    } else {
      list->count = written;
    }
  }
  // Reached only when each search succeeded. The matches are kept before they are cleared, since
  // both work on the caller's records and the reverse order would keep zeros.
  if (keep) {
    const std::span<DirectoryMatch> written = list->candidates.first(static_cast<std::size_t>(list->count));
    memo_.Keep(memoInputs_, written);
    if (noIndicators) ClearMatchIndicators(written);
  }
  Record(prepared, query);
  return 0;
}

// Searches one names list and writes the matches from the start of out. The written count means
// something only when the result is 0.
std::int32_t DirectorySearchStep::SearchOnce(DirectorySearchQuery& query, Prepared& prepared,
                                             std::span<const std::uint8_t> names, std::int32_t capacity,
                                             bool optionalLimits, bool noIndicators, std::int32_t comparatorSetting,
                                             const DirectorySearchZipSource* zipSource, std::span<DirectoryMatch> out,
                                             std::int32_t zip, std::int32_t& written) {
  dse::DirectorySearchControl& control = prepared.control;
  control.SetDirectory(names);
  control.SetKind(query.kind);
  control.SetRequestValue(query.secondSelector);
  DirectorySearchResultList& local = FreshResults(static_cast<std::size_t>(capacity));
  // A prefix search takes the first candidate alone, without sorting, and leaves the S flag as it
  // was.
  if (query.kind == dse::kKindPrefix) {
    if (search_->FindPrefixName(control, local) != 0) return 1;
    Poll();
    written = local.count;
    if (!out.empty() && local.count > 0) {
      const DirectorySearchCandidate& c = local.candidates[0];
      SetMatchIndicators(out[0], c, control, NameOf(c, names), false);
      out[0].directoryNumber = zip;
      out[0].Assign(c);
    }
    return 0;
  }
  // A ZIP Code's own street list over the loaded directory's shared names
  // is searched through the list's kept index.
  const bool indexed = zip != 0 && databaseNames_ && optionalLimits && givenShared_ == nullptr;
  // The kept index belongs to the loaded directory, so it is used only when both the street names
  // and the shared names come from there. It needs the optional limits while the group index needs
  // their absence, so at most one of the two is passed.
  const dse::StreetListIndex* index = indexed ? StreetListIndexOf(zip, names, loadedShared_) : nullptr;
  // A word list or the dictionary of the loaded directory is searched
  // through its kept group index.
  const dse::GroupListIndex* groups = optionalLimits ? nullptr : GroupListIndexOf(names);
  search_->SearchDirectory(control, local, capacity, prepared.EarlyExit(), optionalLimits,
                           query.comparatorOption != 0, comparatorSetting != 0,
                           prepared.earlyExit.has_value() && prepared.wordRules, index, groups);
  Poll();
  // The order points into the result list, so that list must stay in place until the matches are
  // written.
  std::vector<DirectorySearchCandidate*>& order = order_;
  DirectorySearch::SortCandidates(order, local);
  if (zipSource != nullptr) ExtendLastWord(prepared, local, names, *zipSource, order);
  written = static_cast<std::int32_t>(std::min(order.size(), out.size()));
  for (std::size_t i = 0; i < static_cast<std::size_t>(written); ++i) {
    const DirectorySearchCandidate& c = *order[i];
    DirectoryMatch& match = out[i];
    if (noIndicators) {
      ClearMatchIndicators(std::span<DirectoryMatch>(&match, 1));
    } else {
      SetMatchIndicators(match, c, control, NameOf(c, names), true);
    }
    // After merging, this number is what tells which ZIP Code a match came from.
    if (query.kind == dse::kKindSeveralZips) match.directoryNumber = zip;
    match.Assign(c);
  }
  return 0;
}

// When the best candidate falls short, looks for a longer street name that ends with the key's
// last word and adds the one agreeing furthest back from the end. For the key OAK HILL, the name
// WHITE OAK HILL agrees in 8 codes and gets a score of 47 against an ideal of 48. At most one
// candidate is added, and the order is then sorted again.
void DirectorySearchStep::ExtendLastWord(const Prepared& prepared, DirectorySearchResultList& local,
                                         std::span<const std::uint8_t> names,
                                         const DirectorySearchZipSource& zipSource,
                                         std::vector<DirectorySearchCandidate*>& order) const {
  if (zipSource.zipText.empty() || order.empty() || !zipSource.streetNames) return;
  const DirectorySearchCandidate& best = *order[0];
  const std::int32_t score = best.scores[kScoreByte], ideal = best.scores[kIdealScoreByte];
  if (!LastWordExtensionApplies(score, ideal)) return;
  const dse::DirectorySearchControl& control = prepared.control;
  std::int32_t keyLength = 0;
  // Codes are counted, not spans: a span with three codes adds three.
  for (std::int32_t i = 0; i < control.spanCount; ++i) keyLength += static_cast<std::int32_t>(control.spans[i].count);
  const std::uint8_t* key = control.keyCodes;
  // Steps back to just after the last space. A key that ends with a space has an empty last word,
  // and then no street is accepted.
  std::int32_t wordStart = keyLength;
  while (wordStart > 0 && key[wordStart - 1] != dse::kSpaceCode) --wordStart;
  const std::int32_t wordLength = keyLength - wordStart;
  const std::vector<StreetNameValue> candidates = zipSource.streetNames(ZipOfSearchText(zipSource.zipText), zipSource.streetKey);
  const StreetNameValue* winner = nullptr;
  std::int32_t bestCount = 0;
  for (const StreetNameValue& street : candidates) {
    const auto length = static_cast<std::int32_t>(street.name.size());
    // A name longer than the key is also longer than its last word, which keeps the comparison
    // from the name's end inside the name.
    if (length <= keyLength || wordLength == 0) continue;
    if (!std::equal(key + wordStart, key + keyLength, street.name.end() - wordLength)) continue;
    std::int32_t count = wordLength;
    for (std::int32_t k = wordStart - 1, t = length - wordLength - 1; k >= 0 && t >= 0 && key[k] == street.name[static_cast<std::size_t>(t)]; --k, --t)
      ++count;
    // Of streets that agree equally far, the first listed wins.
    if (count > bestCount) {
      bestCount = count;
      winner = &street;
    }
  }
  const auto used = static_cast<std::size_t>(local.count);
  // Needs a free place in the list and fewer than 32 candidates held.
  if (winner == nullptr || local.count >= kExtensionRoom || used >= local.candidates.size()) return;
  // Starts as a copy of the last candidate held, so the fields not set below carry that
  // candidate's values.
  DirectorySearchCandidate added = used > 0 ? local.candidates[used - 1] : DirectorySearchCandidate{};
  added.nameOffset = winner->offset + 1;
  // The name is read for the indicators only when it lies whole in the list.
  const bool inList = winner->offset >= 0 &&
                      static_cast<std::size_t>(winner->offset) + 1 + winner->name.size() < names.size();
  added.namePointer = inList ? names.data() + winner->offset + 1 : nullptr;
  added.groupNumber = winner->value;
  added.scores[kScoreByte] = static_cast<std::uint8_t>(6 * bestCount - 1);
  added.scores[kIdealScoreByte] = static_cast<std::uint8_t>(6 * bestCount);
  added.scores[kKeyIndexByte] = static_cast<std::uint8_t>(bestCount);
  added.scores[kEntryLengthByte] = static_cast<std::uint8_t>(winner->name.size());
  local.candidates[used] = added;
  ++local.count;
  DirectorySearch::SortCandidates(order, local);
}

// Fills the list up to the limit, then lets stronger matches replace the weakest held. With 50,
// 30, 40 held, a fresh 45 replaces the 30; the weakest is then 40, so a fresh 35 ends the loop.
// Replacements go in place, so the list does not come out sorted by score.
void DirectorySearchStep::Merge(DirectorySearchCandidateList& list, Accumulator& acc,
                                std::span<const DirectoryMatch> fresh, std::int32_t limit) const {
  if (fresh.empty() || list.candidates.empty() || list.second == nullptr) return;
  // The limit never goes beyond the caller's room.
  limit = std::min<std::int32_t>(limit, static_cast<std::int32_t>(list.candidates.size()));
  std::size_t next = 0;
  if (!acc.full) {
    while (next < fresh.size() && list.count < limit) {
      Poll();
      list.candidates[static_cast<std::size_t>(list.count++)] = fresh[next++];
    }
    if (list.count < limit) return;
    // Matches left over from the filling go on to compete below.
    acc.full = true;
  }
  list.count = limit;
  const std::span<DirectoryMatch> held = list.candidates.first(static_cast<std::size_t>(limit));
  acc.weakest = FindWeakestCandidate(held);
  for (; next < fresh.size(); ++next) {
    Poll();
    // Stopping here relies on the fresh matches coming in falling order of score. An equal score
    // does not displace a held match.
    if (fresh[next].score <= held[acc.weakest].score) break;
    held[acc.weakest] = fresh[next];
    acc.weakest = FindWeakestCandidate(held);
  }
  acc.weakestScore = held[acc.weakest].score;
}

// Keeps one list for each capacity asked for and hands it out again. The size must fit exactly,
// because it also serves as the list's room. Only the count is reset, so old candidates remain
// behind it and must not be read.
DirectorySearchResultList& DirectorySearchStep::FreshResults(std::size_t capacity) {
  const auto room = std::find_if(results_.begin(), results_.end(), [&](const DirectorySearchResultList& list) {
    return list.candidates.size() == capacity;
  });
  DirectorySearchResultList& results = room != results_.end() ? *room : results_.emplace_back(capacity);
  results.count = 0;
  return results;
}

// The room grows but does not shrink, and still holds earlier matches; only as many as a search
// reports written are valid.
std::span<DirectoryMatch> DirectorySearchStep::ZipMatches(std::size_t capacity) {
  if (zipMatches_.size() < capacity) zipMatches_.resize(capacity);
  return std::span<DirectoryMatch>(zipMatches_).first(capacity);
}

// Writes as many sorted candidates as the caller has room for and sets the count to that number,
// not to the number found.
void DirectorySearchStep::WriteAll(DirectorySearchCandidateList& list, DirectorySearchResultList& local) {
  std::vector<DirectorySearchCandidate*>& order = order_;
  DirectorySearch::SortCandidates(order, local);
  const std::size_t count = std::min(order.size(), list.candidates.size());
  list.count = static_cast<std::int32_t>(count);
  for (std::size_t i = 0; i < count; ++i) list.candidates[i].Assign(*order[i]);
}

std::int32_t DirectorySearchStep::RunRange(DirectorySearchQuery& query, std::int32_t maximum, std::int32_t stopAfter,
                                           std::int32_t groupBias, std::span<const std::uint8_t> resume) {
  Prepared prepared;
  if (!Begin(query, prepared, false, true)) return 1;
  // Changes the caller's query: a range search works with an early exit whatever was asked.
  query.earlyExit = 1;
  prepared.earlyExit.emplace(prepared.control);
  DirectorySearchCandidateList& list = *query.candidates;
  list.count = 0;
  prepared.control.SetDirectory(list.names);
  prepared.control.SetKind(query.kind);
  prepared.control.SetRequestValue(query.secondSelector);
  DirectorySearchResultList& local = FreshResults(kRangeMatches);
  // A maximum of 5000 is cut to 1024, the room of the local list.
  search_->Search(prepared.control, local, std::min(maximum, kRangeMatches), stopAfter, groupBias,
                  prepared.EarlyExit(), resume);
  prepared.earlyExit.reset();
  WriteAll(list, local);
  Record(prepared, query);
  return 0;
}

std::int32_t DirectorySearchStep::RunText(DirectorySearchQuery& query, const std::uint8_t* mask,
                                          std::int32_t maskLength, std::int32_t) {
  Prepared prepared;
  if (!Begin(query, prepared, false, true)) return 1;
  DirectorySearchCandidateList& list = *query.candidates;
  list.count = 0;
  prepared.control.SetDirectory(list.names);
  prepared.control.SetKind(query.kind);
  prepared.control.SetRequestValue(query.secondSelector);
  DirectorySearchResultList& local = FreshResults(kTextMatches);
  // Without a mask the length is passed as 0, whatever the caller gave.
  search_->SearchSelectedGroups(prepared.control, local, kTextMatches, mask, mask == nullptr ? 0 : maskLength);
  WriteAll(list, local);
  Record(prepared, query);
  return 0;
}
