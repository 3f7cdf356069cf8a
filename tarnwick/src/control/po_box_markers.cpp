// The PO Box marker recogniser: the process's one recogniser and the replay
// of its learned markers.
#include "control/po_box_markers.h"

#include <memory>
#include <mutex>


namespace {

constexpr int kMostMarkerWords = 3;

std::mutex& RecogniserMutex() {
  static std::mutex mutex;
  return mutex;
}

// Built on first use. The slot itself has no lock, so it is touched with RecogniserMutex held.
std::unique_ptr<PoBoxMarkers>& RecogniserSlot() {
  static std::unique_ptr<PoBoxMarkers> slot;
  return slot;
}

}  // namespace

// The slot owns the object, so the pointer is good until Release. The database argument counts
// only for the call that creates it. The mutex is not recursive and is held while learning, so the
// sample analysis must not come back into Shared, Recognise or Release.
PoBoxMarkers* PoBoxMarkers::Shared(AmsDatabase* database) {
  const std::lock_guard<std::mutex> lock(RecogniserMutex());
  std::unique_ptr<PoBoxMarkers>& slot = RecogniserSlot();
  if (!slot) slot = std::make_unique<PoBoxMarkers>(database);
  return slot.get();
}

void PoBoxMarkers::Release() {
  const std::lock_guard<std::mutex> lock(RecogniserMutex());
  RecogniserSlot().reset();
}

void ReleasePoBoxFormMatcher() { PoBoxMarkers::Release(); }

bool PoBoxMarkers::StartsWithFirstCharacter() const {
  for (const auto& item : items_)
    if (!item->marker.empty() && item->marker[0] == firstCharacter_) return true;
  return false;
}

// Position numbers fall as the text is read, so marker character i is compared at lastPosition_ -
// i. In "PO BOX 12", at positions 0 to 8, the marker ends at 8 - 6 + 1 = 3, where "BOX" has its
// lowest position. "PO BOXER" fails: the marker would end at 2, inside a word that starts at 0.
bool PoBoxMarkers::MatchesLineStart(const vqm::FormatAnalyzerLexItem& item) const {
  const int length = static_cast<int>(item.marker.size());
  if (length == 0 || length > group_->charCount || lastPosition_ - length + 1 < 0) return false;
  for (int i = 0; i < length; ++i)
    if (!table_->CanReadAs(lastPosition_ - i, item.marker[static_cast<std::size_t>(i)], false)) return false;
  const int end = lastPosition_ - length + 1;
  for (int w = 0; w < group_->wordCount; ++w)
    if (group_->words[static_cast<std::size_t>(w)].first == end) return true;
  return false;
}

bool PoBoxMarkers::Recognise(LexiconEntryList& lexicon, InputTextTable& table, int g) {
  const std::lock_guard<std::mutex> lock(RecogniserMutex());
  table_ = &table;
  group_ = table.WordGroup(g);
  groupIndex_ = g;
  const int n = group_->wordCount;
  if (n > kMostMarkerWords || n < 1) return false;
  const WordAlternative& last = group_->words[static_cast<std::size_t>(n - 1)];
  lastPosition_ = last.first + last.length - 1;
  if (lastPosition_ < 0 || lastPosition_ >= table.positionCount) return false;
  firstCharacter_ = table.CharacterAt(lastPosition_, 0, false);
  if (!StartsWithFirstCharacter()) return false;
  for (const auto& item : items_) {
    if (!MatchesLineStart(*item)) continue;
    if (item->groupClass != item->classValue) return false;
    const int at = lexicon.count;
    if (!lexicon.Append(item->entry, item->code)) return false;
    group_->formatCount = 1;
    group_->formats[0] = {item->groupClass, item->groupValue};
    WordAlternative& target = item->marker == "PO BOX" && n >= 2 ? group_->words[static_cast<std::size_t>(n - 2)]
                                                                 : group_->words[static_cast<std::size_t>(n - 1)];
    target.lexiconCount = 1;
    target.lexiconFirst = at;
    return true;
  }
  return false;
}
