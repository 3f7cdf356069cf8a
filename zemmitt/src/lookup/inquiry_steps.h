#pragma once
// The steps of an address inquiry that carry the request into the engine's
// work records and back: the last line loaded, standardized and validated,
// the private-mailbox rule, the delivery lines standardized, the address
// match in up to three standardize-and-scan passes, and the city names of
// the result. They work on the current request (engine_records).

#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

// The input of an inquiry as it arrived, kept while it runs: the lines,
// urbanization, city, state and ZIP Code, then the validated city name,
// state and ZIP Code.
struct SAVED_INPUT {
  char iadl1[51];
  char iadl2[51];
  char iadl3[51];
  char iprurb[29];
  char ictyi[51];
  char istai[3];
  char izipc[11];
  char vcityname[29];
  char vstate[3];
  char zip5[6];
};

// The engine-wide values of an inquiry: the saved input, the Puerto Rico
// flag (1 when the state of the input or of the ZIP Code is "PR"), the
// first last-line key (six characters, not terminated).
SAVED_INPUT* engine_saved_input();
std::uint8_t* engine_puerto_rico_flag();
char* engine_first_last_line_key();

// Index of the component-flag copy of unitfmt in pflags; bit 0 of that
// copy tells that the input ZIP+4 is listed in the cross-reference file.
constexpr int PFLAG_UNITFMT = 6;
constexpr std::uint8_t PFLAG_XREF_LISTED = 0x01;

// The city, state, ZIP Code and urbanization of the request standardized
// and copied back (zip5, vcity, vcityname, vstabbr, vstate, urbname,
// iaddon).
void load_last_line();
// The last-line check (51 when valid) with its keys and ranges copied into
// the request.
void validate_last_line();
// Takes a private-mailbox designator and number ("PMB 12", "PMB # 12",
// "PMB#12") off line 1 or line 3 into pmb and pmbnum. Always 0.
int extract_pmb(ENGINE_REQ* request);
// The delivery lines standardized into the parsed address and every
// component copied back into the request.
void standardize_input();
// The address match: one to three standardize-and-scan passes, the choice
// between a PO Box and a street reading (10 when neither answers), and the
// parsed components and scan counts copied into the request.
void match_address();
// The city, state, abbreviation and urbanization names of the result
// record.
void result_last_line();

}  // namespace zemmitt
