/*
 * Carries the fields DecodeEntry unpacks from one entry; a field whose packed number is 0 keeps
 * its initial value from here, a blank or an empty text.
 */
#pragma once
// One decoded ZIP+4 detail record of a reverse-nine lookup.

#include <cstdint>

#include "RecordTypeFromLetter.h"
#include "platform/cstring.h"

namespace MoravexLib {

struct Reverse9Record {
  std::uint16_t addonHigh = 0;
  std::uint16_t addonLow = 0;
  platform::CString primaryLow;
  platform::CString primaryHigh;
  char primaryOddEven = ' ';
  platform::CString unitDesignator;
  platform::CString secondaryHigh;
  platform::CString secondaryLow;
  char secondaryOddEven = ' ';
  platform::CString preDirectional;
  platform::CString streetName;
  platform::CString postDirectional;
  platform::CString carrierRoute;
  platform::CString lastLineNumber;
  platform::CString suffix;
  char recordType = ' ';
  platform::CString urbanization;
  platform::CString city;
  platform::CString state;
  platform::CString reserved1;
  platform::CString reserved2;
  platform::CString reserved3;
  // Set together with recordType: 'S' goes with 5, and the blank goes with the unknown code 6.
  int recordTypeCode = kUnknownRecordTypeCode;
};

}  // namespace MoravexLib
