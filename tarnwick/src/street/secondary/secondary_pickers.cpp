// The pickers that choose one secondary candidate among those a walk
// collected: by designator agreement, by the strict pass, by a clear
// status, without a passed-over directory separator, the sole remaining
// candidate, and the one DPV confirms.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "database/access/packed_decimal.h"
#include "database/access/six_bit_code.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_options.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/secondary/secondary_record.h"
#include "street/secondary/secondary_stage.h"

namespace {

constexpr std::int32_t kPickerDesignatorBits = 0x3F;
constexpr std::uint8_t kReadingRunOpen = 0x80;

// What a later eligible detail of the chosen candidate's group does.
enum class PickerStep { kReturnEmpty, kSkip, kChooseAgain, kStopWithChoice };

// One list picker: which details it looks at, the keys a candidate must
// share with the detail, the value it keeps with its choice and what a
// later detail of the same group does to the choice.
struct ListPicker {
  bool (*eligible)(const StreetRecordDetail&);
  bool (*keys)(const StreetCandidate&, const StreetRecordDetail&);
  std::int32_t (*conflictValue)(const StreetCandidate&);
  // When set, RunListPicker settles later details by its own rule and does not call later, which
  // may then be null.
  bool designatorRule;
  PickerStep (*later)(const StreetRecordDetail&, std::int32_t conflict);
};

// The candidate's add-on is still packed while a detail's is compared as a plain integer, so the
// details must have had their add-ons converted before they reach a picker.
std::int32_t CandidateAddOn(const StreetCandidate& c) { return BcdToInt(static_cast<std::uint16_t>(c.addOnCode)); }

// Keeps the count within the vector, so the pickers can index up to it; a negative count gives 0.
std::int32_t PickerCandidateCount(std::int32_t count, const std::vector<StreetCandidate>& candidates) {
  return std::clamp(count, 0, static_cast<std::int32_t>(candidates.size()));
}

// The first candidate with the detail's add-on and designator code that
// has the picker's keys; candidate 0 when none has. found tells which.
std::int32_t MatchingCandidate(const ListPicker& picker, const StreetRecordDetail& detail, std::int32_t n,
                               const std::vector<StreetCandidate>& candidates, bool& found) {
  for (std::int32_t i = 0; i < n; ++i) {
    const StreetCandidate& c = candidates[static_cast<std::size_t>(i)];
    if (CandidateAddOn(c) == static_cast<std::int32_t>(detail.addOn) && c.designatorCode == detail.designatorCode &&
        picker.keys(c, detail)) {
      found = true;
      return i;
    }
  }
  // Index 0 is a fallback, not a match, and it needs at least one candidate; RunListPicker returns
  // early when there are none.
  found = false;
  return 0;
}

// With more than two candidates: whether one from index 1 on carries the
// detail's add-on, designator and text at an index above the chosen one.
bool LaterCandidateKeepsChoice(const StreetRecordDetail& detail, std::int32_t n,
                               const std::vector<StreetCandidate>& candidates, std::int32_t chosen) {
  for (std::int32_t i = 1; i < n; ++i) {
    const StreetCandidate& c = candidates[static_cast<std::size_t>(i)];
    if (CandidateAddOn(c) == static_cast<std::int32_t>(detail.addOn) && c.designatorCode == detail.designatorCode &&
        c.remainderText == detail.remainderText) {
      // The first match settles it, even if a later one would lie above the choice. With chosen at
      // 1, a first match at 2 keeps the choice and one at 1 does not.
      return i > chosen;
    }
  }
  return false;
}

const ListPicker kDesignatorPicker{
    [](const StreetRecordDetail& d) { return d.designatorAgrees != 0; },
    [](const StreetCandidate&, const StreetRecordDetail&) { return true; },
    [](const StreetCandidate& c) { return c.separatorSkipped; }, true, nullptr};

const ListPicker kFirstPassPicker{
    [](const StreetRecordDetail& d) { return d.loosePass == 0; },
    [](const StreetCandidate& c, const StreetRecordDetail& d) {
      return (c.matchPass != 0) == (d.loosePass != 0) && c.separatorSkipped == d.separatorSkipped;
    },
    [](const StreetCandidate& c) { return c.separatorSkipped; }, false,
    [](const StreetRecordDetail& d, std::int32_t conflict) {
      // Two details with the same separatorSkipped cannot be told apart, so nothing is chosen. If
      // they differ, the one with 0 is preferred: held 1 and later 0 chooses again, held 0 and
      // later 1 keeps the choice.
      if (d.separatorSkipped == conflict) return PickerStep::kReturnEmpty;
      return d.separatorSkipped != 0 ? PickerStep::kSkip : PickerStep::kChooseAgain;
    }};

const ListPicker kZeroCodePicker{
    [](const StreetRecordDetail& d) { return d.matchStatus == 0; },
    [](const StreetCandidate& c, const StreetRecordDetail&) { return c.matchStatus == 0; },
    [](const StreetCandidate& c) { return static_cast<std::int32_t>(c.matchStatus); }, false,
    [](const StreetRecordDetail&, std::int32_t conflict) {
      // The keys demand status 0, so a nonzero conflict means the fallback candidate 0 was taken,
      // and the later detail gets its own try. A conflict of 0 means a second equal claim, which
      // leaves no choice.
      return conflict == 0 ? PickerStep::kReturnEmpty : PickerStep::kChooseAgain;
    }};

const ListPicker kUnbridgedPicker{
    [](const StreetRecordDetail& d) { return d.directorySeparatorSkipped == 0; },
    [](const StreetCandidate& c, const StreetRecordDetail&) { return c.directorySeparatorSkipped == 0; },
    [](const StreetCandidate& c) { return c.directorySeparatorSkipped; }, false,
    [](const StreetRecordDetail&, std::int32_t conflict) {
      // The same rule as for the status: a second claim beside a choice without a skipped
      // separator is ambiguous, while a fallback choice with one may be replaced.
      return conflict == 0 ? PickerStep::kReturnEmpty : PickerStep::kChooseAgain;
    }};

// The walk the four list pickers share; the index of the chosen candidate,
// -1 for none.
std::int32_t RunListPicker(const ListPicker& picker, const std::list<StreetRecordDetail>& details, std::int32_t n,
                           const std::vector<StreetCandidate>& candidates, StreetCandidate& out) {
  if (n == 0) return -1;
  std::int32_t chosen = -1;
  std::int32_t chosenGroup = 0;
  std::int32_t conflict = 0;
  std::int32_t matchedDetails = 0;
  const auto choose = [&](const StreetRecordDetail& d) {
    bool found = false;
    chosen = MatchingCandidate(picker, d, n, candidates, found);
    // Only real matches are counted, since a fallback to candidate 0 says nothing about how many
    // details compete.
    matchedDetails += found ? 1 : 0;
    const StreetCandidate& c = candidates[static_cast<std::size_t>(chosen)];
    out = c;
    chosenGroup = c.isDefault;
    conflict = picker.conflictValue(c);
  };
  for (const StreetRecordDetail& d : details) {
    if (!picker.eligible(d)) continue;
    if (chosen < 0) {
      choose(d);
      continue;
    }
    // Default and ordinary records do not compete: a detail from the other group leaves the choice
    // as it is.
    if (d.defaultAddOn != chosenGroup) continue;
    if (picker.designatorRule) {
      // An equal separatorSkipped ends the walk at this detail. With two candidates the choice
      // stands; with more it also needs a matching candidate above it. Either way it is lost if
      // more than one detail found a real match on the way.
      if (d.separatorSkipped == conflict) {
        if (n > 2 && !LaterCandidateKeepsChoice(d, n, candidates, chosen)) chosen = -1;
        return matchedDetails <= 1 ? chosen : -1;
      }
      // The choice moves to a detail without a skipped separator; a differing nonzero value leaves
      // it alone.
      if (d.separatorSkipped == 0) choose(d);
      continue;
    }
    switch (picker.later(d, conflict)) {
      case PickerStep::kReturnEmpty: return -1;
      case PickerStep::kChooseAgain: choose(d); break;
      case PickerStep::kSkip:
      case PickerStep::kStopWithChoice: break;
    }
  }
  return chosen;
}

// The input's secondary as characters: the first street choice's text,
// each run of readings as its closing reading.
std::string DecodedChoiceText(const std::string& text) {
  std::string out;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::size_t end = at;
    // A run goes on to the first byte with bit 0x40 set, or to the last byte if none has it. The
    // bytes 0x81 0xC2 thus give one character, decoded from 0xC2, which keeps the length
    // comparable with a candidate's text.
    if ((bytes[at] & 0xC0) == kReadingRunOpen) {
      while (end + 1 < text.size() && (bytes[end] & 0x40) == 0) ++end;
    }
    out.push_back(DecodeMasked(bytes[end]));
    at = end;
  }
  return out;
}

bool HasSeveralReadings(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (static_cast<std::uint8_t>(c) & kReadingRunOpen) != 0; });
}

}  // namespace

StreetRecordDetail SecondaryStage::PickDesignatorMatch(const std::list<StreetRecordDetail>& details, std::int32_t count,
                                                       const std::vector<StreetCandidate>& candidates,
                                                       StreetCandidate& out) {
  const std::int32_t chosen = RunListPicker(kDesignatorPicker, details, PickerCandidateCount(count, candidates), candidates, out);
  // Returning before DetailFromCandidate leaves the workspace's chosen designator code as it was
  // when nothing is picked.
  if (chosen < 0) return {};
  StreetRecordDetail detail = DetailFromCandidate(out);
  // DetailFromCandidate does not set this flag, so the agreement that made the candidate eligible
  // is noted here.
  detail.designatorAgrees = 1;
  return detail;
}

StreetRecordDetail SecondaryStage::PickFirstPassMatch(const std::list<StreetRecordDetail>& details, std::int32_t count,
                                                      const std::vector<StreetCandidate>& candidates,
                                                      StreetCandidate& out) {
  const std::int32_t chosen = RunListPicker(kFirstPassPicker, details, PickerCandidateCount(count, candidates), candidates, out);
  return chosen < 0 ? StreetRecordDetail{} : DetailFromCandidate(out);
}

StreetRecordDetail SecondaryStage::PickZeroCodeMatch(const std::list<StreetRecordDetail>& details, std::int32_t count,
                                                     const std::vector<StreetCandidate>& candidates,
                                                     StreetCandidate& out) {
  const std::int32_t chosen = RunListPicker(kZeroCodePicker, details, PickerCandidateCount(count, candidates), candidates, out);
  return chosen < 0 ? StreetRecordDetail{} : DetailFromCandidate(out);
}

StreetRecordDetail SecondaryStage::PickUnbridgedMatch(const std::list<StreetRecordDetail>& details, std::int32_t count,
                                                      const std::vector<StreetCandidate>& candidates,
                                                      StreetCandidate& out) {
  const std::int32_t chosen = RunListPicker(kUnbridgedPicker, details, PickerCandidateCount(count, candidates), candidates, out);
  return chosen < 0 ? StreetRecordDetail{} : DetailFromCandidate(out);
}

// Looks for a marked candidate with no skipped separator and status 0. It changes the workspace's
// designator code through a reference as it goes, even when it returns an empty detail, so code
// that reads that value later depends on whether this ran.
StreetRecordDetail SecondaryStage::PickSoleCandidate(std::int32_t count, const std::vector<StreetCandidate>& candidates,
                                                     StreetCandidate& out) {
  const std::int32_t n = PickerCandidateCount(count, candidates);
  std::int32_t& inputCode = BinaryWorkspace().designatorCode;
  std::int32_t chosen = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    const StreetCandidate& c = candidates[static_cast<std::size_t>(i)];
    if (c.separatorSkipped != 0 || c.matchStatus != 0) continue;
    // This comes before the mark test, so an unmarked candidate with another code also clears the
    // single input code.
    if (c.designatorCode != inputCode) inputCode = kNoSingleDesignatorCode;
    const bool lowMark = c.low.cursorWord1 != 0;
    const bool highMark = c.high.cursorWord1 != 0;
    if (!lowMark && !highMark) continue;
    if (lowMark && highMark) inputCode = kNoSingleDesignatorCode;
    // A default record in first place is passed over, though its code and marks have already
    // affected the input code.
    if (i == 0 && c.isDefault != 0) continue;
    if (chosen < 0) {
      chosen = i;
      out = c;
      continue;
    }
    if (c.isDefault != candidates[static_cast<std::size_t>(chosen)].isDefault) continue;
    // A second candidate of the same kind is ambiguous among three or more; when there are just
    // two, the second replaces the first.
    if (n > 2) return {};
    out = c;
    return DetailFromCandidate(out);
  }
  return chosen < 0 ? StreetRecordDetail{} : DetailFromCandidate(out);
}

StreetRecordDetail SecondaryStage::PickDpvConfirmed(std::int32_t zip, std::int32_t count,
                                                    const std::vector<StreetCandidate>& candidates,
                                                    StreetCandidate& out, const std::string& primary) {
  const std::int32_t n = PickerCandidateCount(count, candidates);
  // With fewer than two candidates there is nothing to decide between, and DPV is not asked.
  if (n < 2) return {};
  std::int32_t confirmed = 0;
  std::int32_t last = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    const StreetCandidate& c = candidates[static_cast<std::size_t>(i)];
    if (!in_.dpvConfirms(zip, CandidateAddOn(c), primary, c.remainderText, c.designatorCode & kPickerDesignatorBits)) {
      continue;
    }
    // A confirmed candidate with translateText set wins at once, whatever was confirmed before it
    // and without asking about the rest.
    if (c.translateText != 0) {
      out = c;
      return DetailFromCandidate(out);
    }
    ++confirmed;
    last = i;
  }
  if (confirmed == 0) return {};
  if (confirmed == 1) {
    out = candidates[static_cast<std::size_t>(last)];
    return DetailFromCandidate(out);
  }
  const auto& choices = CandidateMatcher().choices;
  // Several confirmations are settled further only for a single street choice whose text has a
  // byte with the top bit set, and only while the option is 0.
  if (lookupOptions.Get(Option::kProfileNineRules) == 0 && choices.size() == 1 &&
      HasSeveralReadings(choices.front().text)) {
    // Must start at -1, because ChooseAmongEqualCandidates leaves index untouched when nothing
    // fits.
    std::int32_t index = -1;
    ChooseAmongEqualCandidates(index, n, candidates);
    if (index >= 0) {
      out = candidates[static_cast<std::size_t>(index)];
      return DetailFromCandidate(out);
    }
  }
  // The flag tells several confirmed candidates apart from none, which gives a plain empty detail;
  // out is not written in either case.
  StreetRecordDetail ambiguous;
  ambiguous.ambiguous = 1;
  return ambiguous;
}

void SecondaryStage::ChooseAmongEqualCandidates(std::int32_t& index, std::int32_t count,
                                                const std::vector<StreetCandidate>& candidates) {
  const auto& choices = CandidateMatcher().choices;
  if (choices.empty()) return;
  const std::string input = DecodedChoiceText(choices.front().text);
  const AFBUF& afbuf = Afbuf();
  // PickSoleCandidate may have replaced this code with kNoSingleDesignatorCode; after that, only
  // candidates carrying that same value pass the test below.
  const std::int32_t inputCode = BinaryWorkspace().designatorCode;
  const std::int32_t n = PickerCandidateCount(count, candidates);
  for (std::int32_t i = 0; i < n; ++i) {
    const StreetCandidate& c = candidates[static_cast<std::size_t>(i)];
    if (c.separatorSkipped != 0 || c.matchStatus != 0 || c.designatorCode != inputCode ||
        c.remainderText.size() != input.size()) {
      continue;
    }
    // A read add-on decides by itself. Otherwise only the last characters are compared, so for the
    // input 1B a candidate 2B fits as well. The lengths are already equal, so the test for an
    // empty input also protects back() on the candidate's text.
    const bool fits = afbuf.addon_read != 0 ? CandidateAddOn(c) == afbuf.addon_value
                                            : !input.empty() && c.remainderText.back() == input.back();
    if (fits) {
      index = i;
      return;
    }
  }
}
