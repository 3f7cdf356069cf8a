#pragma once
// An address range handed to the output layer: its low and high number
// texts, numbers the engine fills, and a unit designator code in the low
// six bits of its last number. The engine's primary ranges derive from it.

#include <cstdint>
#include <string>
#include <vector>

namespace vqm {

class RangeInformation {
 public:
  RangeInformation() = default;
  RangeInformation(const RangeInformation&) = default;
  RangeInformation& operator=(const RangeInformation&) = default;
  virtual ~RangeInformation() = default;

  // Kind blank, numbers 0, texts empty, designator code -1.
  virtual void Clear();
  // The unit designator of the code's low six bits; empty for none.
  std::string DesignatorTextOf() const;

  std::uint8_t rangeKind = ' ';
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  std::uint8_t flag = 0;
  std::string highText;
  std::string lowText;
  std::int32_t value3 = 0;
  std::int32_t designatorCode = -1;
};

// The engine's record of a primary (street) range, with the ranges that
// lie under it.
class PrimaryRangeInformation : public RangeInformation {
 public:
  PrimaryRangeInformation() = default;
  PrimaryRangeInformation(const PrimaryRangeInformation&) = default;
  PrimaryRangeInformation& operator=(const PrimaryRangeInformation&) = default;
  ~PrimaryRangeInformation() override = default;

  // Destroys the sub-ranges (the vector keeps its storage), then clears the
  // range itself.
  void Clear() override;

  std::vector<RangeInformation> subRanges;
};

}  // namespace vqm

// The order of record kinds in street range evaluation: b below a, except
// that 17 does not rank below 33.
bool IsKindAbove(std::int32_t a, std::int32_t b);
