/*
 * Reads version details from the fixed header at the start of a product file or a daily delete
 * file. Each Load copies the header into a buffer, cuts numbers and texts out by offset, and turns
 * YYYYMMDD dates into local midnight. A file that does not open comes back as an error, but a date
 * out of range throws, so callers must be ready for both.
 */
#include "ncoalinkserver/NcoaLinkVersionInfo.h"

#include <ctime>

#include "ncoalinkserver/NcoaFastFile.h"
#include "ncoalinkserver/NcoaFieldDecoding.h"
#include "platform/clock.h"
#include "platform/libexception.h"

namespace NcoaLink {

namespace {

constexpr std::uint32_t kHeaderLineLength = 81;
constexpr std::uint32_t kHeaderLineCount = 6;
constexpr std::uint32_t kDailyDeleteHeaderLength = 75;

// Offsets in the product header.
constexpr int kDescriptionAt = 18;
constexpr int kDescriptionLength = 50;
constexpr int kFirstHeaderCharacterAt = 68;
constexpr int kSecondHeaderCharacterAt = 69;
constexpr int kFirstDateAt = 180;
constexpr int kProductNumberAt = 261;
constexpr int kSecondDateAt = 342;
constexpr int kThirdDateAt = 423;

// Offsets in the daily delete header.
constexpr int kDailyDeleteDateAt = 0;
constexpr int kDailyDeleteNumberAt = 8;

// Local midnight of the YYYYMMDD text at data.
std::int64_t LocalMidnightOfDateText(const char* data) {
  // The final -1 leaves it to the time library to decide whether daylight saving applies on that
  // date.
  return LocalTimeFromFields(FixedFieldToInt(data, 4), FixedFieldToInt(data + 4, 2), FixedFieldToInt(data + 6, 2), 0,
                             0, 0, -1);
}

}  // namespace

std::int64_t LocalTimeFromFields(int year, int month, int day, int hour, int minute, int second, int daylight) {
  // The day is held only against 31, whatever the month.
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59) {
    platform::ThrowResultException(platform::E_FAIL);
  }
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so March 2024 is 124 and 2.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = daylight;
  const std::int64_t moment = platform::FromLocalTime(local);
  // The conversion reports failure as -1, which must not pass as a moment.
  if (moment == -1) platform::ThrowResultException(platform::E_INVALIDARG);
  return moment;
}

CGenericError CNcoaLinkDataFileVersionInfo::Load(const platform::CString& path) {
  CNcoaFastFile reader;
  const CGenericError opened = reader.Open(path);
  if (opened.IsError()) return opened;
  char header[kHeaderLineLength * kHeaderLineCount];
  for (std::uint32_t line = 0; line < kHeaderLineCount; ++line) {
    // Six reads in a row fill one block without gaps, which the offsets above depend on.
    reader.Read(header + line * kHeaderLineLength, kHeaderLineLength);
  }
  description = FixedFieldToCString(header + kDescriptionAt, kDescriptionLength);
  firstHeaderCharacter = header[kFirstHeaderCharacterAt];
  secondHeaderCharacter = header[kSecondHeaderCharacterAt];
  productNumber = FixedFieldToInt(header + kProductNumberAt, 4);
  firstDate = LocalMidnightOfDateText(header + kFirstDateAt);
  secondDate = LocalMidnightOfDateText(header + kSecondDateAt);
  thirdDate = LocalMidnightOfDateText(header + kThirdDateAt);
  reader.Close();
  return CGenericError::NoError();
}

CGenericError CNcoaLinkDailyDeleteFileVersionInfo::Load(const platform::CString& path) {
  CNcoaFastFile reader;
  const CGenericError opened = reader.Open(path);
  if (opened.IsError()) return opened;
  char header[kDailyDeleteHeaderLength];
  reader.Read(header, kDailyDeleteHeaderLength);
  number = FixedFieldToInt(header + kDailyDeleteNumberAt, 4);
  date = LocalMidnightOfDateText(header + kDailyDeleteDateAt);
  reader.Close();
  // Set last, so a date that throws does not mark the header as loaded.
  loaded = true;
  return CGenericError::NoError();
}

}  // namespace NcoaLink
