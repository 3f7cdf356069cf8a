#pragma once
// The SuiteLink engine: for a firm name, a primary number and a ZIP+4, the
// suite (unit designator and secondary number) that the SuiteLink data
// assigns to the firm at that address. Reached through its numbered-
// operation entry (the sub-engine calling form); a null handle is the
// process-wide default engine.

#include <cstdint>

#include "addons/dpv/dpv_key.h"
#include "addons/dpv/dpv_lcd_table.h"
#include "addons/suitelink/suitelink_modules.h"
#include "support/sha2subs.h"

namespace zemmitt {

enum SlkOperation : std::int32_t {
  kSlkClose = 0,
  kSlkCreate = 1,
  kSlkDestroy = 2,
  kSlkHeaderValue = 3,
  kSlkHeaderName = 4,
  kSlkHeaderWidth = 5,
  kSlkToken = 6,
  kSlkStatus = 7,
  kSlkStatusText = 8,
  kSlkResult = 9,
  kSlkTokenCount = 10,
  kSlkGetOptions = 11,
  kSlkGetPath = 12,
  kSlkVersion = 13,
  kSlkFound = 14,
  kSlkTestOptions = 15,
  kSlkIsOpen = 16,
  kSlkOpen = 17,
  kSlkQuery = 18,
  kSlkSetInput = 19,
  kSlkSetOptions = 20,
  kSlkSetPath = 21,
  kSlkSelftest = 22,
};

// Modules; any other number stands for all six.
enum SlkModuleNumber : std::int32_t {
  kSlkLcdModule = 0,
  kSlkNineModule = 1,
  kSlkNoiseModule = 2,
  kSlkNormalModule = 3,
  kSlkSuiteModule = 4,
  kSlkHeaderModule = 5,
  kSlkModuleCount = 6,
};
inline constexpr std::intptr_t kSlkAllModules = -1;

// Result slots of operation 9.
enum SlkSlot : std::int32_t {
  kSlkFirmSlot = 0,
  kSlkPrimarySlot = 1,
  kSlkUnitSlot = 2,
  kSlkSecondarySlot = 3,
  kSlkZipSlot = 4,
  kSlkLcdSlot = 5,
  kSlkKeySlot = 6,
  kSlkEmdpSlot = 7,
  kSlkSlotCount = 8,
};

// Input fields of operation 19.
enum SlkInputField : std::int32_t { kSlkFirmInput = 0, kSlkPrimaryInput = 1, kSlkZipInput = 4 };

// Engine flags.
inline constexpr std::uint32_t kSlkEngineSettingAll = 0x4;
inline constexpr std::uint32_t kSlkZipListed = 0x8;

inline constexpr int kSlkMaxCandidates = 512;
inline constexpr int kSlkMaxTokens = 1024;
inline constexpr std::size_t kSlkTokenSize = 32;  // at most 31 characters
inline constexpr std::size_t kSlkFirmSize = 1024;
inline constexpr std::size_t kSlkNameFieldWidth = 40;
inline constexpr std::size_t kSlkHashInputSize = 48;

struct slk_candidate {
  std::uint32_t count;
  char secondary[10];
  char unit[6];
};

struct slk_engine {
  dp_key key{};
  lcd_table lcd{};
  nine_list nine;
  noise_list noise;
  normal_list normal;
  DIGEST_OBJECT digest{};
  suite_file suites;
  header_file header;
  const char* slots[kSlkSlotCount] = {};
  std::uint32_t flags = 0;
  std::uint32_t token_count = 0;
  std::uint32_t candidate_count = 0;
  slk_candidate candidates[kSlkMaxCandidates] = {};
  char tokens[kSlkMaxTokens][kSlkTokenSize] = {};
  char firm[kSlkFirmSize] = {};
  char key_hex[17] = {};
  unsigned char hash_input[kSlkHashInputSize] = {};
  char merged_path[kSlkPathSize] = {};
};

inline constexpr const char* kSlkEngineVersion = "2.0.0.N";
inline constexpr const char* kSlkLcdFileName = "slk_lcd";

// Token types of the firm-name scanner.
enum SlkTokenType : int { SLK_NONE = 0, SLK_ALPHANUM = 1, SLK_ALPHA = 2, SLK_DIGIT = 3, SLK_WSPACE = 4, SLK_SYMBOL = 5 };

// The longest token at text (up to its end, length characters); its type
// and length.
SlkTokenType slk_scan_token(const char* text, std::size_t length, std::size_t* token_length);

// The inputs and the query (the engine's own matching).
void slk_tokenize(slk_engine* engine, const char* name);
void slk_add_token(slk_engine* engine, const char* text);
void slk_add_candidate(slk_engine* engine, const char* unit, const char* secondary);
void slk_set_primary(slk_engine* engine, const char* text);
void slk_set_zip(slk_engine* engine, const char* text);
int slk_query(slk_engine* engine);
bool slk_found(const slk_engine* engine);

// The name of a module's file, or null for a number that is no module.
const char* slk_module_file_name(int module);

// The entry. Numbers outside 0-22 answer 0; texts returned by pointer
// belong to the engine.
std::intptr_t slk_interface(void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2);

}  // namespace zemmitt
