/*
 * Turns a block of recognition bytes into per-line tables and answers queries for the readings of
 * one character position. Load and LoadAdfData pass the bytes to Parse, which copies them into
 * raw, walks the variable-length lines once and records where the entries of each begin.
 * ReadingsAt depends on those offsets, so it returns nothing until loaded is 1. It takes a score
 * limit from the first readings of the three groups, gathers the readings below it through
 * AddGroupAlternates and sorts them.
 */
#include "lookup/ocr_candidate_block.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <list>

namespace {

constexpr std::uint8_t kFormatTag = 7;
constexpr int kLineCountOffset = 5;
constexpr int kHeaderValueOffset = 6;
constexpr int kFirstLineOffset = 26;
constexpr int kLineHeaderSize = 22;
constexpr int kCodesOffset = 3;
constexpr std::uint8_t kGroupEnd = '?';
constexpr int kNoAcceptedScore = 255;

// Where the groups of an entry begin, and the steps between their pairs.
struct GroupLayout {
  int start;
  int step;
};
// Group C steps by 3, so its pairs start at bytes 12, 15 and 18, while the pairs of A and B lie
// side by side.
constexpr std::array<GroupLayout, 3> kGroups = {{{0, 2}, {6, 2}, {12, 3}}};
constexpr int kPairsPerGroup = 3;

}  // namespace

void OcrCandidateBlock::Load(int blockKind, int length, const std::uint8_t* data, bool reversed) {
  loaded = 0;
  headerValue = 0;
  lineCount = 0;
  kind = blockKind;
  Parse(data, length, reversed);
}

std::int32_t OcrCandidateBlock::KindOf(const std::uint8_t* object) {
  std::uint32_t blockKind = 0;
  // Combines from the highest byte down, so the bytes 14, 0, 0, 0 give 14 whatever the byte order
  // of the machine.
  for (int i = 3; i >= 0; --i) blockKind = (blockKind << 8) | object[kAdfKindOffset + i];
  return static_cast<std::int32_t>(blockKind);
}

void OcrCandidateBlock::LoadAdfData(const std::uint8_t* object) {
  Load(KindOf(object), kDataSize, object, object[kAdfOrderOffset] != 0);
}

bool OcrCandidateBlock::Parse(const std::uint8_t* data, int length, bool reversed) {
  loaded = 0;
  raw.fill(0);
  const int size = std::clamp(length, 0, kDataSize);
  if (data != nullptr && size > 0) std::memcpy(raw.data(), data, static_cast<std::size_t>(size));
  if (size <= kHeaderValueOffset || raw[0] != kFormatTag) return false;
  lineCount = raw[kLineCountOffset];
  if (lineCount > kMaxLines) return false;
  headerValue = raw[kHeaderValueOffset];
  int at = kFirstLineOffset;
  for (int i = 0; i < lineCount; ++i) {
    // This check and the one after the entries keep the lines of a loaded block inside the copied
    // bytes, so ReadingsAt needs no size check of its own.
    if (at + kLineHeaderSize > size) return false;
    const std::uint8_t* header = raw.data() + at;
    const int entries = header[1];
    const int line = reversed ? lineCount - 1 - i : i;
    const auto slot = static_cast<std::size_t>(line);
    charCount[slot] = entries;
    codeCount[slot] = header[2];
    const int codes = std::min<int>(header[2], kMaxLineCodes);
    for (int c = 0; c < kMaxLineCodes; ++c) lineCodes[slot][static_cast<std::size_t>(c)] = c < codes ? header[kCodesOffset + c] : 0;
    at += kLineHeaderSize;
    lineData[slot] = at;
    at += entries * kEntrySize;
    if (at > size) return false;
  }
  loaded = 1;
  return true;
}

void OcrCandidateBlock::AddGroupAlternates(const std::uint8_t* entry, int group, int limit,
                                           std::list<OcrAlternate>& list) const {
  const GroupLayout& layout = kGroups[static_cast<std::size_t>(group)];
  for (int pair = 0; pair < kPairsPerGroup; ++pair) {
    const std::uint8_t* at = entry + layout.start + pair * layout.step;
    if (pair > 0 && at[0] == kGroupEnd) break;
    // A pair at or above the limit ends the group, even if a later pair scores lower.
    if (at[1] >= limit) break;
    list.push_back(OcrAlternate{at[0], at[1]});
  }
}

void OcrCandidateBlock::ReadingsAt(int charIndex, int line, const std::int32_t* thresholds, int margin,
                                   std::list<OcrAlternate>& list) const {
  if (loaded == 0 || line < 0 || line >= lineCount || charIndex < 0 ||
      charIndex >= charCount[static_cast<std::size_t>(line)]) {
    return;
  }
  const std::uint8_t* entry = raw.data() + lineData[static_cast<std::size_t>(line)] + charIndex * kEntrySize;
  int best = kNoAcceptedScore;
  for (const GroupLayout& group : kGroups) {
    const std::uint8_t character = entry[group.start];
    const std::uint8_t score = entry[group.start + 1];
    if (score <= thresholds[character]) best = std::min<int>(best, score);
  }
  if (best == kNoAcceptedScore) return;
  // With a best first reading of 40 and a margin of 10 the limit is 50: 49 is kept, 50 is not.
  // Groups whose first reading failed its threshold still contribute, so the caller has to test
  // the thresholds again.
  const int limit = best + margin;
  for (int group = 0; group < static_cast<int>(kGroups.size()); ++group) AddGroupAlternates(entry, group, limit, list);
  list.sort([](const OcrAlternate& a, const OcrAlternate& b) { return a.score < b.score; });
}
