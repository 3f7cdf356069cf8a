#pragma once
// The state of one pass over the accepted street-name candidates: each
// candidate in turn is looked up in the directory, its house number read
// for the street's record types, checked against those types and matched
// by the binary street match; the state carries what one candidate leaves
// for the next and for the summaries.

#include <cstdint>
#include <utility>
#include <vector>

#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_records.h"
#include "street/search/street_name_evaluation.h"

// A binary-match result held back while a candidate of a better
// percentage may still follow: its percentage, result code, count word
// (the record code of the match), matched length and status.
struct PendingStreetResult {
  std::int32_t percent = 0;
  std::int32_t resultCode = 0;
  std::int32_t countWord = 0;
  std::int32_t length = 0;
  std::int32_t status = 0;
};

// What the record-type gate decides for a candidate.
enum class RecordTypeVerdict {
  kGoOn,          // the binary match runs
  kNext,          // the candidate is passed over
  kPassOverNext,  // the candidate and the next one are passed over
  kStop,          // processing ends (a status is left); the summaries follow
};

// How the binary match of a candidate's record inputs ends.
enum class RecordInputsEnd {
  kFinish,  // the candidate is finished with the run's result
  kReturn,  // the call returns the run's code at once
};

// What one pass starts from: every value as new.
struct AcceptedCandidateProgress {
  static constexpr std::uint8_t kNoRecordLevel = 255;

  StreetMatchOutcome outcome;
  // The order position under work and the number of accepted candidates.
  int pos = 0;
  int j = 0;
  // The previous candidate was a shortened one.
  bool previousShortened = false;
  // The remembered candidate noted as the chosen one (-1 none), and
  // whether the remembered candidate came first in order.
  std::int32_t chosenIndex = -1;
  bool rememberedFirst = false;
  // Pool entries copied into candidates after the accepted ones.
  std::int32_t copies = 0;
  PendingStreetResult pending;
  // The span of the candidate's copy of the street-name entry.
  std::int32_t spanStart = 0;
  std::int32_t spanLength = 0;
  // The choice step rejected the candidate's number.
  bool rejection = false;
  // The record-type flags changed against the kept ones; the matcher's
  // choices were emptied and rebuilt while the candidate's number was
  // read; they were compared for this candidate; the matcher-done flag of
  // the previous candidate (-1 before the first).
  bool flagsChanged = false;
  bool rebuilt = false;
  bool compared = false;
  int lastMatcherDone = -1;
  // The candidate's lookup result (0, -1 no street data, -6 time-out),
  // the code the call answers, and the record level that goes out.
  std::int32_t result = 0;
  std::int32_t code = 0;
  std::uint8_t recordLevel = kNoRecordLevel;
};

// The engine keeps one run: each pass restarts it, and the inputs and the
// copy below keep their room from one pass to the next. Each candidate
// writes both before anything reads them.
struct AcceptedCandidateRun : AcceptedCandidateProgress {
  // Back to the progress of a new run; the list of processed candidates
  // keeps its room.
  void Restart() {
    std::vector<std::int32_t> processed = std::move(outcome.processed);
    processed.clear();
    static_cast<AcceptedCandidateProgress&>(*this) = AcceptedCandidateProgress();
    outcome.processed = std::move(processed);
  }

  // The search inputs the binary match runs over for the candidate.
  std::vector<StreetSearchInput> recordInputs;
  // The candidate's copy of the street-name entry: what TakeSpanOf copies
  // of it, which is all that the candidate's steps read.
  StreetNameCandidate copy;
};
