#pragma once
// A written directory's street data put in place as the open leaves it,
// without opening: the images of accessor_fixture.h, the section table,
// and the sections either loaded whole (by hundred-group parts) or read on
// demand through the street section reader from the written strbin files;
// strfrm.chr as an image, or as a stream with option position 2.

#include <algorithm>
#include <cstdio>
#include <string>

#include "accessor_fixture.h"
#include "database/access/directory_readers.h"
#include "database/access/street_sections.h"
#include "lookup/lookup_options.h"

namespace tarnwicktest {

inline std::string StreetFileName(int file) { return "str/strbin.00" + std::to_string(file); }

class WrittenStreetData : public WrittenImages {
 public:
  WrittenStreetData(const testkit::DirectoryDescription& d, bool onDemand, std::initializer_list<Option> options = {},
                    bool readAhead = false)
      : WrittenImages(d, options) {
    DirectoryData& dd = directoryData;
    dd.cycle7 = d.cycle >= 7;
    MapStreetSections([this](int file) { return files[StreetFileName(file)].size(); });
    for (int file = 0; file < kStreetDataFiles; ++file) {
      if (onDemand) OpenStreetFile(file); else LoadStreetParts(files[StreetFileName(file)], StreetFiles(file));
    }
    if (onDemand) CreateStreetReader(readAhead);
    const testkit::ByteVector& firms = files["str/strfrm.chr"];
    if (lookupOptions.Get(Option::kFirmNamesStreamed) != 0)
      dd.strfrmStream.reset(std::fopen(Work().WriteFile("str/strfrm.chr", firms).c_str(), "rb"));
    else
      dd.strfrmChr = ImageOf(firms);
  }

 private:
  StreetDataFile& StreetFiles(int file) { return directoryData.streetFiles[static_cast<std::size_t>(file)]; }
  void OpenStreetFile(int file) {
    const std::string path = Work().WriteFile(StreetFileName(file), files[StreetFileName(file)]);
    directoryData.streetFiles[static_cast<std::size_t>(file)].handle = std::fopen(path.c_str(), "rb");
  }
};

}  // namespace tarnwicktest
