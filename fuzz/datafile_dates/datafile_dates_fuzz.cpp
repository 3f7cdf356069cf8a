// Feeds arbitrary bytes to the data-file locator's date reads and to the
// date-text reader. The first byte chooses: odd reads the rest as a date
// text; even writes the rest as a data file (which one: the byte's bits 1-3;
// found through the registry when bit 4 is set, else the settings file) and
// reads its dates and head through the locator.
// A date text gives the zero date or a calendar date that formats without
// failing and reads back the same. A dated file's dates are read when its
// head is whole and its length field is the file's size, and then are
// exactly the head's bytes; otherwise the read fails with an error and
// leaves the date as it was. Anything else stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "datafiles/DataFileHeader.h"
#include "datafiles/DataFileInfo.h"
#include "fuzz_setup.h"
#include "platform/comerror.h"
#include "platform/registry.h"
#include "testing/environment.h"

namespace {

using AddressMatching::DataFiles::CDataFileDate;
using AddressMatching::DataFiles::CDataFileHeader;
using AddressMatching::DataFiles::CPackedDate;
using DataFileInfo::ComponentID;
namespace FileIDs = DataFileInfo::FileIDs;

using fuzzing::Check;

void CheckDateText(const std::string& text) {
  const CPackedDate date = AddressMatching::DataFiles::ParseDateText(text);
  if (date.IsZero()) return;
  std::string written;
  try {
    written = date.Format("%m/%d/%Y");
  } catch (...) {
    Check(false);
  }
  Check(AddressMatching::DataFiles::ParseDateText(written) == date);
  CDataFileDate unpacked;
  unpacked.Unpack(date);
  Check(unpacked.ToCalendarDate() == date);
  try {
    unpacked.ToTime();
  } catch (const platform::ComError&) {
    // before 1970
  }
}

constexpr ComponentID kFiles[] = {FileIDs::AddressFile, FileIDs::ELot,     FileIDs::Dpv,       FileIDs::Ews,
                                  FileIDs::Geocode,     FileIDs::LacsLink, FileIDs::SuiteLink, FileIDs::Dsf2};

std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

CDataFileDate DateAt(const std::string& b, std::size_t at) {
  CDataFileDate date;
  date.year = static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
  date.month = static_cast<unsigned char>(b[at + 2]);
  date.day = static_cast<unsigned char>(b[at + 3]);
  return date;
}

class Surroundings {
 public:
  Surroundings() {
    const std::string folder = system.root().MakeDir("data");
    std::string settings = "[AddressDataFiles]\r\n";
    for (const ComponentID id : kFiles) settings += DataFileInfo::GetIniKey(id) + "=" + folder + "\r\n";
    system.root().WriteFile("windows/Vokra.INI", settings);
    namespace reg = platform::registry;
    reg::Key key = nullptr;
    reg::CreateKey(reg::LocalMachine(), DataFileInfo::GetLocationSettings().registryKeyPath + "\\Paths",
                   reg::KEY_ALL_ACCESS, &key);
    for (const ComponentID id : kFiles) {
      reg::SetStringValue(key, DataFileInfo::GetRegistryValueName(id), folder);
    }
    reg::CloseKey(key);
  }
  void Write(ComponentID id, const std::string& bytes) const {
    system.root().WriteFile("data/" + DataFileInfo::GetDataFileName(id), bytes);
  }
  void Remove(ComponentID id) const { std::remove(system.root().Join("data/" + DataFileInfo::GetDataFileName(id)).c_str()); }

 private:
  testkit::IsolatedSystem system;
};

void CheckDataFile(std::uint8_t choice, const std::string& bytes) {
  static const Surroundings surroundings;
  const ComponentID id = kFiles[(choice >> 1) % 8];
  DataFileInfo::LocationSettings settings;
  settings.locator = (choice & 16) != 0 ? DataFileInfo::LocatorKind::Registry : DataFileInfo::LocatorKind::SettingsFile;
  DataFileInfo::SetLocationSettings(settings);
  surroundings.Write(id, bytes);

  const bool version1 = bytes.size() >= 4 && U32(bytes, 0) == 1;
  const bool whole = bytes.size() >= (version1 ? 28u : 32u) && U32(bytes, 12) == bytes.size();
  const CDataFileDate untouched{7, 7, 7};
  for (const bool release : {false, true}) {
    CDataFileDate date = untouched;
    const auto error = release ? DataFileInfo::GetDataFileReleaseDate(id, date) : DataFileInfo::GetDataFileDate(id, date);
    Check(error.IsError() != whole);
    if (!whole) {
      Check(date == untouched);
      continue;
    }
    Check(date == (release ? (version1 ? CDataFileDate() : DateAt(bytes, 16)) : DateAt(bytes, 8)));
    try {
      date.ToCalendarDate().Format("%Y/%m/%d");
    } catch (const std::out_of_range&) {
      // a date outside the calendar
    }
  }

  FileHandling::CFileLocation location;
  Check(!DataFileInfo::LocateDataFile(id, location).IsError());
  CDataFileHeader head;
  const auto error = DataFileInfo::ReadDataFileHeadStart(location, head);
  Check(error.IsError() == (bytes.size() < 16));
  if (!error.IsError()) Check(head.version == static_cast<std::int32_t>(U32(bytes, 0)) && head.length == U32(bytes, 12));
  surroundings.Remove(id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) != 0) {
    CheckDateText(rest);
  } else {
    CheckDataFile(data[0], rest);
  }
  return 0;
}
