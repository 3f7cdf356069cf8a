/*
 * Gathers the ZIP+4 records that reach a location through its aliases and hands them to that
 * location's item. Process starts each read, and the reader calls back into the Filter overloads:
 * aliases are listed, locations lead to a further read, and records go to the target. The target
 * and the current alias are kept in members between callbacks, so one object can serve only one
 * Process call at a time.
 */
#include "addressbrowsing/LocationAliasProcessor.h"

#include "BrowseErrors.h"
#include "addressbrowsing/LocationItems.h"
#include "matchinglogic/MatchingModule.h"

namespace AddressBrowsing {

namespace DF = AddressMatching::DataFiles;

CLocationAliasProcessor::CLocationAliasProcessor(std::shared_ptr<AddressMatching::MatchingLogic::CMatchingModule> module)
    : m_module(std::move(module)) {}

CLocationAliasProcessor::~CLocationAliasProcessor() { m_target = nullptr; }

void CLocationAliasProcessor::Process(CMinusInfo* item, CZipQuery&) {
  m_target = item;
  if (item == nullptr || !m_module) return;
  try {
    DF::CZipPlus4DataInterface* reader = m_module->GetDataFiles().GetZipPlus4Reader();
    if (reader != nullptr) {
      reader->VisitAliases(*item, static_cast<DF::CAliasFilterInterface&>(*this));
      for (const DF::CAliasData& alias : m_aliases) {
        // Must be set before the visit, since the range test in the record callback reads it.
        m_currentAlias = alias;
        reader->VisitLocationsByKey(DF::CLocationMinusKey(m_currentAlias.locationKey),
                                    static_cast<DF::CBaseLocationFilterInterface&>(*this));
      }
    }
  } catch (...) {
    LogDroppedReadError("the ZIP+4 records of an alias location");
  }
  // Runs after a caught error too, so that the next call starts with an empty list.
  m_aliases.clear();
  m_target = nullptr;
}

void CLocationAliasProcessor::Filter(const DF::CAliasData& record) { m_aliases.push_back(record); }

void CLocationAliasProcessor::Filter(const DF::CLocationMinusData& record) {
  // Only locations of type 0 are followed to their records.
  if (record.locationType != 0 || !m_module) return;
  DF::CZipPlus4DataInterface* reader = m_module->GetDataFiles().GetZipPlus4Reader();
  if (reader != nullptr)
    reader->VisitZipPlus4Records(DF::CLocationMinusKey(record.locationKey),
                                 static_cast<DF::CPlus4FilterInterface&>(*this));
}

void CLocationAliasProcessor::Filter(const DF::CPlus4Data& record) {
  if (m_target != nullptr && IsInAliasRange(record))
    static_cast<DF::CPlus4FilterInterface&>(*m_target).Filter(record);
}

bool CLocationAliasProcessor::IsInAliasRange(const DF::CPlus4Data& record) const {
  try {
    const AddressMatching::DataTypes::CAddressRange& alias = m_currentAlias.range;
    const AddressMatching::DataTypes::CAddressRange& own = record.primaryRange;
    // An alias without a range covers the whole location.
    if (alias.IsEmpty()) return true;
    // An alias code of 0 puts no limit on odd or even numbers.
    if (alias.oddEvenCode != 0 && alias.oddEvenCode != own.oddEvenCode) return false;
    AddressMatching::DataTypes::CNumberMatch lowMatch;
    AddressMatching::DataTypes::CNumberMatch highMatch;
    // Both ends must match: an alias 100 to 198 takes a record 110 to 120 but not 190 to 210.
    return alias.MatchNumber(own.low, lowMatch) && alias.MatchNumber(own.high, highMatch);
  } catch (...) {
    return false;
  }
}

}  // namespace AddressBrowsing
