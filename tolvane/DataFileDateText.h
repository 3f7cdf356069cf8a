#pragma once
// The date of the installed ZIP+4 data as the task objects hand it out.

#include <cstdio>
#include <stdexcept>
#include <string>

#include "datafiles/DataFileHeader.h"
#include "datafiles/DataFileInfo.h"

namespace tolvaneboundary {

// "%Y/%m/%d" of the ZIP+4 data file's header date; "" when the file cannot
// be found or read. Raises std::invalid_argument for a date no calendar
// holds (day 1-31, month 1-12, year 1400-9999).
inline std::string AddressDataDateText() {
  AddressMatching::DataFiles::CDataFileDate date;
  if (DataFileInfo::GetDataFileDate(DataFileInfo::FileIDs::AddressFile, date).IsError() ||
      date == AddressMatching::DataFiles::CDataFileDate()) {
    return std::string();
  }
  if (date.day < 1 || date.day > 31 || date.month < 1 || date.month > 12 || date.year < 1400 || date.year > 9999) {
    throw std::invalid_argument("Invalid data file date");
  }
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", static_cast<int>(date.year), static_cast<int>(date.month),
                static_cast<int>(date.day));
  return text;
}

}  // namespace tolvaneboundary
