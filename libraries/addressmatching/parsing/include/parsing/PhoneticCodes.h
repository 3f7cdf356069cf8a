#pragma once
// Whole phonetic codes of words (every code letter the Modified Metaphone
// builder produces, not only the first) and the two caches of them that the
// token-list processor keeps, one per code mode, keyed by the word's entry in
// the semantic string table.
//
// Code modes: 0 keeps a vowel code only at the start of the code; 1 keeps
// every vowel code (as "A").

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "parsing/ParseToken.h"
#include "datatypes/PhoneticKey.h"

namespace AddressMatching::DataTypes {

// Collects every code of a word into a string.
class CNarrowStringPhoneticAdapter final : public IPhoneticSink {
 public:
  CNarrowStringPhoneticAdapter(std::string& out, int mode) : out_(out), mode_(mode) {}

  bool HasKey() const override { return false; }
  void Reset() override { out_.clear(); }
  void AddVowel() override {
    if (out_.empty() || mode_ == 1) out_ += 'A';
  }
  void AddB() override { out_ += 'B'; }
  void AddF() override { out_ += 'F'; }
  void AddH() override { out_ += 'H'; }
  void AddJ() override { out_ += 'J'; }
  void AddK() override { out_ += 'K'; }
  void AddL() override { out_ += 'L'; }
  void AddM() override { out_ += 'M'; }
  void AddN() override { out_ += 'N'; }
  void AddP() override { out_ += 'P'; }
  void AddR() override { out_ += 'R'; }
  void AddS() override { out_ += 'S'; }
  void AddSH() override { out_ += 'X'; }
  void AddCH() override { out_ += 'c'; }
  void AddT() override { out_ += 'T'; }
  void AddTH() override { out_ += 't'; }
  void AddV() override { out_ += 'V'; }
  void AddW() override { out_ += 'W'; }
  void AddY() override { out_ += 'Y'; }
  // Letters and digits; no blank, no punctuation, nothing unprintable.
  void AddOtherChar(char ch) override;

 private:
  std::string& out_;
  int mode_;
};

}  // namespace AddressMatching::DataTypes

namespace AddressMatching::Parsing {

class CAvailableTokenList;

// Every code of the word, in order, in the given code mode.
std::string BuildPhoneticCode(const std::string& word, int mode);

// The token-list processor's two code caches. Entries idle for more than a
// minute are dropped by the next miss after the minute has passed.
class CPhoneticCodeCache {
 public:
  CPhoneticCodeCache();
  ~CPhoneticCodeCache();
  CPhoneticCodeCache(const CPhoneticCodeCache&) = delete;
  CPhoneticCodeCache& operator=(const CPhoneticCodeCache&) = delete;

  // The code of the token's word: cached for words of the semantic string
  // table in modes 0 and 1, built every time otherwise.
  std::string GetTokenCode(const CParseToken& token, int mode);
  // The codes of the tokens one after the other.
  std::string GetListCode(const CAvailableTokenList& tokens, int mode);
  void ClearCodeCaches();

  // The number of cached codes of a mode.
  std::size_t GetCachedCount(int mode);

 private:
  struct Entry {
    std::int64_t lastUse = 0;
    std::string code;
  };
  struct Cache {
    std::mutex lock;
    std::unordered_map<int, Entry> entries{8};
  };

  Cache caches_[2];
};

}  // namespace AddressMatching::Parsing
