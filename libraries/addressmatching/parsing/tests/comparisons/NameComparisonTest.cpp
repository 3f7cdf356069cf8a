// The street and city name comparison of the token-list processor, over the
// sample dictionary with a few more words (MC, DONALD, MCDONALD, OLD,
// SHELBYVILLE). Candidates come from key lists as the data files give them;
// input names are looked-up tokens of the words as the parser reads them.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SampleTable.h"
#include "datafiles/CityStateFile.h"
#include "datafiles/LastLineInfo.h"
#include "parsing/LastLineParts.h"
#include "parsing/NameComparison.h"
#include "parsing/TokenListProcessor.h"
#include "testing/sample_dictionary.h"

namespace {

namespace DF = AddressMatching::DataFiles;
using namespace AddressMatching::Parsing;
using sampletable::LoadSample;

// Built on the first call and then shared, so the tests that load the sample all work with the
// same word list. The extra words are appended after the sample's own.
const testkit::AddressCas& Dictionary() {
  static const testkit::AddressCas cas = [] {
    testkit::AddressCas c = testkit::SampleAddressCas();
    for (const char* word : {"MC", "DONALD", "MCDONALD", "OLD", "SHELBYVILLE"}) c.strings.words.push_back(word);
    return c;
  }();
  return cas;
}

// Splits on runs of white space, so the number of words is the number a key list or token list of
// the same text should have. Empty text gives no words.
std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Looked-up tokens of the words.
CAvailableTokenList Input(const std::string& text) {
  // The tokens are built from the words one by one, so the order of the list is the order of the
  // text. A test that needs the words to be known must load the sample before it calls this.
  const std::vector<std::string> words = SplitWords(text);
  CAvailableTokenList list;
  list.Reserve(static_cast<int>(words.size()));
  for (const std::string& w : words) list.Append(std::make_shared<CParseToken>(w));
  return list;
}

// A token of a word the dictionary does not know.
std::shared_ptr<CParseToken> Unknown(const std::string& word) {
  // The text is set on an empty token instead of being passed to the constructor, which is what
  // keeps the word from being looked up.
  auto token = std::make_shared<CParseToken>();
  token->SetText(word);
  return token;
}

// For names that mix looked-up and unknown tokens, which Input cannot build. The list shares the
// given tokens.
CAvailableTokenList ListOf(std::initializer_list<std::shared_ptr<CParseToken>> tokens) {
  CAvailableTokenList list;
  list.Reserve(static_cast<int>(tokens.size()));
  for (const auto& t : tokens) list.Append(t);
  return list;
}

// The count check catches a word that gets no key: the candidate would then be shorter than the
// test says, and the comparison would measure something else. It has to be an EXPECT, because
// ASSERT cannot be used in a function that returns a value.
DF::CNormStringKeyList Keys(const std::string& text) {
  const DF::CNormStringKeyList keys = TextToKeyList(text);
  EXPECT_EQ(keys.GetCount(), static_cast<int>(SplitWords(text).size())) << text;
  return keys;
}

// The candidate's tokens from its key list.
CAvailableTokenList Candidate(const std::string& text) {
  CAvailableTokenList list;
  // An empty predicate keeps all the tokens.
  CTokenListProcessor::KeyListToTokens(Keys(text), list, TokenPredicate());
  return list;
}

// A score that no comparison produces, to see whether one was touched.
AddressMatching::DataTypes::CStreetMatchScore Marker() {
  // The three values differ from what the comparisons in these tests produce, so finding them
  // again afterwards shows that the score was left alone, while zeros show that it was reset.
  AddressMatching::DataTypes::CStreetMatchScore s;
  s.kind = 1;
  s.wordCount = 7;
  s.compareType = 9;
  return s;
}

// The lengths are checked with the distance because a mismatch is recorded through them: its
// distance is the longer of the two lengths, and a wrong length would go unnoticed if just the
// distance were read.
void ExpectDistance(const AddressMatching::DataTypes::EditDistanceResult& d, int first, int second, int distance, const std::string& what) {
  EXPECT_EQ(d.firstLength, first) << what;
  EXPECT_EQ(d.secondLength, second) << what;
  EXPECT_EQ(d.distance, distance) << what;
}

enum class Set { Street, KeyList, City };

// The city options take no compare type, so the argument is ignored for Set::City. That case
// shares the default branch, which gives the function a result on all paths.
CNameCompareOptions OptionsOf(Set set, int compareType) {
  switch (set) {
    case Set::Street: return CNameCompareOptions::ForStreet(compareType);
    case Set::KeyList: return CNameCompareOptions::ForStreetKeyList(compareType);
    case Set::City:
    default: return CNameCompareOptions::ForCity();
  }
}

// The compare types 2 and 1 differ from each other and from the city's fixed 0, so the compareType
// row shows that each factory stores its own argument.
TEST(NameComparisonTest, OptionSets) {
  const CNameCompareOptions k = CNameCompareOptions::ForStreetKeyList(2);
  const CNameCompareOptions s = CNameCompareOptions::ForStreet(1);
  const CNameCompareOptions c = CNameCompareOptions::ForCity();
  // A row holds the expected value of one option for the three sets, then the actual values in the
  // same order: key list, street, city. The actual values are read when the table is built.
  struct Row {
    const char* field;
    int keyList, street, city;
    int k, s, c;
  };
  const Row rows[] = {
      {"shortWordLength", 3, 3, 3, k.shortWordLength, s.shortWordLength, c.shortWordLength},
      {"wordPercentLimit", 50, 50, 50, k.wordPercentLimit, s.wordPercentLimit, c.wordPercentLimit},
      {"codeMode", 0, 1, 1, k.codeMode, s.codeMode, c.codeMode},
      {"lastWordCheck", 0, 1, 0, k.lastWordCheck, s.lastWordCheck, c.lastWordCheck},
      {"wordChecks", 0, 1, 0, k.wordChecks, s.wordChecks, c.wordChecks},
      {"numberNormalization", 1, 0, 0, k.numberNormalization, s.numberNormalization, c.numberNormalization},
      {"kindThreshold", 1, 2, 1, k.kindThreshold, s.kindThreshold, c.kindThreshold},
      {"abbreviationAlignment", 1, 0, 0, k.abbreviationAlignment, s.abbreviationAlignment, c.abbreviationAlignment},
      {"shortWordAlignment", 1, 0, 0, k.shortWordAlignment, s.shortWordAlignment, c.shortWordAlignment},
      {"compareType", 2, 1, 0, k.compareType, s.compareType, c.compareType},
      {"strict", 1, 0, 2, k.strict, s.strict, c.strict},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.k, r.keyList) << r.field;
    EXPECT_EQ(r.s, r.street) << r.field;
    EXPECT_EQ(r.c, r.city) << r.field;
  }
}

TEST(NameComparisonTest, SmallTests) {
  // The sample has to be loaded before the first CParseToken is built from a word, because the
  // checks below depend on how the words are looked up.
  LoadSample(Dictionary());
  // IsPluralPair: exactly one of the two ends in S.
  EXPECT_TRUE(CTokenListProcessor::IsPluralPair("HILL", "HILLS"));
  EXPECT_TRUE(CTokenListProcessor::IsPluralPair("OAKS", "OAK"));
  EXPECT_FALSE(CTokenListProcessor::IsPluralPair("HILLS", "MILLS"));
  EXPECT_FALSE(CTokenListProcessor::IsPluralPair("HILL", "HALL"));
  // The stems are not compared, and an empty word counts as one that does not end in S.
  EXPECT_TRUE(CTokenListProcessor::IsPluralPair("S", ""));

  // A word of digits or a single letter qualifies; a mix such as 12A does not, and neither does an
  // empty token.
  EXPECT_TRUE(CTokenListProcessor::IsNumberOrLetter(CParseToken("12")));
  EXPECT_TRUE(CTokenListProcessor::IsNumberOrLetter(CParseToken("B")));
  EXPECT_FALSE(CTokenListProcessor::IsNumberOrLetter(CParseToken("12A")));
  EXPECT_FALSE(CTokenListProcessor::IsNumberOrLetter(*Unknown("")));
  // The digit zero is taken for the letter O, but just as a single character: 00 is a number.
  EXPECT_TRUE(CTokenListProcessor::IsLetterO(CParseToken("O")));
  EXPECT_TRUE(CTokenListProcessor::IsLetterO(CParseToken("0")));
  EXPECT_FALSE(CTokenListProcessor::IsLetterO(CParseToken("00")));

  // A digit in 2ND is enough, while a one-letter word counts at the end of the name and not at its
  // start. An empty list has neither.
  EXPECT_TRUE(CTokenListProcessor::HasDigitOrFinalLetter(Input("MAIN 2ND")));
  EXPECT_TRUE(CTokenListProcessor::HasDigitOrFinalLetter(Input("AVENUE B")));
  EXPECT_FALSE(CTokenListProcessor::HasDigitOrFinalLetter(Input("B AVENUE")));
  EXPECT_FALSE(CTokenListProcessor::HasDigitOrFinalLetter(CAvailableTokenList()));

  struct Usable {
    const char* name;
    int compareType;
    bool usable;
  };
  // Compare type 0 needs three words and type 2 is content with two, so PINE RD is usable with 2
  // and not with 0, and MAIN is too short even for 2. GENERAL DELIVERY is refused although it has
  // two words, and OLD PINE RD although it has three.
  const Usable usable[] = {
      {"MAIN", 2, false},         {"PINE RD", 0, false},          {"PINE RD", 2, true},
      {"GENERAL DELIVERY", 2, false}, {"OLD PINE RD", 0, false}, {"PINE HILL RD", 0, true},
  };
  for (const Usable& u : usable) {
    CNameCompareOptions o = CNameCompareOptions::ForStreet(u.compareType);
    EXPECT_EQ(CTokenListProcessor::IsNameUsable(o, Input(u.name)), u.usable) << u.name << " " << u.compareType;
  }
}

// This test needs no table, as the rule works on the two texts alone. A pair that it rules out
// gets the longer length as its distance: 12N against 12S counts 3 edits in WordPairs, not 1.
TEST(NameComparisonTest, IncomparableWords) {
  struct Case {
    const char* a;
    const char* b;
    bool shortWord;
    bool incomparable;
  };
  const Case cases[] = {
      {"12N", "12S", false, true},      // compass letters at the end
      {"12", "12N", false, true},
      {"12", "13", false, true},        // other leading numbers
      {"12", "12A", false, false},
      {"007", "7", false, false},       // the same leading number
      {"1ST", "FIRST", false, true},    // one does not begin with a digit
      {"12", "12", false, false},
      {"MAIN", "MAIN", true, false},
      {"A", "MAIN", true, true},        // short words under the short-word rule
      {"MAIN", "", true, true},
      {"A", "MAIN", false, false},
  };
  for (const Case& c : cases) {
    // The third argument turns on the short-word rule. It changes the result for A against MAIN,
    // but not for equal words such as MAIN and MAIN.
    EXPECT_EQ(CTokenListProcessor::AreWordsIncomparable(c.a, c.b, c.shortWord), c.incomparable)
        << c.a << " / " << c.b << " " << c.shortWord;
  }
}

// The token is rewritten in place: text, key and class have to change together, or a later
// comparison by key or class would still see the old word. The result tells whether the word began
// with a number.
TEST(NameComparisonTest, NumberTokensBecomeTheirLeadingNumber) {
  LoadSample(Dictionary());
  CParseToken token("007");
  EXPECT_TRUE(CTokenListProcessor::NormalizeNumberToken(token));
  EXPECT_EQ(token.GetText(), "7");
  // The key of a number is the number itself, so leading zeros are gone from it as well as from
  // the text.
  EXPECT_EQ(token.GetKey().GetId(), 7);
  token = CParseToken("12TH");
  EXPECT_TRUE(token.HasClassBit(WordClass::Ordinal));
  EXPECT_TRUE(CTokenListProcessor::NormalizeNumberToken(token));
  EXPECT_EQ(token.GetText(), "12");
  // The class has to go with the suffix: 12 is a plain number, and a leftover ordinal bit would
  // contradict its text.
  EXPECT_FALSE(token.HasClassBit(WordClass::Ordinal));
  EXPECT_EQ(token.GetKey().GetId(), 12);
  // A number too long for any integer keeps all its digits.
  token = CParseToken("000123456789012345678901X");
  EXPECT_TRUE(CTokenListProcessor::NormalizeNumberToken(token));
  EXPECT_EQ(token.GetText(), "123456789012345678901");
  // An ordinal written as a word has no leading digits, so the call returns false and leaves the
  // token as it was.
  token = CParseToken("FIRST");
  EXPECT_FALSE(CTokenListProcessor::NormalizeNumberToken(token));
  EXPECT_EQ(token.GetText(), "FIRST");
}

TEST(NameComparisonTest, KeyListsBecomeSharedTokens) {
  LoadSample(Dictionary());
  CAvailableTokenList list;
  CTokenListProcessor::KeyListToTokens(Keys("MAIN ST"), list, TokenPredicate());
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetAt(0).GetText(), "MAIN");
  EXPECT_EQ(list.GetAt(1).GetText(), "ST");
  // The list holds the table's own token and not a copy, so a change made to it through the list
  // would also show in the table.
  EXPECT_EQ(list.GetSharedAt(1), sampletable::Table().GetTokenForKey(Keys("ST").GetAt(0)));

  // The list still holds MAIN and ST from the first call. A count of 1 shows that it is replaced
  // and not extended, and that the predicate drops N and MAIN, which are not suffixes.
  CTokenListProcessor::KeyListToTokens(Keys("N MAIN ST"), list,
                                       [](const CParseToken& t) { return t.HasClassBit(WordClass::Suffix); });
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetAt(0).GetText(), "ST");
}

// No sample is loaded here. The list starts with one token, so the count of 0 shows that it is
// emptied even when the key cannot be turned into a token.
TEST(NameComparisonTest, KeyListsGiveNothingWithoutATable) {
  DF::CNormStringKeyList keys;
  keys.AddId(12);
  CAvailableTokenList list = Input("OLD");
  CTokenListProcessor::KeyListToTokens(keys, list, TokenPredicate());
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(NameComparisonTest, WordPairs) {
  // One word pair with its phonetic codes. The codes are given as literals, so the expected values
  // do not depend on how codes are made.
  struct Case {
    const char* input;
    const char* inputCode;
    const char* candidate;
    const char* candidateCode;
    bool shortWord;
    int kind;
    // The arrays hold the length of the input word, the length of the candidate word and the
    // distance: MAINSTREET against MAIN is {10, 4, 10}.
    int text[3];
    int code[3];
    int plural;
    int abbreviated;
  };
  // Kind 0 does not always mean the full distance. Pairs that are ruled out get the longer length,
  // as SPRNG against SPRINGFIELD gets 11, but STRT against STREET with unequal codes keeps its 2
  // real edits and is still kind 0. For an abbreviation the division drops the remainder: 11 / 4
  // is 2.
  const Case cases[] = {
      // Abbreviations: both distances {L, L, L / 4}.
      {"MTN", "MTN", "MOUNTAIN", "MNTN", false, 2, {8, 8, 2}, {8, 8, 2}, 0, 1},
      {"SPFD", "SPFT", "SPRINGFIELD", "SPRNKFLT", false, 2, {11, 11, 2}, {11, 11, 2}, 0, 1},
      // Too different in length and no abbreviation: mismatch.
      {"MAINSTREET", "MNSTRT", "MAIN", "MN", false, 0, {10, 4, 10}, {6, 2, 6}, 0, 0},
      {"SPRNG", "SPRNK", "SPRINGFIELD", "SPRNKFLT", false, 0, {5, 11, 11}, {5, 8, 8}, 0, 0},
      // A word that begins with a vowel keeps its first letter.
      {"ELM", "ALM", "HELM", "HLM", false, 0, {3, 4, 4}, {3, 3, 3}, 0, 0},
      {"ALY", "AL", "ELY", "AL", false, 0, {3, 3, 3}, {2, 2, 2}, 0, 0},
      // Plural pairs one edit apart.
      {"HILL", "HL", "HILLS", "HLS", false, 3, {4, 5, 1}, {2, 3, 1}, 1, 0},
      // Four-letter words: two edits count with equal codes only.
      {"STRT", "STRT", "STREET", "STRT", false, 2, {4, 6, 2}, {4, 4, 0}, 0, 0},
      {"STRT", "STRT", "STREET", "STRTT", false, 0, {4, 6, 2}, {4, 5, 1}, 0, 0},
      {"MAIN", "MN", "MAIM", "MM", false, 2, {4, 4, 1}, {2, 2, 1}, 0, 0},
      // Adjacent letters swapped: one edit.
      {"SPRINGFEILD", "SPRNKFLT", "SPRINGFIELD", "SPRNKFLT", false, 3, {11, 11, 1}, {8, 8, 0}, 0, 0},
      // Incomparable words.
      {"12N", "12N", "12S", "12S", false, 0, {3, 3, 3}, {3, 3, 3}, 0, 0},
      {"B", "P", "BE", "P", true, 0, {1, 2, 2}, {1, 1, 1}, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh score for each pair, so that nothing in the checked fields can come from the row
    // before.
    AddressMatching::DataTypes::CStreetMatchScore word;
    CTokenListProcessor::CompareWords(c.shortWord, c.input, c.inputCode, c.candidate, c.candidateCode, word);
    const std::string what = std::string(c.input) + " / " + c.candidate;
    EXPECT_EQ(word.kind, c.kind) << what;
    ExpectDistance(word.textDistance, c.text[0], c.text[1], c.text[2], what + " text");
    ExpectDistance(word.codeDistance, c.code[0], c.code[1], c.code[2], what + " code");
    EXPECT_EQ(word.pluralWords, c.plural) << what;
    EXPECT_EQ(word.abbreviatedWords, c.abbreviated) << what;
    // A pair counts as one word even when it is a mismatch.
    EXPECT_EQ(word.wordCount, 1) << what;
  }
}

// A word pair compared again under another short-word rule or code mode
// scores as that comparison does on its own: the rows give the same scores
// in either order, and the two rows of a pair score differently.
TEST(NameComparisonTest, WordPairsMetAgainScoreAsTheirOwnComparison) {
  LoadSample(Dictionary());
  // One processor serves all the rows, so whatever it keeps of a word pair from one comparison is
  // there when the same pair comes back under other options. A processor for each row would make
  // this test pass without checking that.
  CTokenListProcessor processor;
  struct Row {
    const char* what;
    CNameCompareOptions options;
    bool shortWord;
    std::shared_ptr<CParseToken> candidate;
    std::shared_ptr<CParseToken> input;
  };
  // The rows go in pairs with the same two words and one changed setting: the short-word rule in
  // the first pair, the option set and so the code mode in the second. The loop further down steps
  // by two and relies on this layout.
  const Row rows[] = {
      {"B / BE short", CNameCompareOptions::ForStreet(0), true, Unknown("BE"), Unknown("B")},
      {"B / BE", CNameCompareOptions::ForStreet(0), false, Unknown("BE"), Unknown("B")},
      // Code mode 1 codes every vowel, mode 0 a leading one only.
      {"MAPEL / MAPL", CNameCompareOptions::ForStreet(0), false, Unknown("MAPL"), Unknown("MAPEL")},
      {"MAPEL / MAPL key list", CNameCompareOptions::ForStreetKeyList(0), false, Unknown("MAPL"), Unknown("MAPEL")},
  };
  using Score = AddressMatching::DataTypes::CStreetMatchScore;
  // The total starts empty and the word score starts as the marker, so a field that the comparison
  // forgets to fill would keep a value that stands out.
  const auto compare = [&](const Row& row, Score& total, Score& word) {
    total = Score();
    word = Marker();
    processor.CompareTokenTexts(row.options, row.shortWord, *row.candidate, *row.input, false, total, word);
  };
  // Compares the fields that depend on the word pair and the options: kind, distances, counts,
  // letter order and strict.
  const auto same = [](const Score& a, const Score& b) {
    return a.kind == b.kind && a.textDistance.distance == b.textDistance.distance &&
           a.textDistance.firstLength == b.textDistance.firstLength &&
           a.codeDistance.distance == b.codeDistance.distance &&
           a.codeDistance.firstLength == b.codeDistance.firstLength &&
           a.codeDistance.secondLength == b.codeDistance.secondLength && a.pluralWords == b.pluralWords &&
           a.abbreviatedWords == b.abbreviatedWords && a.letterOrderAverage == b.letterOrderAverage &&
           a.letterOrderWeight == b.letterOrderWeight && a.strict == b.strict;
  };
  constexpr std::size_t kRows = std::size(rows);
  Score forwardTotal[kRows];
  Score forwardWord[kRows];
  // The first pass stores the scores in row order; in it, the second row of each pair meets words
  // that have just been compared under the other setting.
  for (std::size_t i = 0; i < kRows; ++i) compare(rows[i], forwardTotal[i], forwardWord[i]);
  // The second pass runs backwards, so now the first row of each pair comes after the second. The
  // test of i comes before the decrement: the body sees 3, 2, 1, 0, and the unsigned index is not
  // used after it wraps.
  for (std::size_t i = kRows; i-- > 0;) {
    Score total;
    Score word;
    compare(rows[i], total, word);
    EXPECT_TRUE(same(total, forwardTotal[i])) << rows[i].what;
    EXPECT_TRUE(same(word, forwardWord[i])) << rows[i].what;
  }
  // Without this check the passes could agree simply because the setting had no effect. With i at
  // 0 and 2, row i + 1 is the other half of the pair.
  for (std::size_t i = 0; i < kRows; i += 2) EXPECT_FALSE(same(forwardWord[i], forwardWord[i + 1])) << rows[i].what;
  EXPECT_EQ(forwardWord[0].textDistance.distance, 2);  // B and BE are incomparable under the short-word rule
  EXPECT_EQ(forwardWord[1].textDistance.distance, 1);
  EXPECT_EQ(forwardWord[2].codeDistance.distance, 1);  // MAPAL / MAPL
  EXPECT_EQ(forwardWord[3].codeDistance.distance, 0);  // MPL / MPL
}

TEST(NameComparisonTest, AlignedAndAliasTokens) {
  LoadSample(Dictionary());
  CTokenListProcessor processor;
  const CAvailableTokenList mountain = Candidate("MOUNTAIN");

  // Without letter-order alignment MTN (a word the table does not know) is
  // an abbreviation of MOUNTAIN.
  AddressMatching::DataTypes::CStreetMatchScore total;
  AddressMatching::DataTypes::CStreetMatchScore word;
  // The two numbers after the tokens are the word counts of the names. The candidate comes before
  // the input here, while the distance gives the input first.
  processor.CompareTokens(CNameCompareOptions::ForStreet(0), false, mountain.GetAt(0), *Unknown("MTN"), 1, 1, total,
                          word);
  EXPECT_EQ(word.kind, 2);
  ExpectDistance(word.textDistance, 8, 8, 2, "MTN");
  EXPECT_EQ(word.abbreviatedWords, 1);
  // The weight is 3, the length of MTN and not of MOUNTAIN, so a short word moves the average of a
  // whole name less than a long one.
  EXPECT_EQ(total.letterOrderAverage, 83);
  EXPECT_EQ(total.letterOrderWeight, 3);

  // With it, the similarity of 83 makes MTN the candidate's word.
  total = AddressMatching::DataTypes::CStreetMatchScore();
  // The total is emptied first because its average is read again below. The key-list options have
  // abbreviationAlignment on, which is the setting that makes the difference to the call above.
  processor.CompareTokens(CNameCompareOptions::ForStreetKeyList(0), false, mountain.GetAt(0), *Unknown("MTN"), 1, 1,
                          total, word);
  EXPECT_EQ(word.kind, 4);
  // The input takes over the candidate's length, so both sides are 8 and nothing is left to edit.
  // The word still counts as abbreviated, which lets a caller tell it from an exact match.
  ExpectDistance(word.textDistance, 8, 8, 0, "MTN aligned");
  EXPECT_EQ(word.codeDistance.distance, 0);
  EXPECT_EQ(word.abbreviatedWords, 1);
  EXPECT_EQ(total.letterOrderAverage, 100);

  // Short words of names of more than one word align; single words do not.
  total = AddressMatching::DataTypes::CStreetMatchScore();
  processor.CompareTokens(CNameCompareOptions::ForStreetKeyList(0), false, CParseToken("NW"), *Unknown("NX"), 2, 2,
                          total, word);
  EXPECT_EQ(word.kind, 4);
  EXPECT_EQ(word.abbreviatedWords, 1);
  // One name with a single word is enough to stop the alignment: with the counts 1 and 2 the same
  // pair is no longer abbreviated. The count falls from 1 to 0 in the same object, so the word
  // score is rewritten by each call.
  processor.CompareTokens(CNameCompareOptions::ForStreetKeyList(0), false, CParseToken("NW"), *Unknown("NX"), 1, 2,
                          total, word);
  EXPECT_EQ(word.abbreviatedWords, 0);

  // An alias entry (CT stands for COURT) is the same word, counted as alias.
  processor.CompareTokens(CNameCompareOptions::ForStreet(0), false, CParseToken("CT"), CParseToken("COURT"), 1, 1,
                          total, word);
  // The distance is 0 because the words are the same, but the lengths stay those of the written
  // texts: 5 for the input COURT and 2 for the candidate CT.
  EXPECT_EQ(word.kind, 4);
  EXPECT_EQ(word.aliasWords, 1);
  ExpectDistance(word.textDistance, 5, 2, 0, "COURT / CT");

  // A suffix and its abbreviation are the same word, not an alias.
  processor.CompareTokens(CNameCompareOptions::ForStreet(0), false, CParseToken("AVENUE"), CParseToken("AVE"), 1, 1,
                          total, word);
  EXPECT_EQ(word.kind, 4);
  EXPECT_EQ(word.aliasWords, 0);
  EXPECT_EQ(word.abbreviatedWords, 0);
  ExpectDistance(word.textDistance, 3, 6, 0, "AVE / AVENUE");
}

// The comparison of the street by key list, the street and the city.
struct NameCase {
  const char* what;
  Set set;
  int compareType;
  const char* candidate;
  const char* input;
  int kind;
  // Input length, candidate length and distance. Compared word by word, the spaces are not
  // counted: MAIN ST is 4 + 2 = 6. Joined names count them: MC DONALD is 9. The lengths therefore
  // also tell which way the score was reached.
  int text[3];
  // The count is that of the candidate: 2 for MC DONALD against MCDONALD, 1 the other way round.
  // It is 0 when the score was reset, but also for some matches, such as the run-together known
  // words with kind 4.
  int wordCount;
  int abbreviated;
  int plural;
  // Set when the names match once the candidate's last word is left out, as RD is in PINE HILL RD
  // against PINE HILL. A word left out before the last one, such as HILL, is counted in
  // droppedWord instead.
  int droppedLastWord;
  int droppedWord;
};

TEST(NameComparisonTest, WholeNames) {
  LoadSample(Dictionary());
  // The percentages are edits over the length of the joined input. OLD PINE lacks 3 of the
  // characters of OLD PINE RD: 3 * 100 / 8 is 37 and gives kind 0. PINE HILL lacks 3 as well, but
  // 3 * 100 / 9 is 33 and gives kind 1. SPFD leaves only zeros because a one-word name that
  // matches just as an abbreviation is reset, while ELGIN keeps its full distance of 11.
  const NameCase cases[] = {
      {"exact", Set::Street, 0, "MAIN ST", "MAIN ST", 4, {6, 6, 0}, 2, 0, 0, 0, 0},
      {"suffix abbreviation", Set::Street, 0, "MAIN STREET", "MAIN ST", 4, {6, 10, 0}, 2, 0, 0, 0, 0},
      {"misspelt word", Set::Street, 0, "MAPLE AVE", "MAPEL AVE", 2, {8, 8, 1}, 2, 0, 0, 0, 0},
      {"plural word", Set::Street, 0, "OAK HILLS", "OAK HILL", 2, {7, 8, 1}, 2, 0, 1, 0, 0},
      {"ordinal aligned", Set::KeyList, 0, "FIRST ST", "1ST ST", 4, {7, 7, 0}, 2, 1, 0, 0, 0},
      {"ordinal to number", Set::KeyList, 0, "12 ST", "12TH ST", 4, {4, 4, 0}, 2, 1, 0, 0, 0},
      // Without ordinal alignment the word fails the word checks.
      {"ordinal not aligned", Set::Street, 0, "FIRST ST", "1ST ST", 0, {0, 0, 0}, 0, 0, 0, 0, 0},
      // Extra and missing words.
      {"extra final word", Set::Street, 0, "PINE HILL RD", "PINE HILL", 2, {0, 0, 0}, 3, 0, 0, 1, 0},
      {"extra word before the last", Set::Street, 0, "PINE HILL RD", "PINE RD", 2, {0, 0, 0}, 0, 0, 0, 0, 1},
      {"two words with compare type 2", Set::Street, 2, "PINE RD", "PINE", 2, {0, 0, 0}, 2, 0, 0, 1, 0},
      {"two words", Set::Street, 0, "PINE RD", "PINE", 0, {0, 0, 0}, 0, 0, 0, 0, 0},
      {"general delivery", Set::Street, 2, "GENERAL DELIVERY", "GENERAL", 0, {0, 0, 0}, 0, 0, 0, 0, 0},
      // OLD never drops a word: the joined names decide (37 percent apart).
      {"old", Set::Street, 0, "OLD PINE RD", "OLD PINE", 0, {8, 11, 3}, 3, 0, 0, 0, 0},
      // Strict: only the joined names (33 percent apart, a weak match).
      {"strict extra word", Set::KeyList, 0, "PINE HILL RD", "PINE HILL", 1, {9, 12, 3}, 3, 0, 0, 0, 0},
      // Joined names.
      {"split name", Set::Street, 0, "MC DONALD", "MCDONALD", 2, {8, 9, 1}, 2, 0, 0, 0, 0},
      {"run-together name", Set::Street, 0, "MCDONALD", "MC DONALD", 2, {9, 8, 1}, 1, 0, 0, 0, 0},
      {"known words run together", Set::Street, 0, "NORTH PARK", "NORTHPARK", 4, {0, 0, 0}, 0, 0, 0, 0, 0},
      {"known words, strict", Set::KeyList, 0, "NORTH PARK", "NORTHPARK", 2, {9, 10, 1}, 2, 0, 0, 0, 0},
      // Cities.
      {"city", Set::City, 0, "SPRINGFIELD", "SPRINGFIELD", 4, {11, 11, 0}, 1, 0, 0, 0, 0},
      {"city swapped letters", Set::City, 0, "SPRINGFIELD", "SPRINGFEILD", 3, {11, 11, 1}, 1, 0, 0, 0, 0},
      {"city abbreviated", Set::City, 0, "SPRINGFIELD", "SPFD", 0, {0, 0, 0}, 0, 0, 0, 0, 0},
      {"other city", Set::City, 0, "SPRINGFIELD", "ELGIN", 0, {5, 11, 11}, 1, 0, 0, 0, 0},
      {"city run together", Set::City, 0, "NORTH PARK", "NORTHPARK", 2, {9, 10, 1}, 2, 0, 0, 0, 0},
      {"city split", Set::City, 0, "MC DONALD", "MCDONALD", 2, {8, 9, 1}, 2, 0, 0, 0, 0},
  };
  for (const NameCase& c : cases) {
    // The processor, both caches and the score are new for each case. The caches hold the joined
    // variants of one input and are used as they are once filled, so keeping them would compare
    // the next candidate with the previous input.
    CTokenListProcessor processor;
    std::vector<std::string> texts;
    std::vector<std::string> codes;
    AddressMatching::DataTypes::CStreetMatchScore score;
    processor.CompareKeyList(OptionsOf(c.set, c.compareType), Keys(c.candidate), Input(c.input), texts, codes, score);
    EXPECT_EQ(score.kind, c.kind) << c.what;
    ExpectDistance(score.textDistance, c.text[0], c.text[1], c.text[2], c.what);
    EXPECT_EQ(score.wordCount, c.wordCount) << c.what;
    EXPECT_EQ(score.abbreviatedWords, c.abbreviated) << c.what;
    EXPECT_EQ(score.pluralWords, c.plural) << c.what;
    EXPECT_EQ(score.droppedLastWord, c.droppedLastWord) << c.what;
    EXPECT_EQ(score.droppedWord, c.droppedWord) << c.what;
  }
}

TEST(NameComparisonTest, MisspeltWordLetterOrder) {
  LoadSample(Dictionary());
  CTokenListProcessor processor;
  std::vector<std::string> texts;
  std::vector<std::string> codes;
  AddressMatching::DataTypes::CStreetMatchScore score;
  processor.CompareKeyList(CNameCompareOptions::ForStreet(0), Keys("MAPLE AVE"), Input("MAPEL AVE"), texts, codes,
                           score);
  // MAPEL follows MAPLE's letters with 90 percent, AVE with 100: (90 * 5 +
  // 100 * 3) / 8.
  EXPECT_EQ(score.letterOrderAverage, 93);
  EXPECT_EQ(score.letterOrderWeight, 8);
  // These two are copied from the options and say nothing about how well the names match.
  EXPECT_EQ(score.compareType, 0);
  EXPECT_EQ(score.strict, 0);
  EXPECT_TRUE(texts.empty()) << "equal word counts never join the names";
}

TEST(NameComparisonTest, LastWordsRuleOutNames) {
  LoadSample(Dictionary());
  struct Case {
    const char* candidate;
    const char* input;
    // True when the last words alone decide: the comparison then ends before it writes to the
    // score, and the caller finds its old values there.
    bool untouched;
    int kind;
  };
  // A number at the end must meet the same number: 3 against 2 and 3 against ST both end the
  // comparison, although MAIN is the same. With a letter attached, both the letter and the number
  // have to agree, as A12 against 12 and 12A against 12B show.
  const Case cases[] = {
      {"MAIN 3", "MAIN 2", true, 0},
      {"MAIN 3", "MAIN ST", true, 0},
      {"MAIN A", "MAIN 2", true, 0},
      {"MAIN A12", "MAIN A13", true, 0},
      {"MAIN A12", "MAIN 12", true, 0},
      {"MAIN 12A", "MAIN 12B", true, 0},
      // The letter O and the digit zero are the same; short words align.
      {"MAIN 0", "MAIN O", false, 4},
      {"MAIN A12", "MAIN A12", false, 4},
      {"MAIN 12A", "MAIN 12A", false, 4},
      // Only one of the two is a number with a letter: compared as usual.
      {"MAIN 12A", "MAIN 12", false, 4},
  };
  for (const Case& c : cases) {
    CTokenListProcessor processor;
    std::vector<std::string> texts;
    std::vector<std::string> codes;
    AddressMatching::DataTypes::CStreetMatchScore score = Marker();
    // Candidate words that are not in the table: tokens of the texts.
    processor.CompareNamesExtended(CNameCompareOptions::ForStreetKeyList(0), Input(c.candidate), Input(c.input),
                                   texts, codes, score);
    const std::string what = std::string(c.candidate) + " / " + c.input;
    if (c.untouched) {
      // The marker's values are still there, so the score was not even reset.
      EXPECT_EQ(score.kind, 1) << what;
      EXPECT_EQ(score.wordCount, 7) << what;
      EXPECT_EQ(score.compareType, 9) << what;
    } else {
      EXPECT_EQ(score.kind, c.kind) << what;
      // A word count of 2 replaces the marker's 7 and shows that the names were really compared.
      EXPECT_EQ(score.wordCount, 2) << what;
    }
  }
}

TEST(NameComparisonTest, SingleWordAbbreviationScoresNothing) {
  LoadSample(Dictionary());
  CTokenListProcessor processor;
  std::vector<std::string> texts;
  std::vector<std::string> codes;
  const CAvailableTokenList input = ListOf({Unknown("MTN")});
  AddressMatching::DataTypes::CStreetMatchScore score;
  // CompareNames lets the aligned abbreviation stand as kind 4. The extended comparison below
  // takes the same names and withdraws that result, so the two are not interchangeable for
  // one-word names.
  processor.CompareNames(CNameCompareOptions::ForStreetKeyList(0), Candidate("MOUNTAIN"), input, texts, codes, score);
  EXPECT_EQ(score.kind, 4);
  EXPECT_EQ(score.abbreviatedWords, 1);

  score = AddressMatching::DataTypes::CStreetMatchScore();
  processor.CompareNamesExtended(CNameCompareOptions::ForStreetKeyList(0), Candidate("MOUNTAIN"), input, texts, codes,
                                 score);
  // A single abbreviated word is too little to identify a name, so kind and counts go back to
  // zero.
  EXPECT_EQ(score.kind, 0);
  EXPECT_EQ(score.abbreviatedWords, 0);
  EXPECT_EQ(score.wordCount, 0);
  EXPECT_EQ(score.strict, 1) << "the reset keeps strict";

  // Two words: the abbreviated word stays counted.
  score = AddressMatching::DataTypes::CStreetMatchScore();
  // VIEW matches as written and supports the abbreviated word, so the result is kept.
  processor.CompareNamesExtended(CNameCompareOptions::ForStreetKeyList(0), Candidate("MOUNTAIN VIEW"),
                                 ListOf({Unknown("MTN"), std::make_shared<CParseToken>("VIEW")}), texts, codes,
                                 score);
  EXPECT_EQ(score.kind, 4);
  EXPECT_EQ(score.abbreviatedWords, 1);
}

TEST(NameComparisonTest, WordChecksEndTheComparison) {
  LoadSample(Dictionary());
  CTokenListProcessor processor;
  AddressMatching::DataTypes::CStreetMatchScore score;
  // XYZQ has nothing of MAIN: with the word checks the name scores nothing.
  processor.CompareWordByWord(CNameCompareOptions::ForStreet(0), Candidate("MAIN ST"), Input("XYZQ ST"), score);
  EXPECT_EQ(score.kind, 0);
  EXPECT_EQ(score.wordCount, 0);
  // Without them every pair is added.
  processor.CompareWordByWord(CNameCompareOptions::ForCity(), Candidate("MAIN ST"), Input("XYZQ ST"), score);
  EXPECT_EQ(score.kind, 0);
  EXPECT_EQ(score.wordCount, 2);
  // MAIN and XYZQ share no letter in place, which makes 4 edits, and ST adds none. The lengths are
  // 4 + 2 on both sides.
  ExpectDistance(score.textDistance, 6, 6, 4, "XYZQ ST");
  EXPECT_EQ(score.strict, 2);
  // The word-count difference is kept and caps the kind.
  processor.CompareWordByWord(CNameCompareOptions::ForCity(), Candidate("MAIN ST"), Input("MAIN"), score);
  EXPECT_EQ(score.wordCountDifference, 1);
  EXPECT_EQ(score.kind, 2);
}

TEST(NameComparisonTest, ShortWordRuleAfterRoadWords) {
  LoadSample(Dictionary());
  CTokenListProcessor processor;
  CNameCompareOptions options = CNameCompareOptions::ForStreet(0);
  // With the check of the last word switched off, just the word before C can bring in the
  // short-word rule, which is what the table below varies.
  options.lastWordCheck = 0;
  // After AVE (a listed road word) or an alias entry, a one-letter word is
  // not compared; after OAK it is one edit from CE.
  struct Case {
    const char* first;
    int distance;
  };
  // The first and last words are equal in both names, so the whole distance comes from C against
  // CE: 2, the longer length, when the pair is not compared, and 1 for the added letter when it
  // is.
  const Case cases[] = {{"AVE", 2}, {"CT", 2}, {"OAK", 1}};
  for (const Case& c : cases) {
    AddressMatching::DataTypes::CStreetMatchScore score;
    // ST closes both names so that C and CE stand in the middle, away from any treatment of the
    // last word.
    const CAvailableTokenList candidate =
        ListOf({std::make_shared<CParseToken>(c.first), Unknown("CE"), std::make_shared<CParseToken>("ST")});
    const CAvailableTokenList input =
        ListOf({std::make_shared<CParseToken>(c.first), std::make_shared<CParseToken>("C"),
                std::make_shared<CParseToken>("ST")});
    processor.CompareWordByWord(options, candidate, input, score);
    EXPECT_EQ(score.textDistance.distance, c.distance) << c.first;
    EXPECT_EQ(score.wordCount, 3) << c.first;
  }
  // The last word falls under the rule with lastWordCheck.
  AddressMatching::DataTypes::CStreetMatchScore score;
  // The same pair now ends the name. OAK before it does not bring in the rule, yet the distance is
  // 2 and not 1, so it comes from the position.
  processor.CompareWordByWord(CNameCompareOptions::ForStreet(0), ListOf({Unknown("OAK"), Unknown("CE")}),
                              ListOf({Unknown("OAK"), Unknown("C")}), score);
  EXPECT_EQ(score.textDistance.distance, 2);
}

TEST(NameComparisonTest, JoinedNamesNeedNamesWithoutDigits) {
  LoadSample(Dictionary());
  CTokenListProcessor processor;
  std::vector<std::string> texts;
  std::vector<std::string> codes;
  // The marker is needed here: an empty score would look the same whether the call reset it or
  // returned without touching it.
  AddressMatching::DataTypes::CStreetMatchScore score = Marker();
  processor.CompareJoinedNames(0, Candidate("2ND ST"), Input("2NDST"), texts, codes, score);
  EXPECT_EQ(score.kind, 0);
  EXPECT_EQ(score.wordCount, 0);
  // The names are refused before the input's variants are built, so the caches stay empty.
  EXPECT_TRUE(texts.empty());
  score = Marker();
  // No digit this time: the single letter B at the end of the candidate is enough to refuse the
  // names.
  processor.CompareJoinedNames(0, Candidate("AVENUE B"), Input("AVENUEB"), texts, codes, score);
  EXPECT_EQ(score.wordCount, 0);

  // The strict key-list comparison keeps that reset; without strict the
  // equal run-together texts make it kind 4.
  score = AddressMatching::DataTypes::CStreetMatchScore();
  processor.CompareKeyList(CNameCompareOptions::ForStreetKeyList(0), Keys("2ND ST"), Input("2NDST"), texts, codes,
                           score);
  EXPECT_EQ(score.kind, 0);
  // The score and the caches are passed on from the strict call. Kind 4 comes from the comparison
  // of the texts without their spaces, not from the joined-name distance, which digits rule out.
  processor.CompareKeyList(CNameCompareOptions::ForStreet(0), Keys("2ND ST"), Input("2NDST"), texts, codes, score);
  EXPECT_EQ(score.kind, 4);
}

TEST(NameComparisonTest, JoinedNamesKeepTheBetterScore) {
  LoadSample(Dictionary());
  CTokenListProcessor processor;
  std::vector<std::string> texts;
  std::vector<std::string> codes;
  // A kind-4 score is not replaced by the joined names' kind 2.
  AddressMatching::DataTypes::CStreetMatchScore score;
  score.ResetAsKind4();
  // A value of 3 is used by none of the option sets, so it can be recognised after the call.
  score.strict = 3;
  processor.CompareJoinedNames(1, Candidate("MC DONALD"), Input("MCDONALD"), texts, codes, score);
  EXPECT_EQ(score.kind, 4);
  // The variants are built even though the existing score wins, so a later candidate can use them.
  // The ASSERT guards the access to texts[0] on the next line.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "MCDONALD");
  EXPECT_EQ(codes.size(), 1u);
  // An empty score takes it, but keeps its own strict value.
  score = AddressMatching::DataTypes::CStreetMatchScore();
  score.strict = 3;
  processor.CompareJoinedNames(1, Candidate("MC DONALD"), Input("MCDONALD"), texts, codes, score);
  // Kind 2 is better than the 0 of the empty score, so the joined score replaces it: one space is
  // the only difference between MCDONALD and MC DONALD.
  EXPECT_EQ(score.kind, 2);
  ExpectDistance(score.textDistance, 8, 9, 1, "MC DONALD");
  EXPECT_EQ(score.strict, 3);
  EXPECT_EQ(texts.size(), 1u) << "filled caches are used as they are";
  // Names too far apart in length are not compared.
  score = AddressMatching::DataTypes::CStreetMatchScore();
  // The input says MAIN, but the filled caches are read instead of it. Whoever passes these
  // vectors has to clear both when the input name changes.
  processor.CompareJoinedNames(1, Candidate("MC DONALD"), Input("MAIN"), texts, codes, score);
  EXPECT_EQ(score.kind, 2) << "the cached variant is MCDONALD";
  texts.clear();
  codes.clear();
  // Now MAIN itself is compared. It is 4 characters against 9 and scores nothing, and the kind 2
  // in the score from the call before is kept because a worse result does not replace a better
  // one.
  processor.CompareJoinedNames(1, Candidate("MC DONALD"), Input("MAIN"), texts, codes, score);
  EXPECT_EQ(score.kind, 2) << "a reset variant is not better";
  // With an empty score there is nothing better to keep, so the failed comparison shows as zeros.
  score = AddressMatching::DataTypes::CStreetMatchScore();
  processor.CompareJoinedNames(1, Candidate("MC DONALD"), Input("MAIN"), texts, codes, score);
  EXPECT_EQ(score.kind, 0);
  EXPECT_EQ(score.wordCount, 0);
}

TEST(NameComparisonTest, JoinedNamesBeyondFortyPercentScoreNothing) {
  LoadSample(Dictionary());
  CTokenListProcessor processor;
  std::vector<std::string> texts;
  std::vector<std::string> codes;
  AddressMatching::DataTypes::CStreetMatchScore score;
  // PINEOLD against OLD PINE: close in length, but at least 4 edits (57
  // percent) apart.
  processor.CompareJoinedNames(1, Candidate("OLD PINE"), ListOf({Unknown("PINEOLD")}), texts, codes, score);
  EXPECT_EQ(score.kind, 0);
  EXPECT_EQ(score.wordCount, 0);
  // Two edits in five letters are 40 percent: nothing; one is 20 percent.
  texts.clear();
  codes.clear();
  // The limit itself is already too far: 2 * 100 / 5 is exactly 40, and the result is dropped.
  processor.CompareJoinedNames(1, Candidate("MAPLE"), ListOf({Unknown("MXPXE")}), texts, codes, score);
  EXPECT_EQ(score.wordCount, 0);
  texts.clear();
  // Both vectors are cleared before each new input, otherwise MXPXE would be compared again in
  // place of MAPXE.
  codes.clear();
  processor.CompareJoinedNames(1, Candidate("MAPLE"), ListOf({Unknown("MAPXE")}), texts, codes, score);
  EXPECT_EQ(score.kind, 2);
  ExpectDistance(score.textDistance, 5, 5, 1, "MAPXE");
  EXPECT_EQ(score.wordCount, 1);
}

// Joining is the second step of CompareNames. Whether it ran can be seen from the caches, because
// building the variants fills them even if the joined score is not taken.
TEST(NameComparisonTest, CompareNamesJoinsOnlyBelowTheThreshold) {
  LoadSample(Dictionary());
  CTokenListProcessor processor;
  std::vector<std::string> texts;
  std::vector<std::string> codes;
  AddressMatching::DataTypes::CStreetMatchScore score;
  // Word by word MAIN ST against MAIN is kind 2 (one word missing): not
  // below the street threshold of 2, so the names are not joined.
  processor.CompareNames(CNameCompareOptions::ForStreet(0), Candidate("MAIN ST"), Input("MAIN"), texts, codes, score);
  EXPECT_EQ(score.kind, 2);
  EXPECT_EQ(score.wordCountDifference, 1);
  EXPECT_TRUE(texts.empty());
  // MC DONALD against MCDONALD fails word by word and is joined.
  processor.CompareNames(CNameCompareOptions::ForStreet(0), Candidate("MC DONALD"), Input("MCDONALD"), texts, codes,
                         score);
  EXPECT_EQ(score.kind, 2);
  ExpectDistance(score.textDistance, 8, 9, 1, "MC DONALD");
  EXPECT_EQ(texts.size(), 1u);
  // Three words apart: never joined.
  texts.clear();
  // Four words against one. The kind is below the threshold here too, so it is the difference in
  // word count that prevents the joining.
  processor.CompareNames(CNameCompareOptions::ForStreet(0), Candidate("MC DONALD PINE HILL"), Input("MCDONALD"),
                         texts, codes, score);
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(score.kind, 0);
}

TEST(NameComparisonTest, JoinedVariantsOfTheInput) {
  LoadSample(Dictionary());
  CTokenListProcessor processor;
  std::vector<std::string> texts;
  std::vector<std::string> codes;
  // Words of several forms are written as their key's text in the standard
  // variant; the input texts stay as written in the first.
  processor.BuildJoinedVariants(1, Input("Main St."), texts, codes);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Main St.");
  EXPECT_EQ(texts[1], "Main ST");
  // The two vectors run in parallel: the code at an index belongs to the text at the same index.
  EXPECT_EQ(codes.size(), 2u);
  // Alias entries keep their text; an input already in standard form gives
  // one variant.
  texts.clear();
  codes.clear();
  // CT is an alias of COURT but is not written out, so the standard text equals the input and a
  // second variant would only repeat the first.
  processor.BuildJoinedVariants(1, Input("CT MAIN ST"), texts, codes);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "CT MAIN ST");
  ASSERT_EQ(codes.size(), 1u);
  // The code of a variant is the code of the whole token list in the same code mode, so it can be
  // compared with a candidate's list code made in that mode.
  EXPECT_EQ(codes[0], processor.GetListCode(Input("CT MAIN ST"), 1));
}

// A City-State reader that offers its cities to every name search.
class CityList final : public DF::CCityStateDataInterface {
 public:
  // The name of each city and the key under which it is offered.
  std::vector<std::pair<std::string, std::int32_t>> cities;

  bool GetZipRecord(std::int32_t, DF::CityStateZipRecord&) override { return false; }
  // The keys and the phonetic key of the wanted name are ignored and every city is offered, so the
  // choice between them is left to the code that receives them. The state is passed on as it was
  // asked for.
  void FindCitiesByName(const DF::CNormStringKeyList&, const AddressMatching::DataTypes::CPhoneticKey&,
                        std::int32_t stateId, DF::CCityStKeyFilterInterface& visitor) override {
    for (const auto& [name, id] : cities) visitor.Filter(Keys(name), stateId, 1, id);
  }
  bool VisitLetterGroup(std::int32_t, const AddressMatching::DataTypes::CPhoneticKey&, std::int32_t,
                        DF::CCityStKeyFilterInterface&) override {
    return false;
  }
  // This search and the ones below find nothing, so a city can reach the visitor only through
  // FindCitiesByName.
  bool GetCityKeys(std::int32_t, DF::CLastLineKeys&) override { return false; }
  std::int32_t GetZipValue(std::int32_t) override { return -1; }
  void GetCityName(std::int32_t, DF::CNormStringKeyList&, std::int32_t&) override {}
  void GetCitySecondName(std::int32_t, DF::CNormStringKeyList&, std::int32_t&) override {}
  void GetCounty(std::int32_t, DF::CNormStringKeyList&, std::int32_t&) override {}
  bool VisitZipCities(std::int32_t, DF::CCityStKeyFilterInterface&) override { return false; }
  bool VisitStateCities(std::int32_t, DF::CCityStKeyFilterInterface&) override { return false; }
  void VisitCitiesByLetter(const AddressMatching::DataTypes::CPhoneticKey&, DF::CCityStKeyFilterInterface&) override {}
};

CLastLineParts PartsOf(const std::string& city, const std::string& state, std::int32_t stateId) {
  // City and state share one token list, and both parts refer to it by inclusive index ranges. For
  // SPRINGFEILD and IL the city is 0 to 0 and the state 1 to 1. The city needs at least one word,
  // or its range would end at -1.
  const CAvailableTokenList words = Input(city + " " + state);
  const int cityWords = static_cast<int>(SplitWords(city).size());
  CLastLineParts parts;
  parts.SetCity(words, 0, cityWords - 1);
  parts.SetState(words, stateId, cityWords, words.GetCount() - 1);
  return parts;
}

TEST(NameComparisonTest, CityScorerUsesTheCityOptions) {
  LoadSample(Dictionary());
  CTokenListProcessor processor;
  // One scorer serves all the cases, although the city changes from row to row. Its results must
  // follow the new city: joined variants left from NORTHPARK would spoil the score of MCDONALD in
  // the next row.
  CCityNameScorer scorer(processor);
  struct Case {
    const char* candidate;
    const char* city;
    int kind;
  };
  // The kinds are those of the city rows in WholeNames. With the street options NORTHPARK would
  // reach kind 4, so the 2 shows which option set the scorer applies.
  const Case cases[] = {
      {"SPRINGFIELD", "SPRINGFEILD", 3},
      {"SPRINGFIELD", "SPFD", 0},
      {"NORTH PARK", "NORTHPARK", 2},  // strict: not taken as the same name
      {"MC DONALD", "MCDONALD", 2},
      {"SHELBYVILLE", "SPRINGFIELD", 0},
  };
  for (const Case& c : cases) {
    AddressMatching::DataTypes::CStreetMatchScore score;
    scorer.ScoreCityName(Keys(c.candidate), PartsOf(c.city, "IL", testkit::sample_ids::kIllinois), score);
    EXPECT_EQ(score.kind, c.kind) << c.candidate << " / " << c.city;
  }
}

// Parts of another kind than the parser's: the city text is looked up.
class TextParts final : public DF::ILastLineParts {
 public:
  explicit TextParts(std::string city) : city_(std::move(city)) {}
  // The argument is ignored and the copy has the full text, so a clone behaves like the original.
  std::unique_ptr<DF::ILastLineParts> Clone(std::int32_t) const override {
    return std::make_unique<TextParts>(city_);
  }
  std::string GetGroupText(Group group) const override { return group == City ? city_ : std::string(); }
  // Has to agree with GetGroupText: a group is empty exactly when its text is.
  bool IsGroupEmpty(Group group) const override { return group != City || city_.empty(); }
  DF::CNormStringKeyList GetGroupKeys(Group) const override { return DF::CNormStringKeyList(); }
  AddressMatching::DataTypes::CPhoneticKey GetGroupPhoneticKey(Group) const override { return {}; }
  std::int32_t GetStateId() const override { return testkit::sample_ids::kIllinois; }
  std::string GetZipText() const override { return std::string(); }
  DF::CNormStringKey GetZipKey() const override { return DF::CNormStringKey(); }
  std::int32_t GetZipValue() const override { return 0; }
  std::string GetAddOnText() const override { return std::string(); }
  DF::CNormStringKey GetAddOnKey() const override { return DF::CNormStringKey(); }
  std::int32_t GetAddOnValue() const override { return 0; }

 private:
  std::string city_;
};

TEST(NameComparisonTest, CityScorerReadsOtherPartsByText) {
  LoadSample(Dictionary());
  CTokenListProcessor processor;
  CCityNameScorer scorer(processor);
  AddressMatching::DataTypes::CStreetMatchScore score;
  // The object is not a CLastLineParts, so the scorer has no parsed tokens to take from it and
  // must make them from the text. The score is the same as for a parsed MCDONALD.
  scorer.ScoreCityName(Keys("MC DONALD"), TextParts("MCDONALD"), score);
  EXPECT_EQ(score.kind, 2);
  ExpectDistance(score.textDistance, 8, 9, 1, "MCDONALD");
}

TEST(NameComparisonTest, LastLineResolutionScoresCitiesThroughTheScorer) {
  LoadSample(Dictionary());
  CTokenListProcessor processor;
  CCityNameScorer scorer(processor);
  CityList cityState;
  // The right city is neither first nor last, so taking simply the first or the last one offered
  // would give key 1 or 3 and fail.
  cityState.cities = {{"SHELBYVILLE", 1}, {"SPRINGFIELD", 2}, {"NORTH PARK", 3}};
  const CLastLineParts parts = PartsOf("SPRINGFEILD", "IL", testkit::sample_ids::kIllinois);

  DF::CLastLineInfo info;
  info.ResolveFromParsed(parts, &cityState, &scorer);
  // SPRINGFEILD is one swap of letters from SPRINGFIELD, which gives kind 3. The other two cities
  // do not come near it, so the choice is not ambiguous.
  EXPECT_EQ(info.GetChosenCityKey(), 2);
  EXPECT_EQ(info.GetBestScoreKind(), 3);
  EXPECT_EQ(info.IsAmbiguous(), 0);

  // Without the scorer only a city of the same keys could be chosen.
  info.ResolveFromParsed(parts, &cityState, nullptr);
  EXPECT_EQ(info.GetChosenCityKey(), -1);
  EXPECT_EQ(info.GetBestScoreKind(), 0);
}

}  // namespace
