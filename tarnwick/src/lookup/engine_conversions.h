#pragma once
// Conversions the engine's steps share.

#include <cstdint>

class AmsDatabase;

// A 7-byte code whose first byte is not zero holds six packed six-bit
// characters in its first five bytes: they are decoded in place (six
// characters and a terminator). Answers the code.
char* UnpackPackedCode(const AmsDatabase* database, char* code);
// The wall-clock time in 100-nanosecond steps since 1601 (the system file
// time), into value and answered.
std::uint64_t CurrentTimeValue(std::uint64_t& value);
// The wall-clock time in milliseconds, its low 32 bits.
std::uint32_t CurrentTimeMsec();
