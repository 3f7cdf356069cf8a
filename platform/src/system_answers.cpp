/*
 * Answers questions usually put to Windows: message texts, month and day names, locale settings,
 * letter tests and stock bitmap sizes. The month and day names are English whatever the user's
 * locale.
 */
#include "platform/system_answers.h"

#include <array>

namespace platform {

namespace {

constexpr std::array<const char*, 12> kLongMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                     "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

constexpr std::uint32_t kMessageNotFound = 317;  // ERROR_MR_MID_NOT_FOUND

std::string FirstThree(const char* name) { return std::string(name).substr(0, 3); }

}  // namespace

// Tries E_FAIL and the missing-message code first, then unwraps an HRESULT that carries a Win32
// error in its low 16 bits: 0x80070005 is looked up as 5. Other codes are looked up unchanged.
std::string SystemMessageText(std::uint32_t code) {
  if (static_cast<HRESULT>(code) == E_FAIL) return "Unspecified error\r\n";
  if (code == kMessageNotFound) {
    return "The system cannot find message text for message number 0x%1 in the message file for %2.\r\n";
  }
  if ((code & 0xFFFF0000u) == 0x80070000u) return SystemErrorMessage(code & 0xFFFFu);
  return SystemErrorMessage(code);
}

// Months and days count from 1, and a number out of range gives an empty text; day 1 is Sunday.
std::string LongMonthName(int month) { return month >= 1 && month <= 12 ? kLongMonths[month - 1] : ""; }
std::string ShortMonthName(int month) { return month >= 1 && month <= 12 ? FirstThree(kLongMonths[month - 1]) : ""; }
std::string LongDayName(int day) { return day >= 1 && day <= 7 ? kLongDays[day - 1] : ""; }
std::string ShortDayName(int day) { return day >= 1 && day <= 7 ? FirstThree(kLongDays[day - 1]) : ""; }

std::string LocaleNegativeSign() { return "-"; }
std::string LocaleShortDateFormat() { return {}; }

bool IsCharAlphaA(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  switch (c) {
    case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA:
      return true;
    default:
      // From 0xC0 up, bytes count as letters except 0xD7 and 0xF7, the multiplication and division
      // signs in Latin-1.
      return c >= 0xC0 && c != 0xD7 && c != 0xF7;
  }
}

BitmapSize StockBitmapSize(int id) { return id == OBM_CHECKBOXES ? BitmapSize{52, 39} : BitmapSize{}; }

}  // namespace platform
