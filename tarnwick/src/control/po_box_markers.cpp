// The PO Box marker recogniser: learning its samples and replaying them.
#include "control/po_box_markers.h"

#include <algorithm>
#include <mutex>

#include "control/format_analyzer.h"
#include "database/access/directory_search_step.h"
#include "lookup/afbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_options.h"

namespace {

constexpr int kPoBoxClass = 2;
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

namespace vqm {

FormatAnalyzerLexItem::FormatAnalyzerLexItem(const FormatAnalyzer& analyzer, std::string sample_, std::string marker_,
                                             int classValue_, const ::WordGroup& group)
    : classValue(classValue_), marker(std::move(marker_)), sample(std::move(sample_)) {
  // Learning succeeds only if the first format has the expected class and the first lexicon entry
  // has a code. Otherwise groupClass stays 0, and that mismatch with classValue is how the other
  // methods tell an unlearned marker.
  const LexiconEntryList& list = *analyzer.lexicon;
  if (group.formatCount <= 0 || group.formats[0][0] != classValue || list.count <= 0 ||
      list.entries[0].code == nullptr)
    return;
  entry = list.entries[0];
  // The code is copied by value and the pointer cleared, so the item does not lean on the
  // analyzer's lexicon after the sample analysis ends.
  code = *list.entries[0].code;
  entry.code = nullptr;
  groupClass = group.formats[0][0];
  groupValue = group.formats[0][1];
}

}  // namespace vqm

// The order matters: Recognise tries the markers in this sequence, and lending has to wait until
// the samples have been analysed.
PoBoxMarkers::PoBoxMarkers(AmsDatabase* database) : database_(database) {
  AddMarker("PO BOX 1", "PO BOX", kPoBoxClass);
  AddMarker("P O BOX 1", "P O BOX", kPoBoxClass);
  AddMarker("POB 1", "POB", kPoBoxClass);
  LendLearnedEntry();
}

// Every marker names the one PO Box word. A dictionary that lists only some
// of the spellings leaves the others' samples without a PO Box line; those
// replay what the first marker that came out as one learned.
void PoBoxMarkers::LendLearnedEntry() {
  const auto learned = std::find_if(items_.begin(), items_.end(),
                                    [](const auto& item) { return item->groupClass == item->classValue; });
  if (learned == items_.end()) return;
  for (auto& item : items_) {
    if (item->groupClass == item->classValue || item->classValue != (*learned)->classValue) continue;
    item->entry = (*learned)->entry;
    item->code = (*learned)->code;
    item->groupClass = (*learned)->groupClass;
    item->groupValue = (*learned)->groupValue;
  }
}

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

// Runs the sample through a private table, buffer and analyzer, so no live line is touched. The
// scan fills the table before the analysis reads it, and the item copies what it needs before
// these locals go.
void PoBoxMarkers::AddMarker(const std::string& sample, const std::string& marker, int classValue) {
  auto table = std::make_unique<InputTextTable>();
  DirectorySearchStep step(lookupOptions.Get(Option::kCompactLists) != 0, nullptr, nullptr);
  auto afbuf = std::make_unique<AFBUF>();
  afbuf->Clear();
  FormatAnalyzer analyzer(database_, afbuf.get(), table.get(), &step);
  CandidateList scanner(table.get());
  InputLines lines;
  std::string text = sample;
  lines.AddLine(text.data(), static_cast<int>(text.size()));
  scanner.ScanLines(lines);
  analyzer.Reset();
  analyzer.format_analysis(true);
  items_.push_back(std::make_shared<vqm::FormatAnalyzerLexItem>(analyzer, sample, marker, classValue,
                                                                *table->WordGroup(0)));
}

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

// The table, group and position members are scratch for this one call, and the lock keeps two
// threads from mixing their lines in them.
bool PoBoxMarkers::Recognise(FormatAnalyzer& analyzer, InputTextTable& table, int g) {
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
    // A fitting marker that learned nothing ends the search; later markers are not tried.
    if (item->groupClass != item->classValue) return false;
    // The count before the append is the index the new entry gets. Appending comes before the
    // group is changed, so a full lexicon leaves the line as it was.
    const int at = analyzer.lexicon->count;
    if (!analyzer.lexicon->Append(item->entry, item->code)) return false;
    group_->formatCount = 1;
    group_->formats[0] = {item->groupClass, item->groupValue};
    // The entry goes on the word next to the line's first for "PO BOX", words[1] of three, and on
    // the first word for the other markers.
    WordAlternative& target = item->marker == "PO BOX" && n >= 2 ? group_->words[static_cast<std::size_t>(n - 2)]
                                                                 : group_->words[static_cast<std::size_t>(n - 1)];
    target.lexiconCount = 1;
    target.lexiconFirst = at;
    return true;
  }
  return false;
}
