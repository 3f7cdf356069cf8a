// The firm search area: the words of one word group to search for a firm
// name, from a position of the group on.
#include "street/assignment/firm_search_area.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"

namespace {

constexpr int kFirmWordClass = 8;

}  // namespace

// The old words and the prepared mark go before the position is tested, so after a false answer
// CollectFirmWords adds nothing. The scored records and the control are left as they were.
bool FirmSearchArea::Prepare(const InputTextTable& table, std::int32_t p) {
  prepared = 0;
  words.clear();
  totalMatches = 0;
  if (p < 0 || p >= table.positionCount) return false;
  currentGroup = table.WordAt(p);
  startPosition = p;
  prepared = 1;
  return true;
}

// Needs a successful Prepare first. Words are appended, so a second call without a new Prepare
// would list the same words again.
void FirmSearchArea::CollectFirmWords(const InputTextTable& table, const LexiconEntryList& lexicon) {
  if (prepared == 0 || currentGroup < 0 || currentGroup >= kMaxWordGroups) return;
  const ::WordGroup& group = table.groups[static_cast<std::size_t>(currentGroup)];
  const int count = group.wordCount < kMaxGroupWords ? group.wordCount : kMaxGroupWords;
  // Words are held from the end of the line backwards: the prepared
  // position's word and those in front of it in reading order.
  for (int i = 0; i < count; ++i) {
    const WordAlternative& w = group.words[static_cast<std::size_t>(i)];
    // A word that ends in front of the prepared position is passed over; one that spans it stays
    // and is searched from that position. With the position at 5, a word over 3 to 6 is added with
    // start 5, and one starting at 8 with start 8.
    if (w.LastPosition() < startPosition) continue;
    if (w.HasLexiconCode(lexicon, kFirmWordClass, 0) == 0) continue;
    if (!AddWord(w.first > startPosition ? w.first : startPosition)) return;
  }
}

bool FirmSearchArea::AddWord(std::int32_t start) {
  if (static_cast<int>(words.size()) >= kMostWords) return false;
  FirmSearchWord word;
  word.start = start;
  words.push_back(word);
  return true;
}

// Starts afresh on each call, so it can be repeated after the matches change. Matches of 80 and 95
// percent for one record, even from different words, give one entry of 95; they are not summed.
std::int32_t FirmSearchArea::ScoreMatches() {
  scored.clear();
  for (const FirmSearchWord& word : words) {
    for (const FirmWordMatch& m : word.matches) {
      auto found = std::find_if(scored.begin(), scored.end(), [&](const FirmScore& s) { return s.record == m.record; });
      if (found != scored.end()) {
        // The lookup comes before the limit is tested, so a full list still raises the scores of
        // records it holds and drops only new ones.
        if (m.percent > found->score) found->score = m.percent;
      } else if (static_cast<int>(scored.size()) < kMostScored) {
        scored.push_back({m.percent, m.record});
      }
    }
  }
  return static_cast<std::int32_t>(scored.size());
}

// With count 1, the bytes 80 02 41 42 00 01 43 00 (hex) give a rest that starts at 01: the piece
// of two codes is stepped over and the zero closes the record. A count of 0 gives everything after
// the mark. On false, rest is unchanged.
bool SkipToNameRecord(std::span<const std::uint8_t> data, std::int32_t count, std::span<const std::uint8_t>& rest) {
  constexpr std::uint8_t kGroupMark = 0x80;
  constexpr std::uint8_t kEndMark = 0xC0;
  if (data.empty() || (data[0] != kGroupMark && data[0] != kEndMark)) return false;
  std::size_t at = 1;
  for (std::int32_t n = 0; n < count; ++n) {
    while (true) {
      if (at >= data.size()) return false;
      const std::uint8_t length = data[at];
      // Marks are looked for only where a count is due; the same byte values among a piece's codes
      // are stepped over unread.
      if (length == kGroupMark || length == kEndMark) return false;
      ++at;
      if (length == 0) break;
      at += length;
    }
  }
  if (at > data.size()) return false;
  rest = data.subspan(at);
  return true;
}
