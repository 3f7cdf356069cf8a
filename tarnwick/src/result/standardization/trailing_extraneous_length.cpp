// The length of the extraneous text that follows a word of an address
// line: the words to its right are counted, kept pending (they belong to
// the address and count only when more text follows), or end the measure;
// a final check vetoes a text that is only the street's own suffix or
// directional.
#include <string>

#include "database/access/coded_words.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_result.h"
#include "result/standardization/extraneous_text_stage.h"
#include "result/standardization/extraneous_words.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"

namespace {

// The same number serves different fields: 8 is a lexicon entry kind in one constant and a word
// kind in another, and 1 is an entry kind, a candidate record kind and a result record kind.
// Choose the constant by the field it is compared with.
constexpr int kTrailSuffixCode = 0;
constexpr int kTrailDirectionalCode = 1;
constexpr int kTrailUnitCode = 2;
constexpr int kTrailMarkCode = 8;
constexpr int kTrailNumberMarkCode = 12;
constexpr int kTrailPmbCode = 19;
constexpr int kTrailValueSelector = 6;
constexpr int kTrailSuffixValue = 98;
constexpr int kTrailMixedUnitValue = 5;
constexpr int kTrailNumberSignDesignator = 200;
constexpr int kTrailRecordKindBoth = 18;
constexpr int kTrailRecordKindOne = 1;
constexpr int kTrailMixedKind = 8;
constexpr int kTrailMixedKind9 = 9;
constexpr int kTrailRouteAddress = 4;
constexpr int kTrailBoxAddress = 1;
constexpr int kTrailFourEntries = 4;

// The scan's state over the words right of the measured word.
struct TrailScan {
  // Distance to the right of the measured word. Word indexes fall to 0 at the end of the line, so
  // a word with index 3 is followed by steps 1 to 3, and index 0 marks the last word.
  int step = 1;
  // Length in characters, not a number of words.
  int count = 0;
  bool firstCount = true;
};

bool TrailTextFits(const std::string& text) { return !text.empty(); }

// What the trailing check reads.
struct TrailCheckInput {
  const InputTextTable& table;
  const LexiconEntryList& lexicon;
  const StreetMatchWorkspace& workspace;
  const LookupResult& result;
  const WordAlternative& x;
  const WordAlternative& right;  // the word right of x
  const WordAlternative& pendingWord;
  // The value after the loop, one past the last word looked at: 2 stands for one word to the right
  // and 3 for two, unless a step was skipped.
  int step;
  int count;
  // The step of the word kept pending, or 0 for none; pendingWord is read only when this is not 0.
  int pending;
};

// Takes the first occurrence of part out of text; false when there is none.
bool TakeOutOfTrail(std::string& text, const std::string& part, bool atFront) {
  const std::size_t at = text.find(part);
  // With atFront set, a first occurrence further in counts as not found and the text stays
  // untouched.
  if (at == std::string::npos || (atFront && at != 0)) return false;
  text.erase(at, part.size());
  return true;
}

// The count, or 0 when the text left is a single blank, or 0 with the
// first flag when nothing is left.
int TrailCountUnlessEmptied(const std::string& text, int count, std::uint8_t& firstFlag) {
  if (text == " ") return 0;
  if (text.empty()) {
    firstFlag = 1;
    return 0;
  }
  return count;
}

// The veto of a measured text that is only the street's own suffix or
// directional: the count, or 0.
int TrailCheck(const TrailCheckInput& in, std::uint8_t& firstFlag) {
  const StreetMatchWorkspace& ws = in.workspace;
  const SelectedStreetCandidate& sel = ws.selected;
  const bool secondary = !extraneous::MatchedSecondary(in.result).empty();
  // A single unit designator to the right counts only when it is not the one the match used, or
  // when firstFlag already marks the text as extraneous.
  if (in.step == 2 && extraneous::Has(in.lexicon, in.right, kTrailUnitCode, 0)) {
    const bool kept = (!secondary && ws.spanState.designatorStart == 0 && ws.spanState.levelStart == 0) ||
                      (secondary && ws.spanState.designatorStart != 0 && ws.spanState.designatorStart != in.right.first &&
                       sel.unitMatch.unitMatchDesignatorCode != kTrailNumberSignDesignator) ||
                      firstFlag != 0;
    if (!kept) return 0;
  }
  const int k = in.pending != 0 ? in.pendingWord.first : in.x.first;
  // Positions fall toward the right, so the text lies below k with one separator between. For k =
  // 20 and a count of 2 the range is 17 to 18, and 19 is skipped.
  std::string text = extraneous::RangeText(in.table, k - in.count - 1, k - 2);
  const std::string suffix = LookupResult::SuffixTextOfCode(sel.candidateName2.suffixCode);
  bool stripped = false;
  if (!suffix.empty() && text.starts_with(suffix)) {
    if (text == "STREETN/A") return 0;
    text.erase(0, suffix.size());
    // Remembered because a two-word text whose suffix is gone is handled below like a single word.
    stripped = true;
  }
  // Nothing but the street's own suffix was there: the length is 0 and firstFlag tells the caller
  // why.
  if (text.empty()) {
    firstFlag = 1;
    return 0;
  }
  const std::string d = LookupResult::DirectionalTextOfCode(sel.candidateName2.secondDirectionalCode);
  if (in.step == 2 || (in.step == 3 && stripped)) {
    if (d.empty()) return in.count;
    // Without this case, taking "S" out of "ST" would leave "T" and the suffix would be counted as
    // extraneous.
    if (in.step == 2 && text == "ST" && d == "S") return 0;
    // With suffix "ST" and directional "N", the text "ST N" is " N" by now; removing "N" leaves a
    // single blank and the result is 0.
    if (!TakeOutOfTrail(text, d, false)) return in.count;
    return TrailCountUnlessEmptied(text, in.count, firstFlag);
  }
  // Handles the opposite order, directional before suffix: "N ST" loses "N" at the front and then
  // "ST", which again leaves a blank and gives 0.
  if (in.step == 3 && sel.candidateRecordKind == kTrailRecordKindOne) {
    if (d.empty() || !TakeOutOfTrail(text, d, true)) return in.count;
    if (text.empty()) {
      firstFlag = 1;
      return 0;
    }
    if (suffix.empty() || !TakeOutOfTrail(text, suffix, false)) return in.count;
    return TrailCountUnlessEmptied(text, in.count, firstFlag);
  }
  return in.count;
}

}  // namespace

// Walks the words right of x and adds up those that are not part of the matched address. The flags
// are only raised here, and pending is read before it may be set, so the caller must give all
// three a starting value.
int ExtraneousTextStage::TrailingExtraneousLength(const WordAlternative& x, std::uint8_t& firstFlag,
                                                  std::uint8_t& secondFlag, int& pending, bool countSeparators,
                                                  bool trailingCheck) {
  using namespace extraneous;
  if (x.index <= 0 || x.length <= 0 || CurrentResult() == nullptr) return 0;
  const InputTextTable& t = Table();
  const LexiconEntryList& lex = Lexicon();
  const LookupResult& r = *CurrentResult();
  const StreetMatchWorkspace& ws = StreetWorkspace();
  const SelectedStreetCandidate& sel = ws.selected;
  const SelectedStreetCandidate::UnitMatch& um = sel.unitMatch;
  const int u = um.unitNumberEnd;
  const int n = um.unitNumberLength;
  const bool secondary = !MatchedSecondary(r).empty();
  const int d1 = sel.candidateName2.firstDirectionalCode;
  const int d2 = sel.candidateName2.secondDirectionalCode;
  TrailScan scan;
  // Adds a word and, if text was counted before it, the pending word between them with its blank.
  // Lengths 2, 3 (pending) and 4 give 2 + 1 + 1 + 3 + 4 = 11 with separators. While the count is 0
  // the pending word stays out, as it still belongs to the address.
  const auto countWord = [&](const WordAlternative& h) {
    if (countSeparators && !scan.firstCount && scan.count != 0) scan.count += 1;
    if (scan.count != 0 && pending != 0) {
      scan.count += 1 + Table().StepWord(x, -pending).length;
      pending = 0;
    }
    scan.count += h.length;
    scan.firstCount = false;
  };
  const auto directionalOf = [&](const WordAlternative& h) { return GetDirectionalCode(WordText(t, h)); };
  for (; scan.step <= x.index; ++scan.step) {
    const int j = scan.step;
    const WordAlternative& h = Table().StepWord(x, -j);
    // The unit number belongs to the address, so text counted before it is dropped and measuring
    // restarts behind it. If it is the last word, nothing can follow and the earlier count stands.
    if (secondary && h.LastPosition() == u) {
      if (h.index != 0) {
        scan.count = 0;
        pending = j;
      }
      continue;
    }
    if (h.first == u - n && secondary &&
        (h.index == ws.secondaryNumberWord || h.index == WordAt(t, u - n).index)) {
      pending = j;
      continue;
    }
    // The second unit number follows the same rule as the first, provided the result holds one.
    if (h.LastPosition() == um.secondUnitEnd && r.secondUnitNumber[0] != '\0') {
      if (h.index != 0) {
        scan.count = 0;
        pending = j;
      }
      continue;
    }
    if (secondary && h.first <= u && h.first >= t.SpanStart(u, n)) {
      // The word belongs to the number of the matcher's choice and has one more word behind it;
      // the whole measure is then 0.
      if (CandidateMatcher().choiceNumberEnd == h.first && j == 1 && x.index == 2) return 0;
      pending = j;
      continue;
    }
    if ((EntryValue(lex, h, kTrailSuffixCode, kTrailValueSelector) == kTrailSuffixValue ||
         Has(lex, h, kTrailNumberMarkCode, 0)) &&
        ws.designatorSpanFlag != 0 && u == 0 && h.index == ws.secondaryNumberWord && secondary) {
      pending = j;
      continue;
    }
    if (j == 1) {
      // The word next to x is the street's suffix if it stands at the recorded suffix position and
      // fits one of the first two cases, or if it stands elsewhere but has the matched suffix code
      // and no unit number to its left.
      const bool suffixWord =
          (r.recordKind != kTrailRouteAddress && h.first == in_.suffixPosition &&
           (ws.suffixCandidatePosition == in_.suffixPosition || ws.suffixCandidatePosition == 0) &&
           (h.index == 0 ||
            (Has(lex, h, kTrailSuffixCode, 1) && !FirstEntryFlagged(lex, h, kLexiconFlagFour)))) ||
          (h.first == in_.suffixPosition && Has(lex, h, kTrailSuffixCode, 0) &&
           FirstEntryFlagged(lex, h, kLexiconFlagFour) && h.LastPosition() > sel.streetStartPosition) ||
          (h.first != in_.suffixPosition && Has(lex, h, kTrailSuffixCode, 1) &&
           EntryValue(lex, h, kTrailSuffixCode, kTrailValueSelector) == sel.candidateName2.suffixCode &&
           (u == 0 || u < h.first));
      if (suffixWord) {
        pending = 1;
        continue;
      }
    }
    if (h.first == um.unitMatchStop) {
      if (h.index != 0) {
        pending = j;
        // Together with the loop's own increment this passes over the following word as well: from
        // step 1 the scan goes on at step 3.
        ++scan.step;
      }
      continue;
    }
    if (j == 1 && Has(lex, x, kTrailPmbCode, 1) && Table().StepWord(x, -1).first + 1 == r.pmbPosition) {
      pending = 1;
      // The word after the mailbox designator is skipped too, so it is neither counted nor tested.
      ++scan.step;
      continue;
    }
    // The word is the parsed unit designator or level. If both starts are recorded they must be
    // equal, and a level alone needs its number no more than 10 positions above it. A mixed word
    // that also holds the unit number is left to the later tests.
    if ((h.first == ws.spanState.designatorStart || h.first == ws.spanState.levelStart) &&
        r.standardization.unitDesignatorCode != 0 && r.parsed.parsedUnitDesignator[0] != '\0' &&
        !(!secondary && ws.secondaryNumberWord != 0 && ws.secondaryNumberWord == ws.spanState.designatorWord) &&
        (ws.spanState.designatorStart == 0 || ws.spanState.levelStart == 0 ||
         ws.spanState.levelStart == ws.spanState.designatorStart) &&
        (ws.spanState.designatorStart != 0 || ws.spanState.levelStart == 0 ||
         ws.secondaryNumberPosition <= ws.spanState.levelStart + 10) &&
        !(h.first == ws.spanState.designatorStart && h.kind == kTrailMixedKind && secondary && h.first <= u)) {
      if (j == 2 && scan.count != 0 && h.index == 0) {
        if (ws.secondaryNumberPosition == ws.spanState.levelStart && !secondary &&
            WordText(t, Table().StepWord(x, -1)) == std::string(FixedText(r.parsed.parsedUnitDesignator))) {
          return 0;
        }
        continue;
      }
      // Text followed by a designator that ends the line is returned at once, without the trailing
      // check.
      if (scan.count != 0 && pending == 0 && h.index == 0) return scan.count;
      pending = j;
      continue;
    }
    // Positions fall toward the right, so a unit number end above this word means that the word
    // stands behind the unit.
    if (u != 0 && u > h.first) secondFlag = 1;
    if (countSeparators &&
        (Has(lex, h, kTrailMarkCode, 0) ||
         (h.kind == kTrailMixedKind && Has(lex, h, kTrailUnitCode, 0) &&
          EntryValue(lex, h, kTrailUnitCode, kTrailValueSelector) == kTrailMixedUnitValue))) {
      // Raising the flag here also lets a unit designator pass the first test of TrailCheck.
      firstFlag = 1;
      countWord(h);
      continue;
    }
    // A directional at the end of the line is kept pending when it is the street's own. It counts
    // as extraneous in a box address, or when the street has no such directional and the recorded
    // positions do not claim the word.
    if (scan.count == 0 && h.index == 0 && Has(lex, h, kTrailDirectionalCode, 0) && directionalOf(h) == d1) {
      const bool d1Empty = !TrailTextFits(LookupResult::DirectionalTextOfCode(d1));
      if ((h.kind != kWordLetters || EntryFlagBit(lex, h, kTrailDirectionalCode, kLexiconFlagEight)) && d1Empty &&
          h.first != ws.postdirectionalPosition) {
        countWord(h);
      } else if (r.recordKind == kTrailBoxAddress) {
        countWord(h);
      } else if (d1Empty && ws.directionalCandidatePosition == 0 && ws.postdirectionalPosition != 0 &&
                 (d2 == 0 || directionalOf(h) != d2)) {
        countWord(h);
      } else {
        pending = j;
      }
      continue;
    }
    // The lexicon knows a directional here, but the text gives no directional code, so it cannot
    // be the street's and is counted.
    if (scan.count == 0 && h.index == 0 && directionalOf(h) == 0 && Has(lex, h, kTrailDirectionalCode, 1)) {
      countWord(h);
      continue;
    }
    // The same decision for the second directional; the flag is read from the word next to x,
    // whatever the current step.
    if (scan.count == 0 && h.index == 0 && Has(lex, h, kTrailDirectionalCode, 1) && directionalOf(h) == d2) {
      if ((h.kind != kWordLetters ||
           EntryFlagBit(lex, Table().StepWord(x, -1), kTrailDirectionalCode, kLexiconFlagEight)) &&
          !TrailTextFits(LookupResult::DirectionalTextOfCode(d2)) && h.first != ws.directionalCandidatePosition) {
        countWord(h);
      } else {
        pending = j;
      }
      continue;
    }
    if (j == 1 && h.index == 0 && h.lexiconCount != kTrailFourEntries && Has(lex, h, kTrailDirectionalCode, 0) &&
        trailingCheck && (h.kind == kWordLetters || h.kind == kTrailMixedKind9)) {
      if (in_.suffixPosition != 0 && in_.suffixPosition != h.first && sel.candidateRecordKind == kTrailRecordKindBoth &&
          !FirstEntryFlagged(lex, h, kLexiconFlagExact)) {
        countWord(h);
      } else if (h.kind == kTrailMixedKind9 && FirstEntryFlagged(lex, h, kLexiconFlagFour)) {
        countWord(h);
      } else {
        pending = 1;
      }
      continue;
    }
    // Words of the urbanization are part of the address. The range is half open, so a length of 0
    // covers no word.
    if (h.first >= Afbuf().urbanization_word && h.first < Afbuf().urbanization_word + Afbuf().urbanization_word2) {
      pending = j;
      continue;
    }
    countWord(h);
  }
  // The veto looks at one or two words to the right; a longer text cannot be just a suffix and a
  // directional, and its count is returned as it is.
  if (!trailingCheck || (scan.step != 2 && scan.step != 3) || sel.candidateRecordKind == kTrailRecordKindBoth) {
    return scan.count;
  }
  // The input holds references to locals and table words, so it must be used within this call.
  const TrailCheckInput in{t, lex, ws, r, x, t.StepWord(x, -1), t.StepWord(x, -pending), scan.step, scan.count,
                           pending};
  return TrailCheck(in, firstFlag);
}
