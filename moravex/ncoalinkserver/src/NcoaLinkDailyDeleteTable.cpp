/*
 * Looks up eight-byte keys in a mapped table and tells whether the number in the matching record
 * reaches the product number of the data files. Opening and closing are left to the base class,
 * with logging added. Find relies on the records being sorted by the byte order of their keys.
 */
#include <cstring>

#include "generalcode/Logger.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "ncoalinkserver/NcoaLinkFixedRecordTables.h"
#include "ncoalinkserver/NcoaLinkNames.h"

namespace NcoaLink {
namespace {

int CompareDailyDeleteKey(const std::uint8_t* record, const CEightByteKey& key) {
  return std::memcmp(record, key.data(), key.size());
}

std::int32_t DailyDeleteNumber(const std::uint8_t* record) {
  char digits[5] = {};
  // The four digits have no terminator in the record; the fifth, zero byte of the buffer stops
  // atoi.
  std::memcpy(digits, record + 8, 4);
  return std::atoi(digits);
}

}  // namespace

CNcoaLinkDailyDeleteTable::~CNcoaLinkDailyDeleteTable() { CNcoaLinkDailyDeleteTable::Close(); }

CGenericError CNcoaLinkDailyDeleteTable::Open(const platform::CString& path) {
  CGenericError opened = CNcoaLinkMappedRecordTable::Open(path);
  if (!opened.IsError()) {
    OSTREL_LOG(kLogDomainDailyDeleteTable, Logging::LogInfo,
               "Loaded the daily delete table at 0x" << static_cast<const void*>(Record(0)) << " with " << Count()
                                                     << " records.");
  }
  return opened;
}

CGenericError CNcoaLinkDailyDeleteTable::Close() {
  if (Count() == 0 && Record(0) == nullptr) return CGenericError::NoError();
  OSTREL_LOG(kLogDomainDailyDeleteTable, Logging::LogInfo,
             "Freeing the daily delete table at 0x" << static_cast<const void*>(Record(0)) << ".");
  return CNcoaLinkMappedRecordTable::Close();
}

// The answer is in out, since the return value is always true: "FAILED" when the record's number
// is at or above the product number, otherwise empty, as for an absent key. With product number
// 1200, a record of 1200 fails and one of 1199 does not.
bool CNcoaLinkDailyDeleteTable::Find(CEightByteKey key, platform::CString& out) {
  const std::uint32_t at = LowerBound([&](const std::uint8_t* r) { return CompareDailyDeleteKey(r, key) < 0; });
  out = "";
  if (at == Count() || CompareDailyDeleteKey(Record(at), key) != 0) return true;
  if (DailyDeleteNumber(Record(at)) >= CNcoaLinkDataMgr::Instance().dataFileVersionInfo.productNumber) out = "FAILED";
  return true;
}

}  // namespace NcoaLink
