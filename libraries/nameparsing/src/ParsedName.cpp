/*
 * Carries names between five text parts and five token lists. AssignFromIntermediate replaces the
 * texts with those of the tokens: first, middle and last name are joined by JoinNamePieces,
 * salutation and suffix are handed over token by token. Clearing and casing of a CIntermediateName
 * go through all five lists.
 */
#include "nameparsing/ParsedName.h"

namespace NameParsingModule {

namespace {

std::string JoinNameTokenTexts(const CNameTokenList& tokens) {
  std::vector<std::string> pieces;
  pieces.reserve(tokens.Tokens().size());
  for (const CNameToken& token : tokens.Tokens()) pieces.push_back(token.Text());
  return JoinNamePieces(pieces);
}

}  // namespace

std::string JoinNamePieces(const std::vector<std::string>& pieces) {
  std::string text;
  for (const std::string& piece : pieces) {
    // A piece that starts with a comma sticks to the word before it, and an empty piece adds no
    // blank: "A", "", "B" give "A B".
    if (!text.empty() && !piece.empty() && piece.front() != ',') text += ' ';
    text += piece;
  }
  return text;
}

void CParsedName::Clear() {
  salutation_.clear();
  first_.clear();
  middle_.clear();
  last_.clear();
  suffix_.clear();
}

void CParsedName::AssignFromIntermediate(const CIntermediateName& name) {
  // The add calls below take one token at a time, so the old parts must go first.
  Clear();
  for (const CNameToken& token : name.Salutation().Tokens()) AddSalutation(token.Text());
  first_ = JoinNameTokenTexts(name.First());
  middle_ = JoinNameTokenTexts(name.Middle());
  last_ = JoinNameTokenTexts(name.Last());
  for (const CNameToken& token : name.Suffix().Tokens()) AddSuffix(token.Text());
}

void CIntermediateName::Clear() {
  salutation_.Clear();
  first_.Clear();
  middle_.Clear();
  last_.Clear();
  suffix_.Clear();
}

void CIntermediateName::Append(CNameTokenList& to, const CNameTokenList& tokens) {
  for (const CNameToken& token : tokens.Tokens()) to.Add(token);
}

void CIntermediateName::ApplyCase(int mode) {
  salutation_.ApplyCase(mode);
  first_.ApplyCase(mode);
  middle_.ApplyCase(mode);
  last_.ApplyCase(mode);
  suffix_.ApplyCase(mode);
}

}  // namespace NameParsingModule
