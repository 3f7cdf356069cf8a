#pragma once
// The abbreviated-street engine: for a ZIP+4 key, the base form and the
// abbreviated form of the street name, read from "zabrfle.dat" through its
// sorted index "zabrfle.ndx". Reached only through its numbered-operation
// entry (the sub-engine calling form); a null handle is the process-wide
// default instance.

#include <cstdint>
#include <cstdio>

namespace zemmitt {

inline constexpr int kAbsSlotCount = 2;
inline constexpr int kAbsDataSlot = 0;   // zabrfle.dat
inline constexpr int kAbsIndexSlot = 1;  // zabrfle.ndx
inline constexpr std::intptr_t kAbsBothSlots = -1;  // any other index stands for both
inline constexpr std::size_t kAbsPathSize = 1024;
inline constexpr std::size_t kAbsKeySize = 16;
inline constexpr std::size_t kAbsBaseSize = 64;
inline constexpr std::size_t kAbsAbbreviatedSize = 32;

// Slot flags.
inline constexpr std::uint32_t kAbsKeepImage = 0x1;
inline constexpr std::uint32_t kAbsPathExists = 0x2;

enum AbsStatus : std::int32_t {
  ABS_OK = 0,
  ABS_OPEN_FAILED = 1,
  ABS_SEEK_FAILED = 2,
  ABS_READ_FAILED = 3,
  ABS_NO_MEMORY = 4,
  ABS_INVALID_INPUT = 5,
};

enum AbsOperation : std::int32_t {
  kAbsClose = 0,
  kAbsCreate = 1,
  kAbsDestroy = 2,
  kAbsText = 3,
  kAbsStatus = 4,
  kAbsStatusText = 5,
  kAbsFlags = 6,
  kAbsPath = 7,
  kAbsVersion = 8,
  kAbsHasResult = 9,
  kAbsIsOpen = 10,
  kAbsTestFlags = 11,
  kAbsOpen = 12,
  kAbsLookUp = 13,
  kAbsSetKey = 14,
  kAbsSetFlags = 15,
  kAbsSetPath = 16,
  kAbsInteractiveTest = 17,
};

// Which text operation 3 answers.
enum AbsText : std::int32_t { kAbsKeyText = 0, kAbsBaseText = 1, kAbsAbbreviatedText = 2 };

struct abs_file_slot {
  std::FILE* stream;
  unsigned char* image;  // lazily filled copy of the whole file, or null
  std::uint32_t record_length;
  std::uint32_t record_count;
  std::uint64_t size;
  std::uint32_t flags;
  char path[kAbsPathSize];
};

struct abs_engine {
  std::int32_t status;
  abs_file_slot slots[kAbsSlotCount];
  char key[kAbsKeySize];
  char base[kAbsBaseSize];
  char abbreviated[kAbsAbbreviatedSize];
  const char* texts[3];
};

inline constexpr const char* kAbsEngineVersion = "1.1.2.N";
inline constexpr const char* kAbsDataFileName = "zabrfle.dat";
inline constexpr const char* kAbsIndexFileName = "zabrfle.ndx";

// The number a key stands for: base-12 digits ("0"-"9", "D" 10, "N" 11)
// from its start up to the first other character, wrapping at 32 bits.
std::uint32_t abs_key_number(const char* key);

// The entry. Texts returned by pointer belong to the engine and stay valid
// until an operation changes them; unknown operations answer 0.
std::intptr_t abs_interface(void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2);

}  // namespace zemmitt
