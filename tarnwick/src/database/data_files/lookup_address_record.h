#pragma once
// The record in which an address is assembled before its 8-byte key is
// computed and digested: byte fields only, 65 bytes, no gaps.

#include <cstdint>

struct LookupAddressRecord {
  // Every byte blank, then each field cleared.
  LookupAddressRecord();
  // The four texts copied in (10, 4, 8 and 9 characters), the rest cleared.
  LookupAddressRecord(const char* primary, const char* descriptor, const char* secondary, const char* zip4);

  // Each field to its cleared value: binary fields zero, texts blank.
  void Clear();

  std::uint8_t key[8];
  char primary[10];
  char descriptor[4];
  char secondary[8];
  char zip4[9];
  std::uint8_t reservedBinary[16];
  std::uint8_t reservedCount[4];
  char tailText[4];
  char flag;
  char terminator;
};

static_assert(sizeof(LookupAddressRecord) == 65);
