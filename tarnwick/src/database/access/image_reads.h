#pragma once
// Checked reads of the loaded directory images for the accessors: a place
// in an image only when the bytes asked for lie inside it.

#include <cstdint>

#include "database/open/directory_data.h"
#include "support/file_image.h"

// The count bytes at the offset of the image, or null.
inline const std::uint8_t* ImageAt(const FileImage& image, std::uint64_t offset, std::uint64_t count) {
  if (image.bytes == nullptr || !Spans(image.View(), offset, count)) return nullptr;
  return image.bytes.get() + offset;
}

// The offset of the state's 44-byte entry in out.ndx; false for a state
// outside the table or before the sections are mapped.
inline bool StateEntryOffset(std::int32_t state, std::uint64_t& offset) {
  const DirectorySections& s = directoryData.sections;
  if (!s.mapped || state < 0 || static_cast<std::uint32_t>(state) >= s.stateCount) return false;
  offset = s.stateTable + 44ull * static_cast<std::uint32_t>(state);
  return ImageAt(directoryData.outNdx, offset, 44) != nullptr;
}
