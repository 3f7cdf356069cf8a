#pragma once
// The readings of a PO Box number and the per-box add-ons of box ranges.
// They read only the PO Box workspace and the record given.

#include <cstdint>
#include <vector>

#include "control/po_box_workspace.h"

// The readings of each position of a box text (po_box_workspace.h), in
// reading order, at most five a position; the members' low six bits. Empty
// when an entry is damaged (a run that does not end inside the text).
std::vector<std::vector<std::uint8_t>> BoxTextPositions(const std::uint8_t* text, int size, int length);

// The numeric readings of the box number: 1, or 0 when its text gives no
// usable number (more than four combinations, an unreadable position
// elsewhere than last, no digit).
int BuildBoxNumberReadings(const PoBoxNumberText& box, BoxNumberReadings& out);
// The packed-decimal readings of length positions of the text: every
// combination (the first position fastest), at most sixteen kept; their
// number, 0 when the text is longer than ten positions or length times
// the combinations exceeds the capacity.
int BuildBoxBcdReadings(const std::uint8_t* text, int size, BoxBcdReadings& out, int length, int capacity);

// The digits of a record's low (which 0) or high (1) box number into out
// (at most ten; a first code 32 reads as '0'): their number, 0 when a
// character is neither a digit nor code 32.
int ReadRecordDigits(const std::uint8_t* record, char* out, int which);
// The record's add-ons: its flags byte, then two packed-decimal bytes, with
// flag 0x40 two more.
std::uint16_t PoBoxRecordAddOn(const std::uint8_t* record);
std::uint16_t PoBoxRecordSecondAddOn(const std::uint8_t* record);
// Flag 0x40 with a second add-on above the first: each box has its own.
bool HasAddOnRange(const std::uint8_t* record, std::uint8_t flags, std::uint16_t rawAddOn);
// The add-on of the input's box in a range whose boxes have their own:
// base + box - low, as four packed-decimal digits; 0 when the base is 0 or
// not exactly one reading lies in the range. Sets the range's low and high
// in the readings. The box's last digit is dropped when dropLast is set and
// the reading has no slash.
std::uint16_t AddOnForBox(const std::uint8_t* record, std::uint16_t rawAddOn, BoxBcdReadings& readings,
                          bool dropLast);
// The add-on of the range's high end: base + high - low; 0 when the base is 0.
std::uint16_t AddOnOfRangeHigh(const BoxBcdReadings& readings, std::uint16_t rawAddOn);
// The fourth (selector 0) or fifth (1) digit of the ZIP Code against the
// first or second position of a box text: 1 equal, 47 an unreadable
// position, 0 otherwise.
int CompareZipDigitWithBox(std::int32_t zip, const std::uint8_t* pattern, int selector);
// A number 0-9999 as four packed-decimal digits.
std::uint16_t IntToBcd4(std::int32_t value);
