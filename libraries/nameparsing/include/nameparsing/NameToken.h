#pragma once
// Tokens of a name field: a word or a separator character as written, its
// lookup key (upper case, periods removed) and what the word map knows about
// the key. Bytes from 128 up belong to words and keep their value; case
// mapping is ASCII.

#include <cstdint>
#include <string>
#include <vector>

#include "nameparsing/NameWordInfo.h"

namespace NameParsingModule {

// Casing modes of ApplyCase; any other value changes nothing.
namespace NameCase {
constexpr int Upper = 0;
constexpr int Lower = 1;
constexpr int Proper = 2;
}  // namespace NameCase

// Bytes 0 to 32 and & + , . / | end a word; the six characters are tokens
// of their own.
constexpr bool IsNameSeparator(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 32 || c == '&' || c == '+' || c == ',' || c == '.' || c == '/' || c == '|';
}

// The lookup key of a text: upper case, every period removed.
std::string NameKeyOf(const std::string& text);

class CNameToken {
 public:
  CNameToken() = default;
  CNameToken(const CNameToken&) = default;
  CNameToken& operator=(const CNameToken&) = default;
  CNameToken(CNameToken&&) = default;
  CNameToken& operator=(CNameToken&&) = default;
  virtual ~CNameToken() = default;

  void SetText(std::string text);
  void UpdateKey() { key_ = NameKeyOf(text_); }
  void SetWordInfo(const CNameWordInfo& info) { wordInfo_ = info; }
  void Clear();
  std::string GetText() const { return text_; }
  std::string GetKey() const { return key_; }
  const std::string& Text() const { return text_; }
  const std::string& Key() const { return key_; }
  const CNameWordInfo& WordInfo() const { return wordInfo_; }

  // Appends a blank and the next token's text (and the one after it), takes
  // the given information and recomputes the key.
  void JoinWith(const CNameToken& next, const CNameWordInfo& info);
  void JoinWithTwo(const CNameToken& next, const CNameToken& after, const CNameWordInfo& info);

  // Re-cases the text (NameCase); the key and the information stay.
  void ApplyCase(int mode);
  void ApplyProperCase();

 private:
  std::string text_;
  std::string key_;
  CNameWordInfo wordInfo_;
};

class CNameTokenList {
 public:
  CNameTokenList() = default;
  CNameTokenList(const CNameTokenList&) = default;
  CNameTokenList& operator=(const CNameTokenList&) = default;
  virtual ~CNameTokenList() = default;

  void Add(const CNameToken& token) { tokens_.push_back(token); }
  void Clear() { tokens_.clear(); }
  int GetCount() const { return static_cast<int>(tokens_.size()); }
  // A cleared token for an index out of range.
  void GetAt(int index, CNameToken& token) const;
  void ApplyCase(int mode);
  const std::vector<CNameToken>& Tokens() const { return tokens_; }

 private:
  std::vector<CNameToken> tokens_;
};

// Settings handed to the tokenizer with every call; no step depends on them.
class CNameParseOptions {
 public:
  CNameParseOptions() = default;
  CNameParseOptions(std::int32_t first, std::int32_t second, bool third, bool fourth, std::int32_t fifth)
      : value1(first), value2(second), flag1(third), flag2(fourth), value3(fifth) {}
  CNameParseOptions(const CNameParseOptions&) = default;
  CNameParseOptions& operator=(const CNameParseOptions&) = default;
  virtual ~CNameParseOptions() = default;

  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  bool flag1 = false;
  bool flag2 = false;
  std::int32_t value3 = 0;
};

}  // namespace NameParsingModule
