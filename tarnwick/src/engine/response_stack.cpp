// The fillings of the response stack: from the single result, from the
// result's candidate records, from the expanded detail-record list of an
// input ZIP+4, and from the inquiry's record cache entry.
#include "engine/response_stack.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/address_component_builder.h"
#include "engine/address_lookup_interface.h"
#include "engine/ams_database.h"
#include "engine/fixed_text.h"
#include "engine/lookup_result.h"
#include "engine/stack_directory_codes.h"
#include "engine/zip4_reverse_lookup.h"

namespace {

constexpr int kStackEntries = 10;
constexpr std::int8_t kDefaultHighriseAnswer = 32;
constexpr std::int8_t kExactAnswer = 31;
constexpr std::array<std::int32_t, 5> kAlternateNameTypes{17, 33, 37, 49, 57};
constexpr std::array<std::int32_t, 2> kFirmLineTypes{57, 58};
constexpr std::array<std::int32_t, 2> kNoSecondaryCodeTypes{33, 34};
constexpr std::array<std::string_view, 8> kAtLargeStates{"DE", "AK", "DC", "MT", "VT", "WY", "SD", "ND"};
constexpr std::array<std::string_view, 4> kMilitaryStates{"AP", "AE", "AA", "FP"};

template <typename List, typename Value>
bool Holds(const List& list, const Value& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The array's size is passed along so that reading does not depend on a terminator inside the
// code.
std::string_view PackedText(const PackedCode& code) {
  return FixedText(reinterpret_cast<const char*>(code.code), sizeof code.code);
}

// The result's last-line number: the nine-digit path's, else the key of the
// matched last line.
std::string_view LastLineNumberOf(const LookupResult& result) {
  const std::string_view nine = FixedText(result.nineDigit.lastLineNumber);
  return nine.empty() ? PackedText(result.lastLineKey) : nine;
}

// Record type code 0 stands for no match; callers then report no responses or leave the city
// abbreviation alone.
bool Matched(const LookupResult& result) { return result.recordTypeCode != 0; }

void WriteEntryCarrierRoute(char (&target)[5], const LookupResult& result) {
  // Route code 0 leaves the target as it was instead of blanking it.
  if (result.carrierRouteCode != 0) SetFixedText(target, EntryRouteText(result.carrierRouteCode));
}

void WriteResultRanges(ADDR_REC& entry, const LookupResult& result, bool secondary) {
  PadField(FixedText(result.primaryLow), entry.prim_low, sizeof entry.prim_low, '0');
  PadField(FixedText(result.primaryHigh), entry.prim_high, sizeof entry.prim_high, '0');
  // The secondary fields are not cleared when they are skipped, so whatever the entry held before
  // remains.
  if (!secondary) return;
  PadField(FixedText(result.secondaryLow), entry.sec_low, sizeof entry.sec_low, '0');
  PadField(FixedText(result.secondaryHigh), entry.sec_high, sizeof entry.sec_high, '0');
}

void WriteResultNumbers(ADDR_REC& entry, const LookupResult& result) {
  // Values of zero or less leave their fields untouched. Others are padded with zeros to the
  // field's width: add-on 37 is written as "0037".
  if (result.addonLow > 0) WriteEntryNumber(entry.addon_low, "%04d", result.addonLow);
  if (result.addonHigh > 0) WriteEntryNumber(entry.addon_high, "%04d", result.addonHigh);
  if (result.financeNumber > 0) WriteEntryNumber(entry.finance, "%06d", result.financeNumber);
  if (result.countyCode > 0) WriteEntryNumber(entry.county_no, "%03d", result.countyCode);
}

// A negative district writes nothing. At-large states get "AL" whatever the number, and PR joins
// them from return code 31 up. Otherwise 7 becomes "07". District 0 in a military state blanks the
// field and also sets the county in the block, not just in the entry.
void WriteSingleDistrict(ADDR_REC& entry, ZIP4_PARM& block, const LookupResult& result) {
  const std::int32_t district = result.congressionalDistrict;
  if (district < 0) return;
  const std::string_view state = FixedText(result.stateName);
  if (Holds(kAtLargeStates, state) || (state == "PR" && block.retcc >= kExactAnswer)) {
    SetFixedText(entry.congress_dist, "AL");
  } else if (district > 0) {
    WriteEntryNumber(entry.congress_dist, "%02d", district);
  } else if (Holds(kMilitaryStates, state)) {
    SetFixedText(entry.congress_dist, "");
    SetFixedText(block.county, "000");
  }
}

// Record types 33 and 34, and a parity code that yields no letter, leave the field alone, so a
// caller that wants a blank must set it beforehand.
void WriteSecondaryCode(ADDR_REC& entry, const LookupResult& result) {
  if (Holds(kNoSecondaryCodeTypes, result.recordTypeCode)) return;
  if (const char code = RangeParityCode(result.secondaryParityCode); code != 0) entry.sec_code = code;
}

void WriteResultCodes(ADDR_REC& entry, const LookupResult& result) {
  entry.rec_type = result.recordTypeLetter;
  entry.lacs_status = result.nineDigit.lacsListed != 0 ? 'L' : ' ';
  entry.base_alt_code = result.statusBytes[LookupResult::kBaseAlternateFlag] == 1 ? 'A' : 'B';
}

void WriteResultLastLine(ADDR_REC& entry, const LookupResult& result) {
  SetFixedText(entry.last_line, LastLineNumberOf(result));
  SetFixedText(entry.urbanization, PackedText(result.urbanizationKey));
}

void WriteFirmLine(ADDR_REC& entry, const LookupResult& result) {
  if (Holds(kFirmLineTypes, result.recordTypeCode)) SetFixedText(entry.sec_name, result.nineDigit.matchedFirmName);
}

// Looks the city up by the last line already stored in the entry, so it has to run after
// WriteResultLastLine.
void WriteCityAbbreviation(ZIP4_PARM& block, const ADDR_REC& entry) {
  std::string abbreviation;
  AmsDatabase::GetCityAbbreviation(abbreviation, std::string(EntryText(entry.last_line)));
  SetFixedText(block.abcty, abbreviation);
}

// Records with the priority flag first, in their order; then the others by
// their detail code.
bool AddressRecordBefore(const std::shared_ptr<vqm::AddressRecord>& a, const std::shared_ptr<vqm::AddressRecord>& b) {
  // Two flagged records compare as equivalent whatever their kinds, and because the list sort is
  // stable they keep their incoming order.
  const bool firstA = a->header.used != 0, firstB = b->header.used != 0;
  if (firstA || firstB) return firstA && !firstB;
  return a->header.kind < b->header.kind;
}

bool SameCandidate(const std::shared_ptr<vqm::AddressRecord>& a, const std::shared_ptr<vqm::AddressRecord>& b) {
  // The kind is compared in addition to the header's own equality, so records that differ in kind
  // alone both stay in the list.
  return a->header.Equals(b->header) && a->header.kind == b->header.kind;
}

// The detail code, suffix and directionals come from the candidate record, as does the street name
// for the alternate-name types. The ranges, numbers and last line come from the shared result and
// are therefore the same in each entry.
void WriteListEntry(ADDR_REC& entry, ZIP4_PARM& block, const LookupResult& result, const vqm::AddressRecord& record) {
  entry.detail_code = static_cast<char>(record.header.kind);
  WriteEntryCarrierRoute(entry.carr_rt, result);
  WriteResultRanges(entry, result, true);
  WriteResultNumbers(entry, result);
  WriteEntryDistrict(entry.congress_dist, result.congressionalDistrict);
  SetFixedText(entry.zip_code, EntryText(block.zipc));
  const bool ownName = Holds(kAlternateNameTypes, result.recordTypeCode);
  SetFixedText(entry.str_name, ownName ? FixedText(record.streetName, sizeof record.streetName)
                                       : FixedText(result.streetName));
  WriteResultLastLine(entry, result);
  SetFixedText(entry.suffix, FixedText(record.suffix, sizeof record.suffix));
  SetFixedText(entry.pre_dir, FixedText(record.predirectional, sizeof record.predirectional));
  SetFixedText(entry.post_dir, FixedText(record.postdirectional, sizeof record.postdirectional));
  SetFixedText(entry.unit, FixedText(result.unitDesignator));
  WriteFirmLine(entry, result);
  // Reads the low number back from the entry, so the ranges must be written first.
  PrimaryOddEvenCode(EntryText(entry.prim_low), result, entry.prim_code);
  WriteSecondaryCode(entry, result);
  WriteResultCodes(entry, result);
  WriteCityAbbreviation(block, entry);
}

// One candidate of a cached list: into stack entry d while d is below ten,
// else appended to the overflow list.
void PlaceCachedCandidate(ZIP4_PARM& block, int d, const std::shared_ptr<vqm::AddressRecord>& record,
                          const LookupResult& result, const vqm::PrimaryRangeInformation& primary,
                          const vqm::RangeInformation* secondary, vqm::AddressLookupInterface& lookup) {
  if (d < kStackEntries) {
    AddressRecordToAddrRec(record, result, &primary, block.stack[d], secondary, lookup.Database());
    return;
  }
  // Candidates past the tenth are converted to detail records and appended in order, so the
  // overflow list continues where the stack ends.
  Zip4DetailRecord detail;
  AddressRecordToDetailRecord(record, result, &primary, detail, secondary, lookup.Database());
  lookup.overflowRecords.push_back(std::move(detail));
}

}  // namespace

// Copies a detail record into a stack entry and falls back on the block for the ZIP Code and for a
// missing add-on. The record is not constant because its parity may be filled in here, and the
// block's county may be changed as well.
void DetailRecordToAddrRec(ADDR_REC& entry, Zip4DetailRecord& r, ZIP4_PARM& block) {
  switch (r.DetailCode) {
    case 3: entry.detail_code = 'A'; break;
    case 4: entry.detail_code = 'P'; break;
    case 5: entry.detail_code = 'C'; break;
    case 6: entry.detail_code = 'O'; break;
    default: entry.detail_code = 'D'; break;
  }
  SetFixedText(entry.zip_code, EntryText(block.zipc));
  entry.rec_type = r.Type.empty() ? '\0' : r.Type[0];
  SetFixedText(entry.carr_rt, r.CarrierRoute);
  SetFixedText(entry.sec_name, r.FirmName);
  SetFixedText(entry.str_name, r.PrimaryName);
  SetFixedText(entry.prim_low, r.PrimaryLow);
  SetFixedText(entry.prim_high, r.PrimaryHigh);
  SetFixedText(entry.pre_dir, r.PreDirection);
  SetFixedText(entry.suffix, r.Suffix);
  SetFixedText(entry.post_dir, r.PostDirection);
  SetFixedText(entry.unit, r.RoomKeyword);
  SetFixedText(entry.sec_low, r.RoomLow);
  SetFixedText(entry.finance, r.FinanceNumber);
  SetFixedText(entry.state_abbrev, r.StateAbbreviation);
  SetFixedText(entry.last_line, r.LastLineKey);
  SetFixedText(entry.urbanization, r.ExtraText);
  if (entry.rec_type == 'H') {
    entry.prim_code = 'B';
  } else {
    const std::string_view low = EntryText(entry.prim_low);
    // Parity is worked out when the flag is blank and the range is one number. The tenth character
    // decides in long numbers, the last in shorter ones. ASCII digits have the parity of their
    // value, so "0000000124" ends in '4', code 52, and gives 'E'.
    if (r.PrimaryOddEvenFlag3 == ' ' && !low.empty() && low == EntryText(entry.prim_high)) {
      const char decider = low.size() >= 10 ? low[9] : low.back();
      r.SetParity((static_cast<unsigned char>(decider) % 2) != 0 ? 'O' : 'E');
    }
    entry.prim_code = r.PrimaryOddEvenFlag3;
  }
  entry.base_alt_code = r.BaseAlternate;
  entry.lacs_status = r.LacsIndicator == 'Y' ? 'L' : ' ';
  // A record without a high room repeats the low one, which turns room 5 into the range 5 to 5.
  SetFixedText(entry.sec_high, r.RoomHigh.empty() ? r.RoomLow : r.RoomHigh);
  entry.sec_code = r.RoomOddEvenFlag;
  // The low add-on decides for both ends: when it is empty, the block's add-on fills both fields,
  // so the two never come from different sources.
  const bool ownAddon = !r.AddonLow.empty();
  SetFixedText(entry.addon_low, ownAddon ? std::string_view(r.AddonLow) : EntryText(block.addon));
  SetFixedText(entry.addon_high, ownAddon ? std::string_view(r.AddonHigh) : EntryText(block.addon));
  WriteEntryNumber(entry.county_no, "%03d", r.GetCountyCode());
  // The state is taken from the block, not the record. A military state gets a blank district and
  // county "000" in the block, whatever district the record holds.
  if (Holds(kMilitaryStates, EntryText(block.dstaa))) {
    SetFixedText(entry.congress_dist, "");
    SetFixedText(block.county, "000");
  } else {
    SetFixedText(entry.congress_dist, r.CongressionalDistrict);
  }
}

int FormatSingleStackEntry(ZIP4_PARM& block, const LookupResult& result, AmsDatabase& /*database*/) {
  ADDR_REC& entry = block.stack[0];
  // Under return code 32 the entry describes the building alone, so the secondary range and the
  // unit are not written.
  const bool secondary = block.retcc != kDefaultHighriseAnswer;
  entry.detail_code = 'D';
  WriteEntryCarrierRoute(entry.carr_rt, result);
  WriteResultRanges(entry, result, secondary);
  WriteResultNumbers(entry, result);
  WriteSingleDistrict(entry, block, result);
  SetFixedText(entry.zip_code, EntryText(block.zipc));
  const std::string_view alternate = FixedText(result.standardization.alternateStreetName);
  // The alternate name is used when the record type is in the list and the name is not empty;
  // otherwise the result's street name stands.
  const bool useAlternate = Holds(kAlternateNameTypes, result.recordTypeCode) && !alternate.empty();
  SetFixedText(entry.str_name, useAlternate ? alternate : FixedText(result.streetName));
  WriteResultLastLine(entry, result);
  SetFixedText(entry.post_dir, result.streetParts.texts[LookupResultTexts::kPostDirection]);
  SetFixedText(entry.pre_dir, result.streetParts.texts[LookupResultTexts::kPreDirection]);
  SetFixedText(entry.suffix, result.streetParts.texts[LookupResultTexts::kSuffix]);
  if (secondary) SetFixedText(entry.unit, FixedText(result.unitDesignator));
  WriteFirmLine(entry, result);
  PrimaryOddEvenCode(EntryText(entry.prim_low), result, entry.prim_code);
  // The blank goes in first because WriteSecondaryCode may return without writing.
  entry.sec_code = ' ';
  WriteSecondaryCode(entry, result);
  WriteResultCodes(entry, result);
  if (Matched(result)) WriteCityAbbreviation(block, entry);
  return 1;
}

int FormatRecordListStack(ZIP4_PARM& block, LookupResult& result, AmsDatabase& database) {
  // The reload fills the list that the next steps clean, sort and thin out. They work on the
  // result's own list through a reference, so the new order and the removals outlast this call.
  result.ReloadHeaderRecords(database);
  std::list<std::shared_ptr<vqm::AddressRecord>>& records = result.addressRecords;
  // Null pointers must go before sorting, since both comparison functions dereference their
  // arguments.
  records.remove(nullptr);
  records.sort(AddressRecordBefore);
  // Removes equal neighbours, so it depends on the sort; equal records with another one between
  // them both remain.
  records.unique(SameCandidate);
  if (records.empty()) return 0;
  // Reports the whole list, not just what fits: 14 records give 14 responses and ten entries.
  // Without a match it reports 0 although entries are still written. The cap keeps the count
  // within 16 bits.
  block.respn = static_cast<std::int16_t>(Matched(result) ? std::min<std::size_t>(records.size(), INT16_MAX) : 0);
  int written = 0;
  for (auto it = records.begin(); it != records.end() && written < kStackEntries; ++it, ++written)
    WriteListEntry(block.stack[written], block, result, **it);
  return written;
}

// Puts the chosen record into entry 0 and the others behind it. With a nine-digit match, 12
// records and record 2 chosen, records 0 and 1 go to entries 1 and 2, record 2 to entry 0, and
// records 3 to 9 to entries 3 to 9. Record 10 then finds the stack full and sets the scroll
// position.
int FormatDetailRecordStack(ZIP4_PARM& block, std::vector<Zip4DetailRecord>& records, std::int32_t chosen,
                            const LookupResult& result, vqm::AddressLookupInterface& lookup) {
  int k = 0;
  bool chosenWritten = false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (static_cast<std::int32_t>(i) == chosen) {
      DetailRecordToAddrRec(block.stack[0], records[i], block);
      chosenWritten = true;
    } else if (k < kStackEntries) {
      // Starts the other records at entry 1, because entry 0 belongs to the chosen record, which
      // may come later in the list.
      if (k == 0 && result.GetNineDigitMatch() != 0) k = 1;
      DetailRecordToAddrRec(block.stack[k], records[i], block);
      ++k;
    } else if (chosenWritten) {
      // With the chosen record in place and the stack full, nothing further can change the
      // entries, so the position for scrolling on is noted and the loop ends.
      lookup.scrollPosition = kStackEntries;
      lookup.reserved = 1;
      break;
    } else {
      // The stack is full but the chosen record is still to come, so the loop runs on. The count
      // may pass ten here, which is why the return value is capped.
      ++k;
    }
  }
  return std::min(k, kStackEntries);
}

int FormatCachedRecordStack(ZIP4_PARM& block, const std::shared_ptr<vqm::AddressRecordList>& list,
                            const LookupResult& result, vqm::AddressLookupInterface& lookup) {
  if (!list) return 0;
  // Candidates are appended to this list below, so leftovers of an earlier call would otherwise
  // mix with the new ones. A null list returns before this and leaves them in place.
  lookup.overflowRecords.clear();
  int d = 0;
  for (const std::shared_ptr<vqm::AddressRecord>& record : *list) {
    if (!record) continue;
    for (const vqm::PrimaryRangeInformation& primary : record->ranges) {
      // A primary range without sub-ranges is one candidate by itself; with sub-ranges, each of
      // them is a candidate and the primary adds none. A record with one bare range and one
      // holding three sub-ranges yields four.
      if (primary.subRanges.empty()) {
        PlaceCachedCandidate(block, d++, record, result, primary, nullptr, lookup);
        continue;
      }
      for (const vqm::RangeInformation& secondary : primary.subRanges)
        PlaceCachedCandidate(block, d++, record, result, primary, &secondary, lookup);
    }
  }
  // Counts the candidates in the stack and the overflow list together, capped so that a long list
  // does not wrap to a negative number.
  block.respn = static_cast<std::int16_t>(std::min(d, static_cast<int>(INT16_MAX)));
  if (d >= kStackEntries) lookup.reserved = 1;
  return std::min(d, kStackEntries);
}
