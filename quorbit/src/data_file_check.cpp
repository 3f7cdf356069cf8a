#include "data_file_check.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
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

void ReportUnreadable(const std::string& name, int engineCode) {
  std::fprintf(stderr, "z4opencfg: the engine cannot read %s (code 0x%08" PRIX32 "); address inquiries need it\n",
               name.c_str(), static_cast<std::uint32_t>(engineCode));
}

}  // namespace

bool CheckInquiryDataFiles(OpenError& error) {
  bool allRead = true;
  for (const std::int32_t fileCode : kInquiryDataFileCodes) {
    std::string date;
    const int result = ReadBatchDateProperty(fileCode, date);
    if (result == kNoBatchTask) return allRead;
    if (result == 0) continue;
    const std::string name = FileNameText(fileCode);
    ReportUnreadable(name, result);
    if (allRead) error = OpenError{fileCode, result, name};
    allRead = false;
  }
  return allRead;
}

}  // namespace quorbit
