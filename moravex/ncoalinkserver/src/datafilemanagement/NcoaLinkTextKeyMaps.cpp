/*
 * Builds three lookup tables from list files: whole lines keyed by their first characters,
 * one-letter codes keyed by name, and short texts keyed by record number. Each loader finds its
 * folder through TableDirectory, fills a new table and hands it to the caller without storing it
 * in the manager.
 */
#include <array>
#include <string>

#include "datafilemanagement/NcoaListLines.h"
#include "ncoalinkserver/NcoaFastFile.h"
#include "ncoalinkserver/NcoaFieldDecoding.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "ncoalinkserver/NcoaLinkKeyMapTable.h"
#include "ncoalinkserver/NcoaLinkNames.h"

namespace NcoaLink {
namespace {

constexpr int kGenderNameLength = 10;
constexpr int kHintRecordLength = 8;
constexpr int kCityStateKeyLength = 6;

// A fixed field as text, white space removed at the end, then at the start.
platform::CString TrimmedField(const char* bytes, int length) {
  platform::CString text = FixedFieldToCString(bytes, length);
  text.TrimRight();
  text.TrimLeft();
  return text;
}

}  // namespace

std::shared_ptr<CNcoaLinkKeyMapTable> CNcoaLinkDataMgr::LoadCityStateLastLineTable() const {
  auto table = std::make_shared<CNcoaLinkKeyMapTable>();
  ForEachListLine(TableDirectory(TableId::kCityStateLastLine) + kCityStateLastLineFile, [&](const std::string& line) {
    const int length = static_cast<int>(line.size());
    // A line shorter than six characters is its own key. The value repeats the key: "ABCDEFGH" is
    // stored under "ABCDEF" as "ABCDEFGH".
    table->Add(FixedFieldToCString(line.data(), std::min(length, kCityStateKeyLength)),
               FixedFieldToCString(line.data(), length));
  });
  return table;
}

std::shared_ptr<CNcoaLinkKeyMapTable> CNcoaLinkDataMgr::LoadGenderTable() const {
  auto table = std::make_shared<CNcoaLinkKeyMapTable>();
  CNcoaFastFile file;
  file.Open(TableDirectory(TableId::kGender) + kGenderFile);
  while (!file.IsEOF()) {
    std::array<char, kGenderNameLength> name{};
    char code = 0;
    char separator = 0;
    // A record takes 10 + 1 + 1 = 12 bytes. The separator is read only to move on to the next
    // record.
    file.Read(name.data(), kGenderNameLength);
    file.Read(&code, 1);
    file.Read(&separator, 1);
    table->Add(TrimmedField(name.data(), kGenderNameLength), FixedFieldToCString(&code, 1));
  }
  // These titles come from the code, so they are added even when the file is empty.
  table->Add(platform::CString("MS"), "F");
  table->Add(platform::CString("MR"), "M");
  table->Add(platform::CString("MISS"), "F");
  return table;
}

std::shared_ptr<CNcoaLinkKeyMapTable> CNcoaLinkDataMgr::LoadHintInfoTable() const {
  auto table = std::make_shared<CNcoaLinkKeyMapTable>();
  CNcoaFastFile file;
  file.Open(TableDirectory(TableId::kHintInfo) + kHintInfoFile);
  std::int32_t number = 0;
  while (!file.IsEOF()) {
    std::array<char, kHintRecordLength> record{};
    // Numbers start at 1 and count blank records too, so the third record has key 3 whatever the
    // second holds.
    ++number;
    file.Read(record.data(), kHintRecordLength);
    table->Add(number, TrimmedField(record.data(), kHintRecordLength));
  }
  return table;
}

}  // namespace NcoaLink
