#pragma once
// What the second control step leaves about an address line that carried
// two address forms (a street and a box): whether it was found, how the
// unit text was built, which form the output keeps, and the texts of both
// sides.

#include <cstdint>
#include <string>

struct LineSplitRecord {
  std::uint8_t found = 0;
  std::uint8_t hashUnitBuilt = 0;
  std::uint8_t useAlternate = 0;
  std::uint8_t multiGroup = 0;
  std::string streetSideText;
  std::string boxSideText;
  std::string hashUnitText;  // "# " and the unit
  std::string alternateText;
  // The alternative the line's trailing text was recorded at (-1 none).
  std::int32_t recordedAlternative = -1;
};
