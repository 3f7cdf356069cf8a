// The record tests of the binary street match: one per input kind, each
// grading a street record against the input's suffix and directional
// alternatives in passes from strict (0) to lenient (4; 3 for the
// suffix-only kind).
#include <algorithm>
#include <cstdint>

#include "lookup/input_text_table.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/process_street_binary.h"
#include "street/binary/street_pool_entries.h"
#include "street/candidates/street_match_workspace.h"

namespace {

// An input alternative with this code fits whatever directional a record has. Whether it also fits
// a record with none (code 0) differs from test to test.
constexpr std::int32_t kAnyDirectional = 21;
// The tests write these grades besides kLevelExact, and 0 means the record is not taken. A grade
// is not tied to one pass: pass 3 of the suffix-and-directional test can write 12 as well as 6.
constexpr std::int32_t kLevel15 = 15;
constexpr std::int32_t kLevel12 = 12;
constexpr std::int32_t kLevel9 = 9;
constexpr std::int32_t kLevel6 = 6;
constexpr std::int32_t kLevel3 = 3;
constexpr std::int32_t kLevel1 = 1;
// Suffix codes the suffix-and-directional test takes as equivalent.
constexpr std::int32_t kEquivalentRecordSuffix = 98;
// The equivalence runs one way, and only the input's first suffix code counts: input 27 accepts
// record 98, but input 98 does not accept record 27.
constexpr std::int32_t kEquivalentInputSuffix = 27;
// A record that changes this many of the suffix and directionals is no
// match for a street name matched only near.
constexpr std::int32_t kMostChangesBesideTheName = 2;
// A one-position word of class 2 reading "/".
constexpr int kRecordTestLetterWord = 2;

template <class Codes>
std::int32_t CountOf(std::int32_t count, const Codes& codes) {
  // Bounds a count by the array that holds the codes, so no caller reads outside it: with 5
  // places, a count of 7 gives 5 and a count of -1 gives 0.
  return std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(codes.size()));
}

template <class Codes>
bool HoldsCode(std::int32_t count, const Codes& codes, std::int32_t code) {
  // An empty list holds nothing, not even code 0, so callers must treat "the input has none" as a
  // case of its own.
  const std::int32_t n = CountOf(count, codes);
  return std::any_of(codes.begin(), codes.begin() + n, [code](auto c) { return static_cast<std::int32_t>(c) == code; });
}

// Some alternative equals the code or is "any"; with anyNeedsCode, "any"
// counts only for a code not 0.
template <class Codes>
bool HoldsCodeOrAny(std::int32_t count, const Codes& codes, std::int32_t code, bool anyNeedsCode) {
  const std::int32_t n = CountOf(count, codes);
  // For the list {21} and code 0 the answer is true when anyNeedsCode is false and false when it
  // is true; for code 3 it is true either way.
  return std::any_of(codes.begin(), codes.begin() + n, [&](auto c) {
    return c == code || (c == kAnyDirectional && (!anyNeedsCode || code != 0));
  });
}

template <class Codes>
std::int32_t FirstCode(std::int32_t count, const Codes& codes) {
  // An empty list answers 0, the same as a list whose first code is 0.
  return CountOf(count, codes) > 0 ? static_cast<std::int32_t>(codes[0]) : 0;
}

}  // namespace

std::int32_t ProcessStreetBinary::InputKind() const {
  // The bits add up to the case numbers of GradeRecordByKind: suffix 1, predirectional 2,
  // postdirectional 4. An input with a suffix and a postdirectional is kind 5.
  std::int32_t kind = 0;
  if (CountOf(input_.suffixCodeCount, input_.suffixCodes) > 0) kind |= 1;
  if (CountOf(input_.preDirectionalAlternativeCount, input_.preDirectionalAlternatives) > 0) kind |= 2;
  if (CountOf(input_.postDirectionalAlternativeCount, input_.postDirectionalAlternatives) > 0) kind |= 4;
  return kind;
}

// The tests write working.grade when a record fits and mostly leave it alone otherwise, so it must
// be 0 on entry or an earlier record's grade would stand. Some tests also look at it before they
// grade.
std::int32_t ProcessStreetBinary::GradeRecord(bool& stop, StreetRecordCandidate& working, int pass, int round,
                                              const std::uint8_t* record) {
  const std::int32_t status = GradeRecordByKind(stop, working, pass, round, record);
  // The veto comes after the grading and overrides it. With a near name, a record that differs in
  // one component keeps its grade, and one that differs in two loses it. The status and the stop
  // flag stay as the test left them.
  if (working.grade != 0 && !NameMatchedWhole() && ChangedComponents(record) >= kMostChangesBesideTheName) {
    working.grade = 0;
  }
  return status;
}

std::int32_t ProcessStreetBinary::GradeRecordByKind(bool& stop, StreetRecordCandidate& working, int pass, int round,
                                                    const std::uint8_t* record) {
  // A kind_ of 0 or more is used as it stands and must agree with the input's code lists; a
  // negative one has the kind worked out anew for each record.
  switch (kind_ >= 0 ? kind_ : InputKind()) {
    case 0: return TestNoComponents(stop, working, pass, round, record);
    case 1: return TestSuffixOnly(stop, working, pass, round, record);
    case 2: return TestOneDirectional(stop, working, pass, round, record, Side::kPre);
    case 3: return TestSuffixAndDirectional(stop, working, pass, round, record, Side::kPre);
    case 4: return TestOneDirectional(stop, working, pass, round, record, Side::kPost);
    case 5: return TestSuffixAndDirectional(stop, working, pass, round, record, Side::kPost);
    case 6: return TestBothDirectionals(stop, working, pass, round, record);
    default: return TestAllComponents(stop, working, pass, round, record);
  }
}

bool ProcessStreetBinary::NameMatchedWhole() const { return streetWorkspace_.currentExactFlag != 0; }

// Counts from 0 to 3 how many of suffix, predirectional and postdirectional differ between record
// and input. A directional that merely moved to the other side is not a change.
std::int32_t ProcessStreetBinary::ChangedComponents(const std::uint8_t* record) const {
  const std::int32_t s = RecordSuffixCode(record);
  const std::int32_t p = RecordPreDirectional(record);
  const std::int32_t q = RecordPostDirectional(record);
  const bool equivalentSuffix =
      s == kEquivalentRecordSuffix && FirstCode(input_.suffixCodeCount, input_.suffixCodes) == kEquivalentInputSuffix;
  // Without an input suffix, any suffix in the record is a change. With one, a record lacking a
  // suffix is a change too, unless 0 is among the input's codes.
  const bool suffixKept = CountOf(input_.suffixCodeCount, input_.suffixCodes) == 0
                              ? s == 0
                              : HoldsCode(input_.suffixCodeCount, input_.suffixCodes, s) || equivalentSuffix;
  const auto inputHolds = [this](std::int32_t code) {
    return HoldsCode(input_.preDirectionalAlternativeCount, input_.preDirectionalAlternatives, code) ||
           HoldsCode(input_.postDirectionalAlternativeCount, input_.postDirectionalAlternatives, code);
  };
  // A directional is kept on its side, or written on the other side of a
  // record that has none there.
  const auto kept = [&](std::int32_t count, const auto& codes, std::int32_t same, std::int32_t other) {
    // With no input directional on this side, the record may still carry one here if the input
    // wrote that code on the other side.
    if (CountOf(count, codes) == 0) return same == 0 || inputHolds(same);
    // "Any" also accepts a record with no directional here. Failing that, this side must be blank
    // and the other side must hold one of the codes.
    return HoldsCodeOrAny(count, codes, same, false) || (same == 0 && HoldsCode(count, codes, other));
  };
  // With input predirectional 3 and no postdirectional, a record with 0 before and 3 after has no
  // change on either side. A record with 0 before and 5 after has two, enough to drop a
  // near-matched name.
  const bool preKept = kept(input_.preDirectionalAlternativeCount, input_.preDirectionalAlternatives, p, q);
  const bool postKept = kept(input_.postDirectionalAlternativeCount, input_.postDirectionalAlternatives, q, p);
  return (suffixKept ? 0 : 1) + (preKept ? 0 : 1) + (postKept ? 0 : 1);
}

bool ProcessStreetBinary::NumberMissing() const { return input_.numberMissing != 0 || input_.numberAbsent != 0; }

// Reached when a kind has no pass left for the record. Before round 2 it records the exhausted
// status directly and sets stop; from round 2 on it goes through SetStatus and leaves stop as it
// was.
std::int32_t ProcessStreetBinary::CommonEnd(bool& stop, StreetRecordCandidate& working, int round) {
  working.grade = 0;
  if (round >= 2) return workspace_.SetStatus(kBinaryPassesExhausted);
  workspace_.status = kBinaryPassesExhausted;
  stop = true;
  return kBinaryPassesExhausted;
}

ProcessStreetBinary::SideCodes ProcessStreetBinary::SameSideCodes(const std::uint8_t* record, Side side,
                                                                  int i) const {
  // The index is not checked here, so callers keep i below CountOf for the same side. The result
  // is relative to that side: for kPost, record is the postdirectional and other the
  // predirectional.
  const std::int32_t pre = RecordPreDirectional(record);
  const std::int32_t post = RecordPostDirectional(record);
  if (side == Side::kPre)
    return {pre, post, input_.preDirectionalAlternatives[static_cast<std::size_t>(i)]};
  return {post, pre, input_.postDirectionalAlternatives[static_cast<std::size_t>(i)]};
}

ProcessStreetBinary::SideCodes ProcessStreetBinary::OtherSideCodes(const std::uint8_t* record, Side side,
                                                                   int i) const {
  const SideCodes same = SameSideCodes(record, side, i);
  return {same.other, same.record, same.input};
}

std::int32_t ProcessStreetBinary::TestAllComponents(bool& stop, StreetRecordCandidate& working, int pass, int round,
                                                    const std::uint8_t* record) {
  const std::int32_t s = RecordSuffixCode(record);
  const std::int32_t p = RecordPreDirectional(record);
  const std::int32_t q = RecordPostDirectional(record);
  const bool sIn = HoldsCode(input_.suffixCodeCount, input_.suffixCodes, s);
  const bool pIn = HoldsCode(input_.preDirectionalAlternativeCount, input_.preDirectionalAlternatives, p);
  const bool qIn = HoldsCode(input_.postDirectionalAlternativeCount, input_.postDirectionalAlternatives, q);
  // The number of records and the presence of a house number matter only in the last pass, where
  // weak agreement is accepted.
  const std::int32_t records = pool_.header.recordCount;
  const bool present = !NumberMissing();
  switch (pass) {
    case 0:
      if (sIn && qIn && pIn) working.grade = kLevelExact;
      return 0;
    case 1:
      // Only records without a suffix: the directionals may match "any".
      if (s == 0 &&
          HoldsCodeOrAny(input_.postDirectionalAlternativeCount, input_.postDirectionalAlternatives, q, true) &&
          HoldsCodeOrAny(input_.preDirectionalAlternativeCount, input_.preDirectionalAlternatives, p, false))
        working.grade = kLevel12;
      return 0;
    case 2:
      if ((sIn && qIn) || pIn) working.grade = kLevel12;
      return 0;
    case 3:
      if (qIn && pIn) working.grade = kLevel6;
      return 0;
    case 4:
      // Among several records, an input without a number and without exactly one form has too
      // little to tell them apart, so even a record that agrees in part is left ungraded.
      if (records > 1 && input_.formCount != 1 && !present) return 0;
      if (qIn || pIn || sIn) {
        working.grade = kLevel6;
      } else if (records == 1 && input_.formCount == 1 && present) {
        // Nothing agrees here; the record is taken only because it is the sole one, with one form
        // and a number present.
        working.grade = kLevel1;
      }
      return 0;
    default:
      return CommonEnd(stop, working, round);
  }
}

// The input has no suffix in this kind, so passes 0, 1 and 3 demand a record without one, while
// pass 2 lets a suffix through if both directionals agree.
std::int32_t ProcessStreetBinary::TestBothDirectionals(bool& stop, StreetRecordCandidate& working, int pass,
                                                       int round, const std::uint8_t* record) {
  const std::int32_t s = RecordSuffixCode(record);
  const std::int32_t p = RecordPreDirectional(record);
  const std::int32_t q = RecordPostDirectional(record);
  const bool pIn = HoldsCode(input_.preDirectionalAlternativeCount, input_.preDirectionalAlternatives, p);
  const bool qIn = HoldsCode(input_.postDirectionalAlternativeCount, input_.postDirectionalAlternatives, q);
  const std::int32_t records = pool_.header.recordCount;
  const bool single = input_.formCount == 1 && !NumberMissing();
  switch (pass) {
    case 0:
      if (qIn && pIn && s == 0) working.grade = kLevelExact;
      return 0;
    case 1:
      // "Any" before the name accepts a record with no predirectional, but "any" after the name
      // needs the record to have a postdirectional.
      if (s == 0 &&
          HoldsCodeOrAny(input_.postDirectionalAlternativeCount, input_.postDirectionalAlternatives, q, true) &&
          HoldsCodeOrAny(input_.preDirectionalAlternativeCount, input_.preDirectionalAlternatives, p, false))
        working.grade = kLevel12;
      return 0;
    case 2:
      if (qIn && pIn) working.grade = kLevel12;
      return 0;
    case 3:
      if (s == 0 && (qIn || pIn)) working.grade = kLevel6;
      return 0;
    case 4:
      // A grade already present is kept, as this pass could only replace it with 1. Directional
      // mode 2 with its flag set rules out these last-resort grades altogether.
      if ((streetWorkspace_.directionalModeWord == 2 && streetWorkspace_.directionalModeFlag != 0) ||
          working.grade != 0)
        return 0;
      // A sole record needs no agreement. Of two records, one is taken if it lacks the
      // postdirectional the input has and its predirectional equals the input's first: for input 3
      // before and 5 after, record 3 and 0 gets 1, record 3 and 7 nothing.
      if (records == 1 && single) {
        working.grade = kLevel1;
      } else if (records == 2 && single && q == 0 &&
                 FirstCode(input_.postDirectionalAlternativeCount, input_.postDirectionalAlternatives) != 0 &&
                 p == FirstCode(input_.preDirectionalAlternativeCount, input_.preDirectionalAlternatives)) {
        working.grade = kLevel1;
      }
      return 0;
    default:
      return CommonEnd(stop, working, round);
  }
}

std::int32_t ProcessStreetBinary::TestOneDirectional(bool& stop, StreetRecordCandidate& working, int pass, int round,
                                                     const std::uint8_t* record, Side side) {
  // Checked ahead of the loop so that the end is handled once and not for each alternative.
  if (pass > 4) return CommonEnd(stop, working, round);
  const std::int32_t s = RecordSuffixCode(record);
  const std::int32_t n = side == Side::kPre
                             ? CountOf(input_.preDirectionalAlternativeCount, input_.preDirectionalAlternatives)
                             : CountOf(input_.postDirectionalAlternativeCount, input_.postDirectionalAlternatives);
  // Every alternative is tried, and each one that fits writes the grade again, so the last fitting
  // one decides. In pass 3, a record without a suffix that has 2 on this side and 3 on the other
  // gets 12 from alternative 2, then 6 from alternative 3.
  for (int i = 0; i < n; ++i) {
    const SideCodes c = SameSideCodes(record, side, i);
    const std::int32_t m = c.record, o = c.other, x = c.input;
    switch (pass) {
      case 0:
        if (x == m && s == 0 && o == 0) working.grade = kLevelExact;
        break;
      case 1:
        // The directional stands on the other side and this side is blank: input 3 before the name
        // fits a record with 3 after it. The mark goes on the input, not on the candidate.
        if (x == o && s == 0 && m == 0) {
          working.grade = kLevelExact;
          input_.matchedOnOppositeSide = 1;
        }
        break;
      case 2:
        // A record that has a directional for "any" to stand for ranks above one that has none, 15
        // against 12.
        if (x == kAnyDirectional && s == 0 && o == 0) working.grade = m != 0 ? kLevel15 : kLevel12;
        break;
      case 3:
        // Without a suffix these codes already grade exact in pass 0, so what this adds is the
        // record with a suffix the input lacks; hence the flag.
        if (x == m && o == 0) {
          working.grade = kLevel12;
          working.SetExtraSuffixFlag();
        } else if (s == 0 && x == m) {
          working.grade = kLevel12;
        } else if (s == 0 && m == 0 && o == 0) {
          working.grade = kLevel9;
        } else if (x == o) {
          // The input's directional is found on the other side. If this side is blank the grade is
          // 9; if it holds another code as well, the record is farther off and gets 6.
          input_.matchedOnOppositeSide = 1;
          working.grade = m != 0 ? kLevel6 : kLevel9;
        }
        break;
      default:
        // The directional may now differ altogether: input 3 against a record with 5 on the same
        // side, no suffix and nothing on the other side gets 6, unless strictDirectional forbids
        // it. A record with a suffix gets 3 at best.
        if (s != 0) {
          if (o == 0 || x == m) working.grade = kLevel3;
        } else if (o == 0 && input_.strictDirectional == 0) {
          working.grade = kLevel6;
        }
        break;
    }
  }
  return 0;
}

std::int32_t ProcessStreetBinary::TestSuffixAndDirectional(bool& stop, StreetRecordCandidate& working, int pass,
                                                           int round, const std::uint8_t* record, Side side) {
  if (pass > 4) return CommonEnd(stop, working, round);
  const std::int32_t s = RecordSuffixCode(record);
  const bool sIn = HoldsCode(input_.suffixCodeCount, input_.suffixCodes, s);
  const std::int32_t n = side == Side::kPre
                             ? CountOf(input_.preDirectionalAlternativeCount, input_.preDirectionalAlternatives)
                             : CountOf(input_.postDirectionalAlternativeCount, input_.postDirectionalAlternatives);
  for (int i = 0; i < n; ++i) {
    const SideCodes c = SameSideCodes(record, side, i);
    const std::int32_t m = c.record, o = c.other, x = c.input;
    // The input's directional is on one side of the record and the other side is blank, whichever
    // side that is.
    const bool oneSide = (x == m && o == 0) || (x == o && m == 0);
    switch (pass) {
      case 0:
        if (x == m && o == 0 && sIn) working.grade = kLevelExact;
        break;
      case 1:
        if (x == o && m == 0 && sIn) working.grade = kLevelExact;
        break;
      case 2:
        // Here "any" needs a directional in the record, unlike pass 2 of the one-directional test,
        // which also accepts none.
        if (m != 0 && x == kAnyDirectional && o == 0 && sIn) working.grade = kLevel12;
        break;
      case 3:
        // A suffix that agrees outweighs the directional. For input 3, a record with 5 on this
        // side and none on the other still gets 12; with 5 here and 2 on the other side it gets 6.
        if (s != 0 && sIn) {
          working.grade = o != 0 && x != m ? kLevel6 : kLevel12;
        } else if (s != 0 && oneSide) {
          // The suffix differs but the directional agrees, which is graded as high as the reverse
          // case; a record with no suffix at all gets 6 below.
          working.grade = kLevel12;
        } else if (s == 0 && oneSide) {
          working.grade = kLevel6;
        }
        break;
      default:
        // A record that keeps the input's directional but has the other
        // side's as well is no farther than one whose directional differs.
        if (x == m && sIn) {
          working.grade = kLevel6;
        } else if ((x != m || o != 0) && working.grade == 0) {
          // Reached only while the grade is 0, so a later alternative cannot lower an earlier
          // one's grade. A record with the directional on this side alone and another suffix is
          // not graded here, because pass 3 already takes it.
          if (s == kEquivalentRecordSuffix &&
              FirstCode(input_.suffixCodeCount, input_.suffixCodes) == kEquivalentInputSuffix) {
            working.grade = kLevel12;
            working.suffixEquivalence = 1;
          } else {
            working.grade = kLevel1;
          }
        }
        break;
    }
  }
  return 0;
}

std::int32_t ProcessStreetBinary::TestSuffixOnly(bool& stop, StreetRecordCandidate& working, int pass, int round,
                                                 const std::uint8_t* record) {
  // This kind ends one pass earlier than the others that call CommonEnd ahead of their loop:
  // passes 0 to 3 grade, and 4 is the end.
  if (pass > 3) return CommonEnd(stop, working, round);
  const std::int32_t s = RecordSuffixCode(record);
  const std::int32_t p = RecordPreDirectional(record);
  const std::int32_t q = RecordPostDirectional(record);
  const std::int32_t records = pool_.header.recordCount;
  const std::int32_t readings = input_.formCount;
  const bool present = !NumberMissing();
  // A grid or text number seen in the statistics makes up for the lack of a single reading when
  // the suffix agrees in the last pass.
  const bool rangeKinds = input_.statistics.gridSeen != 0 || input_.statistics.textSeen != 0;
  const auto slashWordAt = [this](std::int32_t position) {
    // The position is checked against the table before any word is fetched, and a position without
    // a word answers false.
    if (position < 0 || position >= textTable_.positionCount) return false;
    const WordAlternative* word = textTable_.AlternativeAt(position);
    return word != nullptr && word->kind == kRecordTestLetterWord && word->length == 1 &&
           textTable_.CharacterAt(word->first, 0, true) == '/';
  };
  const auto beginsWithSlash = [this](std::int32_t position) {
    if (position < 0 || position >= textTable_.positionCount) return false;
    const WordAlternative* word = textTable_.AlternativeAt(position);
    // Tests the character at the word's LastPosition, for a word of any kind or length, whereas
    // slashWordAt wants a word of one character.
    return word != nullptr && textTable_.CharacterAt(word->LastPosition(), 0, true) == '/';
  };
  const std::int32_t n = CountOf(input_.suffixCodeCount, input_.suffixCodes);
  // Unlike the directional tests, the loop ends at the first suffix code that yields a grade, so
  // the order of the codes matters.
  for (int i = 0; i < n && working.grade == 0; ++i) {
    const std::int32_t code = input_.suffixCodes[static_cast<std::size_t>(i)];
    switch (pass) {
      case 0:
        if (s == code && p == 0 && q == 0) {
          working.grade = kLevelExact;
        } else if (s != code && slashWordAt(streetWorkspace_.startPosition)) {
          // A lone "/" where the street name starts sets stop as soon as one code differs from the
          // record's suffix. The loop still goes on to the remaining codes.
          stop = true;
        }
        break;
      case 1:
        // One added directional is allowed, and only an added predirectional is flagged. A record
        // with directionals on both sides gets no grade in this pass.
        if (s == code && p != 0 && q == 0) {
          working.grade = kLevel12;
          working.SetExtraPredirectionalFlag();
        } else if (s == code && p == 0) {
          working.grade = kLevel12;
        }
        break;
      case 2:
        // Takes the bare name when the record has neither suffix nor directional; the input's
        // suffix code plays no part.
        if (s == 0 && q == 0 && p == 0) working.grade = kLevel6;
        break;
      default:
        if (s == code && present && (readings == 1 || rangeKinds)) {
          working.grade = kLevel3;
        } else if (s != 0) {
          // With two readings, a record with a predirectional the input lacks is taken only while
          // there are at most two records, and then at 1. A bare record with a different suffix
          // gets 6 regardless of the count.
          if (q != 0 && p != 0 && readings == 2 && records <= 2) {
            working.grade = kLevel1;
          } else if (q == 0 && p == 0) {
            working.grade = kLevel6;
          } else if (q == 0 && p != 0 && readings == 2 && records <= 2) {
            working.grade = kLevel1;
          } else if (records <= 2 && readings == 1 && present && !beginsWithSlash(streetWorkspace_.startPosition) &&
                     engine_.lookupContext.controlRecordFlags[0] == 0 &&
                     engine_.lookupContext.controlRecordFlags[1] == 0) {
            working.grade = kLevel1;
          }
        }
        if (working.grade == 0 && readings == 1 && present) working.grade = kLevel1;
        break;
    }
  }
  return 0;
}

std::int32_t ProcessStreetBinary::TestNoComponents(bool& stop, StreetRecordCandidate& working, int pass, int round,
                                                   const std::uint8_t* record) {
  const std::int32_t s = RecordSuffixCode(record);
  const std::int32_t p = RecordPreDirectional(record);
  const std::int32_t q = RecordPostDirectional(record);
  const bool present = !NumberMissing();
  const bool rangeKinds = input_.statistics.gridSeen != 0 || input_.statistics.textSeen != 0;
  // Having a number is not enough: it must have a single form, or the statistics must have seen a
  // grid or text number.
  const bool numbered = present && (input_.formCount == 1 || rangeKinds);
  switch (pass) {
    case 0:
      if (s == 0 && q == 0 && p == 0) working.grade = kLevelExact;
      return 0;
    case 1:
      // Allows a postdirectional the input lacks, unless strictDirectional is set. Pass 2 allows
      // an added predirectional without asking that flag.
      if (s == 0 && p == 0 && input_.strictDirectional == 0) working.grade = kLevel12;
      return 0;
    case 2:
      if (s == 0 && q == 0) working.grade = kLevel12;
      return 0;
    case 3:
      // From here on the record has a suffix the input lacks. Alone it gets 12; with one
      // directional besides it gets 3 and needs a usable number; with both directionals it gets
      // nothing.
      if (s == 0) return 0;
      if (q == 0 && p == 0) {
        working.grade = kLevel12;
        working.SetExtraSuffixFlag();
      } else if (q != 0 && p == 0 && numbered) {
        working.grade = kLevel3;
      } else if (q == 0 && p != 0 && numbered) {
        working.grade = kLevel3;
        // Set for the added predirectional only, not for the postdirectional case above.
        strictExemption_ = true;
      }
      return 0;
    default:
      // The end is reached within this pass: a record that qualifies gets 1 and returns without
      // touching stop, and one that does not goes to CommonEnd, which clears its grade.
      if (input_.formCount == 1 && present && pool_.header.recordCount <= 2) {
        working.grade = kLevel1;
        return 0;
      }
      return CommonEnd(stop, working, round);
  }
}
