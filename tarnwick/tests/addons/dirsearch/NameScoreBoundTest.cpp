// The bound a scan uses to pass over names without comparing them: every
// name it rules out scores nothing under both comparators, from every
// starting state a scan gives them, so a scan that passes over those names
// keeps what the comparison of every name keeps. Asked over the dictionary
// and the word tables of an opened sample, with keys made from the words of
// the sample's and the stage cases' inquiries, garbled and random words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "addons/dirsearch/comparators.h"
#include "addons/dirsearch/name_lists.h"
#include "addons/dirsearch/name_score_bound.h"
#include "addon_fixture.h"
#include "database/access/directory_accessors.h"
#include "database/open/directory_data.h"
#include "directory_fixture.h"
#include "directory_search_fixture.h"
#include "opened_sample_directory.h"
#include "testing/sample_tarnwick.h"
#include "testing/stage_cases.h"
#include "testing/stage_z4.h"
#include "testing/tarnwick_directory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kBoundKeyOpensGroup = 0x40;
constexpr std::uint8_t kBoundKeyClosesGroup = 0x80;
constexpr std::int32_t kScanHints[] = {-2, -1, 0, 1, 2, dse::kNoSkipHint};

// The highest score the comparator gives the name against the key from
// any starting state a scan gives a comparison.
template <typename Comparator>
std::int32_t BestScore(const dse::DirectorySearchControl& control, std::int32_t spans, const Bytes& name,
                       bool wordRules) {
  DirectorySearchMatchState state{};
  Comparator comparator{state};
  state.firstSpan = &control.spans[0];
  comparator.Prepare(spans);
  comparator.wordRules = wordRules ? 1 : 0;
  std::int32_t best = 0;
  for (const std::int32_t hint : kScanHints) {
    for (const std::int32_t skips : {0, 2}) {
      state.entryLength = static_cast<std::int32_t>(name.size());
      state.text = name.data();
      state.textLast = name.data() + name.size() - 1;
      state.span = state.firstSpan;
      state.edits = state.score = state.idealScore = state.keyIndex = state.substitutions = 0;
      state.transpositions = state.digitSubstitutions = state.entrySpaceSubstitutions = state.spaceShifted = 0;
      state.entrySkips = state.keySkips = skips;
      comparator.Compare(hint);
      best = std::max(best, state.score);
    }
  }
  return best;
}

std::int32_t BestOfBoth(const dse::DirectorySearchControl& control, std::int32_t spans, const Bytes& name) {
  std::int32_t best = BestScore<dse::DirectorySearchComparitorOptimized>(control, spans, name, false);
  for (const bool rules : {false, true})
    best = std::max(best, BestScore<dse::DirectorySearchComparitorList>(control, spans, name, rules));
  return best;
}

// The codes as numbers, for a failure message.
std::string ShownCodes(const Bytes& codes) {
  std::string text;
  for (const std::uint8_t c : codes) text += (text.empty() ? "" : " ") + std::to_string(c);
  return text;
}

// The bound of a key written as text (dirsearch_test::SetKey), with the
// key it was prepared from.
struct KeyBound {
  explicit KeyBound(const char* key) : spans(dirsearch_test::SetKey(control, key)) {
    bound.Prepare(control.spans, spans);
  }
  dse::DirectorySearchControl control;
  std::int32_t spans;
  dse::NameScoreBound bound;
};

struct Tally {
  int ruledOut = 0;
  int passed = 0;
};

// Every name the bound rules out for the key must score nothing; the
// names the bound passes are counted.
void ExpectRuledOutNamesScoreNothing(const Bytes& key, const std::vector<Bytes>& names, Tally& tally) {
  dse::DirectorySearchControl control;
  const std::int32_t spans = dse::ParseSearchKey(control, key.data(), static_cast<std::int32_t>(key.size()));
  if (spans <= 0) return;
  control.SetFirstSpan(0);
  control.SetEndSpan(spans);
  dse::NameScoreBound bound;
  bound.Prepare(control.spans, spans);
  for (const Bytes& name : names) {
    if (name.empty() || static_cast<std::int32_t>(name.size()) - spans > 2) continue;
    if (bound.CanScore(name.data(), name.size())) {
      ++tally.passed;
      continue;
    }
    ++tally.ruledOut;
    EXPECT_LE(BestOfBoth(control, spans, name), 0) << "key " << ShownCodes(key) << ", name " << ShownCodes(name);
  }
}

// The words of the lines, alone and two together.
void AddWordsOf(const std::string& text, std::set<Bytes>& words) {
  std::vector<std::string> parts;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) parts.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Bytes one = testkit::TarnwickCapitalCodes(parts[i]);
    if (!one.empty()) words.insert(one);
    if (i + 1 < parts.size()) {
      const Bytes two = testkit::TarnwickCapitalCodes(parts[i] + " " + parts[i + 1]);
      if (!two.empty()) words.insert(two);
    }
  }
}

// The names of a name list as a scan reads them, up to its end mark.
void AddListNames(std::span<const std::uint8_t> list, std::set<Bytes>& names) {
  for (std::size_t at = 1; at < list.size();) {
    const std::uint8_t b = list[at];
    if (b == dse::kEndMark) return;
    if (b == 0 || b == dse::kSectionMark) {
      ++at;
    } else if (b == dse::kSharedGroupMark) {
      at += dse::kSharedGroupReferenceBytes;
    } else if (b > dse::kLongestName || list.size() - at - 1 < b) {
      return;
    } else {
      names.emplace(list.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                    list.begin() + static_cast<std::ptrdiff_t>(at) + 1 + b);
      at += 1 + b;
    }
  }
}

std::span<const std::uint8_t> IndexedList(std::int32_t n) {
  const std::uint8_t* at = GetIndexedTextEntry(n);
  const std::span<const std::uint8_t> whole = directoryData.outChr.View();
  if (at == nullptr || whole.empty() || at < whole.data() || at >= whole.data() + whole.size()) return {};
  return whole.subspan(static_cast<std::size_t>(at - whole.data()));
}

// Keys near a word: itself, without its first or last code, two codes
// swapped, one changed, a space inside it, its first or second position
// among alternatives, and an unreadable position.
std::vector<Bytes> GarbledKeysNear(const Bytes& word, std::mt19937& random) {
  std::vector<Bytes> keys = {word};
  std::uniform_int_distribution<std::size_t> place(0, word.size() - 1);
  std::uniform_int_distribution<int> letter(0, 35);
  const auto code = [&] {
    const int n = letter(random);
    return testkit::TarnwickCode(static_cast<char>(n < 26 ? 'A' + n : '0' + (n - 26)));
  };
  if (word.size() > 1) {
    keys.emplace_back(word.begin() + 1, word.end());
    keys.emplace_back(word.begin(), word.end() - 1);
    Bytes swapped = word;
    std::swap(swapped[0], swapped[1]);
    keys.push_back(swapped);
    Bytes spaced = word;
    spaced.insert(spaced.begin() + 1, testkit::TarnwickCode(' '));
    keys.push_back(spaced);
  }
  Bytes changed = word;
  changed[place(random)] = code();
  keys.push_back(changed);
  for (const std::size_t at : {std::size_t{0}, std::size_t{1}}) {
    if (at >= word.size()) continue;
    Bytes group(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(at));
    group.push_back(static_cast<std::uint8_t>(word[at] | kBoundKeyOpensGroup));
    group.push_back(code());
    group.push_back(static_cast<std::uint8_t>(code() | kBoundKeyClosesGroup));
    group.insert(group.end(), word.begin() + static_cast<std::ptrdiff_t>(at) + 1, word.end());
    keys.push_back(group);
  }
  Bytes unreadable = word;
  unreadable[place(random)] = dse::kUnreadableCode;
  keys.push_back(unreadable);
  return keys;
}

// Random words of letters, digits and spaces, and garbled copies of names.
std::vector<Bytes> RandomWords(const std::vector<Bytes>& names, std::size_t count, std::mt19937& random) {
  std::uniform_int_distribution<int> length(1, 12);
  std::uniform_int_distribution<int> letter(0, 37);
  std::uniform_int_distribution<std::size_t> pick(0, names.empty() ? 0 : names.size() - 1);
  const auto code = [&] {
    const int n = letter(random);
    if (n == 36) return testkit::TarnwickCode(' ');
    if (n == 37) return dse::kAnyCode;
    return testkit::TarnwickCode(static_cast<char>(n < 26 ? 'A' + n : '0' + (n - 26)));
  };
  std::vector<Bytes> words;
  for (std::size_t i = 0; i < count; ++i) {
    Bytes word;
    const int n = length(random);
    for (int k = 0; k < n; ++k) word.push_back(code());
    words.push_back(word);
    if (names.empty()) continue;
    Bytes garbled = names[pick(random)];
    if (garbled.empty()) continue;
    std::uniform_int_distribution<std::size_t> place(0, garbled.size() - 1);
    garbled[place(random)] = code();
    if (garbled.size() > 2) garbled.erase(garbled.begin() + static_cast<std::ptrdiff_t>(place(random)) % 2);
    words.push_back(garbled);
  }
  return words;
}

TEST(NameScoreBoundTest, TheBoundRulesOutWhatCannotScoreAndKeepsNearNames) {
  struct Case {
    const char* key;
    const char* name;
    bool canScore;
  } cases[] = {
      {"MAIN", "MAIN", true},   {"MAIN", "MXIN", true},  {"MAIN", "QXYZ", false},  {"MAIN", "MXYN", false},
      {"M[AE]IN", "MXYN", true}, {"MAIN", "MA N", true},  {"ELM", "OAK", false},    {"M?IN", "QXYZ", true},
      {"MAIN", "M<<N", true},   {"MAIN", "Z", false},    {"MAIN ST", "MAINST", true},
  };
  for (const Case& c : cases) {
    const KeyBound k(c.key);
    ASSERT_GT(k.spans, 0) << c.key;
    const Bytes name = testkit::TarnwickCodes(c.name);
    EXPECT_EQ(k.bound.CanScore(name.data(), name.size()), c.canScore) << c.key << " / " << c.name;
    if (!c.canScore) {
      EXPECT_LE(BestOfBoth(k.control, k.spans, name), 0) << c.key << " / " << c.name;
    }
  }
}

// The fewest held positions a name needs, as an index keeps them per name,
// against the bound on the name's codes: named cases where one held
// position fewer leaves the credit sum at zero or just below it, under
// single codes and alternatives, with the key holding the word space or
// not; then every count, length and word-space count against the bound's
// sum of counted positions.
TEST(NameScoreBoundTest, TheFewestHeldPositionsAreWhereTheCountedSumFirstRisesAboveZero) {
  struct Case {
    const char* key;
    const char* name;
    std::int32_t held;  // the name's positions holding a code of the key (or the any-code)
    std::uint8_t least;
  } cases[] = {
      {"MAIN", "MAX", 2, 2},      {"MAIN", "MXY", 1, 2},       {"MAIN", "MX", 1, 2},       {"MAIN", "M", 1, 1},
      {"MAIN", "MX N", 2, 2},     {"MAIN", "MX Y", 1, 2},      {"MAIN", "MA XY", 2, 3},    {"MAIN", "MA NY", 3, 3},
      {"MAIN", "M<XY", 2, 3},     {"M[AE]IN", "MX", 1, 1},     {"M[AE]IN", "MXYZ", 1, 2},  {"M[AE]IN", "MEXYZ", 2, 3},
      {"M[AE]IN", "MEIXYZ", 3, 3}, {"M[AE]IN", "ME XYZ", 2, 3}, {"MAIN ST", "MA XY", 3, 3}, {"MAIN ST", "MX YZ", 2, 3},
      {"M[AE]IN ST", "M XY", 2, 2}, {"M[AE]IN ST", "X YZ", 1, 2},
  };
  for (const Case& c : cases) {
    const KeyBound k(c.key);
    ASSERT_GT(k.spans, 0) << c.key;
    const Bytes name = testkit::TarnwickCodes(c.name);
    const auto spaces = static_cast<std::int32_t>(std::count(name.begin(), name.end(), dse::kSpaceCode));
    const std::uint8_t least = dse::NameScoreBound::LeastHeldPositions(k.bound.CountedWay(), spaces, name.size());
    EXPECT_EQ(least, c.least) << c.key << " / " << c.name;
    EXPECT_EQ(c.held >= least, k.bound.CanScore(name.data(), name.size())) << c.key << " / " << c.name;
  }
  int ways = 0;
  for (const char* key : {"MAIN", "M[AE]IN", "MAIN ST", "M[AE]IN ST"}) {
    const dse::NameScoreBound bound = KeyBound(key).bound;
    ways |= 1 << bound.CountedWay();
    for (std::size_t length = 1; length <= dse::kLongestName; ++length) {
      for (auto spaces = 0; spaces <= static_cast<std::int32_t>(length); ++spaces) {
        const std::uint8_t least = dse::NameScoreBound::LeastHeldPositions(bound.CountedWay(), spaces, length);
        for (auto held = 0; held <= static_cast<std::int32_t>(length); ++held) {
          EXPECT_EQ(held >= least, bound.CanScoreCounted(held, spaces, length))
              << key << " length " << length << " spaces " << spaces << " held " << held;
        }
      }
    }
  }
  EXPECT_EQ(ways, 0xF);
}

TEST(NameScoreBoundTest, ARuledOutNameOfTheSampleListsScoresNothingAgainstAnyInquiryWord) {
  tarnwicktest::DirectoryScope scope;
  tarnwicktest::AddOnStateGuard addOns;
  const testkit::TarnwickSample sample =
      testkit::WriteTarnwickSample(scope.Work(), "data", testkit::SampleDescriptionFor(7, 3000, 150));
  std::set<Bytes> words;
  for (const testkit::SampleInquiry& q : sample.inquiries) {
    for (const std::string& line : {q.line1, q.line2, q.city}) AddWordsOf(line, words);
  }
  const testkit::SampleModel stageModel = testkit::GenerateSample(testkit::StageSampleDescription());
  for (const testkit::StageCase& c : testkit::BuildSampleStageCases(stageModel, 60)) {
    for (const std::string& line : {c.line1, c.line2, c.lastLine}) AddWordsOf(line, words);
  }
  const tarnwicktest::OpenedSampleDirectory directory(sample, false, false);
  ASSERT_TRUE(directory.IsOpen());
  std::set<Bytes> listNames;
  for (std::int32_t n = 0; n <= 20; ++n) AddListNames(IndexedList(n), listNames);
  ASSERT_GT(listNames.size(), 100u);
  std::mt19937 random(131);
  std::vector<Bytes> names(listNames.begin(), listNames.end());
  const std::vector<Bytes> noise = RandomWords(names, 200, random);
  names.insert(names.end(), noise.begin(), noise.end());
  // Every third inquiry word and one of its garbled keys, each kind in
  // turn, so that every kind of key is asked of every name within the time
  // a test may take.
  std::vector<Bytes> keys;
  std::size_t turn = 0;
  for (const Bytes& word : words) {
    if (turn++ % 3 != 0) continue;
    keys.push_back(word);
    std::vector<Bytes> near = GarbledKeysNear(word, random);
    keys.push_back(near[1 + turn++ % (near.size() - 1)]);
  }
  for (const Bytes& word : RandomWords(names, 50, random)) keys.push_back(word);
  Tally tally;
  for (const Bytes& key : keys) ExpectRuledOutNamesScoreNothing(key, names, tally);
  EXPECT_GT(tally.ruledOut, 100000) << keys.size() << " keys, " << names.size() << " names";
  EXPECT_GT(tally.passed, 10000) << keys.size() << " keys, " << names.size() << " names";
}

}  // namespace
