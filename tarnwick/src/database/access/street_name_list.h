#pragma once
// Stepping through the street-name list of a ZIP Code: a zero byte and 36
// checkpoint slots (a little-endian 32-bit offset from the list's start and
// the little-endian 16-bit number of the group found there; offset
// 0xFFFFFFFF for an empty slot) make its 217-byte head; the groups follow,
// group 0 first. A group is a reference to a common street group (head byte
// 0x7F or 0xFF and a big-endian 16-bit number) or a head byte whose low six
// bits count the names' bytes (with 0x40 set, those bits times 256 plus the
// next byte count them after a two-byte head). A list is read as the span
// it is given, never past its end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class DirectoryAccess;

std::size_t StreetNameListHeaderSize();

// The group of the first checkpoint slot in use, with its number; null when
// no slot is in use or the list is too short to hold the head or the group.
const std::uint8_t* FirstStreetNameEntry(std::span<const std::uint8_t> list, std::int32_t& number);
// The group after the one at the position; null when that group does not
// lie whole before the end.
const std::uint8_t* NextStreetNameEntry(const std::uint8_t* group, const std::uint8_t* end);
// The names of the group at the position: its own (cut at the end) or, for
// a reference, those of the common street group. Empty when there are none.
std::span<const std::uint8_t> StreetNameEntryText(const std::uint8_t* group, const std::uint8_t* end,
                                                  const DirectoryAccess* directory);
// Group n of the list, from the checkpoint when n is at least its number,
// else from group 0; null when the list ends before it or has no groups (its
// first byte is not 0).
const std::uint8_t* FindStreetNameGroup(std::span<const std::uint8_t> list, std::int32_t n);

// What breaks a street-name list (cut to the size its ZIP Code's header
// gives) of a ZIP Code of that many streets: a head that does not open
// with 0 or a checkpoint past the list, a group cut by the end, a
// reference to a common street group past the groups the directory holds
// (when it holds any), a name of no codes or with a code the name alphabet
// does not hold, or another number of groups than streets; for the plain
// form (opening with a marker), a name per street between the markers.
// Empty for a whole list.
std::string StreetNameListProblem(std::span<const std::uint8_t> list, std::int32_t streets, std::size_t commonGroups);
