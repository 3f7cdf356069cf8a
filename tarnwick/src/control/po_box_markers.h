#pragma once
// The process-wide recogniser of lines that begin with a written-out PO Box
// marker ("PO BOX", "P O BOX", "POB"). It learns once, by analysing a sample
// line of each marker over the loaded dictionary, which lexicon entry and
// line format the analysis gives; a live line of at most three words that
// begins with a marker then gets that result replayed without a search.
// A marker whose sample did not come out as a PO Box line replays what the
// first marker that did learned; when none did, no marker is replayed.

#include <memory>
#include <string>
#include <vector>

#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"

class AmsDatabase;

namespace vqm {

// One learned marker.
struct FormatAnalyzerLexItem {
  FormatAnalyzerLexItem(const LexiconEntryList& lexicon, std::string sample, std::string marker, int classValue,
                        const ::WordGroup& group);

  int classValue = 0;
  std::string marker;
  std::string sample;
  LexiconEntry entry{};
  LexiconCode code{};
  int groupClass = 0;
  int groupValue = 0;
};

}  // namespace vqm

class PoBoxMarkers {
 public:
  explicit PoBoxMarkers(AmsDatabase* database);
  PoBoxMarkers(const PoBoxMarkers&) = delete;
  PoBoxMarkers& operator=(const PoBoxMarkers&) = delete;

  // The process's recogniser, learned over the loaded directory on first
  // use; made once, under the recogniser's mutex.
  static PoBoxMarkers* Shared(AmsDatabase* database);
  // Forgets the process's recogniser (the next use learns anew).
  static void Release();

  void AddMarker(const std::string& sample, const std::string& marker, int classValue);
  // Replays the first marker the line of word group g begins with; false
  // when none fits (or the lexicon is full).
  bool Recognise(LexiconEntryList& lexicon, InputTextTable& table, int g);

  const std::vector<std::shared_ptr<vqm::FormatAnalyzerLexItem>>& Items() const { return items_; }

 private:
  void LendLearnedEntry();
  bool StartsWithFirstCharacter() const;
  bool MatchesLineStart(const vqm::FormatAnalyzerLexItem& item) const;

  InputTextTable* table_ = nullptr;
  AmsDatabase* database_ = nullptr;
  std::vector<std::shared_ptr<vqm::FormatAnalyzerLexItem>> items_;
  ::WordGroup* group_ = nullptr;
  int groupIndex_ = 0;
  int lastPosition_ = 0;
  char firstCharacter_ = 0;
};
