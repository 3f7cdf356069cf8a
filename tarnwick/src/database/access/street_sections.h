#pragma once
// The street-data sections: the street data of the hundred ZIP Codes of one
// three-digit prefix, which lie together in the strbin file of their first
// digit. A section starts at the street-data offset of its first ZIP Code
// that has street data and runs to the next section's start in its file, or
// to the file's end.

#include <cstdint>
#include <functional>

// The street reference index strref.ndx: a head, then one entry per ZIP
// Code 0 to 99999.
inline constexpr std::uint64_t kStreetReferenceHead = 298;
inline constexpr std::uint64_t kStreetReferenceEntry = 34;

// Where the entry of the ZIP Code begins.
inline std::uint64_t StreetReferenceAt(std::int32_t zip) {
  return kStreetReferenceHead + kStreetReferenceEntry * static_cast<std::uint32_t>(zip);
}

// Fills the sections' first offsets and lengths (directory_data.h) from
// strref.ndx, read in the directory words' byte order, and the sizes of the
// ten strbin files; a section without street data has the offset -1.
void MapStreetSections(const std::function<std::uint64_t(int file)>& fileSize);
