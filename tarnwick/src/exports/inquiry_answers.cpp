/*
 * Turns the finished result of a lookup into single bytes, short texts and 16-bit numbers at fixed
 * places of parm.rsvd4. The writers that depend on an option or an opened module test it first and
 * return with their bytes untouched. Some answers build on earlier ones: the single-match byte
 * reads retcc from the block, and the two DPV numbers are chosen by letters written just before
 * them.
 */
#include "exports/inquiry_answers.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "addons/lacslink/lacslink_codes.h"
#include "database/access/directory_lookups.h"
#include "exports/inquiry_block.h"
#include "exports/open_options.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "result/inquiry/dpv_inquiry.h"

namespace {
namespace inquiry_answer_parts {

using namespace inquiry_block;

constexpr std::int32_t kSingleMatchCategory = 18;
constexpr int kRetccExact = 31;
constexpr int kRetccBlank = ' ';

bool OptionSet(Option position) { return lookupOptions.Get(position) != 0; }

// Where each DPV letter of the result goes in the block, in the order the
// result reports them.
constexpr std::array<std::size_t, 12> kDpvLetterPlaces{
    Z4_RSVD4_DPV_IND,  Z4_RSVD4_DPV_CMRA,      Z4_RSVD4_DPV_RSVD, Z4_RSVD4_DPV_VACANT,
    Z4_RSVD4_DPV_NOSTAT, Z4_RSVD4_DPV_PBSA,    Z4_RSVD4_DPV_NSL,  Z4_RSVD4_DPV_DNA,
    Z4_RSVD4_DPV_THROWBACK, Z4_RSVD4_DPV_NDD,  Z4_RSVD4_DPV_ENH,  Z4_RSVD4_DPV_DROP,
};

// Can only turn a byte on: when the flag is off the byte keeps what it held, so a 'Y' from before
// would stay.
void SetWhen(ZIP4_PARM& parm, std::size_t index, bool on) {
  if (on) Tail(parm, index) = 'Y';
}

}  // namespace inquiry_answer_parts
}  // namespace

void WriteSingleMatchByte(ZIP4_PARM& parm, const LookupResult& result) {
  using namespace inquiry_answer_parts;
  const bool exact = parm.retcc == kRetccExact || parm.retcc == kRetccBlank;
  // All three conditions must hold: category 18 with listedZipFlag 0 and retcc 31 gives 'Y', while
  // the same result with retcc 22 gives 'N'.
  const bool single = result.matchQuality == kSingleMatchCategory && result.listedZipFlag == 0 && exact;
  Tail(parm, Z4_RSVD4_SINGLE_MATCH) = YesNo(single);
}

void WritePoBoxOnly(ZIP4_PARM& parm, vqm::LookupData& data) {
  using namespace inquiry_answer_parts;
  const std::int32_t zip = data.result.assignedCodes.zip;
  // A ZIP of 0 or below leaves both data.poBoxOnly and the block's byte as they were, so no 'N' is
  // written for it.
  if (zip <= 0) return;
  const bool only = IsPoBoxDeliveryZoneZip(zip);
  data.poBoxOnly = only ? 1 : 0;
  Tail(parm, Z4_RSVD4_POBOX_ONLY) = YesNo(only);
}

void WriteLookupFlags(ZIP4_PARM& parm, const vqm::LookupData& data) {
  using namespace inquiry_answer_parts;
  SetWhen(parm, Z4_RSVD4_DPV_STEP, data.result.GetDpvStepFlag() != 0);
  SetWhen(parm, Z4_RSVD4_COUNT_SET, data.countWord != 0);
  SetWhen(parm, Z4_RSVD4_DATA_FLAG2, data.secondFlag != 0);
  SetWhen(parm, Z4_RSVD4_RESULT_FLAG3, data.result.engineFlag3 != 0);
}

void WriteLacsLinkAnswers(ZIP4_PARM& parm, const LookupResult& result) {
  using namespace inquiry_answer_parts;
  if (!open_options::LacsLinkOpened()) return;
  FillLacsLinkCodes(result, parm.rsvd4 + Z4_RSVD4_LLK_IND, parm.rsvd4 + Z4_RSVD4_LLK_RC);
}

void WriteDpvLetters(ZIP4_PARM& parm, const LookupResult& result) {
  using namespace inquiry_answer_parts;
  if (!OptionSet(Option::kDpv)) return;
  std::array<char, kDpvLetterPlaces.size()> letters{};
  result.GetDpvIndicators(letters);
  for (std::size_t i = 0; i < letters.size(); ++i) Tail(parm, kDpvLetterPlaces[i]) = letters[i];
  FormatDpvFootnotes(result, parm.rsvd4 + Z4_RSVD4_DPV_FOOT, Z4_TARNWICK_DPV_FOOT_ROOM);
}

void WriteDpvAnswers(ZIP4_PARM& parm, const LookupResult& result) {
  using namespace inquiry_answer_parts;
  if (!OptionSet(Option::kDpv)) return;
  WriteDpvLetters(parm, result);
  Tail(parm, Z4_RSVD4_RDI_IND) = result.rdiIndicator;
  // The letter is read back from the block, so WriteDpvLetters must have run first; without a 'Y'
  // the 16-bit field is left alone.
  if (IsYes(parm, Z4_RSVD4_DPV_NDD)) {
    Write16(parm, Z4_RSVD4_DPV_NDD_FLAG, static_cast<std::int16_t>(result.dpv.bytes[DpvDetailRecord::kHszValue]));
  }
  if (IsYes(parm, Z4_RSVD4_DPV_NOSTAT)) {
    Write16(parm, Z4_RSVD4_DPV_HSR, static_cast<std::int16_t>(result.dpv.bytes[DpvDetailRecord::kHsrCode]));
  }
}

void WriteSuiteLinkAnswers(ZIP4_PARM& parm, const LookupResult& result) {
  using namespace inquiry_answer_parts;
  if (!open_options::SuiteLinkOpened()) return;
  // The code passes through a zeroed buffer and is copied at its full length, so a position the
  // result does not fill reaches the block as a zero byte and not as old text.
  std::array<char, Z4_STELNK_CODE_LENGTH> code{};
  result.GetSuiteLinkCodes(Tail(parm, Z4_RSVD4_STELNK_IND), code);
  std::memcpy(parm.rsvd4 + Z4_RSVD4_STELNK_CODE, code.data(), code.size());
}
