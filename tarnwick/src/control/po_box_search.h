#pragma once
// The PO Box directory search: one record group of a ZIP Code evaluated
// against the box number in the workspace.

#include <cstdint>

#include "control/po_box_workspace.h"

// What a group evaluation hands out besides its answer.
struct PoBoxGroupOutcome {
  std::uint8_t confirmed = 0;
  const std::uint8_t* low = nullptr;
  const std::uint8_t* high = nullptr;
  std::uint8_t loose = 0;
  std::uint8_t recordBit3 = 0;
  std::uint16_t addOn = 0;
  std::uint16_t rangeEndAddOn = 0;
  std::uint8_t passByte = 0;
  std::uint8_t severalBoxes = 0;
  std::uint32_t matchedBox = 0;
  std::int32_t twoDigitCode = 99;
};

// The records of one group: the first, their number, the first whose box
// numbers hold letters (null: none) and the end of the group's bytes.
struct PoBoxGroupRecords {
  const std::uint8_t* first = nullptr;
  std::int32_t count = 0;
  const std::uint8_t* firstText = nullptr;
  const std::uint8_t* end = nullptr;
};

// The bytes of the PO Box record at record, or 0 when it does not lie
// wholly before end or its box numbers are damaged.
std::int32_t PoBoxRecordLength(const std::uint8_t* record, const std::uint8_t* end);

// Evaluates a group against the box number: the add-on (0-9999), 10001 for
// a marker add-on (its value in the workspace's marker word), 0 no match,
// -1 several records matched.
int EvaluatePoBoxGroup(PoBoxWorkspace& workspace, const PoBoxGroupRecords& group, const BoxNumberReadings& numbers,
                       BoxBcdReadings& bcd, PoBoxGroupOutcome& out);

// The two-digit code of a box matched as text, from the record's low field
// and the input's digit text: 99 when none can be formed.
std::int32_t BoxTwoDigitCodeFromText(const PoBoxNumberText& box, const std::uint8_t* lowField, std::int32_t matchKind);
