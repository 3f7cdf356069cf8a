/*
 * Reads the first eight records of the LACSLink header file and takes the digest kind and the data
 * date from fixed character positions in them.
 */
#include "addons/lacslink/header_file.h"

#include <array>
#include <cstdint>
#include <string>

namespace lacs {

namespace {

constexpr std::string_view kSha256Name = "SHA-256";

}  // namespace

bool CdData::ReadHeaderRecords() {
  const auto width = static_cast<std::uint32_t>(kHeaderRecordWidth);
  bool whole = ReadRecord(1, record1_.Image()) == width;
  // ReadNext fills these in turn after the read of record 1, so the array must keep file order.
  const std::array<CdRestRecord*, kHeaderRecordCount - 1> rest = {&record2_, &record3_, &record4_, &record5_,
                                                                   &record6_, &record7_, &record8_};
  for (CdRestRecord* record : rest) {
    if (ReadNext(record->Image()) != width) whole = false;
  }
  return whole;
}

// Seven characters are compared, the exact length of the name; one more would make the texts
// differ.
bool CdData::NamesSha256() const { return record1_.Characters(73, 79) == kSha256Name; }

std::string CdData::DataDate() const { return std::string(record3_.Characters(19, 26)); }

}  // namespace lacs
