#pragma once
// The LCD table: maps a 9-digit ZIP+4 to the ZIP+4 under which the hashed
// DPV tables are keyed. The data file holds sorted 6-byte records (ZIP+4
// and replacement add-on, big-endian); a listed ZIP+4 takes the stored
// add-on, any other stays as it is. The table is reached through a
// numbered-operation dispatcher like the sub-engines; a null handle is the
// process-wide default table.

#include <cstdint>

#include "addons/dpv/dpv_data_file.h"

namespace zemmitt {

inline constexpr int kLcdPathSize = 1024;
inline constexpr int kLcdBothSlots = 2;  // any slot number other than 0 and 1

// Option bits of a file slot (shared with the DPV table slots).
inline constexpr std::uint32_t kTableTrailerValid = 0x04;
inline constexpr std::uint32_t kTableInMemory = 0x08;
inline constexpr std::uint32_t kTablePathExists = 0x40;

struct lcd_file {
  int descriptor;  // -1 when closed
  std::uint8_t* image;
  std::uint32_t record_length;
  std::uint32_t record_count;
  std::uint64_t file_size;
  std::uint32_t options;
  char date[32];
  char path[kLcdPathSize];
  data_trailer trailer;
};

struct lcd_table {
  std::int32_t error;
  std::uint32_t flags;  // kLcdPending, kLcdFound, kLcdSettingBoth
  lcd_file files[2];    // 0: the index, 1: the data file
  char key[16];
  char lcd[16];
  char record_type;
  const char* data_name;  // "lcd", or "slk_lcd" for SuiteLink's table
};

inline constexpr std::uint32_t kLcdPending = 0x1;
inline constexpr std::uint32_t kLcdFound = 0x2;
inline constexpr std::uint32_t kLcdSettingBoth = 0x4;

// Operation numbers of lcd_interface.
enum LcdOperation : std::int32_t {
  kLcdClose = 0,
  kLcdCreate = 1,
  kLcdDestroy = 2,
  kLcdError = 3,
  kLcdErrorText = 4,
  kLcdText = 5,
  kLcdOptions = 6,
  kLcdPath = 7,
  kLcdRecordType = 8,
  kLcdPendingOp = 9,
  kLcdIsOpen = 10,
  kLcdTestOptions = 11,
  kLcdOpen = 12,
  kLcdLookup = 13,
  kLcdSetZip4 = 14,
  kLcdSetOptions = 15,
  kLcdSetPath = 16,
  kLcdSetRecordType = 17,
  kLcdSelftest = 18,
};

// The dispatcher; operations outside 0-18 answer 0. A created table uses
// the data file "lcd".
std::intptr_t lcd_interface(void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2);

// A table reading data_name (slot 0 reads "lcd.ndx"); null when memory is short.
lcd_table* lcd_create_named(const char* data_name);

// Makes table a closed, empty table reading data_name (for tables that
// are not allocated by lcd_create_named).
void lcd_table_init(lcd_table* table, const char* data_name);

// Called directly by the engines that own a table.
const char* lcd_date(lcd_table* table, int slot);
bool lcd_validate(lcd_table* table, int slot);
void lcd_clear_error(lcd_table* table);

}  // namespace zemmitt
