#pragma once
// Operation '1', the address inquiry: the last line validated, the address
// matched (again for a moved ZIP Code), the output filled from the result
// record or, when nothing matched, from the input; and the closing steps
// the dispatcher runs after every request, which act on an inquiry only.

namespace zemmitt {

// Runs the inquiry on the current request (engine_records).
void run_address_inquiry();
// The closing steps: cross-reference re-coding, footnote G, the
// early-warning and out-of-range-alias checks, a military result's kind.
// Nothing unless the current request's operation is '1'.
void run_inquiry_closing_steps();

}  // namespace zemmitt
