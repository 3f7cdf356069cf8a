// The add-on data sets under damage: the first byte picks the module
// (even DPV, odd SuiteLink), whose case takes the rest.
#include <cstddef>
#include <cstdint>

#include "fuzz_cases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  return (data[0] & 1) == 0 ? FuzzDpvCase(data + 1, size - 1) : FuzzSuiteLinkCase(data + 1, size - 1);
}
