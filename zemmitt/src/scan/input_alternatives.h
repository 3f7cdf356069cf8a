#pragma once
// The input alternatives of an address inquiry that found no single
// answer: other forms of the caller's input worth running the inquiry on
// once more (a short leading number joined to the next word, a one-letter
// word joined to the house number, a military city or ZIP Code, the Puerto
// Rico rewrites), and the state they keep over the re-runs of one inquiry.

#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

constexpr std::size_t ALT_SAVED_TEXT_SIZE = 81;
constexpr int INPUT_RERUNS_MAX = 3;

// The state of the alternatives over one address inquiry; the dispatcher
// clears it when the inquiry starts and counts its re-runs in reruns.
struct INPUT_ALTERNATIVES {
  std::int32_t urb_tries;                // Puerto Rico alternatives tried (or skipped)
  std::int32_t line_changed;             // line 1 holds a Puerto Rico rewrite saved_line undoes
  std::int32_t urb_changed;              // the urbanization holds a rewrite saved_urb undoes
  char saved_line[ALT_SAVED_TEXT_SIZE];  // line 1 before the last Puerto Rico rewrite
  char saved_urb[ALT_SAVED_TEXT_SIZE];   // the urbanization before it
  char saved_city[ALT_SAVED_TEXT_SIZE];  // the input city before the military alternative
  char saved_zip[6];                     // the input ZIP Code before it
  std::int32_t reruns;                   // re-runs of the inquiry so far (at most 3)
};

INPUT_ALTERNATIVES& input_alternatives();
void clear_input_alternatives();

// 1 when the current request was changed and the inquiry is to run again
// from the start; 0 when nothing more is worth trying. Works on the
// current request, parse, match context, ZIP Code record and the delivery
// line's word list.
int next_input_alternative();

// A military address: the input ZIP Code dropped, and the city cut before
// a ZIP Code written into it or, when no city remains, the APO or FPO city
// of the ZIP Code's range. 1 when the request was changed.
int military_city_alternative(ENGINE_REQ* request, const PARSED_ADDR* parsed);

// After the last run: the city and ZIP Code the military alternative
// changed go back into the request.
void restore_military_input(ENGINE_REQ* request);

}  // namespace zemmitt
