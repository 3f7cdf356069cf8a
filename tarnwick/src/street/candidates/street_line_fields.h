#pragma once
// The head of the street-match workspace: what the line set-up and the
// street analysis step leave for the street line under examination (its
// pass mode, step result and result codes, the line's word group and start
// word, the parsed input it reads, and the counts of its street-name
// candidates). The military line step fills the same fields for its own
// line.

#include <array>
#include <cstdint>

struct InputPosition;
struct LexiconEntry;
struct WordAlternative;
struct WordGroup;

struct StreetLineFields {
  std::int32_t passMode = 0;
  std::array<std::int32_t, 3> lookupFields{};
  std::int32_t analysisCount = 0;
  std::array<std::int32_t, 2> lineFields{};
  std::int32_t stepResult = 0;
  std::int32_t lineField = 0;
  std::int32_t resultZip = 0;
  std::int32_t resultAddOn = 0;
  std::int32_t resultDeliveryPoint = 0;
  std::int32_t zipListFlag = 0;
  std::int32_t listPassState = 0;
  std::int32_t movedToZip = 0;
  std::int32_t stepSearches = 0;
  std::int32_t lineSearches = 0;
  std::int32_t wordGroup = -1;
  std::int32_t groupLeadingValue = 0;
  std::int32_t startWordIndex = 0;
  std::int32_t startPosition = 0;
  std::int32_t matchField = 0;
  const WordGroup* group = nullptr;
  const WordAlternative* firstWord = nullptr;
  const InputPosition* positions = nullptr;
  const LexiconEntry* lexiconEntries = nullptr;
  std::int32_t furtherField = 0;
  std::int32_t filledEntries = 0;
  std::int32_t entryCount = 0;
  std::int32_t savedEntryCount = 0;
  std::int32_t currentEntry = 0;
};
