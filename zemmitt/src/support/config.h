#pragma once
// Configuration and settings: the process-wide settings store that every
// part of the library reads by setting name, the configuration file
// "z4config.dat" (how it is found and its grammar), path building from
// folder settings, the run-time switch set fed by RTSWITCH, and the
// conversions from a Z4OPEN_PARM to settings and from settings to a Z4_ENV.
//
// A name or text given with a length of -1 is NUL-terminated.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "z4/z4.h"

namespace zemmitt {

// States of the store; any state but CONFIG_READY stops parsing and makes
// config_set fail.
enum ConfigState : int {
  CONFIG_READY = 0,
  CONFIG_OUT_OF_MEMORY = 1,
  CONFIG_INDEX_EXHAUSTED = 2,  // no longer entered: a name that does not fit is refused alone
  CONFIG_FILE_NOT_FOUND = 4,
  CONFIG_FILE_NOT_OPENED = 5,
};

// Flag bit: the last search found a configuration file.
constexpr std::uint32_t CONFIG_FLAG_FILE_FOUND = 4;

constexpr const char* CONFIG_FILE_NAME = "z4config.dat";
constexpr std::size_t CONFIG_PATH_MAX = 1024;     // configuration path and folder
constexpr std::size_t CONFIG_LINE_MAX = 65533;    // one read of the file
constexpr std::size_t CONFIG_SEARCH_LIST_SIZE = 8192;
constexpr std::size_t CONFIG_NAME_NODES_MAX = 4096;  // nodes of the name index

// The value of a setting (name looked up without regard to case, the exact
// spelling winning character by character), or null when there is none. The
// text stays valid until the setting is changed or the store is cleared.
const char* config_get(const char* name, int name_length = -1);

// 1 when the setting's value equals text ignoring letter case: the whole
// value with count -1, else its first count characters. 0 when the setting
// or the text is missing.
int config_value_is(const char* name, int name_length, const char* text, int count);

// Stores value (null: empty) under exactly that name, replacing the value of
// a setting of the same spelling or appending a new setting. 1 on success,
// 0 when the name is empty or the store is in a failed state.
int config_set(const char* name, int name_length, const char* value, int value_length);

// With one_character, stores the one-character value whose code is number
// (code 0: an empty value); otherwise its decimal text.
int config_set_number(const char* name, int name_length, long number, bool one_character);

// Writes into out (out_size bytes): the setting's value (empty when missing);
// a '/' when that value is not empty and does not end in '\', '/' or ':';
// then file and suffix (either may be null). Returns the value, or null when
// the setting is missing. When the path does not fit out_size, out is left
// empty, a memory error about the configuration is recorded for z4geterror
// and the result is null.
const char* config_build_path(char* out, std::size_t out_size, const char* name, const char* file,
                              const char* suffix);

// The configuration folder given by the caller, or the full path of
// z4config.dat once it has been found.
const char* config_file_path();

// Stores the configuration folder: leading and trailing white space dropped.
void config_set_folder(const char* text, int length);

// Finds and reads z4config.dat: in the configuration folder when one is
// stored, else in the current directory and then each folder of PATH (split
// at ':'; an empty entry ends the search). 1 when a file was read and the
// store is still ready, else 0. Settings named LIBPATH in the file are
// ignored: the module folder is never taken from the file.
int config_read_file();

// Reads every line of an open configuration file (CONFIG_LINE_MAX
// characters per read). Returns the store's state afterwards.
int config_read_stream(std::FILE* file);

// Parses one line text of the configuration file and stores its records.
void config_parse_line(const char* text);

// Gives every known setting name but LIBPATH and OPENMETHOD an empty value
// when no setting of exactly that spelling exists.
void config_add_default_keys();

// Empties the store: settings, name index, folder, path, search list, flags
// and state.
void config_clear();

int config_state();
std::uint32_t config_flags();
std::size_t config_setting_count();

// ---------------------------------------------------------------------------
// Tokens of z4config.dat (exposed for the tests and the fuzz target).

enum ConfigToken : int {
  TOKEN_END = 0,
  TOKEN_BLANKS,
  TOKEN_LINE_END,
  TOKEN_DELIMITER,
  TOKEN_QUOTED,
  TOKEN_ESCAPE,
  TOKEN_WORD,
};

// The kind and length of the longest token at text.
ConfigToken config_next_token(const char* text, std::size_t* length);

// Length of the escape that starts with the backslash at text (1 for a
// backslash before a line end or the end of the text).
std::size_t config_escape_length(const char* text);

// ---------------------------------------------------------------------------
// Run-time switches.

struct RTSWITCH_SET {
  std::uint8_t on[256];
  std::int32_t count;
};

// Each function works on the given set, or on the library's own when set is
// null. Letters a-z are folded to A-Z.
//
// Reads a switch text: every byte after the first '=' is switched on when
// the two characters just before that '=' are R and I (either case), else
// off. A text without '=' changes nothing. Returns the number of switches on.
int rtswitch_load(RTSWITCH_SET* set, const char* text, int length);
void rtswitch_set(RTSWITCH_SET* set, unsigned char byte, bool on);
int rtswitch_is_on(const RTSWITCH_SET* set, unsigned char byte);
int rtswitch_any(const RTSWITCH_SET* set);
void rtswitch_clear(RTSWITCH_SET* set);

// ---------------------------------------------------------------------------
// Conversions.

// Offsets inside the reserved areas of the blocks that this library uses.
constexpr std::size_t OPEN_RSVD2_ORAFLAG = 0;
constexpr std::size_t OPEN_RSVD2_GEOLOCFLAG = 1;
constexpr std::size_t OPEN_RSVD2_DPVTYPE = 2;
constexpr std::size_t OPEN_RSVD2_TRPFLAG = 3;
constexpr std::size_t CONFIG_RSVD_ORAPATH = 0;
constexpr std::size_t CONFIG_RSVD_GEOLOCPATH = 1;
constexpr std::size_t ENV_RSVD1_ORAPATH = 0;       // block offset 4214
constexpr std::size_t ENV_RSVD1_GEOLOCPATH = 301;  // 4515
constexpr std::size_t ENV_RSVD1_GEOLOCFLAG = 602;  // 4816
constexpr std::size_t ENV_RSVD1_DPVPATH = 603;     // 4817
constexpr std::size_t ENV_RSVD1_LIBPATH = 904;     // 5118
constexpr std::size_t ENV_RSVD2_ORAFLAG = 0;       // 5428
constexpr std::size_t ENV_TEXT_SIZE = 301;

// Open methods (Z4OPEN_PARM status, setting OPENMETHOD).
constexpr int OPEN_FROM_FOLDER = 1;
constexpr int OPEN_FROM_PATHS = 2;
constexpr int OPEN_FROM_SEARCH = 9;

// Turns an open block into settings: the configuration folder (method 1),
// or every path and flag of the block when address1, addrindex, citystate
// and crossref are all given (method 2), else nothing (method 9); then
// RTSWITCH, TRPFLAG and OPENMETHOD. Returns the method (0 for a null block,
// which stores nothing). The block is not written.
int config_store_open_parm(const Z4OPEN_PARM* parm);

// Fills an environment block from the settings: the configuration path,
// every folder (with a trailing separator), the library folder as stored,
// and the flag characters. Bytes beyond the last reported field are left
// alone; so is the library folder while LIBPATH is not set.
void config_fill_env(Z4_ENV* env);

}  // namespace zemmitt
