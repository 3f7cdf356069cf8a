#pragma once
// The fixed-width tables of the LACSLink and reverse-nine data: each is a
// table file over one record layout and adds nothing but its name. The
// files they read come from the data-file registry by number.

#include <array>
#include <cstddef>
#include <cstdint>

#include "addons/lacslink/file_by_number.h"
#include "addons/lacslink/record.h"
#include "addons/lacslink/record_fields.h"

namespace ncla {

template <std::size_t N>
using CharsField = Field<msc::CharField<N>>;

using Char1Record = Record<CharsField<1>>;
using Char3Record = Record<CharsField<3>>;
using Char4Record = Record<CharsField<4>>;
using LcdRecord = Record<NineDigitField, FourDigitField>;
using ElevenDigitZipTranslationRecord =
    Record<ElevenDigitZipField, ElevenDigitCodeField, ElevenDigitZipTranslationField, LineFeedField>;
using UrbanizationRecord = Record<CharsField<9>, UrbanizationField, LineFeedField>;
using LeftRightRecord = Record<CharsField<9>, LeftRightField, LineFeedField>;
using LastLineCityStateRecord = Record<CharsField<6>, StateCodeField, CityAbbreviationField, CharsField<28>>;
using ZipCrossCityStateRecord = Record<CharsField<5>, StateCodeField, CharsField<28>, CityAbbreviationField>;
using BinaryStreetNameRecord = Record<BinaryStreetNameField>;
using BinaryPrimaryRecord = Record<BinaryPrimaryField>;
using BinarySecondaryRecord = Record<BinarySecondaryField>;
using BinarySecondaryDescriptorRecord = Record<BinarySecondaryDescriptorField>;
using StreetNameRecord =
    Record<CharsField<5>, PreDirectionalField, StreetNameField, CharsField<4>, PostDirectionalField, LineFeedField>;
using HintRecord = Record<HintField, LineFeedField>;
using Reverse9EsdRecord = Record<CharsField<4>, ComponentAField, ComponentBField, CharsField<6>>;

class Clk final : public FileByNumber<Char1Record> {
 public:
  using FileByNumber::FileByNumber;
};
class BinaryCarrierRoute final : public FileByNumber<Char3Record> {
 public:
  using FileByNumber::FileByNumber;
};
class BinaryStreetSuffix final : public FileByNumber<Char3Record> {
 public:
  using FileByNumber::FileByNumber;
};
class LastLineNumber final : public FileByNumber<Char4Record> {
 public:
  using FileByNumber::FileByNumber;
};
// The key of a delivery point in the hashed tables, before and after
// BuildHashKey fills its packed key (most significant byte first).
struct LcdKeyRecord {
  std::array<std::uint8_t, 8> packedKey{};
  std::array<char, 10> primary{};
  std::array<char, 4> descriptor{};
  std::array<char, 8> secondary{};
  std::array<char, 9> zip4{};
};

class Lcd final : public FileByNumber<LcdRecord> {
 public:
  using FileByNumber::FileByNumber;

  // The add-on the translation file gives the ZIP+4 (9 characters) into
  // addOn (4 characters), and whether it held the ZIP+4: "0000" for a ZIP+4
  // that is not all digits, the ZIP+4's own add-on when it is not held.
  bool TranslateAddOn(const char* zip4, char* addOn);
  // The packed key of the delivery point: ZIP Code, translated add-on, the
  // last seven digits and two capital letters of its normalised numbers.
  void BuildHashKey(LcdKeyRecord& record);
};
class ElevenDigitZipTranslation final : public FileByNumber<ElevenDigitZipTranslationRecord> {
 public:
  using FileByNumber::FileByNumber;
};
class Urbanization final : public FileByNumber<UrbanizationRecord> {
 public:
  using FileByNumber::FileByNumber;
};
class LeftRight final : public FileByNumber<LeftRightRecord> {
 public:
  using FileByNumber::FileByNumber;
};
class LastLineCityState final : public FileByNumber<LastLineCityStateRecord> {
 public:
  using FileByNumber::FileByNumber;
};
class ZipCrossCityState final : public FileByNumber<ZipCrossCityStateRecord> {
 public:
  using FileByNumber::FileByNumber;
};
class BinaryStreetName final : public FileByNumber<BinaryStreetNameRecord> {
 public:
  using FileByNumber::FileByNumber;
};
class BinaryPrimary final : public FileByNumber<BinaryPrimaryRecord> {
 public:
  using FileByNumber::FileByNumber;
};
class BinarySecondary final : public FileByNumber<BinarySecondaryRecord> {
 public:
  using FileByNumber::FileByNumber;
};
class BinarySecondaryDescriptor final : public FileByNumber<BinarySecondaryDescriptorRecord> {
 public:
  using FileByNumber::FileByNumber;
};

}  // namespace ncla

namespace lacs {

class LlkHsl final : public ncla::FileByNumber<ncla::Char1Record> {
 public:
  using FileByNumber::FileByNumber;

  // Whether the 20-byte digest is in the presence table: nine probes, each
  // a big-endian word of the digest (from bytes 0, 2, ..., 16) masked by
  // the table size names a byte, and the top three bits of the word's first
  // byte name the bit of it (0x80 for 0) that must be set.
  bool Contains(const std::uint8_t* digest);
};
class StreetName final : public ncla::FileByNumber<ncla::StreetNameRecord> {
 public:
  using FileByNumber::FileByNumber;
};
class Hint final : public ncla::FileByNumber<ncla::HintRecord> {
 public:
  using FileByNumber::FileByNumber;
};

}  // namespace lacs
