#pragma once
// The ZIP+4 assignment of one street record: the result codes it answers,
// the status codes it leaves in the binary-match workspace, the cursor
// that chooses the reading of the house number, and the layout of the
// record's detail entries (bytes counted from 0).
//
// A street record's byte 1 holds its type in the high nibble (0 numeric
// ranges, 1 grid numbers, 2 text ranges, 3 numeric ranges with fraction
// marks; a byte of 64 or more is invalid); bytes 7-10 the offset of its
// detail entries (25 bits) and bytes 11-12 their count. A detail entry's
// bytes 0-1 hold its add-on code or the index of its list, bytes 2-3 the
// list's entry count (little-endian), byte 5 bit 7 marks a room record and
// bit 6 three extension bytes after the entry's numbers.

#include <cstddef>
#include <cstdint>

class StreetDataRecords;

// What the assignment made of a record (bit 7 added when the input's
// add-on confirmed it).
inline constexpr int kNoZip4 = 0;
inline constexpr int kZip4FromRange = 17;
inline constexpr int kZip4FromDefault = 33;
inline constexpr int kZip4FromRoomList = 49;
inline constexpr int kZip4RoomConfirmed = 57;
inline constexpr int kZip4InputConfirmed = 0x80;

// Add-on values beyond 9999.
inline constexpr std::int32_t kDefaultRecordAddon = 10000;
inline constexpr std::int32_t kSpecialAddonHeld = 10002;

// Status codes of the binary-match workspace.
inline constexpr std::int32_t kInvalidRecordType = -4;
inline constexpr std::int32_t kOutsideStreetData = -7;

// Street record fields.
inline constexpr std::size_t kStreetRecordBytes = 13;
inline constexpr std::uint8_t kFirstInvalidTypeByte = 64;
inline constexpr std::uint8_t kTwoSlotRecord = 0x10;
int RecordRangeType(const std::uint8_t* record);
// The unsigned count of bytes 11-12.
std::int32_t DetailEntryCount(const std::uint8_t* record);

// Detail entry fields.
inline constexpr std::uint8_t kRoomRecord = 0x80;
inline constexpr std::uint8_t kEntryExtension = 0x40;
// The bytes of a detail entry of the record type, with its extension.
std::size_t DetailEntrySize(int type, const std::uint8_t* entry);
// The big-endian add-on code or list index of bytes 0-1, and the list's
// entry count of bytes 2-3.
std::uint16_t DetailEntryWord(const std::uint8_t* entry);
std::int32_t DetailEntryListCount(const std::uint8_t* entry);

// Whether the record, each of its detail entries and each entry's list lie
// wholly in the current street data.
bool DetailEntriesInside(const StreetDataRecords& data, const std::uint8_t* record);

// Which reading of the house number the assignment tries: the round asks
// for form 1 or 2 (any other value: form 0); the assignment moves the next
// form on. The binary street match keeps one cursor per group of record
// types (numeric, grid, text) and starts each later round at the next
// forms.
struct NumberFormCursor {
  static constexpr std::int32_t kLastForm = 2;
  std::int32_t current = 0;
  std::int32_t next = 0;
  std::int32_t round = 0;
  std::int32_t spare = 0;
  std::int32_t RequestedForm() const { return round == 1 || round == 2 ? round : 0; }
  // The next form: the current one + 1, after the last form 0.
  void Advance() { next = current + 1 > kLastForm ? 0 : current + 1; }
};
