// The end of the binary street match: the choice among the candidates the
// walk kept in the pool, and the directional conflicts of a candidate with
// the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "database/open/word_lists.h"
#include "lookup/lookup_options.h"
#include "street/assignment/zip4_assignment.h"
#include "street/binary/process_street_binary.h"
#include "street/binary/street_pool_entries.h"

namespace {

// Outranks compares these results by size, so 49 leads 34, 33 and 17; the pair 33 and 17 is its
// one exception.
constexpr std::int32_t kSelectRoomResult = 49;
constexpr std::int32_t kSelectDefaultRoomResult = 34;
constexpr std::int32_t kSelectDefaultResult = 33;
constexpr std::int32_t kSelectRangeResult = 17;

// Compass components of the directional codes 1-8: N, S, E, W, NE, NW,
// SE, SW.
constexpr std::uint8_t kNorth = 1, kSouth = 2, kEast = 4, kWest = 8;
// Each component has its own bit, so a combined code contains its parts: NE is 1 | 4 = 5. Entry 0
// stands for no directional.
constexpr std::uint8_t kCompass[9] = {0,     kNorth,          kSouth,         kEast,          kWest,
                                      kNorth | kEast, kNorth | kWest, kSouth | kEast, kSouth | kWest};

bool IsDirectional(std::int32_t code) { return code >= 1 && code <= 8; }

// Either is none, or one's components hold the other's.
bool CompatibleDirectionals(std::int32_t a, std::int32_t b) {
  // This test also keeps the table index within 1 to 8. N (1) and NE (5) share bit 1, which is all
  // of N, so they are compatible; NE (5) and NW (9) also share only bit 1, which is neither code
  // in full, so they are not.
  if (!IsDirectional(a) || !IsDirectional(b)) return true;
  const std::uint8_t ma = kCompass[a], mb = kCompass[b];
  const std::uint8_t both = ma & mb;
  return both == ma || both == mb;
}

// r1 outranks r2: r2 is lower, except that 33 does not outrank 17.
bool Outranks(std::int32_t r1, std::int32_t r2) {
  // Results 33 and 17 therefore tie, as neither outranks the other, while 34 still outranks both.
  return r2 < r1 && !(r1 == kSelectDefaultResult && r2 == kSelectRangeResult);
}

// Settles a pair only when one result is 49 and the other is 17 or 34. On false, chosen keeps the
// caller's value.
bool DecidedByResults(std::int32_t r0, std::int32_t r1, std::int32_t& chosen) {
  if (r0 == kSelectRoomResult && (r1 == kSelectRangeResult || r1 == kSelectDefaultRoomResult)) {
    chosen = 0;
    return true;
  }
  if (r1 == kSelectRoomResult && (r0 == kSelectRangeResult || r0 == kSelectDefaultRoomResult)) {
    chosen = 1;
    return true;
  }
  return false;
}

// Records that carry their own last-line keys (wide records) and give
// other add-ons or delivery points are not taken as equal: the
// record of one urbanization is no answer for another.
bool AnswersDiffer(const StreetRecordCandidate& a, const StreetRecordCandidate& b) {
  return a.detail.addOn != b.detail.addOn || a.detail.deliveryPoint != b.detail.deliveryPoint;
}

}  // namespace

// Compares the first alternative of each input directional with the entry's two directionals and
// sets the entry's flag on a conflict. The flag is not cleared when there is none.
bool ProcessStreetBinary::MarkDirectionalConflict(StreetRecordCandidate& entry) const {
  // Without an alternative the code is 0, which IsDirectional rejects, so that side counts as not
  // given.
  const std::int32_t a = input_.postDirectionalAlternativeCount > 0 ? input_.postDirectionalAlternatives[0] : 0;
  const std::int32_t c = input_.preDirectionalAlternativeCount > 0 && input_.preDirectionalKeepOut == 0
                             ? input_.preDirectionalAlternatives[0]
                             : 0;
  const bool hasA = IsDirectional(a), hasC = IsDirectional(c);
  const std::int32_t rp = entry.primaryRange.lowNibble2;
  const std::int32_t rq = entry.primaryRange.lowNibble3;
  bool conflict = false;
  if (hasA) {
    if (IsDirectional(rq)) {
      if (CompatibleDirectionals(a, rq)) {
        conflict = hasC && IsDirectional(rp) && !CompatibleDirectionals(c, rp);
      } else if (hasC) {
        // The input's post-directional does not fit rq, so the pair is tried crosswise: c must fit
        // rq, and a must fit rp if there is one. With a = N, c = S, rp = N and rq = S, both fit
        // and there is no conflict.
        conflict = !CompatibleDirectionals(c, rq) || (IsDirectional(rp) && !CompatibleDirectionals(a, rp));
      } else {
        // With only a post-directional given, rp may still account for it; an entry without rp
        // conflicts.
        conflict = !IsDirectional(rp) || !CompatibleDirectionals(a, rp);
      }
    }
  } else if (hasC) {
    // A lone pre-directional conflicts only when rp disagrees and rq does not make up for it. An
    // entry without rp passes.
    conflict = IsDirectional(rp) && !CompatibleDirectionals(c, rp) &&
               (!IsDirectional(rq) || !CompatibleDirectionals(c, rq));
  }
  if (conflict) entry.directionalConflict = 1;
  return conflict;
}

void ProcessStreetBinary::TakePoolEntry(std::int32_t n) {
  // An index outside the pool leaves the chosen candidate as it was.
  if (n < 0 || n >= StreetCandidatePool::kCandidates) return;
  workspace_.ChosenCandidate() = pool_.candidates[static_cast<std::size_t>(n)];
}

// Ends a selection with success: status goes to 0 and the best effort is reset. The entry is
// assigned as it stands, so flags meant to travel with it must be set before this call.
void ProcessStreetBinary::ChooseEntry(std::int32_t n) {
  workspace_.status = 0;
  workspace_.BestEffortCandidate().Reset();
  TakePoolEntry(n);
}

// Returns 0 once a candidate is chosen. The rules run from the most specific to the most general
// and each returns when it decides, so their order is part of the result.
std::int32_t ProcessStreetBinary::SelectResult(std::int32_t n, const StreetRecordCandidate& bestEffort, bool stop) {
  auto& entries = pool_.candidates;
  StreetRecordCandidate& e0 = entries[0];
  e0.directionalConflict = 0;
  const bool conflicts = lookupOptions.Get(Option::kDirectionalConflicts) != 0;
  if (n <= 0) return workspace_.SetStatus(kBinaryNoCandidate);
  if (n == 1) {
    // Under this option a lone entry with settledWith105 set is not chosen; the caller's best
    // effort is stored instead.
    if (lookupOptions.Get(Option::kStreetMatchRules) != 0 && e0.settledWith105 != 0) {
      workspace_.BestEffortCandidate() = bestEffort;
      return workspace_.KeepStatus();
    }
    if (conflicts) MarkDirectionalConflict(e0);
    ChooseEntry(0);
    return 0;
  }
  // Later loops index the pool up to n, so the count is held to the pool's size.
  n = std::min<std::int32_t>(n, StreetCandidatePool::kCandidates);
  if (stop) {
    // On stop the last entry kept wins, without any comparison.
    ChooseEntry(n - 1);
    return 0;
  }
  StreetRecordCandidate& e1 = entries[1];
  // Past this point the first two grades are equal, so levelsDiffer below can only come from entry
  // 2 or later.
  if (e0.grade != e1.grade) {
    ChooseEntry(e0.grade > e1.grade ? 0 : 1);
    return 0;
  }
  if (n == 2) {
    if (conflicts) {
      MarkDirectionalConflict(e0);
      MarkDirectionalConflict(e1);
    }
    const bool default0 = e0.detail.addOn == kDefaultRecordAddon;
    const bool default1 = e1.detail.addOn == kDefaultRecordAddon;
    // A default record loses to one that is not. The copy flag of either entry is carried over,
    // and is written after ChooseEntry because that call overwrites the whole candidate.
    if (default0 != default1) {
      const std::uint8_t copy = e0.copyToSecondary != 0 || e1.copyToSecondary != 0 ? 1 : 0;
      ChooseEntry(default0 ? 1 : 0);
      workspace_.ChosenCandidate().copyToSecondary = copy;
      return 0;
    }
    if (e0.copyToSecondary == 0 && e1.copyToSecondary == 0) {
      // Stays -1 while undecided. The results are tried first, then equality of the entries, then
      // noRoom, where the entry without it wins.
      std::int32_t chosen = -1;
      if (!DecidedByResults(e0.assignmentResult, e1.assignmentResult, chosen)) {
        const bool keyedRecords = width_ == static_cast<std::size_t>(recordLayoutConstants.wideRecordWidth);
        if (e0.Equals(e1) && !(keyedRecords && AnswersDiffer(e0, e1))) {
          chosen = 0;
        } else if (e0.detail.noRoom != e1.detail.noRoom) {
          chosen = e0.detail.noRoom != 0 ? 1 : 0;
        }
      }
      if (chosen >= 0) {
        ChooseEntry(chosen);
        workspace_.ChosenCandidate().copyToSecondary = 0;
        return 0;
      }
    }
    if (lookupOptions.Get(Option::kWordSpanPenalties) != 0 &&
        (workspace_.status == 0 || workspace_.status == kBinaryNoCandidate) && workspace_.alternativeFlag == 0) {
      if (e0.recordZipListed != e1.recordZipListed) {
        ChooseEntry(e0.recordZipListed != 0 ? 0 : 1);
        return 0;
      }
      // Provisional: the steps below may still choose an entry, and ChooseEntry then sets the
      // status back to 0.
      workspace_.status = kBinaryAmbiguous;
      pool_.header.lastWord = static_cast<std::uint32_t>(n);
    }
  }
  std::int32_t agreeing = 0;
  bool levelsDiffer = false;
  for (std::int32_t k = 0; k < n; ++k) {
    StreetRecordCandidate& e = entries[static_cast<std::size_t>(k)];
    MarkDirectionalConflict(e);
    // Entry 0 counts itself, so full agreement on add-on and delivery point means agreeing equals
    // n.
    if (e.detail.addOn == e0.detail.addOn && e.detail.deliveryPoint == e0.detail.deliveryPoint) ++agreeing;
    if (e.grade != e0.grade) levelsDiffer = true;
  }
  if (agreeing == n) {
    ChooseEntry(0);
    return 0;
  }
  for (std::int32_t k = 0; k < n; ++k) {
    const StreetRecordCandidate& e = entries[static_cast<std::size_t>(k)];
    // The first entry flagged for copying ends the search. Its delivery points go to the secondary
    // candidate, and the chosen one gets only the flag and a zeroed result and grade; ChooseEntry
    // is not called, so status and best effort stay as they are.
    if (e.copyToSecondary == 0) continue;
    StreetRecordCandidate& secondary = workspace_.SecondaryCandidate();
    secondary.detail.deliveryPoint = e.detail.deliveryPoint;
    secondary.detail.roomDeliveryPoint = e.detail.roomDeliveryPoint;
    StreetRecordCandidate& chosen = workspace_.ChosenCandidate();
    chosen.copyToSecondary = 1;
    chosen.assignmentResult = 0;
    chosen.grade = 0;
    secondary.SetHeaderInfo(StreetRecordCandidate::kSlotD, std::make_shared<vqm::HeaderInfo>(e.primaryRange));
    return 0;
  }
  // Carries the best result forward. For 17, 49, 17 entry 1 beats entry 0 and then holds against
  // entry 2, so it is chosen.
  std::int32_t champion = -1;
  for (std::int32_t k = 0; k + 1 < n; ++k) {
    const std::int32_t a = champion >= 0 ? champion : k;
    const std::int32_t ra = entries[static_cast<std::size_t>(a)].assignmentResult;
    const std::int32_t rb = entries[static_cast<std::size_t>(k + 1)].assignmentResult;
    if (Outranks(ra, rb)) {
      champion = a;
    } else if (Outranks(rb, ra)) {
      // A tie with the standing champion leaves no winner: for 49, 17, 49 entry 0 leads, then
      // meets its equal, and the search is dropped.
      champion = k + 1;
    } else if (champion >= 0) {
      champion = -1;
      break;
    }
  }
  if (champion >= 0) {
    ChooseEntry(champion);
    return 0;
  }
  // Any other status already set is kept. kBinaryNoCandidate turns into ambiguous only when all
  // grades agree, and lastWord then holds the number of candidates.
  if (workspace_.status == 0 || (workspace_.status == kBinaryNoCandidate && !levelsDiffer)) {
    workspace_.status = kBinaryAmbiguous;
    pool_.header.lastWord = static_cast<std::uint32_t>(n);
  }
  workspace_.BestEffortCandidate() = bestEffort;
  return workspace_.KeepStatus();
}
