#pragma once
// The single addresses of a ZIP+4 address range. A range names its
// addresses by a low and a high number (unit numbers such as 101, 12A or
// A1), an odd/even code and a low and a high add-on; RangeExploder appends
// one ExplodedRecord per address to the caller's list: its number text and
// the add-on that belongs to it. When the add-ons of the two ends differ,
// the add-on advances in step with the number, and a range whose add-ons
// advance by another amount than its numbers gives error 16 and no record.
// The list never grows beyond kExplodedRecordLimit records.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addons/lacslink/char_field.h"
#include "database/access/unit_number.h"

namespace ncla {

inline constexpr std::size_t kExplodedRecordLimit = 32000;
inline constexpr std::int32_t kExplodeAddOnMismatch = 16;

class ExplodedRecord {
 public:
  ExplodedRecord() = default;
  virtual ~ExplodedRecord() = default;

  msc::CharField<10> primaryNumber;
  msc::CharField<4> addOn;
};

using ExplodedRecordList = std::vector<std::shared_ptr<ExplodedRecord>>;

// The add-on's value: its digits when it is a numeric text (blanks around
// one run of digits), else 0.
std::int32_t AddOnValue(const char* addOn);
// Blanks around one unbroken run of at least one digit.
bool IsNumericText(const char* text, std::size_t width);

class RangeExploder {
 public:
  // The add-ons are 4 characters each; odd/even is "B", "O" or "E". Runs the
  // whole expansion into the list.
  RangeExploder(const UnitNumber& low, const UnitNumber& high, char oddEven, const char* lowAddOn,
                const char* highAddOn, ExplodedRecordList& output);
  ~RangeExploder() = default;
  RangeExploder(const RangeExploder&) = delete;
  RangeExploder& operator=(const RangeExploder&) = delete;

  // 0, or kExplodeAddOnMismatch.
  std::int32_t GetError() const { return error_; }

 private:
  void Explode();
  void ExplodeNumbers(int component);
  void ExplodeLetters(int component);
  void EmitRecord(std::int32_t offset);
  bool Full() const { return output_.size() >= kExplodedRecordLimit; }

  char oddEven_;
  msc::CharField<4> highAddOn_;
  UnitNumber high_;
  ExplodedRecordList& output_;
  msc::CharField<4> lowAddOn_;
  UnitNumber low_;
  std::int32_t addOnDifference_ = 0;
  std::int32_t step_ = 0;
  std::int32_t error_ = 0;
  UnitNumber current_;
};

// The text of a unit number: a plain number is its number; otherwise the
// parts its shape holds, in order (a fraction after a blank).
std::string UnitNumberText(const UnitNumber& number);

}  // namespace ncla
