// The best street-name entry of a pass, and whether it replaces the entry
// chosen so far.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "street/candidates/street_match_workspace.h"

namespace {

// Picks the leading street-name entry of a pass and decides whether it displaces the entry held in
// chosen. ChooseBestEntry sweeps the entries once against a running leader, using level, record
// rank, scores and start, and gives no answer when the leader is tied. A second sweep may then
// pass the choice to an entry the first one skipped. It changes nothing in the workspace.
// AcceptChosenEntry does: it weighs one entry against chosen by rank, score and ZIP, and on
// success copies it there.
constexpr std::int32_t kBestLevelTwelve = 12;
constexpr std::int32_t kBestStrongMargin = 30;
constexpr int kBestSuffixCode = 0;
constexpr int kBestCityWordCode = 7;
constexpr int kBestValueSelector = 6;
constexpr std::size_t kBestKeyLength = 5;
// The match detail's bytes the choice reads.
constexpr std::size_t kWordOrderByte = 0;
constexpr std::size_t kKeptByte = 1;
constexpr std::size_t kAlternateByte = 2;

bool BestOption(Option position) { return lookupOptions.Get(position) != 0; }
std::int32_t BestLevel(const StreetNameCandidate& e) { return e.record.grade; }
bool HitScoresEqual(const StreetNameCandidate& e) { return e.hitScore == e.hitSecondScore; }
std::uint8_t DetailByte(const StreetNameCandidate& e, std::size_t n) { return e.detail.flags[n]; }
std::int32_t TypeWord(const StreetNameCandidate& e) { return e.record.typeWords[0]; }
bool IsFirstWord(const StreetNameCandidate& e) { return e.wordIndex == 0; }
// Positions run against the reading order; "before" compares the numbers.
bool StartsBefore(const StreetNameCandidate& a, const StreetNameCandidate& b) { return a.start < b.start; }
bool StartsAfter(const StreetNameCandidate& a, const StreetNameCandidate& b) { return a.start > b.start; }

bool ExactWithLevelByte(const StreetNameCandidate& e) {
  return BestLevel(e) == kTopMatchLevel && e.record.levelByte != 0;
}

// The first five characters of the two records' key texts agree.
bool KeysAgree(const StreetNameCandidate& a, const StreetNameCandidate& b) {
  // All five bytes are compared, even past a terminating zero, so both key texts must hold at
  // least five.
  return std::memcmp(a.record.primaryRange.code.code, b.record.primaryRange.code.code, kBestKeyLength) == 0;
}

}  // namespace

// Index is written only on success. It keeps the caller's value when nothing is filled, no entry
// has a level above 0, or a tie remains.
bool StreetMatchWorkspace::ChooseBestEntry(std::int32_t& index, const AFBUF& afbuf,
                                           const LexiconEntryList& lexicon) const {
  if (filledEntries == 0) return false;
  const int n = std::min(entryCount, kEntries);
  const bool secondary = afbuf.secondary_present != 0;
  int best = -1;
  int ties = 0;
  for (int i = 0; i < n; ++i) {
    const StreetNameCandidate& e = entries[static_cast<std::size_t>(i)];
    if (BestLevel(e) <= 0) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const StreetNameCandidate& b = entries[static_cast<std::size_t>(best)];
    // An entry with main false never reaches the rank comparison; it can lead only through the
    // narrow exceptions below.
    bool main = true;
    // A shorter match is held back under this option: length 4 against a leader of 6 goes on only
    // if it alone is exact with a level byte.
    if (BestOption(Option::kStreetMatchRules) && e.matchedLength < b.matchedLength) {
      main = ExactWithLevelByte(e) && !ExactWithLevelByte(b);
    }
    if (!main) {
      if (BestOption(Option::kWideningRules) && n == 2) {
        main = (e.candidateScore > b.candidateScore && BestLevel(e) >= kBestLevelTwelve && TypeWord(e) == 1 &&
                TypeWord(b) == 27 && StartsAfter(e, b)) ||
               (StartsAfter(e, b) && BestLevel(e) == 6 && IsFirstWord(b) && !IsFirstWord(e) &&
                BestLevel(b) >= kBestLevelTwelve && TypeWord(e) != 0);
      } else if (n == 4) {
        main = StartsAfter(e, b) && BestLevel(e) > BestLevel(b) && TypeWord(e) != 0;
      }
    }
    if (!main) {
      // A leader with an extra word and unequal hit scores yields to an entry whose hit scores
      // agree, given hit flag 4 or a top level only the newcomer has.
      if (!HitScoresEqual(b) && b.extraWord != 0 && HitScoresEqual(e)) {
        if ((b.hitFlags & 4) != 0 || (BestLevel(e) == kTopMatchLevel && BestLevel(b) != kTopMatchLevel)) best = i;
      } else if (BestLevel(b) != kTopMatchLevel && DetailByte(e, kKeptByte) != 0 && DetailByte(b, kKeptByte) == 0 &&
                 !HitScoresEqual(b) && HitScoresEqual(e)) {
        best = i;
      }
      continue;
    }
    const bool sameLevel = BestLevel(e) == BestLevel(b);
    // Leaving here also keeps the entry out of the tie count.
    if (StartsBefore(e, b) && sameLevel && e.candidateScore < b.candidateScore && TypeWord(b) != 0 &&
        TypeWord(e) == 0) {
      continue;
    }
    bool p = e.record.IsAfter(b.record) ||
             (e.record.IsEqual(b.record) && e.MatchScore() > b.MatchScore() && DetailByte(e, kAlternateByte) == 0);
    bool strong = false;
    if (sameLevel) {
      // Within one level a wide score gap overrides rank: 95 against 60 differs by 35 and keeps
      // the leader, while a gap of exactly 30 does not.
      if (b.MatchScore() - e.MatchScore() > kBestStrongMargin) p = false;
      if (e.MatchScore() > b.MatchScore() && KeysAgree(e, b) && e.record.countWord > b.record.countWord) p = true;
    }
    if (secondary && sameLevel && e.MatchScore() - b.MatchScore() > kBestStrongMargin &&
        e.record.countWord == b.record.countWord) {
      // Strong shields this result from the side-byte veto that follows.
      p = strong = true;
    }
    if (BestOption(Option::kSuffixAndUnitRules) && secondary && p && !strong && b.record.sideByte > e.record.sideByte)
      p = false;
    // Tested apart from p, so an entry can still win by word order after the veto cleared p.
    const bool byWordOrder = StartsAfter(e, b) && IsFirstWord(b) &&
                             DetailByte(b, kWordOrderByte) > DetailByte(e, kWordOrderByte) &&
                             e.MatchScore() > b.MatchScore() && KeysAgree(e, b) &&
                             e.record.countWord == b.record.countWord;
    if (p || byWordOrder) {
      best = i;
      // Ties were counted against the old leader and mean nothing for the new one.
      ties = 0;
    } else if (e.record.IsEqual(b.record) && e.MatchScore() == b.MatchScore() && e.hitRecord != b.hitRecord) {
      // Two entries that reached the same record are no ambiguity, so only differing hit records
      // count.
      ++ties;
    }
  }
  if (ties != 0 || best < 0) return false;
  index = best;
  const StreetNameCandidate& b = entries[static_cast<std::size_t>(best)];
  // The second sweep needs a line ZIP that equals the five-digit ZIP and a leader found in it;
  // otherwise the leader stands.
  if (afbuf.zip_present == 0 || afbuf.zip != afbuf.fiveDigitZip || b.zip != afbuf.fiveDigitZip) return true;
  for (int j = 0; j < n; ++j) {
    const StreetNameCandidate& e = entries[static_cast<std::size_t>(j)];
    if (j == best || (e.entryResult != 104 && e.entryResult != 123) || e.listed == 0) continue;
    if (e.word == nullptr || b.word == nullptr || e.word->index >= b.word->index) continue;
    // Level 0 means the first sweep passed this entry over, so it must beat the leader on all
    // three scores to be considered.
    if (e.skipCount != 0 || BestLevel(e) != 0 || !HitScoresEqual(e) || e.hitScore <= b.hitScore) continue;
    if (e.SecondScore() <= b.SecondScore() || e.MatchScore() <= b.MatchScore()) continue;
    bool replaces = false;
    if (secondary) {
      replaces = e.start == afbuf.secondaryPosition && afbuf.secondaryWordSeen != 0;
    } else if (BestLevel(b) != kTopMatchLevel || PrecededByTwoNameWords(*b.word, lexicon)) {
      // An entry whose whole word is a suffix is refused here: length 4, second score 4 and a
      // suffix entry fail, while a second score of 3 passes.
      replaces = e.word->index < 0 || e.word->length != e.SecondScore() ||
                 e.word->HasLexiconCode(lexicon, kBestSuffixCode, 0) == 0;
    }
    if (!replaces && BestLevel(b) == kTopMatchLevel && group != nullptr && b.word->index > 0 &&
        b.word->index - 1 < group->wordCount) {
      const WordAlternative& before = group->words[static_cast<std::size_t>(b.word->index - 1)];
      replaces = before.HasLexiconCode(lexicon, kBestCityWordCode, 0) != 0 &&
                 before.LexiconEntryValue(lexicon, kBestCityWordCode, 1, kBestValueSelector) == 1;
    }
    if (replaces) {
      index = j;
      break;
    }
  }
  return true;
}

// True means chosen now holds a full copy of the entry. Apart from the index check, false means
// that no rule favoured it.
bool StreetMatchWorkspace::AcceptChosenEntry(std::int32_t entry, ZIP5& engine) {
  if (entry < 0 || entry >= entryCount || entry >= kEntries) return false;
  const StreetNameCandidate& e = entries[static_cast<std::size_t>(entry)];
  StreetNameCandidate& h = chosen;
  const AFBUF& afbuf = engine.Afbuf();
  const std::int32_t inputZip = afbuf.zip;
  const std::int32_t zipText = afbuf.fiveDigitZip;
  const auto take = [&] {
    h = e;
    // The stored number is one-based: entry 0 is kept as 1.
    storedCandidate = entry + 1;
    return true;
  };
  if (e.record.IsAfter(h.record)) {
    // A higher rank wins outright unless the line has a settled ZIP, no secondary and a chosen
    // entry with a level.
    const bool guarded = afbuf.zip_present != 0 && afbuf.zip_unsettled == 0 && afbuf.secondary_present == 0 &&
                         BestLevel(h) != 0;
    if (!guarded) return take();
    if (e.record.settled == 0 && h.record.settled != 0) return take();
    // A chosen entry of level 12 or less can still lose its guard. When none of the three tests
    // inside takes the entry, it goes on to the later rules and is not refused yet.
    if (BestLevel(h) <= kBestLevelTwelve && BestLevel(h) < BestLevel(e) && h.record.countWord <= e.record.countWord) {
      if (h.entryResult != 0) return take();
      if (!engine.EntryConfirmedByDpv(h)) return take();
      if (inputZip == zipText && e.zip == inputZip) return take();
    }
  }
  const bool rankEqual = e.record.IsEqual(h.record);
  // The hit scores must differ by exactly 12: 88 and 100 pass, 88 and 99 do not.
  if (BestOption(Option::kProfileNineRules) && rankEqual && inputZip == e.zip && e.SecondScore() > h.SecondScore() &&
      e.hitSecondScore - e.hitScore == 12) {
    return take();
  }
  if (rankEqual) {
    if (e.MatchScore() > h.MatchScore() && e.zip == inputZip) return take();
    if (e.MatchScore() == h.MatchScore() && e.record.countWord > h.record.countWord && e.zip == h.zip) return take();
  }
  if (BestLevel(e) == BestLevel(h) && e.MatchScore() > h.MatchScore()) {
    // With input ZIP 0, a five-digit ZIP of 12345 and an entry in 12345, the entry is taken.
    if (inputZip != zipText && (inputZip == h.record.zip || inputZip == 0) && zipText == e.zip) return take();
    if (inputZip == zipText && inputZip == h.record.zip && inputZip != e.zip && DetailByte(e, kWordOrderByte) == 0)
      return take();
  }
  if (e.stateFlagC == 0 && h.stateFlagC != 0) {
    if (afbuf.zip_present == 0) return take();
    if (inputZip == zipText && (inputZip == e.zip || HitScoresEqual(e))) return take();
  }
  return false;
}
