// The PO Box marker recogniser's learning: a sample line of each marker
// analysed over the loaded dictionary, and the entry the first marker that
// came out as a PO Box line learned, lent to the others.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "control/format_analyzer.h"
#include "control/po_box_markers.h"
#include "database/access/directory_search_step.h"
#include "lookup/afbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_options.h"

namespace {

constexpr int kPoBoxClass = 2;

}  // namespace

namespace vqm {

FormatAnalyzerLexItem::FormatAnalyzerLexItem(const LexiconEntryList& list, std::string sample_, std::string marker_,
                                             int classValue_, const ::WordGroup& group)
    : classValue(classValue_), marker(std::move(marker_)), sample(std::move(sample_)) {
  if (group.formatCount <= 0 || group.formats[0][0] != classValue || list.count <= 0 ||
      list.entries[0].code == nullptr)
    return;
  entry = list.entries[0];
  code = *list.entries[0].code;
  entry.code = nullptr;
  groupClass = group.formats[0][0];
  groupValue = group.formats[0][1];
}

}  // namespace vqm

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
  items_.push_back(std::make_shared<vqm::FormatAnalyzerLexItem>(*analyzer.lexicon, sample, marker, classValue,
                                                                *table->WordGroup(0)));
}
