#pragma once
// What the system answers about its messages, its locale and its stock
// resources, for code that asks the way it asks on the desktop.

#include <cstdint>
#include <string>

#include "platform/errors.h"

namespace platform {

// The system's text for a message number: a system error number, a system
// error folded into a result code (facility 7), or E_FAIL; ends in "\r\n" as
// the system hands it out, inserts "%1".."%9" left for the caller. Empty for
// a number the table does not hold.
std::string SystemMessageText(std::uint32_t code);

// Month and day names of the English locale: 1-12 and 1-7 (1 is Sunday);
// empty outside those ranges.
std::string LongMonthName(int month);
std::string ShortMonthName(int month);
std::string LongDayName(int day);
std::string ShortDayName(int day);

// The locale's negative sign and short date format (empty: the locale sets
// none, and callers choose their own).
std::string LocaleNegativeSign();
std::string LocaleShortDateFormat();

// Whether a character of the ANSI code page (Windows-1252) is a letter.
bool IsCharAlphaA(unsigned char c);

// The stock check-box bitmap: four states across and three rows down.
constexpr int OBM_CHECKBOXES = 32759;
struct BitmapSize {
  int width = 0;
  int height = 0;
};
// Size of a stock bitmap; zero for one the system does not hold.
BitmapSize StockBitmapSize(int id);

}  // namespace platform
