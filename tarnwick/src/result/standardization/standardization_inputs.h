#pragma once
// What the matching steps of one lookup leave in the engine for the
// standardized output that none of their work areas holds: the line-length
// rule of the delivery line, the marks of the street and route steps, the
// recorded spans and positions of the street-match workspace, and the
// box and urbanization positions of the last-line step. Each engine has its
// own record.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct StandardizationInputs {
  // On: a delivery line longer than 30 characters is not taken while
  // another alternate street name is left. Kept per engine; stays on
  // unless a test turns it off.
  std::uint8_t lineLengthSwitch = 1;
  // The street step's result code (33: the secondary text is broken at a
  // recorded position).
  std::int32_t streetResultCode = 0;
  // The route kind of the binary match (12 highway contract) and its
  // box-prefix byte.
  std::int32_t routeKind = 0;
  std::uint8_t boxPrefixByte = 0;
  // The format analyzer's flag byte and the street-match workspace counter
  // (-1, 0, 1, 2) the box and second-line rules read.
  std::uint8_t formatAnalyzerFlag = 0;
  std::int32_t workspaceCount = 0;
  // The street-candidate matcher: its skip byte and the code texts (six-bit
  // codes) of its choices that carry a secondary.
  std::uint8_t matcherSkipByte = 0;
  std::vector<std::string> secondaryChoiceCodes;
  // The street-match workspace: a designator span or a street-name span
  // was recorded; the alternative its trailing position lies in (-1 none);
  // the candidate list saw a period inside the street-name span; the
  // current entry keeps its period.
  std::uint8_t designatorSpanRecorded = 0;
  std::uint8_t streetNameSpanRecorded = 0;
  std::int32_t trailingAlternative = -1;
  std::uint8_t periodInStreetName = 0;
  std::uint8_t keepPeriod = 0;
  // The workspace's recorded word group, start and offset, and its three
  // recorded positions (-1 none).
  std::int32_t recordedWordGroup = -1;
  std::int32_t recordedStart = -1;
  std::int32_t recordedOffset = -1;
  std::array<std::int32_t, 3> recordedPositions{-1, -1, -1};
  // The route step's word group and its kind (3 box line, 2 route line).
  std::int32_t routeGroup = -1;
  std::int32_t routeGroupKind = 0;
  // The last-line step: where the city's words end, where the match lies,
  // whether and where an urbanization was read, and the box position
  // (character positions; -1 none).
  std::int32_t cityWordEnd = -1;
  std::int32_t matchPosition = -1;
  std::uint8_t urbanizationPresent = 0;
  std::int32_t urbanizationPosition = -1;
  std::int32_t boxPosition = -1;
  // The input's box-line byte.
  std::uint8_t boxLineByte = 0;
  // ZIP Codes whose digits-only box line is not rewritten, and the code
  // value the directory loads for route-box words.
  std::vector<std::int32_t> digitsOnlyBoxLineZips;
  std::int32_t directoryIndexCodeValue = 0;

};
