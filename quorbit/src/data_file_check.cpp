#include "data_file_check.h"

#include <cstdint>
#include <string>

#include "dates_versions.h"
#include "inquiry_driver.h"
#include "last_error.h"

namespace quorbit {
namespace {

// The date properties of the data files the inquiry's task opens: the
// address data, eLOT (FLD_LOT_NUMBER), DPV, LACSLink, SuiteLink and the
// residential data (FLD_IS_RESIDENCE; the engine reads its RTS.hs9). Each
// is also the file code that z4geterror names the file by.
constexpr std::int32_t kInquiryDataFileCodes[] = {233, 235, 237, 7304, 7306, 7314};

std::string FileNameText(std::int32_t fileCode) {
  const char* name = FileNameOfCode(fileCode);
  return name == nullptr ? "a data file" : name;
}

}  // namespace

bool CheckInquiryDataFiles(OpenError& error) {
  bool allRead = true;
  for (const std::int32_t fileCode : kInquiryDataFileCodes) {
    std::string date;
    const int result = ReadBatchDateProperty(fileCode, date);
    if (result == kNoBatchTask) return allRead;
    if (result == 0) continue;
    if (allRead) error = OpenError{fileCode, result, FileNameText(fileCode)};
    allRead = false;
  }
  return allRead;
}

}  // namespace quorbit
