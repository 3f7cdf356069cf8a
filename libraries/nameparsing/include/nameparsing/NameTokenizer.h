#pragma once
// Cuts one name part into tokens over the word map: words and separator
// characters in the order of the text, with runs of two or three words that
// form a key of the map joined into one token.

#include <string>

#include "nameparsing/NameToken.h"
#include "nameparsing/NameWordInfoMap.h"

namespace NameParsingModule {

class CParsedName;
class CIntermediateName;

class CNameTokenizer {
 public:
  // The map must outlive the tokenizer.
  explicit CNameTokenizer(const CNameWordInfoMap& map) : map_(&map) {}
  CNameTokenizer(const CNameTokenizer&) = delete;
  CNameTokenizer& operator=(const CNameTokenizer&) = delete;
  virtual ~CNameTokenizer() = default;

  // Appends the tokens of the text to the list (which is not cleared first).
  // An unbuilt map yields no token.
  void Tokenize(std::string text, CNameParseOptions options, CNameTokenList& tokens) const;
  // Tokenizes the five parts of the parsed name into the intermediate name.
  void TokenizeName(const CParsedName& name, const CNameParseOptions& options, CIntermediateName& result) const;

 private:
  const CNameWordInfoMap* map_;
};

// The text a part is tokenized from: blanks at both ends removed and the
// spellings of degrees and joint salutations rewritten.
std::string NormaliseNameText(std::string text);

}  // namespace NameParsingModule
