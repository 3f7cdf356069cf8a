// The street-list search through a list's index against the scan of every
// name, which stays the reference, with the early exit and without:
// written lists with common street names and damage, and every street list
// of an opened generated sample, asked with keys made from every name of
// the lists and from every sample and stage inquiry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "addons/dirsearch/aligned_loss.h"
#include "addons/dirsearch/directory_search.h"
#include "addons/dirsearch/first_steps_loss.h"
#include "addons/dirsearch/street_list_index.h"
#include "database/access/directory_search_step.h"
#include "database/access/street_data_records.h"
#include "directory_search_fixture.h"
#include "opened_sample_directory.h"
#include "directory_fixture.h"
#include "addon_fixture.h"
#include "testing/sample_tarnwick.h"
#include "testing/stage_cases.h"
#include "testing/stage_z4.h"
#include "testing/tarnwick_directory.h"
#include "testing/tarnwick_name_lists.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kOpensGroup = 0x40;
constexpr std::uint8_t kClosesGroup = 0x80;

// What a search kept, candidate by candidate.
std::string Kept(const DirectorySearchResultList& results) {
  std::string text = std::to_string(results.count) + ":";
  for (std::int32_t i = 0; i < results.count; ++i) {
    const DirectorySearchCandidate& c = results.candidates[static_cast<std::size_t>(i)];
    text += " [" + std::to_string(c.groupNumber) + "/" + std::to_string(c.nameNumber) + " exact " +
            std::to_string(c.exact) + " offset " + std::to_string(c.nameOffset) + " count " +
            std::to_string(c.nameCount) + " name " +
            std::to_string(reinterpret_cast<std::uintptr_t>(c.namePointer)) + " entry " +
            std::to_string(reinterpret_cast<std::uintptr_t>(c.entryPointer)) + " scores";
    for (const std::uint8_t b : c.scores) text += " " + std::to_string(b);
    text += "]";
  }
  return text;
}

// One street-list search of the key over the list, as the engine's step
// asks it (with the early exit and word rules, or without either), through
// the index when given, by the searcher given.
std::string Search(DirectorySearch& search, std::span<const std::uint8_t> key, std::span<const std::uint8_t> list,
                   const dse::SharedNameLists* shared, std::int32_t maximum, const dse::StreetListIndex* index,
                   bool withExit) {
  search.SetSharedNames(shared);
  dse::DirectorySearchControl control;
  const std::int32_t spans = dse::ParseSearchKey(control, key.data(), static_cast<std::int32_t>(key.size()));
  if (spans <= 0) return "no key";
  control.SetFirstSpan(0);
  control.SetEndSpan(spans);
  control.SetDirectory(list);
  control.SetKind(110);
  const dse::DirectorySearchEarlyExit exit(control);
  DirectorySearchResultList results(32);
  const std::int32_t answer = search.SearchDirectory(control, results, maximum, withExit ? &exit : nullptr, true, false,
                                                     false, withExit, index);
  std::vector<DirectorySearchCandidate*> order;
  DirectorySearch::SortCandidates(order, results);
  return std::to_string(answer) + " " + Kept(results);
}

// Keys near a name's codes: the name, without its first or last code, two
// codes swapped, another first code, a word after it, and its first code
// among alternatives.
std::vector<Bytes> KeysNear(const Bytes& name) {
  std::vector<Bytes> keys = {name};
  if (name.size() > 1) {
    keys.emplace_back(name.begin() + 1, name.end());
    keys.emplace_back(name.begin(), name.end() - 1);
    Bytes swapped = name;
    std::swap(swapped[0], swapped[1]);
    keys.push_back(swapped);
  }
  Bytes other = name;
  other[0] = static_cast<std::uint8_t>(other[0] == 5 ? 6 : 5);
  keys.push_back(other);
  Bytes longer = name;
  for (const char c : std::string(" ST")) longer.push_back(testkit::TarnwickCode(c));
  keys.push_back(longer);
  Bytes group = {static_cast<std::uint8_t>(name[0] | kOpensGroup), 9, static_cast<std::uint8_t>(20 | kClosesGroup)};
  group.insert(group.end(), name.begin() + 1, name.end());
  keys.push_back(group);
  return keys;
}

// Every name of the list's entries as the index read them.
std::vector<Bytes> ListNames(std::span<const std::uint8_t> list, const dse::SharedNameLists* shared) {
  std::vector<Bytes> names;
  std::size_t at = dse::kStreetListHeadBytes;
  while (at < list.size() && list[at] != 0) {
    std::span<const std::uint8_t> entry;
    if (!dse::ReadStreetEntry(list, at, shared, entry)) break;
    for (std::size_t i = 0; i < entry.size() && entry[i] != 0 && entry[i] <= dse::kLongestName;) {
      if (entry.size() - i - 1 < entry[i]) break;
      names.emplace_back(entry.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                         entry.begin() + static_cast<std::ptrdiff_t>(i) + 1 + entry[i]);
      i += 1 + entry[i];
    }
  }
  return names;
}

// The early exit's answer for a name, weighed plainly: the key's word
// ends (a position before a space, and the key's last) nearest the name's
// length, from the key itself, and the tests on the name's first and last
// code that follow from them.
struct ExitAnswer {
  bool passes = false;
  std::int32_t hint = 0;
  bool operator==(const ExitAnswer&) const = default;
};

void PrintTo(const ExitAnswer& answer, std::ostream* out) {
  *out << (answer.passes ? "passes" : "passed over") << ", hint " << answer.hint;
}

constexpr std::int32_t kNoHint = -99;

// The positions of the key's word ends; a word's last span lies one before.
std::vector<std::int32_t> WordEnds(const dse::DirectorySearchControl& control) {
  const std::int32_t keySpans = std::min(control.spanCount - control.firstSpan, 32);
  const dse::KeySpan* key = &control.spans[control.firstSpan];
  std::vector<std::int32_t> ends;
  for (std::int32_t k = 1; k < keySpans; ++k) {
    if (key[k].codes[0] == dse::kSpaceCode) ends.push_back(k);
  }
  if (keySpans > 0) ends.push_back(keySpans);
  return ends;
}

ExitAnswer ReferenceExit(const dse::DirectorySearchControl& control, const std::vector<std::int32_t>& ends,
                         const Bytes& name, std::int32_t skipCount) {
  const auto holds = [](const dse::KeySpan& span, std::uint8_t code) {
    return std::find(span.codes, span.codes + span.count, code) != span.codes + span.count;
  };
  const dse::KeySpan* key = &control.spans[control.firstSpan];
  const auto length = static_cast<std::int32_t>(name.size());
  std::int32_t best = -1, second = -1, bestDistance = 255;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(ends.size()) - skipCount; ++i) {
    const std::int32_t d = ends[static_cast<std::size_t>(i)] - length;
    if (d > 2) break;
    if (d < -2) continue;
    if (std::abs(d) < bestDistance) {
      second = best;
      best = i;
      bestDistance = std::abs(d);
    } else if (std::abs(d) == bestDistance) {
      second = i;
    }
  }
  ExitAnswer answer{false, kNoHint};
  const bool firstFits = holds(key[0], name.front());
  const std::uint8_t last = name.back();
  const auto d = [&](std::int32_t i) { return ends[static_cast<std::size_t>(i)] - length; };
  const auto endHolds = [&](std::int32_t i) { return holds(key[ends[static_cast<std::size_t>(i)] - 1], last); };
  if (best >= 0) {
    const bool even = firstFits && d(best) == 0;
    if (endHolds(best)) return {true, d(best)};
    if (d(best) == 1 && holds(control.spans[length - 1], last)) return {true, 0};
    if (second >= 0 && endHolds(second)) {
      return {true, even && ends[static_cast<std::size_t>(best)] - ends[static_cast<std::size_t>(second)] != 2 ? d(best) : d(second)};
    }
    if (even) return {true, d(best)};
    if (second >= 0 && d(second) == 1 && d(best) == -1 && firstFits && length > 2 &&
        std::find(name.begin() + 1, name.end() - 1, dse::kSpaceCode) != name.end() - 1)
      answer.hint = -1;
  }
  answer.passes = firstFits;
  return answer;
}

// The early exit of the key passes every name of the list as the plain
// weighing does, with the same hint, and its sets of first and last codes
// name exactly the names it passes: the index takes its candidates from
// them.
void ExpectExitAsWeighed(std::span<const std::uint8_t> key, const std::vector<Bytes>& names, const std::string& where) {
  dse::DirectorySearchControl control;
  const std::int32_t spans = dse::ParseSearchKey(control, key.data(), static_cast<std::int32_t>(key.size()));
  if (spans <= 0) return;
  control.SetFirstSpan(0);
  control.SetEndSpan(spans);
  const dse::DirectorySearchEarlyExit exit(control);
  const std::vector<std::int32_t> ends = WordEnds(control);
  const auto holds = [](std::uint64_t codes, std::uint8_t code) { return code < 64 && ((codes >> code) & 1) != 0; };
  for (const Bytes& name : names) {
    DirectorySearchMatchState state;
    state.entryLength = static_cast<std::int32_t>(name.size());
    state.text = name.data();
    for (const std::int32_t skipCount : {0, 1}) {
      ExitAnswer answer{false, kNoHint};
      answer.passes = exit.Check(state, answer.hint, skipCount);
      ASSERT_EQ(answer, ReferenceExit(control, ends, name, skipCount))
          << where << " key of " << key.size() << " codes, name of " << name.size() << ", skipping " << skipCount;
    }
    std::int32_t hint = 0;
    EXPECT_EQ(exit.Check(state, hint, 0),
              holds(exit.FirstCodes(), name.front()) || holds(exit.LastCodesFor(state.entryLength), name.back()))
        << where << " key of " << key.size() << " codes, name of " << name.size();
  }
}

// The searchers of the indexed searches, one a comparator, kept from
// search to search and from list to list as the engine's step keeps its
// own.
struct IndexedSearchers {
  DirectorySearch optimized{nullptr, 1, dse::kComparatorOptimized};
  DirectorySearch wordList{nullptr, 1, dse::kComparatorWordList};
  DirectorySearch& Of(std::int32_t comparator) { return comparator == dse::kComparatorOptimized ? optimized : wordList; }
};

// Asks every key of both comparators and three maximums, with the early
// exit and without, through the index (by searchers kept from search to
// search) and by the scan of every name (each by a searcher of its own),
// and weighs every name of the list by the key's early exit; the number of
// keys asked.
int ExpectIndexedAsScanned(std::span<const std::uint8_t> list, const dse::SharedNameLists* shared,
                           const std::vector<Bytes>& keys, const std::string& where, IndexedSearchers& searchers) {
  const dse::StreetListIndex index(list, shared);
  EXPECT_TRUE(index.Covers(list)) << where;
  const std::vector<Bytes> names = ListNames(list, shared);
  int asked = 0;
  for (const Bytes& key : keys) {
    ExpectExitAsWeighed(key, names, where);
    for (const std::int32_t comparator : {dse::kComparatorOptimized, dse::kComparatorWordList}) {
      for (const std::int32_t maximum : {1, 2, 32}) {
        for (const bool withExit : {true, false}) {
          DirectorySearch scan(nullptr, 1, comparator);
          EXPECT_EQ(Search(searchers.Of(comparator), key, list, shared, maximum, &index, withExit),
                    Search(scan, key, list, shared, maximum, nullptr, withExit))
              << where << " key of " << key.size() << " codes, comparator " << comparator << ", maximum " << maximum
              << (withExit ? ", early exit" : ", no early exit");
          ++asked;
        }
      }
    }
  }
  return asked;
}

std::vector<Bytes> KeysOfNames(const std::vector<Bytes>& names) {
  std::vector<Bytes> keys;
  for (const Bytes& name : names) {
    for (Bytes& key : KeysNear(name)) keys.push_back(std::move(key));
  }
  return keys;
}

TEST(StreetListIndexTest, AnIndexedSearchKeepsWhatTheScanOfEveryNameKeeps) {
  const Bytes common = testkit::TarnwickCommonStreetGroup({"MLE", "NIAM", "KAO"});
  dse::SharedNameLists shared;
  shared.commonStreet = [&](std::uint32_t n) { return n == 2 ? std::span<const std::uint8_t>(common) : std::span<const std::uint8_t>{}; };
  const std::vector<testkit::TarnwickStreetGroup> groups = {
      {{"NIAM"}},
      {{"KAO", "NIAM", "ENIP"}},
      {{}, std::uint16_t{2}},
      {{"TS NIAM", "NIAMX", "MIAN"}, {}, true},
      {{"DR HTRON", "HTRON"}},
      {{"NIAM"}, {}, false, true},
      {{}, std::uint16_t{7}},
      {{"ELPAM", "ELPPAM", "SNIAM"}}};
  const Bytes list = testkit::TarnwickStreetNameList(groups);
  std::vector<Bytes> keys = KeysOfNames(ListNames(list, &shared));
  for (const char* text : {"MAIN", "MAIN ST", "NORTH", "ST MAIN", "MAPLE", "M", "XYZ", "MAIN ST NORTH WEST"}) {
    Bytes codes = testkit::TarnwickCapitalCodes(text);
    std::reverse(codes.begin(), codes.end());
    keys.push_back(codes);
    keys.push_back(testkit::TarnwickCapitalCodes(text));
  }
  IndexedSearchers searchers;
  EXPECT_GT(ExpectIndexedAsScanned(list, &shared, keys, "whole list", searchers), 0);
}

// A name near the text: itself, or with a character changed, dropped,
// doubled or swapped with the next, a word space put in, or a word added.
std::string NearText(const std::string& text, std::mt19937& random) {
  static constexpr std::string_view kCharacters = "ABEIMNST 1";
  std::uniform_int_distribution<int> kind(0, 6);
  std::uniform_int_distribution<std::size_t> place(0, text.size() - 1);
  std::uniform_int_distribution<std::size_t> character(0, kCharacters.size() - 1);
  std::string near = text;
  const std::size_t at = place(random);
  switch (kind(random)) {
    case 1: near[at] = kCharacters[character(random)]; break;
    case 2: if (near.size() > 1) near.erase(at, 1); break;
    case 3: near.insert(at, 1, near[at]); break;
    case 4: if (at + 1 < near.size()) std::swap(near[at], near[at + 1]); break;
    case 5: if (at > 0) near.insert(at, 1, ' '); break;
    case 6: near += " ST"; break;
    default: break;
  }
  return near;
}

// Many entries of one to three names near a few street names, so that
// names of one entry and of different entries tie, and the kept places
// fill with scores the later names reach exactly, or just miss.
TEST(StreetListIndexTest, AListOfNearNamesSearchesAsTheScanWhileItsKeptPlacesFill) {
  std::mt19937 random(1311);
  const std::vector<std::string> texts = {"MAIN", "MAIN ST", "MINE", "STEM", "1ST", "BASIN", "MAN"};
  std::uniform_int_distribution<std::size_t> pick(0, texts.size() - 1);
  std::uniform_int_distribution<int> names(1, 3);
  int asked = 0;
  IndexedSearchers searchers;
  for (int list = 0; list < 3; ++list) {
    std::vector<testkit::TarnwickStreetGroup> groups;
    for (int entry = 0; entry < 50; ++entry) {
      testkit::TarnwickStreetGroup group;
      const std::string& text = texts[pick(random)];
      for (int n = names(random); n > 0; --n) group.names.push_back(NearText(text, random));
      groups.push_back(group);
    }
    const Bytes bytes = testkit::TarnwickStreetNameList(groups);
    std::vector<Bytes> keys;
    for (const std::string& text : texts) {
      keys.push_back(testkit::TarnwickStoredName(text));
      keys.back().erase(keys.back().begin());
      for (int k = 0; k < 4; ++k) {
        keys.push_back(testkit::TarnwickStoredName(NearText(text, random)));
        keys.back().erase(keys.back().begin());
      }
    }
    const std::vector<Bytes> nearNames = KeysOfNames(ListNames(bytes, nullptr));
    for (std::size_t i = 0; i < nearNames.size(); i += 5) keys.push_back(nearNames[i]);
    asked += ExpectIndexedAsScanned(bytes, nullptr, keys, "list " + std::to_string(list), searchers);
  }
  EXPECT_GT(asked, 1000);
}

// A text over few characters near the start of another (its first reach
// characters): some of them changed, dropped, doubled, swapped, spaced,
// replaced by other ones or made the any-code, so that a name's first codes
// meet the key's in every way the comparator's first steps test.
std::string NearStart(const std::string& text, std::mt19937& random, std::size_t reach = 5) {
  static constexpr std::string_view kCharacters = "ABCD <1";
  std::uniform_int_distribution<int> kind(0, 7);
  std::uniform_int_distribution<std::size_t> place(0, std::min<std::size_t>(text.size(), reach) - 1);
  std::uniform_int_distribution<std::size_t> character(0, kCharacters.size() - 1);
  std::string near = text;
  for (int edits = std::uniform_int_distribution<int>(0, 3)(random); edits > 0; --edits) {
    const std::size_t at = std::min(place(random), near.size() - 1);
    switch (kind(random)) {
      case 1: near[at] = kCharacters[character(random)]; break;
      case 2: if (near.size() > 1) near.erase(at, 1); break;
      case 3: near.insert(at, 1, near[at]); break;
      case 4: if (at + 1 < near.size()) std::swap(near[at], near[at + 1]); break;
      case 5: near.insert(at, 1, kCharacters[character(random)]); break;
      case 6: near.replace(0, std::min<std::size_t>(at + 1, 2), std::min<std::size_t>(at + 1, 2), '<'); break;
      case 7:
        for (std::size_t i = 0; i <= std::min<std::size_t>(at, 2); ++i) near[i] = near[i] == 'A' ? 'B' : 'A';
        break;
      default: break;
    }
  }
  return near.substr(0, dse::kLongestName);
}

std::string RandomText(std::mt19937& random, std::string_view characters) {
  std::uniform_int_distribution<std::size_t> length(1, 12);
  std::uniform_int_distribution<std::size_t> character(0, characters.size() - 1);
  std::string text(length(random), ' ');
  for (char& c : text) c = characters[character(random)];
  return text;
}

// The codes of a text as a name of a list holds them (the text's last
// character first), as a key.
Bytes StoredKey(const std::string& text) {
  Bytes codes = testkit::TarnwickStoredName(text);
  codes.erase(codes.begin());
  return codes;
}

// Of the names, how many the key's first steps lose.
int NamesLost(const Bytes& key, const std::vector<Bytes>& names) {
  dse::DirectorySearchControl control;
  const std::int32_t spans = dse::ParseSearchKey(control, key.data(), static_cast<std::int32_t>(key.size()));
  if (spans <= 0) return 0;
  dse::FirstStepsLoss loss;
  loss.Prepare(control.spans, spans);
  int lost = 0;
  for (const Bytes& name : names) {
    if (loss.Loses(name.data(), name.size())) ++lost;
  }
  return lost;
}

// The places of a name's first codes the first steps read, and one more.
constexpr std::size_t kFirstStepsReach = dse::FirstStepsLoss::kReadCodes + 1;

// Keys and names over a few letters, the word space, a digit, the
// unreadable code in keys and the any-code in names, the names near the
// keys' first codes or not near them at all: the names the first steps
// lose are left out, and the search keeps what the scan keeps.
TEST(StreetListIndexTest, NamesWhoseFirstStepsLoseAreLeftOutAsTheScanScoresThemZero) {
  std::mt19937 random(1312);
  IndexedSearchers searchers;
  int asked = 0, lost = 0;
  for (int list = 0; list < 4; ++list) {
    std::vector<std::string> texts;
    for (int k = 0; k < 12; ++k) texts.push_back(RandomText(random, "ABCD 1"));
    std::vector<testkit::TarnwickStreetGroup> groups;
    std::uniform_int_distribution<std::size_t> pick(0, texts.size() - 1);
    for (int entry = 0; entry < 40; ++entry) {
      testkit::TarnwickStreetGroup group;
      for (int n = std::uniform_int_distribution<int>(1, 3)(random); n > 0; --n) {
        group.names.push_back(entry % 4 == 0 ? RandomText(random, "ABCD <1")
                                             : NearStart(texts[pick(random)], random, kFirstStepsReach));
      }
      groups.push_back(group);
    }
    const Bytes bytes = testkit::TarnwickStreetNameList(groups);
    std::vector<Bytes> keys;
    for (const std::string& text : texts) {
      keys.push_back(StoredKey(text));
      keys.push_back(StoredKey(NearStart(text, random, kFirstStepsReach)));
      // The unreadable code at one of the first places, or at the first two.
      std::string unreadable = text;
      unreadable[std::uniform_int_distribution<std::size_t>(0, std::min<std::size_t>(text.size(), 4) - 1)(random)] = '?';
      keys.push_back(StoredKey(unreadable));
      keys.push_back(StoredKey(std::string("??") + text.substr(std::min<std::size_t>(text.size(), 2))));
    }
    const std::vector<Bytes> names = ListNames(bytes, nullptr);
    for (const Bytes& key : keys) lost += NamesLost(key, names);
    asked += ExpectIndexedAsScanned(bytes, nullptr, keys, "list " + std::to_string(list), searchers);
  }
  EXPECT_GT(asked, 1000);
  EXPECT_GT(lost, 200);
}

// Names whose first codes are all unlike the key's but which score all
// the same, each through one of the things that keep a first step from
// losing a letter; and names that do lose their first steps.
TEST(StreetListIndexTest, AFirstStepThatTakesACodeWithoutALossKeepsTheName) {
  struct Case {
    const char* key;
    const char* name;
    bool scores;
  };
  const Case cases[] = {
      {"ABCDEFGHIJ", "<XYDEFGHIJ", true},   // the name's any-code is taken for nothing
      {"?BCDEFGHIJ", "XYZDEFGHIJ", true},   // so is any code at the key's unreadable code
      {"ABCDEFGHIJ", " XYDEFGHIJ", true},   // the name's word space is passed over
      {"A CDEFGHIJ", "XYZDEFGHIJ", true},   // a code at the key's word space is no letter lost
      {"ABCDEFGHIJ", "XBCDEFGHIJ", true},   // a like code at once
      {"ABCDEFGHIJ", "XYZWEFGHIJ", false},  // three letters lost at once
      {"ABCDEF", "XYCDEF", false},          // two letters lost in a name of six
      {"ABCDEFG", "XYCDEFG", true},         // seven codes: two losses are not the limit
      {"ABCDEFGHIJ", "AXCYEZGHIJ", false},  // three letters lost between like codes
      {"ABCDEFGHIJ", "AB<XYZGHIJ", false},  // and after the any-code
      {"ABCDEFGHIJ", "ABCDXYZHIJ", false},  // or after four like codes
      {"ABCDEFGHIJ", "AXCYEFGHIJ", true},   // two are not the limit of ten codes
      {"ABCDEFGHIJ", "AXCY FGHIJ", true},   // the name's word space is no third
      {"ABCDEFGHIJ", "AXCEFGHIJ", true},    // nor a code like the next position
      {"ABCDEFGHIJ", "AXCYDEFGHIJ", true},  // nor one before a code like this one
      {"ABCDEF", "AXCYEF", false},          // two in a name of six
      {"ABC", "AXC", false},                // one in a name of three
  };
  // Key and name as the comparison reads them, from their first code.
  const auto reversed = [](std::string_view text) { return std::string(text.rbegin(), text.rend()); };
  IndexedSearchers searchers;
  for (const Case& c : cases) {
    const Bytes key = StoredKey(reversed(c.key));
    const Bytes name = StoredKey(reversed(c.name));
    const Bytes list = testkit::TarnwickStreetNameList({{{reversed(c.name)}}});
    DirectorySearch scan(nullptr, 1, dse::kComparatorWordList);
    const std::string scanned = Search(scan, key, list, nullptr, 32, nullptr, false);
    EXPECT_EQ(scanned.rfind("0 1:", 0) == 0, c.scores) << c.key << " / " << c.name << ": " << scanned;
    EXPECT_EQ(NamesLost(key, {name}), c.scores ? 0 : 1) << c.key << " / " << c.name;
    ExpectIndexedAsScanned(list, nullptr, {key}, std::string(c.key) + " / " + c.name, searchers);
  }
}

// The codes of a key as the comparison reads them, from its first code:
// "[...]" the alternatives of one position.
Bytes KeyInReadingOrder(std::string_view text) {
  Bytes key;
  bool open = false;
  for (const char c : text) {
    if (c == '[') {
      open = true;
    } else if (c == ']') {
      key.back() |= kClosesGroup;
    } else {
      key.push_back(testkit::TarnwickCode(c));
      if (open) key.back() |= kOpensGroup;
      open = false;
    }
  }
  return key;
}

// Names that score only through one rule of the comparison, each at the
// edge where a walk that left the rule out would lose them; and names that
// every alignment loses though their first steps do not. Each asked with
// the early exit (its hint and the word rules) and without.
TEST(StreetListIndexTest, ANameEveryAlignmentLosesIsLeftOutAndOneARuleKeepsIsNot) {
  struct Case {
    const char* key;
    const char* name;
    bool scores;  // with the early exit and the word rules
    bool lost;    // every alignment loses it
  };
  const Case cases[] = {
      {"ABCDEFGH", "ABDCFEHG", true, false},            // transpositions only
      {"ABCDEF", "ABDCFE", true, false},                // in a name of six
      {"ABCDEFGH", "A<<<EFGH", true, false},            // the name's any-code
      {"A?C?E?GH", "AXCYEZGH", true, false},            // the unreadable code
      {"A[BQ][CR][DS]EFGHIJ", "AZZZEFGHIJ", true, false},  // losses at alternatives count no limit
      {"A[BQ]CDEFGH", "AQCDEFGH", true, false},         // an alternative taken
      {"ABCD EFGH", "ABCDEFGH", true, false},           // the key's word space missing
      {"ABCDEFGH", "ABCD EFGH", true, false},           // an extra word space
      {"ABC DEFGHIJ", "ABXC DEFXGHIJ", true, false},    // skips before and after a word space
      {"ABCDXFGHIJ", "ABCDFGHIJ", true, false},         // a key skip
      {"ABCDFGHIJ", "ABCDXFGHIJ", true, false},         // an entry skip
      {"ABC?EFGHIJ", "ABZEFGHIJ", true, false},         // a wrong code before the unreadable one
      {"ABCDEFGHIJ", "A CXYZGHIJ", false, true},        // three lost after a word space
      {"ABCDEFGHIJ", "AEBFCGDHIJ", false, true},        // like codes out of every alignment
      {"ABCDEFGHIJ", "ACXYZWGHIJ", false, true},        // three lost along each alignment
      {"ABCDEFGH", "A XYZEFGH", true, false},           // an entry skip after two lost and a word space
      {"ABCD EFGH", "AB XYZW GH", false, true},         // three lost between word spaces
  };
  const auto reversed = [](std::string_view text) { return std::string(text.rbegin(), text.rend()); };
  IndexedSearchers searchers;
  for (const Case& c : cases) {
    const Bytes key = KeyInReadingOrder(c.key);
    const Bytes name = StoredKey(reversed(c.name));
    const Bytes list = testkit::TarnwickStreetNameList({{{reversed(c.name)}}});
    DirectorySearch scan(nullptr, 1, dse::kComparatorWordList);
    const std::string scanned = Search(scan, key, list, nullptr, 32, nullptr, true);
    EXPECT_EQ(scanned.rfind("0 1:", 0) == 0, c.scores) << c.key << " / " << c.name << ": " << scanned;
    dse::DirectorySearchControl control;
    const std::int32_t spans = dse::ParseSearchKey(control, key.data(), static_cast<std::int32_t>(key.size()));
    ASSERT_GT(spans, 0) << c.key;
    dse::AlignedLoss walk;
    walk.Prepare(control.spans, spans);
    EXPECT_EQ(walk.Loses(name.data(), name.size()), c.lost) << c.key << " / " << c.name;
    EXPECT_EQ(NamesLost(key, {name}), 0) << c.key << " / " << c.name;
    ExpectIndexedAsScanned(list, nullptr, {key}, std::string(c.key) + " / " + c.name, searchers);
  }
}

TEST(StreetListIndexTest, ADamagedOrCutListIsSearchedAsTheScanReadsIt) {
  const std::vector<testkit::TarnwickStreetGroup> groups = {
      {{"NIAM"}}, {{"NIAM", "MLE"}}, {{"TS NIAM"}, {}, true}, {{"NIAM", "KAO"}}};
  const Bytes whole = testkit::TarnwickStreetNameList(groups);
  const std::vector<Bytes> keys = KeysOfNames(ListNames(whole, nullptr));
  IndexedSearchers searchers;
  for (std::size_t cut = dse::kStreetListHeadBytes + 1; cut <= whole.size(); ++cut) {
    // A copy of exactly the cut length, so that any read past it is seen.
    const Bytes list(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    ExpectIndexedAsScanned(list, nullptr, keys, "cut at " + std::to_string(cut), searchers);
  }
  // A name longer than any name, and one its entry does not hold, end the
  // scan inside the entry.
  for (const std::uint8_t damage : {std::uint8_t{40}, std::uint8_t{9}}) {
    Bytes list = whole;
    const std::size_t secondEntry = dse::kStreetListHeadBytes + 1 + 4 + 1;
    list[secondEntry + 1 + 5] = damage;
    ExpectIndexedAsScanned(list, nullptr, keys, "damage " + std::to_string(damage), searchers);
  }
}

TEST(StreetListIndexTest, AnIndexDoesNotCoverAListWhoseScanWouldEndElsewhere) {
  const Bytes open = testkit::TarnwickStreetNameList({{{"NIAM"}}, {{"MLE"}}});
  Bytes closed = open;
  closed.push_back(0);
  Bytes closedLonger = closed;
  closedLonger.push_back(7);
  Bytes openLonger = open;
  openLonger.push_back(1);
  openLonger.push_back(20);
  const dse::StreetListIndex ofClosed(closed, nullptr);
  const dse::StreetListIndex ofOpen(open, nullptr);
  // A scan that ended at the zero byte reads the same from any list that
  // holds it; one that ended at the list's end reads further in a longer one.
  EXPECT_TRUE(ofClosed.Covers(closed));
  EXPECT_TRUE(ofClosed.Covers(closedLonger));
  EXPECT_FALSE(ofClosed.Covers(open));
  EXPECT_TRUE(ofOpen.Covers(open));
  EXPECT_FALSE(ofOpen.Covers(openLonger));
  EXPECT_EQ(ofOpen.Names().size(), 2u);
}

// The sample's own street lists, in the sections the reader hands out and
// read whole.
TEST(StreetListIndexSampleTest, EveryStreetListOfTheSampleSearchesEveryKeyAsTheScan) {
  tarnwicktest::DirectoryScope scope;
  tarnwicktest::AddOnStateGuard addOns;
  const testkit::TarnwickSample sample =
      testkit::WriteTarnwickSample(scope.Work(), "data", testkit::SampleDescriptionFor(7, 3000, 150));
  std::vector<Bytes> inquiryKeys;
  std::vector<std::string> lines;
  for (const testkit::SampleInquiry& q : sample.inquiries) lines.push_back(q.line1);
  const testkit::SampleModel stageModel = testkit::GenerateSample(testkit::StageSampleDescription());
  for (const testkit::StageCase& c : testkit::BuildSampleStageCases(stageModel, 60)) lines.push_back(c.line1);
  for (const std::string& line1 : lines) {
    const std::string line = line1.substr(line1.find(' ') + 1);
    for (std::size_t end = line.size(); end != std::string::npos && end > 0; end = line.rfind(' ', end - 1)) {
      Bytes codes = testkit::TarnwickCapitalCodes(line.substr(0, end));
      inquiryKeys.push_back(codes);
      std::reverse(codes.begin(), codes.end());
      inquiryKeys.push_back(codes);
    }
  }
  for (const bool memoryMode : {false, true}) {
    const tarnwicktest::OpenedSampleDirectory directory(sample, false, memoryMode);
    ASSERT_TRUE(directory.IsOpen());
    const dse::SharedNameLists shared = DirectorySharedNameLists();
    StreetDataRecords records;
    int lists = 0, asked = 0;
    IndexedSearchers searchers;
    for (std::int32_t zip = 1; zip <= 99999; ++zip) {
      const std::span<const std::uint8_t> list = records.ZipStreetNameList(zip, false);
      if (list.size() <= dse::kStreetListHeadBytes) continue;
      std::vector<Bytes> keys = KeysOfNames(ListNames(list, &shared));
      keys.insert(keys.end(), inquiryKeys.begin(), inquiryKeys.end());
      asked += ExpectIndexedAsScanned(list, &shared, keys, "ZIP " + std::to_string(zip), searchers);
      ++lists;
      records.ReleaseStreetSections();
    }
    EXPECT_GE(lists, 12) << memoryMode;
    EXPECT_GT(asked, 1000) << memoryMode;
  }
}

}  // namespace
