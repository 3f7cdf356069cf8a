#pragma once
// Writing a finished lookup into the caller's inquiry block: the delivery
// lines, last-line parts and codes, the parsed and matched components, the
// 32 footnote flags and the DPV footnote codes, with the small services the
// inquiries share (the previous last line carried over, the carrier-route
// text, dlast rebuilt). None of these fails: missing data leaves a field
// empty or as the caller's block held it, and every text stays within its
// field.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "tarnwick/tarnwick.h"

class LookupResult;
class RecordLocator;

namespace vqm {
class AddressLookupInterface;
class LookupData;
}  // namespace vqm

// The delivery lines, last line, codes, misc, respn and retcc of the
// result. May rewrite the result's extraneous text (a bare number gets
// "# " or "BOX " before it). Answers 1.
int FormatMainFields(ZIP4_PARM& parm, LookupResult& result);
// The parsed input and the matched numbers, the box or route kind and
// number, the private mailbox and the address and PMB type digits.
// Answers 1.
int FormatParsedComponents(ZIP4_PARM& parm, const LookupResult& result);
// The 32 footnote bytes: blanks, then each letter whose condition holds.
// The lookup interface gives the matched city of its input buffer.
// Answers 1.
int FormatFootnoteFlags(ZIP4_PARM& parm, vqm::AddressLookupInterface& lookup, const LookupResult& result);
// The same with the matched city (city and state number) given.
int FormatFootnoteFlagsOf(ZIP4_PARM& parm, const LookupResult& result, const RecordLocator& matchedCity);
// dlast from dctya, dstaa, zipc and addon (no add-on for a non-deliverable
// address); the result's standardized last line for an address of type 8
// or when those give nothing. Answers 1.
int RebuildLastLineField(ZIP4_PARM& parm, const LookupResult& result);
// The last-line part of the previous result copied into the next one:
// state, the city texts, the input ZIP, unique-ZIP and class, the ZIP, the
// city source and the saved city flags. Nothing when either is missing.
void ReusePreviousLastLine(const std::shared_ptr<vqm::LookupData>& previous,
                           const std::shared_ptr<vqm::LookupData>& next);
// The route text of a 16-bit carrier-route code into target of size bytes
// (the letter of the top four bits, '^' for a type without one, and the
// low twelve bits with at least three digits), cut to size - 1 characters
// and terminated. Nothing for a size of 0.
void FormatCarrierRouteCode(char* target, std::size_t size, std::int32_t code);
