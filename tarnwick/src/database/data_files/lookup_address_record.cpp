/*
 * Fills a 65-byte address record so that each byte has a set value, which makes records built from
 * equal texts equal byte for byte.
 */
#include "database/data_files/lookup_address_record.h"

#include <cstring>

LookupAddressRecord::LookupAddressRecord() {
  std::memset(static_cast<void*>(this), ' ', sizeof *this);
  Clear();
}

LookupAddressRecord::LookupAddressRecord(const char* primaryText, const char* descriptorText,
                                         const char* secondaryText, const char* zip4Text) {
  Clear();
  // Each copy takes the full field width whatever the text holds, so the sources must have at
  // least 10, 4, 8 and 9 readable bytes, and short texts must come already blank-padded.
  std::memcpy(primary, primaryText, sizeof primary);
  std::memcpy(descriptor, descriptorText, sizeof descriptor);
  std::memcpy(secondary, secondaryText, sizeof secondary);
  std::memcpy(zip4, zip4Text, sizeof zip4);
}

void LookupAddressRecord::Clear() {
  std::memset(key, 0, sizeof key);
  std::memset(primary, ' ', sizeof primary);
  std::memset(descriptor, ' ', sizeof descriptor);
  std::memset(secondary, ' ', sizeof secondary);
  std::memset(zip4, ' ', sizeof zip4);
  std::memset(reservedBinary, 0, sizeof reservedBinary);
  std::memset(reservedCount, 0, sizeof reservedCount);
  std::memset(tailText, ' ', sizeof tailText);
  flag = ' ';
  terminator = '\0';
}
