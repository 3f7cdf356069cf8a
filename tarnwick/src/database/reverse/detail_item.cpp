/*
 * Turns add-ons into text and fills an item in steps: SetRange writes both add-on ends, so
 * SetAddonHigh has to come after it to widen the range.
 */
#include "database/reverse/detail_item.h"

#include <cstdio>

std::string FormatAddon(std::uint16_t addOn) {
  char text[8];
  // Short values are padded with zeros: 0x12 gives 0012.
  std::snprintf(text, sizeof text, "%4.4X", static_cast<unsigned>(addOn));
  std::string addOnText = text;
  if (addOnText[2] == 'E') addOnText.replace(2, 2, "ND");
  return addOnText;
}

void DetailItem::CopyFrom(const DetailItem& other) {
  // Saved first, because the whole-item assignment overwrites it.
  const std::int32_t kept = nameIndex;
  *this = other;
  nameIndex = kept;
}

void DetailItem::SetRange(const std::string& low, const std::string& high, std::uint16_t addOn, char oddEvenCode,
                          char algorithmCode, char type) {
  addOnLow = FormatAddon(addOn);
  addOnHigh = addOnLow;
  primaryLow = low;
  primaryHigh = high;
  oddEven = oddEvenCode;
  algorithm = algorithmCode;
  recordType = type;
}

void DetailItem::SetSecondary(const std::string& low, const std::string& high, const std::string& designator) {
  secondaryLow = low;
  secondaryHigh = high;
  unitDesignator = designator;
}

void DetailItem::SetAddonHigh(std::uint16_t high) {
  if (high == 0) {
    addOnHigh = addOnLow;
    return;
  }
  char text[8];
  // No ND form is made here: 0x12E0 stays 12E0.
  std::snprintf(text, sizeof text, "%4.4X", static_cast<unsigned>(high));
  addOnHigh = text;
}
