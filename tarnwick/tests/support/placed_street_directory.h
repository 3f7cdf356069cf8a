// A written directory put in place as the open leaves it for street work:
// the last-line images, the street index and common street names, the
// sections and word groups mapped, and every written street data file
// loaded in its parts.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "database/access/street_sections.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "support/file_image.h"
#include "testing/directory_writer.h"
#include "written_images.h"

namespace tarnwicktest {

inline void PlaceStreetDirectory(const std::map<std::string, testkit::ByteVector>& files, ImageEnd end) {
  DirectoryData& dd = directoryData;
  const auto image = [&](const char* name) {
    const auto found = files.find(name);
    return found == files.end() ? FileImage() : ImageOf(found->second, end);
  };
  dd.outNdx = image("out/out.ndx");
  dd.outChr = image("out/out.chr");
  dd.outBin = image("out/out.bin");
  dd.outZip = image("out/out.zip");
  dd.strrefNdx = image("str/strref.ndx");
  dd.commonStreetsBin = image("str/commonstreets.bin");
  AmsDatabase::MapDirectorySections();
  BuildWordGroupMap();
  const auto fileName = [](int file) { return "str/strbin.00" + std::to_string(file); };
  MapStreetSections([&](int file) -> std::uint64_t {
    const auto found = files.find(fileName(file));
    return found == files.end() ? 0 : found->second.size();
  });
  for (int file = 0; file < kStreetDataFiles; ++file) {
    const auto found = files.find(fileName(file));
    if (found != files.end()) LoadStreetParts(found->second, dd.streetFiles[static_cast<std::size_t>(file)], end);
  }
}

// Only the street index and the street data file of the written ZIP Code
// (strbin.001), with the record layout of a cycle-11 directory.
inline void PlaceStreetFileOne(const std::map<std::string, testkit::ByteVector>& files, ImageEnd end) {
  DirectoryData& dd = directoryData;
  dd.strrefNdx = ImageOf(files.at("str/strref.ndx"), end);
  dd.cycle = 11;
  dd.newFormat = dd.cycle7 = true;
  SetRecordLayoutByFormat();
  const testkit::ByteVector& bytes = files.at("str/strbin.001");
  MapStreetSections([&bytes](int file) -> std::uint64_t { return file == 1 ? bytes.size() : 0; });
  LoadStreetParts(bytes, dd.streetFiles[1], end);
}

}  // namespace tarnwicktest
