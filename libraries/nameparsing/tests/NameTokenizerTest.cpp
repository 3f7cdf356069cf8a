// Name text cut into tokens over the built word map: separators, periods,
// the rewrites of degrees and joint salutations, hyphens with blanks, and the
// joining of two- and three-word keys.
#include <gtest/gtest.h>

#include <string>

#include "nameparsing/NameTokenizer.h"
#include "nameparsing/NameWordInfoMap.h"

namespace {

using namespace NameParsingModule;

// One built map for all tests here, filled on first use and never deleted. It is handed out as
// const, so no test can add words that others would see.
const CNameWordInfoMap& TokenizerMap() {
  static CNameWordInfoMap* map = [] {
    auto* built = new CNameWordInfoMap();
    built->Build(0);
    return built;
  }();
  return *map;
}

// The token texts joined by '|'.
std::string TokenTexts(const CNameTokenList& tokens) {
  std::string joined;
  // The bar goes before every token but the first. A token that is itself a bar therefore shows as
  // three in a row, as in "A|+|B|||C".
  for (const CNameToken& token : tokens.Tokens()) joined += (joined.empty() ? "" : "|") + token.GetText();
  return joined;
}

CNameTokenList TokenizeText(const std::string& text) {
  CNameTokenList tokens;
  // Tokenize ignores its options, so these values have no effect on the tokens.
  CNameTokenizer(TokenizerMap()).Tokenize(text, CNameParseOptions(2, 2, true, false, 1), tokens);
  return tokens;
}

struct TokenizeCase {
  const char* text;
  const char* tokens;
};

TEST(NameTokenizerTest, TextsBecomeTheirTokens) {
  // "ph.d." is not rewritten, since the rewrites match case, and splits after each period. In
  // "Smith  -Jones" the rewrite takes one of the two blanks, so the other still separates the
  // words. "CH (1LT)" is joined from two words, while "CH(1LT)" is a single word because
  // parentheses do not separate. "XIU MEI" stays apart although the map has that key: it was added
  // as one word, so XIU has no entry that would make the joiner wait.
  const TokenizeCase cases[] = {
      {"  John   Smith  ", "John|Smith"},
      {"", ""},
      {" \t\r\n ", ""},
      {"J.R.", "J.|R."},
      {"J..R", "J.|.|R"},
      {"Smith,Jr", "Smith|,|Jr"},
      {"A&B", "A|&|B"},
      {"A+B|C", "A|+|B|||C"},
      {"O'Neil-Smith", "O'Neil-Smith"},
      {"Ph.D.", "PhD."},
      {"Ed.D.", "EdD."},
      {"M.D.", "MD."},
      {"O.D.", "OD."},
      {"ph.d.", "ph.|d."},
      {"M/M John", "MR|and|MRS|John"},
      {"MR/MRS Smith", "MR|and|MRS|Smith"},
      {"MRMRS Smith", "Mr|and|Mrs|Smith"},
      {"COL/MRS Smith", "COL|and|MRS|Smith"},
      {"DR/MRS Smith", "DR|and|MRS|Smith"},
      {"M/M", "M|/|M"},
      {"Smith - Jones", "Smith-Jones"},
      {"Smith -Jones", "Smith-Jones"},
      {"Smith  -Jones", "Smith|-Jones"},
      {"VAN DER BERG", "VAN DER|BERG"},
      {"van der berg", "van der|berg"},
      {"DE LA CRUZ", "DE LA|CRUZ"},
      {"CHAPLAIN FIRST LIEUTENANT SMITH", "CHAPLAIN FIRST LIEUTENANT|SMITH"},
      {"CHAPLAIN SMITH", "CHAPLAIN|SMITH"},
      {"CH (1LT) SMITH", "CH (1LT)|SMITH"},
      {"CH(1LT) SMITH", "CH(1LT)|SMITH"},
      {"LT COL SMITH", "LT COL|SMITH"},
      {"THE VAN DER BERG", "THE|VAN DER|BERG"},
      {"DOCTOR OF PHILOSOPHY", "DOCTOR OF PHILOSOPHY"},
      {"Chief Executive Officer Jones", "Chief Executive Officer|Jones"},
      {"C/O Smith", "C / O|Smith"},
      {"c/o: Smith", "c / o:|Smith"},
      {"ATTN. Smith", "ATTN.|Smith"},
      {"SMITH VAN", "SMITH|VAN"},
      {"VAN", "VAN"},
      {"XIU MEI", "XIU|MEI"},
      {"Jos\xC3\xA9 M\xC3\xBCller", "Jos\xC3\xA9|M\xC3\xBCller"},
  };
  for (const TokenizeCase& c : cases) {
    EXPECT_EQ(TokenTexts(TokenizeText(c.text)), c.tokens) << '"' << c.text << '"';
  }
}

// index picks the token to check; key and kinds are what it must carry.
struct TokenKeyCase {
  const char* text;
  int index;
  const char* key;
  std::uint32_t kinds;
};

TEST(NameTokenizerTest, TokensCarryTheirKeysAndKinds) {
  // Keys are in upper case and without periods, so the lone "." of "J..R" has an empty key, which
  // the map does not hold. Only ASCII letters are raised: the accented letter written as \xC3\xA9
  // keeps its bytes. A joined token carries the kinds of the whole key, not those of its words.
  const TokenKeyCase cases[] = {
      {"Ph.D.", 0, "PHD", SuffixWord},
      {"C/O Smith", 0, "C / O", AttentionWord},
      {"ATTN. Smith", 0, "ATTN", AttentionWord},
      {"ATTN: Smith", 0, "ATTN:", AttentionWord},
      {"van der berg", 0, "VAN DER", ParticleWord},
      {"van der berg", 1, "BERG", AbsentWord},
      {"CHAPLAIN FIRST LIEUTENANT SMITH", 0, "CHAPLAIN FIRST LIEUTENANT", TitleWord},
      {"XIU MEI", 0, "XIU", AbsentWord},
      {"q", 0, "Q", MaleFirstName},
      {"i", 0, "I", SuffixWord},
      {"v", 0, "V", SuffixWord},
      {"Smith,Jr", 1, ",", AbsentWord},
      {"J..R", 1, "", AbsentWord},
      {"anna-marie", 0, "ANNA-MARIE", FemaleFirstName},
      {"Jos\xC3\xA9", 0, "JOS\xC3\xA9", AbsentWord},
  };
  for (const TokenKeyCase& c : cases) {
    SCOPED_TRACE(c.text);
    const CNameTokenList tokens = TokenizeText(c.text);
    CNameToken token;
    // An index past the end would give an empty token, so a wrong split fails on key or kinds
    // here.
    tokens.GetAt(c.index, token);
    EXPECT_EQ(token.GetKey(), c.key);
    EXPECT_EQ(token.WordInfo().kinds, c.kinds);
  }
}

TEST(NameTokenizerTest, AppendsToTheListAndNeedsABuiltMap) {
  CNameTokenList tokens;
  CNameTokenizer tokenizer(TokenizerMap());
  tokenizer.Tokenize("Ann", CNameParseOptions(), tokens);
  // VAN DER ends the text right after the pair is complete; the second call must leave "Ann" in
  // the list.
  tokenizer.Tokenize("VAN DER", CNameParseOptions(), tokens);
  EXPECT_EQ(TokenTexts(tokens), "Ann|VAN DER");
  CNameToken token;
  // Index 2 is one past the two tokens; the token comes back cleared instead of keeping its old
  // content.
  tokens.GetAt(2, token);
  EXPECT_EQ(token.GetText(), "");
  EXPECT_EQ(token.WordInfo().kinds, 0u);
  tokens.GetAt(-1, token);
  EXPECT_EQ(token.GetKey(), "");

  const CNameWordInfoMap unbuilt;
  // The first lookup reports the unbuilt map and ends the loop, so the two tokens from before stay
  // and none is added.
  CNameTokenizer(unbuilt).Tokenize("John Smith", CNameParseOptions(), tokens);
  EXPECT_EQ(tokens.GetCount(), 2);
}

}  // namespace
