#pragma once
// The LACS conversion table (lacs.bin, loaded whole in the newer data
// format): 46-byte records sorted by key (ZIP Code × 10000 + add-on), then
// record type, each with a primary and a secondary unit range. A database
// object asks whether an address lies in one of the ranges; its below and
// above marks steer the scan of the neighbouring records.

#include <cstdint>
#include <span>
#include <string>

#include "database/access/unit_number.h"

inline constexpr std::int32_t kLacsRecordSize = 46;
// What MatchLacsRecord answers besides 0 (a match).
inline constexpr int kLacsOtherRecord = 999;
inline constexpr int kLacsFormsDisagree = -1;
inline constexpr int kLacsOutsideRange = 1;

class LacsTable {
 public:
  // Whether the address lies in a conversion range; false without a table
  // or in the older data format.
  bool MatchLacsAddress(std::int32_t zip, std::int32_t addon, std::int32_t typeCode, const char* primary,
                        std::string secondary);
  // Record i tested against the key, type and parsed units: 999 another key
  // or type, -1 the primary forms disagree, 0 a match, 1 otherwise.
  static int MatchLacsRecord(std::int32_t key, const ncla::UnitNumber& primary, std::int64_t i,
                             std::int32_t recordSize, std::int32_t typeCode, const ncla::UnitNumber& secondary);
  // Whether the unit lies in the record's secondary range; below and above
  // are set when it lies outside it (both when the forms disagree).
  static bool CheckLacsSecondary(const std::uint8_t* record, const ncla::UnitNumber& secondary, bool& below,
                                 bool& above);
  // Whether the unit's form agrees with the range ends'.
  static bool UnitFitsLacsRange(const ncla::UnitNumber& low, const ncla::UnitNumber& high,
                                const ncla::UnitNumber& unit);

  bool LacsBelowMark() const { return lacsBelow_ != 0; }
  bool LacsAboveMark() const { return lacsAbove_ != 0; }

 private:
  bool ScanLacsNeighbours(std::span<const std::uint8_t> table, std::int64_t mid, std::int32_t key,
                          std::int32_t typeCode, const ncla::UnitNumber& primary,
                          const ncla::UnitNumber& secondary) const;
  void MarkLacsRecord(const std::uint8_t* record, const ncla::UnitNumber& primary,
                      const ncla::UnitNumber& secondary, bool& matched);

  std::uint8_t lacsBelow_ = 0;
  std::uint8_t lacsAbove_ = 0;
};

// Appends the record's primary low and high texts, each read no further
// than its field.
void LacsRecordPrimaryTexts(const std::uint8_t* record, std::string& low, std::string& high);

// What is wrong with a loaded table, or "" when nothing is: records out of
// their key and type order, a key that is no ZIP+4, a record-type code no
// lookup asks for, or a range text that is not printable characters ended
// within its field.
std::string LacsTableProblem(std::span<const std::uint8_t> table);
