// The PO Box directory search: every candidate ZIP Code of the ZIP-block
// table, every record group of each, the matches counted and settled.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "control/line_kind/line_kind_stage.h"
#include "control/po_box_readings.h"
#include "control/po_box_search.h"
#include "control/zip_block_table.h"
#include "database/access/box_entries.h"
#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "street/binary/binary_match_workspace.h"

namespace {

// Compares the line's box number with the record groups of the ZIP Codes marked in the ZIP-block
// table and reduces the hits to one answer or a result code. SearchPoBoxDirectory loads a block
// per three-digit prefix and selects a ZIP Code's record; SearchPoBoxZip then turns each group
// that matches into a record for CountPoBoxMatch. The tallies live in one PoBoxSearchCounts per
// search, the candidate records in the shared PO Box workspace, and SettlePoBoxSearch reads both
// at the end. A block must be loaded and a ZIP record found before groups are read.
constexpr std::size_t kPoBoxGroupHead = 28;
constexpr std::size_t kPoBoxGroupLengthField = 18;
constexpr std::size_t kPoBoxGroupCodeField = 12;
constexpr std::size_t kPoBoxTextRecordField = 24;
constexpr std::uint16_t kNoTextRecords = 0xFFFF;
constexpr int kPoBoxBcdCapacity = 72;
constexpr std::int32_t kPoBoxRecordType = 48;
constexpr std::int32_t kNoBoxMatched = 72;
constexpr std::int32_t kSeveralBoxesMatched = 73;

// The top byte is widened before its shift, since a value of 0x80 or more shifted by 24 as an int
// would run into the sign bit. The bytes 1C 01 00 00 give 28 + 256 = 284.
std::uint32_t PoBoxLittle32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<std::uint32_t>(p[3]) << 24;
}

// Code k (0-5) of six packed six-bit codes.
std::uint8_t SixBitCodeAt(const std::uint8_t* packed, int k) {
  // Code 1 starts at bit 6, so it takes the low two bits of byte 0 and the high four of byte 1
  // through a shift of 4. Codes at bit offset 0 or 2 lie inside one byte, and the next byte is
  // then not read.
  const int bit = 6 * k;
  const unsigned pair = static_cast<unsigned>(packed[bit / 8]) << 8 | (bit % 8 > 2 ? packed[bit / 8 + 1] : 0u);
  return static_cast<std::uint8_t>((pair >> (10 - bit % 8)) & 0x3F);
}

// Two codes that are zero in all five places do not count as equal, so an unset code matches no
// group. Five codes fill 30 bits, so the first four bytes decide.
bool SameFirstFiveCodes(const std::uint8_t* a, const std::uint8_t* b) {
  bool any = false;
  for (int k = 0; k < 5; ++k) {
    if (SixBitCodeAt(a, k) != SixBitCodeAt(b, k)) return false;
    any = any || SixBitCodeAt(a, k) != 0;
  }
  return any;
}

// The records of the group whose entry data starts at data, inside block.
PoBoxGroupRecords GroupRecords(const std::uint8_t* data, std::int32_t entries, std::span<const std::uint8_t> block) {
  PoBoxGroupRecords group;
  const std::uint8_t* head = data - kPoBoxGroupHead;
  const std::uint8_t* blockEnd = block.data() + block.size();
  if (head < block.data() || data > blockEnd) return group;
  const std::uint64_t length = PoBoxLittle32(head + kPoBoxGroupLengthField);
  group.first = data;
  group.count = entries;
  group.end = length > static_cast<std::uint64_t>(blockEnd - data) ? blockEnd : data + length;
  const std::uint16_t text = static_cast<std::uint16_t>(head[kPoBoxTextRecordField] | head[kPoBoxTextRecordField + 1] << 8);
  // The offset counts from the group's head, not from its entry data, so one below 28 would point
  // into the head itself and is ignored.
  if (text != kNoTextRecords && text >= kPoBoxGroupHead && head + text < group.end) group.firstText = head + text;
  return group;
}

// The box number as text: the matched reading, or the letters read.
void SetBoxText(BoxMatchRecord& match, const PoBoxWorkspace& workspace, bool numeric) {
  std::string text;
  if (numeric) {
    text = std::to_string(match.matchedBox);
  } else {
    for (const auto& position : BoxTextPositions(workspace.box.letterText.data(), PoBoxNumberText::kTextBytes,
                                                 workspace.box.length))
      text += InputCodeChar(position[0]);
  }
  match.boxText.fill('\0');
  std::memcpy(match.boxText.data(), text.data(), std::min(text.size(), match.boxText.size()));
}

// The counted text of a range field (as many bytes as it takes, at most
// the copy's), or zeros for none.
void CopyBoxRangeText(const std::uint8_t* text, std::array<std::uint8_t, 10>& out) {
  // The zero fill also marks a missing range end: WritePoBoxResult tests the first byte.
  out.fill(0);
  if (text == nullptr) return;
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(CountedTextLength(text)), out.size());
  std::copy(text, text + n, out.begin());
}

}  // namespace

// Decides whether a match is tallied as a city match or as an other one, and checks the single
// match again when the ZIP-confirmation text is active.
bool LineKindStage::GroupCodeMatchesInput(const std::uint8_t* packedCode) {
  const PoBoxWorkspace& workspace = BinaryWorkspace().poBox;
  if (SameFirstFiveCodes(packedCode, Afbuf().code.code)) return true;
  return std::any_of(workspace.inputCityCodes.begin(), workspace.inputCityCodes.end(),
                     [&](const auto& code) { return SameFirstFiveCodes(packedCode, code.data()); });
}

// Counts of one search.
struct PoBoxSearchCounts {
  // Matches in groups whose code agrees with the input; exactly one of these outranks any number
  // in other.
  int city = 0;
  int other = 0;
  bool looseState = false;
  bool strictSeen = false;
  bool confirmedSeen = false;
  bool stop = false;
  int visited = 0;
  std::int32_t firstZip = 0;
  bool counted = false;
  BoxMatchRecord recorded;
};

// Strict matches displace loose ones and confirmed ones displace unconfirmed ones: a better kind
// sets the tallies back to zero, and weaker matches that come later are dropped. The loose test
// runs first, so a loose match after a strict one is lost even when confirmed.
void LineKindStage::CountPoBoxMatch(PoBoxSearchCounts& counts, const BoxMatchRecord& match, int result, bool cityGroup,
                           bool loose, bool confirmed) {
  PoBoxWorkspace& workspace = BinaryWorkspace().poBox;
  // A result of -1 adds two at once, so its tally passes one without a match being recorded.
  if (result == -1) {
    (cityGroup ? counts.city : counts.other) += 2;
    counts.counted = true;
    return;
  }
  if (result == 0) return;
  if (loose) {
    if (counts.strictSeen) return;
    counts.looseState = true;
  } else if (counts.looseState) {
    counts.city = counts.other = 0;
    counts.looseState = false;
  }
  if (confirmed && !counts.confirmedSeen) {
    counts.city = counts.other = 0;
    counts.confirmedSeen = true;
  } else if (!confirmed && counts.confirmedSeen) {
    return;
  }
  counts.strictSeen = counts.strictSeen || !loose;
  counts.counted = true;
  // Until a city match turns up, each counted match overwrites the recorded one. After one other
  // match and one city match the record is the city's, and with city at 1 the search settles on
  // it.
  if (counts.city == 0) {
    counts.recorded = match;
    workspace.matches.push_back(match);
  }
  if (cityGroup) {
    const bool already = counts.city != 0;
    ++counts.city;
    if (counts.city >= 2 && counts.confirmedSeen) counts.stop = true;
    else if (already) workspace.matches.push_back(match);
  } else {
    ++counts.other;
    // Two confirmed matches outside the city end the search only when no input city codes are
    // listed; otherwise a city group may still follow and outrank them.
    if (counts.other >= 2 && counts.confirmedSeen && workspace.inputCityCodes.empty()) counts.stop = true;
  }
}

// Runs through the groups of the ZIP record that FindPoBoxZipRecord selected, so that call must
// have come first. matched reports any group hit, even one that CountPoBoxMatch then drops.
void LineKindStage::SearchPoBoxZip(std::int32_t zip, PoBoxSearchCounts& counts, const BoxNumberReadings& numbers,
                          BoxBcdReadings& bcd, bool& matched) {
  PoBoxWorkspace& workspace = BinaryWorkspace().poBox;
  AmsDatabase& database = Database();
  matched = false;
  for (std::int32_t n = 0; !counts.stop && abortFlag == 0; ++n) {
    std::int32_t entries = 0;
    const std::uint8_t* data = database.GetPoBoxGroup(n, &entries);
    if (data == nullptr || entries <= 0) break;
    const PoBoxGroupRecords group = GroupRecords(data, entries, database.CurrentPoBoxBlock());
    if (group.first == nullptr) break;
    const std::uint8_t* packedCode = data - kPoBoxGroupHead + kPoBoxGroupCodeField;
    const bool cityGroup = GroupCodeMatchesInput(packedCode);
    PoBoxGroupOutcome outcome;
    // Zero means no match here, -1 counts as several, and any other value becomes the match's
    // add-on.
    const int result = EvaluatePoBoxGroup(workspace, group, numbers, bcd, outcome);
    if (result == 0) continue;
    matched = true;
    BoxMatchRecord match;
    match.groupCode.Init(nullptr, 0);
    std::memcpy(match.groupCode.code, packedCode, 5);
    match.low = outcome.low;
    match.high = outcome.high;
    CopyBoxRangeText(outcome.low, match.lowText);
    CopyBoxRangeText(outcome.high, match.highText);
    match.recordBit3 = outcome.recordBit3;
    match.passByte = outcome.passByte;
    match.zip = zip;
    match.addOn = result;
    match.matchedBox = outcome.matchedBox;
    match.twoDigitCode = outcome.twoDigitCode;
    SetBoxText(match, workspace, numbers.combinationCount > 0);
    CountPoBoxMatch(counts, match, result, cityGroup, outcome.loose != 0, outcome.confirmed != 0);
  }
}

// Returns 48 for a settled match, 0 for none and -1 when a prefix's block cannot be loaded. In
// that last case the result code stays 0, which MatchPoBoxFromLastLine turns into 72.
int LineKindStage::SearchPoBoxDirectory(bool retry, int endPosition) {
  PoBoxWorkspace& workspace = BinaryWorkspace().poBox;
  workspace.poBoxResultCode = 0;
  workspace.matches.clear();
  BoxNumberReadings numbers;
  if (BuildBoxNumberReadings(workspace.box, numbers) == 0) numbers = BoxNumberReadings{};
  BoxBcdReadings bcd;
  BuildBoxBcdReadings(workspace.box.digitText.data(), PoBoxNumberText::kTextBytes, bcd, workspace.box.length,
                      kPoBoxBcdCapacity);
  PoBoxSearchCounts counts;
  const ZipBlockTable& table = BinaryWorkspace().zipBlocks;
  for (int i = 0; i < std::min(table.count, ZipBlockTable::kKeys) && !counts.stop && abortFlag == 0; ++i) {
    const std::int32_t prefix = table.keys[static_cast<std::size_t>(i)];
    if (prefix < 1 || prefix > 999) continue;
    if (Database().LoadPoBoxBlock(prefix) == nullptr) {
      workspace.matches.clear();
      return -1;
    }
    for (int d = 0; d < 100 && !counts.stop && abortFlag == 0; ++d) {
      if (!table.HasSuffix(i, d)) continue;
      const std::int32_t zip = prefix * 100 + d;
      if (Database().FindPoBoxZipRecord(zip) != 0) continue;
      ++counts.visited;
      if (counts.firstZip == 0) counts.firstZip = zip;
      // The joined number is cut back to one word at most once per search. The readings must then
      // be rebuilt, because both forms come from the text just replaced.
      if (retry && ReloadLongBoxNumber(counts.recorded.zip != 0 ? counts.recorded.zip : counts.firstZip, endPosition)) {
        retry = false;
        if (BuildBoxNumberReadings(workspace.box, numbers) == 0) numbers = BoxNumberReadings{};
        bcd = BoxBcdReadings{};
        BuildBoxBcdReadings(workspace.box.digitText.data(), PoBoxNumberText::kTextBytes, bcd, workspace.box.length,
                            kPoBoxBcdCapacity);
      }
      bool matched = false;
      SearchPoBoxZip(zip, counts, numbers, bcd, matched);
      if (!matched && workspace.boxNumberMode == 2 && workspace.inputZipFlag != 0) {
        // The second form is the number word alone. It is swapped into place because SetBoxText
        // and EvaluatePoBoxGroup work on the workspace, and swapped back so the next ZIP Code
        // starts with the joined form.
        std::swap(workspace.box, workspace.second);
        BoxNumberReadings secondNumbers;
        if (BuildBoxNumberReadings(workspace.box, secondNumbers) == 0) secondNumbers = BoxNumberReadings{};
        BoxBcdReadings secondBcd;
        BuildBoxBcdReadings(workspace.box.digitText.data(), PoBoxNumberText::kTextBytes, secondBcd,
                            workspace.box.length, kPoBoxBcdCapacity);
        // The record is selected afresh, since GetPoBoxGroup is given only a group number.
        if (Database().FindPoBoxZipRecord(zip) == 0) SearchPoBoxZip(zip, counts, secondNumbers, secondBcd, matched);
        std::swap(workspace.box, workspace.second);
      }
    }
  }
  return SettlePoBoxSearch(counts, numbers);
}

int LineKindStage::SettlePoBoxSearch(const PoBoxSearchCounts& counts, const BoxNumberReadings& numbers) {
  PoBoxWorkspace& workspace = BinaryWorkspace().poBox;
  const auto take = [&](const BoxMatchRecord& match) {
    workspace.matchedZip = match.zip;
    workspace.matchedAddOn = match.addOn;
    workspace.boxTwoDigitCode = match.twoDigitCode;
    workspace.recordTypeCode = kPoBoxRecordType;
    UnpackSixBitCodes(workspace.matchedGroupCode.data(), match.groupCode.code);
    workspace.boxNumberText = match.boxText;
    workspace.matchedLow = match.lowText;
    workspace.matchedHigh = match.highText;
    if (numbers.leadingZero == 0) workspace.looseMatchFlag = counts.looseState ? 1 : 0;
    return kPoBoxRecordType;
  };
  // City 1 with other 3 settles on the city match; city 0 with other 1 settles on the other; city
  // 2 settles on none here.
  const bool one = counts.city == 1 || (counts.city == 0 && counts.other == 1);
  if (one && abortFlag == 0) {
    // With the ZIP-confirmation text active the last line's ZIP Code (if
    // any) and the group's city must agree with the match.
    const std::int32_t lastLineZip = Afbuf().fiveDigitZip;
    if (zipConfirmationText.Active() &&
        ((lastLineZip != 0 && lastLineZip != counts.recorded.zip) ||
         !GroupCodeMatchesInput(counts.recorded.groupCode.code))) {
      workspace.recordTypeCode = 0;
      workspace.poBoxResultCode = kNoBoxMatched;
      workspace.matches.clear();
      return 0;
    }
    return take(counts.recorded);
  }
  // Several candidates are put to DpvConfirms one by one, and the answer stands only if exactly
  // one passes; none or two leave the search unsettled.
  if (counts.city + counts.other > 1) {
    std::vector<BoxMatchRecord> confirmed;
    for (const BoxMatchRecord& match : workspace.matches)
      if (DpvConfirms(match.zip, match.addOn, std::string(match.boxText.data(), strnlen(match.boxText.data(), 10)), "", 0))
        confirmed.push_back(match);
    if (confirmed.size() == 1) return take(confirmed.front());
  }
  if (!workspace.inputCityCodes.empty())
    UnpackSixBitCodes(workspace.matchedGroupCode.data(), workspace.inputCityCodes.front().data());
  if (counts.visited == 1) workspace.matchedZip = counts.firstZip;
  workspace.recordTypeCode = 0;
  // An aborted search keeps its one match from counting as several.
  workspace.poBoxResultCode = counts.counted && !one ? kSeveralBoxesMatched : kNoBoxMatched;
  workspace.matches.clear();
  return 0;
}

// Cuts a joined number back to the word at position when it is too long for the ZIP Code: with a
// longest box of 4, a length of 6 is kept and 7 is reloaded.
bool LineKindStage::ReloadLongBoxNumber(std::int32_t zip, int position) {
  PoBoxWorkspace& workspace = BinaryWorkspace().poBox;
  std::int32_t onFile = 0, shortest = 0, longest = 0, flags = 0, groups = 0;
  if (BoxEntries::GetPoBoxZipIndexEntry(zip, &onFile, &shortest, &longest, &flags, &groups) == nullptr) return false;
  if (longest + 2 >= workspace.box.length) return false;
  const InputTextTable& table = TextTable();
  if (position < 0 || position >= std::min(table.positionCount, kInputTextSize)) return false;
  const InputPosition& entry = table.positions[static_cast<std::size_t>(position)];
  if (entry.group < 0 || entry.group >= kMaxWordGroups || entry.word < 0 || entry.word >= kMaxGroupWords) return false;
  int count = table.WordGroup(entry.group)->words[static_cast<std::size_t>(entry.word)].length;
  LoadBoxNumberInto(workspace.box, position, count);
  return true;
}

// The code goes to the binary workspace's own field, not to the PO Box workspace's field that
// WritePoBoxResult reads.
std::int32_t LineKindStage::SetBoxTwoDigitCodeFromText(const PoBoxNumberText& input, const std::uint8_t* low,
                                              std::int32_t matchKind) {
  return BinaryWorkspace().boxTwoDigitCode = BoxTwoDigitCodeFromText(input, low, matchKind);
}
