#pragma once
// The records of the matching engine: the request block that every request
// travels in (ENGINE_REQ), the parsed input address (PARSED_ADDR), the match
// context of one inquiry (MATCH_CTX), and the candidate records with their
// weight records that the record scan keeps. Texts are NUL-terminated and
// their widths include the NUL.

#include <cstddef>
#include <cstdint>

#include "data/address_record.h"
#include "data/city_state_file.h"
#include "data/zip5_file.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {

// The records callers reach through the service entry are laid out in the
// library's public header.
using ::ENGINE_REQ;
using ::MATCH_CTX;
using ::PARSED_ADDR;
using ::STACK_ENTRY;

// The ZIP Code record and the city-state record as the engine works on them.
using CITY_ZIP_REC = ZIP5_DETAIL;
using CITY_NAME_REC = CITY_DETAIL;

constexpr int CANDIDATE_SLOTS = Z4_CANDIDATE_SLOTS;
constexpr int RESPONSE_STACK_SIZE = Z4_RESPONSE_STACK_SIZE;
constexpr std::size_t INPUT_LINE_MAX = 50;

static_assert(sizeof(STACK_ENTRY) == 8, "a stack entry is 8 bytes");

// The weight of a candidate against the parsed input.
struct WEIGHT_REC {
  std::uint16_t weight;    // name weight 0-100 (with the firm-name weight in wfull)
  std::uint16_t penalty;   // component penalty
  std::uint16_t missing;   // components the record has and the input lacks
  std::uint16_t mismatch;  // components that differ
  std::uint16_t extra;     // components the input has and the record lacks
  std::uint16_t flags;
  std::int8_t llscore;     // last-line score 0-100
  std::uint8_t notes;
};
static_assert(sizeof(WEIGHT_REC) == 14, "a weight record is 14 bytes");

}  // namespace zemmitt

// A detail record as the address file delivers it, with its evaluation.
struct CANDIDATE_REC {
  zemmitt::ADDR_DETAIL detail;
  std::uint16_t resaddon;  // the add-on the slot reports; 10000 none
  std::int16_t pattern;    // search pattern under which it was kept
  std::int16_t evalflags;
  char slotstate;          // '0' empty, '1' candidate, '2' demoted
  zemmitt::WEIGHT_REC wfull;        // with the street name and the firm name
  zemmitt::WEIGHT_REC wstreet;      // with the street name alone
  char mpnum[11];          // input primary number as matched to the record
  char msnum[9];           // input secondary number as matched to the record
};

namespace zemmitt {

using ::CANDIDATE_REC;
static_assert(sizeof(CANDIDATE_REC) == 316, "a candidate record is 316 bytes");

// Slot states.
constexpr char SLOT_EMPTY = '0';
constexpr char SLOT_CANDIDATE = '1';
constexpr char SLOT_DEMOTED = '2';

// Result codes (retcc).
enum ResultCode : std::uint8_t {
  RESULT_FAILURE = 0,
  RESULT_UNRESOLVED_DUAL = 10,
  RESULT_LAST_LINE_INVALID = 11,
  RESULT_NOT_FOUND = 21,
  RESULT_MULTIPLE = 22,
  RESULT_EXACT = 31,
  RESULT_DEFAULT = 32,
  RESULT_LAST_LINE_VALID = 51,
  RESULT_NO_PREVIOUS = 68,
  RESULT_NO_NEXT = 69,
  RESULT_ENGINE_OK = 91,
};

// Request letters and codes.
enum RequestOperation : std::uint8_t {
  REQUEST_XREF_WALK_FIRST = 16,
  REQUEST_XREF_WALK_NEXT = 17,
  REQUEST_DPC_INQUIRY = '0',
  REQUEST_ADDRESS_INQUIRY = '1',
  REQUEST_XREF_INQUIRY = '5',
  REQUEST_KEY_LOOKUP = '6',
  REQUEST_CLOSE = 'C',
  REQUEST_READ_AT = 'E',
  REQUEST_READ_NEXT = 'N',
  REQUEST_OPEN = 'O',
  REQUEST_READ_PREVIOUS = 'P',
  REQUEST_STANDARDIZE = 'S',
  REQUEST_NEXT_ZIP = 'Y',
  REQUEST_ZIP = 'Z',
  REQUEST_RELEASE = 'c',
  REQUEST_DROP_STREETS = 's',
};

constexpr char REQUEST_MODE_INQUIRY = 'B';

static_assert(sizeof(CANDIDATE_REC) * CANDIDATE_SLOTS <= sizeof(ENGINE_REQ::recs), "the slots fit the area");
static_assert(sizeof(CITY_ZIP_REC) == sizeof(ENGINE_REQ::recs), "a ZIP Code record fills the area");
static_assert(offsetof(ENGINE_REQ, recs) % alignof(CANDIDATE_REC) == 0, "the area is aligned for its records");

// The dispatcher's name for the block in the frame exports.
using EngineRequest = ENGINE_REQ;

// Candidate slot i of a request's candidate area; slot 0 is the result record.
inline CANDIDATE_REC* candidate_slot(ENGINE_REQ* request, int i) {
  return reinterpret_cast<CANDIDATE_REC*>(request->recs) + i;
}

constexpr int FINANCE_LIST_MAX = Z4_FINANCE_LIST_MAX;
constexpr int ZIP_LIST_MAX = Z4_ZIP_LIST_MAX;

}  // namespace zemmitt
