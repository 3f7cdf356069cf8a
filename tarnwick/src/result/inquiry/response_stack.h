#pragma once
// The response stack of an address inquiry: up to ten ADDR_REC entries in
// the caller's ZIP4_PARM, one per candidate record, and respn, the number
// of candidates. The stack is filled from one of four sources - the
// expanded detail-record list of an input ZIP+4, the result's address
// records, the inquiry's record cache entry, or the single result - and
// candidates past the tenth go to the lookup interface's overflow list as
// detail records for the scroll inquiry.
//
// Nothing is cleared first: a field no rule writes keeps what the caller
// had in it. Every text is written within its field: a longer text is cut
// so that the field keeps its terminator.
//
// The result members read here besides the plain ones: primaryLow and
// primaryHigh, secondaryLow and secondaryHigh (the matched ranges as the
// directory holds them), primaryParityCode (0x20 even, 0x10 odd, 0x30 both),
// secondaryParityCode (0x40 even, 0x80 odd, 0xC0 both), addonLow and
// addonHigh (the range's add-ons), the street-part texts (matched
// directionals and suffix), unitDesignator, the last-line number of the
// nine-digit path (else the matched last-line key), the standardized second
// line (the firm line), stateName (the state abbreviation), the LACSLink
// route override and rangeListFlag.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/reverse/zip4_detail_record.h"
#include "result/inquiry/address_record.h"
#include "result/inquiry/stack_directory_codes.h"
#include "street/ranges/range_information.h"
#include "tarnwick/tarnwick.h"

class AmsDatabase;
class LookupResult;

namespace vqm {
class AddressLookupInterface;
}

// target (width bytes) becomes empty; a source of digits only is written
// right-aligned and padded (FormatPaddedText); any other source is copied
// within the field.
void PadField(std::string_view source, char* target, std::size_t width, char fill);
// false for an empty source (target untouched); otherwise the source
// right-aligned in width - 1 places, padded on the left with '0' when fill
// is '0' and with blanks otherwise, and true. A longer source is cut to the
// field.
bool FormatPaddedText(char* target, std::string_view source, char fill, std::size_t width);

// prim_code of an entry whose primary low text is low: by the record type
// code, the parsed primary number, the unique-ZIP match and the result's
// parity; some cases leave target as it is.
void PrimaryOddEvenCode(std::string_view low, const LookupResult& result, char& target);

// The route, district and county lookups of an entry made from a cached
// record; each reads the entry's own fields.
void AddrRecCarrierRoute(ADDR_REC& entry, AmsDatabase& database);
void AddrRecCongressionalDistrict(ADDR_REC& entry);
void AddrRecCounty(ADDR_REC& entry, const LookupResult& result);

// One stack entry from a cached record and one of its ranges (either range
// may be null).
void AddressRecordToAddrRec(const std::shared_ptr<vqm::AddressRecord>& record, const LookupResult& result,
                            const vqm::PrimaryRangeInformation* primary, ADDR_REC& entry,
                            const vqm::RangeInformation* secondary, AmsDatabase& database);

// One overflow detail record from a cached record and one of its ranges,
// written into q (freshly cleared by the caller).
void AddressRecordToDetailRecord(const std::shared_ptr<vqm::AddressRecord>& record, const LookupResult& result,
                                 const vqm::PrimaryRangeInformation* primary, Zip4DetailRecord& q,
                                 const vqm::RangeInformation* secondary, AmsDatabase& database);
void SecondaryRangeToDetail(const vqm::RangeInformation& secondary, Zip4DetailRecord& q);
void AddressRecordNamesToDetail(const vqm::AddressRecord& record, Zip4DetailRecord& q);
void RangeTypeAndAddonToDetail(const vqm::PrimaryRangeInformation* primary, const vqm::RangeInformation* secondary,
                               Zip4DetailRecord& q);
void DetailCongressionalDistrict(Zip4DetailRecord& q);
void DetailCarrierRoute(Zip4DetailRecord& q, AmsDatabase& database);
void DetailLacsStatus(Zip4DetailRecord& q, AmsDatabase& database);
void DetailCounty(Zip4DetailRecord& q, const LookupResult& result);

// One stack entry from a detail record of a list (also the scroll
// inquiry's pages). The record's parity code may be completed from its
// range.
void DetailRecordToAddrRec(ADDR_REC& entry, Zip4DetailRecord& record, ZIP4_PARM& block);

// The four fillings. Each answers the number of entries it wrote.
int FormatSingleStackEntry(ZIP4_PARM& block, const LookupResult& result, AmsDatabase& database);
int FormatRecordListStack(ZIP4_PARM& block, LookupResult& result, AmsDatabase& database);
// The detail-record list of the input's ZIP+4 with the chosen record in
// entry 0; the interface is reserved, at scroll position 10, when more
// records follow.
int FormatDetailRecordStack(ZIP4_PARM& block, std::vector<Zip4DetailRecord>& records, std::int32_t chosen,
                            const LookupResult& result, vqm::AddressLookupInterface& lookup);
// The candidates of a cached list (null: nothing written): ten into the
// stack, the rest into the interface's overflow list; respn is their
// number and ten or more reserve the interface.
int FormatCachedRecordStack(ZIP4_PARM& block, const std::shared_ptr<vqm::AddressRecordList>& list,
                            const LookupResult& result, vqm::AddressLookupInterface& lookup);
// The record cache entry of the inquiry's sequence number, as above.
int BuildStackFromRecordCache(ZIP4_PARM& block, const LookupResult& result, vqm::AddressLookupInterface& lookup,
                              std::int32_t sequence);

// The stack of an address inquiry, between its parsed components and its
// footnote flags: the filling the result and the candidate-list switch
// choose.
void FormatResponseStack(ZIP4_PARM& block, LookupResult& result, vqm::AddressLookupInterface& lookup,
                         std::int32_t sequence, bool candidateList);
