#pragma once
// The state of the record scan that the scan, the record evaluation, the
// search patterns and the outcome classification share: the current parsed
// address and match context, the record buffer, the address key, the
// response-stack counters, the runs of the primary number, and the values
// that the evaluation keeps over a scan. One instance per process; one
// inquiry runs at a time.

#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

// The 12-byte address key, compared byte by byte.
struct SEARCH_KEY {
  std::uint8_t finance[3];
  std::uint8_t phonetic[4];
  std::uint8_t number[5];
};
static_assert(sizeof(SEARCH_KEY) == 12, "an address key is 12 bytes");

// One run of the primary number.
constexpr int RUN_LETTERS = 1;
constexpr int RUN_DIGITS = 2;
constexpr int RUN_HYPHEN = 3;
constexpr int RUN_OTHER = 4;
constexpr int NUMBER_RUNS_MAX = 64;
constexpr int NUMBER_RUN_TEXT = 96;
struct NUMBER_RUN {
  std::int32_t cls;
  std::int32_t length;
  char text[NUMBER_RUN_TEXT];
};

// run_flags bits: the part after the hyphen fits the secondary range, the
// part before it the primary range.
constexpr std::int32_t RUN_SECONDARY_FITS = 0x01;
constexpr std::int32_t RUN_PRIMARY_FITS = 0x02;

// scan_word bits that the evaluation reads.
constexpr std::int32_t SCAN_WORD_SUFFIX2 = 0x1000;  // psuf2 must equal the record's suffix
constexpr std::int32_t SCAN_WORD_SUFFIX1 = 0x2000;  // psuf1 must equal the record's name suffix

struct SCAN_STATE {
  PARSED_ADDR* cur_addr;
  MATCH_CTX* cur_ctx;
  CANDIDATE_REC* rec;  // points at rec_buf
  CANDIDATE_REC rec_buf;
  char read_letter;  // 'G' first record of a key, 'N' next
  SEARCH_KEY key;
  std::uint8_t last_pos[8];
  std::int32_t stack_count;  // 0 to 128
  std::int32_t new_entries;
  std::int32_t verdict;
  std::int32_t scan_word;
  std::int32_t file_has_pattern;
  NUMBER_RUN runs[NUMBER_RUNS_MAX];
  std::int32_t run_count;
  std::int32_t hyphen_pos;
  std::int32_t alpha_pos;
  std::int32_t run_flags;
};

// The evaluation's values over one scan.
struct SCAN_VALUES {
  std::int32_t best_llscore;
  WEIGHT_REC best_full;
  WEIGHT_REC best_street;
  std::int32_t best_name_weight;  // compared, never set: see record_evaluation.cpp
  std::int32_t pass_entries;
  std::int32_t addon_taken;
  std::int32_t alt_match;
  std::int32_t same_street;
  std::uint16_t street_ties;
  char common_predir[3];
  char common_suffix[5];
  char common_postdir[3];
  char best_zip[6];
  char best_carrier[5];
  char best_predir[3];
  char best_prename[3];
  char best_postname[3];
  char best_postdir[3];
  char best_sufname[5];
  char best_suffix[5];
  std::int32_t llscore;
};

SCAN_STATE& scan_state();
SCAN_VALUES& scan_values();

}  // namespace zemmitt
