#pragma once
// Reading unsigned numbers from a text the way the C library's "%u" scanning
// does: white space before a number is skipped, a sign is accepted (a minus
// wraps the number around 2^32), and scanning stops at the first character
// that does not fit.

#include <cstdint>
#include <string_view>

namespace ferrolin {

// Scans up to count numbers separated by the separator character, as the
// format "%u<sep>%u<sep>..." would, into out[0..count). Answers the number
// of items stored; the items after the first failure are left untouched.
// A number above 4294967295 stops the scan.
int ScanUnsigned(std::string_view text, char separator, std::uint32_t* out, int count);

}  // namespace ferrolin
