// A kept street group handed to the street filter whole is sifted by the
// parser before any street is compared: the streets it stacks must be
// exactly those the full walk, street by street, stacks, with the same
// scores, for every reading and compare type.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DrillDownFixtures.h"
#include "ForwardingParser.h"
#include "datafiles/ZipPlus4DataInterface.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/CandidateStacks.h"
#include "matchinglogic/StackEntries.h"
#include "testing/street_scores.h"

namespace {

using drilldown_fixtures::DrillDownTest;
namespace DF = AddressMatching::DataFiles;
namespace ML = AddressMatching::MatchingLogic;

// Far above the serial numbers the readers give their groups.
constexpr std::uint64_t kSiftTestGroupSerial = 0xFEED000000000000ull;

// The word misspelt (a letter dropped, doubled or two swapped), left out,
// or run together with the next one.
std::vector<std::string> SiftTestVariants(const std::string& line, std::mt19937& random) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<std::string> lines{line};
  for (int variant = 0; variant < 4; ++variant) {
    std::vector<std::string> changed = words;
    const std::size_t at = 1 + random() % (changed.size() > 1 ? changed.size() - 1 : 1);
    if (at >= changed.size()) continue;
    std::string& word = changed[at];
    switch (variant) {
      case 0:
        if (word.size() > 3) word.erase(1 + random() % (word.size() - 1), 1);
        break;
      case 1: word.insert(random() % word.size(), 1, word[random() % word.size()]); break;
      case 2:
        if (word.size() > 3) std::swap(word[1], word[2]);
        break;
      default:
        if (at + 1 < changed.size()) {
          word += changed[at + 1];
          changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(at + 1));
        } else {
          changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(at));
        }
        break;
    }
    std::string text;
    for (const std::string& w : changed) text += (text.empty() ? "" : " ") + w;
    lines.push_back(text);
  }
  return lines;
}

// The heads of the streets, ordered by head and then index, as the reader
// keeps them with a group.
std::vector<DF::CStreetHead> HeadsOf(const std::vector<DF::CGroupStreet>& streets) {
  std::vector<DF::CStreetHead> heads;
  for (std::size_t i = 0; i < streets.size(); ++i) {
    const DF::CNormStringKeyList& words = streets[i].words;
    const std::uint32_t first = words.IsEmpty() ? 0u : static_cast<std::uint32_t>(words.GetAt(0).GetId());
    heads.push_back({(std::uint64_t{static_cast<std::uint32_t>(words.GetCount())} << 32) | first,
                     static_cast<std::uint32_t>(i)});
  }
  std::stable_sort(heads.begin(), heads.end(),
                   [](const DF::CStreetHead& a, const DF::CStreetHead& b) { return a.head < b.head; });
  return heads;
}

std::vector<ML::CStreetStackEntry> Entries(const ML::CCASSStreetStack& stack) {
  std::vector<ML::CStreetStackEntry> entries(static_cast<std::size_t>(stack.Count()));
  for (int i = 0; i < stack.Count(); ++i) stack.GetAt(i, entries[static_cast<std::size_t>(i)]);
  return entries;
}

// What the filter stacks for the group handed over whole, and what the
// walk street by street stacks.
std::vector<ML::CStreetStackEntry> StackedWhole(ML::CDrillDownLogic& drill, const DF::CStreetGroup& group) {
  ML::CCASSStreetStack stack;
  drill.SetStreetStack(&stack);
  drill.FilterGroup(group, true);
  drill.SetStreetStack(nullptr);
  return Entries(stack);
}

std::vector<ML::CStreetStackEntry> StackedOneByOne(ML::CDrillDownLogic& drill,
                                                   const std::vector<DF::CGroupStreet>& streets) {
  ML::CCASSStreetStack stack;
  drill.SetStreetStack(&stack);
  for (const DF::CGroupStreet& street : streets) drill.FilterStreet(street.words, street.key, true);
  drill.SetStreetStack(nullptr);
  return Entries(stack);
}

void ExpectSameEntry(const ML::CStreetStackEntry& a, const ML::CStreetStackEntry& b, const std::string& what) {
  EXPECT_TRUE(a.StreetKeys == b.StreetKeys) << what;
  EXPECT_EQ(a.StreetKey.streetId, b.StreetKey.streetId) << what;
  EXPECT_EQ(a.LinePosition, b.LinePosition) << what;
  testkit::ExpectSameStreetScore(a.Score, b.Score, what);
  EXPECT_EQ(a.Score.walkFlag, b.Score.walkFlag) << what;
}

TEST_F(DrillDownTest, AGroupSiftedWholeStacksWhatItsStreetsOneByOneStack) {
  std::mt19937 random(6151);
  // The group: the street names the corpus's addresses read as, and random
  // names of their words.
  std::set<std::vector<DF::CNormStringKey>> seen;
  std::vector<DF::CGroupStreet> streets;
  std::vector<DF::CNormStringKey> words;
  auto addStreet = [&](const DF::CNormStringKeyList& keys) {
    if (keys.IsEmpty() || !seen.insert(keys.GetKeys()).second) return;
    DF::CGroupStreet street;
    street.words = keys;
    street.key.Set(static_cast<std::int32_t>(streets.size()), 1);
    streets.push_back(street);
  };
  for (const testkit::StreetCorpusAddress& address : data.corpus.addresses) {
    DF::CNormStringKeyList keys;
    Prepare(address.line1, address.lastLine, address.line2).GetStreetKeys(keys);
    addStreet(keys);
    for (const DF::CNormStringKey& key : keys.GetKeys()) words.push_back(key);
  }
  ASSERT_FALSE(words.empty());
  for (int i = 0; i < 150; ++i) {
    DF::CNormStringKeyList keys;
    for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) keys.Add(words[random() % words.size()]);
    addStreet(keys);
  }
  const DF::CStreetGroup group{kSiftTestGroupSerial, &streets};
  // The same group with its heads: only the marked streets and those that
  // begin as the reading does are visited.
  const std::vector<DF::CStreetHead> heads = HeadsOf(streets);
  const DF::CStreetGroup headed{kSiftTestGroupSerial + 3, &streets, &heads};

  int stacked = 0;
  int siftedOut = 0;
  int compared = 0;
  for (const testkit::StreetCorpusAddress& address : data.corpus.addresses) {
    for (const std::string& line : SiftTestVariants(address.line1, random)) {
      for (int level = 0; level < 4; ++level) {
        auto& parser = Prepare(line, address.lastLine, address.line2);
        drill.level = level;
        const std::vector<ML::CStreetStackEntry> a = StackedWhole(drill, group);
        // Handed over again, the sift and the streets' scores are those the
        // thread kept of the first time.
        const std::vector<ML::CStreetStackEntry> c = StackedWhole(drill, group);
        const std::vector<ML::CStreetStackEntry> d = StackedWhole(drill, headed);
        const std::vector<ML::CStreetStackEntry> b = StackedOneByOne(drill, streets);

        const std::string what = line + " / level " + std::to_string(level);
        ASSERT_EQ(a.size(), b.size()) << what;
        ASSERT_EQ(c.size(), b.size()) << what;
        ASSERT_EQ(d.size(), b.size()) << what << " / by heads";
        for (std::size_t i = 0; i < a.size(); ++i) {
          ExpectSameEntry(a[i], b[i], what);
          ExpectSameEntry(c[i], b[i], what + " / again");
          ExpectSameEntry(d[i], b[i], what + " / by heads");
        }
        stacked += static_cast<int>(a.size());

        std::vector<std::uint8_t> marks;
        parser.SiftStreetGroup(group, level, marks);
        ASSERT_EQ(marks.size(), streets.size());
        for (const std::uint8_t mark : marks) siftedOut += mark == 0 ? 1 : 0;
        compared += static_cast<int>(streets.size());
      }
    }
  }
  // Readings that find streets, and a sift that spares most comparisons.
  EXPECT_GT(stacked, 100) << stacked;
  EXPECT_GT(siftedOut, compared / 2) << siftedOut << " of " << compared;
}

// Readings near a street of the group, each where the sift's bounds are
// closest to ruling the street out: one edit at the start of the name, at
// its end or in every word, two words run together, a word fewer or more, a
// letter spelt as it sounds. words[0] is the house number.
struct NearReading {
  const char* edit;
  bool (*apply)(std::vector<std::string>& words);
};

bool ChangeLetter(std::string& word, std::size_t at) {
  if (word.size() < 4 || at >= word.size()) return false;
  word[at] = word[at] == 'A' ? 'E' : 'A';
  return true;
}

const NearReading kNearReadings[] = {
    {"one edit at the start", [](std::vector<std::string>& w) { return w.size() > 1 && ChangeLetter(w[1], 1); }},
    {"one edit at the end",
     [](std::vector<std::string>& w) {
       for (std::size_t i = w.size(); i-- > 1;) {
         if (w[i].size() >= 4) return ChangeLetter(w[i], w[i].size() - 1);
       }
       return false;
     }},
    {"one edit in every word",
     [](std::vector<std::string>& w) {
       bool changed = false;
       for (std::size_t i = 1; i < w.size(); ++i) changed = ChangeLetter(w[i], w[i].size() / 2) || changed;
       return changed;
     }},
    {"run together",
     [](std::vector<std::string>& w) {
       if (w.size() < 3) return false;
       w[1] += w[2];
       w.erase(w.begin() + 2);
       return true;
     }},
    {"a word fewer",
     [](std::vector<std::string>& w) {
       if (w.size() < 3) return false;
       w.erase(w.begin() + 1);
       return true;
     }},
    {"a word more",
     [](std::vector<std::string>& w) {
       if (w.size() < 2) return false;
       w.insert(w.begin() + 1, w[1]);
       return true;
     }},
    {"spelt as it sounds",
     [](std::vector<std::string>& w) {
       for (std::size_t i = 1; i < w.size(); ++i) {
         for (const auto& [from, to] : {std::pair{"AI", "AY"}, {"ER", "UR"}, {"ON", "UN"}, {"PH", "F"}, {"C", "K"}}) {
           const std::size_t at = w[i].find(from, 1);
           if (at == std::string::npos) continue;
           w[i].replace(at, std::string(from).size(), to);
           return true;
         }
       }
       return false;
     }},
};

// A group whose names share their first words, as the streets of a ZIP
// Code do (one first word with many endings, one ending after many first
// words), sifted whole for readings of its names at the bounds' edge: the
// streets it stacks are those the walk street by street stacks, and each
// kind of reading reaches some street.
TEST_F(DrillDownTest, AGroupOfNamesSharingFirstWordsStacksWhatItsStreetsOneByOneStackNearTheBoundsEdge) {
  const char* const words[] = {"OAK", "WATER", "DALTON", "MAIN", "MAINE", "WASHINGTON", "STATE", "COUNTY", "LAKE"};
  std::vector<std::string> names;
  for (const char* a : words) {
    for (const char* b : words) {
      if (a == b) continue;
      names.push_back(std::string(a) + " " + b);
      for (const char* c : {"WATER", "DALTON", "MAINE", "STATE"}) {
        if (c != a && c != b) names.push_back(std::string(a) + " " + b + " " + c);
      }
    }
  }
  std::set<std::vector<DF::CNormStringKey>> seen;
  std::vector<DF::CGroupStreet> streets;
  std::vector<std::string> readings;
  for (const std::string& name : names) {
    DF::CNormStringKeyList keys;
    Prepare("150 " + name, "SPRINGFIELD IL 62704").GetStreetKeys(keys);
    if (keys.IsEmpty() || !seen.insert(keys.GetKeys()).second) continue;
    DF::CGroupStreet street;
    street.words = keys;
    street.key.Set(static_cast<std::int32_t>(streets.size()), 1);
    streets.push_back(street);
    // Every seventh name is read near the bounds' edge.
    if (streets.size() % 7 == 0) readings.push_back("150 " + name);
  }
  ASSERT_GT(streets.size(), 200u);
  const DF::CStreetGroup group{kSiftTestGroupSerial + 5, &streets};

  for (const NearReading& reading : kNearReadings) {
    int read = 0;
    int stacked = 0;
    for (const std::string& original : readings) {
      std::vector<std::string> lineWords;
      std::istringstream in(original);
      for (std::string w; in >> w;) lineWords.push_back(w);
      if (!reading.apply(lineWords)) continue;
      std::string line;
      for (const std::string& w : lineWords) line += (line.empty() ? "" : " ") + w;
      for (const int level : {0, 2}) {
        Prepare(line, "SPRINGFIELD IL 62704");
        drill.level = level;
        const std::vector<ML::CStreetStackEntry> a = StackedWhole(drill, group);
        const std::vector<ML::CStreetStackEntry> b = StackedOneByOne(drill, streets);
        const std::string what = std::string(reading.edit) + ": " + line + " / level " + std::to_string(level);
        ASSERT_EQ(a.size(), b.size()) << what;
        for (std::size_t i = 0; i < a.size(); ++i) ExpectSameEntry(a[i], b[i], what);
        stacked += static_cast<int>(a.size());
        ++read;
      }
    }
    EXPECT_GT(read, 10) << reading.edit;
    EXPECT_GT(stacked, 0) << reading.edit;
  }
}

// A parser whose sift keeps nothing.
class NothingSiftedParser : public component_fixtures::ForwardingParser {
 public:
  using ForwardingParser::ForwardingParser;
  void SiftStreetGroup(const DF::CStreetGroup& group, int, std::vector<std::uint8_t>& marks) override {
    marks.assign(group.streets->size(), 0);
  }
};

// A parser that cannot sift and leaves the marks as it got them.
class MarksLeftAloneParser : public component_fixtures::ForwardingParser {
 public:
  using ForwardingParser::ForwardingParser;
  void SiftStreetGroup(const DF::CStreetGroup&, int, std::vector<std::uint8_t>&) override {}
};

// The marks of one group never carry into the next: after a sift that
// marked nothing, a parser that leaves the marks alone has every street of
// the next group compared, as the walk street by street does.
TEST_F(DrillDownTest, AGroupsMarksDoNotCarryIntoTheNextGroup) {
  std::mt19937 random(2417);
  int stacked = 0;
  for (const testkit::StreetCorpusAddress& address : data.corpus.addresses) {
    DF::CNormStringKeyList keys;
    Prepare(address.line1, address.lastLine, address.line2).GetStreetKeys(keys);
    if (keys.IsEmpty()) continue;
    std::vector<DF::CGroupStreet> streets(1);
    streets[0].words = keys;
    streets[0].key.Set(1, 1);
    const DF::CStreetGroup group{kSiftTestGroupSerial + 2, &streets};
    for (const std::string& line : SiftTestVariants(address.line1, random)) {
      auto& parser = Prepare(line, address.lastLine, address.line2);
      ML::CCASSStreetStack oneByOne;
      drill.SetStreetStack(&oneByOne);
      drill.FilterStreet(streets[0].words, streets[0].key, true);

      NothingSiftedParser nothing(parser);
      MarksLeftAloneParser leftAlone(parser);
      ML::CCASSStreetStack sifted;
      drill.SetStreetStack(&sifted);
      drill.parsed = &nothing;
      drill.FilterGroup(group, true);
      sifted.Clear();
      drill.parsed = &leftAlone;
      drill.FilterGroup(group, true);
      drill.parsed = &parser;
      drill.SetStreetStack(nullptr);

      const std::vector<ML::CStreetStackEntry> a = Entries(sifted);
      const std::vector<ML::CStreetStackEntry> b = Entries(oneByOne);
      ASSERT_EQ(a.size(), b.size()) << line;
      for (std::size_t i = 0; i < a.size(); ++i) ExpectSameEntry(a[i], b[i], line);
      stacked += static_cast<int>(b.size());
    }
  }
  EXPECT_GT(stacked, 10) << stacked;
}

TEST_F(DrillDownTest, StreetsOfTheInputsIdsAreStackedWhateverTheSift) {
  auto& parser = Prepare("150 MAIN ST", "SPRINGFIELD IL 62704");
  NothingSiftedParser nothing(parser);
  drill.parsed = &nothing;
  DF::CNormStringKeyList main;
  parser.GetStreetKeys(main);
  DF::CNormStringKeyList otherForm;
  otherForm.Add(DF::CNormStringKey(main.GetAt(0).GetId(), 3));
  std::vector<DF::CGroupStreet> streets(3);
  streets[0].words = main;
  streets[1].words = otherForm;
  streets[2].words.Add(DF::CNormStringKey(main.GetAt(0).GetId() + 1, DF::CSemanticFormKey::Unset));
  // A street of the input's words and a word more, and the input's words
  // again after it: the heads lead to the streets of the input's first word
  // and count only.
  streets.emplace_back();
  streets[3].words = main;
  streets[3].words.Add(DF::CNormStringKey(main.GetAt(0).GetId() + 1, DF::CSemanticFormKey::Unset));
  streets.push_back(streets[0]);
  for (std::size_t i = 0; i < streets.size(); ++i) streets[i].key.Set(static_cast<std::int32_t>(i + 1), 1);
  const std::vector<DF::CStreetHead> heads = HeadsOf(streets);
  const DF::CStreetGroup groups[] = {{kSiftTestGroupSerial + 1, &streets}, {kSiftTestGroupSerial + 4, &streets, &heads}};
  for (const DF::CStreetGroup& group : groups) {
    ML::CCASSStreetStack stack;
    drill.SetStreetStack(&stack);
    drill.FilterGroup(group, true);
    drill.SetStreetStack(nullptr);
    // Taken without comparison, as grades 5, 4 and 5; the others are never
    // compared.
    ASSERT_EQ(stack.Count(), 3) << (group.heads != nullptr);
    const int kinds[] = {5, 4, 5};
    const int ids[] = {1, 2, 5};
    for (int i = 0; i < 3; ++i) {
      ML::CStreetStackEntry entry;
      stack.GetAt(i, entry);
      EXPECT_EQ(entry.Score.kind, kinds[i]) << i;
      EXPECT_EQ(entry.StreetKey.streetId, ids[i]) << i;
    }
  }
}

}  // namespace
