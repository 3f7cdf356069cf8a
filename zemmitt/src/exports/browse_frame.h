#pragma once
// The browse and lookup exports' work: the ZIP+4 records of a finance area
// walked forwards and backwards, the city names of the ZIP Codes, the data
// date and the three dates of the city-state file's header.

#include <cstddef>

#include "z4/z4.h"

namespace zemmitt {

// 'G' the first record at or after the finance number of key (its first six
// characters), 'N' the next, 'P' the previous; records the browse passes
// over are skipped. 2 not open, 1 no record (or no browse started), 0 the
// record is in out.
int address_browse_step(int letter, ADDR_REC* out, const char* key);
// Forgets the browse, which otherwise lives for the process (it goes on
// after a close and an open): the next 'N' or 'P' answers 1 until a 'G'.
void address_browse_reset();
// The data date "YYYYMMDD" into out (9 bytes). 2 not open, else 0.
int frame_data_date(char* out);

// The three header dates of "CTYSTATE", empty when the value is missing or
// not "YYYYMMDD". length is the size of out.
enum class HeaderDate { kFiveDigitCoded, kLastMail, kProduct };
void header_date_text(HeaderDate which, char* out, int length);

}  // namespace zemmitt
