/*
 * Writes one page of a detail-record list into the caller's ZIP4_PARM block. FillResponsePage
 * gathers pointers to the list the interface was left with, sorts them by kind, fills the fields
 * taken from the first record, passes over what earlier pages consumed and then writes up to ten
 * stack entries. PageWalk carries the position, the count and the county test through these steps.
 * The list is gathered and sorted anew on each call, so scrollPosition links one page to the next
 * and fits only while the list and its order stay unchanged.
 */
#include "exports/response_page.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "database/access/directory_accessors.h"
#include "database/open/ams_database.h"
#include "database/reverse/zip4_detail_record.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "exports/inquiry_block.h"
#include "lookup/address_lookup_interface.h"
#include "result/inquiry/inquiry_field_copy.h"
#include "result/inquiry/response_stack.h"

namespace {
namespace response_page_parts {

using inquiry_fields::CopyBounded;
using inquiry_fields::FieldText;
using PageList = vqm::AddressLookupInterface::PageList;

constexpr std::uint8_t kDetailKind = 'D';
constexpr std::uint8_t kAliasKind = 3;
// Both keys are negative so that they sort before a kind's own value, which is a byte and never
// below 0. Kinds 5, 3 and 'D' come out as 'D', 3, 5, or as 3, 'D', 5 in the alternate order.
constexpr int kDetailKey = -1;
constexpr int kAlternateAliasKey = -2;
constexpr std::array<std::uint8_t, 2> kHiddenRangeKinds{4, 5};
// Return codes whose pages start at the scroll position and may report a county; under other codes
// FillPage starts at the first record and leaves county alone.
constexpr std::array<std::uint8_t, 3> kCountedCodes{kReverseLookupSeveral, kReverseLookupOne,
                                                    kReverseLookupBareHighrise};
constexpr std::array<std::string_view, 4> kAtLargeStates{"DE", "WY", "SD", "ND"};
constexpr char kAtLarge[] = "AL";

template <typename List, typename Value>
bool Holds(const List& list, const Value& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

int KindKey(std::uint8_t kind, bool alternateOrder) {
  if (kind == kDetailKind) return kDetailKey;
  if (kind == kAliasKind) return alternateOrder ? kAlternateAliasKey : kAliasKind;
  return kind;
}

// Tests AliasType, not the DetailCode that KindKey sorts by, so hidden records can stand anywhere
// in the sorted list.
bool Hidden(const Zip4DetailRecord& record) { return Holds(kHiddenRangeKinds, record.AliasType); }

// The pointers lead into the container itself and hold only as long as it keeps its records.
template <typename Records>
std::vector<Zip4DetailRecord*> Pointers(Records& records) {
  std::vector<Zip4DetailRecord*> out;
  out.reserve(records.size());
  for (Zip4DetailRecord& record : records) out.push_back(&record);
  return out;
}

std::vector<Zip4DetailRecord*> ListOf(vqm::AddressLookupInterface& lookup) {
  switch (lookup.pageList) {
    case PageList::kCrossReference:
      return Pointers(lookup.DetailRecordList().GetResults());
    case PageList::kInquiryDetails: {
      Zip4ReverseLookup* details = lookup.Database().ReverseLookup();
      if (details == nullptr) return {};
      return Pointers(details->GetResults());
    }
    case PageList::kOverflow:
      return Pointers(lookup.overflowRecords);
    case PageList::kNone:
      break;
  }
  return {};
}

// The delivery line of the page's first record: the primary number when the
// range is one number (without leading zeros), then the street parts, one
// blank between texts.
std::string DeliveryLineOf(const Zip4DetailRecord& r) {
  std::string line;
  const auto add = [&line](std::string_view text) {
    if (text.empty()) return;
    if (!line.empty()) line += ' ';
    line += text;
  };
  if (!r.PrimaryLow.empty() && r.PrimaryLow == r.PrimaryHigh) {
    // "0000120" gives "120". A number of zeros alone has no other digit to find; the empty view is
    // used then, because substr at npos would throw, and add drops it.
    const std::size_t digits = r.PrimaryLow.find_first_not_of('0');
    add(digits == std::string::npos ? std::string_view() : std::string_view(r.PrimaryLow).substr(digits));
  }
  for (const std::string* part : {&r.PreDirection, &r.PrimaryName, &r.Suffix, &r.PostDirection}) add(*part);
  return line;
}

// The fields every page of the list takes from its first record.
void WriteListFields(ZIP4_PARM& block, const Zip4DetailRecord& first, std::uint8_t code, std::int32_t count) {
  CopyBounded(block.cris, first.CarrierRoute);
  block.retcc = static_cast<std::int8_t>(code);
  if (count != 0 && !first.ExtraText.empty()) {
    CopyBounded(block.dctya, first.PreferredCityName);
    CopyBounded(block.dprurb, first.CityName);
  } else {
    CopyBounded(block.dctya, first.CityName);
  }
  // Reads dctya back from the block, so the branch above must have run. zipc and addon are what
  // the block already holds: RENO, NV, 89501 and 1234 give "RENO NV 89501-1234".
  const std::string lastLine = std::string(FieldText(block.dctya)) + ' ' + first.StateAbbreviation + ' ' +
                               std::string(FieldText(block.zipc)) + '-' + std::string(FieldText(block.addon));
  CopyBounded(block.dlast, lastLine);
  CopyBounded(block.dstaa, first.StateAbbreviation);
  std::string abbreviation;
  AmsDatabase::GetCityAbbreviation(abbreviation, first.LastLineKey);
  CopyBounded(block.abcty, abbreviation);
}

void WriteEntry(ZIP4_PARM& block, int i, Zip4DetailRecord& record) {
  ADDR_REC& entry = block.stack[i];
  if (i == 0) {
    CopyBounded(block.dadl2, record.FirmName);
    CopyBounded(block.dadl1, DeliveryLineOf(record));
  }
  DetailRecordToAddrRec(entry, record, block);
  reinterpret_cast<char*>(&entry)[kEntryHasDefaultByte] = record.HasDefault;
  // dstaa comes from the list's first record through WriteListFields, which therefore has to run
  // before any entry is written. Setting the district after the conversion lets "AL" stand.
  if (Holds(kAtLargeStates, FieldText(block.dstaa))) CopyBounded(entry.congress_dist, kAtLarge);
}

// The walk of one page over the list.
struct PageWalk {
  std::vector<Zip4DetailRecord*> records;
  std::size_t position = 0;
  std::int32_t count = 0;
  std::int32_t reference = 0;
  // True while the records tested so far lie in the reference county. It starts false and is
  // raised only for the counted codes.
  bool uniform = false;

  bool Remain() const { return position < records.size(); }
  Zip4DetailRecord& Current() const { return *records[position]; }
  // Moves past the current record; lowers count unless it is hidden.
  void PassOver() {
    uniform = uniform && Current().GetCountyCode() == reference;
    if (!Hidden(Current())) --count;
    ++position;
  }
};

// Fills the entries of one page; the number of records it consumed.
std::int32_t FillEntries(ZIP4_PARM& block, PageWalk& walk) {
  std::int32_t skipped = 0;
  int i = 0;
  // The limit of ten applies to shown entries, while hidden records between them are consumed as
  // well: two hidden among the first twelve give ten entries and an answer of 12. The inner loop
  // can reach the end of the list, hence the second Remain test before Current is read.
  while (i < kPageEntries && walk.Remain()) {
    while (walk.Remain() && Hidden(walk.Current())) {
      --walk.count;
      ++skipped;
      ++walk.position;
    }
    if (!walk.Remain()) break;
    WriteEntry(block, i, walk.Current());
    walk.uniform = walk.uniform && walk.Current().GetCountyCode() == walk.reference;
    ++walk.position;
    ++i;
  }
  return skipped + i;
}

// county when the records after the page lie in the first record's
// county as well as those passed over so far.
void WriteCommonCounty(ZIP4_PARM& block, const PageWalk& walk) {
  bool uniform = walk.uniform;
  for (std::size_t k = walk.position; k < walk.records.size(); ++k)
    uniform = uniform && walk.records[k]->GetCountyCode() == walk.reference;
  if (!uniform) return;
  char county[8];
  // Pads to three digits, so county 5 becomes "005".
  std::snprintf(county, sizeof county, "%03d", static_cast<int>(walk.reference));
  CopyBounded(block.county, county);
}

int FillPage(ZIP4_PARM& block, vqm::AddressLookupInterface& lookup) {
  lookup.reserved = 0;
  PageWalk walk{.records = ::PageListRecords(lookup)};
  // respn is 16 bits wide, so count starts at no more than 32767. On a longer list the steps below
  // can take it under zero, which is why it is raised to 0 before it is stored.
  walk.count = static_cast<std::int32_t>(std::min<std::size_t>(walk.records.size(), INT16_MAX));
  if (walk.records.empty()) {
    block.respn = 0;
    lookup.Database().ReleaseStreetSections();
    return 0;
  }
  const std::uint8_t code = lookup.pageListCode;
  WriteListFields(block, *walk.records.front(), code, walk.count);
  walk.reference = walk.records.front()->GetCountyCode();
  if (Holds(kCountedCodes, code)) {
    walk.uniform = true;
    // Steps again through what earlier pages consumed, so that the county test covers those
    // records too. A negative scroll position counts as 0; cast as it is, it would become a huge
    // size_t and use up the whole list.
    while (walk.Remain() && walk.position < static_cast<std::size_t>(std::max(lookup.scrollPosition, 0)))
      walk.PassOver();
  }
  const std::int32_t consumed = FillEntries(block, walk);
  if (inquiry_block::Read32(block, Z4_RSVD4_POOL_SLOT) != 0 && walk.Remain()) lookup.reserved = 1;
  WriteCommonCounty(block, walk);
  // count still includes the entries just written: under a counted code, 25 records with none
  // hidden give 25, 15 and 5 on three successive pages.
  block.respn = static_cast<std::int16_t>(std::max(walk.count, 0));
  // consumed includes the hidden records, because the next page counts its position in the same
  // unfiltered list.
  lookup.scrollPosition += consumed;
  return 0;
}

}  // namespace response_page_parts
}  // namespace

// Records with equal keys answer false both ways, as a strict ordering must; their order is left
// to the stable sort.
bool DetailRecordBefore(const Zip4DetailRecord& a, const Zip4DetailRecord& b, bool alternateOrder) {
  using response_page_parts::KindKey;
  return KindKey(a.DetailCode, alternateOrder) < KindKey(b.DetailCode, alternateOrder);
}

std::vector<Zip4DetailRecord*> PageListRecords(vqm::AddressLookupInterface& lookup) {
  std::vector<Zip4DetailRecord*> records = response_page_parts::ListOf(lookup);
  const bool alternateOrder = lookup.pageListAlternateOrder;
  // Stability keeps records of one kind in list order, so each page sees the same sequence. The
  // order used is the one saved with the list, so a change of the interface's alternateOrder
  // between pages does not shuffle them.
  std::stable_sort(records.begin(), records.end(),
                   [alternateOrder](const Zip4DetailRecord* a, const Zip4DetailRecord* b) {
                     return DetailRecordBefore(*a, *b, alternateOrder);
                   });
  return records;
}

int FillResponsePage(ZIP4_PARM& block, vqm::AddressLookupInterface& lookup) {
  return response_page_parts::FillPage(block, lookup);
}
