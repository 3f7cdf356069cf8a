#pragma once
// The record of one candidate address, from which candidate lists and the
// response stack are built: its ZIP+4 header, the texts of the header's
// codes, the street name read from the ZIP's street-name data, and its
// primary ranges. Records are shared: an address record list holds them by
// shared pointer, and is itself shared by the record cache and the response
// stack.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "database/access/packed_code.h"
#include "street/binary/header_info.h"
#include "street/ranges/range_information.h"

class DirectoryAccess;

namespace vqm {

class AddressRecord {
 public:
  // An empty record.
  AddressRecord() { Clear(); }
  // The record of a header over the ZIP's street-name data (a name list, or
  // with option kCompactLists the street-name list); the directory gives the common
  // street names.
  AddressRecord(const HeaderInfo& headerInfo, std::span<const std::uint8_t> data, const DirectoryAccess* database);

  // Every member to its first value; the ranges go.
  void Clear();
  // The name of the header's street-name group into streetName (32
  // characters, NUL-padded); left as it was when the group cannot be found.
  void LoadStreetName();
  // The texts of the header's codes, the street name and the last-line code
  // again.
  void RefreshTexts();

  std::uint8_t firstByte = 0;
  std::int32_t word1 = -1;
  std::int16_t word2 = -1;
  std::uint8_t blankByte = ' ';
  std::int32_t zip = 0;
  std::int32_t financeNumber = 0;
  std::uint8_t alternateFlag1 = 0;
  PackedCode firstCode;
  PackedCode lastLineCode;
  HeaderInfo header;
  char state[3] = {};
  char predirectional[3] = {};
  char postdirectional[3] = {};
  // At most five characters and a terminator.
  char suffix[6] = {};
  char streetName[33] = {};
  std::span<const std::uint8_t> directoryData;
  const DirectoryAccess* directory = nullptr;
  std::vector<PrimaryRangeInformation> ranges;
  std::uint8_t alternateFlag2 = 0;
  // The value the last reported secondary range closed with.
  std::uint8_t rangeClosingValue = 0;
  // The street's record is a two-slot record (a record of its ranges
  // follows it).
  std::uint8_t twoSlot = 0;
};

using AddressRecordList = std::vector<std::shared_ptr<AddressRecord>>;

}  // namespace vqm
