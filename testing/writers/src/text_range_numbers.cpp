// The ten-character bounds of a type-2 range entry with a chosen padding.
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/directory_writer.h"
#include "testing/tarnwick_directory.h"

namespace testkit {

// Returns twenty codes, ten for the low bound and then ten for the high one.
ByteVector TextRangeNumbers(const std::string& low, const std::string& high, char pad) {
  if (pad != '0' && pad != ' ') throw std::invalid_argument("a range text is padded with '0' or a blank");
  ByteVector out;
  for (const std::string* text : {&low, &high}) {
    if (text->size() > 10) throw std::invalid_argument("a range text has at most ten characters");
    // Padding goes on the left to align the last characters: "7" with '0' becomes "0000000007".
    // The size check above keeps the subtraction from wrapping.
    const std::vector<std::uint8_t> codes = TarnwickCodes(std::string(10 - text->size(), pad) + *text);
    out.insert(out.end(), codes.begin(), codes.end());
  }
  return out;
}

}  // namespace testkit
