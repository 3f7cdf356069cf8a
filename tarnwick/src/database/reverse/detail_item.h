#pragma once
// One decoded item of a ZIP Code's street detail: a ZIP+4 range of a
// street (primary range, add-on range, odd/even side) or a high-rise or
// firm holdout (secondary range, unit designator), as the z4 street listing
// copies it into its answer record.

#include <cstdint>
#include <string>

// The add-on as four hexadecimal digits of its BCD; a third digit E makes
// the last two "ND" (0x12E0 gives 12ND).
std::string FormatAddon(std::uint16_t addOn);

struct DetailItem {
  std::string addOnLow, addOnHigh, primaryLow, primaryHigh;
  std::string lastLineText, lastLineKey;
  std::string secondaryLow, secondaryHigh, unitDesignator;
  char algorithm = ' ';
  char oddEven = ' ';
  char baseAlternate = 'B';
  char recordType = ' ';  // 'S' street, 'H' high-rise, 'F' firm
  std::int32_t nameIndex = -1;

  // The nine texts and four letters of another item; the name index stays.
  void CopyFrom(const DetailItem& other);
  // The primary range, the add-on as low and high, and the letters.
  void SetRange(const std::string& low, const std::string& high, std::uint16_t addOn, char oddEvenCode,
                char algorithmCode, char type);
  void SetSecondary(const std::string& low, const std::string& high, const std::string& designator);
  // A non-zero add-on high as four hexadecimal digits; zero takes the
  // add-on low.
  void SetAddonHigh(std::uint16_t high);
};
