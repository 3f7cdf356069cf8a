/*
 * Exercises the semantic string table from loading to unloading: words become keys of an id and a
 * form, keys become texts or shared tokens again, and word sequences become semantic ids. Most
 * tests load the sample into the one process-wide table and reach it through Table() or,
 * indirectly, through CParseToken and the key lists. A table must be loaded before tokens are
 * built, and a different release is refused while one is loaded, so the tests depend on starting
 * without a table. The later tests write damaged, oversized or differing data files and check the
 * error as well as which table remains published afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "SampleTable.h"
#include "datafiles/StringTableFile.h"
#include "errorhandling/ResultCodes.h"
#include "generalcode/LoadTimeConstants.h"
#include "platform/clock.h"

namespace {

using namespace sampletable;
using namespace AddressMatching::Parsing;
using AddressMatching::DataFiles::CNormStringKey;
using AddressMatching::DataFiles::CNormStringKeyList;
using ErrorHandling::CGenericError;
namespace ids = testkit::sample_ids;

// Ids share one number space: plain numbers take 0 to 999999, ordinals 1000001 (0TH) to 1000500
// (499TH), and the table's texts follow from here. The id 1000000 lies between the ranges and
// names nothing.
constexpr std::int32_t kFirstTextId = 1000501;

// A text with an unknown word is reported as a failure but does not stop the caller, which then
// works on an empty list.
CNormStringKeyList KeysOf(const std::string& text) {
  CNormStringKeyList keys;
  EXPECT_TRUE(Table().NormalizeToKeyList(text, keys)) << text;
  return keys;
}

// Builds the expected class mask: {14, 7} gives 0x4000 + 0x80 = 0x4080. An empty list gives 0, the
// mask of a word without classes.
std::uint32_t Bits(std::initializer_list<int> bits) {
  std::uint32_t v = 0;
  for (const int b : bits) v |= 1u << b;
  return v;
}

TEST(SemanticStringTableTest, TheSampleDictionaryLoadsAndRegistersItself) {
  // No table may be left over from a test that ran earlier in the same process; otherwise the load
  // below would not be the first one.
  EXPECT_EQ(GetSemanticStringTable(), nullptr);
  const WrittenCas& file = LoadSample();
  CSemanticStringTable& table = Table();
  EXPECT_EQ(table.GetStringCount(), static_cast<int>(file.written.textIds.size()));
  EXPECT_EQ(AddressMatching::DataFiles::GetSemanticKeyNormalizer(), &table);
  EXPECT_EQ(table.GetRelease().releaseDate, (AddressMatching::DataFiles::CPackedDate{2024, 5, 15}));

  // The key lists of the data-file layer now normalise through the table.
  CNormStringKeyList keys;
  // AddSemanticString takes no table argument. It works through the normalizer registered by the
  // load, so this also proves the registration.
  keys.AddSemanticString("MAIN ST");
  ASSERT_EQ(keys.GetCount(), 2);
  // MAIN has no semantic entry and keeps its own id with form byte 255, the unset form. ST takes
  // the id of STREET, and its form 1 records which spelling was used.
  EXPECT_EQ(keys.GetAt(0), CNormStringKey(file.Id("MAIN"), 255));
  EXPECT_EQ(keys.GetAt(1), CNormStringKey(file.Id("STREET"), 1));
  EXPECT_FALSE(AddressMatching::DataFiles::GetRoadTypeKeyListHWY().IsEmpty());

  // A second creation from the same release changes nothing.
  EXPECT_FALSE(CreateFrom(file.path).IsError());
  EXPECT_EQ(GetSemanticStringTable(), &table);
}

TEST(SemanticStringTableTest, ThreadsCreatingAtOnceShareOneTable) {
  const WrittenCas file(testkit::SampleAddressCas());
  // Both result vectors get their full size before any thread starts. Each thread writes only its
  // own element, so no lock is needed and no reallocation can move the elements.
  std::vector<CGenericError> errors(6);
  std::vector<CSemanticStringTable*> seen(6);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < errors.size(); ++i) {
    threads.emplace_back([&, i] {
      errors[i] = CreateFrom(file.path);
      seen[i] = GetSemanticStringTable();
    });
  }
  // The results may be read only after all threads are joined.
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < errors.size(); ++i) {
    EXPECT_FALSE(errors[i].IsError()) << errors[i].message;
    EXPECT_EQ(seen[i], seen[0]);
  }
  // Without this check, six null pointers would also count as one shared table.
  EXPECT_NE(seen[0], nullptr);
}

TEST(SemanticStringTableTest, TheHolderDestroysTheTableAtUnload) {
  LoadSample();
  CSemanticStringTable* table = GetSemanticStringTable();
  EXPECT_EQ(semanticStringTableHolder.get(), table);
  // What the library's unload does: the table is withdrawn before it goes.
  semanticStringTableHolder.reset();
  // The old pointer dangles from here on, so the test asks the two global accessors instead. Both
  // must be null, or key lists would go on normalising through a destroyed table.
  EXPECT_EQ(GetSemanticStringTable(), nullptr);
  EXPECT_EQ(AddressMatching::DataFiles::GetSemanticKeyNormalizer(), nullptr);
}

TEST(SemanticStringTableTest, EveryWordRoundTripsThroughItsKey) {
  const WrittenCas& file = LoadSample();
  CSemanticStringTable& table = Table();
  for (const auto& [text, id] : file.written.textIds) {
    // The id found here is that of the text itself, while the key below may carry another word's
    // id: AVE gets the id of AVENUE with form 1. GetKeyText must still give back AVE.
    ASSERT_EQ(table.FindTextId(text), id) << text;
    CNormStringKey key;
    ASSERT_TRUE(table.LookupWordKey(text, key)) << text;
    EXPECT_EQ(table.GetKeyText(key), text);
    // The cached token of the key shows the same word.
    EXPECT_EQ(table.GetTokenForKey(key)->GetText(), text);
  }
  // Numbers and ordinals need no table entry.
  const std::pair<const char*, const char*> numbers[] = {{"5", "5"},        {"007", "7"},     {"11TH", "11TH"},
                                                         {"12TH", "12TH"},  {"13TH", "13TH"}, {"111TH", "111TH"},
                                                         {"21ST", "21ST"},  {"22ND", "22ND"}, {"23RD", "23RD"},
                                                         {"1TH", "1ST"}};
  // A numeric key keeps the value and not the spelling, so 007 comes back as 7. The ordinal ending
  // is rebuilt from the value: 1TH returns as 1ST, while 11TH, 12TH, 13TH and 111TH keep TH
  // despite their last digit.
  for (const auto& [word, text] : numbers) {
    CNormStringKey key;
    ASSERT_TRUE(table.LookupWordKey(word, key)) << word;
    EXPECT_EQ(table.GetKeyText(key), text) << word;
  }
  CNormStringKey key;
  EXPECT_FALSE(table.LookupWordKey("XYZZY", key));
  EXPECT_FALSE(table.FindEntry(""));  // no empty text in the table
  // The literal is split because a hex escape takes in every hex digit that follows, and the A of
  // ANDU is one. The bytes are the UTF-8 form of a letter outside ASCII.
  EXPECT_FALSE(table.FindEntry("\xC3\x91" "ANDU"));
  EXPECT_FALSE(table.FindEntry("{}"));
}

// Covers the edges of the number ranges: 999999 and 499TH are the last values accepted, and
// 1000000 and 500TH are refused. An ordinal n gets the id 1000001 + n, so 21ST becomes 1000022.
// The ending need not fit the number, as 1TH is accepted, but it must be complete, as 1T is not.
TEST(SemanticStringTableTest, NumberAndOrdinalKeys) {
  struct Case {
    const char* text;
    std::int32_t id;  // -1: not a number
  };
  const Case cases[] = {{"0", 0},          {"999999", 999999}, {"1000000", -1},   {"00012", 12},
                        {"1ST", 1000002},  {"21ST", 1000022},  {"1TH", 1000002},  {"0TH", 1000001},
                        {"499TH", 1000500}, {"500TH", -1},     {"12A", -1},       {"ST", -1},
                        {"1T", -1},        {"", -1},           {"A1ST", -1},      {"99999999999999", -1}};
  for (const Case& c : cases) {
    // Each case starts with a fresh key, so a refused text must leave the id at -1, even for a
    // digit string too long for 32 bits.
    CNormStringKey key;
    EXPECT_EQ(ParseNumberOrOrdinalKey(c.text, key), c.id != -1) << c.text;
    EXPECT_EQ(key.GetId(), c.id) << c.text;
    EXPECT_TRUE(key.GetForm().IsUnset()) << c.text;
  }
}

TEST(SemanticStringTableTest, TokensAreClassifiedFromTheirEntries) {
  const WrittenCas& file = LoadSample();
  struct Case {
    const char* word;
    // -2 means not checked, while -1 requires that the token has no semantic id.
    int semanticId;
    std::uint32_t bits;
    // Null for numbers, whose ids are not text ids; two of them are checked after the loop.
    const char* keyWord;  // the text whose id the key takes
    // 255 is the unset form of a word without an entry, and 254 the zero form that aliases get.
    // The misspelling Avnue has a form of its own, 6, under the id of AVENUE.
    int form;
  };
  const Case cases[] = {
      {"AVENUE", ids::kAvenue, Bits({14, 7}), "AVENUE", 0},
      {"ave", ids::kAvenue, Bits({14, 7}), "AVENUE", 1},
      {"Avnue", ids::kAvenue, Bits({14, 7}), "AVENUE", 6},
      {"N", ids::kNorth, Bits({16, 9, 5}), "NORTH", 1},
      {"APT", -2, Bits({15, 8}), "APARTMENT", 1},
      {"NY", ids::kNewYork, Bits({13, 5}), "NEW YORK", 1},
      {"TEXAS", ids::kTexas, Bits({13, 5}), "TEXAS", 0},
      {"BOX", ids::kBox, Bits({2}), "BOX", 0},
      {"RR", ids::kRuralRoute, Bits({0}), "RURAL ROUTE", 1},
      {"GENERAL", -2, Bits({4}), "GENERAL", 0},
      {"URB", -2, Bits({6, 10}), "URBANIZACION", 1},
      {"THE", -2, Bits({11}), "THE", 0},
      {"MAIN", -1, 0, "MAIN", 255},
      {"12", -1, Bits({20}), nullptr, 255},
      {"12TH", -1, Bits({22}), nullptr, 255},
      // Aliases: semantic index after 2582, so no semantic id; the zero form.
      {"CT", -1, Bits({21, 14, 7, 13, 5}), "CT", 254},
      {"ne", -1, Bits({21, 16, 9, 13, 5}), "NE", 254},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const CParseToken token(c.word);
    EXPECT_TRUE(token.IsLookedUp());
    if (c.semanticId != -2) {
      EXPECT_EQ(token.GetSemanticId(), c.semanticId);
    }
    EXPECT_EQ(token.GetClassBits(), c.bits);
    if (c.keyWord != nullptr) {
      EXPECT_EQ(token.GetKey().GetId(), file.Id(c.keyWord));
    }
    EXPECT_EQ(token.GetKey().GetForm().GetByte(), c.form);
  }
  EXPECT_EQ(CParseToken("12").GetKey().GetId(), 12);
  EXPECT_EQ(CParseToken("12TH").GetKey().GetId(), 1000013);
  EXPECT_TRUE(CParseToken("AVE").HasSeveralForms());
  EXPECT_FALSE(CParseToken("BOX").HasSeveralForms());
  // The alias entry stays reachable through the token's info although GetSemanticId gives -1 for
  // it.
  EXPECT_EQ(CParseToken("CT").GetInfo().GetSemanticIndex(), ids::kFirstAliasIndex);

  // An unknown word keeps its key, class and ids.
  const CParseToken unknown("XYZZY");
  // Looked up means that the search has run, not that it found something.
  EXPECT_TRUE(unknown.IsLookedUp());
  EXPECT_TRUE(unknown.GetKey().IsEmpty());
  EXPECT_EQ(unknown.GetSemanticId(), -1);
  EXPECT_EQ(unknown.GetClassBits(), 0u);
}

TEST(SemanticStringTableTest, AWordIsFoundThroughItsInputTextWhenTheNormalisedTextIsUnknown) {
  testkit::AddressCas cas = testkit::SampleAddressCas();
  // SetText turns the input into XY, which the table does not hold. Only the spelling with dots is
  // added, so a hit can come only from the second search, by the input text.
  cas.strings.words.push_back("X.Y.");
  const WrittenCas& file = LoadSample(cas);
  CParseToken token;
  token.SetText("x.y.");
  EXPECT_EQ(token.GetText(), "XY");
  EXPECT_TRUE(Table().LookupToken(token, true));
  EXPECT_EQ(token.GetKey().GetId(), file.Id("X.Y."));
  // The text is set again so that the second call starts from a token without the result of the
  // first. The word must be found with either value of the flag.
  token.SetText("x.y.");
  EXPECT_TRUE(Table().LookupToken(token, false));
}

TEST(SemanticStringTableTest, ClassIdsFollowAliasesToTheirWords) {
  LoadSample();
  CSemanticStringTable& table = Table();
  // An ambiguous abbreviation is resolved by the class asked for. The entry CT lists COURT and
  // CONNECTICUT; the suffix question picks the first and the class-13 question the second. FL has
  // a unit and a state meaning but no suffix meaning, hence -1.
  EXPECT_EQ(table.GetSuffixId("ST"), ids::kStreet);
  EXPECT_EQ(table.GetSuffixId("CT"), ids::kCourt);
  EXPECT_EQ(table.GetClass13Id("CT"), ids::kConnecticut);
  EXPECT_EQ(table.GetUnitDesignatorId("FL"), ids::kFloor);
  EXPECT_EQ(table.GetClass13Id("FL"), ids::kFlorida);
  EXPECT_EQ(table.GetSuffixId("FL"), -1);
  EXPECT_EQ(table.GetDirectionalId("NE"), ids::kNortheast);
  EXPECT_EQ(table.GetClass13Id("NE"), ids::kNebraska);
  EXPECT_EQ(table.GetSuffixId("MT"), 1777);
  EXPECT_EQ(table.GetClass13Id("MT"), ids::kMontana);
  EXPECT_EQ(table.GetDirectionalId("MAIN"), -1);
  EXPECT_EQ(table.GetDirectionalId("ST"), -1);
  EXPECT_EQ(table.GetUnitDesignatorId("STE"), table.GetUnitDesignatorId("SUITE"));
  // Without this check, the comparison above would also hold if both words were unknown and gave
  // -1.
  EXPECT_NE(table.GetUnitDesignatorId("SUITE"), -1);

  // The token forms test the token's class first.
  EXPECT_EQ(table.GetTokenSuffixId(CParseToken("CT")), ids::kCourt);
  EXPECT_EQ(table.GetTokenSuffixId(CParseToken("AVE")), ids::kAvenue);
  EXPECT_EQ(table.GetTokenSuffixId(CParseToken("MAIN")), -1);
  EXPECT_EQ(table.GetTokenDirectionalId(CParseToken("NE")), ids::kNortheast);
  EXPECT_EQ(table.GetTokenDirectionalId(CParseToken("W")), ids::kWest);
  EXPECT_EQ(table.GetTokenUnitDesignatorId(CParseToken("FL")), ids::kFloor);
  EXPECT_EQ(table.GetTokenUnitDesignatorId(CParseToken("BOX")), ids::kBox);  // a box word by its id
  EXPECT_EQ(table.GetTokenUnitDesignatorId(CParseToken("#")), -1);
  EXPECT_EQ(table.GetTokenMailstopId(CParseToken("PMB")), ids::kPmb);
  EXPECT_EQ(table.GetTokenMailstopId(CParseToken("MSC")), ids::kMailstop);
  EXPECT_EQ(table.GetTokenMailstopId(CParseToken("MAIN")), -1);
  CParseToken bare;
  // SetText alone leaves the token without class and semantic id, so the mailstop id has to come
  // from the text.
  bare.SetText("MAILSTOP");  // not looked up: no id of its own
  EXPECT_EQ(table.GetTokenMailstopId(bare), 1627);
}

TEST(SemanticStringTableTest, AKeyOfFormZeroGetsTheSharedTokenOfTheTextItStandsFor) {
  // The plain key and the key of form zero of one id stand for two texts;
  // the shared token of each shows its own text whichever is asked first.
  const WrittenCas& file = LoadSample(sampletable::SampleWithZeroFormsElsewhere());
  CSemanticStringTable& table = Table();
  struct Case {
    const char* word;
    const char* zeroFormWord;
    // Chooses which of the two keys reaches the token cache first. If both keys shared a slot, the
    // first one asked would fix the text for the other, so both orders are tried.
    bool zeroFormFirst;
  };
  const Case cases[] = {{"QUILL", "MOSS", true}, {"PIKE", "ROWAN", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const CNormStringKey plain(file.Id(c.word), 255);
    const CNormStringKey zero(file.Id(c.word), 254);
    // The two id functions differ for form 254: GetFormTextId stays with the key's own id, QUILL,
    // while GetKeyTextId follows the text the key stands for, MOSS.
    EXPECT_EQ(table.GetFormTextId(zero), file.Id(c.word));
    EXPECT_EQ(table.GetKeyTextId(zero), file.Id(c.zeroFormWord));
    EXPECT_EQ(table.GetKeyTextId(plain), file.Id(c.word));
    if (c.zeroFormFirst) {
      EXPECT_EQ(table.GetTokenForKey(zero)->GetText(), c.zeroFormWord);
    }
    EXPECT_EQ(table.GetTokenForKey(plain)->GetText(), c.word);
    EXPECT_EQ(table.GetTokenForKey(zero)->GetText(), c.zeroFormWord);
  }
  // A key naming no text has no text id.
  EXPECT_EQ(table.GetKeyTextId(CNormStringKey(file.Id("AVENUE"), 200)), -1);
  // MAIN has no semantic entry and therefore no zero form to stand for.
  EXPECT_EQ(table.GetKeyTextId(CNormStringKey(file.Id("MAIN"), 254)), -1);
}

TEST(SemanticStringTableTest, KeysTurnBackIntoTheirForms) {
  const WrittenCas& file = LoadSample();
  CSemanticStringTable& table = Table();
  const CNormStringKey ny = CParseToken("NY").GetKey();
  // The key holds the id of NEW YORK and form 1. GetKeyText respects the form and gives NY, while
  // GetFormText and GetIdText give the main word. GetFormTextId, unlike GetFormText, names the
  // short text.
  EXPECT_EQ(table.GetKeyText(ny), "NY");
  EXPECT_EQ(table.GetFormText(ny), "NEW YORK");
  EXPECT_EQ(table.GetFormTextId(ny), file.Id("NY"));
  EXPECT_EQ(table.GetIdText(ny), "NEW YORK");
  std::vector<std::string> texts;
  table.GetAllFormTexts(ny, texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"NEW YORK", "NY"}));

  const CNormStringKey ct = CParseToken("CT").GetKey();
  EXPECT_EQ(table.GetKeyText(ct), "CT");
  EXPECT_EQ(table.GetFormText(ct), "CT");
  EXPECT_EQ(table.GetFormTextId(ct), file.Id("CT"));
  table.GetAllFormTexts(ct, texts);
  // For an alias the list starts with the alias itself, followed by the words it stands for. The
  // vector is reused without clearing, so each call has to replace its contents.
  EXPECT_EQ(texts, (std::vector<std::string>{"CT", "COURT", "CONNECTICUT"}));

  const CNormStringKey main(file.Id("MAIN"), 255);
  table.GetAllFormTexts(main, texts);
  EXPECT_EQ(texts, std::vector<std::string>{"MAIN"});
  table.GetAllFormTexts(CNormStringKey(), texts);
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(table.GetKeyText(CNormStringKey()), "");
  EXPECT_EQ(table.GetKeyText(CNormStringKey(file.Id("AVENUE"), 200)), "");  // no such form
  EXPECT_EQ(table.GetFormTextId(CNormStringKey(file.Id("AVENUE"), 200)), -1);
  // 1000000 falls in the gap between numbers and ordinals, and the next id is one past the last
  // text of the table.
  EXPECT_EQ(table.GetIdText(CNormStringKey(1000000, 255)), "");
  EXPECT_EQ(table.GetIdText(CNormStringKey(kFirstTextId + table.GetStringCount(), 255)), "");

  // Words in their output forms.
  EXPECT_EQ(table.GetWordForm(ids::kNewYork, 1), "NY");
  EXPECT_EQ(table.GetWordForm(ids::kNewYork, 6), "NEW YORK");
  EXPECT_EQ(table.GetWordForm(ids::kAvenue, 3), "AVE");
  EXPECT_EQ(table.GetWordForm(ids::kBasement, 2), "BSMT");
  EXPECT_EQ(table.GetWordForm(ids::kPoBox, 5), "PO BOX");
  EXPECT_EQ(table.GetWordForm(ids::kRuralRoute, 1), "RR");
  EXPECT_EQ(table.GetWordForm(ids::kPmb, 4), "PMB");
  // Roles run from 1 to 6. A role or an index out of range gives an empty text instead of an
  // error; 70000 lies past the 65535 entries a table can hold.
  EXPECT_EQ(table.GetWordForm(ids::kAvenue, 7), "");
  EXPECT_EQ(table.GetWordForm(-1, 1), "");
  EXPECT_EQ(table.GetWordForm(70000, 1), "");

  CNormStringKeyList list = KeysOf("N MAIN AVE");
  // Each key keeps its form, so the text comes back as N MAIN AVE and not as NORTH MAIN AVENUE.
  EXPECT_EQ(table.GetKeyListText(list), "N MAIN AVE");
  EXPECT_EQ(table.GetKeyListText(CNormStringKeyList()), "");

  // Entries and semantic indexes by id.
  AddressMatching::DataFiles::CSemanticInfoKey info;
  // The id of any form leads to the entry, so AVE gives the index of AVENUE. MAIN is a known text
  // without an entry and returns true with no index, while the number 12 is no text and returns
  // false.
  EXPECT_TRUE(table.GetSemanticIndexOfId(file.Id("AVE"), info));
  EXPECT_EQ(info.GetSemanticIndex(), ids::kAvenue);
  EXPECT_TRUE(table.GetSemanticIndexOfId(file.Id("MAIN"), info));
  EXPECT_TRUE(info.IsNone());
  EXPECT_FALSE(table.GetSemanticIndexOfId(12, info));
  EXPECT_TRUE(info.IsNone());
  EXPECT_EQ(table.GetEntryOfId(12), nullptr);
}

TEST(SemanticStringTableTest, PhrasesStatesAndUrbanizationNames) {
  LoadSample();
  CSemanticStringTable& table = Table();
  const std::pair<const char*, std::int32_t> phrases[] = {
      {"NEW YORK", ids::kNewYork},       {"NY", ids::kNewYork},          {"TX", ids::kTexas},
      {"TEXAS", ids::kTexas},            {"FL", ids::kFlorida},          {"FLORIDA", ids::kFlorida},
      {"PR", ids::kPuertoRico},          {"PUERTO RICO", ids::kPuertoRico}, {"AE", ids::kArmedForcesEurope},
      {"HI", ids::kHawaii},              {"PO BOX", ids::kPoBox},        {"P O BOX", ids::kPoBox},
      {"POBOX", ids::kPoBox},            {"POST OFFICE BOX", ids::kPoBox}, {"RR", ids::kRuralRoute},
      {"RURAL ROUTE", ids::kRuralRoute}, {"RFD", ids::kRuralRoute},      {"HC", ids::kHighwayContract},
      {"STAR ROUTE", ids::kHighwayContract}, {"MAIN ST", -1},            {"NEW", -1}};
  // A sequence must match as a whole: NEW begins NEW YORK but gives -1. Different spellings, such
  // as PO BOX, P O BOX and POBOX, share one id.
  for (const auto& [text, id] : phrases) EXPECT_EQ(table.FindMultiWordId(KeysOf(text)), id) << text;
  EXPECT_GE(table.GetMultiWordMap().GetLongest(), 4);

  EXPECT_TRUE(table.IsUrbanizationName(KeysOf("LAS FLORES")));
  EXPECT_TRUE(table.IsUrbanizationName(KeysOf("SANTA ROSA")));
  EXPECT_FALSE(table.IsUrbanizationName(KeysOf("LAS")));

  CNormStringKeyList keys;
  // The list is filled beforehand to show that a failed call empties it and keeps neither the old
  // key nor the MAIN it had already passed.
  keys.Add(CNormStringKey(5, 255));
  EXPECT_FALSE(table.NormalizeToKeyList("MAIN XYZZY", keys));
  EXPECT_TRUE(keys.IsEmpty());
  // Blank text counts as success with an empty list, unlike an unknown word, which is a failure.
  EXPECT_TRUE(table.NormalizeToKeyList("  ", keys));
  EXPECT_TRUE(keys.IsEmpty());
  EXPECT_TRUE(table.NormalizeToKeyList(" 12  MAIN ", keys));
  EXPECT_EQ(keys.GetCount(), 2);
}

// A one-word sequence is answered from the table's own index: the same id as
// the word-sequence map's search gives, whatever the word's form, for every
// word that starts a sequence, its neighbouring ids and ids of no word.
TEST(SemanticStringTableTest, OneWordSequencesAnswerAsTheMapsSearch) {
  LoadSample();
  CSemanticStringTable& table = Table();
  // The set drops duplicates, as neighbouring ids of different entries can coincide. The starting
  // values add the unset id, two numbers and the last id before the texts.
  std::set<std::int32_t> words = {-1, 0, 1, kFirstTextId - 1};
  for (const auto& entry : table.GetMultiWordMap().GetEntries()) {
    const std::int32_t word = entry.keys.GetKeys().front().GetId();
    words.insert({word - 1, word, word + 1});
  }
  int named = 0;
  for (const std::int32_t word : words) {
    for (const std::uint8_t form : {std::uint8_t{255}, std::uint8_t{1}, std::uint8_t{254}}) {
      CNormStringKeyList keys;
      keys.Add(CNormStringKey(word, form));
      // Preset to -1, which stands for no match, because the result of FindId is not looked at.
      std::int32_t expected = -1;
      table.GetMultiWordMap().FindId(keys, expected);
      // The form is converted to int because a uint8_t would be printed as a character.
      EXPECT_EQ(table.FindMultiWordId(keys), expected) << word << " form " << int(form);
      if (expected != -1) ++named;
    }
  }
  // The sample names states and route words by one word.
  EXPECT_GT(named, 30);
}

TEST(SemanticStringTableTest, TokensDenoteTheSameWord) {
  LoadSample();
  CSemanticStringTable& table = Table();
  // An alias equals either of the words it stands for, so CT matches both COURT and CONNECTICUT,
  // and the order of the arguments does not matter for that.
  EXPECT_TRUE(table.TokensSemanticallyEqual(CParseToken("CT"), CParseToken("COURT")));
  EXPECT_TRUE(table.TokensSemanticallyEqual(CParseToken("CONNECTICUT"), CParseToken("CT")));
  EXPECT_FALSE(table.TokensSemanticallyEqual(CParseToken("CT"), CParseToken("STREET")));
  EXPECT_FALSE(table.TokensSemanticallyEqual(CParseToken("CT"), CParseToken("MAIN")));
  EXPECT_TRUE(table.TokensSemanticallyEqual(CParseToken("AVE"), CParseToken("AVENUE")));
  EXPECT_FALSE(table.TokensSemanticallyEqual(CParseToken("AVE"), CParseToken("ST")));
  EXPECT_TRUE(table.TokensSemanticallyEqual(CParseToken("CT"), CParseToken("CT")));
}

TEST(SemanticStringTableTest, CachedTokensAreSharedAndNumbersAgeOut) {
  const WrittenCas& file = LoadSample();
  CSemanticStringTable& table = Table();
  const CNormStringKey ave = CParseToken("AVE").GetKey();
  const auto first = table.GetTokenForKey(ave);
  EXPECT_EQ(first, table.GetTokenForKey(ave));
  EXPECT_EQ(first->GetText(), "AVE");
  EXPECT_EQ(first->GetSemanticId(), ids::kAvenue);
  EXPECT_EQ(first->GetCachedHasDigit(), 0);  // the character tests are filled before sharing

  // Many threads asking at once all get the one token of the slot.
  const CNormStringKey street(file.Id("STREET"), 0);
  std::vector<const CParseToken*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // The threads keep bare addresses, which are compared but not dereferenced. STREET has not
    // been asked for before in this test, so the threads compete to fill its slot.
    threads.emplace_back([&, i] { seen[i] = table.GetTokenForKey(street).get(); });
  }
  for (std::thread& t : threads) t.join();
  for (const CParseToken* t : seen) EXPECT_EQ(t, seen[0]);

  // The clock is fixed before the first number token is made, so the idle times below are exact.
  platform::SetManualClock(1700000000);
  const CNormStringKey twelve(12, 255);
  const CNormStringKey thirteen(13, 255);
  const CNormStringKey fourteen(14, 255);
  const auto early = table.GetTokenForKey(twelve);
  EXPECT_EQ(early->GetKey().GetId(), 12);
  EXPECT_TRUE(early->HasClassBit(WordClass::Number));
  const auto kept = table.GetTokenForKey(thirteen);
  platform::AdvanceManualClock(30000);
  EXPECT_EQ(table.GetTokenForKey(thirteen), kept);  // used again after 30 s
  platform::AdvanceManualClock(40000);
  // At this point 12 has been idle for 70 s and 13 for 40 s, since 13 was used again at 30 s. The
  // miss on 14 drops the first and keeps the second.
  table.GetTokenForKey(fourteen);  // a miss 70 s after the first use purges idle entries
  EXPECT_EQ(table.GetTokenForKey(thirteen), kept);
  // early still owns the old token, so its memory cannot be reused and a different address proves
  // that a new token was made.
  EXPECT_NE(table.GetTokenForKey(twelve), early);
  // The manual clock is shared by the process and has to be cleared before other tests run.
  platform::ClearManualClock();

  // A key that names no text gets a token of its own, not a cache slot.
  const auto odd = table.GetTokenForKey(CNormStringKey(1000000, 255));
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->GetText(), "");
}

TEST(SemanticStringTableTest, ConstructionWithoutATableLeavesTheTokenUnclassified) {
  ASSERT_EQ(GetSemanticStringTable(), nullptr);
  const CParseToken token("Ave.");
  // The text is still normalised without a table: Ave. becomes AVE. Only the lookup is left out,
  // and the key list below stays empty for want of a normalizer.
  EXPECT_EQ(token.GetText(), "AVE");
  EXPECT_FALSE(token.IsLookedUp());
  EXPECT_TRUE(token.GetKey().IsEmpty());
  CNormStringKeyList keys;
  keys.AddSemanticString("MAIN");
  EXPECT_TRUE(keys.IsEmpty());
}

// Damaged string tables.

std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
  // Writes the value with its lowest byte first, so 0x80000005 becomes 05 00 00 80. The vector is
  // passed by value and the caller's bytes stay as they were; at() throws if the position lies
  // outside the file.
  for (int i = 0; i < 4; ++i) bytes.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Reads what Patched writes. The top byte is cast first because a promoted int cannot hold a
  // value such as 0x80 shifted by 24.
  return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

// Loads the given bytes instead of those in written. On success the table stays published after
// the call.
CGenericError LoadBytes(const testkit::WrittenAddressCas& written, const std::vector<std::uint8_t>& bytes) {
  const WrittenCas file(written, bytes);
  return CreateFrom(file.path);
}

TEST(SemanticStringTableTest, DamagedTablesGiveClearErrors) {
  const testkit::WrittenAddressCas written = testkit::WriteAddressCas(testkit::SampleAddressCas());
  const testkit::CasLayout& at = written.layout;
  const std::vector<std::uint8_t>& good = written.bytes;
  const std::size_t directory = at.stringTable;
  // The directory holds the number of texts at offset 36 and the number of forms at offset 48. The
  // section data begins 16 bytes after the start of a section, hence the + 16 here and below.
  const std::uint32_t count = U32(good, directory + 36);
  const std::size_t buckets = at.prefixTable + 16;

  // Two neighbouring texts of the blob swapped (ALLEY and ALLY, ten bytes with the zero between).
  std::vector<std::uint8_t> swapped = good;
  {
    const std::string blob(good.begin() + static_cast<long>(at.blob + 16),
                           good.begin() + static_cast<long>(at.semantic));
    // The length 12 is given because the pattern contains zeros, which would end it early. The
    // leading zero makes sure that ALLEY is a whole text and not the end of a longer one.
    const std::size_t p = blob.find(std::string("\0ALLEY\0ALLY\0", 12));
    ASSERT_NE(p, std::string::npos);
    const std::size_t alley = at.blob + 16 + p + 1;
    // ALLEY, zero, ALLY and ALLY, zero, ALLEY are both ten bytes long, so the number of texts and
    // the size of the blob stay the same and only the order is broken.
    std::copy_n("ALLY\0ALLEY", 10, swapped.begin() + static_cast<long>(alley));
  }

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::int32_t type;
    const char* message;
  };
  const char* const mismatch =
      "The datafile is corrupted.  The number of actual string entries does not match the expected amount listed in "
      "the header.";
  const char* const prefix = "The datafile is corrupted.  The string prefix index does not match the string entries.";
  // Apart from the swapped texts, each case changes a single 32-bit field of the good file, so
  // that the load reaches the check it is meant for. Buckets are four bytes each, and the one at
  // index 19683 is the closing value.
  const Case cases[] = {
      {"one text more than the header says", Patched(good, directory + 36, count - 1), 8, mismatch},
      {"one text less than the header says", Patched(good, directory + 36, count + 1), 8, mismatch},
      {"more texts than bytes", Patched(good, directory + 36, 0x7FFFFFFF), 8, mismatch},
      {"texts out of order", swapped, 8, "The datafile is corrupted.  The string entries are out of order."},
      {"bad section header", Patched(good, at.blob, 0x31325651), 2, "Address.cas has been corrupted."},
      {"section overrun", Patched(good, at.blob + 12, U32(good, at.blob + 12) + 64), 2,
       "Address.cas has been corrupted."},
      {"a bucket beyond the texts", Patched(good, buckets + 4 * 1000, count + 1), 8, prefix},
      {"buckets running backwards", Patched(good, buckets + 4 * 19000, 0), 8, prefix},
      {"closing value below the count", Patched(good, buckets + 4 * 19683, count - 1), 8, prefix},
      {"a negative bucket", Patched(good, buckets, 0xFFFFFFFF), 8, prefix},
      {"a form id far outside the id space", Patched(good, at.semantic + 16 + 8, 0x80000005), 8,
       "The datafile is corrupted.  A semantic entry names a word id outside the id space."},
      {"fewer forms than the entries hold", Patched(good, directory + 48, U32(good, directory + 48) - 1), 2,
       "CSemanticFormMgr::LoadFormsList - nNumForms is too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CGenericError error = LoadBytes(written, c.bytes);
    EXPECT_EQ(error.type, c.type);
    EXPECT_EQ(error.message, c.message);
    // A table left published here would make the next case a comparison with a loaded release
    // instead of a fresh load.
    EXPECT_EQ(GetSemanticStringTable(), nullptr);
  }

  // A failed load leaves nothing behind: the good file loads afterwards.
  EXPECT_FALSE(LoadBytes(written, good).IsError());
  EXPECT_NE(GetSemanticStringTable(), nullptr);
}

TEST(SemanticStringTableTest, SemanticEntriesAreLimitedAndNeedAForm) {
  testkit::AddressCas cas = testkit::SampleAddressCas();
  // The sample's own entries stay in front and the rest is filled with copies. 65536 is the first
  // count refused; the file below holds 65535, the largest count accepted.
  cas.strings.semanticEntries.resize(65536, testkit::CasSemanticEntry{0, {{"MAIN", 0x40}}});
  const testkit::WrittenAddressCas tooMany = testkit::WriteAddressCas(cas);
  CGenericError error = LoadBytes(tooMany, tooMany.bytes);
  EXPECT_EQ(error.type, 6);
  EXPECT_EQ(error.message, "Too many Semantic Table entries in the data files");

  cas.strings.semanticEntries.resize(65535);
  const testkit::WrittenAddressCas most = testkit::WriteAddressCas(cas);
  error = LoadBytes(most, most.bytes);
  EXPECT_FALSE(error.IsError()) << error.message;
  EXPECT_EQ(Table().GetFormMgr().GetEntryCount(), 65535);
}

TEST(SemanticStringTableTest, AnEntryWithoutFormsIsRefused) {
  testkit::AddressCas cas = testkit::SampleAddressCas();
  // An empty form list is an error of its own, the counterpart of the too large count in the
  // damaged tables.
  cas.strings.semanticEntries[10].forms.clear();
  const testkit::WrittenAddressCas written = testkit::WriteAddressCas(cas);
  const CGenericError error = LoadBytes(written, written.bytes);
  EXPECT_EQ(error.type, 2);
  EXPECT_EQ(error.result, static_cast<std::int32_t>(0x80004005u));
  EXPECT_EQ(error.message, "CSemanticFormMgr::LoadFormsList - nNumForms is too small");
  EXPECT_EQ(GetSemanticStringTable(), nullptr);
}

TEST(SemanticStringTableTest, AliasLoopsInDamagedDataEnd) {
  // Two alias entries that stand for each other.
  testkit::CasStringTable strings;
  // Both entries carry the alias bit 21 and the suffix bits 14 and 7. Looking for the suffix of AX
  // leads to BX, and BX leads back to AX.
  strings.semanticEntries = {{(1u << 21) | (1u << 14) | (1u << 7), {{"AX", 0x80}, {"BX", 0}}},
                             {(1u << 21) | (1u << 14) | (1u << 7), {{"BX", 0x80}, {"AX", 0}}}};
  const testkit::WrittenAddressCas written = testkit::WriteStringTableFile(strings, true);
  // Declared before the file object, so the file object is destroyed first, while the directory
  // still exists.
  testkit::TempDir dir;
  dir.WriteFile("StringTable.cas", written.bytes);
  AddressMatching::DataFiles::CStringTableFile file(false, true);
  CGenericError error;
  ASSERT_FALSE(file.Open(error, LocationOf(dir.Join("StringTable.cas"))).IsError()) << error.message;
  CSemanticStringTable table;
  ASSERT_FALSE(table.Load(file).IsError());
  // The search has to give up with -1 instead of going round the loop. This table is a local
  // object, so the process-wide one is not involved.
  EXPECT_EQ(table.GetSuffixId("AX"), -1);
  EXPECT_EQ(table.GetStringCount(), 2);
  table.Reset();
  EXPECT_EQ(table.GetStringCount(), 0);
  EXPECT_EQ(table.FindEntry("AX"), nullptr);
}

TEST(SemanticStringTableTest, AnotherReleaseIsRefusedWhileATableIsLoaded) {
  const WrittenCas& loaded = LoadSample();
  CSemanticStringTable* table = GetSemanticStringTable();

  testkit::AddressCas newer = testkit::SampleAddressCas();
  newer.releaseDate = {2024, 6, 15};
  const WrittenCas newerFile(newer);
  CGenericError error = CreateFrom(newerFile.path);
  EXPECT_EQ(error.type, 8);
  // The code tells which way the dates differ, and the message names both releases, the refused
  // one and the loaded one.
  EXPECT_EQ(error.code, ErrorHandling::ResultCode::DatafileNewer);
  EXPECT_NE(error.message.find("release 2024/06/15"), std::string::npos) << error.message;
  EXPECT_NE(error.message.find("release 2024/05/15"), std::string::npos) << error.message;
  EXPECT_EQ(GetSemanticStringTable(), table);

  testkit::AddressCas older = testkit::SampleAddressCas();
  older.releaseDate = {2024, 4, 15};
  // The temporary lives until the end of the full expression, so its path can be used throughout
  // the call.
  EXPECT_EQ(CreateFrom(WrittenCas(older).path).code, ErrorHandling::ResultCode::DatafileOlder);

  // Same dates, other words.
  testkit::AddressCas other = testkit::SampleAddressCas();
  // With equal dates neither newer nor older applies. The extra word alone makes the release
  // differ, and the general failure code is returned.
  other.strings.words.push_back("ZEBRA");
  error = CreateFrom(WrittenCas(other).path);
  EXPECT_TRUE(error.IsError());
  EXPECT_EQ(error.code, static_cast<std::int32_t>(0x80004005u));

  // The loaded release itself is still accepted.
  EXPECT_FALSE(CreateFrom(loaded.path).IsError());
  EXPECT_EQ(GetSemanticStringTable(), table);
}

}  // namespace
