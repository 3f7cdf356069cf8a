#pragma once
// The address inquiry behind z4adrinq and z4adrmultiplelinesinq: one lookup
// of the address in the caller's block (or of the caller's text lines) on
// a lookup interface of the pool, written back into the same block.

#include <cstdint>
#include <memory>

#include "result/inquiry/address_record.h"
#include "tarnwick/tarnwick.h"

namespace vqm {
class LookupData;
}

// lines: count texts each ended by a NUL, one after the other; null to
// read the block's input fields. Answers 0 done (retcc tells the match),
// 1 no lookup interface or a directory error in the lookup, 2 the library
// is closed, reloading or has no directory loaded.
int AddressInquiry(ZIP4_PARM& parm, const char* lines, int count);

// What every lookup of the exports shares: with one interface the lookup
// record of the running inquiry is the library's last lookup data (with
// more, the inquiry alone holds it); the record-cache entry of an inquiry
// is a new, empty candidate list under its sequence number.
void PublishInquiryLookupData(const std::shared_ptr<vqm::LookupData>& data);
std::shared_ptr<vqm::AddressRecordList> CacheInquiryCandidates(std::uint32_t sequence);
