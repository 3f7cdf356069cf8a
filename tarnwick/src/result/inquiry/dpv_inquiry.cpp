/*
 * Translates the host's DPV inquiry block into the lookup result and step match that the DPV step
 * works on, and formats the footnotes for the answer. Building the result and setting the table
 * requests are separate calls that read the same block and fill different parts of the result. The
 * block's text fields are read only up to their width, so they need no terminating NUL.
 */
#include "result/inquiry/dpv_inquiry.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"

namespace {

constexpr int kInquiryExactMatch = 31;
constexpr std::size_t kInquiryFootnoteCodes = 10;

// Ties an option to the position of its flag byte within the block and to the request it switches
// on.
struct InquiryRequest {
  Option option;
  std::size_t offset;
  std::size_t request;
};

// Each table's option and request byte.
constexpr std::array<InquiryRequest, 10> kInquiryRequests{{
    {Option::kDpvTableHsc, offsetof(DPV_INQ_PARM, foot.in.hscflag), DpvDetailRecord::kHscRequest},
    {Option::kDpvTableHsv, offsetof(DPV_INQ_PARM, foot.in.hsvflag), DpvDetailRecord::kHsvRequest},
    {Option::kDpvTableHsx, offsetof(DPV_INQ_PARM, foot.in.hsxflag), DpvDetailRecord::kHsxRequest},
    {Option::kDpvTableHsp, offsetof(DPV_INQ_PARM, hspflag), DpvDetailRecord::kHspRequest},
    {Option::kDpvTableHsu, offsetof(DPV_INQ_PARM, hsuflag), DpvDetailRecord::kHsuRequest},
    {Option::kDpvTableHsn, offsetof(DPV_INQ_PARM, hsnflag), DpvDetailRecord::kHsnRequest},
    {Option::kDpvTableHst, offsetof(DPV_INQ_PARM, hstflag), DpvDetailRecord::kHstRequest},
    {Option::kDpvTableHsy, offsetof(DPV_INQ_PARM, hsyflag), DpvDetailRecord::kHsyRequest},
    {Option::kDpvTableHsr, offsetof(DPV_INQ_PARM, hsrflag), DpvDetailRecord::kHsrRequest},
    {Option::kDpvTableHsd, offsetof(DPV_INQ_PARM, hsdflag), DpvDetailRecord::kHsdRequest},
}};

// A field's text up to its first NUL, never past the field.
template <std::size_t N>
std::string InquiryText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// The leading decimal digits of a text; 0 when there are none.
std::int32_t LeadingDigits(const std::string& text) {
  std::int32_t value = 0;
  for (char c : text) {
    // Stopping once the value exceeds 99999999 limits it to 999999999, so the 32-bit number cannot
    // overflow. Reading also ends at the first non-digit: "12345-6789" gives 12345.
    if (c < '0' || c > '9' || value > 99999999) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Only a capital 'Y' counts; a blank, NUL or 'y' means no.
bool IsYes(char flag) { return flag == 'Y'; }

template <std::size_t N>
void CopyInquiryText(std::array<char, N>& target, const std::string& text) {
  target.fill('\0');
  std::memcpy(target.data(), text.data(), std::min(text.size(), N - 1));
}

// Without a ZIP the add-on and delivery point of the block are ignored.
void TakeInquiryCodes(const DPV_INQ_PARM& parm, LookupResult& result) {
  const std::int32_t zip = LeadingDigits(InquiryText(parm.zip));
  result.SetZip(zip);
  if (zip == 0) return;
  result.assignedCodes.zip4 = LeadingDigits(InquiryText(parm.addon));
  result.assignedCodes.Normalize();
  // An empty delivery point is kept apart from a real zero: it gives -1, whereas "00" gives 0.
  if (parm.dpbc[0] == '\0') {
    result.SetDeliveryPoint(-1);
    return;
  }
  result.SetDeliveryPoint(LeadingDigits(std::string(parm.dpbc, strnlen(parm.dpbc, sizeof parm.dpbc))));
}

}  // namespace

std::int32_t BuildDpvInquiryResult(const DPV_INQ_PARM& parm, LookupResult& result, DpvStepMatch& match) {
  result.recordTypeLetter = parm.rectype;
  result.uniqueZip = IsYes(parm.uniqueflag) ? 1 : 0;
  result.militaryAddress = IsYes(parm.militaryflag) ? 1 : 0;
  result.nonDeliverable = IsYes(parm.nozip4flag) ? 1 : 0;
  // The address matched a ZIP+4 record unless the block says it did not.
  result.statusBytes[LookupResult::kZip4MatchFlag] = result.nonDeliverable != 0 ? 0 : 1;
  result.SetDpvStepFlag(IsYes(parm.foot.in.stepflag) ? 1 : 0);
  for (std::size_t n = 0; n < match.retryMatch.size(); ++n) match.retryMatch[n] = IsYes(parm.foot.in.zip4sw[n]);
  TakeInquiryCodes(parm, result);
  const std::string primary = InquiryText(parm.primary);
  CopyInquiryText(result.primaryNumber, primary);
  CopyInquiryText(result.parsed.parsedPrimaryNumber, primary);
  // For the letters R and P the primary number is also used as the match's secondary text, and the
  // block's own secondary field is not read.
  const bool primaryAsSecondary = parm.rectype == 'R' || parm.rectype == 'P';
  match.secondaryNumberText = primaryAsSecondary ? primary : InquiryText(parm.secondary);
  result.SetUnitDesignator(InquiryText(parm.unit));
  const char addressType = parm.foot.in.addrtype;
  // A digit character becomes its value and anything else 0. The PMB kind below differs: a
  // character outside '0' to '4' leaves the result's value as it was.
  result.recordKind = addressType >= '0' && addressType <= '9' ? addressType - '0' : 0;
  if (parm.pmbkind >= '0' && parm.pmbkind <= '4') result.pmbKind = parm.pmbkind - '0';
  // Only the exact-match return code is passed on as the mark; every other code is replaced by a
  // blank.
  const std::uint8_t mark = parm.retcode == kInquiryExactMatch ? kInquiryExactMatch : ' ';
  result.recordTypeCode = RecordTypeCodeOf(mark, parm.rectype);
  return result.recordTypeCode;
}

void SetDpvInquiryRequests(const DPV_INQ_PARM& parm, LookupResult& result) {
  // The table's offsets count from the start of the block, so the flags are read through a byte
  // pointer to it.
  const auto* bytes = reinterpret_cast<const char*>(&parm);
  for (const InquiryRequest& row : kInquiryRequests) {
    result.dpv.SetRequested(row.request, lookupOptions.Get(row.option) != 0 && IsYes(bytes[row.offset]));
  }
}

void FormatDpvFootnotes(const LookupResult& result, char* target) {
  // Requires a target of at least 20 bytes, two for each of the ten codes.
  FormatDpvFootnotes(result, target, 2 * kInquiryFootnoteCodes);
}

void FormatDpvFootnotes(const LookupResult& result, char* target, std::size_t room) {
  // Halving drops an odd byte, so no code is ever split: a room of 5 takes two codes, and a room
  // of 1 takes none and leaves the target untouched. No terminating NUL is added.
  const std::size_t fitting = std::min(kInquiryFootnoteCodes, room / 2);
  std::array<const std::string*, kInquiryFootnoteCodes> first{};
  const std::size_t count = result.dpvFootnotes.FirstCodes(std::span(first.data(), fitting));
  for (std::size_t n = 0; n < count; ++n) std::memcpy(target + 2 * n, first[n]->data(), 2);
  if (count == 0 && fitting > 0 && result.dpvFootnotes.Codes().empty()) std::memcpy(target, "A1", 2);
}
