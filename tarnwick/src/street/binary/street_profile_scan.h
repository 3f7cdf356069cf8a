#pragma once
// Before the records of a street name are walked for a house number, one
// pass over them leaves their profile: where they start and how many
// there are, the suffix and directional codes that occur, the lowest and
// highest house numbers of the numeric ranges and the statistics of the
// grid and text ranges.

#include <cstdint>

#include "street/binary/street_search_input.h"

class StreetDataRecords;

// Results of a scan.
inline constexpr std::int32_t kProfileBuilt = 0;
inline constexpr std::int32_t kProfileRecordCount = -3;
inline constexpr std::int32_t kProfileNoFirstRecord = -4;
inline constexpr std::int32_t kProfileDamagedDetails = -7;
inline constexpr std::int32_t kProfileDetailsMissing = -8;

// The most records a street name may have, and detail entries a record.
inline constexpr std::int32_t kMostStreetRecords = 2914;
inline constexpr std::int32_t kMostDetailEntries = 10240;

class StreetProfileScan {
 public:
  // Binds the scan; it owns none of them.
  void Init(StreetSearchInput& input, StreetDataRecords& database, StreetCandidatePool& pool, std::int32_t& resultCode);
  // Scans the records of street-name index n of the ZIP Code; the result
  // is also written into the result code.
  std::int32_t Run(std::int32_t zip, std::int32_t streetNameIndex);
  // Adds the record's suffix and directional codes to the input's sets.
  static void AddRecordCodes(const std::uint8_t* record, StreetSearchInput& input);

 private:
  std::int32_t Scan(std::int32_t zip, std::int32_t streetNameIndex);
  std::int32_t ScanDetails(const std::uint8_t* record);
  std::int32_t WalkList(const std::uint8_t* first, std::int32_t count, int type);
  const std::uint8_t* NextRecord(const std::uint8_t* record) const;

  StreetSearchInput* input_ = nullptr;
  StreetDataRecords* database_ = nullptr;
  StreetCandidatePool* pool_ = nullptr;
  std::int32_t* resultCode_ = nullptr;
};
