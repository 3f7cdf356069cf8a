/*
 * Runs one address lookup for a caller's block and writes the outcome back into that block.
 * AddressInquiry checks that the library is open, takes an interface by the caller's slot and
 * hands over to RunInquiry, which fills a new LookupData with input lines and switches, runs the
 * lookup and has WriteInquiryResult format the answer. The interface carries the previous lookup
 * data and last line from one inquiry to the next, so that a repeated last line need not be worked
 * out again. The two functions outside the namespace give other lookups the same publishing and
 * caching steps.
 */
#include "exports/address_inquiry.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "database/access/directory_lookups.h"
#include "database/open/directory_interface.h"
#include "database/open/library_directory.h"
#include "exports/browse_call.h"
#include "exports/export_log.h"
#include "exports/five_digit_indicator.h"
#include "exports/inquiry_answers.h"
#include "exports/inquiry_block.h"
#include "exports/inquiry_input.h"
#include "exports/inquiry_switches.h"
#include "exports/open_state.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "result/inquiry/address_record.h"
#include "result/inquiry/inquiry_formatting.h"
#include "result/inquiry/record_cache.h"
#include "result/inquiry/response_stack.h"
#include "support/decimal_text.h"
#include "support/fixed_text.h"

namespace {
namespace address_inquiry_parts {

using namespace inquiry_block;

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kNotOpen = 2;
constexpr char kTwoBlanks[] = "  ";
constexpr std::int32_t kHighestZip = 99999;
constexpr std::size_t kZipDigits = 5;

// The interface of one inquiry, given back on every way out.
class HeldInterface {
 public:
  // The pointer is null when no interface could be had, so callers test Get() before use. Copying
  // is deleted because two holders would release the same interface twice.
  explicit HeldInterface(std::int32_t* slot) : lookup_(AcquireLookupInterface(slot)) {}
  ~HeldInterface() {
    if (lookup_ != nullptr) ReleaseLookupInterface(lookup_);
  }
  HeldInterface(const HeldInterface&) = delete;
  HeldInterface& operator=(const HeldInterface&) = delete;
  vqm::AddressLookupInterface* Get() const { return lookup_; }

 private:
  vqm::AddressLookupInterface* lookup_;
};

// The engine's candidate list for the length of one lookup.
class CandidateListScope {
 public:
  CandidateListScope(vqm::AddressLookupInterface& lookup, std::shared_ptr<vqm::AddressRecordList> list)
      : lookup_(lookup) {
    lookup_.lookupContext.rangeRecords = std::move(list);
  }
  // Runs on an exception too, so the interface does not go back to the pool still holding this
  // inquiry's list.
  ~CandidateListScope() { lookup_.lookupContext.rangeRecords.reset(); }
  CandidateListScope(const CandidateListScope&) = delete;
  CandidateListScope& operator=(const CandidateListScope&) = delete;

 private:
  vqm::AddressLookupInterface& lookup_;
};

bool DirectoryLoaded(const std::shared_ptr<vqm::DirectoryInterface>& directory) {
  if (directory != nullptr && directory->IsLoaded()) return true;
  LogDirectoryNotLoaded("z4adrinq");
  return false;
}

// The last line, reused from the interface's previous lookup when it is
// the same text.
std::string TakeLastLine(const ZIP4_PARM& parm, vqm::AddressLookupInterface& lookup, vqm::LookupData& data,
                         const std::shared_ptr<vqm::LookupData>& shared, bool reuse) {
  std::string lastLine = BuildLastLineText(parm);
  const std::shared_ptr<vqm::LookupData> previous = lookup.PreviousLookupData();
  // An empty last line never counts as a repeat. RunInquiry relies on this when it stores an empty
  // string to rule out reuse by the next inquiry.
  if (reuse && !lastLine.empty() && lastLine != kTwoBlanks && lastLine == lookup.PreviousLastLine() &&
      previous != nullptr) {
    ReusePreviousLastLine(previous, shared);
    data.lastLineReused = 1;
  }
  return lastLine;
}

void AddInputLines(vqm::LookupData& data, const ZIP4_PARM& parm, const char* lines, int count,
                   const std::string& lastLine) {
  // Null and a leading NUL both mean that there are no text lines, so the block's own fields are
  // read.
  if (lines != nullptr && lines[0] != '\0') {
    AddTextLines(data.lines, lines, count);
  } else {
    AddParmInputLines(data.lines, parm, lastLine);
  }
}

// The last line is worth reusing when the result lies outside Puerto
// Rico, its state was found in the directory's state list, it has the ZIP
// Code the input gave, and the lookup did not match on the last line
// itself.
bool LastLineReusable(const LookupResult& result) {
  if (FixedText(result.stateName).substr(0, 2) == "PR") return false;
  if (result.stateIndex == -1 || result.matchFlag != 0) return false;
  const std::int32_t zip = result.assignedCodes.zip;
  if (zip < 1 || zip > kHighestZip) return false;
  char text[kDecimalTextRoom];
  const std::size_t length = ZeroFilledDecimalText(zip, 0, text);
  return std::string_view(text, length) == FixedText(result.inputZip.data(), kZipDigits);
}

// Settles the five-digit indicator and, when the decision brings a new ZIP Code, puts it into the
// block and the result before the last line is rebuilt from them. Without a new ZIP Code only the
// indicator byte is written.
void WriteFiveDigitIndicator(ZIP4_PARM& parm, LookupResult& result, vqm::AddressLookupInterface& lookup) {
  const FiveDigitAnswer answer =
      DecideFiveDigitIndicator(FiveDigitFactsOf(parm, result, lookup), CollectDirectoryCityZips);
  if (answer.newZip > 0) {
    char zip[kDecimalTextRoom];
    // Padded to five digits, so 501 is written as "00501".
    ZeroFilledDecimalText(answer.newZip, 5, zip);
    std::memcpy(parm.zipc, zip, sizeof parm.zipc - 1);
    parm.zipc[sizeof parm.zipc - 1] = '\0';
    result.SetZip(answer.newZip);
    RebuildLastLineField(parm, result);
  }
  Tail(parm, Z4_RSVD4_ZIP5_IND) = answer.indicator;
}

// The response stack: with the candidate list, from the list this inquiry
// put into the record cache and still holds (a cache entry may be pushed
// out by newer inquiries meanwhile); the other fillings as the result
// chooses them.
void WriteResponseStack(ZIP4_PARM& parm, LookupResult& result, vqm::AddressLookupInterface& lookup,
                        const std::shared_ptr<vqm::AddressRecordList>& candidates, std::uint32_t sequence) {
  // candidates is null when the interface keeps no candidate list, and the second branch then does
  // the work.
  if (result.rangeListFlag == 0 && candidates != nullptr) {
    FormatCachedRecordStack(parm, candidates, result, lookup);
  } else {
    FormatResponseStack(parm, result, lookup, static_cast<std::int32_t>(sequence), false);
  }
}

// Steps after a lookup that ran: the block's fields in their order.
void WriteInquiryResult(ZIP4_PARM& parm, vqm::LookupData& data, vqm::AddressLookupInterface& lookup,
                        const std::shared_ptr<vqm::AddressRecordList>& candidates, std::uint32_t sequence) {
  LookupResult& result = data.result;
  FormatMainFields(parm, result);
  WriteSingleMatchByte(parm, result);
  // May replace the result's ZIP Code, so it comes before the later steps that read the result.
  WriteFiveDigitIndicator(parm, result, lookup);
  WritePoBoxOnly(parm, data);
  FormatParsedComponents(parm, result);
  WriteResponseStack(parm, result, lookup, candidates, sequence);
  FormatFootnoteFlags(parm, lookup, result);
  WriteLookupFlags(parm, data);
  WriteLacsLinkAnswers(parm, result);
  WriteDpvAnswers(parm, result);
  WriteSuiteLinkAnswers(parm, result);
}

// Does the inquiry on an interface already held. It answers kFailed only for a directory error;
// exceptions pass through to the caller.
int RunInquiry(ZIP4_PARM& parm, const char* lines, int count, vqm::AddressLookupInterface& lookup) {
  // Whatever this inquiry leaves replaces the pages of the last one.
  lookup.LeavePageList(vqm::AddressLookupInterface::PageList::kNone, 0, false);
  // Shared because the interface keeps this record as its previous lookup data after the inquiry
  // has returned.
  auto data = std::make_shared<vqm::LookupData>();
  const bool blockFields = lines == nullptr;
  // Only a null lines pointer allows reuse. An empty text still builds the last line from the
  // block but does not compare it, and real text lines leave it empty.
  const std::string lastLine =
      blockFields || lines[0] == '\0' ? TakeLastLine(parm, lookup, *data, data, blockFields) : std::string();
  // Must follow TakeLastLine, which still needs the record of the inquiry before this one.
  lookup.SetPreviousLookupData(data);
  PublishInquiryLookupData(data);
  AddInputLines(*data, parm, lines, count, lastLine);
  SetInputPresenceFlags(*data, parm);
  ApplyInquirySwitches(parm, lookup, data->result);
  const std::uint32_t sequence = NextInquirySequence();
  std::shared_ptr<vqm::AddressRecordList> candidates;
  if (lookup.candidateList) candidates = CacheInquiryCandidates(sequence);
  {
    // The scope ends right after the lookup and detaches the list from the interface; candidates
    // keeps it alive for the response stack.
    const CandidateListScope scope(lookup, candidates);
    lookup.LookupTheAddress(data.get(), 0, static_cast<std::int32_t>(sequence), 0, nullptr, 0);
  }
  // Leaves before WriteInquiryResult, so no answer fields are formatted after a directory error.
  if (lookup.lookupContext.dataErrorCode != 0) return kFailed;
  // Stored only after the lookup, since the result decides whether the text may be reused.
  lookup.SetPreviousLastLine(LastLineReusable(data->result) ? lastLine : std::string());
  WriteInquiryResult(parm, *data, lookup, candidates, sequence);
  lookup.ClearStepTimings();
  return kDone;
}

}  // namespace address_inquiry_parts
}  // namespace

void PublishInquiryLookupData(const std::shared_ptr<vqm::LookupData>& data) {
  // There is one last-lookup record for the library, so with several interfaces parallel inquiries
  // would replace each other's.
  if (LookupInterfaceCount() == 1) SetLastLookupData(data);
}

std::shared_ptr<vqm::AddressRecordList> CacheInquiryCandidates(std::uint32_t sequence) {
  auto candidates = std::make_shared<vqm::AddressRecordList>();
  // Cache and caller share one list object, so records the lookup adds later also appear in the
  // cached entry.
  PutSharedCacheEntry(sequence, candidates);
  return candidates;
}

int AddressInquiry(ZIP4_PARM& parm, const char* lines, int count) {
  using namespace address_inquiry_parts;
  if (LibraryClosed() || WaitForDirectoryReload() != 0) return kNotOpen;
  const InquiryGate gate;
  if (!gate.Entered()) return kNotOpen;
  // This local reference keeps the directory interface alive until the inquiry returns.
  const std::shared_ptr<vqm::DirectoryInterface> directory = CurrentDirectoryInterface();
  if (!DirectoryLoaded(directory)) return kNotOpen;
  // Locals are destroyed in reverse order: the interface is given back first, then the slot value
  // is written into the block, and the gate is left last. Keep the declarations in this order.
  RecordSlot slot(parm.rsvd4 + Z4_RSVD4_POOL_SLOT);
  const HeldInterface held(slot.Get());
  if (held.Get() == nullptr) return kFailed;
  return RunInquiry(parm, lines, count, *held.Get());
}
