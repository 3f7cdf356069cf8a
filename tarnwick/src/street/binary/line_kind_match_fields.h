#pragma once
// What the PO Box, route and military line steps keep in the binary-match
// work area: the ZIP Codes they search, the box and route numbers taken
// from the input, the lines under way, the kinds' code texts, and the box
// or route line the match settled on with its word positions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>

#include "control/box_number_capture.h"
#include "control/po_box_workspace.h"
#include "control/route_matching.h"
#include "control/zip_block_table.h"
#include "database/access/packed_code.h"

struct LineKindMatchFields {
  // The ZIP Codes a route, PO Box or military step searches.
  ZipBlockTable zipBlocks;
  // The box and route numbers taken from the input.
  BoxNumberCapture boxCapture;
  RouteNumberCapture routeCapture;
  // The PO Box line under way.
  PoBoxWorkspace poBox;
  // The rural-route line under way.
  RouteWorkspace route;
  // The last line's code text for the kind under way, and the codes of
  // every kind tried in the lookup (at most kMostKindCodes).
  static constexpr std::size_t kMostKindCodes = 64;
  PackedCode kindCode;
  std::list<PackedCode> kindCodes;

  // The box or route line the match settled on, as the route and PO Box
  // steps read it and the parsed input and the standardization take it:
  // its route kind (12 highway contract, 11 rural route, 0 none: the
  // lookup result's numbering), route text (the route number as read),
  // packed number (the box number: six-bit codes, groups of readings opened
  // by a byte with bit 7) and the position where its route number ends;
  // the record's flag (a PO Box line whose line result is 18 counts as taken
  // when it is set) and its box flag (the box numbers of the ZIP Code begin
  // with its fourth and fifth digits). The designator code of the match is
  // the result's unitDesignatorCode. Cleared for each lookup.
  struct CurrentRecord {
    std::int32_t routeKind = 0;
    std::array<char, 32> routeText{};
    std::array<std::uint8_t, 40> packedNumber{};
    std::int32_t routeEndPosition = 0;
    std::uint8_t recordFlag = 0;
    std::uint8_t boxFlag = 0;
  };
  CurrentRecord currentRecord;
  // The PO Box or route box number word (its first position) and the
  // route number word, the box number's number of characters, and the
  // flag of a line-form phrase on the matched line.
  std::int32_t boxNumberPosition = 0;
  std::int32_t routeNumberPosition = 0;
  std::int32_t boxNumberLength = 0;
  std::uint8_t phraseLineFlag = 0;
  // The two-digit code of the last box matched as text (99 none).
  std::int32_t boxTwoDigitCode = 99;
};
