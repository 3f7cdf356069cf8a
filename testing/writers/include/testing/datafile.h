#pragma once
// Writers of the pieces every data file of the engine's own family shares:
// the 20-byte file head, the prefix that files built from sections put in
// front of them (32 bytes, 28 in version 1), and the "QV42" section headers
// (16 bytes, 20 with an entry count). All values little-endian.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "testing/bytes.h"

namespace testkit {

// A date as the data files store it: year (16 bits), month, day (8 bits each).
struct PackedDate {
  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
};

ByteWriter& WritePackedDate(ByteWriter& w, PackedDate date);

struct FileHead {
  std::int32_t version = 4;
  std::string kind = "CASS";  // four characters
  PackedDate dataDate;
  std::uint32_t length = 0;  // of the whole file; see PatchFileLength
  PackedDate releaseDate;
};

// The 20-byte head: version, kind, data date, length, release date.
ByteWriter& WriteFileHead(ByteWriter& w, const FileHead& head);
// Only its first 16 bytes (no release date).
ByteWriter& WriteShortFileHead(ByteWriter& w, const FileHead& head);

struct FilePrefix {
  FileHead head;
  std::int32_t stringTableOffset = 0;  // where the "STBL" directory lies
  std::int32_t zip4Offset = 0;         // where the ZIP+4 area begins
  std::int32_t stringTableEnd = 0;     // where the string-table area must end
};

// The 32-byte prefix; for head version 1 the 28-byte form, whose three
// offsets follow the first 16 bytes of the head directly.
ByteWriter& WriteFilePrefix(ByteWriter& w, const FilePrefix& prefix);

// Sets the head's length field (at headOffset + 12) to the writer's size.
void PatchFileLength(ByteWriter& w, std::size_t headOffset = 0);

// A section header with a zero length; returns where it begins, for
// EndSection. The counted form carries the entry count at offset 16.
std::size_t BeginSection(ByteWriter& w, std::int32_t version, std::string_view name);
std::size_t BeginCountedSection(ByteWriter& w, std::int32_t version, std::string_view name, std::uint32_t count);
// Sets the section's length (counted from its header's first byte) to what
// was written since BeginSection.
void EndSection(ByteWriter& w, std::size_t sectionStart);

}  // namespace testkit
