#pragma once
// The street-match workspace's tables: the street-name candidates and the
// candidate ZIP Codes of the entry under examination with their slots, the
// per-line tables, the remembered span, the route search's start
// positions, the street-name and secondary searches and the copy of the
// best entry found so far. The street analysis step, the candidate steps
// and the military line step fill them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/access/index_list.h"
#include "street/binary/street_record_candidate.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_span_state.h"
#include "support/built_on_use.h"

struct StreetCandidateTables {
  static constexpr int kEntries = 128;
  static constexpr int kZipCandidates = 128;
  static constexpr int kPassModeNone = 5;
  // The room of routeStarts.
  static constexpr int kRouteStarts = 4;

  // 2. The street-name candidates.
  BuiltOnUse<StreetNameCandidate> entries{kEntries};
  // 3. and 4. Per-line tables and the two blocks cleared when an analysis
  // starts.
  std::array<std::int32_t, 16> lineTables{};
  std::array<std::array<std::int32_t, 4>, 2> analysisBlocks{};
  // 5. Where the street-name word, a following designator and a level word
  // lie (the remembered span).
  StreetSpanState spanState;
  // 6. Start positions of the words the route search looked at: the
  // primary-number positions (element 0 the primary-number word, element 1
  // a second one; 0 none). The military step writes element 0; the
  // candidate comparison and the extraneous text read it.
  std::vector<std::int32_t> routeStarts = std::vector<std::int32_t>(kRouteStarts, 0);
  // Element i of routeStarts; 0 past its end.
  std::int32_t PrimaryNumberPosition(std::size_t i) const { return i < routeStarts.size() ? routeStarts[i] : 0; }
  // 7. The last of them is the number of candidate ZIPs of the entry under
  // examination.
  std::array<std::int32_t, 6> zipFields{};
  std::int32_t zipCandidateCount = 0;
  // 8.
  BuiltOnUse<ZipCandidate> zipCandidates{kZipCandidates};
  // 9. The fourth is the number of candidate ZIP slots filled.
  std::array<std::int32_t, 6> slotFields{};
  std::int32_t FilledZipCandidates() const { return slotFields[3]; }
  // 10.
  StreetRecordCandidate scratchRecord;
  // 11.
  const std::uint8_t* decodedRecord = nullptr;
  std::int32_t recordWord = 0;
  std::int32_t lastSearchCode = 0;
  // 12. and 13. The street-name search and the secondary search.
  IndexList nameSearch{kEntries};
  IndexList secondarySearch{32};
  // 14. Read by the output formatting.
  std::array<std::int32_t, 3> outputFields{};
  // 15. A copy of the best entry found so far.
  StreetNameCandidate chosen;
  bool HasChosenRecord() const { return chosen.record.grade > 0; }
  // 16.
  std::uint8_t trailingByte = 0;
  std::int32_t entryWord = 0;
  std::array<std::uint8_t, 2> entryBytes{};
  std::uint8_t overrideFlag = 0;
  std::int32_t nextPassMode = kPassModeNone;
};
