// The DPV step of the result finishing: the DPV lookup of the matched
// address, the record type the directory's record-type table gives a ZIP
// Code, and the residential delivery indicator.

#include <algorithm>
#include <cstdint>
#include <string>

#include "addons/dpv/acquisition.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/dpv_lookup_interface.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "result/addons/dpv_step.h"
#include "result/addons/dpv_step_inputs.h"
#include "result/addons/result_addons_stage.h"
#include "support/fixed_text.h"

namespace {

constexpr int kDpvPoBoxLine = 1;
constexpr int kDpvStreetLine = 2;
constexpr int kDpvRouteLine = 4;
constexpr std::int32_t kDpvPoBoxRecord = 48;
constexpr std::int32_t kDpvRuralRouteRecord = 20;
constexpr std::int32_t kDpvRuralBoxRecord = 36;
constexpr std::int32_t kDpvRecordTypeBits = 0x3F;

// The word group of an input position; -1 outside the table.
int DpvWordGroupOf(const InputTextTable& table, int position) {
  if (position < 0 || position >= table.positionCount) return -1;
  return table.WordAt(position);
}

// The letter the record-type table gives the assigned ZIP Code and add-on;
// a blank without a table.
char TableRecordTypeLetter(const LookupResult& r) {
  const auto image = directoryData.rectype.View();
  const std::size_t size = std::min<std::size_t>(image.size(), directoryData.rectypeSize);
  return r.LookupRecordTypeLetter(image.empty() ? nullptr : image.data(), size);
}

}  // namespace

int DpvLineTypeOf(std::int32_t conversionKind, std::int32_t recordTypeCode) {
  if (conversionKind != 0) return conversionKind;
  switch (recordTypeCode & kDpvRecordTypeBits) {
    case 0:
      return 0;
    case kDpvPoBoxRecord:
      return kDpvPoBoxLine;
    case kDpvRuralRouteRecord:
    case kDpvRuralBoxRecord:
      return kDpvRouteLine;
    default:
      return kDpvStreetLine;
  }
}

DpvStepMatch DpvMatchOf(const LookupResult& r, int lineType) {
  DpvStepMatch match;
  const bool boxLine = lineType == kDpvPoBoxLine || lineType == kDpvRouteLine;
  match.secondaryNumberText =
      std::string(boxLine ? FixedText(r.numberText) : FixedText(r.parsed.parsedSecondaryNumber));
  // A suite SuiteLink gave a building's default is the address's unit.
  if (!boxLine && match.secondaryNumberText.empty() && r.suiteLinkDetail.matched != 0)
    match.secondaryNumberText = std::string(FixedText(r.numberText));
  match.formattedPrimaryText = std::string(FixedText(r.primaryNumber));
  return match;
}

void ResultAddonsStage::DpvProcessing() {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  r.dpvZipOnFile = in_.database.IsZipOnFile(r.assignedCodes.zip) != 0 ? 1 : 0;
  r.zipSourceWord = in_.afbuf.zip_source_word;
  vqm::DpvLookupInterface lookup;
  const int recordType = in_.bfbuf.match.record_type_code;
  const int lineType = DpvLineTypeOf(in_.lookup.lacsConversionKind, recordType);
  DpvStepMatch match = DpvMatchOf(r, lineType);
  lookup.Lookup(r, &TextTable(), DpvWordGroupOf(TextTable(), in_.afbuf.street_start), &recordType, lineType, match,
                in_.dpvTables());
  if (lookupOptions.Get(Option::kProfileNineRules) != 0 && r.dpv.Confirmation() != 'N' && r.dpvZipOnFile == 1) {
    const char letter = TableRecordTypeLetter(r);
    if (letter != ' ') r.ApplyRecordTypeLetter(letter);
  }
  if (lookupOptions.Get(Option::kRdi) != 0 && r.assignedCodes.deliveryPoint >= 0) {
    char indicator = ' ';
    if (r.GetDpvFootnoteFlag("R7") == 0) dpv::RdiLookup(r.assignedCodes, indicator);
    r.SetRdiIndicator(static_cast<std::uint8_t>(indicator));
  }
}
