#include "addons/dirsearch/directory_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "addons/dirsearch/held_code_counts.h"
#include "addons/dirsearch/name_bytes.h"
#include "support/mail_processing_timeout.h"

namespace dse {

DirectorySearchInterfaceData::DirectorySearchInterfaceData(DirectorySearchResultList& resultList,
                                                           const DirectorySearchControl& searchControl,
                                                           DirectorySearchMatchState& state,
                                                           const DirectorySearchEarlyExit* exit, std::int32_t most,
                                                           std::uint8_t isLenient, bool)
    : results(resultList),
      matchState(state),
      earlyExit(exit),
      lenient(isLenient),
      control(searchControl),
      maximum(std::clamp<std::int32_t>(most, 0, static_cast<std::int32_t>(resultList.candidates.size()))),
      kind(searchControl.kind) {
  results.count = 0;
  if (!results.candidates.empty()) {
    results.candidates[0] = DirectorySearchCandidate{};
    results.candidates[0].scores[kScoreByte] = 255;
  }
}

}  // namespace dse

namespace {

using dse::KeySpan;

std::uint32_t LittleEndian32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

constexpr std::uint32_t kEmptySection = 0xFFFFFFFFu;

// Whether the pair should change places: the second comes first.
bool SecondComesFirst(const DirectorySearchCandidate& a, const DirectorySearchCandidate& b) {
  if (a.exact != b.exact) return b.exact != 0;
  if (a.scores[kScoreByte] != b.scores[kScoreByte]) return b.scores[kScoreByte] > a.scores[kScoreByte];
  if (a.scores[kIdealScoreByte] != b.scores[kIdealScoreByte])
    return b.scores[kIdealScoreByte] < a.scores[kIdealScoreByte];
  const bool aTransposed = a.scores[kTranspositionsByte] != 0, bTransposed = b.scores[kTranspositionsByte] != 0;
  if (aTransposed != bTransposed) return !bTransposed;
  if (aTransposed) return false;
  return b.groupNumber < a.groupNumber;
}

std::int32_t OffsetFrom(const std::uint8_t* base, const std::uint8_t* at) {
  return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(at) - reinterpret_cast<std::uintptr_t>(base));
}

}  // namespace

DirectorySearch::DirectorySearch(dse::TimeoutCallback timeout, std::uint8_t lenient, std::int32_t comparatorKind)
    : timeout_(timeout), lenient_(lenient) {
  switch (comparatorKind) {
    case dse::kComparatorPlain:
      comparator_ = std::make_unique<dse::DirectorySearchComparitor>(state_);
      break;
    case dse::kComparatorOptimized:
      comparator_ = std::make_unique<dse::DirectorySearchComparitorOptimized>(state_);
      boundedComparator_ = true;
      break;
    case dse::kComparatorWordList:
      comparator_ = std::make_unique<dse::DirectorySearchComparitorList>(state_);
      boundedComparator_ = true;
      wordListComparator_ = true;
      break;
    default:
      break;
  }
}

DirectorySearch::~DirectorySearch() = default;

std::int32_t DirectorySearch::ParseKey(dse::DirectorySearchControl& control, const std::uint8_t* key,
                                       std::int32_t length) {
  return dse::ParseSearchKey(control, key, length);
}

std::vector<std::uint8_t> DirectorySearch::AppendKeyText(const dse::DirectorySearchControl& control) {
  std::vector<std::uint8_t> text;
  const std::int32_t end = std::min<std::int32_t>(control.endSpan, static_cast<std::int32_t>(dse::kKeySpans));
  for (std::int32_t i = std::max(control.firstSpan, 0); i < end; ++i) {
    const KeySpan& span = control.spans[i];
    text.push_back(span.count > 0 ? span.codes[0] : 0);
  }
  return text;
}

void DirectorySearch::PollTimeout() const {
  if (timeout_ != nullptr && timeout_() != 0) throw MailProcessingTimeoutException(0, 0);
}

bool DirectorySearch::BeginSearch(dse::DirectorySearchControl& control, DirectorySearchResultList& results,
                                  std::int32_t maximum, const dse::DirectorySearchEarlyExit* earlyExit,
                                  bool buildWordEntries) {
  const std::int32_t first = control.firstSpan;
  const std::int32_t count = control.endSpan - first;
  if (first < 0 || count <= 0 || control.endSpan > static_cast<std::int32_t>(dse::kKeySpans)) return false;
  for (std::int32_t i = first; i < control.endSpan; ++i) {
    if (control.spans[i].codes == nullptr || control.spans[i].count == 0) return false;
  }
  state_.firstSpan = &control.spans[first];
  state_.lastSpan = state_.firstSpan + count - 1;
  state_.span = state_.firstSpan;
  keySpanCount_ = count;
  data_.emplace(results, control, state_, earlyExit, maximum, lenient_, buildWordEntries);
  directory_ = {control.directory, control.directory + control.directoryLength};
  region_ = directory_;
  cursor_ = directory_.begin;
  wordEntries_.clear();
  if (buildWordEntries) {
    ForgetPreparedKey();
    keyText_ = AppendKeyText(control);
    if (earlyExit != nullptr && control.directoryLength >= dse::kStreetListHeadBytes) BuildWordEntries();
  } else if (!PreparedFor(state_.firstSpan, count)) {
    ForgetPreparedKey();
    if (boundedComparator_) bound_.Prepare(state_.firstSpan, count);
    if (wordListComparator_) loss_.Prepare(state_.firstSpan, count);
    KeepPreparedKey(state_.firstSpan, count);
  }
  return true;
}

// The spans as the prepared key holds them: each span's count, then its
// codes. The counts delimit the spans, so two keys are held alike exactly
// when their spans hold the same codes in the same order; a count above a
// byte is held as its low byte and never matches again.
bool DirectorySearch::PreparedFor(const KeySpan* first, std::int32_t count) const {
  const std::size_t held = preparedKey_.size();
  if (held == 0) return false;
  const std::uint8_t* const key = preparedKey_.data();
  std::size_t at = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const KeySpan& span = first[i];
    if (at >= held || key[at] != span.count || held - at - 1 < span.count) return false;
    ++at;
    for (std::uint32_t c = 0; c < span.count; ++c) {
      if (key[at + c] != span.codes[c]) return false;
    }
    at += span.count;
  }
  return at == held;
}

void DirectorySearch::KeepPreparedKey(const KeySpan* first, std::int32_t count) {
  std::size_t length = 0;
  for (std::int32_t i = 0; i < count; ++i) length += 1 + first[i].count;
  preparedKey_.resize(length);
  std::uint8_t* at = preparedKey_.data();
  for (std::int32_t i = 0; i < count; ++i) {
    const KeySpan& span = first[i];
    *at++ = static_cast<std::uint8_t>(span.count);
    for (std::uint32_t c = 0; c < span.count; ++c) *at++ = span.codes[c];
  }
}

// The comparator, the bound and the loss test are no longer those of any key.
void DirectorySearch::ForgetPreparedKey() {
  preparedKey_.clear();
  comparatorPrepared_ = false;
  bound_.Clear();
  loss_.Clear();
  aligned_.Clear();
}

// The comparator for the key's spans, unless it is prepared for them
// already: each scan asks for it before it compares a name.
void DirectorySearch::PrepareComparator() {
  if (comparatorPrepared_) return;
  comparator_->Prepare(keySpanCount_);
  comparatorPrepared_ = true;
}

// Compares the name whose codes begin at the cursor, unless its length or
// its codes keep it from scoring; false when the name does not lie whole in
// its list (the scan ends).
bool DirectorySearch::CompareName(std::uint8_t length, bool groupScan) {
  const std::uint8_t* codes = cursor_;
  if (region_.end - codes < length) return false;
  state_.entryLength = length;
  if (length - keySpanCount_ <= 2 && bound_.CanScore(codes, length)) CompareCodes(codes, length, groupScan);
  cursor_ = codes + length;
  ++data_->nameCounter;
  return true;
}

// Compares the name of the codes, whose length and credits let it score,
// unless the early exit passes over it.
void DirectorySearch::CompareCodes(const std::uint8_t* codes, std::uint8_t length, bool groupScan) {
  DirectorySearchMatchState& s = state_;
  s.entryLength = length;
  std::int32_t hint = dse::kNoSkipHint;
  if (data_->earlyExit != nullptr) {
    s.text = codes;
    if (!data_->earlyExit->Check(s, hint, 0)) return;
  }
  s.span = s.firstSpan;
  s.text = codes;
  s.textLast = codes + length - 1;
  const bool open = length == keySpanCount_ ||
                    (length < keySpanCount_ && s.firstSpan[length].codes[0] == dse::kSpaceCode);
  s.entrySkips = s.keySkips = open ? 2 : 0;
  // The comparator clears the scores and counts it begins with.
  comparator_->Compare(hint);
  if (s.score > 0) Accept(codes - 1, groupScan);
}

void DirectorySearch::Accept(const std::uint8_t* lengthByte, bool groupScan) {
  DirectorySearchMatchState& s = state_;
  dse::DirectorySearchInterfaceData& d = *data_;
  DirectorySearchCandidate& pending = d.pending;
  std::int32_t score = s.score;
  if (score <= 0) return;
  std::uint8_t penalty = 0;
  if (s.span <= s.lastSpan && s.span->codes[0] != dse::kSpaceCode) {
    score -= 3;
    s.score = score;
    penalty = 1;
  }
  if (score < pending.scores[kScoreByte]) return;
  if (d.lenient == 0 && (s.edits >= 2 || (s.edits == 1 && penalty != 0))) return;
  if (s.transpositions != 0 &&
      ((s.substitutions != 0 && s.keyIndex < 8) || s.idealScore - score > 18))
    return;
  if (score == pending.scores[kScoreByte] && s.keyIndex >= pending.scores[kKeyIndexByte]) return;
  if (d.results.count >= d.maximum && d.maximum > 0 &&
      score < d.results.candidates[d.weakest].scores[kScoreByte])
    return;
  pending.nameNumber = d.nameCounter;
  pending.groupNumber = d.groupCounter;
  std::uint8_t* b = pending.scores;
  b[kScoreByte] = static_cast<std::uint8_t>(score);
  b[kIdealScoreByte] = static_cast<std::uint8_t>(s.idealScore);
  b[kKeyIndexByte] = static_cast<std::uint8_t>(s.keyIndex);
  b[kEditsByte] = static_cast<std::uint8_t>(s.edits);
  b[kPenaltyByte] = penalty;
  b[kEntryLengthByte] = static_cast<std::uint8_t>(s.entryLength);
  b[kKeySpaceByte] = static_cast<std::uint8_t>(s.keySpaceReplaced);
  b[kTranspositionsByte] = static_cast<std::uint8_t>(s.transpositions);
  b[kDigitSubstitutionsByte] = static_cast<std::uint8_t>(s.digitSubstitutions);
  b[kSpaceShiftedByte] = static_cast<std::uint8_t>(s.spaceShifted);
  if (groupScan) {
    pending.nameOffset = OffsetFrom(d.control.directory, lengthByte);
  } else {
    pending.namePointer = lengthByte;
    pending.entryPointer = entryFirst_;
  }
}

void DirectorySearch::Offer() {
  dse::DirectorySearchInterfaceData& d = *data_;
  const DirectorySearchCandidate& pending = d.pending;
  if (pending.scores[kScoreByte] == 0 || pending.scores[kKeyIndexByte] == 0 || d.maximum <= 0) return;
  std::vector<DirectorySearchCandidate>& slots = d.results.candidates;
  const auto score = [&](std::size_t i) { return slots[i].scores[kScoreByte]; };
  const auto ideal = [&](std::size_t i) { return slots[i].scores[kIdealScoreByte]; };
  const std::uint8_t own = pending.scores[kScoreByte];
  if (d.results.count < d.maximum) {
    const auto slot = static_cast<std::size_t>(d.results.count);
    slots[slot] = pending;
    if (own < score(d.weakest)) d.weakest = slot;
    ++d.results.count;
    return;
  }
  const auto most = static_cast<std::size_t>(d.maximum);
  const std::size_t w = d.weakest;
  if (own > score(w)) {
    slots[w] = pending;
    std::size_t lowest = 0;
    for (std::size_t i = 1; i < most; ++i) {
      if (score(i) < score(lowest)) lowest = i;
    }
    d.weakest = lowest;
  } else if (own == score(w)) {
    std::uint8_t smallest = ideal(w);
    for (std::size_t i = 0; i < most; ++i) {
      if (score(i) == score(w)) smallest = std::min(smallest, ideal(i));
    }
    std::size_t choice = w;
    if (ideal(w) != smallest) {
      for (std::size_t i = 0; i < most; ++i) {
        if (score(i) == score(w) && ideal(i) == smallest) {
          choice = i;
          break;
        }
      }
    }
    d.weakest = choice;
    if (pending.scores[kIdealScoreByte] < ideal(choice)) slots[choice] = pending;
  }
}

DirectorySearch::ScanEnd DirectorySearch::ScanGroup() {
  data_->nameCounter = 0;
  while (cursor_ < region_.end) {
    const std::uint8_t length = *cursor_;
    if (length == 0) {
      ++cursor_;
      return ScanEnd::kGroupDone;
    }
    if (length > dse::kLongestName) return ScanEnd::kStop;
    ++cursor_;
    if (!CompareName(length, true)) return ScanEnd::kStop;
  }
  return ScanEnd::kStop;
}

bool DirectorySearch::FindNextGroup() {
  while (cursor_ < region_.end) {
    const std::uint8_t b = *cursor_;
    if (b == 0) {
      if (stopAtZero_ != 0) return false;
    } else if (b == dse::kEndMark) {
      return false;
    } else if (b == dse::kSectionMark) {
      if (data_->kind == dse::kKindStopAtSection) return false;
    } else {
      return true;
    }
    ++cursor_;
  }
  return false;
}

// At a shared-group reference the cursor moves into the common firm names;
// resume keeps the rest of the list. False for a reference that is cut off
// or names no group.
bool DirectorySearch::EnterSharedGroup(std::span<const std::uint8_t>& resume, std::uint32_t& number) {
  if (region_.end - cursor_ < static_cast<std::ptrdiff_t>(dse::kSharedGroupReferenceBytes)) return false;
  number = static_cast<std::uint32_t>(cursor_[1] | cursor_[2] << 8);
  const std::span<const std::uint8_t> group =
      shared_ != nullptr ? shared_->SharedGroup(number) : std::span<const std::uint8_t>{};
  if (group.empty()) return false;
  resume = {cursor_ + dse::kSharedGroupReferenceBytes, region_.end};
  region_ = {group.data(), group.data() + group.size()};
  cursor_ = region_.begin;
  return true;
}

void DirectorySearch::ScanGroups(std::int32_t stopAfter, std::int32_t groupBias, bool markNameCounts,
                                 std::span<const std::uint8_t> resume) {
  dse::DirectorySearchInterfaceData& d = *data_;
  PrepareComparator();
  d.groupCounter = 0;
  std::uint32_t lastShared = 0;
  bool reuse = false;
  if (cursor_ < region_.end && *cursor_ == dse::kSharedGroupMark) {
    std::uint32_t n = 0;
    if (!EnterSharedGroup(resume, n)) return;
    lastShared = n;
  }
  for (;;) {
    PollTimeout();
    if (!reuse) d.pending.scores[kScoreByte] = 0;
    d.pending.groupNumber = d.groupCounter;
    if (!reuse && ScanGroup() == ScanEnd::kStop) return;
    d.pending.groupNumber += groupBias;
    if (markNameCounts) d.pending.nameCount = d.nameCounter;
    Offer();
    if (resume.data() != nullptr) {
      region_ = {resume.data(), resume.data() + resume.size()};
      cursor_ = region_.begin;
      resume = {};
    }
    if (!FindNextGroup()) return;
    ++d.groupCounter;
    reuse = false;
    if (*cursor_ == dse::kSharedGroupMark) {
      std::uint32_t n = 0;
      if (!EnterSharedGroup(resume, n)) return;
      reuse = n != 0 && n == lastShared;
      lastShared = n;
    } else {
      lastShared = 0;
    }
    if (stopAfter != 0 && d.groupCounter >= stopAfter) return;
  }
}

// The scan of every group of a list with no shared-group reference,
// comparing only the names whose credits sum above zero (the scan compares
// no other) and offering only their groups: the others would offer
// nothing. Each group compared is polled and numbered as the scan does.
void DirectorySearch::ScanIndexedGroups(const dse::GroupListIndex& index) {
  dse::DirectorySearchInterfaceData& d = *data_;
  d.groupCounter = 0;
  const std::span<const dse::IndexedGroup> groups = index.Groups();
  const std::size_t visited = index.VisitedGroups(stopAtZero_ != 0, d.kind == dse::kKindStopAtSection);
  const std::size_t end = visited == 0 ? 0 : groups[visited - 1].endName;
  const dse::HeldCodeCounts& counts = index.Counts();
  const std::span<const std::uint8_t* const> rows(heldRows_.data(), counts.HeldRows(bound_.HeldCodes(), heldRows_));
  PollTimeout();
  const std::uint8_t* least = counts.LeastHeld(bound_.CountedWay());
  const std::span<const dse::IndexedGroupName> names = index.Names();
  std::size_t open = groups.size();  // the group whose names are being compared
  for (std::size_t step = 0; step < end; step += dse::kNamesAStep) {
    const std::uint32_t lanes =
        dse::LaneBits(dse::HeldCodeCounts::Reached(rows, step, least)) & dse::FirstLanes(end - step);
    for (std::uint32_t reached = lanes; reached != 0; reached &= reached - 1) {
      const std::size_t n = step + static_cast<std::size_t>(std::countr_zero(reached));
      const dse::IndexedGroupName& name = names[n];
      if (name.length - keySpanCount_ > 2) continue;
      if (name.group != open) {
        if (open != groups.size()) Offer();
        PrepareComparator();
        open = name.group;
        PollTimeout();
        d.groupCounter = static_cast<std::int32_t>(open);
        d.pending.scores[kScoreByte] = 0;
        d.pending.groupNumber = d.groupCounter;
      }
      d.nameCounter = static_cast<std::int32_t>(n - groups[open].firstName);
      CompareCodes(directory_.begin + name.at + 1, name.length, true);
    }
  }
  if (open != groups.size()) Offer();
}

// The names of the street-list entry at the position, which moves past it;
// false when the entry does not lie whole in the list.
bool DirectorySearch::StreetEntryNames(const std::uint8_t*& at, std::span<const std::uint8_t>& names) const {
  const std::span<const std::uint8_t> list(directory_.begin, directory_.end);
  auto offset = static_cast<std::size_t>(at - directory_.begin);
  if (!dse::ReadStreetEntry(list, offset, shared_, names)) return false;
  at = directory_.begin + offset;
  return true;
}

bool DirectorySearch::ScanStreetEntry() {
  const std::uint8_t* next = cursor_;
  std::span<const std::uint8_t> names;
  if (!StreetEntryNames(next, names)) return false;
  data_->nameCounter = 0;
  region_ = {names.data(), names.data() + names.size()};
  cursor_ = region_.begin;
  entryFirst_ = region_.begin;
  while (cursor_ < region_.end) {
    const std::uint8_t length = *cursor_;
    if (length == 0) break;
    if (length > dse::kLongestName) return false;
    ++cursor_;
    if (!CompareName(length, false)) return false;
  }
  region_ = directory_;
  cursor_ = next;
  return true;
}

void DirectorySearch::ScanStreetList() {
  dse::DirectorySearchInterfaceData& d = *data_;
  PrepareComparator();
  d.groupCounter = 0;
  cursor_ = directory_.begin + dse::kStreetListHeadBytes;
  for (;;) {
    if (cursor_ >= directory_.end || *cursor_ == 0) return;
    PollTimeout();
    d.pending.scores[kScoreByte] = 0;
    d.pending.groupNumber = d.groupCounter;
    if (!ScanStreetEntry()) return;
    Offer();
    ++d.groupCounter;
  }
}

// The names the index marked as candidates, in the scan's order, their
// marks cleared, less those whose codes cannot score or whose first steps
// lose (the scan compares none of the first, and the second score zero),
// so that an entry left without candidates is not visited; a covering
// index's names lie whole in the list. The marked names of a step are
// weighed sixteen at once, the step's marks its lanes (one by one, from
// their codes, for a key holding codes the counts do not row).
void DirectorySearch::CollectMarkedScorableNames(const dse::StreetListIndex& index) {
  candidates_.clear();
  const bool oneByOne = bound_.Bounded() && !bound_.HeldCodesBelow64();
  const ScorableRows rows = oneByOne ? ScorableRows{} : ScorableRowsOf(index);
  const std::span<const dse::IndexedStreetName> names = index.Names();
  constexpr std::size_t kStepsAWord = dse::StreetListIndex::kMarkBits / dse::kNamesAStep;
  constexpr std::uint64_t kStepMarks = (std::uint64_t{1} << dse::kNamesAStep) - 1;
  for (std::size_t word = 0; word < index.MarkWords(); ++word) {
    const std::uint64_t bits = candidateMarks_[word];
    if (bits == 0) continue;
    candidateMarks_[word] = 0;
    for (std::size_t quarter = 0; quarter < kStepsAWord; ++quarter) {
      const auto marked = static_cast<std::uint32_t>(bits >> (quarter * dse::kNamesAStep) & kStepMarks);
      if (marked == 0) continue;
      const std::size_t step = word * dse::StreetListIndex::kMarkBits + quarter * dse::kNamesAStep;
      const std::uint32_t kept =
          oneByOne ? marked : dse::LaneBits(ScorableLanes(index, rows, step, dse::LanesOf(marked))) & marked;
      for (std::uint32_t lanes = kept; lanes != 0; lanes &= lanes - 1) {
        const std::size_t place = step + static_cast<std::size_t>(std::countr_zero(lanes));
        if (oneByOne && !MayScore(names[place])) continue;
        KeepCandidate(names[place], static_cast<std::uint32_t>(place));
      }
    }
  }
}

// Whether the name may score, weighed from its codes: whether they can and
// its first steps do not lose. A name whose codes lie outside the list
// may: they are weighed when its entry is compared.
bool DirectorySearch::MayScore(const dse::IndexedStreetName& name) const {
  if (name.codesAt == dse::kCodesOutsideList) return true;
  const std::uint8_t* codes = directory_.begin + name.codesAt;
  return !loss_.Loses(codes, name.length) && bound_.CanScore(codes, name.length);
}

// Keeps the name at the place as a candidate unless it scores zero along
// every alignment; a name whose codes lie outside the list is weighed when
// its entry is compared.
void DirectorySearch::KeepCandidate(const dse::IndexedStreetName& name, std::uint32_t place) {
  if (name.codesAt != dse::kCodesOutsideList && aligned_.Loses(directory_.begin + name.codesAt, name.length)) return;
  candidates_.push_back(place);
}

// The candidates of one entry from the k-th on: compared as the scan of
// the entry compares them; the place after the entry's last candidate.
std::size_t DirectorySearch::CompareIndexedEntry(const dse::StreetListIndex& index, std::size_t k) {
  dse::DirectorySearchInterfaceData& d = *data_;
  const std::span<const dse::IndexedStreetName> names = index.Names();
  const dse::IndexedStreetName& first = names[candidates_[k]];
  if (first.codesAt != dse::kCodesOutsideList) return CompareIndexedOwnEntry(names, k);
  const std::uint8_t* at = directory_.begin + first.entryAt;
  std::span<const std::uint8_t> entry;
  if (!StreetEntryNames(at, entry)) return candidates_.size();
  region_ = {entry.data(), entry.data() + entry.size()};
  entryFirst_ = region_.begin;
  for (; k < candidates_.size(); ++k) {
    const dse::IndexedStreetName& name = names[candidates_[k]];
    if (name.entryNumber != first.entryNumber) break;
    // Every name of the entry lies in a common street name (an entry of its
    // own names went above), so its codes are weighed here.
    const std::uint8_t* codes = region_.begin + name.nameAt + 1;
    if (region_.end - codes < name.length || !bound_.CanScore(codes, name.length) ||
        aligned_.Loses(codes, name.length))
      continue;
    d.nameCounter = name.nameNumber;
    CompareCodes(codes, name.length, false);
  }
  region_ = directory_;
  return k;
}

// The same for an entry of its own names: they lie whole in the list (the
// index read them there), from the first name's codes back by its place in
// the entry, and their codes were weighed when the candidates were chosen.
std::size_t DirectorySearch::CompareIndexedOwnEntry(std::span<const dse::IndexedStreetName> names, std::size_t k) {
  dse::DirectorySearchInterfaceData& d = *data_;
  const dse::IndexedStreetName& first = names[candidates_[k]];
  entryFirst_ = directory_.begin + first.codesAt - 1 - first.nameAt;
  for (; k < candidates_.size(); ++k) {
    const dse::IndexedStreetName& name = names[candidates_[k]];
    if (name.entryNumber != first.entryNumber) break;
    d.nameCounter = name.nameNumber;
    CompareCodes(directory_.begin + name.codesAt, name.length, false);
  }
  return k;
}

// The names a search without an early exit compares, in the scan's order:
// those no longer than the key by more than two whose codes can score (the
// codes of a name the list holds are weighed here, the others when their
// entry is compared), less those whose first steps lose. The counts of
// held codes and the names' first codes are read sixteen names a step.
void DirectorySearch::CollectScorableNames(const dse::StreetListIndex& index) {
  if (bound_.Bounded() && !bound_.HeldCodesBelow64()) {
    CollectScorableNamesOneByOne(index);
    return;
  }
  candidates_.clear();
  const ScorableRows rows = ScorableRowsOf(index);
  const std::span<const dse::IndexedStreetName> names = index.Names();
  for (std::size_t step = 0; step < names.size(); step += dse::kNamesAStep) {
    const std::uint32_t kept =
        dse::LaneBits(ScorableLanes(index, rows, step, dse::NameBytesOf(0x80))) & dse::FirstLanes(names.size() - step);
    for (std::uint32_t lanes = kept; lanes != 0; lanes &= lanes - 1) {
      const auto place = static_cast<std::uint32_t>(step + static_cast<std::size_t>(std::countr_zero(lanes)));
      KeepCandidate(names[place], place);
    }
  }
}

// The rows of the index a search weighs its names by, sixteen a step.
DirectorySearch::ScorableRows DirectorySearch::ScorableRowsOf(const dse::StreetListIndex& index) {
  const dse::HeldCodeCounts& counts = index.Counts();
  ScorableRows rows;
  rows.held = {heldRows_.data(), counts.HeldRows(bound_.HeldCodes(), heldRows_)};
  rows.least = counts.LeastHeld(bound_.CountedWay());
  rows.longest = static_cast<std::uint8_t>(std::min<std::int32_t>(keySpanCount_ + 2, UINT8_MAX));
  return rows;
}

// The lanes (bit 7 set) of the names of the step, of those marked in
// lanes, that are no longer than the key by more than two, whose first
// steps do not lose and whose codes can score (a name whose codes lie
// outside the list always can: they are weighed when its entry is
// compared). The first steps are walked before the counts are added up:
// the walk stops where no lane is left, the sum reads a row for every code
// the key holds.
dse::NameBytes DirectorySearch::ScorableLanes(const dse::StreetListIndex& index, const ScorableRows& rows,
                                              std::size_t step, dse::NameBytes lanes) const {
  lanes &= static_cast<dse::NameBytes>(dse::LoadNameBytes(index.Lengths(step)) <= rows.longest);
  if (dse::NoLaneMarked(lanes)) return lanes;
  if (loss_.Holds()) {
    // Every row is read: cheaper than clearing the ones the walk leaves.
    std::array<dse::NameBytes, dse::FirstStepsLoss::kReadCodes> first;
    for (std::size_t i = 0; i < first.size(); ++i) first[i] = dse::LoadNameBytes(index.FirstCodes(i, step));
    lanes &= ~loss_.Losing(lanes, first, dse::LoadNameBytes(index.LossLimits(step)));
    if (dse::NoLaneMarked(lanes)) return lanes;
  }
  if (!bound_.Bounded()) return lanes;
  return lanes & dse::HeldCodeCounts::Reached(rows.held, step, rows.least);
}

// The same name by name, weighing each name's codes, for a key holding
// codes the counts do not row.
void DirectorySearch::CollectScorableNamesOneByOne(const dse::StreetListIndex& index) {
  candidates_.clear();
  const std::span<const dse::IndexedStreetName> names = index.Names();
  for (std::size_t place = 0; place < names.size(); ++place) {
    const dse::IndexedStreetName& name = names[place];
    if (name.length - keySpanCount_ > 2 || !MayScore(name)) continue;
    KeepCandidate(name, static_cast<std::uint32_t>(place));
  }
}

// The scan of every entry, comparing only the names the index names as
// candidates (with an early exit, the names that may pass it; without,
// every name short enough) and whose codes can score: entries without one
// would offer nothing.
void DirectorySearch::ScanIndexedStreetList(const dse::StreetListIndex& index) {
  dse::DirectorySearchInterfaceData& d = *data_;
  // Prepared when a search first needs it, for the key the others were
  // prepared for: it too depends on nothing but the spans' codes.
  if (wordListComparator_ && !aligned_.Prepared()) aligned_.Prepare(state_.firstSpan, keySpanCount_);
  if (d.earlyExit != nullptr) {
    index.MarkCandidates(*d.earlyExit, keySpanCount_, candidateMarks_);
    CollectMarkedScorableNames(index);
  } else {
    CollectScorableNames(index);
  }
  PollTimeout();
  if (!candidates_.empty()) PrepareComparator();
  const std::span<const dse::IndexedStreetName> names = index.Names();
  for (std::size_t k = 0; k < candidates_.size();) {
    const std::uint32_t entry = names[candidates_[k]].entryNumber;
    PollTimeout();
    d.groupCounter = static_cast<std::int32_t>(entry);
    d.pending.scores[kScoreByte] = 0;
    d.pending.groupNumber = d.groupCounter;
    k = CompareIndexedEntry(index, k);
    if (static_cast<std::int64_t>(entry) != index.DamagedEntry()) Offer();
  }
}

void DirectorySearch::BuildWordEntries() {
  dse::DirectorySearchInterfaceData& d = *data_;
  const std::uint8_t* list = directory_.begin;
  const std::size_t size = static_cast<std::size_t>(directory_.end - list);
  const auto offsetOf = [&](std::size_t slot) { return LittleEndian32(list + 1 + slot * dse::kCharacterIndexEntryBytes); };
  for (std::int32_t w = 0; w + 1 < d.earlyExit->WordEndCount(); ++w) {
    dse::WordEntry& entry = wordEntries_.emplace_back();
    d.earlyExit->GetWord(w, entry.code, entry.position);
    const std::int32_t slot = dse::CharacterIndexSlot(entry.code);
    const std::uint32_t offset = slot >= 0 ? offsetOf(static_cast<std::size_t>(slot)) : kEmptySection;
    if (offset != kEmptySection) {
      const std::uint8_t* at = list + 1 + static_cast<std::size_t>(slot) * dse::kCharacterIndexEntryBytes;
      entry.sectionStart = list + std::min<std::size_t>(offset, size);
      entry.firstEntryNumber = at[4] | at[5] << 8;
      for (std::size_t next = static_cast<std::size_t>(slot) + 1; next < dse::kCharacterIndexEntries; ++next) {
        const std::uint32_t end = offsetOf(next);
        if (end != kEmptySection) {
          entry.sectionEnd = list + std::min<std::size_t>(end, size);
          break;
        }
      }
    } else {
      entry.sectionStart = list + dse::kStreetListHeadBytes;
      entry.outsideIndex = 1;
    }
  }
}

void DirectorySearch::FindWordInSection(const dse::WordEntry& word, bool wholeList) {
  dse::DirectorySearchInterfaceData& d = *data_;
  DirectorySearchCandidate& pending = d.pending;
  d.groupCounter = wholeList ? 0 : word.firstEntryNumber;
  const std::uint8_t* at = wholeList ? directory_.begin + dse::kStreetListHeadBytes : word.sectionStart;
  const auto p = static_cast<std::size_t>(word.position);
  for (;;) {
    if (!wholeList && (word.sectionEnd != nullptr ? at >= word.sectionEnd : d.groupCounter >= word.entryNumberCap))
      return;
    if (at >= directory_.end || *at == 0) return;
    pending.scores[kScoreByte] = 0;
    pending.groupNumber = d.groupCounter;
    const std::uint8_t head = *at;
    std::span<const std::uint8_t> names;
    if (!StreetEntryNames(at, names)) return;
    if (!wholeList || (head & dse::kWordSearchFlag) != 0) {
      std::size_t i = 0;
      for (std::int32_t number = 0; i < names.size(); ++number) {
        const std::uint8_t length = names[i];
        if (length == 0 || length > dse::kLongestName || names.size() - i - 1 < length) break;
        if (length == p && p <= keyText_.size() && dse::SameNameCodes(names.data() + i + 1, keyText_.data(), p)) {
          pending.nameNumber = number;
          pending.groupNumber = d.groupCounter;
          std::uint8_t* b = pending.scores;
          b[kScoreByte] = b[kIdealScoreByte] = static_cast<std::uint8_t>(6 * p);
          b[kKeyIndexByte] = b[kEntryLengthByte] = static_cast<std::uint8_t>(p);
          b[kEditsByte] = b[kPenaltyByte] = b[kKeySpaceByte] = b[kNameByte] = 0;
          pending.namePointer = names.data() + i;
          pending.entryPointer = names.data();
        }
        i += 1 + length;
      }
    }
    Offer();
    ++d.groupCounter;
  }
}

void DirectorySearch::ExactWordSearch() {
  const std::vector<dse::WordEntry>& entries = wordEntries_;
  const std::size_t n = entries.size();
  for (std::size_t taken = 0; taken < 2 && taken < n; ++taken) {
    PollTimeout();
    const dse::WordEntry& word = entries[n - 1 - taken];
    FindWordInSection(word, word.outsideIndex != 0);
  }
}

std::int32_t DirectorySearch::Search(dse::DirectorySearchControl& control, DirectorySearchResultList& results,
                                     std::int32_t maximum, std::int32_t stopAfter, std::int32_t groupBias,
                                     const dse::DirectorySearchEarlyExit* earlyExit,
                                     std::span<const std::uint8_t> resume) {
  if (comparator_ == nullptr || control.directoryLength == 0) return 1;
  if (!BeginSearch(control, results, maximum, earlyExit, false)) return 1;
  stopAtZero_ = 1;
  comparator_->wordRules = earlyExit != nullptr ? 1 : 0;
  if (stopAfter == 0) ++cursor_;
  ScanGroups(stopAfter, groupBias, true, resume);
  return 0;
}

std::int32_t DirectorySearch::SearchDirectory(dse::DirectorySearchControl& control,
                                              DirectorySearchResultList& results, std::int32_t maximum,
                                              const dse::DirectorySearchEarlyExit* earlyExit, bool streetList,
                                              bool wordSearch, bool stopAtZero, bool wordRules,
                                              const dse::StreetListIndex* index, const dse::GroupListIndex* groups) {
  const bool exactWords = streetList && wordSearch;
  if (comparator_ == nullptr && !exactWords) return 1;
  const std::span<const std::uint8_t> list = control.Directory();
  if (list.empty()) return 1;
  if (streetList ? list[0] != 0
                 : list[0] != 0 && list[0] != dse::kSectionMark && list[0] != dse::kEndMark)
    return 1;
  if (!BeginSearch(control, results, maximum, earlyExit, exactWords)) return 1;
  stopAtZero_ = stopAtZero ? 1 : 0;
  if (comparator_ != nullptr) comparator_->wordRules = wordRules ? 1 : 0;
  if (!streetList) {
    ++cursor_;
    if (groups != nullptr && bound_.HeldCodesBelow64() && groups->Covers(list)) {
      ScanIndexedGroups(*groups);
    } else {
      ScanGroups(0, 0, false, {});
    }
  } else if (list.size() > dse::kStreetListHeadBytes) {
    if (exactWords) {
      ExactWordSearch();
    } else if (index != nullptr && index->Covers(list)) {
      ScanIndexedStreetList(*index);
    } else {
      ScanStreetList();
    }
  }
  return 0;
}

bool DirectorySearch::PassGroupNamesAtCursor() {
  while (cursor_ < region_.end) {
    const std::uint8_t length = *cursor_;
    if (length == 0) {
      ++cursor_;
      return true;
    }
    if (length == dse::kEndMark || length > dse::kLongestName || region_.end - cursor_ - 1 < length) return false;
    cursor_ += 1 + length;
  }
  return false;
}

void DirectorySearch::ScanSelectedGroups(const std::uint8_t* mask, std::int32_t maskLength) {
  dse::DirectorySearchInterfaceData& d = *data_;
  PrepareComparator();
  d.groupCounter = 0;
  ++cursor_;
  for (std::int32_t i = 0; i < maskLength; ++i) {
    d.pending.groupNumber = d.groupCounter;
    d.pending.scores[kScoreByte] = 0;
    if (mask[i] != 0) {
      if (ScanGroup() == ScanEnd::kStop) return;
      Offer();
    } else if (!PassGroupNamesAtCursor()) {
      return;
    }
    if (!FindNextGroup()) return;
    ++d.groupCounter;
  }
}

std::int32_t DirectorySearch::SearchSelectedGroups(dse::DirectorySearchControl& control,
                                                   DirectorySearchResultList& results, std::int32_t maximum,
                                                   const std::uint8_t* mask, std::int32_t maskLength) {
  if (comparator_ == nullptr || control.directoryLength == 0 || (mask == nullptr && maskLength > 0)) return 1;
  if (!BeginSearch(control, results, maximum, nullptr, false)) return 1;
  ScanSelectedGroups(mask, maskLength);
  return 0;
}

std::int32_t DirectorySearch::FindPrefixName(dse::DirectorySearchControl& control,
                                             DirectorySearchResultList& results) {
  const std::int32_t first = control.firstSpan;
  const std::int32_t count = control.endSpan - first;
  if (first < 0 || count <= 0 || control.endSpan > static_cast<std::int32_t>(dse::kKeySpans) ||
      results.candidates.empty() || control.directoryLength == 0)
    return 1;
  DirectorySearchCandidate& slot = results.candidates[0];
  slot = DirectorySearchCandidate{};
  const std::uint8_t* list = control.directory;
  const std::uint8_t* end = list + control.directoryLength;
  const std::uint8_t* at = list + 1;
  for (std::int32_t number = 0; at < end; ++number) {
    const std::uint8_t length = *at;
    if (length == 0) return 1;
    if (length > dse::kLongestName) return 0;
    if (end - at - 1 < length) return 1;
    bool matches = length <= count;
    for (std::int32_t i = 0; matches && i < length; ++i) {
      const KeySpan& span = control.spans[first + i];
      matches = dse::SpanHolds(span, at[1 + i]) || dse::SpanHolds(span, dse::kUnreadableCode);
    }
    if (matches) {
      slot.nameNumber = number;
      slot.groupNumber = 0;
      slot.exact = 1;
      slot.nameOffset = static_cast<std::int32_t>(at - list);
      slot.scores[kScoreByte] = slot.scores[kIdealScoreByte] = static_cast<std::uint8_t>(6 * length);
      slot.scores[kKeyIndexByte] = slot.scores[kEntryLengthByte] = length;
      slot.scores[kKeySpaceByte] = static_cast<std::uint8_t>(state_.keySpaceReplaced);
      ++results.count;
      return 0;
    }
    at += 1 + length;
  }
  return 1;
}

void DirectorySearch::SortCandidates(std::vector<DirectorySearchCandidate*>& out, DirectorySearchResultList& results) {
  out.clear();
  const std::size_t used =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(results.count, 0)), results.candidates.size());
  for (std::size_t i = 0; i < used; ++i) {
    DirectorySearchCandidate& c = results.candidates[i];
    c.exact = c.scores[kScoreByte] == c.scores[kIdealScoreByte] ? 1 : 0;
    out.push_back(&c);
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
      if (SecondComesFirst(*out[i], *out[i + 1])) {
        std::swap(out[i], out[i + 1]);
        swapped = true;
      }
    }
  }
}
