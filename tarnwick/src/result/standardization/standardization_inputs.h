#pragma once
// What the standardized output reads of one lookup that no work area of
// the matching holds: the line-length rule of the delivery line, the
// trailing text's alternative, the keep-period byte, the offset of the
// recorded span, and two values of the directory the route and box words
// of a rebuilt line are judged by. Everything else the builder reads where
// the step that decides it keeps it (the engine map names the places). Each
// engine has its own record.

#include <cstdint>
#include <vector>

struct StandardizationInputs {
  // On: a delivery line longer than 30 characters is not taken while
  // another alternate street name is left. Kept per engine; stays on
  // unless a test turns it off.
  std::uint8_t lineLengthSwitch = 1;
  // The alternative the trailing text's position lies in (-1 none).
  std::int32_t trailingAlternative = -1;
  // The current street entry keeps its period.
  std::uint8_t keepPeriod = 0;
  // The offset of the recorded span's end from its start (-1 none).
  std::int32_t recordedOffset = -1;
  // ZIP Codes whose digits-only box line is not rewritten, and the code
  // value the directory loads for route-box words.
  std::vector<std::int32_t> digitsOnlyBoxLineZips;
  std::int32_t directoryIndexCodeValue = 0;
};
