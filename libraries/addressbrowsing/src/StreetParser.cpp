/*
 * Splits a typed street into directionals, suffix and name by taking flagged tokens off both ends.
 * Parse keeps the target only for the length of the call, and what is left of the tokens is joined
 * into the street name. Fields the target already holds are not replaced, apart from the street
 * name.
 */
#include "addressbrowsing/StreetParser.h"

#include <stdexcept>

#include "generalcode/StringUtilities.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/TokenListProcessor.h"

namespace AddressBrowsing {

void CAddressBrowserParser::Parse(const platform::CString& text,
                                  const AddressMatching::Parsing::CTokenListProcessor* processor,
                                  AddressMatching::MatchingLogic::CMatchingOutput* target) {
  m_target = target;
  if (processor != nullptr && target != nullptr) {
    m_tokens.Clear();
    processor->Tokenize(text.str(), m_tokens);
    if (m_tokens.GetCount() > 0 && target->PreDirectional.empty() && m_tokens.GetFirstToken().HasSemanticFlag9()) {
      target->PreDirectional = TokenText(0);
      m_tokens.RemoveTokenAt(0);
    }
    // The trailing directional goes before the suffix, since both tests look at the last token.
    // With N and W flagged as directionals and ST as a suffix, N MAIN ST W gives up N, W and ST in
    // turn and leaves MAIN.
    if (m_tokens.GetCount() > 0 && target->PostDirectional.empty() && m_tokens.GetLastToken().HasSemanticFlag9()) {
      target->PostDirectional = TokenText(m_tokens.GetCount() - 1);
      m_tokens.RemoveTokenAt(m_tokens.GetCount() - 1);
    }
    if (m_tokens.GetCount() > 0 && target->Suffix.empty() && m_tokens.GetLastToken().HasSemanticFlag7()) {
      target->Suffix = TokenText(m_tokens.GetCount() - 1);
      m_tokens.RemoveTokenAt(m_tokens.GetCount() - 1);
    }
    JoinRemainingTokens();
  }
  m_target = nullptr;
}

void CAddressBrowserParser::JoinRemainingTokens() {
  // When each token has been taken, the street name of the target keeps its old value.
  if (m_tokens.GetCount() == 0 || m_target == nullptr) return;
  platform::CString name;
  for (int i = 0; i < m_tokens.GetCount(); ++i) GeneralCode::AppendWordWithSpace(name, platform::CString(TokenText(i)));
  m_target->StreetName = name.str();
}

const std::string& CAddressBrowserParser::TokenText(int index) const {
  if (index < 0 || index >= m_tokens.GetCount()) throw std::range_error("Out of range index on token list.");
  return m_tokens.GetAt(index).GetInputText();
}

}  // namespace AddressBrowsing
