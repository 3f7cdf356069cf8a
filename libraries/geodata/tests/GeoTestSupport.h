/*
 * Writes the bytes of a test file into a temporary folder and returns its path, which LocationOf
 * turns into the wide-character location that GeoDataImp opens. Tests that need two files in one
 * folder pass a second name.
 */
#pragma once
// Writing a Geocode.cas for a test and opening it.

#include <string>
#include <vector>

#include "filehandling/FileLocation.h"
#include "geodata/GeoDataImp.h"
#include "platform/text.h"
#include "testing/geocode_cas.h"
#include "testing/tempdir.h"

namespace geotest {

inline FileHandling::CFileLocation LocationOf(const std::string& path) {
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  return location;
}

inline std::string WriteGeocode(const testkit::TempDir& dir, const std::vector<std::uint8_t>& bytes,
                                const std::string& name = "Geocode.cas") {
  return dir.WriteFile(name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

}  // namespace geotest
