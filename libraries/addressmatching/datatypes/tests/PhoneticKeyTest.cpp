/*
 * Checks the sound codes derived from words, both the single code kept as a key and the full
 * sequence. CPhoneticKey is tested through its key character, its comparisons and its resets. For
 * full sequences, FullCode hands BuildPhoneticKey a sink that appends one character per reported
 * sound, and the resulting string is compared with the expected one.
 */
#include <gtest/gtest.h>

#include <string>

#include "datatypes/PhoneticKey.h"

namespace {

using AddressMatching::DataTypes::CPhoneticKey;
using AddressMatching::DataTypes::IPhoneticSink;

// Keeps every code the builder reports, vowels included.
class CodeCollector final : public IPhoneticSink {
 public:
  // Stays false even after codes have arrived, so a caller asking whether the key is already found
  // is not told to stop early.
  bool HasKey() const override { return false; }
  void Reset() override { codes.clear(); }
  void AddVowel() override { codes += 'A'; }
  void AddB() override { codes += 'B'; }
  void AddF() override { codes += 'F'; }
  void AddH() override { codes += 'H'; }
  void AddJ() override { codes += 'J'; }
  void AddK() override { codes += 'K'; }
  void AddL() override { codes += 'L'; }
  void AddM() override { codes += 'M'; }
  void AddN() override { codes += 'N'; }
  void AddP() override { codes += 'P'; }
  void AddR() override { codes += 'R'; }
  void AddS() override { codes += 'S'; }
  // Sounds spelt with two letters need a character of their own: X here, and lower-case c and t
  // below, which keeps TH apart from T.
  void AddSH() override { codes += 'X'; }
  void AddCH() override { codes += 'c'; }
  void AddT() override { codes += 'T'; }
  void AddTH() override { codes += 't'; }
  void AddV() override { codes += 'V'; }
  void AddW() override { codes += 'W'; }
  void AddY() override { codes += 'Y'; }
  void AddOtherChar(char ch) override { codes += ch; }

  std::string codes;
};

// Buffer and sink are new on each call, so no code from an earlier word can leak in.
std::string FullCode(const char* word) {
  CodeCollector sink;
  ModifiedMetaphone::CPhoneticBuffer buffer;
  ModifiedMetaphone::BuildPhoneticKey(buffer, word, sink);
  return sink.codes;
}

// Silent first letters are passed over, so KNOX gives N and WRIGHT gives R. A leading blank or
// hyphen is skipped too, and digits stand for themselves: -5TH gives 5. Case is not folded, as
// main gives m and not M.
TEST(PhoneticKeyTest, KeyIsTheFirstCode) {
  struct Case {
    const char* word;
    char key;
  };
  const Case cases[] = {
      {"MAIN", 'M'},  {"OAK", 'A'},      {"ELM", 'A'},     {"AARON", 'A'}, {"HUNT", 'H'},     {"HWY", 'W'},
      {"THOMAS", 'T'}, {"THE", 't'},     {"CHURCH", 'c'},  {"SHORE", 'X'}, {"PHILLIPS", 'F'}, {"KNOX", 'N'},
      {"WRIGHT", 'R'}, {"PSALM", 'S'},   {"XAVIER", 'S'},  {"WHITE", 'W'}, {"123", '1'},      {" MAIN", 'M'},
      {"main", 'm'},   {"-5TH", '5'},    {"GNOME", 'N'},   {"YARD", 'Y'},  {"VINE", 'V'},
  };
  for (const Case& c : cases) {
    const CPhoneticKey key(c.word);
    EXPECT_EQ(key.GetKeyChar(), c.key) << c.word;
    EXPECT_TRUE(key.HasKey()) << c.word;
  }
}

// Empty, blank or punctuation-only words leave the key character at 0, which counts as no key. A
// null word is accepted and gives the same result.
TEST(PhoneticKeyTest, WordsWithoutCodesGiveNoKey) {
  for (const char* word : {"", " ", "--", ".,"}) {
    const CPhoneticKey key(word);
    EXPECT_FALSE(key.HasKey()) << '"' << word << '"';
    EXPECT_EQ(key.GetKeyChar(), 0) << word;
  }
  CPhoneticKey key;
  EXPECT_FALSE(key.HasKey());
  key.SetFromWord(nullptr);
  EXPECT_FALSE(key.HasKey());
}

TEST(PhoneticKeyTest, KeysCompareByTheirCharacter) {
  CPhoneticKey a("MAIN");
  const CPhoneticKey b("MAPLE");
  const CPhoneticKey c("OAK");
  // MAIN and MAPLE are equal because both start with the code M; the rest of the word plays no
  // part.
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a != c);
  a = c;
  EXPECT_TRUE(a == c);
  a.SetFromWord("MAIN");
  EXPECT_EQ(a.GetKeyChar(), 'M');
  a.Reset();
  EXPECT_FALSE(a.HasKey());
}

// Vowels are reported as A whichever letter was written, and one letter can yield two codes: OX
// gives A, K, S. CHURCH gives c, A, R, c, and the TI in NATION becomes X.
TEST(PhoneticKeyTest, FullCodes) {
  struct Case {
    const char* word;
    const char* code;
  };
  const Case cases[] = {
      {"LAUGH", "LAF"},       {"DOUGH", "TA"},     {"SUCCESS", "SAKSAS"}, {"SCHOOL", "SKAL"},
      {"WITZ", "WATS"},       {"THOMAS", "TAMA"},  {"CHURCH", "cARc"},    {"PHILLIPS", "FALAP"},
      {"HWY", "WA"},          {"SIGN", "SAN"},     {"ISLE", "AL"},        {"BOMB", "BAM"},
      {"EDGE", "AJ"},         {"BEAUX", "BA"},     {"SCHUYLER", "SKALAR"}, {"ACCEPT", "AKSAPT"},
      {"CZAR", "SAR"},        {"NATION", "NAXAN"}, {"JOHNSON", "JANSAN"}, {"GHOST", "KAST"},
      {"WICZ", "WATS"},       {"THAMES", "TAMA"},  {"SMITH", "SMAt"},     {"KNIGHT", "NAT"},
      {"SIGNED", "SANAT"},     {"SCENE", "SAN"},    {"EXCEPT", "AKSAPT"},  {"OX", "AKS"},
  };
  for (const Case& c : cases) EXPECT_EQ(FullCode(c.word), c.code) << c.word;
}

}  // namespace
