// The word-search memo against the searches it stands for, over written
// word tables: each key searched afresh, then twice through the memo, must
// leave the same answer, count and list, the second time without a search;
// and a directory placed anew is searched anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "addons/dirsearch/search_results.h"
#include "control/street_keyword_table.h"
#include "control/word_search_memo.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_search_step.h"
#include "database/access/index_list.h"
#include "format_analysis_fixture.h"

namespace {

using tarnwicktest::DictionaryWord;
using tarnwicktest::WrittenDictionary;

// The format analysis's dictionary search and the street-line patterns'
// word-table lookup, as their callers ask them.
struct MemoSearchKind {
  const char* name;
  std::int32_t kind;
  std::uint8_t earlyExit;
};
constexpr MemoSearchKind kMemoDictionarySearch{"dictionary", 102, 0};
constexpr MemoSearchKind kMemoWordLookup{"word table", 114, 1};

// What a search leaves: its answer, the list's count and the whole room.
struct MemoSearchOutcome {
  std::int32_t answer = 0;
  std::int32_t count = 0;
  std::vector<std::vector<std::int64_t>> room;
};

std::vector<std::int64_t> MatchFields(const DirectoryMatch& m) {
  std::vector<std::int64_t> f = {m.status,         m.firstCharacterIndicator, m.sFlag,          m.groupNumber,
                                 m.score,          m.idealScore,              m.keyIndex,       m.flags,
                                 m.nameOffset,     m.nameNumber,              m.callerValue,    m.listScore,
                                 m.directoryNumber, m.keySpaceFlag,           m.transpositions, m.digitSubstitutions,
                                 m.nameCount,      m.spaceShifted,            m.nameByte,       m.callerByte,
                                 m.endByte,        m.callerByte2,             m.matchedLength,  m.threshold};
  for (const std::int32_t word : m.callerWords) f.push_back(word);
  f.push_back(reinterpret_cast<std::intptr_t>(m.namePointer));
  f.push_back(reinterpret_cast<std::intptr_t>(m.entryPointer));
  return f;
}

// The search of the key in word list `table` into a fresh list, through
// the memo when one is given.
MemoSearchOutcome SearchKey(DirectorySearchStep& step, WordSearchMemo* memo, const std::string& key, int table,
                            const MemoSearchKind& kind) {
  IndexList request{32};
  DirectorySearchCandidateList list;
  list.candidates = std::span<DirectoryMatch>(request.matches);
  list.names = IndexedTextBlock(table);
  list.count = -7;
  DirectorySearchQuery query;
  query.key = reinterpret_cast<const std::uint8_t*>(key.data());
  query.keyLength = static_cast<std::int32_t>(key.size());
  query.kind = kind.kind;
  query.earlyExit = kind.earlyExit;
  query.candidates = &list;
  MemoSearchOutcome out;
  out.answer = memo != nullptr ? memo->Run(step, query, request.capacity)
                               : step.Run(query, request.capacity, false, false, 0, nullptr);
  out.count = list.count;
  for (const DirectoryMatch& m : request.matches) out.room.push_back(MatchFields(m));
  return out;
}

std::string ReversedKey(const std::string& text) {
  std::string key;
  if (!text.empty()) AppendReversedCode(text, key);
  return key;
}

// Word tables with words that begin others, abbreviations beside their
// long forms and a long word.
std::vector<std::vector<DictionaryWord>> MemoWordTables() {
  std::vector<std::vector<DictionaryWord>> tables = tarnwicktest::StreetWordTables();
  tables[0].push_back({{"AVENUE", "AV"}, 1, 'N', 60});
  tables[0].push_back({{"STRAVENUE"}, 1, 'N', 61});
  tables[0].push_back({{"EXPRESSWAYCONNECTORSOUTHBOUND"}, 1, 'N', 62});
  tables[1].push_back({{"NORTH"}, 12, 'N', 63});
  tables[2].push_back({{"SUITE"}, 2, 'N', 64});
  return tables;
}

TEST(WordSearchMemoTest, EveryKeyAnswersAsItsSearchAndIsHandedBackTheSecondTime) {
  const WrittenDictionary dictionary(MemoWordTables());
  DirectorySearchStep step(false, nullptr, nullptr);
  WordSearchMemo memo;
  const std::vector<std::string> texts = {"",
                                          "S",
                                          "ST",
                                          "STE",
                                          "STR",
                                          "STRAVENUE",
                                          "STRAVENUEX",
                                          "AV",
                                          "AVE",
                                          "AVENUE",
                                          "AVENEU",
                                          "N",
                                          "NE",
                                          "NORTH",
                                          "NORTHWEST",
                                          "APT",
                                          "SUITE",
                                          "RR",
                                          "HC",
                                          "MAIN",
                                          "S T",
                                          "EXPRESSWAYCONNECTORSOUTHBOUND",
                                          "EXPRESSWAYCONNECTORSOUTHBOUNDXYZ",
                                          std::string(300, 'A')};
  int searched = 0;
  for (const MemoSearchKind& kind : {kMemoDictionarySearch, kMemoWordLookup}) {
    for (const int table : {0, 1, 2, 4, 5}) {
      for (const std::string& text : texts) {
        SCOPED_TRACE(std::string(kind.name) + " table " + std::to_string(table) + " \"" + text.substr(0, 40) + "\"");
        const std::string key = ReversedKey(text);
        const MemoSearchOutcome fresh = SearchKey(step, nullptr, key, table, kind);
        const MemoSearchOutcome first = SearchKey(step, &memo, key, table, kind);
        const std::uint64_t before = WordSearchesHandedBack();
        const MemoSearchOutcome again = SearchKey(step, &memo, key, table, kind);
        const bool kept = fresh.answer == 0 && !key.empty();
        EXPECT_EQ(WordSearchesHandedBack() - before, kept ? 1u : 0u);
        for (const MemoSearchOutcome* o : {&first, &again}) {
          EXPECT_EQ(o->answer, fresh.answer);
          EXPECT_EQ(o->count, fresh.count);
          EXPECT_EQ(o->room, fresh.room);
        }
        if (fresh.answer == 0 && fresh.count > 0) ++searched;
      }
    }
  }
  // The cases found words, so that the lists compared hold matches.
  EXPECT_GT(searched, 40);
}

TEST(WordSearchMemoTest, SwitchedOffEverySearchIsAskedAfresh) {
  const WrittenDictionary dictionary(MemoWordTables());
  DirectorySearchStep step(false, nullptr, nullptr);
  WordSearchMemo memo;
  KeepWordSearches(false);
  const std::uint64_t before = WordSearchesHandedBack();
  for (int round = 0; round < 2; ++round) SearchKey(step, &memo, ReversedKey("ST"), 0, kMemoWordLookup);
  KeepWordSearches(true);
  EXPECT_EQ(WordSearchesHandedBack(), before);
  EXPECT_EQ(memo.Size(), 0u);
}

// Another directory put in place: the memo's answers are those of the new
// word tables (here ST and LN trade their numbers), not the first ones.
TEST(WordSearchMemoTest, ADirectoryPlacedAnewIsSearchedAnew) {
  std::vector<std::vector<DictionaryWord>> swapped = MemoWordTables();
  std::swap(swapped[0][0], swapped[0][3]);
  DirectorySearchStep step(false, nullptr, nullptr);
  WordSearchMemo memo;
  const std::string st = ReversedKey("ST");
  std::int32_t firstNumber = -1;
  {
    const WrittenDictionary dictionary(MemoWordTables());
    const MemoSearchOutcome first = SearchKey(step, &memo, st, 0, kMemoWordLookup);
    ASSERT_EQ(first.answer, 0);
    ASSERT_GT(first.count, 0);
    firstNumber = static_cast<std::int32_t>(first.room[0][3]);
    EXPECT_EQ(memo.Size(), 1u);
  }
  const WrittenDictionary dictionary(swapped);
  const MemoSearchOutcome fresh = SearchKey(step, nullptr, st, 0, kMemoWordLookup);
  const MemoSearchOutcome kept = SearchKey(step, &memo, st, 0, kMemoWordLookup);
  ASSERT_GT(fresh.count, 0);
  EXPECT_NE(fresh.room[0][3], firstNumber);
  EXPECT_EQ(kept.count, fresh.count);
  EXPECT_EQ(kept.room, fresh.room);
  EXPECT_EQ(memo.Size(), 1u);
}

}  // namespace
