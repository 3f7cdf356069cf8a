// Prepared candidate names: the cache gives what the key list's tokens give,
// and a comparison of a prepared name scores as the comparison of the plain
// token list does (random names against random, partly misspelt inputs).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "SampleTable.h"
#include "datatypes/WordSimilarity.h"
#include "parsing/NameComparison.h"
#include "parsing/PreparedName.h"
#include "parsing/StreetGroupNames.h"
#include "parsing/TokenListProcessor.h"
#include "testing/sample_dictionary.h"
#include "testing/street_scores.h"

namespace {

namespace DF = AddressMatching::DataFiles;
using AddressMatching::DataTypes::CStreetMatchScore;
using namespace AddressMatching::Parsing;

// Street words of several lengths, sharing first letters and letters.
const char* const kPreparedNameWords[] = {"TULIP", "TULIPS", "VALLEY", "EAGLE", "GLEN",   "CHERRY", "CHERRYS",
                                          "THISTLE", "MC",   "DONALD", "MCDONALD", "NORTH", "PARK", "NORTHPARK",
                                          "OLD",   "HOLLOW", "IVORY",  "GARNET", "GROVE",  "MEADOW", "B", "12",
                                          "#"};

const testkit::AddressCas& PreparedNameDictionary() {
  static const testkit::AddressCas cas = [] {
    testkit::AddressCas c = testkit::SampleAddressCas();
    for (const char* word : kPreparedNameWords) c.strings.words.push_back(word);
    return c;
  }();
  return cas;
}

DF::CNormStringKeyList PreparedNameKeys(const std::string& text) { return TextToKeyList(text); }

CAvailableTokenList LookedUpWords(const std::vector<std::string>& words) {
  CAvailableTokenList list;
  list.Reserve(static_cast<int>(words.size()));
  for (const std::string& w : words) list.Append(std::make_shared<CParseToken>(w));
  return list;
}

// The words looked up, those at the positions of several set as words of
// several forms (as the parser marks them).
CAvailableTokenList WordsOfSeveralForms(const std::vector<std::string>& words, const std::vector<bool>& several) {
  CAvailableTokenList list;
  list.Reserve(static_cast<int>(words.size()));
  for (std::size_t i = 0; i < words.size(); ++i) {
    auto token = std::make_shared<CParseToken>(words[i]);
    token->SetSeveralForms(i < several.size() && several[i]);
    list.Append(token);
  }
  return list;
}

bool WordSimilarityScoreAbove70(const std::string& a, const std::string& b) {
  return b.size() >= a.size() && AddressMatching::DataTypes::WordSimilarityScore(a, b) > 70;
}

using testkit::ExpectSameStreetScore;

TEST(PreparedNameTest, CacheGivesTheKeyListsTokensWithoutHash) {
  sampletable::LoadSample(PreparedNameDictionary());
  CCandidateNameCache cache;
  const DF::CNormStringKeyList keys = PreparedNameKeys("MC DONALD # 12");
  ASSERT_EQ(keys.GetCount(), 4);
  const CPreparedName& name = cache.Get(keys);
  ASSERT_EQ(name.tokens.GetCount(), 3);
  EXPECT_EQ(name.tokens.GetSharedAt(0), sampletable::Table().GetTokenForKey(keys.GetAt(0)));
  EXPECT_EQ(name.tokens.GetAt(2).GetText(), "12");
  EXPECT_EQ(name.joined, "MC DONALD 12");
  EXPECT_TRUE(name.digitOrFinalLetter);
  // Met again: the same entry.
  EXPECT_EQ(&cache.Get(keys), &name);
  EXPECT_EQ(cache.GetCount(), 1u);

  EXPECT_EQ(name.concatLength, 10);
  struct Case {
    const char* text;
    const char* joined;
    bool digitOrFinalLetter;
    int concatLength;
  };
  const Case cases[] = {
      {"TULIP VALLEY", "TULIP VALLEY", false, 11},
      {"PARK A", "PARK A", true, 5},
      {"#", "", false, 0},
      {"OAK", "OAK", false, 3},
  };
  for (const Case& c : cases) {
    const CPreparedName& other = cache.Get(PreparedNameKeys(c.text));
    EXPECT_EQ(other.joined, c.joined) << c.text;
    EXPECT_EQ(other.digitOrFinalLetter, c.digitOrFinalLetter) << c.text;
    EXPECT_EQ(other.concatLength, c.concatLength) << c.text;
  }
  EXPECT_EQ(cache.GetCount(), 5u);
}

TEST(PreparedNameTest, FormsAreKeptApartAndTheLimitEmptiesTheCache) {
  sampletable::LoadSample(PreparedNameDictionary());
  CCandidateNameCache cache(2);
  DF::CNormStringKeyList plain;
  plain.AddId(PreparedNameKeys("TULIP").GetAt(0).GetId());
  DF::CNormStringKeyList zeroForm;
  zeroForm.Add(DF::CNormStringKey(plain.GetAt(0).GetId(), DF::CSemanticFormKey::Zero));
  cache.Get(plain);
  cache.Get(zeroForm);
  EXPECT_EQ(cache.GetCount(), 2u);
  const CPreparedName& third = cache.Get(PreparedNameKeys("EAGLE GLEN"));
  EXPECT_EQ(third.joined, "EAGLE GLEN");
  EXPECT_EQ(cache.GetCount(), 1u);
}

TEST(PreparedNameTest, CachedNamesEqualNamesBuiltAfreshForRandomKeyLists) {
  sampletable::LoadSample(PreparedNameDictionary());
  // Few entries, so that lookups meet hits, misses and emptied caches.
  CCandidateNameCache cache(40);
  std::mt19937 random(2931);
  std::uniform_int_distribution<int> wordCount(1, 4);
  std::uniform_int_distribution<std::size_t> word(0, std::size(kPreparedNameWords) - 1);
  std::uniform_int_distribution<int> form(0, 3);
  for (int round = 0; round < 4000; ++round) {
    DF::CNormStringKeyList keys;
    std::string text;
    for (int i = wordCount(random); i > 0; --i) {
      const DF::CNormStringKey key = PreparedNameKeys(kPreparedNameWords[word(random)]).GetAt(0);
      const int f = form(random);
      keys.Add(DF::CNormStringKey(key.GetId(), f == 0 ? DF::CSemanticFormKey::Unset : static_cast<std::uint8_t>(f)));
    }
    CPreparedName fresh;
    CTokenListProcessor::KeyListToTokens(keys, fresh.tokens, [](const CParseToken& t) { return t.GetText() != "#"; });
    fresh.Prepare();
    const CPreparedName& cached = cache.Get(keys);
    ASSERT_EQ(cached.tokens.GetCount(), fresh.tokens.GetCount()) << round;
    for (int i = 0; i < fresh.tokens.GetCount(); ++i) {
      EXPECT_EQ(cached.tokens.GetAt(i).GetText(), fresh.tokens.GetAt(i).GetText()) << round;
      EXPECT_EQ(cached.tokens.GetAt(i).GetInputText(), fresh.tokens.GetAt(i).GetInputText()) << round;
    }
    EXPECT_EQ(cached.joined, fresh.joined) << round;
    EXPECT_EQ(cached.digitOrFinalLetter, fresh.digitOrFinalLetter) << round;
    EXPECT_LE(cache.GetCount(), 40u);
  }
}

// An input prepared for many candidates: its joined variants are those the
// joined comparison builds, with their letter counts.
TEST(PreparedNameTest, PreparedInputsHoldTheComparisonsJoinedVariants) {
  sampletable::LoadSample(PreparedNameDictionary());
  CTokenListProcessor processor;
  struct Case {
    std::vector<std::string> words;
    bool digitOrFinalLetter;
    int concatLength;
  };
  const Case cases[] = {
      {{"TULIP", "VALLEY"}, false, 11},
      {{"MC", "DONALD"}, false, 8},
      {{"PARK", "B"}, true, 5},
      {{"12"}, true, 2},
      {{}, false, 0},
  };
  for (const Case& c : cases) {
    const CAvailableTokenList input = LookedUpWords(c.words);
    CPreparedInput prepared;
    prepared.Prepare(input);
    const std::string what = input.JoinInputTexts(' ');
    EXPECT_EQ(prepared.words, static_cast<int>(c.words.size())) << what;
    EXPECT_EQ(prepared.digitOrFinalLetter, c.digitOrFinalLetter) << what;
    EXPECT_EQ(prepared.concatLength, c.concatLength) << what;
    std::vector<std::string> texts;
    std::vector<std::string> codes;
    processor.BuildJoinedVariants(1, input, texts, codes);
    EXPECT_EQ(prepared.variants, texts) << what;
    ASSERT_EQ(prepared.variantCounts.size(), texts.size()) << what;
    ASSERT_EQ(prepared.variantLetters.size(), texts.size()) << what;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const AddressMatching::DataTypes::CLetterCounts counts(texts[i]);
      EXPECT_EQ(AddressMatching::DataTypes::CLetterCounts::Bound(prepared.variantCounts[i], counts), 0) << what;
    }
  }
}

// The joined variants of an input: the input texts joined, and the words'
// standard forms joined where some word of several forms has a key text
// other than its input text (periods, lower case), with those words.
TEST(PreparedNameTest, JoinedVariantsAddTheStandardFormOnlyWhereAWordsKeyTextDiffers) {
  sampletable::LoadSample(PreparedNameDictionary());
  struct Case {
    std::vector<std::string> words;
    std::vector<bool> several;
    std::vector<std::string> texts;
    std::vector<std::string> standardWords;
  };
  const Case cases[] = {
      {{"N.", "P.A.R.K."}, {true, true}, {"N. P.A.R.K.", "N PARK"}, {"N", "PARK"}},
      {{"Tulip", "Center"}, {true, true}, {"Tulip Center", "TULIP CENTER"}, {"TULIP", "CENTER"}},
      {{"P.A.R.K.", "CTR"}, {true, false}, {"P.A.R.K. CTR", "PARK CTR"}, {"PARK", "CTR"}},
      {{"Tulip", "P.A.R.K."}, {false, true}, {"Tulip P.A.R.K.", "Tulip PARK"}, {"Tulip", "PARK"}},
      {{"TULIP", "CENTER"}, {true, true}, {"TULIP CENTER"}, {}},
      {{"N.", "P.A.R.K."}, {false, false}, {"N. P.A.R.K."}, {}},
      {{}, {}, {""}, {}},
  };
  for (const Case& c : cases) {
    const CAvailableTokenList input = WordsOfSeveralForms(c.words, c.several);
    std::vector<std::string> texts = {"kept"};
    std::vector<std::string> standardWords;
    const std::size_t added = CTokenListProcessor::AppendJoinedVariantTexts(input, texts, &standardWords);
    const std::string what = input.JoinInputTexts(' ');
    ASSERT_EQ(added, c.texts.size()) << what;
    ASSERT_EQ(texts.size(), c.texts.size() + 1) << what;
    EXPECT_EQ(texts[0], "kept") << what;
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), c.texts) << what;
    EXPECT_EQ(standardWords, c.standardWords) << what;
  }
}

// The names kept with a street group are the prepared names of its streets
// in order, kept by the group's serial number.
TEST(PreparedNameTest, GroupNamesAreTheStreetsNamesKeptByTheGroupsSerial) {
  sampletable::LoadSample(PreparedNameDictionary());
  std::vector<DF::CGroupStreet> streets(3);
  streets[0].words = PreparedNameKeys("TULIP VALLEY");
  streets[1].words = PreparedNameKeys("MC DONALD # 12");
  streets[2].words = PreparedNameKeys("OAK");
  const DF::CStreetGroup group{0xFEED000000000010ull, &streets};
  CStreetGroupNames kept;
  const std::shared_ptr<const CPreparedGroup> names = kept.Get(group);
  ASSERT_EQ(names->names.size(), streets.size());
  const char* const joined[] = {"TULIP VALLEY", "MC DONALD 12", "OAK"};
  for (std::size_t i = 0; i < streets.size(); ++i) EXPECT_EQ(names->names[i].joined, joined[i]);
  EXPECT_EQ(kept.Get(group), names);
  EXPECT_EQ(kept.GetGroupCount(), 1u);

  // Another group of the same streets is kept apart.
  const DF::CStreetGroup other{group.serial + 1, &streets};
  EXPECT_EQ(kept.Get(other)->names[1].joined, "MC DONALD 12");
  EXPECT_EQ(kept.GetGroupCount(), 2u);
}

TEST(PreparedNameTest, WithoutATableNamesHaveNoWords) {
  CCandidateNameCache cache;
  DF::CNormStringKeyList keys;
  keys.AddId(DF::NormStringIds::FirstTableId + 3);
  const CPreparedName& name = cache.Get(keys);
  EXPECT_EQ(name.tokens.GetCount(), 0);
  EXPECT_EQ(cache.GetCount(), 0u);
}

// The word, or the word misspelt by a dropped, doubled or swapped letter, or
// a number or letter instead.
std::string PerturbedInputWord(std::string word, std::mt19937& random) {
  switch (random() % 8) {
    case 0:
      if (word.size() > 2) word.erase(random() % word.size(), 1);
      break;
    case 1: word.insert(random() % word.size(), 1, word[random() % word.size()]); break;
    case 2:
      if (word.size() > 2) std::swap(word[1], word[2]);
      break;
    case 3: word = random() % 2 == 0 ? "12" : "B"; break;
    default: break;
  }
  return word;
}

struct RandomNamePair {
  std::string candidateText;
  int candidateWords = 0;
  std::vector<std::string> inputWords;
};

// A candidate of one to three words; the input mostly the candidate's words,
// perturbed, with a word dropped or added now and then; otherwise other
// words.
RandomNamePair MakeRandomNamePair(std::mt19937& random) {
  RandomNamePair pair;
  pair.candidateWords = 1 + static_cast<int>(random() % 3);
  for (int i = 0; i < pair.candidateWords; ++i) {
    if (i > 0) pair.candidateText += ' ';
    pair.candidateText += kPreparedNameWords[random() % (std::size(kPreparedNameWords) - 1)];
  }
  std::vector<std::string>& inputWords = pair.inputWords;
  if (random() % 4 != 0) {
    std::istringstream words(pair.candidateText);
    for (std::string w; words >> w;) inputWords.push_back(PerturbedInputWord(w, random));
    if (random() % 5 == 0 && inputWords.size() > 1) inputWords.erase(inputWords.begin() + random() % inputWords.size());
    if (random() % 5 == 0) inputWords.push_back(kPreparedNameWords[random() % (std::size(kPreparedNameWords) - 1)]);
  } else {
    const int inputCount = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < inputCount; ++i) {
      inputWords.push_back(
          PerturbedInputWord(kPreparedNameWords[random() % (std::size(kPreparedNameWords) - 1)], random));
    }
  }
  return pair;
}

TEST(PreparedNameTest, PreparedNamesScoreAsPlainTokenLists) {
  sampletable::LoadSample(PreparedNameDictionary());
  std::mt19937 random(2718);
  CTokenListProcessor processor;
  CCandidateNameCache cache;
  const CNameCompareOptions optionSets[] = {CNameCompareOptions::ForStreet(0), CNameCompareOptions::ForStreet(2),
                                            CNameCompareOptions::ForStreetKeyList(0), CNameCompareOptions::ForCity()};
  int kindTwoOrBetter = 0;
  for (int round = 0; round < 3000; ++round) {
    const RandomNamePair pair = MakeRandomNamePair(random);
    const std::string& candidateText = pair.candidateText;
    const CAvailableTokenList input = LookedUpWords(pair.inputWords);
    const DF::CNormStringKeyList keys = PreparedNameKeys(candidateText);
    ASSERT_EQ(keys.GetCount(), pair.candidateWords) << candidateText;
    const CPreparedName& prepared = cache.Get(keys);
    CAvailableTokenList plain;
    CTokenListProcessor::KeyListToTokens(keys, plain, TokenPredicate());
    // The input's digit test, found once as a reading keeps it.
    const bool inputDigitOrFinalLetter = CTokenListProcessor::HasDigitOrFinalLetter(input);
    for (const CNameCompareOptions& options : optionSets) {
      std::vector<std::string> texts;
      std::vector<std::string> codes;
      CStreetMatchScore expected;
      processor.CompareNamesExtended(options, plain, input, texts, codes, expected);
      std::vector<std::string> preparedTexts;
      std::vector<std::string> preparedCodes;
      CStreetMatchScore score;
      processor.CompareNamesExtended(options, prepared, input, preparedTexts, preparedCodes, score);
      std::ostringstream what;
      what << candidateText << " / " << input.JoinInputTexts(' ') << " / options " << options.codeMode << ','
           << options.strict << ',' << options.compareType;
      ExpectSameStreetScore(score, expected, what.str());
      std::vector<std::string> givenTexts;
      std::vector<std::string> givenCodes;
      CStreetMatchScore given;
      processor.CompareNamesExtended(options, prepared, input, inputDigitOrFinalLetter, givenTexts, givenCodes, given);
      ExpectSameStreetScore(given, expected, what.str() + " / digit test given");
      if (expected.kind >= 2) ++kindTwoOrBetter;
    }
  }
  // The pairs reach the comparison's good kinds too, not only mismatches.
  EXPECT_GT(kindTwoOrBetter, 2000) << kindTwoOrBetter;
}

// A group's sift marks each name as the quick test of that name alone,
// though the group bounds each word pair once: many names sharing words,
// sifted against many inputs in turn, so the pairs of one sift never leak
// into the next.
TEST(PreparedNameTest, AGroupSiftMarksEachNameAsItsOwnQuickTest) {
  sampletable::LoadSample(PreparedNameDictionary());
  std::mt19937 random(4242);
  CTokenListProcessor processor;
  CCandidateNameCache cache;
  CPreparedGroup group;
  for (int i = 0; i < 300; ++i) {
    group.names.push_back(cache.Get(PreparedNameKeys(MakeRandomNamePair(random).candidateText)));
  }
  group.NumberWords();
  ASSERT_LT(group.distinctWords, group.wordNumbers.size());
  // The aligning options and a group whose words are not numbered take
  // each name alone.
  CPreparedGroup unnumbered;
  unnumbered.names = group.names;
  struct Case {
    CNameCompareOptions options;
    const CPreparedGroup* group;
  };
  const Case cases[] = {{CNameCompareOptions::ForStreet(0), &group},
                        {CNameCompareOptions::ForStreet(2), &group},
                        {CNameCompareOptions::ForStreetKeyList(0), &group},
                        {CNameCompareOptions::ForStreet(0), &unnumbered}};
  int mayReach = 0;
  int ruledOut = 0;
  for (int round = 0; round < 200; ++round) {
    const CAvailableTokenList input = LookedUpWords(MakeRandomNamePair(random).inputWords);
    CPreparedInput prepared;
    prepared.Prepare(input);
    for (const Case& c : cases) {
      std::vector<std::uint8_t> marks;
      processor.SiftGroup(c.options, *c.group, input, prepared, marks);
      ASSERT_EQ(marks.size(), group.names.size());
      for (std::size_t i = 0; i < marks.size(); ++i) {
        const bool alone = processor.MayReachKind2(c.options, group.names[i], input, prepared);
        ASSERT_EQ(marks[i] != 0, alone) << group.names[i].joined << " / " << input.JoinInputTexts(' ');
        (alone ? mayReach : ruledOut) += 1;
      }
    }
  }
  EXPECT_GT(mayReach, 4000);
  EXPECT_GT(ruledOut, 4000);
}

// A group as a street list holds it: names sorted, so that names of one run
// share words and lengths and many runs are passed over whole. The sift
// still marks each name as its own quick test, for inputs near some names
// and far from others, of every word count and of one or two joined
// variants.
TEST(PreparedNameTest, ASiftPassingOverRunsOfSortedNamesMarksEachNameAsItsOwnQuickTest) {
  sampletable::LoadSample(PreparedNameDictionary());
  std::mt19937 random(1717);
  CTokenListProcessor processor;
  CCandidateNameCache cache;
  const std::span<const char* const> words(kPreparedNameWords, std::size(kPreparedNameWords) - 1);
  std::vector<std::string> texts;
  for (const char* a : words) {
    texts.emplace_back(a);
    for (const char* b : words) {
      texts.push_back(std::string(a) + " " + b);
      if (random() % 4 == 0) texts.push_back(std::string(a) + " " + b + " " + words[random() % words.size()]);
    }
  }
  std::sort(texts.begin(), texts.end());
  CPreparedGroup group;
  for (const std::string& text : texts) group.names.push_back(cache.Get(PreparedNameKeys(text)));
  group.NumberWords();
  const CNameCompareOptions options[] = {CNameCompareOptions::ForStreet(0), CNameCompareOptions::ForStreet(2)};
  int mayReach = 0;
  int ruledOut = 0;
  for (int round = 0; round < 300; ++round) {
    const RandomNamePair pair = MakeRandomNamePair(random);
    std::vector<bool> several(pair.inputWords.size());
    for (std::size_t i = 0; i < several.size(); ++i) several[i] = random() % 3 == 0;
    const CAvailableTokenList input = WordsOfSeveralForms(pair.inputWords, several);
    CPreparedInput prepared;
    prepared.Prepare(input);
    for (const CNameCompareOptions& o : options) {
      std::vector<std::uint8_t> marks;
      processor.SiftGroup(o, group, input, prepared, marks);
      ASSERT_EQ(marks.size(), group.names.size());
      for (std::size_t i = 0; i < marks.size(); ++i) {
        const bool alone = processor.MayReachKind2(o, group.names[i], input, prepared);
        ASSERT_EQ(marks[i] != 0, alone) << group.names[i].joined << " / " << input.JoinInputTexts(' ');
        (alone ? mayReach : ruledOut) += 1;
      }
    }
  }
  EXPECT_GT(mayReach, 5000);
  EXPECT_GT(ruledOut, 50000);
}

// A group's names in order of a number each has: the names of one number,
// or of a range of numbers, in the group's order; names without a number
// left out.
TEST(PreparedNameTest, NameOrdersGiveTheNamesOfANumberOrRangeInTheGroupsOrder) {
  CNameOrder order;
  order.Build({3, -1, 0, 3, 2, 0});
  using Indexes = std::vector<std::uint32_t>;
  struct Case {
    int first;
    int last;
    Indexes names;
  };
  const Case cases[] = {
      {0, 0, {2, 5}},          {3, 3, {0, 3}},          {1, 1, {}},     {0, 2, {2, 5, 4}},
      {-5, 100, {2, 5, 4, 0, 3}}, {4, 4, {}},              {2, 1, {}},     {-1, -1, {}},
      {2, 3, {4, 0, 3}},
  };
  for (const Case& c : cases) {
    const std::span<const std::uint32_t> found = order.Of(c.first, c.last);
    EXPECT_EQ(Indexes(found.begin(), found.end()), c.names) << c.first << ".." << c.last;
  }
  CNameOrder none;
  none.Build({});
  EXPECT_TRUE(none.Of(0, 10).empty());
  none.Build({-1, -2});
  EXPECT_TRUE(none.Of(-2, 10).empty());
}

// Inputs with words the table writes in a standard form of other length
// have two joined variants; a sift reaches the names of other word counts
// that only the second variant brings in reach, and marks every name as
// its own quick test.
TEST(PreparedNameTest, AGroupSiftReachesNamesThroughEveryJoinedVariant) {
  sampletable::LoadSample(PreparedNameDictionary());
  CTokenListProcessor processor;
  CCandidateNameCache cache;
  CPreparedGroup group;
  const char* const parts[] = {"NORTH", "PARK", "CENTER", "TULIP", "NORTHPARK", "TULIPCENTER", "PARKCENTER", "N", "CTR"};
  for (const char* a : parts) {
    group.names.push_back(cache.Get(PreparedNameKeys(a)));
    for (const char* b : parts) {
      group.names.push_back(cache.Get(PreparedNameKeys(std::string(a) + " " + b)));
      group.names.push_back(cache.Get(PreparedNameKeys(std::string(a) + " " + b + " GLEN")));
    }
  }
  group.NumberWords();
  const std::vector<std::vector<std::string>> inputs = {
      {"N.", "P.A.R.K."}, {"T.U.L.I.P.", "CTR"}, {"N.", "Park", "C.T.R."}, {"C.T.R."},
      {"Tulip", "Center"}, {"P.A.R.K.", "CTR"}, {"N", "PARK"}};
  const CNameCompareOptions options = CNameCompareOptions::ForStreet(0);
  int twoVariants = 0;
  int beyondTheFirst = 0;
  for (const std::vector<std::string>& words : inputs) {
    const CAvailableTokenList input = WordsOfSeveralForms(words, std::vector<bool>(words.size(), true));
    CPreparedInput prepared;
    prepared.Prepare(input);
    if (prepared.variants.size() == 2) ++twoVariants;
    std::vector<std::uint8_t> marks;
    processor.SiftGroup(options, group, input, prepared, marks);
    ASSERT_EQ(marks.size(), group.names.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const CPreparedName& name = group.names[i];
      ASSERT_EQ(marks[i] != 0, processor.MayReachKind2(options, name, input, prepared))
          << name.joined << " / " << input.JoinInputTexts(' ');
      const auto length = static_cast<int>(name.joined.size());
      if (marks[i] != 0 && name.tokens.GetCount() != input.GetCount() && name.concatLength != prepared.concatLength &&
          (length < prepared.variantReachFirst[0] || length > prepared.variantReachLast[0])) {
        ++beyondTheFirst;
      }
    }
  }
  EXPECT_GE(twoVariants, 4);
  EXPECT_GT(beyondTheFirst, 0);
}

// Names of other word counts than the input's whose joined text lies within
// the joined comparison's distance of the input's are marked, whatever
// word count they have and however many names of the input's own count
// share their joined lengths: the distance measured in full here, not
// through the sift's bounds.
TEST(PreparedNameTest, ASiftMarksEveryNameOfAnotherWordCountWithinTheJoinedDistance) {
  sampletable::LoadSample(PreparedNameDictionary());
  std::mt19937 random(5151);
  CTokenListProcessor processor;
  CCandidateNameCache cache;
  const std::span<const char* const> words(kPreparedNameWords, std::size(kPreparedNameWords) - 1);
  CPreparedGroup group;
  for (const char* a : words) {
    group.names.push_back(cache.Get(PreparedNameKeys(a)));
    for (const char* b : words) {
      group.names.push_back(cache.Get(PreparedNameKeys(std::string(a) + " " + b)));
      group.names.push_back(
          cache.Get(PreparedNameKeys(std::string(a) + " " + b + " " + words[random() % words.size()])));
    }
  }
  group.NumberWords();
  const CNameCompareOptions options = CNameCompareOptions::ForStreet(0);
  AddressMatching::DataTypes::CEditDistance distance;
  int fewerWords = 0;
  int moreWords = 0;
  for (int round = 0; round < 150; ++round) {
    const CAvailableTokenList input = LookedUpWords(MakeRandomNamePair(random).inputWords);
    CPreparedInput prepared;
    prepared.Prepare(input);
    std::vector<std::uint8_t> marks;
    processor.SiftGroup(options, group, input, prepared, marks);
    ASSERT_EQ(marks.size(), group.names.size());
    const std::string joined = input.JoinInputTexts(' ');
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const CPreparedName& name = group.names[i];
      ASSERT_EQ(marks[i] != 0, processor.MayReachKind2(options, name, input, prepared)) << name.joined << " / " << joined;
      const int words = name.tokens.GetCount();
      if (words == input.GetCount() || name.digitOrFinalLetter || prepared.digitOrFinalLetter) continue;
      if (distance.Compute(joined, name.joined, true).Percentage() >= 40) continue;
      EXPECT_NE(marks[i], 0) << name.joined << " / " << joined;
      (words < input.GetCount() ? fewerWords : moreWords) += 1;
    }
  }
  EXPECT_GT(fewerWords, 20);
  EXPECT_GT(moreWords, 20);
}

// A name of another word count whose texts run together as the input's is
// marked wherever its words part, also where a digit or a last letter keeps
// the joined comparison out; a name of the same summed length written
// otherwise is not.
TEST(PreparedNameTest, ASiftMarksTheNamesWhoseTextsRunTogetherAsTheInputs) {
  static const testkit::AddressCas cas = [] {
    testkit::AddressCas c = PreparedNameDictionary();
    for (const char* word : {"OLD12", "OLD21", "OL", "D", "D12", "TULIPB", "TULIPA", "MCDONAL", "MCDONALD12", "21", "TULI",
                             "PB"}) {
      c.strings.words.push_back(word);
    }
    return c;
  }();
  sampletable::LoadSample(cas);
  CTokenListProcessor processor;
  CCandidateNameCache cache;
  struct Case {
    std::vector<std::string> input;
    const char* name;
    bool marked;
  };
  const Case cases[] = {
      {{"OLD", "12"}, "OLD12", true},         {{"OLD12"}, "OLD 12", true},
      {{"OLD", "12"}, "OLD21", false},        {{"OLD", "12"}, "OL D 12", true},
      {{"TULIP", "B"}, "TULIPB", true},       {{"TULIP", "B"}, "TULIPA", false},
      {{"MC", "DONALD", "12"}, "MCDONALD 12", true}, {{"MC", "DONALD", "12"}, "MCDONALD12", true},
      {{"MCDONALD", "12"}, "MC DONALD 12", true},    {{"MCDONALD", "12"}, "MC DONALD 21", false},
  };
  const CNameCompareOptions options = CNameCompareOptions::ForStreet(0);
  for (const Case& c : cases) {
    CPreparedGroup group;
    // Names of the input's summed length around the one the row asks of.
    for (const char* other : {"OLD 21", "MCDONAL D12", c.name, "TULI PB"}) {
      group.names.push_back(cache.Get(PreparedNameKeys(other)));
    }
    group.NumberWords();
    const CAvailableTokenList input = LookedUpWords(c.input);
    CPreparedInput prepared;
    prepared.Prepare(input);
    std::vector<std::uint8_t> marks;
    processor.SiftGroup(options, group, input, prepared, marks);
    ASSERT_EQ(marks.size(), group.names.size());
    EXPECT_EQ(marks[2] != 0, c.marked) << c.name << " / " << input.JoinInputTexts(' ');
    for (std::size_t i = 0; i < marks.size(); ++i) {
      EXPECT_EQ(marks[i] != 0, processor.MayReachKind2(options, group.names[i], input, prepared))
          << group.names[i].joined << " / " << input.JoinInputTexts(' ');
    }
  }
}

// Word pairs of one first letter and close lengths (table words, misspelt
// words outside the table, in both code modes) through the word comparison:
// the code distance is that of the codes the shared cache gives, although
// the comparison takes them from the codes its thread met last.
TEST(PreparedNameTest, WordComparisonsCodeAsTheSharedCache) {
  sampletable::LoadSample(PreparedNameDictionary());
  std::mt19937 random(314);
  CTokenListProcessor processor;
  AddressMatching::DataTypes::CEditDistance distance;
  const CNameCompareOptions optionSets[] = {CNameCompareOptions::ForStreet(0),
                                            CNameCompareOptions::ForStreetKeyList(0)};
  int compared = 0;
  for (int round = 0; round < 16000; ++round) {
    const std::string a = PerturbedInputWord(kPreparedNameWords[random() % (std::size(kPreparedNameWords) - 3)], random);
    const std::string b = PerturbedInputWord(kPreparedNameWords[random() % (std::size(kPreparedNameWords) - 3)], random);
    if (a.empty() || b.empty() || a[0] != b[0] || a == b || a.size() < 2 || b.size() < 2) continue;
    const std::size_t longer = std::max(a.size(), b.size());
    if (2 * (longer - std::min(a.size(), b.size())) > longer) continue;
    const CParseToken input(a);
    const CParseToken candidate(b);
    if (sampletable::Table().TokensSemanticallyEqual(input, candidate)) continue;
    for (const CNameCompareOptions& options : optionSets) {
      if (options.abbreviationAlignment != 0 && WordSimilarityScoreAbove70(a, b)) continue;
      CStreetMatchScore total;
      CStreetMatchScore word;
      processor.CompareTokens(options, false, candidate, input, 1, 1, total, word);
      const std::string inputCode = processor.GetTokenCode(input, options.codeMode);
      const std::string candidateCode = processor.GetTokenCode(candidate, options.codeMode);
      EXPECT_EQ(word.codeDistance.firstLength, static_cast<int>(inputCode.size())) << a << "/" << b;
      EXPECT_EQ(word.codeDistance.secondLength, static_cast<int>(candidateCode.size())) << a << "/" << b;
      EXPECT_EQ(word.codeDistance.distance, distance.GetDistance(inputCode, candidateCode, false))
          << a << "/" << b << " mode " << options.codeMode;
      ++compared;
    }
  }
  EXPECT_GT(compared, 1000);
}

// The quick test before the comparison: under every option set, a pair it
// rules out never scores kind 2 or above (random pairs as above, and pairs
// of unrelated words); it rules out many, and the worked rows as stated.
TEST(PreparedNameTest, NamesRuledOutBeforeTheComparisonNeverReachKindTwo) {
  sampletable::LoadSample(PreparedNameDictionary());
  std::mt19937 random(1414);
  CTokenListProcessor processor;
  CCandidateNameCache cache;
  const CNameCompareOptions optionSets[] = {CNameCompareOptions::ForStreet(0), CNameCompareOptions::ForStreet(2),
                                            CNameCompareOptions::ForStreetKeyList(0), CNameCompareOptions::ForCity()};
  int ruledOut = 0;
  int reached = 0;
  for (int round = 0; round < 6000; ++round) {
    RandomNamePair pair = MakeRandomNamePair(random);
    if (round % 2 == 1) {
      for (std::string& word : pair.inputWords) {
        word = PerturbedInputWord(kPreparedNameWords[random() % (std::size(kPreparedNameWords) - 1)], random);
      }
    }
    const CAvailableTokenList input = LookedUpWords(pair.inputWords);
    const CPreparedName& prepared = cache.Get(PreparedNameKeys(pair.candidateText));
    for (const CNameCompareOptions& options : optionSets) {
      std::vector<std::string> texts;
      std::vector<std::string> codes;
      CStreetMatchScore score;
      processor.CompareNamesExtended(options, prepared, input, texts, codes, score);
      const bool mayReach = processor.MayReachKind2(options, prepared, input);
      if (score.kind >= 2) {
        ++reached;
        ASSERT_TRUE(mayReach) << pair.candidateText << " / " << input.JoinInputTexts(' ') << " kind " << score.kind
                              << " options " << options.codeMode << ',' << options.strict << ','
                              << options.compareType;
      }
      if (!mayReach) ++ruledOut;
    }
  }
  EXPECT_GT(reached, 2000) << reached;
  EXPECT_GT(ruledOut, 4000) << ruledOut;

  struct Case {
    const char* candidate;
    std::vector<std::string> input;
    bool mayReach;
  };
  const Case cases[] = {
      {"TULIP VALLEY", {"TULIP", "VALEY"}, true},
      {"TULIP", {"TULIPS"}, true},                 // a plural
      {"MEADOW", {"MEDOW"}, true},
      {"THISTLE", {"THSTL"}, true},                // letters left out
      {"MEADOW", {"MAIN"}, false},
      {"TULIP VALLEY", {"TULIP", "NORTH"}, false}, // one word far off outweighs the equal one
      {"TULIP VALLEY", {"TULIP", "GROVE"}, false},  // 4 of 10 letters apart by counts, 6 by the distance
      {"MIFIFUBABIR", {"MUTIBARAMEM"}, false},      // letters alike, far apart in order
      {"GARNET", {"GROVE"}, false},                // one first letter, few letters shared
      {"THISTLE", {"HILLS"}, false},               // letters shared, but too few of each
      {"PARK B", {"PARK", "12"}, false},           // the last words differ
      {"IVORY", {"IVORY", "HOLLOW"}, false},       // counts differ, joined texts too far apart in length
      {"IVORY HOLLOW", {"EVORY", "HOLLOW"}, false}, // a word that begins with another vowel is a mismatch
      {"GARNET GROVE", {"RT", "GROVE"}, false},    // too short to be anything but an abbreviation, and not one
      {"GARNET GROVE", {"GT", "GROVE"}, true},     // an abbreviation may still be one
      {"MCDONALD", {"MCD"}, true},               // far the shorter, perhaps an abbreviation
      {"NORTH PARK", {"N", "PARK"}, true},         // words the table reads alike
      {"CENTER", {"CTR"}, true},
      {"TULIP CENTER", {"TULIP", "CNTR"}, true},
      {"TULIP VALLEY", {"TULIP"}, true},           // one word more, the others equal
      {"NORTH PARK", {"NORTHPARK"}, true},         // written alike run together
      {"GARNET GROVE MEADOW", {"IVORY"}, false},   // other counts, joined texts far apart in length
      {"MEADOW GROVE", {"MEADOW", "GROVE", "IVORY", "GLEN"}, false},  // and far apart in letters
  };
  for (const Case& c : cases) {
    const CNameCompareOptions options = CNameCompareOptions::ForStreet(0);
    const CAvailableTokenList input = LookedUpWords(c.input);
    EXPECT_EQ(processor.MayReachKind2(options, cache.Get(PreparedNameKeys(c.candidate)), input), c.mayReach)
        << c.candidate << " / " << input.JoinInputTexts(' ');
    std::vector<std::string> texts;
    std::vector<std::string> codes;
    CStreetMatchScore score;
    processor.CompareNamesExtended(options, cache.Get(PreparedNameKeys(c.candidate)), input, texts, codes, score);
    if (!c.mayReach) {
      EXPECT_LT(score.kind, 2) << c.candidate;
    }
  }
}

// Names of another word count than the input, written as the input with
// letters added or left out, or with its letters in another order: the
// quick test and a group's sift let a name through exactly where the joined
// comparison counts it (lengths in reach, and the distance below its
// percentage limit), at either side of the limit, however alike the letter
// counts.
TEST(PreparedNameTest, NamesOfOtherCountsPassExactlyWhereTheJoinedComparisonCountsThem) {
  sampletable::LoadSample(PreparedNameDictionary());
  CTokenListProcessor processor;
  AddressMatching::DataTypes::CEditDistance distance;
  const std::string letters = "BCDFGHJKLMNPQRSTVWXZ" "ZXWVTSRQPNMLKJHGFDCB" "CFHKMPRTWZBDGJLNQSVX" "XVSQNLJGDBZWTRPMKHFC";
  const CNameCompareOptions options = CNameCompareOptions::ForStreet(0);
  int passed = 0;
  int ruledOut = 0;
  for (std::size_t length = 4; length <= 40; ++length) {
    const std::string word = letters.substr(0, length);
    // Longer names: letters put before the input's word as a word of their
    // own. Shorter ones: the input's two halves run together, the end cut.
    struct Pair {
      std::vector<std::string> input;
      std::vector<std::string> candidate;
    };
    std::vector<Pair> pairs;
    for (std::size_t added = 2; added <= length; ++added) {
      pairs.push_back({{word}, {letters.substr(length, added), word}});
      ASSERT_NE(pairs.back().candidate[0], word);
    }
    const std::string first = word.substr(0, length / 2);
    const std::string second = word.substr(length / 2);
    for (std::size_t cut = 0; cut + 2 <= second.size(); ++cut) {
      pairs.push_back({{first, second}, {first + second.substr(0, second.size() - cut)}});
    }
    // The same letters and a blank more, the end of the word turned round.
    for (std::size_t turned = 2; turned + 2 <= length; turned += 2) {
      const std::string end = word.substr(length - turned);
      const std::string rest = word.substr(1, length - 1 - turned) + std::string(end.rbegin(), end.rend());
      pairs.push_back({{word}, {word.substr(0, 1), rest}});
    }
    CPreparedGroup group;
    std::vector<std::string> joined;
    for (const Pair& pair : pairs) {
      CPreparedName name;
      name.tokens = LookedUpWords(pair.candidate);
      name.Prepare();
      group.names.push_back(name);
    }
    group.NumberWords();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const CAvailableTokenList input = LookedUpWords(pairs[i].input);
      CPreparedInput prepared;
      prepared.Prepare(input);
      const std::string inputText = input.JoinInputTexts(' ');
      const std::string& candidateText = group.names[i].joined;
      const AddressMatching::DataTypes::EditDistanceResult joinedDistance{
          static_cast<int>(inputText.size()), static_cast<int>(candidateText.size()),
          distance.GetDistance(inputText, candidateText, true)};
      const bool counted = CTokenListProcessor::JoinedLengthsInReach(joinedDistance.firstLength,
                                                                     joinedDistance.secondLength) &&
                           joinedDistance.Percentage() < 40;
      EXPECT_EQ(processor.MayReachKind2(options, group.names[i], input, prepared), counted)
          << candidateText << " / " << inputText;
      std::vector<std::uint8_t> marks;
      processor.SiftGroup(options, group, input, prepared, marks);
      ASSERT_EQ(marks.size(), group.names.size());
      EXPECT_EQ(marks[i] != 0, counted) << candidateText << " / " << inputText << " sifted";
      (counted ? passed : ruledOut) += 1;
    }
  }
  EXPECT_GT(passed, 300);
  EXPECT_GT(ruledOut, 300);
}

// The joined lengths counted against a text: a run without gaps, exactly
// the lengths in reach whose difference is within the limit of the joined
// comparison's percentage; for usual lengths and past the ones found
// once.
TEST(PreparedNameTest, JoinedLengthsCountedAreOneRunOfTheLengthsTheComparisonMayCount) {
  std::vector<int> lengths;
  for (int length = 0; length <= 120; ++length) lengths.push_back(length);
  for (int length = 250; length <= 262; ++length) lengths.push_back(length);
  for (const int length : lengths) {
    const auto [first, last] = CTokenListProcessor::JoinedLengthsCounted(length);
    for (int other = 0; other <= 3 * length + 3; ++other) {
      const AddressMatching::DataTypes::EditDistanceResult closest{length, other, std::abs(length - other)};
      const bool mayCount = CTokenListProcessor::JoinedLengthsInReach(length, other) && closest.Percentage() < 40;
      EXPECT_EQ(first <= other && other <= last, mayCount) << length << " / " << other;
    }
  }
}

}  // namespace
