#pragma once
// Delivery-point barcode digits of a result and the add-on each candidate
// slot reports: the two delivery point digits of a primary or secondary
// number, the check digit over ZIP Code, add-on and digits, and the closing
// pass over the candidate slots after a match or a record read.

#include "lookup/engine_records.h"

namespace zemmitt {

// Writes into out the two delivery point digits of a primary number (the
// last digit and the one before it, '0' when that is no digit) or, with
// whole set, the whole run of digits ending at the last digit. The number
// is read up to 10 characters and its first blank. out is left unchanged for
// a number without digits, with a '/', or with a '-' after its last digit.
// out needs 3 bytes, or 11 with whole.
void dp_digits_of_number(const char* number, char* out, bool whole);

// The check digit ('0' to '9') that brings the digit sum of the first five
// characters of zip, four of addon and two of digits to a multiple of ten.
char dpbc_check_digit(const char* zip, const char* addon, const char* digits);

// Writes into out (3 bytes) the two delivery point digits of a secondary
// number, read up to 15 characters and its first blank.
void dp_digits_of_secondary(const char* secondary, char* out);

// Writes into out (char[4]) the barcode digits of record rec for the given
// primary and secondary numbers and add-on: two digits and the check digit,
// "99" alone for a cross-referenced add-on without primary number, empty
// when the record has no add-on. Reads the request's cross-reference bit,
// last-line class and slots 0 and 1, and the context's scan flags.
void compute_dpbc(const ENGINE_REQ* request, const MATCH_CTX* ctx, const CANDIDATE_REC* rec, const char* primary,
                  const char* secondary, const char* addon, char* out);

// Settles the reported add-on of every filled candidate slot, writes the
// request's add-on ("ND" for none) and barcode digits, and in mode 'O' the
// barcode digits and primary-number ends of the result record's range.
void finish_candidates(ENGINE_REQ* request, const MATCH_CTX* ctx, const PARSED_ADDR* parsed);

}  // namespace zemmitt
