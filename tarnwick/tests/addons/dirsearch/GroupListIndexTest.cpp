// The group-list search through a list's group index against the scan of
// every group, which stays the reference: written lists with marks,
// damage, shared references and codes of 64 and more, random names whose
// credits sum close to zero, lists of every length around the sixteen
// names a walk step reads with names of many held positions, and the
// dictionary and word tables of an opened sample, asked with keys made
// from the words of the sample's and the stage cases' inquiries and garbled
// words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "addon_fixture.h"
#include "addons/dirsearch/directory_search.h"
#include "addons/dirsearch/group_list_index.h"
#include "addons/dirsearch/name_lists.h"
#include "database/access/directory_accessors.h"
#include "database/access/group_list_indexes.h"
#include "database/open/directory_data.h"
#include "directory_fixture.h"
#include "directory_search_fixture.h"
#include "opened_sample_directory.h"
#include "testing/sample_tarnwick.h"
#include "testing/stage_cases.h"
#include "testing/stage_z4.h"
#include "testing/tarnwick_directory.h"
#include "testing/tarnwick_name_lists.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::TarnwickDirectoryGroup;

// What a group search kept, candidate by candidate, and its answer.
std::string GroupSearchKept(std::int32_t answer, const DirectorySearchResultList& results) {
  std::string text = std::to_string(answer) + " " + std::to_string(results.count) + ":";
  for (std::int32_t i = 0; i < results.count; ++i) {
    const DirectorySearchCandidate& c = results.candidates[static_cast<std::size_t>(i)];
    text += " [" + std::to_string(c.groupNumber) + "/" + std::to_string(c.nameNumber) + " exact " +
            std::to_string(c.exact) + " offset " + std::to_string(c.nameOffset) + " count " +
            std::to_string(c.nameCount) + " scores";
    for (const std::uint8_t b : c.scores) text += " " + std::to_string(b);
    text += "]";
  }
  return text;
}

struct GroupAsk {
  std::int32_t comparator;
  std::int32_t maximum;
  std::int32_t kind;
  bool stopAtZero;
  bool earlyExit;
};

std::string AskGroups(std::span<const std::uint8_t> key, std::span<const std::uint8_t> list, const GroupAsk& ask,
                      const dse::GroupListIndex* index) {
  DirectorySearch search(nullptr, 1, ask.comparator);
  dse::DirectorySearchControl control;
  const std::int32_t spans = dse::ParseSearchKey(control, key.data(), static_cast<std::int32_t>(key.size()));
  if (spans <= 0) return "no key";
  control.SetFirstSpan(0);
  control.SetEndSpan(spans);
  control.SetDirectory(list);
  control.SetKind(ask.kind);
  const dse::DirectorySearchEarlyExit exit(control);
  DirectorySearchResultList results(16);
  const std::int32_t answer = search.SearchDirectory(control, results, ask.maximum, ask.earlyExit ? &exit : nullptr,
                                                     false, false, ask.stopAtZero, ask.earlyExit, nullptr, index);
  std::vector<DirectorySearchCandidate*> order;
  DirectorySearch::SortCandidates(order, results);
  return GroupSearchKept(answer, results);
}

// Asks every key in every way through the index and by the scan of every
// group; the number of searches asked.
int ExpectGroupsIndexedAsScanned(std::span<const std::uint8_t> list, const std::vector<Bytes>& keys,
                                 const std::string& where) {
  const dse::GroupListIndex index(list);
  EXPECT_TRUE(index.Covers(list)) << where;
  static const GroupAsk kAsks[] = {
      {dse::kComparatorWordList, 16, 114, false, true}, {dse::kComparatorWordList, 2, 102, true, false},
      {dse::kComparatorOptimized, 16, 102, false, false}, {dse::kComparatorOptimized, 3, 114, true, true},
      {dse::kComparatorWordList, 1, 102, false, false}};
  int asked = 0;
  for (const Bytes& key : keys) {
    for (const GroupAsk& ask : kAsks) {
      EXPECT_EQ(AskGroups(key, list, ask, &index), AskGroups(key, list, ask, nullptr))
          << where << " key of " << key.size() << " codes, comparator " << ask.comparator << ", kind " << ask.kind;
      ++asked;
    }
  }
  return asked;
}

// A name whose stored codes read as the text (last character first).
std::string StoredGroupText(std::string text) {
  std::reverse(text.begin(), text.end());
  return text;
}

TarnwickDirectoryGroup IndexGroup(std::initializer_list<const char*> names) {
  std::vector<std::string> stored;
  for (const char* name : names) stored.push_back(StoredGroupText(name));
  return TarnwickDirectoryGroup::Names(stored);
}

std::vector<Bytes> IndexKeys(std::initializer_list<const char*> texts) {
  std::vector<Bytes> keys;
  for (const char* text : texts) keys.push_back(dirsearch_test::KeyBytes(text));
  return keys;
}

TEST(GroupListIndexTest, AnIndexedGroupSearchKeepsWhatTheScanOfEveryGroupKeeps) {
  const Bytes list = testkit::TarnwickGroupDirectory(
      {IndexGroup({"MAIN", "MAINST"}), IndexGroup({"OAK"}), TarnwickDirectoryGroup::SectionMark(),
       IndexGroup({"ELM", "QXZ"}), TarnwickDirectoryGroup::Empty(), IndexGroup({"MAPLE", "M N"}),
       IndexGroup({"MAIN"}), IndexGroup({"ZZZZZZ"}), IndexGroup({"PINE"})});
  const std::vector<Bytes> keys =
      IndexKeys({"MAIN", "MIAN", "ELM", "OAK", "M?IN", "M[AE]PLE", "PINE", "ZZ", "MAIN ST", "QQQQ"});
  EXPECT_EQ(ExpectGroupsIndexedAsScanned(list, keys, "written list"), 50);
}

// Random names of few codes, repeated, with word spaces and any-codes,
// against random keys of the same codes (with alternatives, word spaces and
// the unreadable code): most names' credits sum close to zero, so a count
// of held positions one off, a word space counted as held when the key
// holds none, or a name wrongly left out shows as a different result.
TEST(GroupListIndexTest, NamesWhoseCreditsSumNearZeroAreSearchedAsTheScanSearchesThem) {
  std::mt19937 random(131);
  const auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
  const auto text = [&](std::string_view from, std::uint32_t longest) {
    std::string t;
    for (std::uint32_t i = 0, length = 1 + random() % longest; i < length; ++i) t += pick(from);
    return t;
  };
  int asked = 0;
  for (int round = 0; round < 30; ++round) {
    std::vector<TarnwickDirectoryGroup> groups;
    for (int g = 0; g < 12; ++g) {
      std::vector<std::string> names;
      for (std::uint32_t n = 0, count = 1 + random() % 3; n < count; ++n) {
        names.push_back(StoredGroupText(text("AABBCE <", 9)));
      }
      groups.push_back(TarnwickDirectoryGroup::Names(names));
      if (random() % 6 == 0) groups.push_back(TarnwickDirectoryGroup::SectionMark());
      if (random() % 6 == 0) groups.push_back(TarnwickDirectoryGroup::Empty());
    }
    const Bytes list = testkit::TarnwickGroupDirectory(groups);
    std::vector<Bytes> keys;
    for (int k = 0; k < 8; ++k) {
      std::string key = text("ABCEF ", 7);
      if (random() % 3 == 0) key.insert(random() % key.size(), "[AB]");
      if (random() % 4 == 0) key.insert(random() % key.size(), "?");
      keys.push_back(dirsearch_test::KeyBytes(key));
    }
    asked += ExpectGroupsIndexedAsScanned(list, keys, "round " + std::to_string(round));
  }
  EXPECT_EQ(asked, 30 * 8 * 5);
}

// The walk adds up the rows of the key's codes sixteen names a step: lists
// of 1 to 40 names end inside a step, on its middle and on its end; names
// of the longest length of one repeated code, or of many codes, hold up to
// 32 positions each; keys of one code, of the longest name's codes and of
// many codes add up one row or many; a zero or a section mark halfway ends
// the walk of the asks that stop there. A count carried into the next name,
// a name past the walk's end taken in, or a row of the wrong code shows as
// a different result.
TEST(GroupListIndexTest, ListsOfEveryLengthAroundAWalkStepAreSearchedAsTheScan) {
  const std::string longest(dse::kLongestName, 'A');
  const std::vector<std::string> texts = {longest,
                                          "A",
                                          "MAIN",
                                          std::string(dse::kLongestName, 'E'),
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
                                          "AAAA BBBB",
                                          "MAIN ST",
                                          "ZZ",
                                          "A1B2C3",
                                          "EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEA",
                                          "QXZ",
                                          "AE"};
  const std::vector<Bytes> keys = IndexKeys({"A", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "E", "EEEEEEEEEEEEEEEE",
                                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "MAIN", "MAIN ST", "A1B2", "Q",
                                             "AE", "[AE]A", "A?A", "ZZZZ"});
  int asked = 0;
  for (std::size_t count = 1; count <= 40; ++count) {
    std::vector<TarnwickDirectoryGroup> groups;
    std::vector<std::string> names;
    for (std::size_t n = 0; n < count; ++n) {
      names.push_back(StoredGroupText(texts[(n * 5 + count) % texts.size()]));
      // Groups of one to three names, so that names of one step belong to
      // several groups.
      if (names.size() == 1 + (n + count) % 3 || n + 1 == count) {
        groups.push_back(TarnwickDirectoryGroup::Names(names));
        names.clear();
        // A zero or a section mark halfway, where the asks that stop there
        // leave the names after it inside the walk's last step unvisited.
        if (n + 1 == count / 2 && count % 3 != 0) {
          groups.push_back(count % 3 == 1 ? TarnwickDirectoryGroup::Empty() : TarnwickDirectoryGroup::SectionMark());
        }
      }
    }
    const Bytes list = testkit::TarnwickGroupDirectory(groups);
    asked += ExpectGroupsIndexedAsScanned(list, keys, std::to_string(count) + " names");
  }
  EXPECT_EQ(asked, 40 * 13 * 5);
}

TEST(GroupListIndexTest, ADamagedOrCutListIsSearchedAsTheScanReadsIt) {
  const Bytes whole = testkit::TarnwickGroupDirectory(
      {IndexGroup({"MAIN"}), IndexGroup({"ELM", "OAK"}), IndexGroup({"MAIN", "PINE"}), IndexGroup({"MAINS"})});
  const std::vector<Bytes> keys = IndexKeys({"MAIN", "ELM", "PINE", "OAK"});
  int asked = 0;
  for (std::size_t cut = 1; cut <= whole.size(); ++cut) {
    const Bytes list(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    asked += ExpectGroupsIndexedAsScanned(list, keys, "cut at " + std::to_string(cut));
  }
  for (std::size_t at = 1; at < whole.size(); ++at) {
    for (const std::uint8_t b : {std::uint8_t{33}, std::uint8_t{70}, dse::kEndMark, std::uint8_t{0}}) {
      Bytes list = whole;
      list[at] = b;
      const dse::GroupListIndex index(list);
      if (!index.Covers(list)) continue;  // a shared-group reference: scanned
      asked += ExpectGroupsIndexedAsScanned(list, keys, "byte " + std::to_string(b) + " at " + std::to_string(at));
    }
  }
  EXPECT_GT(asked, 500);
}

TEST(GroupListIndexTest, AListWithASharedReferenceIsNotCovered) {
  Bytes list = testkit::TarnwickGroupDirectory({IndexGroup({"MAIN"}), IndexGroup({"ELM"})});
  const dse::GroupListIndex plain(list);
  EXPECT_TRUE(plain.Covers(list));
  const Bytes longer(list.begin(), list.end() - 1);
  EXPECT_FALSE(plain.Covers(longer));
  Bytes shared = {list[0], dse::kSharedGroupMark, 1, 0, 0};
  shared.insert(shared.end(), list.begin() + 1, list.end());
  const dse::GroupListIndex ofShared(shared);
  EXPECT_FALSE(ofShared.Covers(shared));
}

std::span<const std::uint8_t> SampleGroupList(std::int32_t n) {
  const std::uint8_t* at = GetIndexedTextEntry(n);
  const std::span<const std::uint8_t> whole = directoryData.outChr.View();
  if (at == nullptr || whole.empty() || at < whole.data() || at >= whole.data() + whole.size()) return {};
  return whole.subspan(static_cast<std::size_t>(at - whole.data()));
}

TEST(GroupListIndexSampleTest, EveryWordListOfTheSampleSearchesEveryInquiryWordAsTheScan) {
  tarnwicktest::DirectoryScope scope;
  tarnwicktest::AddOnStateGuard addOns;
  const testkit::TarnwickSample sample =
      testkit::WriteTarnwickSample(scope.Work(), "data", testkit::SampleDescriptionFor(40, 3000, 150));
  std::vector<Bytes> keys;
  std::mt19937 random(40);
  const auto addWordsOf = [&](const std::string& line) {
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t end = std::min(line.find(' ', at), line.size());
      Bytes word = testkit::TarnwickCapitalCodes(line.substr(at, end - at));
      at = end + 1;
      if (word.empty()) continue;
      keys.push_back(word);
      std::uniform_int_distribution<std::size_t> place(0, word.size() - 1);
      word[place(random)] = testkit::TarnwickCode('Q');
      keys.push_back(word);
    }
  };
  for (const testkit::SampleInquiry& q : sample.inquiries) {
    for (const std::string& line : {q.line1, q.line2}) addWordsOf(line);
  }
  const testkit::SampleModel stageModel = testkit::GenerateSample(testkit::StageSampleDescription());
  for (const testkit::StageCase& c : testkit::BuildSampleStageCases(stageModel, 60)) {
    for (const std::string& line : {c.line1, c.line2, c.lastLine}) addWordsOf(line);
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  const tarnwicktest::OpenedSampleDirectory directory(sample, false, false);
  ASSERT_TRUE(directory.IsOpen());
  int lists = 0, asked = 0;
  for (std::int32_t n = 0; n <= 20; ++n) {
    const std::span<const std::uint8_t> list = SampleGroupList(n);
    if (list.size() < 2) continue;
    // The kept index of the open directory is the one a search is given.
    const dse::GroupListIndex* kept = GroupListIndexOf(list);
    ASSERT_NE(kept, nullptr) << n;
    EXPECT_EQ(GroupListIndexOf(list), kept) << n;
    asked += ExpectGroupsIndexedAsScanned(list, keys, "text " + std::to_string(n));
    ++lists;
  }
  EXPECT_GE(lists, 5);
  EXPECT_GT(asked, 1000);
}

}  // namespace
