#pragma once
// The z4 sample model (testing/sample_data.h) as the files of the
// Address.cas engine: Address.cas, DPV.cas and ELot.cas descriptions for the
// writers of address_cas.h, dpv_cas.h and elot_cas.h.
//
// Rendering of Address.cas: the sample dictionary's string table; each city
// of the model a finance area of its own and a city record (its state's
// word id from sample_states.h, any state, territory or military code; its
// ZIP Codes marked as preferred in that area); each ZIP Code a
// "ZIP " entry (kind 3 for the unique ZIP Code); each range one ZIP+4 record
// in a location of its street in its city's finance area. A street is the
// range's name, or for the other kinds "PO BOX", "RR n", "HC n", "PSC n" and
// "GENERAL DELIVERY"; a location is the ZIP Code with the suffix's semantic
// id (looked up among the suffixes alone: CT is COURT, never CONNECTICUT)
// and the directional codes, and names its city; a record's unit designator
// is looked up among the designators alone. Record types: S street
// (and PSC), H high-rise, F firm (the firm's words as name keys), P PO Box,
// R rural route and highway contract, G general delivery. Parity: odd
// ranges 2, even 1, both 0. A PO Box run keeps its add-on range; a moved
// range lies in the ZIP Code it moved to, and its street in the old ZIP
// Code is a ZIP move location (type 2) whose aliases name its numbers
// there; an alias is a street of its own with the aliased range's record;
// urbanizations are not stored (a Puerto Rico street of two urbanizations
// holds both ranges). A building's unit ranges (H records of one number)
// come after its high-rise default: an H record of the building's number
// without a unit, with the add-on and carrier route of the street range
// that holds the number, which answers the building's number asked without
// a unit.
//
// DPV.cas confirms the delivery points of the DPV answers
// (sample_link_inquiries.h): an inquiry's point when it is on file, the
// building's number without its unit when only the building is. ELot.cas
// gives every carrier route of each ZIP Code one entry over all add-ons,
// sequence 1.
//
// The phonetic key function of the Address.cas description is left to the
// caller (the engine's, see address_cas_phonetic.h).
//
// SuiteLink.cas lists every ZIP+4 of the model (each box of a PO Box run)
// with common noise words, and the tenant's suite when one is given;
// LACSLink.cas holds the conversion when one is given (the old address's
// ZIP Code and line, the new ZIP+4 and delivery-point digits, the record of
// the new address's street range and its city's last line), otherwise
// nothing. Both are dated as Address.cas (the engine's batch task wants
// both files beside it).

#include <cstdint>
#include <string>
#include <vector>

#include "testing/address_cas.h"
#include "testing/dpv_cas.h"
#include "testing/elot_cas.h"
#include "testing/suitelink_cas.h"
#include "testing/sample_data.h"
#include "testing/sample_link_inquiries.h"

namespace testkit {

AddressCas RenderCasSample(const SampleModel& model);

// The DPV answers dpv go with the model's inquiries, one each.
DpvCas RenderCasSampleDpv(const SampleModel& model, const std::vector<SampleDpvAnswer>& dpv);

ELotCas RenderCasSampleElot(const SampleModel& model);

SuiteLinkCas RenderCasSampleSuiteLink(const SampleModel& model, const SampleSuiteLinkTenant& tenant = {});

std::vector<std::uint8_t> RenderCasSampleLacsLink(const SampleModel& model,
                                                  const SampleLacsLinkConversion& conversion = {});

// The street name a range of the model is filed under.
std::string CasSampleStreetName(const SampleRange& range);

}  // namespace testkit
