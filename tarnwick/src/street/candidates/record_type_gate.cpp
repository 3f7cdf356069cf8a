// The record-type gate of an accepted street-name candidate: before the
// binary street match runs, the street's records (found, how many) and the
// house number read for their types decide whether the candidate can give
// an answer at all, whether it stands at the weakest level, and whether
// the processing of the candidates stops here (status 109, 110 or 125).
#include <cstddef>
#include <cstdint>

#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/accepted_candidate_run.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/house_number_stage.h"
#include "street/search/directory_name_text.h"
#include "street/search/street_name_evaluation.h"
#include "street/search/street_name_word_readings.h"
#include "street/street_stage.h"

namespace {

constexpr std::int32_t kGateBelowThreshold = 109;
constexpr std::int32_t kGateRecordType = 110;
constexpr std::int32_t kGateZipEntry = 125;
constexpr std::int32_t kGateFewRecords = 5;
constexpr std::int32_t kGateWeakestLevel = 18;
constexpr std::int32_t kGateStrongLevel = 1;
constexpr std::int32_t kGateDroppedWordFlag = 4;
constexpr int kGateSuffixReading = 0;
constexpr std::size_t kGateTwoLetterDirectional = 86;
constexpr std::size_t kGateFlag53 = 53;

// The five ZIP Code characters of the line as a number; -1 when one is
// not a digit.
std::int32_t GateZipTextValue(const AFBUF& afbuf) {
  // Leading zeros vanish, so the text 01234 gives 1234, which compares directly with the numeric
  // ZIP Code of a match.
  std::int32_t value = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    const char c = afbuf.zipText[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The input's flag bytes as plain conditions, read once at the start of the gate so that all its
// tests see the same values.
struct GateFlags {
  bool found = false;
  bool numeric = false;
  bool other = false;
  bool third = false;
  std::int32_t count = 0;
};

GateFlags ReadGateFlags(const StreetSearchInput& input) {
  GateFlags f;
  f.found = input.streetFound != 0;
  f.numeric = input.flagBytes[StreetSearchInput::kNumberReadFlagByte] != 0;
  f.other = input.flagBytes[StreetSearchInput::kOtherReadFlagByte] != 0;
  f.third = input.flagBytes[StreetSearchInput::kThirdTypeFlagByte] != 0;
  f.count = input.recordCount;
  return f;
}

}  // namespace

// The tests run in a fixed order and the first that applies gives the verdict. The first block
// weighs the following candidate too; later blocks look at this one alone. The level is set only
// near the end, and the last threshold test can still stop the candidate after that.
RecordTypeVerdict StreetCandidateStage::RecordTypeGate(ZipCandidate& z, StreetSearchInput& input, AcceptedCandidateRun& run) {
  const StreetMatchWorkspace& ws = StreetWorkspace();
  BinaryMatchWorkspace& binary = BinaryWorkspace();
  const AFBUF& afbuf = Afbuf();
  const DirectoryMatch& m = z.searchEntry;
  const std::int32_t length = MatchLength(m);
  const GateFlags f = ReadGateFlags(input);
  const bool typed = f.numeric || f.other;
  const auto stop = [&](std::int32_t status) {
    binary.status = status;
    return RecordTypeVerdict::kStop;
  };
  // A found street goes on with fewer than five records or with a number type read: 4 records pass
  // untyped, 5 do not. A street not found is held back only when the numeric flag stands alone. A
  // rejection already noted in the run skips this test altogether.
  const bool goOn = run.rejection || (f.found && (f.count < kGateFewRecords || typed)) ||
                    (!f.found && (f.other || !f.numeric || f.third));
  if (!goOn) {
    // Not found with only the numeric flag, or found with many records
    // and no number read for them.
    if (!f.found) return stop(kGateRecordType);
    // The status is written before the verdict is known, so it stays 110 even when the answer is
    // kNext or kPassOverNext.
    binary.status = kGateRecordType;
    // Without a later candidate in the order list there is nothing to move on to, and reading
    // entry pos + 1 would be wrong.
    if (run.pos + 1 >= run.j) return RecordTypeVerdict::kStop;
    const ZipCandidate& n = ws.zipCandidates[static_cast<std::size_t>(ws.orderList[static_cast<std::size_t>(run.pos + 1)])];
    // The next candidate gets its turn when its match is at least two longer (3 against 5, not 3
    // against 4), or when this match carries the dropped-word flag. An equal length and score
    // passes over the next one instead.
    if (length + 1 < MatchLength(n.searchEntry) || (m.flags & kGateDroppedWordFlag) != 0) return RecordTypeVerdict::kNext;
    if (MatchLength(n.searchEntry) == length && n.searchEntry.score == m.score) return RecordTypeVerdict::kPassOverNext;
    return RecordTypeVerdict::kStop;
  }
  // Reached with no street found: a number known only through the other flag cannot carry the
  // candidate if it has no length or has a suffix token.
  if (!f.found && !f.numeric && f.other && (input.numberLength == 0 || input.suffixToken != 0)) {
    return stop(kGateRecordType);
  }
  const bool severalForms = input.formCount > 1;
  if (severalForms && input.numberMissing != 0) return stop(kGateRecordType);
  const bool area = afbuf.area_flag != 0;
  const bool widened = ws.secondPass != 0 || afbuf.city_only != 0 || Bfbuf().alternate_flag != 0;
  // In a widened search, a match shorter than 3 on the word at index 0 of a group of more than two
  // words is probably just the street's suffix when it has that reading. It yields to the next
  // candidate without setting a status.
  if (!area && ws.severalZips == 1 && widened && afbuf.zip_present != 0 && f.found && length < 3) {
    const InputTextTable& t = TextTable();
    if (run.spanStart >= 0 && run.spanStart < t.positionCount) {
      const WordAlternative& w = *t.AlternativeAt(run.spanStart);
      if (w.index == 0 && WordReadings().HasReading(w, kGateSuffixReading, 1) &&
          t.GroupAt(run.spanStart)->wordCount > 2) {
        return RecordTypeVerdict::kNext;
      }
    }
  }
  const bool unreadableStop = ws.secondPass != 0 || afbuf.city_only != 0 || Bfbuf().alternate_flag != 0;
  // IsNumberUnreadable is asked last, so it runs only when all the cheaper conditions hold.
  if (!area && ws.severalZips == 1 && afbuf.zip_present != 0 && f.found && !typed && unreadableStop &&
      Numbers().IsNumberUnreadable(input)) {
    return stop(kGateZipEntry);
  }
  const WordAlternative& a = *run.copy.word;
  // The two level rules exclude each other, and the weak one is tried first. When neither applies,
  // z.level keeps the value it came with.
  if (length < 3 && afbuf.zip_present != 0 && afbuf.city_only != 0 && f.found &&
      (severalForms || f.count > 1 || input.numberMissing != 0) && !typed) {
    z.level = kGateWeakestLevel;
  } else if (length == 2 && ws.processedCount == 0 && afbuf.zip_present != 0 && a.index == 0 && a.kind == 1 &&
             length == a.length && input.flagBytes[kGateTwoLetterDirectional] != 0 &&
             input.flagBytes[kGateFlag53] != 0 && GateZipTextValue(afbuf) == MatchZip(m)) {
    z.level = kGateStrongLevel;
  }
  // A single form with at most one record is exempt from the threshold. Otherwise length 5 with
  // caller value 2 gives 7 and would stop against a threshold of 8.
  if (length + m.callerValue < StreetScoreThreshold(length) && (severalForms || f.count > 1)) {
    return stop(kGateBelowThreshold);
  }
  return RecordTypeVerdict::kGoOn;
}
