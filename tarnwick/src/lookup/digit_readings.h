#pragma once
// The digit readings of a run of input positions: every combination of the
// digit readings of the positions, each written in print order ('/' where a
// position has no digit reading), and digits packed two a byte.

#include <cstdint>

class InputTextTable;

// Results of CollectReadings below 0.
enum CollectFailure : int {
  kCollectNotCounted = -1,    // a position that does not count, skipping not allowed
  kCollectNoRoom = -2,        // the combinations do not fit the room
  kCollectTooMany = -3,       // more combinations than allowed
  kCollectTooLong = -4,       // more than 9 positions asked
  kCollectManyReadings = -5,  // more than 5 readings at one position
  kCollectMalformed = -6,     // a reading marked both first and last
  kCollectPastEnd = -7,       // the walk ran past the last position
};

// Whether a position counts as a character: every class but the separator,
// '&', '%', '#', '/' and '-'.
bool CountsAsCharacter(const InputTextTable& table, int p);

// Walks count counted positions upwards from start (scan order), passing
// over the others when skip is set, and writes every combination of their
// digit readings into out, each count characters in print order, one after
// another. Answers the number of combinations, or a CollectFailure.
int CollectReadings(const InputTextTable& table, int start, int count, char* out, int room, int maximum, bool skip);

// Packs length characters two digits a byte ('/' and any non-digit as 15;
// an odd length puts the first digit alone in the low half of the first
// byte). Answers 1 for a length above 10, else 0.
int PackDigits(const char* reading, std::uint8_t* out, int length);
// The number of n packed digits; answers 1 (value untouched) when n is above
// 8 or a digit is above 9, else 0.
int UnpackDigits(const std::uint8_t* packed, std::int32_t& value, int n);
