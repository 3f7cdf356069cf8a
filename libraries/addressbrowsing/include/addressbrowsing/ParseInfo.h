#pragma once
// The browse item that stands for the parsed input itself: a copy of the
// query's input as prepared, which fills a matching input back exactly as it
// was and writes the typed numbers and the state word into an answer.

#include "addressbrowsing/ItemInfo.h"
#include "matchinglogic/MatchingInput.h"

namespace AddressBrowsing {

class CParseInfo : public CItemInfo, public AddressMatching::MatchingLogic::CMatchingInput {
 public:
  explicit CParseInfo(CZipQuery& query);

  void FillOutput(CBrowsingOutput& output, QueryPtr query) override;
  // The whole record becomes the item's copy.
  void FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) override;

  // Cased in place by each FillOutput.
  CString m_lastLineWord;
};

}  // namespace AddressBrowsing
