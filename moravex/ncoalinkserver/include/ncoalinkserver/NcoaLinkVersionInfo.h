#pragma once
// The version headers of the NCOALink product.
//
// DVDHDR01.DAT, six lines of 81 bytes (80 characters and a line end), every
// value starting in column 18 of its line (offsets from the file start):
//   18   50  description (up to the first zero byte)
//   68    1  first header character
//   69    1  second header character
//   180   8  first date, YYYYMMDD
//   261   4  product number
//   342   8  second date, YYYYMMDD
//   423   8  third date, YYYYMMDD
// DHDR.TXT, its first 75 bytes: a date YYYYMMDD, then a 4-digit number.
//
// Dates are stored as the moment of local midnight of the day. A date before
// 1970, a month outside 1 to 12 or a day outside 1 to 31 raises the class
// library's result exception (platform::CLibResultException, thrown by
// pointer) with E_FAIL; a day the calendar cannot convert, E_INVALIDARG. A
// day past the end of its month moves into the next month.

#include <cstdint>

#include "errorhandling/GenericError.h"
#include "platform/cstring.h"

namespace NcoaLink {

using ErrorHandling::CGenericError;

class CNcoaLinkDataFileVersionInfo {
 public:
  virtual ~CNcoaLinkDataFileVersionInfo() = default;

  // A missing or unreadable file returns the reader's error and changes
  // nothing. A file shorter than six lines raises the reader's "End of
  // File." error; a bad date raises as described above. Fields read before
  // such a failure keep their new values.
  CGenericError Load(const platform::CString& path);

  platform::CString description;
  char firstHeaderCharacter = 0;
  char secondHeaderCharacter = 0;
  std::int64_t firstDate = 0;
  std::int32_t productNumber = 0;
  std::int64_t secondDate = 0;
  std::int64_t thirdDate = 0;
};

class CNcoaLinkDailyDeleteFileVersionInfo {
 public:
  virtual ~CNcoaLinkDailyDeleteFileVersionInfo() = default;

  // As CNcoaLinkDataFileVersionInfo::Load, for a 75-byte header; sets loaded.
  CGenericError Load(const platform::CString& path);

  std::int64_t date = 0;
  std::int32_t number = 0;
  bool loaded = false;
};

// The moment of a local time as the class library's time class makes it:
// the range checks above, then the calendar with the daylight-saving flag
// (-1: the calendar decides).
std::int64_t LocalTimeFromFields(int year, int month, int day, int hour, int minute, int second, int daylight);

}  // namespace NcoaLink
