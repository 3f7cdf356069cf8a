#include "exports/record_walk.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "database/access/directory_lookups.h"
#include "database/access/loaded_directory.h"
#include "database/access/zip_index_list.h"
#include "database/open/state_city_name_index.h"
#include "exports/browse_readers.h"
#include "exports/export_log.h"
#include "lookup/address_lookup_interface.h"

namespace {
namespace record_walk_parts {

enum RecordStage : std::int32_t { kStreetStage = 0, kPoBoxStage, kRouteStage, kGeneralDeliveryStage, kZipDone };

constexpr char kFirstFinanceWord[] = "xxxxxx";
constexpr char kNextFinanceWord[] = "yyyyyy";
// The finance field and the key buffer hold six characters and a zero.
constexpr std::size_t kFinanceKeyLength = 6;
constexpr std::size_t kLongestBrowseZip = 5;
constexpr char kRefusedZip[] = "00000";
// More leading digits than this cannot be a finance number.
constexpr std::size_t kLongestFinanceNumber = 9;

std::mutex financeMutex;
std::optional<std::int32_t> financeCursor;

std::int32_t SlotOf(const ADDR_REC& record) {
  std::int32_t slot = 0;
  std::memcpy(&slot, record.municipality, sizeof slot);
  return slot;
}

// The next record of zip from the stage on; the stage moves to the kind
// that comes next. False when zip has no further record.
bool ReadFromStage(std::int32_t zip, ADDR_REC& record, vqm::AddressLookupInterface& lookup) {
  std::int32_t& stage = lookup.streetBrowse.stage;
  using Reader = bool (*)(std::int32_t, ADDR_REC&, vqm::AddressLookupInterface&);
  static constexpr Reader kReaders[] = {ReadStreetRecord, ReadPoBoxRecord, ReadRuralRouteRecord};
  while (stage >= kStreetStage && stage < kGeneralDeliveryStage) {
    if (kReaders[stage](zip, record, lookup)) return true;
    ++stage;
  }
  if (stage != kGeneralDeliveryStage) return false;
  stage = kZipDone;
  return ReadGeneralDeliveryRecord(zip, record, lookup);
}

int WalkZipRecords(ADDR_REC& record, vqm::AddressLookupInterface& lookup) {
  while (lookup.browseCursor != lookup.browseZips.End()) {
    if (ReadFromStage(lookup.browseCursor->Zip(), record, lookup)) {
      if (SlotOf(record) != 0) lookup.reserved = 1;
      return 0;
    }
    lookup.streetBrowse.stage = kStreetStage;
    ++lookup.browseCursor;
  }
  lookup.reserved = 0;
  return 1;
}

// A new walk over an empty list: its ZIP Codes are appended next.
void ClearWalk(vqm::AddressLookupInterface& lookup) {
  lookup.browseMode = kZipWalkMode;
  lookup.cityKeyFilter.clear();
  lookup.browseZips.Clear();
  lookup.browseCursor = lookup.browseZips.End();
  lookup.streetBrowse.stage = kStreetStage;
  lookup.streetBrowse.streetZip = 0;
  lookup.streetBrowse.poBoxZip = 0;
  lookup.streetBrowse.routeZip = 0;
}

// The leading decimal digits of the key; 0 without any, none when there
// are too many for a finance number.
std::optional<std::int32_t> LeadingNumber(std::string_view key) {
  std::int32_t number = 0;
  std::size_t digits = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') break;
    if (++digits > kLongestFinanceNumber) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

bool IsFinanceWord(std::string_view key) { return key == kFirstFinanceWord || key == kNextFinanceWord; }

// The number a finance word chooses, written into the key buffer; none
// (the buffer unchanged) when the word finds no number.
std::optional<std::int32_t> StepByWord(char* key) {
  const std::optional<std::int32_t> number =
      StepFinanceCursor(std::string_view(key) == kFirstFinanceWord ? FinanceStep::kFirst : FinanceStep::kNext);
  // A number of more than six digits is cut to the buffer's six.
  if (number) std::snprintf(key, kFinanceKeyLength + 1, "%06d", static_cast<int>(*number));
  return number;
}

void ListFinanceZips(vqm::AddressLookupInterface& lookup) {
  for (auto entry = lookup.browseZips.Begin(); entry != lookup.browseZips.End(); ++entry)
    LogFinanceZip(entry->zip, entry->referenceWord);
}

}  // namespace record_walk_parts
}  // namespace

void vqm::AddressLookupInterface::RestartBrowse() {
  streetBrowse.streetZip = 0;
  streetBrowse.poBoxZip = 0;
  streetBrowse.routeZip = 0;
  browseKey.clear();
  streetBrowse.stage = record_walk_parts::kStreetStage;
  browseCursor = browseZips.Begin();
}

int WalkZipRecord(ADDR_REC& record, vqm::AddressLookupInterface& lookup) {
  lookup.reserved = 0;
  return record_walk_parts::WalkZipRecords(record, lookup);
}

void StartZipBrowse(std::int32_t zip, vqm::AddressLookupInterface& lookup) {
  lookup.browseMode = kZipWalkMode;
  lookup.browseZips.Clear();
  lookup.browseZips.Append(ZipIndexEntry().Init(zip, 0));
  lookup.browseZips.Resolve(LoadedDirectory());
  lookup.RestartBrowse();
}

int StartZipRecordBrowse(ADDR_REC& record, std::int32_t zip, vqm::AddressLookupInterface& lookup) {
  lookup.cityKeyFilter.clear();
  StartZipBrowse(zip, lookup);
  return WalkZipRecord(record, lookup);
}

std::optional<std::int32_t> BrowseZipOf(const char* text) {
  using namespace record_walk_parts;
  if (text == nullptr) return std::nullopt;
  const std::string_view zip(text, strnlen(text, kLongestBrowseZip + 1));
  if (zip.size() > kLongestBrowseZip || zip == kRefusedZip) return std::nullopt;
  std::int32_t value = 0;
  for (const char c : zip) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<std::int32_t> StepFinanceCursor(FinanceStep step) {
  using namespace record_walk_parts;
  const std::lock_guard<std::mutex> lock(financeMutex);
  if (segmentMap.empty()) return std::nullopt;
  if (step == FinanceStep::kFirst) {
    financeCursor = segmentMap.begin()->first;
    return financeCursor;
  }
  if (!financeCursor) return std::nullopt;
  const auto next = segmentMap.upper_bound(*financeCursor);
  if (next == segmentMap.end()) return std::nullopt;
  financeCursor = next->first;
  return financeCursor;
}

int StartFinanceBrowse(ADDR_REC& record, char* key, vqm::AddressLookupInterface& lookup) {
  using namespace record_walk_parts;
  if (key == nullptr) return 1;
  // The key is read within its buffer of seven bytes, terminated or not.
  const std::string_view keyText(key, strnlen(key, kFinanceKeyLength + 1));
  const bool word = IsFinanceWord(keyText);
  std::optional<std::int32_t> number;
  if (word && !(number = StepByWord(key))) return 1;
  ClearWalk(lookup);
  lookup.browseKey = std::string(keyText.substr(0, kFinanceKeyLength));
  if (!word) number = LeadingNumber(keyText);
  if (number) DirectoryLookups::CollectSegmentZips(*number, lookup.browseZips);
  if (lookup.browseZips.Empty()) return 1;
  ListFinanceZips(lookup);
  lookup.browseCursor = lookup.browseZips.Begin();
  return WalkZipRecord(record, lookup);
}
