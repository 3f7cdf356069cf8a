/*
 * Decides whether an input line reads as a last line: it has a matching name entry, or its tokens
 * are no more than two flag 9 words and one flag 7 word.
 */
#include <algorithm>

#include "datafiles/LastLineInfo.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/ParsedAddressInterface.h"
#include "parsing/PhoneticTokenGroup.h"

namespace AddressMatching::MatchingLogic {

bool CZip4CandidateMatcher::IsLastLineLike(CParsedAddressInterface& parser,
                                           const DataFiles::CLastLineInterface& lastLine, int line) {
  if (lastLine.HasNameEntryWithValue(line)) return true;
  const Parsing::CPhoneticTokenGroup& tokens = parser.GetLineTokens(line);
  int directionalWords = 0;
  int suffixWord = 0;
  for (int i = 0; i < tokens.GetCount(); ++i) {
    if (tokens.GetAt(i).HasSemanticFlag9()) directionalWords = std::min(directionalWords + 1, 2);
    if (tokens.GetAt(i).HasSemanticFlag7()) suffixWord = 1;
  }
  // Three flag 9 words fail, since 3 != 2; a line without tokens passes, since 0 == 0.
  return tokens.GetCount() == directionalWords + suffixWord;
}

}  // namespace AddressMatching::MatchingLogic
