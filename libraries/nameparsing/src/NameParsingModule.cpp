/*
 * Takes a name from text to tokens and back. NormaliseName parses through the module, whose
 * tokenizer fills the five token lists, then cases the tokens and rebuilds the name from them.
 * Initialize must succeed first, since an unbuilt map gives no tokens to rebuild from.
 */
#include "nameparsing/NameParsingModule.h"

#include "nameparsing/NameTokenizer.h"

namespace NameParsingModule {

int CNameParsingModule::Initialize(int option) {
  const int result = map_.Build(option);
  // A non-zero result also resets the flag left by an earlier success.
  isInitialized_ = result == 0;
  return result;
}

void CNameParsingModule::ParseName(const CParsedName& name, CNameParseOptions options,
                                   CIntermediateName& result) const {
  const CNameTokenizer tokenizer(map_);
  tokenizer.TokenizeName(name, options, result);
}

void NormaliseName(const CNameParsingModule& module, CParsedName& name, std::optional<int> casingMode) {
  CIntermediateName tokens;
  module.ParseName(name, CNameParseOptions(2, 2, true, false, 1), tokens);
  // Tests whether a mode is present, not its value: mode 0 still means upper case.
  if (casingMode) tokens.ApplyCase(*casingMode);
  name.AssignFromIntermediate(tokens);
}

void CNameTokenizer::TokenizeName(const CParsedName& name, const CNameParseOptions& options,
                                  CIntermediateName& result) const {
  result.Clear();
  CNameTokenList scratch;
  Tokenize(name.GetSalutationText(), options, scratch);
  result.AppendSalutationTokens(scratch);
  // Tokenize appends, so without this the first name would also receive the salutation's tokens.
  scratch.Clear();
  Tokenize(name.GetFirstName(), options, scratch);
  result.AppendFirstNameTokens(scratch);
  scratch.Clear();
  Tokenize(name.GetMiddleName(), options, scratch);
  result.AppendMiddleNameTokens(scratch);
  scratch.Clear();
  Tokenize(name.GetLastName(), options, scratch);
  result.AppendLastNameTokens(scratch);
  scratch.Clear();
  Tokenize(name.GetSuffixText(), options, scratch);
  result.AppendSuffixTokens(scratch);
}

}  // namespace NameParsingModule
