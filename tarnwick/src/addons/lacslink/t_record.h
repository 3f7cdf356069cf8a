#pragma once
// One complete new address as the LACSLink conversion produces it: the
// fixed-width text fields (blank-filled, no terminators), the 50-character
// delivery and last lines, and three pieces of behaviour:
// - ApplyUnit puts a unit text supplied by the caller into the record; the
//   left/right file decides whether a single letter joins the house number
//   or is a unit;
// - IsConfirmed tells whether the delivery point is set in the LACSLink
//   set's hashed bit table (nine bit probes at the key digest's windows);
// - BuildDeliveryLine composes the delivery line and, when it is longer
//   than 50 characters, drops vowels from the end of the street name.
// A record is used by one thread at a time; the files it opens are its own
// local objects over the process-wide file images.

#include <array>
#include <cstdint>
#include <string>

namespace ncla {

inline constexpr std::uint32_t kLeftRightFileNumber = 15;
inline constexpr std::uint32_t kLcdFileNumber = 16;
inline constexpr std::uint32_t kDeliveryBitTableFileNumber = 6;

// Line statuses.
inline constexpr std::int32_t kLineNotBuilt = 99999;
inline constexpr std::int32_t kLineBuilt = 0;
inline constexpr std::int32_t kLineBuiltWithoutVowels = 4;
inline constexpr std::int32_t kLineTooLong = 16;

class TRecord {
 public:
  explicit TRecord(std::uint8_t sha2);
  virtual ~TRecord() = default;

  // The unit (8 characters) into the record.
  void ApplyUnit(const char* unit);
  // Mode 1 first applies the caller secondary to a record without a
  // secondary number (the record keeps it).
  bool IsConfirmed(int mode);
  void BuildDeliveryLine();
  bool IsLineBuilt() const { return lineStatus_ == kLineBuilt || lineStatus_ == kLineBuiltWithoutVowels; }
  bool UnitApplied() const { return unitApplied_; }
  std::int32_t LineStatus() const { return lineStatus_; }

  std::array<char, 1> reserved;
  std::array<char, 10> primaryNumber;
  std::array<char, 2> preDirectional;
  std::array<char, 28> streetName;
  std::array<char, 4> suffix;
  std::array<char, 2> postDirectional;
  std::array<char, 4> secondaryDescriptor;
  std::array<char, 8> secondaryNumber;
  std::array<char, 50> deliveryLine;
  std::array<char, 28> cityName;
  std::array<char, 2> state;
  // ZIP Code (5), add-on (4), delivery point (2), check digit (1).
  std::array<char, 12> zip;
  std::array<char, 13> cityAbbreviation;
  std::array<char, 50> lastLine;
  std::array<char, 4> carrierRoute;
  std::array<char, 1> recordType;
  std::array<char, 8> callerSecondary;

 private:
  void SplitUnit();
  bool FitLine();
  void JoinLine();
  bool IsRouteStreet() const;
  bool StreetStartsWith(const std::string& prefix) const;
  void ApplyLetter(char letter, const std::string& primary);

  std::string designatorPart_;
  bool unitApplied_ = false;
  std::string postDirectionalPart_;
  std::string preDirectionalPart_;
  std::string primaryPart_;
  std::string secondaryPart_;
  std::string streetPart_;
  std::string suffixPart_;
  std::int32_t lineStatus_ = kLineNotBuilt;
  std::uint8_t sha2Flag_;
};

}  // namespace ncla
