/*
 * Carries one name through normalisation in two forms. CParsedName supplies the text of each part,
 * the tokenizer's lists are appended to the matching parts of CIntermediateName, casing is applied
 * there, and AssignFromIntermediate turns the token texts back into text. The parts stay apart all
 * the way, so a token returns to the part it was cut from.
 */
#pragma once
// The five parts of a name as text (salutation and suffix as lists of words)
// and as token lists.

#include <string>
#include <vector>

#include "nameparsing/NameToken.h"

namespace NameParsingModule {

// Pieces joined by single blanks, except that a piece beginning with a comma
// follows the text before it directly. Empty pieces add nothing.
std::string JoinNamePieces(const std::vector<std::string>& pieces);

class CIntermediateName;

class CParsedName {
 public:
  CParsedName() = default;
  CParsedName(const CParsedName&) = default;
  CParsedName& operator=(const CParsedName&) = default;
  virtual ~CParsedName() = default;

  void Clear();
  // Words add up in call order, whereas the setters for the first, middle and last name replace
  // the whole text.
  void AddSalutation(const std::string& word) { salutation_.push_back(word); }
  void AddSuffix(const std::string& word) { suffix_.push_back(word); }
  void SetFirstName(const std::string& text) { first_ = text; }
  void SetMiddleName(const std::string& text) { middle_ = text; }
  void SetLastName(const std::string& text) { last_ = text; }
  std::string GetFirstName() const { return first_; }
  std::string GetMiddleName() const { return middle_; }
  std::string GetLastName() const { return last_; }
  std::string GetSalutationText() const { return JoinNamePieces(salutation_); }
  // Joined anew on each call from the words held then: "JR" and ",MD" give "JR,MD", while "JR" and
  // "MD" give "JR MD".
  std::string GetSuffixText() const { return JoinNamePieces(suffix_); }
  // Rebuilds the five parts from the token texts.
  void AssignFromIntermediate(const CIntermediateName& name);

 private:
  std::vector<std::string> salutation_;
  std::string first_;
  std::string middle_;
  std::string last_;
  std::vector<std::string> suffix_;
};

class CIntermediateName {
 public:
  CIntermediateName() = default;
  CIntermediateName(const CIntermediateName&) = default;
  CIntermediateName& operator=(const CIntermediateName&) = default;
  virtual ~CIntermediateName() = default;

  void Clear();
  void AppendSalutationTokens(const CNameTokenList& tokens) { Append(salutation_, tokens); }
  void AppendFirstNameTokens(const CNameTokenList& tokens) { Append(first_, tokens); }
  void AppendMiddleNameTokens(const CNameTokenList& tokens) { Append(middle_, tokens); }
  void AppendLastNameTokens(const CNameTokenList& tokens) { Append(last_, tokens); }
  void AppendSuffixTokens(const CNameTokenList& tokens) { Append(suffix_, tokens); }

  int GetSalutationCount() const { return salutation_.GetCount(); }
  int GetFirstNameCount() const { return first_.GetCount(); }
  int GetMiddleNameCount() const { return middle_.GetCount(); }
  int GetLastNameCount() const { return last_.GetCount(); }
  int GetSuffixCount() const { return suffix_.GetCount(); }

  // The index counts from 0. With two tokens held, 0 and 1 copy a token out, while -1 or 2 leaves
  // the caller's token cleared.
  void GetSalutationToken(int index, CNameToken& token) const { salutation_.GetAt(index, token); }
  void GetFirstNameToken(int index, CNameToken& token) const { first_.GetAt(index, token); }
  void GetMiddleNameToken(int index, CNameToken& token) const { middle_.GetAt(index, token); }
  void GetLastNameToken(int index, CNameToken& token) const { last_.GetAt(index, token); }
  void GetSuffixToken(int index, CNameToken& token) const { suffix_.GetAt(index, token); }

  // A reference to the list held here, not a copy: it shows later changes and must not be used
  // after this object is gone.
  const CNameTokenList& Salutation() const { return salutation_; }
  const CNameTokenList& First() const { return first_; }
  const CNameTokenList& Middle() const { return middle_; }
  const CNameTokenList& Last() const { return last_; }
  const CNameTokenList& Suffix() const { return suffix_; }

  // Re-cases the five lists (NameCase; any other mode changes nothing).
  void ApplyCase(int mode);

 private:
  // Leaves the source list unchanged; TokenizeName passes the same scratch list for each part in
  // turn.
  static void Append(CNameTokenList& to, const CNameTokenList& tokens);

  CNameTokenList salutation_;
  CNameTokenList first_;
  CNameTokenList middle_;
  CNameTokenList last_;
  CNameTokenList suffix_;
};

}  // namespace NameParsingModule
