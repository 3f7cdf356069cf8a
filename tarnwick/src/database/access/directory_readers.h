#pragma once
// The process-wide location file reader and street section reader that the
// directory loader creates and the release destroys, and the section read
// that the street-data accessors make through them.

#include <cstdint>
#include <memory>
#include <string>

#include "database/access/location_file_reader.h"
#include "database/access/street_file_reader.h"

// Null until the loader made them and after the release.
dgu::LocationFileReader* LocationReader();
dgu::StreetFileReader* StreetReader();

// The section of the ZIP Code from the open strbin files, with readAhead
// also asking for the next section ahead when it has street data; empty
// without a reader or a section.
std::shared_ptr<dgu::StreetFile> ReadStreetSection(std::int32_t zip, bool readAhead = false);

void CreateLocationReader(const std::string& folder, bool onDemand);
void CreateStreetReader(bool readAhead);
void ReleaseDirectoryReaders();
