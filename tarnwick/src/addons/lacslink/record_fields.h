/*
 * Gives each field kind a width and a name as compile-time constants, with no run-time state.
 * Kinds for plain character fields build their name from the width, while the others pass a width
 * and a name constant to NamedField. Record adds up the widths to place its fields and compares
 * the names to find a key field, so changing a width here moves every later field of the records
 * that use it.
 */
#pragma once
// The field kinds of the fixed-width records: each names a width in bytes
// and carries a name of its own, by which a record selects its key field.
// The placeholders NullF2 to NullF6 fill the slots after a record's last
// real field and take no byte.

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "addons/lacslink/char_field.h"

namespace ncla {

namespace field_names {

// "ncla::Field<msc::CharField<N>>", made while compiling.
template <std::size_t N>
inline constexpr auto kCharFieldNameChars = [] {
  constexpr std::string_view head = "ncla::Field<msc::CharField<";
  constexpr std::string_view tail = ">>";
  // The fixed text takes 29 characters and a 64-bit width at most 20 digits, so 64 is enough.
  std::array<char, 64> chars{};
  std::size_t at = 0;
  for (const char c : head) chars[at++] = c;
  std::array<char, 20> digits{};
  std::size_t count = 0;
  std::size_t value = N;
  // Digits come out lowest first, so 28 is stored as 8, 2 and then copied backwards. Testing at
  // the end lets a width of 0 still produce one digit.
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) chars[at++] = digits[--count];
  for (const char c : tail) chars[at++] = c;
  // The array is longer than the text, so the used length travels with it; for a width of 28 it is
  // 31.
  return std::pair{chars, at};
}();

}  // namespace field_names

// Declared without a body, so a field over a type that has no specialization fails to compile as
// soon as its width is needed.
template <class Value>
struct Field;

// Two fields of equal width in one record share this name, and selecting a key by it finds the
// first of them. A named kind is needed to reach the second.
template <std::size_t N>
struct Field<msc::CharField<N>> {
  static constexpr std::size_t kWidth = msc::CharField<N>::kWidth;
  // The view points into a constant with static storage, so it stays valid for the whole program.
  static constexpr std::string_view kName{field_names::kCharFieldNameChars<N>.first.data(),
                                          field_names::kCharFieldNameChars<N>.second};
};

// A named kind of the given width.
template <std::size_t Width, const std::string_view& Name>
struct NamedField {
  // The name arrives as a reference template argument, which must refer to an object with static
  // storage; a string literal could not be passed directly.
  static constexpr std::size_t kWidth = Width;
  static constexpr std::string_view kName = Name;
};

namespace field_names {
// The text, including its "ncla::" prefix, is what a caller passes to select a key field, so it
// must match exactly. The nested namespace keeps these constants apart from types of the same
// name, such as NullF2.
inline constexpr std::string_view PreDirectional = "ncla::PreDirectionalField";
inline constexpr std::string_view StreetName = "ncla::StreetNameField";
inline constexpr std::string_view PostDirectional = "ncla::PostDirectionalField";
inline constexpr std::string_view Urbanization = "ncla::UrbanizationField";
inline constexpr std::string_view LineFeed = "ncla::LineFeedField";
inline constexpr std::string_view LeftRight = "ncla::LeftRightField";
inline constexpr std::string_view StateCode = "ncla::StateCodeField";
inline constexpr std::string_view CityAbbreviation = "ncla::CityAbbreviationField";
inline constexpr std::string_view Hint = "ncla::HintField";
inline constexpr std::string_view ElevenDigitZip = "ncla::ElevenDigitZipField";
inline constexpr std::string_view ElevenDigitCode = "ncla::ElevenDigitCodeField";
inline constexpr std::string_view ElevenDigitZipTranslation = "ncla::ElevenDigitZipTranslationField";
inline constexpr std::string_view NineDigit = "ncla::NineDigitField";
inline constexpr std::string_view FourDigit = "ncla::FourDigitField";
inline constexpr std::string_view ComponentA = "ncla::ComponentAField";
inline constexpr std::string_view ComponentB = "ncla::ComponentBField";
inline constexpr std::string_view BinaryStreetName = "ncla::BinaryStreetNameField";
inline constexpr std::string_view BinaryPrimary = "ncla::BinaryPrimaryField";
inline constexpr std::string_view BinarySecondary = "ncla::BinarySecondaryField";
inline constexpr std::string_view BinarySecondaryDescriptor = "ncla::BinarySecondaryDescriptorField";
// Placeholder names can be selected too; the key length is then 0 and CompareKey answers 0 for
// whatever key it gets.
inline constexpr std::string_view NullF2 = "ncla::NullF2";
inline constexpr std::string_view NullF3 = "ncla::NullF3";
inline constexpr std::string_view NullF4 = "ncla::NullF4";
inline constexpr std::string_view NullF5 = "ncla::NullF5";
inline constexpr std::string_view NullF6 = "ncla::NullF6";
}  // namespace field_names

// Widths add up in slot order: a record of this kind, StreetNameField and PostDirectionalField has
// offsets 0, 2 and 30 and a width of 32.
struct PreDirectionalField : NamedField<2, field_names::PreDirectional> {};
struct StreetNameField : NamedField<28, field_names::StreetName> {};
struct PostDirectionalField : NamedField<2, field_names::PostDirectional> {};
struct UrbanizationField : NamedField<28, field_names::Urbanization> {};
// Unlike a placeholder this takes a real byte, so it counts in the record width and in the file
// length check.
struct LineFeedField : NamedField<1, field_names::LineFeed> {};
struct LeftRightField : NamedField<1, field_names::LeftRight> {};
struct StateCodeField : NamedField<2, field_names::StateCode> {};
struct CityAbbreviationField : NamedField<13, field_names::CityAbbreviation> {};
struct HintField : NamedField<8, field_names::Hint> {};
struct ElevenDigitZipField : NamedField<11, field_names::ElevenDigitZip> {};
struct ElevenDigitCodeField : NamedField<1, field_names::ElevenDigitCode> {};
struct ElevenDigitZipTranslationField : NamedField<11, field_names::ElevenDigitZipTranslation> {};
// A nine-digit number as an unsigned 32-bit value, most significant byte first.
struct NineDigitField : NamedField<4, field_names::NineDigit> {};
// A four-digit number as an unsigned 16-bit value, most significant byte first.
struct FourDigitField : NamedField<2, field_names::FourDigit> {};
// This kind and the next have equal widths but different names, so a record holding both can use
// either as its key.
struct ComponentAField : NamedField<8, field_names::ComponentA> {};
struct ComponentBField : NamedField<8, field_names::ComponentB> {};
struct BinaryStreetNameField : NamedField<19, field_names::BinaryStreetName> {};
struct BinaryPrimaryField : NamedField<7, field_names::BinaryPrimary> {};
struct BinarySecondaryField : NamedField<6, field_names::BinarySecondary> {};
struct BinarySecondaryDescriptorField : NamedField<3, field_names::BinarySecondaryDescriptor> {};

// The placeholders; a record's placeholders follow all its real fields.
struct NullF2 : NamedField<0, field_names::NullF2> {};
struct NullF3 : NamedField<0, field_names::NullF3> {};
struct NullF4 : NamedField<0, field_names::NullF4> {};
struct NullF5 : NamedField<0, field_names::NullF5> {};
struct NullF6 : NamedField<0, field_names::NullF6> {};

// Decided by width alone, so a new kind of width 0 would count as a placeholder, and Record would
// refuse to compile with a real field after it.
template <class Kind>
inline constexpr bool kIsPlaceholder = Kind::kWidth == 0;

}  // namespace ncla
