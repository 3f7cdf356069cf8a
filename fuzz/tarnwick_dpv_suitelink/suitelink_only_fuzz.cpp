// The SuiteLink share of the add-on data fuzz target, run on its own.
#include <cstddef>
#include <cstdint>

#include "suitelink_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzSuiteLinkCase(data, size);
}
