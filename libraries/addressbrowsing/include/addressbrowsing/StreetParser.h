#pragma once
// Splits a typed street text into its predirectional, postdirectional and
// suffix words and the street name. Words the target already holds win over
// words found in the text.

#include "parsing/PhoneticTokenGroup.h"
#include "platform/cstring.h"

namespace AddressMatching::MatchingLogic {
class CMatchingOutput;
}
namespace AddressMatching::Parsing {
class CTokenListProcessor;
}

namespace AddressBrowsing {

class CAddressBrowserParser {
 public:
  CAddressBrowserParser() = default;
  virtual ~CAddressBrowserParser() = default;

  // A null processor writes nothing.
  virtual void Parse(const platform::CString& text, const AddressMatching::Parsing::CTokenListProcessor* processor,
                     AddressMatching::MatchingLogic::CMatchingOutput* target);
  // The remaining tokens, single-spaced, become the street name.
  void JoinRemainingTokens();

 private:
  // The written text of the token at the index; raises std::range_error for
  // an index outside the token list.
  const std::string& TokenText(int index) const;

  AddressMatching::Parsing::CPhoneticTokenGroup m_tokens;
  AddressMatching::MatchingLogic::CMatchingOutput* m_target = nullptr;
};

}  // namespace AddressBrowsing
