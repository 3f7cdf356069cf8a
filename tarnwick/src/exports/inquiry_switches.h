#pragma once
// The switches of one address inquiry, read from the caller's block into
// the interface that runs it and the result of its lookup: DPV and its
// table requests, LACSLink, SuiteLink, standardization, the candidate
// list, the alternate order and the five-digit check. Each interface keeps
// its own, so concurrent inquiries never change each other's.

#include "tarnwick/tarnwick.h"

class LookupResult;
namespace vqm {
class AddressLookupInterface;
}

void ApplyInquirySwitches(const ZIP4_PARM& parm, vqm::AddressLookupInterface& lookup, LookupResult& result);
