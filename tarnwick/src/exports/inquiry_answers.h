#pragma once
// The answers an address inquiry writes into the reserved tail of the
// caller's block after the main fields: the single-match byte, the PO
// Box-only byte, the four flag bytes, the LACSLink, DPV, RDI and SuiteLink
// answers. Each writer changes only its own bytes.

#include "tarnwick/tarnwick.h"

class LookupResult;
namespace vqm {
class LookupData;
}

// 'Y' for a result of match category 18 without a list override whose
// retcc is 31 or blank; else 'N'.
void WriteSingleMatchByte(ZIP4_PARM& parm, const LookupResult& result);
// With a result ZIP: whether it delivers to PO Boxes only, into the lookup
// data and the block.
void WritePoBoxOnly(ZIP4_PARM& parm, vqm::LookupData& data);
// The four flag bytes, each set to 'Y' when its flag is set and else left.
void WriteLookupFlags(ZIP4_PARM& parm, const vqm::LookupData& data);
// Each writes only when its module is open (LACSLink: options kLacsLinkInMemory or kLacsLinkFromDisk;
// DPV: option kDpv; SuiteLink: options kSuiteLink or kSuiteLinkFromDisk).
void WriteLacsLinkAnswers(ZIP4_PARM& parm, const LookupResult& result);
void WriteDpvAnswers(ZIP4_PARM& parm, const LookupResult& result);
// The part of the DPV answers the OCR inquiry writes: the twelve letters
// and the footnotes, without the residential indicator and the two 16-bit
// table answers (option kDpv).
void WriteDpvLetters(ZIP4_PARM& parm, const LookupResult& result);
void WriteSuiteLinkAnswers(ZIP4_PARM& parm, const LookupResult& result);
