#pragma once
// The work area of the binary street-file matching: the pass under way, the
// unit designator the street-candidate comparison decided for the pass,
// four decoded street records and the areas the matching keeps between its
// steps. Built once with the engine and cleared, not rebuilt, per lookup.

#include <array>
#include <cstdint>
#include <list>

#include "engine/box_number_capture.h"
#include "engine/packed_code.h"
#include "engine/po_box_workspace.h"
#include "engine/route_matching.h"
#include "engine/street_record_candidate.h"
#include "engine/zip_block_table.h"

class BinaryMatchWorkspace {
 public:
  static constexpr int kHeadArea = 114;
  static constexpr int kTailArea = 341;
  static constexpr int kClearedTail = 324;
  static constexpr int kWorkArea = 4486;
  static constexpr int kCandidates = 4;
  static constexpr int kStartCandidate = 2;

  BinaryMatchWorkspace();
  BinaryMatchWorkspace(const BinaryMatchWorkspace&) = delete;
  BinaryMatchWorkspace& operator=(const BinaryMatchWorkspace&) = delete;

  // The pass, the designators, the head and the first 324 bytes of the tail
  // to zero; the third candidate's range key to 0; the pointer list emptied
  // and both codes cleared.
  void Clear();
  // Pass 0, the third candidate's record words cleared, the designator
  // byte cleared, the first candidate Reset.
  void Reset();
  // Starts the pass; answers it.
  std::int32_t Start(std::int32_t passNumber);
  // Starts the current pass again; answers it.
  std::int32_t Restart();

  std::int32_t headWord = 0;
  std::int32_t pass = 0;
  std::array<std::uint8_t, kHeadArea> headArea{};
  std::int32_t designatorCode = 0;
  std::int32_t designatorPosition = 0;
  std::int32_t secondDesignatorCode = 0;
  std::int32_t secondDesignatorPosition = 0;
  std::array<std::uint8_t, kTailArea> tailArea{};
  std::uint8_t designatorCodeByte = 0;
  std::int32_t resetWord = 0;
  std::array<std::uint8_t, kWorkArea> workArea{};
  std::int32_t passMark = 0;
  std::array<std::uint8_t, 6> spareBytes{};
  std::array<StreetRecordCandidate, kCandidates> candidates;
  std::list<std::array<std::uint8_t, 16>> pointerList;
  std::int32_t spareWord = 0;
  PackedCode code1;
  PackedCode code2;
  std::int32_t clearedWord = 0;
  // The accepted ZIP+4 record is on the LACS conversion list.
  std::uint8_t lacsByte = 0;
  // Where the street name starts in the input, and whether the line was
  // split there (0 not looked at, 1 a start noted, 2 split).
  std::int32_t streetStart = 0;
  std::int32_t splitState = 0;

  // The ZIP Codes a route, PO Box or military step searches.
  ZipBlockTable zipBlocks;
  // The box and route numbers taken from the input.
  BoxNumberCapture boxCapture;
  RouteNumberCapture routeCapture;
  // The PO Box line under way.
  PoBoxWorkspace poBox;
  // The rural-route line under way.
  RouteWorkspace route;

 private:
  void StartCandidate();
};
