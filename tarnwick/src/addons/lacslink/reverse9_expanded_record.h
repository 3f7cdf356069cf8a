#pragma once
// One ZIP+4 address range in text form, as the reverse-nine lookup gives it
// or as it is built from a directory detail record, with the eleven-
// character delivery-point ZIP that was searched (ZIP Code, add-on,
// delivery point). Expand walks the range and keeps, as delivery points,
// exactly those addresses whose delivery-point ZIP equals the key; they are
// read back one by one. Every text field is blank-filled and has no
// terminator. One thread fills, expands and reads a record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "result/addons/delivery_point.h"

namespace ncla {

class Reverse9ExpandedRecord {
 public:
  // Every text blank, no delivery point.
  Reverse9ExpandedRecord();
  // From terminated texts; each field takes the first characters of its
  // text that fit, the rest blanks.
  Reverse9ExpandedRecord(std::array<char, 11> key, const char* primaryLow, const char* primaryHigh, char primaryOddEven,
                         const char* secondaryDescriptor, const char* secondaryLow, const char* secondaryHigh,
                         char secondaryOddEven, const char* preDirectional, const char* streetName, const char* suffix,
                         const char* postDirectional, const char* carrierRoute, const char* lastLine,
                         const char* recordType, const char* addOnLow, const char* addOnHigh);
  virtual ~Reverse9ExpandedRecord() = default;

  void SetKey(const char* key);
  // Adds the delivery points of the range whose delivery-point ZIP is the
  // key; a second call adds them again.
  void Expand();
  // Keeps the delivery point of the four fields (10, 8, 11 and 1
  // characters) when it is valid and its first eleven digits are the key.
  void AddDeliveryPoint(const char* primary, const char* secondary, const char* key, const char* recordType);
  bool FirstDeliveryPoint(std::shared_ptr<DeliveryPoint>& point);
  // False at the end of the list, and at every call after it.
  bool NextDeliveryPoint(std::shared_ptr<DeliveryPoint>& point);
  std::size_t DeliveryPointCount() const { return DeliveryPoints.size(); }

  std::array<char, 4> AddOnLow;
  std::array<char, 4> AddOnHigh;
  std::array<char, 10> PrimaryLow;
  std::array<char, 10> PrimaryHigh;
  std::array<char, 1> PrimaryOddEven;
  std::array<char, 4> SecondaryDescriptor;
  std::array<char, 8> SecondaryLow;
  std::array<char, 8> SecondaryHigh;
  std::array<char, 1> SecondaryOddEven;
  std::array<char, 2> PreDirectional;
  std::array<char, 28> StreetName;
  std::array<char, 4> Suffix;
  std::array<char, 2> PostDirectional;
  std::array<char, 4> CarrierRoute;
  std::array<char, 6> LastLine;
  std::array<char, 1> RecordType;
  std::vector<std::shared_ptr<DeliveryPoint>> DeliveryPoints;
  std::array<char, 11> Key;

 private:
  void ExpandPrimaryNumbers();
  void ExpandSecondaryNumbers();
  void ExpandPrimaryUnits();
  void ExpandSecondaryUnits();
  std::string KeyZip4Text() const;
  // The point is valid and its first eleven digits are the key.
  bool IsPointOfKey(const DeliveryPoint& point) const;

  std::size_t cursor_ = 0;
};

// The value of a number text of digits and blanks (one run of digits); 0
// for any other text.
std::int64_t NumberFieldValue(const char* text, std::size_t width);
// Zero-fills the candidate to the range from low to high (texts of one
// length) when that takes at most four zeros and keeps it within the range.
void ZeroFillToRange(std::string& candidate, const std::string& low, const std::string& high);

}  // namespace ncla
