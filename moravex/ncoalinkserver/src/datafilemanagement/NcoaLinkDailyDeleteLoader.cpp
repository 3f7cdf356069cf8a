/*
 * Chooses which daily delete file to use and opens it as a table. Numbers are probed upward from 0
 * and the last of the unbroken run is taken; the unnumbered name is the fallback when number 0 is
 * absent. A failed open is logged as fatal and returned as null.
 */
#include "generalcode/Logger.h"
#include "ncoalinkserver/NcoaFastFile.h"
#include "ncoalinkserver/NcoaFieldDecoding.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "ncoalinkserver/NcoaLinkFixedRecordTables.h"
#include "ncoalinkserver/NcoaLinkNames.h"

namespace NcoaLink {
namespace {

constexpr char kDailyDeleteBase[] = "DailyDel";
constexpr char kDailyDeleteExtension[] = ".Dat";

platform::CString NumberedDailyDeleteFile(const platform::CString& directory, std::int32_t number) {
  return directory + kDailyDeleteBase + IntToCString(number) + kDailyDeleteExtension;
}

}  // namespace

std::shared_ptr<CNcoaLinkDailyDeleteTable> CNcoaLinkDataMgr::LoadDailyDeleteTable() const {
  const platform::CString directory = TableDirectory(TableId::kDailyDelete);
  // Stops at the first gap: with DailyDel0.Dat, DailyDel1.Dat and DailyDel3.Dat present, count
  // ends at 2 and DailyDel1.Dat is opened.
  std::int32_t count = 0;
  while (CNcoaFastFile::Exists(NumberedDailyDeleteFile(directory, count))) ++count;
  const platform::CString path = count == 0 ? directory + kDailyDeleteBase + kDailyDeleteExtension
                                            : NumberedDailyDeleteFile(directory, count - 1);
  auto table = std::make_shared<CNcoaLinkDailyDeleteTable>();
  const CGenericError opened = table->Open(path);
  if (!opened.IsError()) return table;
  if (count == 0) {
    OSTREL_LOG(kLogDomainDataLoad, Logging::LogFatal,
               "Unable to open the daily delete file: \"" << path.str() << "\" does not exist.");
  } else {
    OSTREL_LOG(kLogDomainDataLoad, Logging::LogFatal,
               "Unable to open the daily delete file \"" << path.str() << "\": " << opened.message);
  }
  return nullptr;
}

}  // namespace NcoaLink
