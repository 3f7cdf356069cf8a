/*
 * Converts the value held by a VokraVariant to bool, char, 32-bit integer or std::string. Each
 * conversion first refuses a variant without a value, then switches on the index of the stored
 * alternative inside Wrapped, which puts a prefix before the text of a standard error. Narrow and
 * wide text share templates for reading booleans and integers, so the same rules apply to both.
 * The conversions leave the variant unchanged; AssignStdString replaces its content.
 */
#include "generalcode/VokraVariant.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

// The numbers are positions in the variant's list of types and must follow its order, since
// index() and std::get use them.
enum Alternative : std::size_t {
  kNarrow = 0,
  kInt16 = 1,
  kInt32 = 2,
  kInt64 = 3,
  kFloat = 4,
  kDouble = 5,
  kWide = 6,
  kChar = 7,
  kBool = 8,
};

[[noreturn]] void InvalidConversion() { throw std::range_error("Invalid conversion"); }

// Needed before the switch in each conversion: a valueless variant has the index
// std::variant_npos, which would land in the default case meant for bool, where std::get would
// throw.
void RequireValue(const VokraVariant& v) {
  if (v.valueless_by_exception()) throw std::runtime_error("Invalid VokraVariant argument");
}

// Runs a conversion; a standard error raised inside it comes out as a
// runtime error whose text is prefix followed by the error's own text.
template <typename F>
auto Wrapped(const char* prefix, F convert) -> decltype(convert()) {
  try {
    return convert();
  } catch (const std::exception& e) {
    // An int of 300 given to ToChar raises std::range_error inside, and the caller sees
    // std::runtime_error with "Invalid VokraVariant to string conversion: Invalid conversion".
    throw std::runtime_error(std::string(prefix) + e.what());
  }
}

template <typename Unit>
bool IsWhiteUnit(Unit c) {
  return c == Unit(' ') || (c >= Unit('\t') && c <= Unit('\r'));
}

template <typename Unit>
bool IsDigitUnit(Unit c) {
  return c >= Unit('0') && c <= Unit('9');
}

struct IntegerText {
  std::int32_t value;
  std::size_t consumed;  // characters read: white space, sign and digits
};

// White space, one optional sign, digits up to the first other character.
// No digits, or a number outside the 32-bit range, gives 0.
template <typename Unit>
IntegerText ReadIntegerText(std::basic_string_view<Unit> text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteUnit(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == Unit('+') || text[i] == Unit('-'))) {
    negative = text[i] == Unit('-');
    ++i;
  }
  const std::size_t digitsStart = i;
  std::int64_t magnitude = 0;
  bool overflow = false;
  while (i < text.size() && IsDigitUnit(text[i])) {
    if (!overflow) {
      magnitude = magnitude * 10 + static_cast<std::int64_t>(text[i] - Unit('0'));
      // The extra one keeps 2147483648 for the negative case. After an overflow the sum stops but
      // i still moves, so consumed covers the whole run of digits.
      overflow = magnitude > static_cast<std::int64_t>(INT_MAX) + 1;
    }
    ++i;
  }
  if (i == digitsStart) return {0, 0};
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (overflow || value > INT_MAX || value < INT_MIN) return {0, i};
  return {static_cast<std::int32_t>(value), i};
}

// Whole words are matched first, without regard to case and without trimming, so " true" is false.
// Otherwise the whole text must be a non-zero integer: " 7" and "-2" give true, "7x" gives false
// because only one of its two characters is consumed. A number outside the 32-bit range reads as 0
// and gives false.
template <typename Unit>
bool TextToBool(std::basic_string_view<Unit> text) {
  if (text.empty()) return false;
  std::basic_string<Unit> lower(text);
  for (Unit& c : lower) {
    if (c >= Unit('A') && c <= Unit('Z')) c = static_cast<Unit>(c - Unit('A') + Unit('a'));
  }
  auto is = [&lower](std::string_view word) {
    if (lower.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (lower[i] != static_cast<Unit>(word[i])) return false;
    }
    return true;
  };
  if (is("true")) return true;
  if (is("false")) return false;
  if (is("t") || is("1")) return true;
  if (is("f") || is("0")) return false;
  const IntegerText number = ReadIntegerText(text);
  return number.value != 0 && number.consumed == text.size();
}

// Truncation toward zero, saturated to the 32-bit range; NaN gives 0.
std::int32_t Truncated(double value) {
  // NaN and the limits are dealt with before the cast, which is undefined for a double outside the
  // target range. 2.9 gives 2 and -2.9 gives -2.
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  if (t >= 2147483647.0) return INT_MAX;
  if (t <= -2147483648.0) return INT_MIN;
  return static_cast<std::int32_t>(t);
}

// Only the whole part counts, in line with Truncated, so 0.5 is false; infinity is true.
bool FloatToBool(double value) { return !std::isnan(value) && std::trunc(value) != 0.0; }

char FloatToChar(double value) {
  // Written as a negated range test so that NaN is refused as well. 65.9 gives the character with
  // code 65; -0.5 is refused.
  if (!(value >= 0.0 && value < 256.0)) InvalidConversion();
  return static_cast<char>(static_cast<unsigned char>(value));
}

// Callers cast to the unsigned type of the same size, so negative numbers arrive large and are
// refused: a 16-bit -1 comes as 65535.
char UnsignedToChar(std::uint64_t value) {
  if (value > 255) InvalidConversion();
  return static_cast<char>(static_cast<unsigned char>(value));
}

// The first call only measures; the second writes, with its terminator landing on the string's
// own. In the C locale 1.5 gives "1.500000".
std::string FixedPoint(double value) {
  const int length = std::snprintf(nullptr, 0, "%f", value);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%f", value);
  return text;
}

std::u16string_view Wide(const VokraVariant& v) { return std::get<kWide>(v); }
std::string_view Narrow(const VokraVariant& v) { return std::get<kNarrow>(v); }

}  // namespace

void VokraVariant::AssignStdString(std::string text) { emplace<kNarrow>(std::move(text)); }

bool VokraVariant::ToBool() const {
  RequireValue(*this);
  return Wrapped("Invalid VokraVariant to boolean conversion: ", [this]() -> bool {
    switch (index()) {
      case kNarrow: return TextToBool(Narrow(*this));
      case kInt16: return std::get<kInt16>(*this) != 0;
      case kInt32: return std::get<kInt32>(*this) != 0;
      // Low 32 bits only, as in ToInt: 4294967296 gives false.
      case kInt64: return static_cast<std::uint32_t>(std::get<kInt64>(*this)) != 0;
      case kFloat: return FloatToBool(std::get<kFloat>(*this));
      case kDouble: return FloatToBool(std::get<kDouble>(*this));
      case kWide: return TextToBool(Wide(*this));
      case kChar: {
        const char c = std::get<kChar>(*this);
        return c == '1' || c == 'T' || c == 't';
      }
      default: return std::get<kBool>(*this);
    }
  });
}

char VokraVariant::ToChar() const {
  RequireValue(*this);
  return Wrapped("Invalid VokraVariant to string conversion: ", [this]() -> char {
    switch (index()) {
      case kNarrow: {
        const std::string_view text = Narrow(*this);
        return text.empty() ? '\0' : text.front();
      }
      case kInt16: return UnsignedToChar(static_cast<std::uint16_t>(std::get<kInt16>(*this)));
      case kInt32: return UnsignedToChar(static_cast<std::uint32_t>(std::get<kInt32>(*this)));
      case kInt64: return UnsignedToChar(static_cast<std::uint64_t>(std::get<kInt64>(*this)));
      case kFloat: return FloatToChar(std::get<kFloat>(*this));
      case kDouble: return FloatToChar(std::get<kDouble>(*this));
      case kWide: {
        const std::u16string_view text = Wide(*this);
        return text.empty() ? '\0' : static_cast<char>(static_cast<unsigned char>(text.front() & 0xFF));
      }
      case kChar: return std::get<kChar>(*this);
      default: return std::get<kBool>(*this) ? 't' : 'f';
    }
  });
}

std::int32_t VokraVariant::ToInt() const {
  RequireValue(*this);
  return Wrapped("Invalid VokraVariant to integer conversion: ", [this]() -> std::int32_t {
    switch (index()) {
      case kNarrow: return ReadIntegerText(Narrow(*this)).value;
      case kInt16: return std::get<kInt16>(*this);
      case kInt32: return std::get<kInt32>(*this);
      // Keeps the low 32 bits, so 4294967297 gives 1, while the floating-point cases below
      // saturate.
      case kInt64: return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::get<kInt64>(*this)));
      case kFloat: return Truncated(std::get<kFloat>(*this));
      case kDouble: return Truncated(std::get<kDouble>(*this));
      case kWide: return ReadIntegerText(Wide(*this)).value;
      // The cast gives the same result where plain char is unsigned: byte 0xFF gives -1. A digit
      // yields its code, so '5' gives 53.
      case kChar: return static_cast<signed char>(std::get<kChar>(*this));
      default: return std::get<kBool>(*this) ? 1 : 0;
    }
  });
}

std::string VokraVariant::ToStdString() const {
  RequireValue(*this);
  return Wrapped("Invalid VokraVariant to string conversion: ", [this]() -> std::string {
    switch (index()) {
      case kNarrow: return std::get<kNarrow>(*this);
      case kInt16: return std::to_string(std::get<kInt16>(*this));
      case kInt32: return std::to_string(std::get<kInt32>(*this));
      case kInt64: return std::to_string(std::get<kInt64>(*this));
      case kFloat: return FixedPoint(std::get<kFloat>(*this));
      case kDouble: return FixedPoint(std::get<kDouble>(*this));
      case kWide: {
        std::string text;
        text.reserve(Wide(*this).size());
        // One byte per unit: the upper half is dropped, so U+0141 comes out as 0x41.
        for (char16_t unit : Wide(*this)) text += static_cast<char>(static_cast<unsigned char>(unit & 0xFF));
        return text;
      }
      case kChar: return std::string(1, std::get<kChar>(*this));
      default: return std::get<kBool>(*this) ? "true" : "false";
    }
  });
}
