// The transfer of a LACSLink conversion into a lookup result, and the texts
// the engine fills in when the result lacks them.

#include <cstdlib>
#include <string>
#include <string_view>

#include "database/access/directory_text.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "support/fixed_text.h"
#include "support/text_helpers.h"

namespace {

constexpr std::size_t kDecodeBuffer = 64;

// An output field: cut at its first zero byte, trailing blanks removed.
template <std::size_t N>
std::string LacsFieldText(const std::array<char, N>& field) {
  // FixedText only finds the end of the text, so trailing blanks are trimmed here. A field of
  // blanks becomes an empty string, which callers test with empty().
  std::string text(FixedText(field));
  TrimTrailingChar(text, ' ');
  return text;
}

// The digits of part of the ZIP field as a number; -1 when the part holds
// no number.
int LacsZipNumber(const std::array<char, 11>& field, std::size_t at, std::size_t width) {
  // Reading stops at the first character that is not a digit and keeps what came before: "12 45"
  // gives 12, and only a non-digit in the first place gives -1. The part must lie within the
  // field's eleven characters.
  int value = 0;
  bool any = false;
  for (std::size_t k = at; k < at + width; ++k) {
    if (field[k] < '0' || field[k] > '9') break;
    value = value * 10 + (field[k] - '0');
    any = true;
  }
  return any ? value : -1;
}

// The search for BOX starts at the second character, so "PO BOX 12" counts as a box line and "BOX
// 12" does not.
bool IsLacsBoxLine(std::string_view line) {
  return line.find("BOX", 1) != std::string_view::npos || line.starts_with("HC ") || line.starts_with("RR ");
}

}  // namespace

// Overwrites the result's address with the converted one, then hands over to ApplyLacsLinkCodes
// for the ZIP, add-on and delivery point. Each text is cut and trimmed by LacsFieldText before it
// is stored, and the raw output is kept in lacsOutput.
void LookupResult::ApplyLacsLinkOutput(const lacs::LookupOutput& output) {
  unitDesignatorText[kBoxLineFlag] = 0;
  statusBytes[kAltCarrierRouteFlag] = 1;
  lacsOutput = output;
  const std::string designator = LacsFieldText(output.unitDesignator);
  // Six bytes are cleared and at most five copied, so the designator text ends with a zero byte:
  // "APT" leaves bytes 3 to 5 zero.
  std::fill(unitDesignatorText.begin(), unitDesignatorText.begin() + 6, '\0');
  designator.copy(unitDesignatorText.data(), 5);
  SetFixedText(cityName, LacsFieldText(output.city));
  SetFixedText(stateName, LacsFieldText(output.state));
  SetFixedText(lacsLastLine, LacsFieldText(output.lastLine));
  const std::string delivery = LacsFieldText(output.deliveryLine);
  SetFixedText(deliveryLine, delivery);
  const std::string street = LacsFieldText(output.streetName);
  SetFixedText(preferredStreet.name, street);
  SetFixedText(streetName, street);
  streetParts.texts[LookupResultTexts::kPreDirection] = LacsFieldText(output.preDirectional);
  streetParts.texts[LookupResultTexts::kSuffix] = LacsFieldText(output.suffix);
  streetParts.texts[LookupResultTexts::kPostDirection] = LacsFieldText(output.postDirectional);
  SetFixedText(lacsUnitDesignator, designator);
  const std::string primary = LacsFieldText(output.primaryNumber);
  // A box line has its box number in the output's primary number, and it goes to numberText, where
  // the unit number stands for other addresses. The output's secondary number is used only in the
  // other branch. The mark is set after the designator bytes were cleared, since both live in
  // unitDesignatorText.
  if (IsLacsBoxLine(delivery)) {
    unitDesignatorText[kBoxLineFlag] = 1;
    SetFixedText(numberText, primary);
  } else {
    SetFixedText(preferredStreet.number, primary);
    SetFixedText(primaryNumber, primary);
    const std::string secondary = LacsFieldText(output.secondaryNumber);
    SetFixedText(numberText, secondary);
    SetFixedText(secondaryLow, secondary);
    SetFixedText(secondaryHigh, secondary);
  }
  // The range becomes the one converted number, for box lines as well.
  SetFixedText(primaryLow, primary);
  SetFixedText(primaryHigh, primary);
  ApplyLacsLinkCodes(output);
}

// The ZIP field is read as five digits of ZIP, four of add-on and two of delivery point:
// "12345678901" gives 12345, 6789 and 1. A ZIP or add-on without a number becomes 0.
void LookupResult::ApplyLacsLinkCodes(const lacs::LookupOutput& output) {
  assignedCodes.zip = std::max(LacsZipNumber(output.zipCodes, 0, 5), 0);
  assignedCodes.Normalize();
  // deliveryPointCheck is touched only in this branch. The add-on and delivery point are read from
  // the field again below, whatever the ZIP was.
  if (assignedCodes.zip == 0) {
    assignedCodes.zip4 = 0;
    assignedCodes.deliveryPoint = -1;
    hasDeliveryPoint = 0;
    deliveryPointCheck = -1;
  }
  assignedCodes.zip4 = std::max(LacsZipNumber(output.zipCodes, 5, 4), 0);
  assignedCodes.Normalize();
  addonLow = assignedCodes.zip4;
  addonHigh = assignedCodes.zip4;
  // Unlike the ZIP and add-on, a missing delivery point stays -1, because "00" is read as the
  // number 0 and counts as present in hasDeliveryPoint.
  assignedCodes.deliveryPoint = LacsZipNumber(output.zipCodes, 9, 2);
  assignedCodes.Normalize();
  hasDeliveryPoint = assignedCodes.deliveryPoint >= 0 ? 1 : 0;
  SetFixedText(lacsCarrierRoute, LacsFieldText(output.carrierRoute));
  // Compares the result's own carrier route, not the lacsCarrierRoute stored just above.
  if (FixedText(carrierRoute) != "R777") carrierRouteCode = 1;
  SetFixedText(lacsStatusText, output.returnCode);
  recordTypeLetter = output.recordTypeLetter;
  const std::string urban = LacsFieldText(output.urbanization);
  // An output without an urbanization leaves the one the result already has.
  if (!urban.empty()) {
    SetFixedText(urbanization, urban);
    SetFixedText(urbanizationOut, urban);
  }
  // Takes effect only when the output gave no urbanization, as the block above otherwise fills
  // both fields.
  if (FixedText(urbanizationOut).empty() && !FixedText(urbanization).empty()) {
    SetFixedText(urbanizationOut, FixedText(urbanization));
  }
}

// Each field is checked on its own, so a result may keep its street and still receive a number.
// Texts already present are not replaced.
void LookupResult::FillMissingAddressTexts(std::string_view street, std::string_view primary,
                                           std::string_view number, std::string_view designator) {
  if (FixedText(streetName).empty()) SetFixedText(streetName, street);
  if (FixedText(primaryNumber).empty()) SetFixedText(primaryNumber, primary);
  if (FixedText(numberText).empty()) SetFixedText(numberText, number);
  if (FixedText(unitDesignatorText.data(), 6).empty()) {
    // The argument may hold zero bytes inside its length, so it is cut at the first one, and to
    // five characters to leave room for the ending zero.
    designator = designator.substr(0, std::min(designator.find('\0'), std::size_t{5}));
    std::fill(unitDesignatorText.begin(), unitDesignatorText.begin() + 6, '\0');
    designator.copy(unitDesignatorText.data(), 5);
  }
}

// The first name needs append false, which replaces joinedNames. With "OAK" stored, appending
// "ELM" gives "OAK ELM", while appending to an empty field would start the text with a blank.
void LookupResult::AppendDecodedName(bool append, std::span<const std::uint8_t> coded, std::int32_t offset,
                                     int /*length*/) {
  std::array<char, kDecodeBuffer> buffer{};
  DecodeDirectoryText(coded, offset, buffer.data(), false);
  const std::string_view name = FixedText(buffer);
  if (!append) {
    SetFixedText(joinedNames, name);
    return;
  }
  std::string joined(FixedText(joinedNames));
  joined += ' ';
  joined += name;
  SetFixedText(joinedNames, joined);
}

void LookupResult::SetUrbanizationFromInput(int first, int last, const InputTextTable& table) {
  SetFixedText(urbanization, table.PlainText(first, last));
}

// Reads the delivery line, so after a conversion it must follow ApplyLacsLinkOutput.
bool LookupResult::IsPoBoxConversion() const {
  const std::string_view line = FixedText(deliveryLine);
  return line.starts_with("PO") && line.find("BOX", 1) != std::string_view::npos;
}

// The blank after the two letters is part of the test. "RR 2 BOX 5" fits here and not in
// IsPoBoxConversion.
bool LookupResult::IsRuralConversion() const {
  const std::string_view line = FixedText(deliveryLine);
  return line.starts_with("HC ") || line.starts_with("RR ");
}
