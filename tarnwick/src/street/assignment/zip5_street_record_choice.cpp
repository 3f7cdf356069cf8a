// The choice among the street records that the firm search selected: the
// records are read from the ZIP Code's sub-range/holdout table through the
// firm-name table, filtered by the record numbers the room and street
// steps accepted, and one is picked by the input's add-on, the expected
// firm name length and the lowest add-on. The answer goes to the
// binary-match workspace.
#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <optional>
#include <string>

#include "database/access/packed_decimal.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "lookup/afbuf.h"
#include "street/assignment/street_record_choice.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_candidate_pool.h"
#include "street/candidates/street_candidate_matcher.h"

namespace {

// Picks one of the records that the firm search selected and writes it to the binary-match
// workspace. ChooseStreetRecord is the way in: it selects the ZIP Code's street header before
// reading records, checks and stores a single record itself, and sends several through
// ChooseAmongStreetRecords. That method splits them by reference number, has one picked and stores
// it with RecordStreetRecordChoice. A pool.keyCount above 0 turns the filter by reference number
// on; otherwise each record is accepted.
constexpr std::int32_t kChoiceMade = 58;
constexpr std::uint8_t kChoiceHasAddOnHigh = 0x08;
constexpr std::uint8_t kChoiceRoomKindBits = 0xC0;
constexpr std::uint8_t kChoiceDesignatorRule = 0x02;
constexpr std::uint32_t kChoiceReferenceMask = 0x7FFFFF;

HoldoutEntryLayout ChoiceEntryLayout() { return MakeHoldoutEntryLayout(directoryData.newFormat); }

// The selected record n, null when the data does not hold it whole.
const std::uint8_t* SelectedRecord(AmsDatabase& database, std::uint32_t n) {
  // A record is handed out only when a whole entry of the current format is held, because the
  // helpers that read its add-on, flags and reference do not check again.
  const std::uint8_t* record = database.GetFirmSlot(static_cast<std::int32_t>(n));
  const auto width = static_cast<std::size_t>(ChoiceEntryLayout().stride);
  return record != nullptr && database.HoldsStreetData(record, width) ? record : nullptr;
}

// Two bytes of packed decimal, high byte first: 0x12 and 0x34 give 1234.
std::int32_t ChoiceAddOnLow(const std::uint8_t* record) {
  const std::size_t at = static_cast<std::size_t>(ChoiceEntryLayout().addOnPosition);
  return BcdToInt(static_cast<std::uint16_t>(record[at] << 8 | record[at + 1]));
}

std::uint8_t ChoiceFlags(const std::uint8_t* record) {
  return record[static_cast<std::size_t>(ChoiceEntryLayout().flagPosition)];
}

// The record's reference number: 23 bits in the newer format, else 16.
std::uint32_t ChoiceReference(const std::uint8_t* record) {
  if (directoryData.newFormat) return static_cast<std::uint32_t>(ReadRecordNumber(record, 0)) & kChoiceReferenceMask;
  return static_cast<std::uint32_t>(record[0] << 8 | record[1]);
}

bool IsAcceptedChoiceReference(const StreetCandidatePool& pool, std::uint32_t reference) {
  // A keyCount above the array's size does not carry the search past the last key.
  const auto last = pool.keys.begin() + std::min<std::size_t>(pool.keyCount, pool.keys.size());
  return std::find(pool.keys.begin(), last, static_cast<std::int32_t>(reference)) != last;
}

// The add-on read from the input's last line: present, and read one way only.
std::optional<std::uint16_t> ChoiceInputAddOn(const AFBUF& input) {
  if (input.addon_read == 0 || input.addon_count != 1) return std::nullopt;
  return static_cast<std::uint16_t>(BcdToInt(static_cast<std::uint16_t>(input.addon_packed[0][0] << 8 | input.addon_packed[0][1])));
}

}  // namespace

std::int32_t Zip4AssignmentStage::StreetRecordAddOnHigh(const std::uint8_t* record) {
  if (record == nullptr || !Database().HoldsStreetData(record, static_cast<std::size_t>(ChoiceEntryLayout().stride)))
    return 0;
  if ((ChoiceFlags(record) & kChoiceHasAddOnHigh) == 0) return 0;
  return BcdToInt(Database().GetRecordFieldValue(record, 0));
}

std::uint8_t Zip4AssignmentStage::StreetRecordFlagBits(const std::uint8_t* record) {
  if (record == nullptr || !Database().HoldsStreetData(record, static_cast<std::size_t>(ChoiceEntryLayout().stride)))
    return 0;
  return ChoiceFlags(record) & kChoiceRoomKindBits;
}

std::uint8_t Zip4AssignmentStage::RecordStreetRecordChoice(const StreetRecordChoice& choice) {
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  workspace.status = kChoiceMade;
  workspace.statusDetail = 0;
  StreetRecordDetail& chosen = workspace.ChosenCandidate().detail;
  chosen.addOn = choice.ChosenOrLow();
  workspace.chosenRecord = static_cast<std::int32_t>(choice.RecordNumber());
  if (workspace.designatorCode != workspace.unitKind && choice.Record() != nullptr)
    workspace.designatorCode = Database().GetHoldoutDesignator(choice.Record(), 0);
  chosen.addOnLow = choice.Low();
  chosen.addOnHigh = choice.High();
  workspace.roomKindBits = choice.RoomKindBits();
  return choice.RoomKindBits();
}

bool Zip4AssignmentStage::PartitionStreetRecords(std::list<StreetRecordChoice>& a, std::list<StreetRecordChoice>& b,
                                                 StreetCandidatePool& pool) {
  const bool accepting = pool.keyCount > 0;
  for (const std::uint32_t n : BinaryWorkspace().selectedRecords) {
    const std::uint8_t* record = SelectedRecord(Database(), n);
    if (record == nullptr) return false;
    const auto low = static_cast<std::int16_t>(ChoiceAddOnLow(record));
    auto high = static_cast<std::int16_t>(StreetRecordAddOnHigh(record));
    if (high == 0) high = low;
    std::array<char, StreetRecordChoice::kMostNameCharacters + 1> name{};
    Database().GetFirmNameText(static_cast<std::int32_t>(n), name.data(), StreetRecordChoice::kMostNameCharacters);
    StreetRecordChoice choice;
    choice.Fill(n, record, std::string(name.data()), low, high, accepting ? StreetRecordFlagBits(record) : 0);
    if (!accepting || IsAcceptedChoiceReference(pool, ChoiceReference(record))) a.push_back(std::move(choice));
    else b.push_back(std::move(choice));
  }
  return true;
}

std::int32_t Zip4AssignmentStage::ChooseAmongStreetRecords(StreetCandidatePool& pool) {
  std::list<StreetRecordChoice> a, b;
  if (!PartitionStreetRecords(a, b, pool)) return -1;
  const BinaryMatchWorkspace& workspace = BinaryWorkspace();
  // An empty binary street table gives no expected firm name length, as in
  // the firm-name search: the name lengths then decide nothing.
  const std::optional<std::int32_t> target =
      workspace.HasFirmCounts() ? std::optional<std::int32_t>(workspace.firmCounts[0] - workspace.firmCounts[1])
                                : std::nullopt;
  const std::optional<StreetRecordChoice> picked = PickStreetRecordChoice(a, ChoiceInputAddOn(Afbuf()), target);
  if (!picked) return 0;
  RecordStreetRecordChoice(*picked);
  return kChoiceMade;
}

namespace {

// Makes the matcher's first spare choice the chosen street choice; with none, the workspace stays
// untouched.
void CopyChoiceSecondChoice(BinaryMatchWorkspace& workspace, const StreetCandidateMatcher& matcher) {
  if (matcher.spareChoices.empty()) return;
  workspace.SetChosenStreetChoice(matcher.spareChoices.front());
  workspace.choiceFlag = 1;
}

}  // namespace

std::int32_t Zip4AssignmentStage::ChooseStreetRecord(StreetCandidatePool& pool) {
  if (Database().SelectZipStreetHeader(pool.header.zip) == nullptr) return -1;
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  if (workspace.selectedRecords.empty()) return 0;
  if (workspace.selectedRecords.size() > 1) {
    if (ChooseAmongStreetRecords(pool) != kChoiceMade) {
      workspace.noChoice = 0;
      return 0;
    }
    CopyChoiceSecondChoice(workspace, CandidateMatcher());
    return kChoiceMade;
  }
  const std::uint32_t r = workspace.selectedRecords.front();
  const std::uint8_t* record = SelectedRecord(Database(), r);
  if (record == nullptr) return -1;
  const bool accepting = pool.keyCount > 0;
  if (accepting && !IsAcceptedChoiceReference(pool, ChoiceReference(record))) return 0;
  std::int32_t chosen = ChoiceAddOnLow(record);
  workspace.status = kChoiceMade;
  workspace.statusDetail = 0;
  CopyChoiceSecondChoice(workspace, CandidateMatcher());
  const std::int32_t high = StreetRecordAddOnHigh(record);
  const std::optional<std::uint16_t> input = ChoiceInputAddOn(Afbuf());
  if (input && high != 0 && chosen <= *input && *input <= high) chosen = *input;
  StreetRecordDetail& detail = workspace.ChosenCandidate().detail;
  detail.addOn = static_cast<std::uint32_t>(chosen);
  workspace.chosenRecord = static_cast<std::int32_t>(r);
  workspace.roomKindBits = accepting ? StreetRecordFlagBits(record) : 0;
  detail.addOnLow = chosen;
  detail.addOnHigh = high != 0 ? high : chosen;
  if (!CandidateMatcher().choices.empty() || (ChoiceFlags(record) & kChoiceDesignatorRule) == 0)
    workspace.designatorCode = Database().GetHoldoutDesignator(record, 0);
  return kChoiceMade;
}
