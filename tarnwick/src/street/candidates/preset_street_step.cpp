// The preset street step: the input's house number matched against the
// street a lookup arrives with, and the outcome stored in its candidate.
#include "street/candidates/preset_street_step.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/process_street_binary.h"
#include "street/binary/street_candidate_pool.h"
#include "street/binary/street_profile_scan.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/street_stage.h"

namespace {

constexpr std::uint8_t kPresetNoLevel = StreetNameCandidate::kNoLevel;
// The result code of the binary match that means a candidate was chosen; only then does Run read
// ChosenCandidate.
constexpr std::int32_t kPresetWalkChosen = 0;

// The word of the preset's alternative index in the street word group, and
// the entry of its start position; null when they lie outside the table.
const WordAlternative* PresetWord(const InputTextTable& table, std::int32_t group, std::int32_t index) {
  // The index has to pass both the table's own count and the fixed array size, so a count above
  // the capacity cannot lead outside the array.
  if (group < 0 || group >= table.groupCount || group >= kMaxWordGroups) return nullptr;
  const ::WordGroup& g = table.groups[static_cast<std::size_t>(group)];
  if (index < 0 || index >= g.wordCount || index >= kMaxGroupWords) return nullptr;
  return &g.words[static_cast<std::size_t>(index)];
}

const InputPosition* PresetPosition(const InputTextTable& table, std::int32_t position) {
  if (position < 0 || position >= kInputTextSize) return nullptr;
  return &table.positions[static_cast<std::size_t>(position)];
}

}  // namespace

// Only addresses are kept, so every bound object must outlive Run, and Run must not be called
// before Init because the pointers start as null.
PresetStreetStep& PresetStreetStep::Init(ZIP5& engine, StreetSearchInput& /*input*/, BinaryMatchWorkspace& binary,
                                         StreetCandidatePool& pool, AmsDatabase& database,
                                         StreetNameCandidate& preset, AFBUF& afbuf, LookupResult& result) {
  table_ = &engine.TextTable();
  afbuf_ = &afbuf;
  binary_ = &binary;
  database_ = &database;
  preset_ = &preset;
  result_ = &result;
  workspace_ = &engine.StreetWorkspace();
  pool_ = &pool;
  engine_ = &engine;
  return *this;
}

bool PresetStreetStep::Run() {
  StreetNameCandidate& preset = *preset_;
  // Both pointers are refreshed from the stored indexes before anything can fail, which is why
  // they change even when Run answers false.
  preset.word = PresetWord(*table_, workspace_->wordGroup, preset.wordIndex);
  preset.positionEntry = PresetPosition(*table_, preset.start);
  // A fresh input for this one street; the scan, the candidate stage and the binary match all work
  // on this same object.
  StreetSearchInput input;
  pool_->Clear();
  if (database_->SelectZipStreetHeader(preset.zip) == nullptr) return false;

  std::int32_t scanResult = 0;
  StreetProfileScan scan;
  scan.Init(input, *database_, *pool_, scanResult);
  scan.Run(preset.zip, preset.hitRecord);

  ZipCandidate zip;
  // The stored hit values are turned back into a directory match and a ZIP candidate, the form in
  // which the candidate stage takes a street found by search.
  DirectoryMatch match;
  match.Init(preset.matchedLength, preset.hitScore, preset.hitSecondScore, preset.candidateScore, preset.hitFlags,
             preset.hitRecord, preset.zip, 0, 0, 0);
  std::array<std::int32_t, 8> options{};
  options[0] = preset.detail.flagWord != 0 ? 1 : 0;
  zip.InitFromMatch(match, options);
  zip.zipConfirmed = preset.zip == afbuf_->zip ? 1 : 0;
  zip.oneStreet = 1;
  zip.matchDetail.firstWord = preset.detail.firstWord;

  std::uint8_t crossReferenced = 0;
  std::uint8_t rejected = 0;
  ZIP5& engine = *engine_;
  StreetCandidateStage& candidates = engine.Street().StreetCandidates();
  candidates.PrepareFirstCandidate(input, preset, zip, crossReferenced, rejected);
  candidates.CopySecondaryNumberList(*binary_, *afbuf_);
  candidates.ResetBinaryPass(*binary_, zip.bestRecord, zip.oneStreet);

  // Set after ResetBinaryPass and before the walk is constructed, because the walk works from
  // binary_.
  binary_->zip = preset.zip;
  binary_->streetIndex = preset.hitRecord;
  // Constructing the object performs the whole match; its outcome is read from binary_ straight
  // afterwards.
  ProcessStreetBinary walk(engine, input, *binary_, *pool_, *database_);
  if (binary_->resultCode != kPresetWalkChosen) return false;

  const StreetRecordCandidate& chosen = binary_->ChosenCandidate();
  preset.addOn = static_cast<std::int32_t>(chosen.detail.addOn);
  candidates.FillStreetMatchDetail(zip.matchDetail, input, chosen, 0, 0);
  // zip.matchDetail started with the preset's firstWord and was then filled from the chosen
  // record; the whole detail now replaces the preset's.
  preset.detail = zip.matchDetail;
  // A fraction word of 0 or below is stored as -1, meaning no fraction.
  result_->fractionPosition = input.fractionWord > 0 ? input.fractionWord : -1;

  std::int32_t code = chosen.assignmentResult;
  std::uint8_t level = kPresetNoLevel;
  candidates.EvaluateRecordResult(input, *binary_, code, level, preset.zip);
  // EvaluateRecordResult may leave level at the no-level mark. The preset then keeps its earlier
  // level and code together, and the step still counts as matched.
  if (level != kPresetNoLevel) {
    preset.levelByte = level;
    preset.recordCode = code;
  }
  return true;
}

void ZIP5::PointPresetStreet(const vqm::LookupData& data) {
  // Both recheck bytes must be set; with 1 and 0 the pointer becomes null, which also removes a
  // preset left from an earlier lookup.
  const bool preset = data.recheck[0] != 0 && data.recheck[1] != 0;
  Street().presetStreet = preset ? &StreetWorkspace().preset : nullptr;
}
