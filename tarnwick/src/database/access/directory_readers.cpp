/*
 * Holds one location reader and one street section reader for the whole process and turns a ZIP
 * Code into a section read. The section is the ZIP Code divided by 100, and its place comes from
 * the tables of directoryData. The getters lend pointers that end with the next create or release.
 */
#include "database/access/directory_readers.h"

#include "database/open/directory_data.h"

namespace {

std::unique_ptr<dgu::LocationFileReader> locationReader;
std::unique_ptr<dgu::StreetFileReader> streetReader;

// A section without a start or a length gives an empty place, whose null file the callers test.
dgu::SectionPlace PlaceOfSection(std::int32_t section) {
  const auto s = static_cast<std::size_t>(section);
  const DirectoryData& d = directoryData;
  if (d.firstOffsets[s] < 0 || d.spans[s] <= 0) return {};
  return {d.streetFiles[s / kStreetDataGroups].handle, static_cast<std::uint32_t>(d.firstOffsets[s]),
          static_cast<std::uint32_t>(d.spans[s])};
}

}  // namespace

dgu::LocationFileReader* LocationReader() { return locationReader.get(); }
dgu::StreetFileReader* StreetReader() { return streetReader.get(); }

std::shared_ptr<dgu::StreetFile> ReadStreetSection(std::int32_t zip, bool readAhead) {
  // The sign is tested before the division, since -5 / 100 is 0 and would pass for section 0.
  if (!streetReader || zip < 0 || zip / 100 >= kHundredGroups) return {};
  const std::int32_t section = zip / 100;
  const dgu::SectionPlace place = PlaceOfSection(section);
  if (place.file == nullptr) return {};
  const bool nextExists = readAhead && section + 1 < kHundredGroups;
  const dgu::SectionPlace next = nextExists ? PlaceOfSection(section + 1) : dgu::SectionPlace{};
  return streetReader->ReadSection(zip, place, next);
}

void CreateLocationReader(const std::string& folder, bool onDemand) {
  // Destroys the old reader before the new one is built, so that two never exist at once.
  locationReader.reset();
  locationReader = std::make_unique<dgu::LocationFileReader>(folder, directoryData.oldLocation, onDemand,
                                                             directoryData.locationBin.View());
}

void CreateStreetReader(bool readAhead) {
  streetReader.reset();
  streetReader = std::make_unique<dgu::StreetFileReader>(readAhead);
}

void ReleaseDirectoryReaders() {
  locationReader.reset();
  streetReader.reset();
}
