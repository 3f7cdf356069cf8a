/*
 * Finds the address ranges behind one ZIP+4 and shows them page by page. CrossReferenceInquiry
 * reads the code from the caller's block, builds the list inside a lookup interface and fills the
 * first page; ScrollInquiry only fills another page from the list left there, so it needs an
 * earlier inquiry on the same interface. The pool slot in rsvd4 links the two calls. Street data
 * held by the interface is released after the list is built and again after the first page.
 */
#include "exports/cross_reference_inquiry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <string_view>

#include "database/access/directory_lookups.h"
#include "database/open/ams_database.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "exports/browse_call.h"
#include "exports/export_log.h"
#include "exports/inquiry_block.h"
#include "exports/open_state.h"
#include "exports/response_page.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_options.h"
#include "result/inquiry/inquiry_field_copy.h"

namespace {
namespace cross_reference_parts {

using inquiry_fields::FieldText;
using PageList = vqm::AddressLookupInterface::PageList;

// A ZIP+4 travels as one number, ZIP times 10000 plus add-on: 80202 and 1234 give 802021234. The
// highest, 999999999, fits in 32 bits.
constexpr std::uint32_t kAddOnFactor = 10000;
constexpr std::size_t kZipDigits = 5;
constexpr std::size_t kAddOnDigits = 4;
constexpr std::size_t kDashedLength = kZipDigits + 1 + kAddOnDigits;
constexpr std::size_t kPlainLength = kZipDigits + kAddOnDigits;

bool AllDigits(std::string_view text) {
  // True for an empty text as well, which is what lets CodeOf take a missing add-on.
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The value of at most nine digits.
std::uint32_t DigitsValue(std::string_view digits) {
  std::uint32_t value = 0;
  for (const char c : digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
  return value;
}

std::optional<std::uint32_t> CodeOf(std::string_view zip, std::string_view addOn) {
  // Shorter texts pass: ZIP "501" without an add-on gives 5010000. An empty ZIP or one of value
  // zero is refused.
  if (zip.empty() || zip.size() > kZipDigits || addOn.size() > kAddOnDigits) return std::nullopt;
  if (!AllDigits(zip) || !AllDigits(addOn) || DigitsValue(zip) == 0) return std::nullopt;
  return DigitsValue(zip) * kAddOnFactor + DigitsValue(addOn);
}

std::optional<std::uint32_t> LineCode(std::string_view line) {
  // Unlike the separate fields, a line must have its full length: "80202-1234" with the dash at
  // index 5, or "802021234". A second dash fails the digit test in CodeOf.
  if (line.find('-') != std::string_view::npos) {
    if (line.size() != kDashedLength || line[kZipDigits] != '-') return std::nullopt;
    const std::string_view addOn = line.substr(kZipDigits + 1);
    if (addOn.size() != kAddOnDigits) return std::nullopt;
    return CodeOf(line.substr(0, kZipDigits), addOn);
  }
  if (line.size() != kPlainLength) return std::nullopt;
  return CodeOf(line.substr(0, kZipDigits), line.substr(kZipDigits));
}

void WriteCode(ZIP4_PARM& parm, std::uint32_t value) {
  // Undoes the packing and restores leading zeros: 5010007 gives ZIP 501 and remainder 7, written
  // as "00501" and "0007".
  const std::uint32_t zip = value / kAddOnFactor;
  char text[16];
  std::snprintf(text, sizeof text, "%05u", zip);
  inquiry_fields::CopyBounded(parm.zipc, text);
  std::snprintf(text, sizeof text, "%04u", value - zip * kAddOnFactor);
  inquiry_fields::CopyBounded(parm.addon, text);
}

int NoRecord(std::uint32_t value) {
  LogCrossReferenceCodeNotFound(value);
  return kCrossReferenceNoRecord;
}

// Gives the interface's held street data back on every way out.
class HeldStreetData {
 public:
  explicit HeldStreetData(vqm::AddressLookupInterface& lookup) : lookup_(lookup) {}
  ~HeldStreetData() { lookup_.Database().ReleaseStreetSections(); }
  // Not copyable, since each copy's destructor would release the sections once more.
  HeldStreetData(const HeldStreetData&) = delete;
  HeldStreetData& operator=(const HeldStreetData&) = delete;

 private:
  vqm::AddressLookupInterface& lookup_;
};

// Builds the interface's list for the code and leaves it for the pages;
// the answer when there is nothing to page.
std::optional<int> BuildList(vqm::AddressLookupInterface& lookup, std::uint32_t value, bool alternateOrder) {
  const HeldStreetData held(lookup);
  if (lookupOptions.Get(Option::kReverseLookup) == 0) return NoRecord(value);
  Zip4ReverseLookup& list = lookup.DetailRecordList();
  list.Lookup(value, false);
  // Tested before the status: an empty list is logged as not found, while a list with results but
  // the no-entry status answers kCrossReferenceNoData without that log line.
  if (list.GetResults().empty()) return NoRecord(value);
  if (list.StatusCode() == kReverseLookupNoEntry) return kCrossReferenceNoData;
  // Reached only with something to page; on the returns above, the list stays marked kNone as the
  // caller set it.
  lookup.LeavePageList(PageList::kCrossReference, list.StatusCode(), alternateOrder);
  return std::nullopt;
}

int ListAndShowFirstPage(ZIP4_PARM& parm, vqm::AddressLookupInterface& lookup) {
  // Done before the code is checked, so that even a refused inquiry leaves no earlier list marked
  // for paging.
  lookup.LeavePageList(PageList::kNone, 0, false);
  if (inquiry_block::Read32(parm, Z4_RSVD4_POOL_SLOT) > 0) lookup.reserved = 0;
  const bool alternateOrder = inquiry_block::IsYes(parm, Z4_RSVD4_ALT_ORDER);
  const std::optional<std::uint32_t> value = CrossReferenceCode(parm);
  if (!value) return kCrossReferenceRefused;
  // Written before the search, so the caller gets the normalized ZIP and add-on back even when no
  // record is found.
  WriteCode(parm, *value);
  if (const std::optional<int> answer = BuildList(lookup, *value, alternateOrder)) return *answer;
  // A second guard, because the one in BuildList ended with that function and the page may hold
  // street data anew.
  const HeldStreetData held(lookup);
  return FillResponsePage(parm, lookup);
}

}  // namespace cross_reference_parts
}  // namespace

std::optional<std::uint32_t> CrossReferenceCode(const ZIP4_PARM& parm) {
  using inquiry_fields::FieldText;
  const std::string_view line = FieldText(parm.iadl1);
  // A filled line decides alone: if it is malformed the call is refused, without falling back to
  // zipc and addon.
  if (!line.empty()) return cross_reference_parts::LineCode(line);
  return cross_reference_parts::CodeOf(FieldText(parm.zipc), FieldText(parm.addon));
}

int CrossReferenceInquiry(ZIP4_PARM& parm) {
  if (LibraryClosed() || WaitForDirectoryReload() != 0) return kCrossReferenceNotOpen;
  // Taken only if free, and the call goes on either way. While it is held, CloseLibrary waits and
  // CloseLibraryAtUnload gives up.
  const std::unique_lock<std::mutex> closeHold(CloseGateMutex(), std::try_to_lock);
  // Lets one cross-reference inquiry run at a time; ScrollInquiry does not take this mutex.
  const std::lock_guard<std::mutex> serial(CrossReferenceMutex());
  // The frame counts the call until the interface is back, so that a close
  // never frees it under the page.
  RecordSlot slot(parm.rsvd4 + Z4_RSVD4_POOL_SLOT);
  const BrowseCallForm form{.name = "z4xrfinq"};
  return RunBrowseCall(form, slot.Get(), [&parm](vqm::AddressLookupInterface& lookup) {
    return cross_reference_parts::ListAndShowFirstPage(parm, lookup);
  });
}

int ScrollInquiry(ZIP4_PARM& parm) {
  RecordSlot slot(parm.rsvd4 + Z4_RSVD4_POOL_SLOT);
  const BrowseCallForm form{.name = "z4scroll", .checksDirectory = false};
  return RunBrowseCall(form, slot.Get(), [&parm](vqm::AddressLookupInterface& lookup) {
    try {
      return FillResponsePage(parm, lookup);
    } catch (...) {
      // Releases the street sections when the page throws, then passes the exception on so that
      // the call still fails.
      lookup.Database().ReleaseStreetSections();
      throw;
    }
  });
}
