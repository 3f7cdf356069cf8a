// The PO Box marker recogniser learns its samples over the written
// dictionary and replays them on lines that begin with a marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format_analysis_fixture.h"

namespace {

using tarnwicktest::AnalysedBlock;
using tarnwicktest::DictionaryWord;
using tarnwicktest::WrittenDictionary;

// One block of three words of class 3 whose values 1, 2 and 3 differ, so a test can tell from a
// learned value which dictionary word supplied the entry.
std::vector<std::vector<DictionaryWord>> BoxWords() {
  return {{{{"PO BOX"}, 3, 'N', 1}, {{"BOX"}, 3, 'N', 2}, {{"POB"}, 3, 'N', 3}}};
}

// The reference points into the block's own lexicon, so it must not outlive the block. gtest's
// ASSERT macros need a void function, so the count is checked with EXPECT and the entry is read
// even after a failed check.
const LexiconEntry& OnlyEntry(const AnalysedBlock& block, const WordAlternative& w) {
  EXPECT_EQ(w.lexiconCount, 1);
  return block.analyzer.lexicon->entries[static_cast<std::size_t>(w.lexiconFirst)];
}

TEST(PoBoxMarkersTest, TheMarkersLearnTheirSamplesInOrder) {
  // The dictionary has to be in place before the markers are asked for, since they learn from
  // whatever is there at that moment.
  const WrittenDictionary dictionary(BoxWords());
  const PoBoxMarkers* markers = PoBoxMarkers::Shared(nullptr);
  ASSERT_EQ(markers->Items().size(), 3u);
  const struct {
    const char* sample;
    const char* marker;
    // The dictionary has no "P O BOX", so that sample learns from its last word BOX and gets value
    // 2, while "PO BOX 1" gets the value 1 of the two-word entry.
    int value;
  } expected[] = {{"PO BOX 1", "PO BOX", 1}, {"P O BOX 1", "P O BOX", 2}, {"POB 1", "POB", 3}};
  for (std::size_t i = 0; i < 3; ++i) {
    const vqm::FormatAnalyzerLexItem& item = *markers->Items()[i];
    SCOPED_TRACE(item.sample);
    EXPECT_EQ(item.sample, expected[i].sample);
    EXPECT_EQ(item.marker, expected[i].marker);
    EXPECT_EQ(item.classValue, 2);
    EXPECT_EQ(item.groupClass, 2);
    EXPECT_GT(item.groupValue, 0);
    EXPECT_EQ(item.code.cls, 3);
    EXPECT_EQ(item.code.value, expected[i].value);
  }
  // The same object serves every later use.
  EXPECT_EQ(PoBoxMarkers::Shared(nullptr), markers);
}

// A directory released and another put in place: the markers are learned
// over the new directory's dictionary, not kept from the first one's.
TEST(PoBoxMarkersTest, TheMarkersFollowTheDirectoryInPlace) {
  // Asks for the shared markers anew on each call; a pointer kept across the change of directory
  // would not show whether they were learned again.
  const auto values = [] {
    std::vector<int> learned;
    for (const auto& item : PoBoxMarkers::Shared(nullptr)->Items()) learned.push_back(item->code.value);
    return learned;
  };
  {
    const tarnwicktest::WrittenImages first(tarnwicktest::DictionaryDirectory(BoxWords()));
    EXPECT_EQ(values(), (std::vector<int>{1, 2, 3}));
  }
  const tarnwicktest::WrittenImages second(
      tarnwicktest::DictionaryDirectory({{{{"PO BOX"}, 3, 'N', 7}, {{"BOX"}, 3, 'N', 8}, {{"POB"}, 3, 'N', 9}}}));
  EXPECT_EQ(values(), (std::vector<int>{7, 8, 9}));
}

TEST(PoBoxMarkersTest, ALineBeginningWithAMarkerGetsTheLearnedEntry) {
  const WrittenDictionary dictionary(BoxWords());
  const struct {
    const char* line;
    int word;  // the word given the entry
    // Words are stored from the end of the line, so index 0 is the number 12 and index 1 is BOX or
    // POB, the word where the marker ends.
    int value;
  } cases[] = {{"PO BOX 12", 1, 1}, {"POB 12", 1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Lines are given last line first, which makes the marker line number 1.
    AnalysedBlock block({"PITTSBURGH PA 15201", c.line});
    block.Analyse(false);
    EXPECT_EQ(block.analyzer.specialRoute, 1);
    const WordGroup& line = block.Line(1);
    // An ASSERT, because the next check reads the first format.
    ASSERT_EQ(line.formatCount, 1);
    EXPECT_EQ(line.formats[0][0], 2);
    EXPECT_EQ(OnlyEntry(block, line.words[static_cast<std::size_t>(c.word)]).code->value, c.value);
    // The entry belongs to the marker's last word alone: in "PO BOX 12" neither the number (0) nor
    // PO (2) may carry one.
    for (int w = 0; w < line.wordCount; ++w)
      if (w != c.word) {
        EXPECT_EQ(line.words[static_cast<std::size_t>(w)].lexiconCount, 0);
      }
  }
}

TEST(PoBoxMarkersTest, LongLinesAndMarkersThatDoNotEndWithAWordAreNotRecognised) {
  const WrittenDictionary dictionary(BoxWords());
  // In turn: a word follows the number, POB ends inside the word POBOX, and the line starts with
  // an X before the marker.
  for (const char* line : {"PO BOX 12 A", "POBOX 12", "XPO BOX 12"}) {
    SCOPED_TRACE(line);
    AnalysedBlock block({"PITTSBURGH PA 15201", line});
    block.Analyse(false);
    EXPECT_EQ(block.analyzer.specialRoute, 0);
  }
}

// A dictionary without POB: its marker replays what "PO BOX 1" learned.
TEST(PoBoxMarkersTest, AMarkerTheDictionaryLacksReplaysTheFirstLearnedEntry) {
  const WrittenDictionary dictionary({{{{"PO BOX"}, 3, 'N', 1}, {{"BOX"}, 3, 'N', 2}}});
  const PoBoxMarkers* markers = PoBoxMarkers::Shared(nullptr);
  ASSERT_EQ(markers->Items().size(), 3u);
  EXPECT_EQ(markers->Items()[2]->groupClass, 2);
  EXPECT_EQ(markers->Items()[2]->code.value, 1);
  AnalysedBlock block({"PITTSBURGH PA 15201", "POB 12"});
  block.Analyse(false);
  EXPECT_EQ(block.analyzer.specialRoute, 1);
  const WordGroup& line = block.Line(1);
  ASSERT_EQ(line.formatCount, 1);
  EXPECT_EQ(line.formats[0][0], 2);
  // POB sits at index 1 and carries value 1, the entry of "PO BOX", although the line never
  // contains those words.
  EXPECT_EQ(OnlyEntry(block, line.words[1]).code->value, 1);
}

TEST(PoBoxMarkersTest, AMarkerWhoseSampleGaveNoPoBoxLineIsNotReplayed) {
  // Without the dictionary words the samples come out as no PO Box line.
  const WrittenDictionary dictionary({{{{"MAIN"}, 0, 0, 5}}});
  const PoBoxMarkers* markers = PoBoxMarkers::Shared(nullptr);
  // The markers stay in the list when learning fails; a group class of 0 and an empty entry show
  // that there is nothing to replay.
  for (const auto& item : markers->Items()) {
    EXPECT_EQ(item->groupClass, 0);
    EXPECT_EQ(item->entry.length, 0);
  }
  AnalysedBlock block({"PITTSBURGH PA 15201", "PO BOX 12"});
  block.Analyse(false);
  EXPECT_EQ(block.analyzer.specialRoute, 0);
  // Neither a replayed marker nor the dictionary's one word MAIN may leave an entry for this line.
  EXPECT_EQ(block.analyzer.lexicon->count, 0);
}

}  // namespace
