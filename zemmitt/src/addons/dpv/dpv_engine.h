#pragma once
// The DPV engine: answers, one delivery point at a time, yes/no and small
// numeric questions from up to 26 table slots (hashed bit and value tables
// and the LCD table). It is reached through one numbered-operation entry of
// the sub-engine form; a null handle is the process-wide default engine.

#include <cstdint>

#include "addons/dpv/dpv_key.h"
#include "addons/dpv/dpv_lcd_table.h"
#include "addons/dpv/dpv_table.h"
#include "support/sha2subs.h"

namespace zemmitt {

inline constexpr int kDpvSlotCount = 26;
inline constexpr int kDpvLineSize = 64;  // 63 characters and a terminator
inline constexpr int kDpvLcdIndexSlot = 16;
inline constexpr int kDpvLcdDataSlot = 17;
inline constexpr int kDpvLineSlot = 8;
inline constexpr int kDpvDropCountSlot = 9;
inline constexpr int kDpvNddSlot = 22;
inline constexpr int kDpvNsrSlot = 23;

// Flag word of the engine.
inline constexpr std::uint32_t kDpvInputsChanged = 0x1;
inline constexpr std::uint32_t kDpvSettingAllPaths = 0x2;

// Bits of values_current.
inline constexpr std::uint8_t kDpvValueDropCount = 0x1;
inline constexpr std::uint8_t kDpvValueNdd = 0x2;
inline constexpr std::uint8_t kDpvValueNsr = 0x4;

// Option bit that survives option changes like the state bits.
inline constexpr std::uint32_t kDpvKeptOption = 0x02;

struct dpv_engine {
  dpv_engine* self;
  dp_key* key;
  lcd_table* lcd;
  DIGEST_OBJECT* key_digest;   // digest of the 8 key bytes
  DIGEST_OBJECT* line_digest;  // digest of the line key of slot 8
  std::int32_t error;
  std::uint32_t flags;
  std::uint32_t drop_count;  // value of slot 9
  std::uint8_t ndd_value;    // value of slot 22
  std::uint8_t nsr_value;    // value of slot 23
  std::uint8_t values_current;  // kDpvValue* bits: the value was probed for the current inputs
  dpv_table slots[kDpvSlotCount];
  char line[kDpvLineSize];        // as the caller passed it
  char line_upper[kDpvLineSize];  // upper case, trailing white space removed
  char common_date[32];
  char common_path[kLcdPathSize];
  std::uint8_t result[kDpvSlotCount];
  std::uint8_t pending[kDpvSlotCount];
};

// Operation numbers of dpv_interface.
enum DpvOperation : std::int32_t {
  kDpvClose = 0,
  kDpvCreate = 1,
  kDpvDestroy = 2,
  kDpvDropCount = 7,
  kDpvTableDate = 8,
  kDpvError = 13,
  kDpvErrorText = 14,
  kDpvOptions = 16,
  kDpvPath = 17,
  kDpvKeyPrimary = 18,
  kDpvRecordType = 19,
  kDpvVersion = 22,
  kDpvResult = 23,
  kDpvValidate = 24,
  kDpvInputsChangedOp = 26,
  kDpvHasError = 27,
  kDpvDatesAgree = 29,
  kDpvIsOpen = 32,
  kDpvOpen = 34,
  kDpvLookup = 35,
  kDpvClearError = 36,
  kDpvSetZip4 = 37,
  kDpvSetDeliveryLine = 38,
  kDpvSetUnit = 39,
  kDpvSetOptions = 42,
  kDpvSetPath = 43,
  kDpvSetPrimary = 44,
  kDpvSetRecordType = 45,
  kDpvSetSecondary = 46,
  kDpvNddValue = 51,
  kDpvNsrValue = 52,
};

inline constexpr const char* kDpvEngineVersion = "9.0.0.N";

// The file name of a slot; null for slots that have none (they never open).
const char* dpv_slot_file_name(int slot);

// The entry. Texts returned by pointer belong to the engine and stay valid
// until an operation changes them; unknown operations answer 0.
std::intptr_t dpv_interface(void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2);

}  // namespace zemmitt
