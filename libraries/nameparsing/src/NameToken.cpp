/*
 * Keeps each token's key in step with its text: setting or joining text recomputes the key, while
 * casing a list changes only the texts.
 */
#include "nameparsing/NameToken.h"

#include <utility>

#include "platform/text.h"

namespace NameParsingModule {

// "Ph.D." gives "PHD"; blanks stay, so joined words keep their separator.
std::string NameKeyOf(const std::string& text) {
  std::string key;
  key.reserve(text.size());
  for (char c : text) {
    if (c != '.') key += platform::ToUpperAscii(c);
  }
  return key;
}

void CNameToken::SetText(std::string text) {
  // The word information is left as it was, so it has to be set separately for the new text.
  text_ = std::move(text);
  UpdateKey();
}

void CNameToken::Clear() {
  text_.clear();
  key_.clear();
  wordInfo_.Clear();
}

void CNameToken::JoinWith(const CNameToken& next, const CNameWordInfo& info) {
  text_ += ' ';
  text_ += next.text_;
  wordInfo_ = info;
  // Runs after the text has grown: "Van" joined with "Der" gets the key "VAN DER".
  UpdateKey();
}

void CNameToken::JoinWithTwo(const CNameToken& next, const CNameToken& after, const CNameWordInfo& info) {
  text_ += ' ';
  text_ += next.text_;
  text_ += ' ';
  text_ += after.text_;
  wordInfo_ = info;
  UpdateKey();
}

void CNameTokenList::GetAt(int index, CNameToken& token) const {
  if (index < 0 || index >= GetCount()) {
    token.Clear();
    return;
  }
  token = tokens_[static_cast<std::size_t>(index)];
}

void CNameTokenList::ApplyCase(int mode) {
  for (CNameToken& token : tokens_) token.ApplyCase(mode);
}

}  // namespace NameParsingModule
