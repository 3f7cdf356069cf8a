/*
 * Runs one OCR inquiry on a lookup interface that RunBrowseCall passes to the callback. Inquire
 * gathers the candidate lines and the block's own input lines in a fresh LookupData, sets the
 * engine switches and runs the lookup, which leaves its outcome in the data's result. WriteAnswer
 * then spreads that result over the caller's block. The block is both input and output, so its
 * input fields are read before WriteAnswer fills it.
 */
#include "exports/ocr_inquiry.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "database/open/library_directory.h"
#include "exports/browse_call.h"
#include "exports/export_log.h"
#include "exports/inquiry_answers.h"
#include "exports/inquiry_block.h"
#include "exports/inquiry_input.h"
#include "exports/ocr_input.h"
#include "exports/open_state.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup/ocr_candidate_block.h"
#include "result/inquiry/detail_record.h"
#include "result/inquiry/inquiry_formatting.h"
#include "result/inquiry/response_stack.h"

namespace {
namespace ocr_inquiry_parts {

using namespace inquiry_block;

// Where an address inquiry passes its sequence number, the OCR inquiry
// passes this value.
constexpr std::int32_t kOcrSequence = 5;
constexpr char kDpvOff = 'N';

const BrowseCallForm kOcrInquiryForm{
    .name = "z4pvadrinq", .directoryBeforeInterface = false, .reportsMissingInterface = false};

// DPV unless the library was opened without it (then 'N' in the block),
// SuiteLink on; LACSLink and standardization as the interface has them.
void SetEngineSwitches(ZIP4_PARM& parm, vqm::AddressLookupInterface& lookup) {
  // The interface outlives this call and serves others, so both switches are written each time
  // instead of keeping what an earlier call set.
  lookup.lookupContext.dpvThisCall = 1;
  if (!DpvAllowed()) {
    lookup.lookupContext.dpvThisCall = 0;
    Tail(parm, Z4_RSVD4_DPV_SWITCH) = kDpvOff;
  }
  lookup.lookupContext.suiteLinkThisCall = 1;
}

void WriteResponseStack(ZIP4_PARM& parm, LookupResult& result, vqm::AddressLookupInterface& lookup) {
  if (result.rangeListFlag != 0) {
    FormatRecordListStack(parm, result, lookup.Database());
  } else {
    FormatSingleStackEntry(parm, result, lookup.Database());
  }
}

void WriteAnswer(ZIP4_PARM& parm, vqm::LookupData& data, vqm::AddressLookupInterface& lookup) {
  LookupResult& result = data.result;
  CopyInputLinesToParm(data.lines, parm.rsvd4 + Z4_RSVD4_OCR_LINES, Z4_OCR_LINES_ROOM);
  FormatMainFields(parm, result);
  FormatParsedComponents(parm, result);
  WriteResponseStack(parm, result, lookup);
  FormatFootnoteFlags(parm, lookup, result);
  WriteLacsLinkAnswers(parm, result);
  WriteDpvLetters(parm, result);
  WriteSuiteLinkAnswers(parm, result);
}

int Inquire(ZIP4_PARM& parm, const AdfDataDx& candidates, DetailRecord* detail, vqm::AddressLookupInterface& lookup) {
  auto data = std::make_shared<vqm::LookupData>();
  // With one interface, calls take turns, so there is a single last lookup to keep; with several,
  // concurrent calls would replace each other's. It is set before the lookup, so a failed
  // inquiry's data stays there too.
  if (LookupInterfaceCount() == 1) SetLastLookupData(data);
  try {
    // A candidate kind other than 14 or 18 adds no lines here, and the lookup then rests on the
    // block's input fields.
    LoadOcrCandidates(*data, candidates);
    AddParmInputLines(data->lines, parm, BuildLastLineText(parm));
    data->result.standardizedFlag = 0;
    SetEngineSwitches(parm, lookup);
    const std::int32_t mode = vqm::AddressLookupInterface::CandidateModeCode(OcrCandidateBlock::KindOf(candidates));
    lookup.LookupTheAddress(data.get(), 0, kOcrSequence, mode, detail, 0);
    WriteAnswer(parm, *data, lookup);
  } catch (...) {
    // Nothing is rolled back: fields written before the exception stay in the block.
    LogLookupException();
    return kBrowseNone;
  }
  return kBrowseDelivered;
}

}  // namespace ocr_inquiry_parts
}  // namespace

int OcrInquiry(ZIP4_PARM& parm, const AdfDataDx& candidates, DetailRecord* detail) {
  using namespace ocr_inquiry_parts;
  // Declared before the call so that it outlives the pointer handed to RunBrowseCall.
  RecordSlot slot(parm.rsvd4 + Z4_RSVD4_POOL_SLOT);
  return RunBrowseCall(kOcrInquiryForm, slot.Get(), [&](vqm::AddressLookupInterface& lookup) {
    return Inquire(parm, candidates, detail, lookup);
  });
}
