/*
 * Checks how a written country name is turned into a table key and a canonical name, first by
 * exact lookup and then by a fuzzy search for misspellings. Two small wrappers gather the result
 * flag, key and name of a lookup so that table rows can be compared in one step. The exact cases
 * cover case folding and dropped punctuation, and the fuzzy ones cover similar spellings and texts
 * that must find nothing. The last tests run very long input and several threads at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "matchinglogic/CountryNames.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;

// The strings start empty, so a row that expects no match can compare them with empty text,
// provided the failed lookup leaves them so.
struct Found {
  bool found = false;
  std::string key;
  std::string name;
};

Found Exact(const std::string& text) {
  Found f;
  f.found = ML::LookupCountry(text, f.key, f.name);
  return f;
}

Found Fuzzy(const std::string& text) {
  Found f;
  f.found = ML::LookupCountryFuzzy(text, f.key, f.name);
  return f;
}

TEST(CountryNamesTest, WrittenFormsOfTheUnitedStates) {
  for (const char* text : {"USA", "usa", "AMERICA", "U.S.A.", "US", "United States of America", "UNITED STATES"}) {
    const Found f = Exact(text);
    EXPECT_TRUE(f.found) << text;
    EXPECT_EQ(f.name, ML::kDomesticCountryName) << text;
  }
  // The key returned is the form that matched, not the input. Points and spaces are dropped here,
  // while the name is the same for all the forms.
  EXPECT_EQ(Exact("U.S.A.").key, "USA");
  EXPECT_EQ(Exact("United States of America").key, "UNITEDSTATESOFAMERICA");
}

TEST(CountryNamesTest, KeysAndTheirCanonicalNames) {
  struct Case {
    const char* text;
    const char* key;
    const char* name;
  };
  // The text is tried in capitals with its punctuation first, so KOREA, REPUBLIC OF keeps its
  // comma in the key. Only if that fails are other characters removed, as in G.B.R. to GBR.
  const Case cases[] = {
      {"KP", "KP", "NORTH KOREA"},
      {"KR", "KR", "SOUTH KOREA"},
      {"korea, republic of", "KOREA, REPUBLIC OF", "SOUTH KOREA"},
      {"ENGLAND", "ENGLAND", "ENGLAND"},
      {"SCOTLAND", "SCOTLAND", "SCOTLAND"},
      {"WALES", "WALES", "WALES"},
      {"south wales uk", "SOUTH WALES UK", "WALES"},
      {"UK", "UK", "UNITED KINGDOM"},
      {"GBR", "GBR", "UNITED KINGDOM"},
      {"CAN", "CAN", "CANADA"},
      {"Canada", "CANADA", "CANADA"},
      {"DE", "DE", "GERMANY"},
      {"Cote d'Ivoire", "COTE D'IVOIRE", "COTE D'IVOIRE"},
      {"BOSNIA & HERZEGOVINA", "BOSNIA & HERZEGOVINA", "BOSNIA AND HERZEGOVINA"},
      {"VATICAN CITY STATE (HOLY SEE)", "VATICAN CITY STATE (HOLY SEE)", "VATICAN"},
      {"IRAN", "IRAN", "IRAN"},
      {"VIET NAM", "VIET NAM", "VIET NAM"},
      {"Vietnam", "VIETNAM", "VIET NAM"},
      {"COMS", "COMS", "COMOROS"},
      {"CURACAO", "CURACAO", "CURACAO"},
      // The first row of a key wins.
      {"NI", "NI", "NICARAGUA"},
      {"SC", "SC", "SCOTLAND"},
      {"WS", "WS", "SAMOA"},
      {"NIR", "NIR", "NORTHERN IRELAND"},
      // Letters and digits only, when the text itself is no key.
      {"G.B.R.", "GBR", "UNITED KINGDOM"},
      {"New-Zealand", "NEWZEALAND", ""},
  };
  for (const Case& c : cases) {
    const Found f = Exact(c.text);
    // An empty name marks a row that must not be found, and its key is then not compared:
    // New-Zealand shrinks to NEWZEALAND, which is no key.
    if (*c.name == '\0') {
      EXPECT_FALSE(f.found) << c.text;
      continue;
    }
    EXPECT_TRUE(f.found) << c.text;
    EXPECT_EQ(f.key, c.key) << c.text;
    EXPECT_EQ(f.name, c.name) << c.text;
  }
}

TEST(CountryNamesTest, KeysWrittenInMixedCaseAreFound) {
  struct Case {
    const char* text;
    const char* name;
  };
  // Case is ignored when comparing, but the stored name is returned as it stands, so CONGO,
  // Republic of keeps its small letters even for the input COG.
  const Case cases[] = {
      {"CONGO, Democratic Republic of (was Zaire)", "CONGO"},
      {"CONGO DEMOCRATIC REPUBLIC OF (WAS ZAIRE)", "CONGO"},
      {"CONGO, Republic of", "CONGO, Republic of"},
      {"republic of congo", "CONGO, Republic of"},
      {"COG", "CONGO, Republic of"},
      {"GARND DUCHY OF LUXEMBOURG", "LUXEMBOURG"},
      {"Grand Duchy of Luxembourg", "LUXEMBOURG"},
  };
  for (const Case& c : cases) {
    const Found f = Exact(c.text);
    EXPECT_TRUE(f.found) << c.text;
    EXPECT_EQ(f.name, c.name) << c.text;
  }
}

TEST(CountryNamesTest, MisspellingsNeedTheFuzzySearch) {
  struct Case {
    const char* text;
    const char* key;
    const char* name;
  };
  // GIRMUNAAAY and GERMANY share the consonants G, R, M, N, Y. GERMANNY is one edit from GERMANY,
  // 1 of 7 letters or about 14 percent, and CANNADA is one from CANADA, 1 of 6 or about 17
  // percent, so both stay under the limit.
  const Case cases[] = {
      // Consonant codes agree.
      {"GIRMUNAAAY", "GERMANY", "GERMANY"},
      {"Ukrane", "UKRAINE", "UKRAINE"},
      {"FRANC", "FRANCE", "FRANCE"},
      // An edit distance of at most 29 percent of the shorter text.
      {"GERMANNY", "GERMANY", "GERMANY"},
      {"CANNADA", "CANADA", "CANADA"},
      {"Mexico City", "", ""},
      {"SPRINGFIELD IL 62704", "", ""},
  };
  for (const Case& c : cases) {
    // The exact lookup has to fail first, otherwise the row would say nothing about the fuzzy
    // search.
    EXPECT_FALSE(Exact(c.text).found) << c.text;
    const Found f = Fuzzy(c.text);
    EXPECT_EQ(f.found, *c.name != '\0') << c.text;
    EXPECT_EQ(f.key, c.key) << c.text;
    EXPECT_EQ(f.name, c.name) << c.text;
  }
}

TEST(CountryNamesTest, ShortAndEmptyTextsGetNoFuzzySearch) {
  // "MXC" would be close to "MEX" and "MAC", but three letters are not searched.
  for (const char* text : {"MXC", "ZZZ", "", "  ", "..."}) {
    EXPECT_FALSE(Fuzzy(text).found) << text;
  }
  // Texts without letters or digits, or without consonants, match nothing
  // (their empty consonant code would equal that of "AE").
  for (const char* text : {"....", "----------", "EAOU", "  IOIO  "}) {
    EXPECT_FALSE(Fuzzy(text).found) << text;
  }
}

TEST(CountryNamesTest, LongTextsAreAnsweredQuickly) {
  // The text has 1,048,576 letters. No time is measured, so a search whose cost grew badly with
  // length would show only as a very long run.
  const std::string longText(1 << 20, 'Q');
  EXPECT_FALSE(Fuzzy(longText).found);
  // The byte 0xff is negative where char is signed, so the lookup has to handle bytes outside
  // ASCII as well as control characters.
  EXPECT_FALSE(Fuzzy(longText + "\xff\x01").found);
}

TEST(CountryNamesTest, FirstUseFromSeveralThreads) {
  std::vector<std::thread> threads;
  // The vector gets its full size before the threads start, and each thread writes only its own
  // element, so no lock is needed. The names are read after the joins.
  std::vector<std::string> names(4);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The calls compete for the first use only if no earlier test in the same process has already
    // done a lookup.
    threads.emplace_back([&names, i] { names[i] = Fuzzy("GERMANNY").name; });
  }
  for (std::thread& t : threads) t.join();
  for (const std::string& name : names) EXPECT_EQ(name, "GERMANY");
}

}  // namespace
