#pragma once
// What the control steps and the line-kind searches leave in a result
// besides the assigned codes: the work text with its value and line count,
// the marker value of a range, the delivery-point code, the add-on
// decisions, the ZIP-move and control-step bytes, the urbanization's word
// group, the rural-route and PO Box spellings, the result code of a result
// decided from the ZIP Code alone, the stop word, and the ZIP Code and
// add-on the caller found.

#include <array>
#include <cstdint>

struct ResultControlFields {
  // Reverses workText up to its first zero byte.
  void ReverseWorkText();

  std::array<char, 16> workText{};
  std::int32_t workTextValue = -1;
  // The two-digit value of the marker code a matched range carried in
  // place of an add-on.
  std::int32_t markerValue = 0;
  // The delivery-point code, the ZIP+4-assigned and input-ZIP+4 bytes, the
  // two no-carrier-route marks (no route for the ZIP and add-on), the
  // add-on decision mark, the ZIP-move byte, the kind-try and control-step
  // bytes.
  std::int32_t deliveryPointCode = -1;
  std::uint8_t zip4Assigned = 0;
  std::uint8_t inputZip4 = 0;
  std::uint8_t noCarrierRoute = 0;
  std::uint8_t noCarrierRoute2 = 0;
  std::uint8_t addonDecided = 0;
  std::uint8_t zipMoveMark = 0;
  std::uint8_t kindTry = 0;
  std::uint8_t controlStep = 0;
  // The word group of the recorded urbanization, -1 without one.
  std::int32_t urbanizationLine = -1;
  // The work text's line-count byte (2 for a line of more than three
  // words) and the position of the word that gave it.
  std::uint8_t workLineCount = 0;
  std::int32_t workPosition = 0;
  // The rural-route line: the route word was not written "RR" or "HC" (or
  // its line is long), the chosen route result's flag byte, and the route
  // entry's seven characters.
  std::uint8_t routeSpellingFlag = 0;
  std::uint8_t routeFlag = 0;
  std::array<char, 7> routeText{};
  // The code of a result decided without a street, PO Box or route line
  // (50: from the ZIP Code alone); 0 while none is set.
  std::int32_t resultCode = 0;
  // Set when the lookup is to stop (its time is up): the line steps under
  // way give up.
  std::int32_t stopWord = 0;
  // The PO Box keyword was not written "PO BOX" (or stood far from the
  // line's end).
  std::uint8_t keywordVariantFlag = 0;
  // Option kPartialProfileRules: the ZIP Code the caller found for the address (0 none) and
  // the add-on it expects; a military line is stored only with that add-on.
  std::int32_t zipFound = 0;
  std::int32_t expectedAddOn = 0;
};
