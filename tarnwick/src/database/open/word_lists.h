#pragma once
// The word-list group map built from text 0 of the indexed text area, the
// record-layout constants of the directory's format generation and the
// sub-range/holdout entry layout of a database object.

#include <cstdint>
#include <map>

// Group g -> the number of words in groups 1 to g; 0 -> 0.
extern std::map<std::int32_t, std::int32_t> WordGroupMap;
// Builds the map from text 0 (empty when there is no text 0); a list that
// leaves its image ends the map at the last whole group.
void BuildWordGroupMap();
// Whether text 0 is a whole word list: it opens with 128 or 192, each word
// is one part or more (a length byte, not 0, and its bytes) closed by a 0,
// and a 192 after a word ends the list before the end of out.chr. True
// without an indexed text; false when the index lists one outside out.chr.
bool WordListWhole();

struct RecordLayoutConstants {
  std::int32_t primaryNameOffset = 0;
  std::int32_t streetRecordWidth = 13;
  std::int32_t matchingRecordWidth = 13;
  std::int32_t wideRecordWidth = 18;
  std::int32_t recordCode = 4;
  std::int32_t firmTextOffset = 0;
  std::int32_t firmEntryWidth = 2;
};
extern RecordLayoutConstants recordLayoutConstants;
// Sets the constants for the open directory's generation (out.ndx byte 24
// above 3: the new one).
void SetRecordLayoutByFormat();

struct HoldoutEntryLayout {
  std::int32_t offsetWidth = 2;
  std::int32_t addOnWidth = 2;
  std::int32_t flagWidth = 1;
  const void* reserved = nullptr;
  std::int32_t addOnPosition = 2;
  std::int32_t flagPosition = 4;
  std::int32_t stride = 5;
  std::int32_t entryLength = 5;
};
HoldoutEntryLayout MakeHoldoutEntryLayout(bool newerDataFormat);
