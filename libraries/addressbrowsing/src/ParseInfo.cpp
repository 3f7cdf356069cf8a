/*
 * Lets the typed input itself act as a browse item. It copies the query's input fields and full
 * state name when built, so later changes to the query do not reach it.
 */
#include "addressbrowsing/ParseInfo.h"

#include "BrowseWords.h"
#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/ZipQuery.h"
#include "matchinglogic/OutputCasing.h"

namespace AddressBrowsing {

CParseInfo::CParseInfo(CZipQuery& query)
    : AddressMatching::MatchingLogic::CMatchingInput(query), m_lastLineWord(query.m_stateFullName) {}

void CParseInfo::FillOutput(CBrowsingOutput& output, QueryPtr query) {
  output.m_primaryLow = PrimaryNumber;
  // Typed numbers are single values, so the high ends are emptied.
  output.m_primaryHigh.Empty();
  output.m_secondaryLow = UnitNumber;
  output.m_secondaryHigh.Empty();
  // Must come before the state name is handed to the output.
  AddressMatching::MatchingLogic::ApplyFieldCasing(PrefsOf(query), kStateNameCasing, m_lastLineWord.str());
  output.m_stateName = m_lastLineWord;
  CItemInfo::FillOutput(output, std::move(query));
}

void CParseInfo::FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr) {
  // Replaces the whole input, so fields filled in before this call are lost.
  input = static_cast<const AddressMatching::MatchingLogic::CMatchingInput&>(*this);
}

}  // namespace AddressBrowsing
