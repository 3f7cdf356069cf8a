#pragma once
// The last-line validation: checks the city, state and ZIP Code of an
// inquiry against the ZIP5 and City-State files before the record scan and
// leaves in the match context the finance numbers, ZIP Codes, city key,
// urbanization key and class flags the scan needs; after a match it finds
// the city names and the urbanization name of the chosen record.

#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

// ctlflags bits of the match context.
constexpr std::uint8_t LAST_LINE_ZIP_ON_FILE = 0x01;
constexpr std::uint8_t LAST_LINE_CITY_FOUND = 0x02;
constexpr std::uint8_t LAST_LINE_NAME_CHANGED = 0x04;
constexpr std::uint8_t LAST_LINE_NOT_MAILING_NAME = 0x08;
constexpr std::uint8_t LAST_LINE_NO_NAME_MATCHED = 0x10;
constexpr std::uint8_t LAST_LINE_PO_BOX_ZIP = 0x20;
constexpr std::uint8_t LAST_LINE_UNIQUE_ZIP = 0x40;
constexpr std::uint8_t LAST_LINE_MILITARY_ZIP = 0x80;

// llmatch bits of the match context.
constexpr std::uint8_t LAST_LINE_ZIP_NOT_LISTED = 0x01;
constexpr std::uint8_t LAST_LINE_FINANCE_LISTED = 0x02;

// The state under which urbanization names are filed.
constexpr const char* URBANIZATION_STATE = "\xFF\xFF";

// Keeps the six records for the functions below (each call replaces them;
// request may be null) and runs the step that the parsed address's mode
// names: '1' or '6' the urbanization key and the last-line check, whose
// result (51, or 11, 12, 13) becomes the context's retcc and is returned;
// '3' the names of the candidate (1 when its ZIP Code is not on file, else
// 0; retcc stays); any other letter returns retcc.
std::uint16_t last_line_step(PARSED_ADDR* parsed, MATCH_CTX* ctx, CANDIDATE_REC* candidate, CITY_ZIP_REC* zip_record,
                             CITY_NAME_REC* city_record, ENGINE_REQ* request);

// Reads the ZIP Code record of zip into the kept ZIP Code buffer and scores
// city against its names (urbanization names only, or only the others).
// 0 the ZIP Code is not on file; 1 state or city is empty (index and score
// not written); else index and score of the best name (a similar name
// scores 67 to 100, plus 100 in the given state) and 2 same name and state,
// 4 similar name in the state, 8 a similar name elsewhere or the state
// alone, 16 nothing.
int match_zip_city_names(const char* zip, const char* state, const char* city, bool urbanizations, int* index,
                         int* score);

// Searches the City-State file under the two state bytes and the first
// keylen bytes (below 0: 4; at most 4) of the name key of name and copies
// the record whose name scores best (67 to 100) into the kept City-State
// buffer. The best score, 0 when nothing similar was found (the buffer is
// then unchanged).
int best_city_state_record(const char* state, const char* name, int keylen);

// urbkey of the context from the parsed urbanization: a similar
// urbanization name of the given ZIP Code, replaced by the City-State
// record of the urbanization when there is one. 51 when set, else 13.
int find_urbanization_key();

// The last-line check of modes '1' and '6': 51, or 11 (the ZIP Code given
// but nothing validates), 12 (no state), 13 (the city not found).
int check_last_line();

// The city names of the candidate's ZIP Code to show (mode '3'): 1 when
// the ZIP Code is not on file, else 0.
int candidate_last_line();

// The ctlflags bit of a class digit: '1' 0x20, '2' 0x80, '3' 0x40, else 0.
std::uint8_t zip_class_flags(char digit);

}  // namespace zemmitt
