#pragma once
// The last error of a thread as z4geterror hands it out.

#include <cstdint>
#include <string_view>

#include "z4/z4.h"

namespace quorbit {

// Fills the whole block from a recorded code, file code and diagnostics
// text: known codes are mapped to the interface's codes and messages, known
// file codes add the file's name.
void DescribeLastError(std::int32_t code, std::int32_t fileCode, std::string_view diagnostics, Z4_ERROR& out);

// The name of the data file a file code stands for, as z4geterror gives it;
// null for a code that names no file.
const char* FileNameOfCode(std::int32_t fileCode);

}  // namespace quorbit
