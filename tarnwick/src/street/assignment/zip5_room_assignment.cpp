// The room step of a default (high-rise) record: the add-on of the
// building from an add-on written in the input, from the walk of its
// secondary ranges, from the unit designator or from the list's default
// entry.
#include <cstdint>
#include <list>

#include "database/access/directory_lookups.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/secondary/secondary_stage.h"

namespace {

// Works out the add-on of a building from its room list. AssignZip4FromRoomList tries its sources
// in a fixed order and returns at the first that answers: the add-on written in the input, the
// walk of the secondary ranges, the record for the designator alone, the plain record, and last
// the default marker or 0. The steps share the binary workspace (pass, designatorCode,
// roomDefaultMark), and the fields of detail tell the caller which source answered. Codes are
// packed decimal, one digit a nibble, until RoomCodeValue turns them into plain numbers.
constexpr std::uint8_t kRoomCarriesAddon = 0x01;
constexpr std::uint8_t kRoomRangeEnd = 0x08;
constexpr std::uint8_t kRoomSecondPass = 0x20;
constexpr std::uint8_t kRoomKindBits = 0xC0;
constexpr std::uint8_t kUnreadableRoomDigit = 0x0F;
constexpr char kHighRiseKind = 'H';

// Weighs the four nibbles as decimal digits: 0x1234 gives 1000 + 200 + 30 + 4 = 1234.
std::int32_t RoomCodeValue(std::uint16_t code) {
  return (code >> 12 & 0xF) * 1000 + (code >> 8 & 0xF) * 100 + (code >> 4 & 0xF) * 10 + (code & 0xF);
}

// Stride and flag position depend on the directory format. The index is not checked here, so the
// caller has to know that the list holds that entry.
std::uint8_t RoomEntryFlags(const std::uint8_t* list, std::int32_t index) {
  const HoldoutEntryLayout layout = MakeHoldoutEntryLayout(directoryData.newFormat);
  return list[static_cast<std::size_t>(index) * static_cast<std::size_t>(layout.stride) +
              static_cast<std::size_t>(layout.flagPosition)];
}

// The unreadable digits of the first add-on read from the input.
int UnreadableInputAddonDigits(const AFBUF& input) {
  int unreadable = 0;
  for (const std::uint8_t byte : input.addon_packed[0])
    unreadable += ((byte >> 4) == kUnreadableRoomDigit ? 1 : 0) + ((byte & 0x0F) == kUnreadableRoomDigit ? 1 : 0);
  return unreadable;
}

// True when one of the first eight readings fits the code, compared from the highest digit down.
// An unreadable digit fits any digit: the reading 12F4 agrees with 1234 and 1294, but not with
// 1235.
bool RoomCodeAgreesWithInput(const AFBUF& input, std::uint16_t code) {
  for (int i = 0; i < input.addon_count && i < 8; ++i) {
    bool agrees = true;
    for (int d = 0; d < 4 && agrees; ++d) {
      const int shift = 12 - 4 * d;
      // Two digits share a byte: d = 2 takes the high nibble of byte 1 and is compared with code
      // >> 4.
      const int nibble = (input.addon_packed[i][d / 2] >> (d % 2 == 0 ? 4 : 0)) & 0x0F;
      agrees = nibble == kUnreadableRoomDigit || nibble == ((code >> shift) & 0x0F);
    }
    if (agrees) return true;
  }
  return false;
}

// Whether the input word at the unit's position (the street-candidate
// comparison's unit word position) has a kind and a value: a word of
// letters or digits that is a known word (it has lexicon entries) or a
// number.
bool UnitWordNamed(const AFBUF& buffer, std::int32_t position) {
  const InputTextTable* table = buffer.text_table;
  // Position 0 counts as no unit word, and the position has to lie inside both the table's count
  // and the fixed text size.
  if (table == nullptr || position <= 0 || position >= table->positionCount || position >= kInputTextSize) return false;
  const WordAlternative* word = table->AlternativeAt(position);
  if (word == nullptr || word->length <= 0) return false;
  return word->kind == kWordDigits || (word->kind == kWordLetters && word->lexiconCount > 0);
}

// The lookup's address came parsed already (its components given).
bool InputCameParsed(const LookupResult* result) { return result != nullptr && result->componentFlag != 0; }

// The building's default, when every add-on entry of the pass agrees on
// one code: the ZIP Code, the code as stored and both marks.
void RegisterBuildingDefault(StreetCandidate& working, std::int32_t zip, std::uint16_t code) {
  working.zip = zip;
  working.addOnCode = code;
  working.addOnFlag = 1;
  working.isDefault = 1;
}

// What the walk of a room list's secondary ranges found, as the detail
// takes it over: the delivery point is the one the walk read from the
// unit number of the chosen secondary record.
void TakeRoomWalk(const StreetRecordDetail& walk, StreetRecordDetail& detail) {
  // walk.addOn is not copied here, because the caller returns it as the result.
  detail.reading = walk.reading;
  detail.roomDeliveryPoint = walk.remainderScore;
  detail.addOnLow = walk.addOnLow;
  detail.addOnHigh = walk.addOnHigh;
  detail.designatorFlag = walk.designatorFlag;
  detail.roomKindBits = walk.roomKindBits;
  detail.suffixDone = walk.suffixDone;
  detail.lowText = walk.lowText;
  detail.highText = walk.highText;
  detail.designatorCode = walk.designatorCode;
  detail.topFlags = walk.topFlags;
  detail.rangeRunCount = walk.rangeRunCount;
  detail.unitCount = walk.unitCount;
  detail.defaultTaken = walk.defaultTaken;
  detail.sameAddOnRun = walk.sameAddOnRun;
  detail.loosePass = walk.loosePass;
  // An add-on found by the walk is no default, so a mark left by an earlier entry goes.
  detail.defaultFlag = 0;
}

}  // namespace

std::int32_t Zip4AssignmentStage::AssignZip4FromRoomList(const std::uint8_t* list, std::int32_t count, std::int32_t zip,
                                                         std::uint8_t& confirmed, StreetRecordDetail& detail,
                                                         StreetSearchInput& input, bool extension,
                                                         std::int32_t extensionLow, std::int32_t extensionHigh) {
  confirmed = 0;
  detail.roomDeliveryPoint = -1;
  if (list == nullptr) count = 0;
  MarkFirmHoldouts(list, count);
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  const std::int32_t pass = workspace.pass != 0 ? 1 : 0;
  const AFBUF& buffer = Afbuf();
  AmsDatabase& database = Database();
  if ((lookupOptions.Get(Option::kInputAddOnRules) != 0 || lookupOptions.Get(Option::kCycleNRules) != 0) &&
      buffer.addon_count > 0 && count > 0) {
    const int unreadable = UnreadableInputAddonDigits(buffer);
    if (unreadable == 0 && buffer.addon_count == 1) {
      const auto code = static_cast<std::uint16_t>(buffer.addon_packed[0][0] << 8 | buffer.addon_packed[0][1]);
      if (database.HasRangeFor(list, count, pass, code)) {
        detail.inputConfirmed = 1;
        return RoomCodeValue(code);
      }
    } else if (unreadable <= 1) {
      const std::uint16_t code = CommonInputAddonOfRooms(list, count);
      if (code != 0) {
        detail.inputConfirmed = 1;
        return RoomCodeValue(code);
      }
    }
  }
  const bool ranges = count > 0 && Secondary().HasSecondaryRecords(list, count) != 0;
  std::int32_t walkDefault = 0;
  StreetCandidate working;
  if (ranges) {
    std::int32_t found = 0;
    in_.lookup.stepTimer.Start("process_room_binary");
    const StreetRecordDetail walk =
        Secondary().process_room_binary(list, count, zip, found, walkDefault, input.numberText.data(), working);
    in_.lookup.stepTimer.Stop();
    confirmed = found != 0 ? 1 : 0;
    detail.candidate = working;
    if (walk.addOn != 0) {
      TakeRoomWalk(walk, detail);
      return static_cast<std::int32_t>(walk.addOn);
    }
  }
  const bool matcherEmpty = CandidateMatcher().choices.empty();
  if (!ranges || matcherEmpty || !UnitWordNamed(buffer, workspace.unitWordPosition) || walkDefault != 0) {
    if (lookupOptions.Get(Option::kRoomRanges) != 0 && ranges) workspace.roomRangeMark = 0;
    if (extension) {
      workspace.roomDefaultMark = 1;
      workspace.roomExtension = {extensionLow, extensionHigh};
      std::uint16_t code = 0;
      if (!InputCameParsed(in_.lookup.currentResult) && AmsDatabase::IsZipOnFile(zip) != 0 && matcherEmpty &&
          count > 0 && database.GetSingleGroupUnit(list, count, pass, &code)) {
        RegisterBuildingDefault(working, zip, code);
        detail.candidate = working;
      }
    }
  }
  const bool rematch = in_.lookup.currentResult != nullptr && in_.lookup.currentResult->pipeline.secondPass != 0;
  std::int32_t index = -1;
  if (count > 0 && workspace.designatorCode != 0) {
    const std::uint16_t code = Secondary().FindDesignatorOnlyRecord(list, count, workspace.designatorCode, index);
    if (index >= 0) {
      detail.roomDeliveryPoint = 99;
      const std::int32_t addOn = RoomCodeValue(code);
      SetRoomAddonRange(list, detail, addOn, index);
      detail.designatorFlag = 1;
      detail.roomKindBits = RoomEntryFlags(list, 0) & kRoomKindBits;
      return addOn;
    }
  }
  if (count > 0 && !rematch) {
    const std::uint16_t code = Secondary().FindPlainRecord(list, count, index);
    if (index >= 0) {
      detail.defaultFlag = 1;
      detail.roomDeliveryPoint = 99;
      detail.roomKindBits = RoomEntryFlags(list, 0) & kRoomKindBits;
      const std::int32_t addOn = RoomCodeValue(code);
      SetRoomAddonRange(list, detail, addOn, index);
      return addOn;
    }
  }
  if (workspace.roomDefaultMark != 0) {
    const bool firstCarries = count > 0 && (RoomEntryFlags(list, 0) & kRoomCarriesAddon) != 0 &&
                              ((RoomEntryFlags(list, 0) & kRoomSecondPass) != 0) == (pass != 0);
    if (!firstCarries) detail.noRoom = 1;
    return kDefaultRecordAddon;
  }
  if (!rematch) detail.noRoom = 1;
  return 0;
}

void Zip4AssignmentStage::SetRoomAddonRange(const std::uint8_t* list, StreetRecordDetail& detail, std::int32_t addOn,
                                            std::int32_t index) {
  detail.addOnLow = addOn;
  detail.addOnHigh = addOn;
  if (list == nullptr || index < 0 || (RoomEntryFlags(list, index) & kRoomRangeEnd) == 0) return;
  detail.addOnHigh = RoomCodeValue(Database().GetRecordFieldValue(list, index));
}

std::uint16_t Zip4AssignmentStage::CommonInputAddonOfRooms(const std::uint8_t* list, std::int32_t count) {
  if (list == nullptr || count <= 0) return 0;
  std::list<GroupUnit> units;
  Database().CollectGroupUnits(units, list, count, BinaryWorkspace().pass != 0 ? 1 : 0);
  const AFBUF& input = Afbuf();
  std::uint16_t run = 0;
  bool open = false;
  for (const GroupUnit& unit : units) {
    if (!RoomCodeAgreesWithInput(input, unit.second)) continue;
    if (!open) {
      if (unit.first == kHighRiseKind) continue;
      open = true;
      run = unit.second;
    } else if (unit.second != run) {
      return 0;
    }
  }
  return open ? run : 0;
}
