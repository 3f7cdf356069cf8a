#pragma once
// The two delivery-point digits of an answer, the barcode check digit and the
// hashed two-digit delivery point of numbers that carry letters.

#include <cstdint>
#include <string_view>

namespace AddressMatching::MatchingLogic {

// Sum of the decimal digits of n; 0 when n is not above 0.
int DigitSum(std::int64_t n);
// The digit that brings DigitSum(n) up to a multiple of 10 (0 when it is one).
int CheckDigit(std::int64_t n);
// The same over the digits of the ZIP Code, the add-on and the delivery point.
int CheckDigit3(std::int64_t zipCode, std::int64_t addOn, std::int64_t deliveryPoint);

// Kind 1 (general delivery): 99; kind 2 (high-rise): DigitsFromUnit(unitText,
// flag); any other kind: DigitsFromPrimary(primaryText).
int DeliveryPointDigits(int kind, std::string_view primaryText, std::string_view unitText, bool flag);
// The last two digits of a primary number read from its end, passing over
// letters and a trailing fraction word; 99 when it has none, 0 when empty.
int DigitsFromPrimary(std::string_view text);
// The two digits of a unit number; 99 when empty or when flag is set.
int DigitsFromUnit(std::string_view text, bool flag);
// An odd number 1-93 hashed from base and the letters and last digits of the
// unit number, else the designator, else the letter or fraction part of the
// primary number; base itself when none of them leaves such a part.
int HashedDeliveryPoint(int base, std::string_view primary, std::string_view unitNumber,
                        std::string_view designator);

}  // namespace AddressMatching::MatchingLogic
