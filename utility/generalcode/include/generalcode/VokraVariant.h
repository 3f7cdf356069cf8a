#pragma once
// The tagged value in which task properties travel, with the conversions the
// property store and the tasks use.

#include <cstdint>
#include <string>
#include <variant>

using VokraVariantBase =
    std::variant<std::string, std::int16_t, std::int32_t, std::int64_t, float, double, std::u16string, char, bool>;

// Alternatives by index: 0 narrow text, 1-3 16/32/64-bit integers, 4 float,
// 5 double, 6 wide text (16-bit units), 7 char, 8 bool. A new value holds the
// empty narrow text.
class VokraVariant : public VokraVariantBase {
 public:
  using VokraVariantBase::VokraVariantBase;
  using VokraVariantBase::operator=;
  VokraVariant() = default;

  // Holds text from now on; the previous content is destroyed first.
  void AssignStdString(std::string text);

  // The conversions raise std::runtime_error: "Invalid VokraVariant argument"
  // for a value without content, otherwise one of the texts
  // "Invalid VokraVariant to boolean conversion: ",
  // "Invalid VokraVariant to integer conversion: " or
  // "Invalid VokraVariant to string conversion: " (also for ToChar) followed by
  // the cause, such as "Invalid conversion" for a value that is no character.
  bool ToBool() const;
  char ToChar() const;
  std::int32_t ToInt() const;
  std::string ToStdString() const;
};
