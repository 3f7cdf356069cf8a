// The fillings of the response stack: from the single result, from the
// result's candidate records, from the expanded detail-record list of an
// input ZIP+4, and from the inquiry's record cache entry.
#include "result/inquiry/response_stack.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "control/address_component_builder.h"
#include "database/open/ams_database.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_result.h"
#include "result/inquiry/inquiry_field_copy.h"
#include "result/inquiry/inquiry_formatting.h"
#include "result/inquiry/record_cache.h"
#include "result/inquiry/stack_directory_codes.h"
#include "support/fixed_text.h"

namespace {
namespace response_stack {

using inquiry_fields::CopyBounded;
using inquiry_fields::FieldText;

constexpr int kStackEntries = 10;
constexpr std::int8_t kDefaultHighriseAnswer = 32;
constexpr std::int8_t kExactAnswer = 31;
constexpr std::array<std::int32_t, 5> kAlternateNameTypes{17, 33, 37, 49, 57};
constexpr std::array<std::int32_t, 2> kFirmLineTypes{57, 58};
constexpr std::array<std::int32_t, 2> kNoSecondaryCodeTypes{33, 34};
constexpr std::array<std::string_view, 8> kAtLargeStates{"DE", "AK", "DC", "MT", "VT", "WY", "SD", "ND"};
constexpr std::array<std::string_view, 4> kMilitaryStates{"AP", "AE", "AA", "FP"};
constexpr std::size_t kAddonDigits = 4;
constexpr std::size_t kCountyDigits = 3;
constexpr std::size_t kFinanceDigits = 6;
constexpr std::uint8_t kCityFromInput = 2;

template <typename List, typename Value>
bool Holds(const List& list, const Value& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::string_view PackedText(const PackedCode& code) {
  // The view points into code, so it is valid only as long as the result that holds it.
  return FixedText(reinterpret_cast<const char*>(code.code), sizeof code.code);
}

// The result's last-line number: the nine-digit path's, else the key of the
// matched last line.
std::string_view LastLineNumberOf(const LookupResult& result) {
  const std::string_view nine = FixedText(result.nineDigit.lastLineNumber);
  return nine.empty() ? PackedText(result.lastLineKey) : nine;
}

// The record type code of the result (its low six bits).
std::int32_t TypeCodeOf(const LookupResult& result) { return result.recordTypeCode & 0x3F; }

bool Matched(const LookupResult& result) { return TypeCodeOf(result) != 0; }

// The override text (the route a LACSLink conversion gave) when the result
// has one, else the text of its route code; nothing without either.
void WriteEntryCarrierRoute(char (&target)[5], const LookupResult& result) {
  // The flag alone decides: once it is set, the override is copied even if the result also has a
  // route code.
  if (result.statusBytes[LookupResult::kAltCarrierRouteFlag] != 0)
    CopyBounded(target, FixedText(result.lacsCarrierRoute));
  else if (result.carrierRouteCode != 0)
    FormatCarrierRouteCode(target, sizeof target, result.carrierRouteCode);
}

void WriteResultRanges(ADDR_REC& entry, const LookupResult& result, bool secondary) {
  // The range texts are padded with '0' to the width of the entry's fields. Without secondary, the
  // entry's secondary range is left as it was.
  PadField(FixedText(result.primaryLow), entry.prim_low, sizeof entry.prim_low, '0');
  PadField(FixedText(result.primaryHigh), entry.prim_high, sizeof entry.prim_high, '0');
  if (!secondary) return;
  PadField(FixedText(result.secondaryLow), entry.sec_low, sizeof entry.sec_low, '0');
  PadField(FixedText(result.secondaryHigh), entry.sec_high, sizeof entry.sec_high, '0');
}

void WriteResultNumbers(ADDR_REC& entry, const LookupResult& result) {
  // Only positive values are written; for zero or less the entry keeps its earlier text.
  if (result.addonLow > 0) WriteEntryNumber(entry.addon_low, result.addonLow, kAddonDigits);
  if (result.addonHigh > 0) WriteEntryNumber(entry.addon_high, result.addonHigh, kAddonDigits);
  if (result.financeNumber > 0) WriteEntryNumber(entry.finance, result.financeNumber, kFinanceDigits);
  if (result.countyCode > 0) WriteEntryNumber(entry.county_no, result.countyCode, kCountyDigits);
}

void WriteSingleDistrict(ADDR_REC& entry, ZIP4_PARM& block, const LookupResult& result) {
  const std::int32_t district = result.congressionalDistrict;
  // A negative district writes nothing, neither to the entry nor to the block.
  if (district < 0) return;
  const std::string_view state = FixedText(result.stateName);
  // The state is tested before the number, so a state in the at-large list gets "AL" even when the
  // result carries district 1 or 0. "PR" gets it only when retcc is at least 31. Elsewhere a
  // positive district is written as a number, and a zero one matters only for the military states,
  // where it clears the district and sets the block's county to "000".
  if (Holds(kAtLargeStates, state) || (state == "PR" && block.retcc >= kExactAnswer)) {
    CopyBounded(entry.congress_dist, "AL");
  } else if (district > 0) {
    WriteEntryNumber(entry.congress_dist, district, 2);
  } else if (Holds(kMilitaryStates, state)) {
    CopyBounded(entry.congress_dist, "");
    CopyBounded(block.county, "000");
  }
}

void WriteSecondaryCode(ADDR_REC& entry, const LookupResult& result) {
  // For these types, and for a zero parity code, sec_code is not touched, so a caller that needs a
  // defined value must set it beforehand.
  if (Holds(kNoSecondaryCodeTypes, TypeCodeOf(result))) return;
  if (const char code = RangeParityCode(result.secondaryParityCode); code != 0) entry.sec_code = code;
}

void WriteResultCodes(ADDR_REC& entry, const LookupResult& result) {
  entry.rec_type = result.recordTypeLetter;
  entry.lacs_status = result.nineDigit.lacsListed != 0 ? 'L' : ' ';
  entry.base_alt_code = result.statusBytes[LookupResult::kBaseAlternateFlag] == 1 ? 'A' : 'B';
}

void WriteResultLastLine(ADDR_REC& entry, const LookupResult& result) {
  CopyBounded(entry.last_line, LastLineNumberOf(result));
  CopyBounded(entry.urbanization, PackedText(result.urbanizationKey));
}

void WriteFirmLine(ADDR_REC& entry, const LookupResult& result) {
  if (Holds(kFirmLineTypes, TypeCodeOf(result)))
    CopyBounded(entry.sec_name, FixedText(result.standardization.secondLine));
}

void WriteCityAbbreviation(ZIP4_PARM& block, const ADDR_REC& entry) {
  std::string abbreviation;
  // Looks the city up by the entry's last_line, so WriteResultLastLine has to run first.
  AmsDatabase::GetCityAbbreviation(abbreviation, std::string(FieldText(entry.last_line)));
  CopyBounded(block.abcty, abbreviation);
}

// Records with the priority flag first, in their order; then the others by
// their detail code.
bool AddressRecordBefore(const std::shared_ptr<vqm::AddressRecord>& a, const std::shared_ptr<vqm::AddressRecord>& b) {
  // Two priority records compare as equal, and since list sort is stable they keep their order.
  // Kinds 5, 3, 4, 1 with priority on 3 and 1 come out as 3, 1, 4, 5.
  const bool firstA = a->header.used != 0, firstB = b->header.used != 0;
  if (firstA || firstB) return firstA && !firstB;
  return a->header.kind < b->header.kind;
}

bool SameCandidate(const std::shared_ptr<vqm::AddressRecord>& a, const std::shared_ptr<vqm::AddressRecord>& b) {
  return a->header.Equals(b->header) && a->header.kind == b->header.kind;
}

// Combines two sources: ranges, numbers and codes come from the shared result and are the same in
// each entry, while the detail code, suffix and directions come from the record. The street name
// is the record's own only for the alternate-name types. Some steps read what earlier ones wrote:
// the parity needs prim_low, and the city abbreviation needs last_line.
void WriteListEntry(ADDR_REC& entry, ZIP4_PARM& block, const LookupResult& result, const vqm::AddressRecord& record) {
  entry.detail_code = static_cast<char>(record.header.kind);
  WriteEntryCarrierRoute(entry.carr_rt, result);
  WriteResultRanges(entry, result, true);
  WriteResultNumbers(entry, result);
  WriteEntryDistrict(entry.congress_dist, result.congressionalDistrict);
  CopyBounded(entry.zip_code, FieldText(block.zipc));
  const bool ownName = Holds(kAlternateNameTypes, TypeCodeOf(result));
  CopyBounded(entry.str_name,
              ownName ? FixedText(record.streetName, sizeof record.streetName) : FixedText(result.streetName));
  WriteResultLastLine(entry, result);
  CopyBounded(entry.suffix, FixedText(record.suffix, sizeof record.suffix));
  CopyBounded(entry.pre_dir, FixedText(record.predirectional, sizeof record.predirectional));
  CopyBounded(entry.post_dir, FixedText(record.postdirectional, sizeof record.postdirectional));
  CopyBounded(entry.unit, FixedText(result.unitDesignator));
  WriteFirmLine(entry, result);
  PrimaryOddEvenCode(FieldText(entry.prim_low), result, entry.prim_code);
  WriteSecondaryCode(entry, result);
  WriteResultCodes(entry, result);
  WriteCityAbbreviation(block, entry);
}

// One candidate of a cached list: into stack entry d while d is below ten,
// else appended to the overflow list.
void PlaceCachedCandidate(ZIP4_PARM& block, int d, const std::shared_ptr<vqm::AddressRecord>& record,
                          const LookupResult& result, const vqm::PrimaryRangeInformation& primary,
                          const vqm::RangeInformation* secondary, vqm::AddressLookupInterface& lookup) {
  // d is the candidate's number over the whole list, counted from 0. Candidates 0 to 9 go to the
  // stack, and candidate 10 becomes the first overflow record.
  if (d < kStackEntries) {
    AddressRecordToAddrRec(record, result, &primary, block.stack[d], secondary, lookup.Database());
    return;
  }
  Zip4DetailRecord detail;
  AddressRecordToDetailRecord(record, result, &primary, detail, secondary, lookup.Database());
  lookup.overflowRecords.push_back(std::move(detail));
}

}  // namespace response_stack
}  // namespace

// Copies one detail record into a stack entry, filling gaps from the block: the ZIP always, the
// add-ons when the record has none. It may also write back, setting a missing parity in r and
// clearing the block's county for military states.
void DetailRecordToAddrRec(ADDR_REC& entry, Zip4DetailRecord& r, ZIP4_PARM& block) {
  // Codes without a letter of their own, 0 included, become 'D'.
  switch (r.DetailCode) {
    case 3:
      entry.detail_code = 'A';
      break;
    case 4:
      entry.detail_code = 'P';
      break;
    case 5:
      entry.detail_code = 'C';
      break;
    case 6:
      entry.detail_code = 'O';
      break;
    default:
      entry.detail_code = 'D';
      break;
  }
  inquiry_fields::CopyBounded(entry.zip_code, inquiry_fields::FieldText(block.zipc));
  entry.rec_type = r.Type.empty() ? '\0' : r.Type[0];
  inquiry_fields::CopyBounded(entry.carr_rt, r.CarrierRoute);
  inquiry_fields::CopyBounded(entry.sec_name, r.FirmName);
  inquiry_fields::CopyBounded(entry.str_name, r.PrimaryName);
  inquiry_fields::CopyBounded(entry.prim_low, r.PrimaryLow);
  inquiry_fields::CopyBounded(entry.prim_high, r.PrimaryHigh);
  inquiry_fields::CopyBounded(entry.pre_dir, r.PreDirection);
  inquiry_fields::CopyBounded(entry.suffix, r.Suffix);
  inquiry_fields::CopyBounded(entry.post_dir, r.PostDirection);
  inquiry_fields::CopyBounded(entry.unit, r.RoomKeyword);
  inquiry_fields::CopyBounded(entry.sec_low, r.RoomLow);
  inquiry_fields::CopyBounded(entry.finance, r.FinanceNumber);
  inquiry_fields::CopyBounded(entry.state_abbrev, r.StateAbbreviation);
  inquiry_fields::CopyBounded(entry.last_line, r.LastLineKey);
  inquiry_fields::CopyBounded(entry.urbanization, r.ExtraText);
  if (entry.rec_type == 'H') {
    entry.prim_code = 'B';
  } else {
    const std::string_view low = inquiry_fields::FieldText(entry.prim_low);
    // A blank parity can be derived only when the range is a single number. The tenth character
    // decides, or the last one of a shorter text: "0000001234" ends in '4', whose character code
    // is even, so the parity is 'E'. For an eleven-character number the last character is ignored.
    if (r.PrimaryOddEvenFlag3 == ' ' && !low.empty() && low == inquiry_fields::FieldText(entry.prim_high)) {
      const char decider = low.size() >= 10 ? low[9] : low.back();
      r.SetParity((static_cast<unsigned char>(decider) % 2) != 0 ? 'O' : 'E');
    }
    entry.prim_code = r.PrimaryOddEvenFlag3;
  }
  entry.base_alt_code = r.BaseAlternate;
  entry.lacs_status = r.LacsIndicator == 'Y' ? 'L' : ' ';
  // A record without a high room number is a single room, so the low one serves for both ends.
  inquiry_fields::CopyBounded(entry.sec_high, r.RoomHigh.empty() ? r.RoomLow : r.RoomHigh);
  entry.sec_code = r.RoomOddEvenFlag;
  // The low add-on decides for both ends, so an entry never mixes an add-on of the record with one
  // of the block.
  const bool ownAddon = !r.AddonLow.empty();
  inquiry_fields::CopyBounded(entry.addon_low,
                              ownAddon ? std::string_view(r.AddonLow) : inquiry_fields::FieldText(block.addon));
  inquiry_fields::CopyBounded(entry.addon_high,
                              ownAddon ? std::string_view(r.AddonHigh) : inquiry_fields::FieldText(block.addon));
  WriteEntryNumber(entry.county_no, r.GetCountyCode(), response_stack::kCountyDigits);
  // The state comes from the block here, not from the record, and the record's district is dropped
  // even if it has one.
  if (response_stack::Holds(response_stack::kMilitaryStates, inquiry_fields::FieldText(block.dstaa))) {
    inquiry_fields::CopyBounded(entry.congress_dist, "");
    inquiry_fields::CopyBounded(block.county, "000");
  } else {
    inquiry_fields::CopyBounded(entry.congress_dist, r.CongressionalDistrict);
  }
}

int FormatSingleStackEntry(ZIP4_PARM& block, const LookupResult& result, AmsDatabase& /*database*/) {
  ADDR_REC& entry = block.stack[0];
  // For the default highrise answer the secondary range and the unit are left out of the entry.
  const bool secondary = block.retcc != response_stack::kDefaultHighriseAnswer;
  entry.detail_code = 'D';
  response_stack::WriteEntryCarrierRoute(entry.carr_rt, result);
  response_stack::WriteResultRanges(entry, result, secondary);
  response_stack::WriteResultNumbers(entry, result);
  response_stack::WriteSingleDistrict(entry, block, result);
  inquiry_fields::CopyBounded(entry.zip_code, inquiry_fields::FieldText(block.zipc));
  const std::string_view alternate = FixedText(result.preferredStreet.name);
  // The preferred name needs both a listed type and a nonempty text; otherwise the result's street
  // name is used.
  const bool useAlternate =
      response_stack::Holds(response_stack::kAlternateNameTypes, response_stack::TypeCodeOf(result)) &&
      !alternate.empty();
  inquiry_fields::CopyBounded(entry.str_name, useAlternate ? alternate : FixedText(result.streetName));
  response_stack::WriteResultLastLine(entry, result);
  inquiry_fields::CopyBounded(entry.post_dir, result.streetParts.texts[LookupResultTexts::kPostDirection]);
  inquiry_fields::CopyBounded(entry.pre_dir, result.streetParts.texts[LookupResultTexts::kPreDirection]);
  inquiry_fields::CopyBounded(entry.suffix, result.streetParts.texts[LookupResultTexts::kSuffix]);
  if (secondary) inquiry_fields::CopyBounded(entry.unit, FixedText(result.unitDesignator));
  response_stack::WriteFirmLine(entry, result);
  PrimaryOddEvenCode(inquiry_fields::FieldText(entry.prim_low), result, entry.prim_code);
  // Set to blank first because WriteSecondaryCode leaves the field alone for some types and for a
  // zero code.
  entry.sec_code = ' ';
  response_stack::WriteSecondaryCode(entry, result);
  response_stack::WriteResultCodes(entry, result);
  const bool cityFromInput = result.cityFlags[LookupResult::kCityNameValue] == response_stack::kCityFromInput;
  // The abbreviation is skipped only when the city came from the input and nothing matched; a
  // match is enough to look it up.
  if (!(cityFromInput && !response_stack::Matched(result))) response_stack::WriteCityAbbreviation(block, entry);
  return 1;
}

int FormatRecordListStack(ZIP4_PARM& block, LookupResult& result, AmsDatabase& database) {
  result.ReloadHeaderRecords(database);
  std::list<std::shared_ptr<vqm::AddressRecord>>& records = result.addressRecords;
  // The order of these three steps matters. The comparison functions dereference their records, so
  // nulls must go first, and unique drops only neighbouring duplicates, so it needs the sorted
  // list.
  records.remove(nullptr);
  records.sort(response_stack::AddressRecordBefore);
  records.unique(response_stack::SameCandidate);
  if (records.empty()) return 0;
  // respn reports how many candidates exist, not how many fit: 14 matched records give respn 14
  // and a return value of 10. Without a match it is 0, though the entries are still written.
  block.respn =
      static_cast<std::int16_t>(response_stack::Matched(result) ? std::min<std::size_t>(records.size(), INT16_MAX) : 0);
  int written = 0;
  for (auto it = records.begin(); it != records.end() && written < response_stack::kStackEntries; ++it, ++written)
    response_stack::WriteListEntry(block.stack[written], block, result, **it);
  return written;
}

// Puts the chosen record into entry 0 and the others after it in list order. With 12 records,
// chosen 2 and a nine-digit match, records 0 and 1 go to entries 1 and 2, record 2 to entry 0, and
// records 3 to 9 to entries 3 to 9. Record 10 then finds the stack full, so scrollPosition becomes
// 10 and the loop ends.
int FormatDetailRecordStack(ZIP4_PARM& block, std::vector<Zip4DetailRecord>& records, std::int32_t chosen,
                            const LookupResult& result, vqm::AddressLookupInterface& lookup) {
  int k = 0;
  bool chosenWritten = false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (static_cast<std::int32_t>(i) == chosen) {
      DetailRecordToAddrRec(block.stack[0], records[i], block);
      chosenWritten = true;
    } else if (k < response_stack::kStackEntries) {
      // Leaves entry 0 free for the chosen record, which may come later in the list.
      if (k == 0 && result.GetNineDigitMatch() != 0) k = 1;
      DetailRecordToAddrRec(block.stack[k], records[i], block);
      ++k;
    } else if (chosenWritten) {
      lookup.scrollPosition = response_stack::kStackEntries;
      lookup.reserved = 1;
      break;
    } else {
      // The stack is full but the chosen record hasn't come up yet, so the search goes on; min
      // below brings k back to ten.
      ++k;
    }
  }
  return std::min(k, response_stack::kStackEntries);
}

int FormatCachedRecordStack(ZIP4_PARM& block, const std::shared_ptr<vqm::AddressRecordList>& list,
                            const LookupResult& result, vqm::AddressLookupInterface& lookup) {
  if (!list) return 0;
  // The overflow list belongs to the lookup and outlives this call, so candidates of an earlier
  // inquiry must go before new ones are appended.
  lookup.overflowRecords.clear();
  // The pages of the candidates past the tenth: an overflow exists only
  // for more than ten candidates, so they carry the code of several
  // records.
  lookup.LeavePageList(vqm::AddressLookupInterface::PageList::kOverflow, kReverseLookupSeveral, lookup.alternateOrder);
  int d = 0;
  for (const std::shared_ptr<vqm::AddressRecord>& record : *list) {
    if (!record) continue;
    // A range without subranges is one candidate, and one with subranges counts once for each of
    // them. A record with one plain range and one with three subranges therefore gives four, and a
    // record without ranges gives none.
    for (const vqm::PrimaryRangeInformation& primary : record->ranges) {
      if (primary.subRanges.empty()) {
        response_stack::PlaceCachedCandidate(block, d++, record, result, primary, nullptr, lookup);
        continue;
      }
      for (const vqm::RangeInformation& secondary : primary.subRanges)
        response_stack::PlaceCachedCandidate(block, d++, record, result, primary, &secondary, lookup);
    }
  }
  // d counts the overflow too and is capped to fit respn: 40000 candidates are reported as 32767.
  block.respn = static_cast<std::int16_t>(std::min(d, static_cast<int>(INT16_MAX)));
  if (d >= response_stack::kStackEntries) lookup.reserved = 1;
  return std::min(d, response_stack::kStackEntries);
}

int BuildStackFromRecordCache(ZIP4_PARM& block, const LookupResult& result, vqm::AddressLookupInterface& lookup,
                              std::int32_t sequence) {
  AddressRecordCache().Capacity();
  return FormatCachedRecordStack(block, GetSharedCacheEntry(static_cast<std::uint32_t>(sequence)), result, lookup);
}

void FormatResponseStack(ZIP4_PARM& block, LookupResult& result, vqm::AddressLookupInterface& lookup,
                         std::int32_t sequence, bool candidateList) {
  AmsDatabase& database = lookup.Database();
  // The order of the tests sets the priority: a range list wins over candidateList, and the single
  // entry is used only when neither applies. If there is no reverse lookup in the first case, the
  // stack stays unwritten, with no fallback to the other sources.
  if (result.rangeListFlag != 0 && result.GetNineDigitMatch() != 0) {
    Zip4ReverseLookup* details = database.ReverseLookup();
    if (details != nullptr) {
      // The pages go on with the list and its own lookup's code; without a
      // reservation the stack showed every record there is to show.
      lookup.LeavePageList(vqm::AddressLookupInterface::PageList::kInquiryDetails, details->StatusCode(),
                           lookup.alternateOrder);
      // This is a reference to the lookup's own list, so a parity derived while formatting stays
      // in the records that later pages show.
      std::vector<Zip4DetailRecord>& records = details->GetResults();
      FormatDetailRecordStack(block, records, lookup.ComponentBuilder().MatchedRecordIndex(), result, lookup);
      // A position still at 0 means FormatDetailRecordStack made no reservation, so scrolling
      // starts at the end of the list: 7 records give position 7.
      if (lookup.scrollPosition == 0) lookup.scrollPosition = static_cast<std::int32_t>(records.size());
    }
  } else if (result.rangeListFlag != 0) {
    FormatRecordListStack(block, result, database);
  } else if (candidateList) {
    BuildStackFromRecordCache(block, result, lookup, sequence);
  } else {
    FormatSingleStackEntry(block, result, database);
  }
}
