/*
 * Completes an address with the caller's unit, checks it against a hashed bit table and writes it
 * as one delivery line. IsConfirmed may first run ApplyUnit, which changes the number and
 * secondary fields for good, then hashes those fields and tests nine bits. BuildDeliveryLine reads
 * the same fields, so a line built after the confirmation shows the applied unit. It cuts the
 * fields into parts that end in a blank, shortens the street when the line is too long, and joins
 * them.
 */
#include "addons/lacslink/t_record.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "addons/dpv/key_digest.h"
#include "addons/lacslink/record_tables.h"
#include "database/data_files/file_mapper.h"
#include "support/text_helpers.h"

namespace ncla {

namespace {

// The line may hold this many characters, not counting the blank that ends its last part.
constexpr std::size_t kDeliveryLineWidth = 50;
// The closing blank is needed, as the street part it is compared with ends in one.
constexpr std::string_view kPoBoxStreetPart = "PO BOX ";
constexpr std::string_view kRouteBoxWord = "BOX ";
constexpr std::string_view kHalfFraction = "1/2";
constexpr std::string_view kNumberSignDescriptor = "#   ";
constexpr std::string_view kTrailingVowels = "AEIOU";
constexpr std::array<std::string_view, 5> kRouteStreetPrefixes = {"RR ", "HC ", "CMR ", "PSC ", "UNIT "};
constexpr int kConfirmationProbes = 9;

template <std::size_t N>
std::string TrimmedText(const std::array<char, N>& field) {
  std::string text(field.data(), N);
  TrimTrailingChar(text, ' ');
  return text;
}

// Text longer than the field is cut. The field is blanked first, so the text must not be a view of
// that same field.
template <std::size_t N>
void SetFieldText(std::array<char, N>& field, std::string_view text) {
  field.fill(' ');
  std::memcpy(field.data(), text.data(), std::min(text.size(), N));
}

template <std::size_t N>
bool IsAllBlank(const std::array<char, N>& field) {
  return std::all_of(field.begin(), field.end(), [](char c) { return c == ' '; });
}

// The text and one blank, or nothing for an empty text.
std::string LinePart(std::string text) {
  if (!text.empty()) text += ' ';
  return text;
}

}  // namespace

// Blank means absent throughout the record, so every field starts blank. The flag is kept for the
// digest, where any value but 0 selects the same variant.
TRecord::TRecord(std::uint8_t sha2) : sha2Flag_(sha2) {
  reserved.fill(' ');
  primaryNumber.fill(' ');
  preDirectional.fill(' ');
  streetName.fill(' ');
  suffix.fill(' ');
  postDirectional.fill(' ');
  secondaryDescriptor.fill(' ');
  secondaryNumber.fill(' ');
  deliveryLine.fill(' ');
  cityName.fill(' ');
  state.fill(' ');
  zip.fill(' ');
  cityAbbreviation.fill(' ');
  lastLine.fill(' ');
  carrierRoute.fill(' ');
  recordType.fill(' ');
  callerSecondary.fill(' ');
}

void TRecord::ApplyUnit(const char* unit) {
  // A blank unit changes nothing and leaves unitApplied_ as it was.
  if (std::all_of(unit, unit + 8, [](char c) { return c == ' '; })) return;
  std::string u(unit, 8);
  StripLeadingZeros(u);
  const std::string primary = TrimmedText(primaryNumber);
  // A lone letter may belong to the house number or be a unit of its own, which ApplyLetter
  // settles by the ZIP+4.
  if (u.size() == 1 && ContainsOnlyLetters(u)) {
    ApplyLetter(u[0], primary);
    return;
  }
  if (u == kHalfFraction) {
    // A half is part of the house number: "12" becomes "12 1/2".
    SetFieldText(primaryNumber, primary + " " + std::string(kHalfFraction));
  } else if (IsDesignatorWithoutNumber(u)) {
    // A designator that needs no number goes into the descriptor alone; the secondary number is
    // not touched.
    SetFieldText(secondaryDescriptor, u.substr(0, std::min<std::size_t>(u.size(), 4)));
  } else {
    SetFieldText(secondaryNumber, u);
    SetFieldText(secondaryDescriptor, kNumberSignDescriptor);
  }
  unitApplied_ = true;
}

void TRecord::ApplyLetter(char letter, const std::string& primary) {
  // Without a number there is nothing to attach to, and a number already ending in the letter must
  // not get it twice.
  if (primary.empty() || primary.back() == letter) return;
  LeftRight sides(kLeftRightFileNumber, FileMapper::kProcessDefault);
  // 'L' also holds when the file is not open or lacks the ZIP+4, so the letter then joins the
  // number: "12" and A give "12A".
  char indicator = 'L';
  if (sides.IsOpen() && sides.SelectKeyField(std::string(CharsField<9>::kName)) &&
      sides.Find(std::string(zip.data(), 9), true)) {
    indicator = sides.FieldText<2>()[0];
  }
  if (indicator == 'R') {
    SetFieldText(secondaryNumber, std::string(1, letter));
    SetFieldText(secondaryDescriptor, kNumberSignDescriptor);
  } else if (indicator == 'L') {
    SetFieldText(primaryNumber, primary + letter);
  } else {
    // Other indicators leave the address unchanged, and the unit does not count as applied.
    return;
  }
  unitApplied_ = true;
}

bool TRecord::IsConfirmed(int mode) {
  // Must come before the key is filled, or the hash would miss the unit. A secondary number
  // already present wins over the caller's.
  if (mode == 1 && IsAllBlank(secondaryNumber)) ApplyUnit(callerSecondary.data());
  LcdKeyRecord key;
  key.primary = primaryNumber;
  key.descriptor = secondaryDescriptor;
  key.secondary = secondaryNumber;
  std::memcpy(key.zip4.data(), zip.data(), key.zip4.size());
  Lcd translation(kLcdFileNumber, FileMapper::kProcessDefault);
  translation.BuildHashKey(key);
  const KeyDigestBytes digest = DigestKey(key.packedKey.data(), key.packedKey.size(), sha2Flag_ != 0);
  FileMapper bits(kDeliveryBitTableFileNumber, FileMapper::kProcessDefault);
  if (!bits.IsOpen()) return false;
  // The mask acts as a remainder when the size is a power of two: with 1024 bytes, window 2053
  // names byte 5.
  const std::uint32_t mask = bits.Size() - 1;
  for (int probe = 0; probe < kConfirmationProbes; ++probe) {
    // Windows start two bytes apart and overlap; the last covers bytes 16 to 19, so the digest
    // needs at least 20 bytes.
    const std::size_t i = static_cast<std::size_t>(probe) * 2;
    const std::uint32_t window = (std::uint32_t{digest[i]} << 24) | (std::uint32_t{digest[i + 1]} << 16) |
                                 (std::uint32_t{digest[i + 2]} << 8) | digest[i + 3];
    std::uint8_t byte = 0;
    if (bits.ReadAt(&byte, 1, window & mask) != 1) return false;
    // The top three bits of the window's first byte choose the bit: 0x60 / 32 is 3, which tests
    // 0x10. One clear bit proves the address absent, while nine set bits can also come from other
    // entries.
    if ((byte & (0x80u >> (digest[i] / 32))) == 0) return false;
  }
  return true;
}

void TRecord::BuildDeliveryLine() {
  // Set before FitLine, which replaces it when it shortens the street.
  lineStatus_ = kLineBuilt;
  streetPart_ = TrimmedText(streetName);
  if (!streetPart_.empty()) {
    StripLeadingChar(streetPart_, ' ');
    streetPart_ += ' ';
  }
  primaryPart_ = LinePart(TrimmedText(primaryNumber));
  preDirectionalPart_ = LinePart(TrimmedText(preDirectional));
  suffixPart_ = LinePart(TrimmedText(suffix));
  postDirectionalPart_ = LinePart(TrimmedText(postDirectional));
  SplitUnit();
  if (FitLine()) {
    JoinLine();
  } else {
    deliveryLine.fill(' ');
    lineStatus_ = kLineTooLong;
  }
}

void TRecord::SplitUnit() {
  designatorPart_ = TrimmedText(secondaryDescriptor);
  secondaryPart_ = TrimmedText(secondaryNumber);
  // A number without a designator is written with "#".
  if (designatorPart_.empty() && !secondaryPart_.empty()) designatorPart_ = "#";
  if (!secondaryPart_.empty()) {
    secondaryPart_ += ' ';
  } else if (!IsDesignatorWithoutNumber(designatorPart_)) {
    designatorPart_.clear();
  }
  if (!designatorPart_.empty()) designatorPart_ += ' ';
}

bool TRecord::FitLine() {
  // The 1 is the blank after the last part: "123 ", "MAIN " and "ST " make 12, a line of 11. The
  // length is signed because it is -1 when all parts are empty.
  std::int64_t length = static_cast<std::int64_t>(secondaryPart_.size() + primaryPart_.size() + designatorPart_.size() +
                                                  postDirectionalPart_.size() + suffixPart_.size() +
                                                  preDirectionalPart_.size() + streetPart_.size()) -
                        1;
  if (length <= static_cast<std::int64_t>(kDeliveryLineWidth)) return true;
  // The closing blank is set aside so that the loop sees the last letter of the street, and is put
  // back afterwards.
  const bool blankAside = !streetPart_.empty() && streetPart_.back() == ' ';
  if (blankAside) streetPart_.pop_back();
  lineStatus_ = kLineBuiltWithoutVowels;
  while (length > static_cast<std::int64_t>(kDeliveryLineWidth)) {
    const std::size_t n = streetPart_.size();
    // Vowels go from the end only: CHEROKEE can shrink to CHEROK and no further. At least two
    // characters stay, and a one-letter word is not removed.
    if (n <= 2 || kTrailingVowels.find(streetPart_[n - 1]) == std::string_view::npos || streetPart_[n - 2] == ' ') {
      break;
    }
    streetPart_.pop_back();
    --length;
  }
  if (blankAside) streetPart_ += ' ';
  return length <= static_cast<std::int64_t>(kDeliveryLineWidth);
}

void TRecord::JoinLine() {
  std::string line;
  // Box and route lines put the number after the street part, as in "PO BOX 12" or "RR 2 BOX 15";
  // other lines begin with it.
  if (streetPart_ == kPoBoxStreetPart) {
    line = streetPart_ + primaryPart_;
  } else if (IsRouteStreet()) {
    line = streetPart_;
    if (!primaryPart_.empty()) line += std::string(kRouteBoxWord) + primaryPart_;
  } else {
    line = primaryPart_ + preDirectionalPart_ + streetPart_ + suffixPart_ + postDirectionalPart_ + designatorPart_ +
           secondaryPart_;
  }
  SetFieldText(deliveryLine, line);
}

bool TRecord::IsRouteStreet() const {
  return std::any_of(kRouteStreetPrefixes.begin(), kRouteStreetPrefixes.end(),
                     [this](std::string_view prefix) { return StreetStartsWith(std::string(prefix)); });
}

bool TRecord::StreetStartsWith(const std::string& prefix) const {
  // The size is checked before the character after the prefix is read. That character and the
  // empty other parts keep an ordinary street with the same beginning from being written as a
  // route.
  return streetPart_.size() >= prefix.size() + 1 && streetPart_.compare(0, prefix.size(), prefix) == 0 &&
         IsBlankOrDigit(streetPart_[prefix.size()]) && preDirectionalPart_.empty() && suffixPart_.empty() &&
         postDirectionalPart_.empty() && designatorPart_.empty() && secondaryPart_.empty();
}

}  // namespace ncla
