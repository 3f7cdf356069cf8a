#pragma once
// What the small value types and the text readers read of the loaded
// directory: the packed keys of city entries, the street reference index
// (strref.ndx) and the common street names. The directory database provides
// it; the readers never write through it.

#include <cstdint>
#include <span>

class DirectoryAccess {
 public:
  virtual ~DirectoryAccess() = default;
  // Copies the five-byte packed key of the city entry of the state into key;
  // leaves key untouched when there is no such entry.
  virtual void GetEntryKey(std::int32_t cityEntry, std::int32_t stateIndex, std::uint8_t* key) const = 0;
  // The image of the street reference index; empty when it is not loaded.
  virtual std::span<const std::uint8_t> StreetReferenceIndex() const = 0;
  // The names of a common street group, referred to by its number from a
  // ZIP's street-name list; empty when there is no such group.
  virtual std::span<const std::uint8_t> GetCommonStreetName(std::uint32_t index) const = 0;
};
