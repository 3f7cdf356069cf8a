// The record in which an address is assembled before its key is digested.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "database/data_files/lookup_address_record.h"

namespace {

// The record's bytes with each binary zero shown as '0' and text as is.
std::string Shown(const LookupAddressRecord& record) {
  std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
  for (char& c : bytes) {
    if (c == '\0') c = '0';
  }
  return bytes;
}

TEST(LookupAddressRecordTest, ANewRecordIsCleared) {
  const LookupAddressRecord record;
  EXPECT_EQ(Shown(record), std::string(8, '0') + std::string(31, ' ') + std::string(20, '0') +
                               std::string(5, ' ') + "0");
}

TEST(LookupAddressRecordTest, TheFourTextsAreCopiedAndTheRestCleared) {
  LookupAddressRecord record("123A      ", "APT ", "4B      ", "123456789");
  EXPECT_EQ(Shown(record), std::string(8, '0') + "123A      APT 4B      123456789" + std::string(20, '0') +
                               std::string(5, ' ') + "0");
  std::memset(record.key, 0x41, sizeof record.key);
  record.flag = 'Y';
  record.Clear();
  EXPECT_EQ(Shown(record), Shown(LookupAddressRecord()));
}

}  // namespace
