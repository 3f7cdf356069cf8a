#pragma once
// The building of one converted address from a LACSLink lookup: the address
// key whose digest the address filter table holds; the expansion of the
// candidates' number ranges into the addresses whose delivery-point digits
// are the lookup's; the filters that narrow several of them to one; and the
// composition of the winner with city, state, urbanization and delivery
// point.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "errorhandling/GenericError.h"
#include "lacslink/ContainerTables.h"
#include "lacslink/LookupRecords.h"
#include "lacslink/Sha256Key.h"

namespace AddressMatching::MatchingLogic {
class CMatchingInput;
class IDPVConfirmationLookup;
}  // namespace AddressMatching::MatchingLogic

namespace LACSLink {

class CLACSLinkEngine;

// The 64-bit number of an address (ZIP+4 through the LCD table, the last
// seven digits and last two letters of primary, designator and secondary)
// and its digest.
class CLACSLinkHashKey {
 public:
  explicit CLACSLinkHashKey(CLCDTable* lcdTable) : m_lcdTable(lcdTable) {}
  // Without an LCD table: type 5 and nothing changes.
  void Build(ErrorHandling::CGenericError& result, std::string zip9Text, std::string primary, std::string designator,
             std::string secondary);
  void TranslateZip(const std::string& zip9Text, std::string& out);
  static std::uint64_t ComputeNumber(const std::string& text, const std::string& prefix);

  CLCDTable* m_lcdTable;
  std::uint64_t m_number = 0;
  CSha256Key m_digest;
};

// The six parts of an address number: non-digits, digits, non-digits,
// digits, non-digits, non-digits.
struct CNumberParts {
  std::string part[6];
};

class CAddressBuilder {
 public:
  using AddressList = std::deque<CLACSLinkAddressRecord>;

  // Borrows tables 6, 0, 7, 2, 21, 22 and 23 of the engine. A missing one
  // (but the LCD table) gives type 7; Build then refuses every conversion.
  ErrorHandling::CGenericError LoadTables(CLACSLinkEngine& engine);
  // One conversion; true when exactly one address with street, city and
  // state was built into result.converted. dpvContext is the matching
  // module's input, handed to every DPV lookup as it came.
  bool Build(const AddressMatching::MatchingLogic::CMatchingInput& dpvContext, CLACSLinkLookupResult& result,
             AddressMatching::MatchingLogic::IDPVConfirmationLookup* dpvLookup);

  // Expansion.
  bool ExpandCandidate(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord cand);
  bool ExpandSingleAddress(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord& cand);
  bool ExpandPrimaryRange(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord& cand);
  bool ExpandSecondaryRange(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord& cand);
  bool ExpandPrimaryPattern(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord& cand);
  bool ExpandSecondaryPattern(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord& cand);
  bool ExpandRangePattern(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord& cand, const CNumberParts& low,
                          const CNumberParts& high, bool primarySide);
  void ExpandPattern(CLACSLinkAddressRecord& cand, std::uint32_t targetDigits, const std::string& first,
                     const std::string& second);
  static void SplitNumber(std::string text, CNumberParts& parts);
  static std::string MakeRangeText(const std::string& low, const std::string& high);
  void ApplyAddressHint(const CLACSLinkLookupResult& result, std::string& primary, std::string& secondary,
                        std::string& designator);
  static CLACSLinkAddressRecord MakeAddress(const CLACSLinkAddressRecord& cand, const std::string& primary,
                                            const std::string& secondary, const std::string& designator,
                                            std::uint8_t hintApplied);
  static CLACSLinkAddressRecord MakeAddressFromCandidate(const CLACSLinkAddressRecord& cand, const std::string& primary,
                                                         const std::string& secondary, std::uint8_t hintApplied);
  // Appends the address unless one with the same primary and secondary
  // number is listed; a candidate giving more addresses than a real range
  // can is a damaged record.
  void AddAddress(const CLACSLinkAddressRecord& record);

  // Filters: each returns the addresses it keeps, or its input when it
  // would keep none.
  static AddressList FilterPOBoxes(const AddressList& list);
  static AddressList FilterByHint(const CLACSLinkLookupResult& result, const AddressList& list);
  AddressList FilterByHashKey(const CLACSLinkLookupResult& result, const AddressList& list);
  bool IsHashKeyPresent(const CLACSLinkLookupResult& result, const std::string& primary, const std::string& designator,
                        const std::string& secondary);
  static AddressList FilterByDPV(const AddressMatching::MatchingLogic::CMatchingInput& dpvContext,
                                 const CLACSLinkLookupResult& result, const AddressList& list,
                                 AddressMatching::MatchingLogic::IDPVConfirmationLookup* dpvLookup);

  const AddressList& Addresses() const { return m_addresses; }

 private:
  bool BuildOnce(const AddressMatching::MatchingLogic::CMatchingInput& dpvContext, CLACSLinkLookupResult& result,
                 AddressMatching::MatchingLogic::IDPVConfirmationLookup* dpvLookup, std::set<std::string>& tried);
  bool ComposeOutput(CLACSLinkLookupResult& result);
  void ClearAddresses();
  std::uint32_t DigitsOf(const CLACSLinkAddressRecord& cand, bool highriseDefault, const std::string& primary,
                         const std::string& secondary) const;

  AddressList m_addresses;
  // The numbers of the listed addresses, so that a repeat is found at once.
  std::unordered_set<std::string> m_addressKeys;
  // Where the addresses of the candidate being expanded begin.
  std::size_t m_candidateFirst = 0;
  CLCDTable* m_lcdTable = nullptr;
  CCityStateLastLineTable* m_lastLineTable = nullptr;
  CLeftRightTable* m_leftRightTable = nullptr;
  CZIPToCityStateTable* m_zipCityStateTable = nullptr;
  CUrbanizationTable* m_urbanizationTable = nullptr;
  CAlternateElevenTable* m_alternateElevenTable = nullptr;
  CGenericFlatTable* m_hashFilterTable = nullptr;
  bool tablesLoaded_ = false;
};

}  // namespace LACSLink
