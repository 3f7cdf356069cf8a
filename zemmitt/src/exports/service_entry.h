#pragma once
// The service entry: one of the engine's internal routines run directly on
// records the caller supplies, chosen by its service number.

#include <cstdint>

namespace zemmitt {

// Services 0-13 (key builders, standardization, the number-range test, the
// line builder, the dispatcher, the last-line step, the record scan, the
// similarity score, header unscrambling, the four data-file operations).
// -1 for any other number, and for a null pointer where the service needs
// a record or text.
int run_service(int service, void* p1, void* p2, void* p3, void* p4, void* p5);

}  // namespace zemmitt
