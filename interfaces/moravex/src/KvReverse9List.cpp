/*
 * Hands out records and their texts as new objects, turning a failed allocation into null so that
 * no bad_alloc reaches the host.
 */
#include "KvReverse9List.h"

#include <new>

#include "NcoaLinkReverse9Lookup.h"
#include "generalcode/KvString.h"

namespace MoravexLib {

std::unique_ptr<IKvReverse9Info> KvReverse9List::GetItem(std::uint32_t index) {
  if (index >= GetCount()) return nullptr;
  try {
    return std::make_unique<KvReverse9Info>(&records_[index]);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<IKvString> KvReverse9Info::Text(const platform::CString& text) {
  try {
    return GeneralCode::CreateKvStringFromChars(text.GetString());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The designator is trimmed in a copy, so one of blanks counts as none. The secondary numbers must
// match as text first: two different spellings of zero fail.
bool KvReverse9Info::IsHighRiseDefault() {
  if (record_->recordType != 'H') return false;
  platform::CString unit = record_->unitDesignator;
  if (!unit.Trim().IsEmpty()) return false;
  if (record_->secondaryLow.str() != record_->secondaryHigh.str()) return false;
  return Reverse9KeyNumber(record_->secondaryLow) == 0;
}

}  // namespace MoravexLib
