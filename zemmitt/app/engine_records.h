#pragma once
// The records of the matching engine: the request block that every request
// travels in (ENGINE_REQ), the parsed input address (PARSED_ADDR), the match
// context of one inquiry (MATCH_CTX), and the candidate records with their
// weight records that the record scan keeps. Texts are NUL-terminated and
// their widths include the NUL.

#include <cstddef>
#include <cstdint>

#include "app/address_record.h"
#include "app/city_state_file.h"
#include "app/zip5_file.h"

namespace zemmitt {

// The ZIP Code record and the city-state record as the engine works on them.
using CITY_ZIP_REC = ZIP5_DETAIL;
using CITY_NAME_REC = CITY_DETAIL;

constexpr int CANDIDATE_SLOTS = 10;
constexpr int RESPONSE_STACK_SIZE = 128;
constexpr std::size_t INPUT_LINE_MAX = 50;

// A response-stack entry: a record position of the address file (record
// number -1 for a made-up candidate, which candidate slot 8 then holds).
struct STACK_ENTRY {
  std::int32_t block;
  std::int16_t offset;
  std::uint8_t spare[2];
};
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

// A detail record as the address file delivers it, with its evaluation.
struct CANDIDATE_REC {
  ADDR_DETAIL detail;
  std::uint16_t resaddon;  // the add-on the slot reports; 10000 none
  std::int16_t pattern;    // search pattern under which it was kept
  std::int16_t evalflags;
  char slotstate;          // '0' empty, '1' candidate, '2' demoted
  WEIGHT_REC wfull;        // with the street name and the firm name
  WEIGHT_REC wstreet;      // with the street name alone
  char mpnum[11];          // input primary number as matched to the record
  char msnum[9];           // input secondary number as matched to the record
};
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

// The engine request block: the request, the input lines, and what the
// engine leaves of its work and its result.
struct ENGINE_REQ {
  char operation;
  char mode;
  std::int8_t iadl1_max;
  char iadl1[51];
  std::int8_t iadl2_max;
  char iadl2[51];
  std::int8_t iadl3_max;
  char iadl3[51];
  char iprurb[29];
  char ictyi[51];
  char istai[3];
  char izipc[11];
  char ppnum[11];
  char sadl1[51];
  char psnum[9];
  char prote[4];
  char zip5[6];
  char iaddon[5];
  char vcity[51];
  char vcityname[29];
  char vstabbr[3];
  char vstate[31];
  char sadl2[51];
  char punit[5];
  char sadl3[51];
  char ppre1[3];
  char ppre2[3];
  char psuf1[5];
  char psuf2[5];
  char ppst1[3];
  char ppst2[3];
  char ppnam[29];
  char secline[41];
  char line3text[51];
  std::uint8_t streetkey[5];
  std::uint8_t numberkey[5];
  std::uint8_t seckey[5];
  std::uint8_t numberkey2[5];
  char urbname[29];
  char pmb[4];
  char pmbnum[9];
  char punit2[5];
  char psnum2[9];
  std::uint8_t pflags[11];  // byte 6, bit 0: the input ZIP+4 is listed in the cross-reference file
  char misc[129];
  char dadl1[51];
  char dadl2[51];
  char dadl3[51];
  char dprurb[29];
  char dlast[51];
  char dctys[29];
  char dstas[3];
  char dctya[29];
  char dstaa[3];
  char abcty[29];
  char addon[5];
  char elot_num[5];
  char elot_code;
  char county[4];
  char citykey[7];
  char urbcode[7];
  std::uint8_t finance[3];
  char foot[32];
  std::int16_t respn;
  std::int16_t nread;
  std::int16_t spare16;
  std::int16_t multikind;
  std::uint8_t retcc;
  char mlevl;
  std::uint8_t pattern;
  char ziphigh[6];
  char ziplow[6];
  std::uint8_t llclass;
  char dpbc[4];
  char rangedpbc[4];
  char rangelow[11];
  char rangehigh[11];
  char auto_zone_ind;
  STACK_ENTRY* keys;  // the response stack
  char zipflag;
  char llexact;
  // The candidate area: ten candidate slots at its start; operations 'Y'
  // and 'Z' put a whole ZIP Code record here.
  alignas(8) std::uint8_t recs[sizeof(CITY_ZIP_REC)];
  std::int16_t fincount;
  char llk_rc[2];
  char llk_ind;
  std::uint8_t reserved[507];
};
static_assert(sizeof(CANDIDATE_REC) * CANDIDATE_SLOTS <= sizeof(ENGINE_REQ::recs), "the slots fit the area");

// The dispatcher's name for the block in the frame exports.
using EngineRequest = ENGINE_REQ;

// Candidate slot i of a request's candidate area; slot 0 is the result record.
inline CANDIDATE_REC* candidate_slot(ENGINE_REQ* request, int i) {
  return reinterpret_cast<CANDIDATE_REC*>(request->recs) + i;
}

// The parsed input address.
struct PARSED_ADDR {
  char action;  // the request's operation letter
  char mode;    // '1' re-standardization, '2' delivery and last line, '3' delivery lines, '4' last line
  char ppnum[11];
  char adl1[51];
  char adl3[51];
  char leftover[180];
  char psnum[9];
  char prote[4];
  char zip[11];
  char city[51];
  char cityname[29];
  char state[3];
  char statename[31];
  char adl2[51];
  char ppre1[3];
  char ppre2[3];
  char psuf1[5];
  char psuf2[5];
  char ppst1[3];
  char ppst2[3];
  char ppnam[29];
  char secline[41];
  char line3[51];
  char urbin[29];
  char urb[29];
  std::uint8_t namekey[5];
  std::uint8_t numkey[5];
  std::uint8_t seckey[5];
  std::uint8_t numkey2[5];
  char punit[5];
  char punit2[5];
  char psnum2[9];
  std::uint8_t have;  // 0x01 secondary line ... 0x80 primary number
  std::uint8_t have2;
  char spare;
  std::uint8_t dlvkind;
  std::uint8_t numfmt;
  std::uint8_t suffmt;
  std::uint8_t dirfmt;
  std::uint8_t unitfmt;
  std::uint8_t options;
  std::uint8_t notes;
  std::uint8_t notes2;
  char secraw[51];
  char adl1std[51];
  std::uint8_t adl1key[5];
  char line3raw[51];
  char notmil;
  std::int32_t addon;  // -1 none
  std::uint8_t notes3;
  std::uint8_t notes4;
  std::uint8_t finance[3];
  char citykey[7];
  std::int32_t altcount;
  char altcity[14][51];
  char exactll;
};

constexpr int FINANCE_LIST_MAX = 20;
constexpr int ZIP_LIST_MAX = 600;

// The match context of one inquiry: what the last-line validation, the
// record scan and the result steps share.
struct MATCH_CTX {
  CANDIDATE_REC* slots;  // the request's candidate area
  STACK_ENTRY* stack;    // the response stack
  std::int16_t respn;
  std::int16_t nread;
  std::uint8_t pattern;  // 255 none
  std::uint8_t retcc;
  std::uint8_t ctlflags;
  char foot[32];
  char vcity[51];
  char vstate[31];
  char zipcity[29];
  char zipstate[3];
  char abbrcity[29];
  char urbname[29];
  char zip[6];
  char citykey[7];
  char urbkey[7];
  std::uint8_t finance[3];
  std::int32_t nfinance;
  std::uint8_t finlist[FINANCE_LIST_MAX][3];
  std::int16_t respkind;
  std::uint8_t scanflags;
  // What the last-line validation leaves for the scan and the footnotes.
  char zipscope;       // 'Y'; 'E' finance numbers listed; 'N' a unique ZIP Code with an add-on
  char lowzip[6];      // lowest ZIP Code of the city (or of the matched ZIP Code name)
  char highzip[6];     // highest
  std::uint8_t zipbyte;  // the ZIP Code record's byte after its class digit
  std::int32_t zipcount;
  char ziplist[ZIP_LIST_MAX][6];  // the ZIP Codes valid for the city
  char autozone;                  // auto-zone letter of the chosen ZIP Code name
  std::uint8_t llmatch;           // 0x01 input ZIP Code not the city's; 0x02 finance number the city's
};

}  // namespace zemmitt
