// The conversion of one lookup into one address: expansion, the filters
// that narrow several hits to one, the alternate-code retry and the
// composition of the winner.

#include "lacslink/AddressBuilder.h"

#include <string_view>

#include "lacslink/LACSLinkEngine.h"
#include "matchinglogic/DPVConfirmation.h"
#include "matchinglogic/DeliveryPointDigits.h"
#include "matchinglogic/MatchingInput.h"
#include "platform/ascii.h"

namespace LACSLink {

using ErrorHandling::CGenericError;

namespace {

// Narrows the candidate records of a lookup down to one converted address. BuildOnce expands each
// candidate into m_addresses, retries with an alternate eleven-digit code when that list stays
// empty, and sends a list of several through the filters in turn. A filter that would keep nothing
// returns its input, so filtering can shorten the list but not empty it. ComposeOutput runs only
// when exactly one address is left. LoadTables has to succeed before Build can convert, and
// m_addresses is working state that each pass clears.
constexpr std::string_view kBuilderPOBoxStreet = "PO BOX";
constexpr int kBuilderHashProbes = 9;

template <typename Table>
Table* BuilderTable(CLACSLinkEngine& engine, int number) {
  // A missing table and a table of another type both come out as null, so LoadTables needs only
  // one test for either case.
  return dynamic_cast<Table*>(engine.GetTable(number));
}

// The value text as eleven digits: ZIP+4 and the two delivery digits.
std::string BuilderElevenDigits(const CLACSLinkLookupResult& result) {
  std::string text = result.GetValueText();
  // The decimal text has lost its leading zeros, and the fixed positions depend on them:
  // 1001123412 becomes 01001123412, which is ZIP Code 01001, add-on 1234 and digits 12.
  if (text.size() < 11) text.insert(0, 11 - text.size(), '0');
  return text;
}

}  // namespace

// Keeps plain pointers to the engine's tables, so those tables must stay alive as long as the
// builder uses them.
CGenericError CAddressBuilder::LoadTables(CLACSLinkEngine& engine) {
  m_lcdTable = BuilderTable<CLCDTable>(engine, ContainerTable::kLcd);
  m_lastLineTable = BuilderTable<CCityStateLastLineTable>(engine, ContainerTable::kLastLine);
  m_leftRightTable = BuilderTable<CLeftRightTable>(engine, ContainerTable::kLeftRight);
  m_zipCityStateTable = BuilderTable<CZIPToCityStateTable>(engine, ContainerTable::kZipCityState);
  m_urbanizationTable = BuilderTable<CUrbanizationTable>(engine, ContainerTable::kUrbanizations);
  m_alternateElevenTable = BuilderTable<CAlternateElevenTable>(engine, ContainerTable::kAlternateEleven);
  m_hashFilterTable = BuilderTable<CGenericFlatTable>(engine, ContainerTable::kAddressFilter);
  tablesLoaded_ = m_lastLineTable != nullptr && m_leftRightTable != nullptr && m_zipCityStateTable != nullptr &&
                  m_urbanizationTable != nullptr && m_alternateElevenTable != nullptr && m_hashFilterTable != nullptr;
  if (tablesLoaded_) return CGenericError();
  return CGenericError::CGenericErrorWithTextAndCode(
      ErrorHandling::ErrorType::UnknownValue, "Address builder could not load appropriate data files during start up.",
      static_cast<std::int32_t>(0x80004005u));
}

bool CAddressBuilder::Build(const AddressMatching::MatchingLogic::CMatchingInput& dpvContext,
                            CLACSLinkLookupResult& result,
                            AddressMatching::MatchingLogic::IDPVConfirmationLookup* dpvLookup) {
  // Without its tables the builder converts nothing.
  if (!tablesLoaded_) return false;
  // The set lives for one call and is shared by all its retries.
  std::set<std::string> tried;
  return BuildOnce(dpvContext, result, dpvLookup, tried);
}

// Runs one pass and calls itself for an alternate code. The filters go on only while more than one
// address is left, and a list that is still ambiguous after the last one gives false instead of a
// guess.
bool CAddressBuilder::BuildOnce(const AddressMatching::MatchingLogic::CMatchingInput& dpvContext,
                                CLACSLinkLookupResult& result,
                                AddressMatching::MatchingLogic::IDPVConfirmationLookup* dpvLookup,
                                std::set<std::string>& tried) {
  ClearAddresses();
  for (const CLACSLinkAddressRecord& cand : result.candidates) {
    // One refused candidate ends the whole build, even when earlier candidates have already given
    // addresses.
    if (!ExpandCandidate(result, cand)) return false;
  }
  if (m_addresses.empty()) {
    // The alternate code of the value, once per code: codes that lead back
    // to each other end the retry.
    const std::string key = BuilderElevenDigits(result);
    if (!tried.insert(key).second) return false;
    std::string alternate;
    m_alternateElevenTable->FindByText(key, alternate);
    if (alternate.empty()) return false;
    // Changes the caller's result in place, so the retry compares against the alternate's digits
    // and the old value is not put back if the retry fails.
    result.SetValueFromText(alternate);
    return BuildOnce(dpvContext, result, dpvLookup, tried);
  }
  if (m_addresses.size() > 1) {
    m_addresses = FilterPOBoxes(m_addresses);
    m_addresses = FilterByHint(result, m_addresses);
    if (m_addresses.size() > 1) m_addresses = FilterByHashKey(result, m_addresses);
    if (m_addresses.size() > 1) m_addresses = FilterByDPV(dpvContext, result, m_addresses, dpvLookup);
    if (m_addresses.size() != 1) return false;
  }
  return ComposeOutput(result);
}

// Fills result.converted from the first address. The converted record is stored before the final
// test, so a caller must heed the return value: false can leave a record there without street,
// city or state.
bool CAddressBuilder::ComposeOutput(CLACSLinkLookupResult& result) {
  CLACSLinkAddressRecord r = m_addresses.front();
  std::string p = TrimmedText(r.primaryNumber);
  std::string s = TrimmedText(r.secondaryNumber);
  // A range record whose address came out without a primary number gives
  // no new address.
  if (!r.primaryLow.empty() && p.empty()) return false;
  // Hyphens go before zeros, because zeros behind a hyphen would otherwise stay. The test for an
  // empty number comes earlier, so a primary number of plain 0 passes it and is emptied only here.
  TrimLeftChar(p, '-');
  TrimLeftChar(p, '0');
  TrimLeftChar(s, '0');
  if (m_lastLineTable->ContainsText(r.lastLineKey)) {
    std::string t;
    m_lastLineTable->FindByText(r.lastLineKey, t);
    // The state is two characters at offset 6 and the city up to 28 at offset 21. A text shorter
    // than 21 characters would make substr throw.
    r.state = t.substr(6, 2);
    r.city = t.substr(21, 28);
  }
  std::string urbanization;
  if (m_urbanizationTable->ContainsText(result.zip4Text)) {
    m_urbanizationTable->FindByText(result.zip4Text, urbanization);
    if (!urbanization.empty()) r.urbanization = urbanization;
  }
  std::string d = r.secondaryDesignator;
  // An address that already needed the hint to match is left alone, or the hint would be added
  // twice.
  if (result.hintIndex != 0 && r.hintApplied == 0) ApplyAddressHint(result, p, s, d);
  r.primaryNumber = p;
  r.secondaryNumber = s;
  // Must be set before IsHighriseDefault, which looks at the designator: one supplied by the hint
  // means the record no longer counts as a default.
  r.secondaryDesignator = d;
  const bool h = r.IsHighriseDefault();
  const int dp = AddressMatching::MatchingLogic::DeliveryPointDigits(r.recordType, p, s, h);
  std::string code =
      std::to_string(dp) + std::to_string(AddressMatching::MatchingLogic::CheckDigit3(result.zip5, result.plus4, dp));
  // Digits 5 with check digit 7 give "57", padded to "057".
  if (code.size() < 3) code.insert(0, 3 - code.size(), '0');
  r.deliveryPoint = code;
  result.converted = r;
  return !r.streetName.empty() && !r.city.empty() && !r.state.empty();
}

// ---- filters

CAddressBuilder::AddressList CAddressBuilder::FilterPOBoxes(const AddressList& list) {
  // One address that is not a numbered box turns the filter off for the whole list. Otherwise the
  // highest box number wins, and the first of equals.
  for (const CLACSLinkAddressRecord& r : list) {
    if (TrimmedText(r.streetName) != kBuilderPOBoxStreet || !IsAllDigits(r.primaryNumber)) return list;
  }
  if (list.empty()) return list;
  const CLACSLinkAddressRecord* kept = &list.front();
  for (const CLACSLinkAddressRecord& r : list) {
    if (ParseUInt64OrZero(r.primaryNumber) > ParseUInt64OrZero(kept->primaryNumber)) kept = &r;
  }
  return AddressList{*kept};
}

CAddressBuilder::AddressList CAddressBuilder::FilterByHint(const CLACSLinkLookupResult& result,
                                                           const AddressList& list) {
  const std::string& hint = result.hintText;
  if (hint.empty()) return list;
  AddressList kept;
  for (const CLACSLinkAddressRecord& r : list) {
    if (r.hintApplied != 0) continue;
    const std::string t = TrimmedText(r.secondaryNumber.empty() ? r.primaryNumber : r.secondaryNumber);
    // Compares only as many end characters as the hint has: hint "12" keeps unit "312". The
    // primary number is used when there is no unit.
    const std::string tail = t.size() > hint.size() ? t.substr(t.size() - hint.size()) : t;
    if (tail == hint) kept.push_back(r);
  }
  return kept.empty() ? list : kept;
}

CAddressBuilder::AddressList CAddressBuilder::FilterByHashKey(const CLACSLinkLookupResult& result,
                                                              const AddressList& list) {
  AddressList kept;
  for (const CLACSLinkAddressRecord& r : list) {
    if (IsHashKeyPresent(result, r.primaryNumber, r.secondaryDesignator, r.secondaryNumber)) kept.push_back(r);
  }
  return kept.empty() ? list : kept;
}

bool CAddressBuilder::IsHashKeyPresent(const CLACSLinkLookupResult& result, const std::string& primary,
                                       const std::string& designator, const std::string& secondary) {
  CLACSLinkHashKey key(m_lcdTable);
  CGenericError error;
  // The first nine digits are the ZIP+4; the delivery digits stay out of the key.
  key.Build(error, BuilderElevenDigits(result).substr(0, 9), primary, designator, secondary);
  const auto& digest = key.m_digest.GetDigest();
  const std::uint32_t size = m_hashFilterTable->GetSize();
  bool present = false;
  for (int i = 0; i < kBuilderHashProbes; ++i) {
    // Probes start two bytes apart and read four, so neighbours overlap and the nine cover digest
    // bytes 0 to 19. One clear bit proves the key absent; nine set bits only make it likely.
    const auto [byte, bit] = ProbeOf(digest.data() + 2 * i, size);
    present = m_hashFilterTable->TestBit(byte, bit);
    if (!present) {
      // A clear bit and a failed read both look like false here, so the table's last error tells
      // them apart.
      if (m_hashFilterTable->GetLastError().IsError()) ThrowCorruptContainer();
      break;
    }
  }
  return present;
}

CAddressBuilder::AddressList CAddressBuilder::FilterByDPV(
    const AddressMatching::MatchingLogic::CMatchingInput& dpvContext, const CLACSLinkLookupResult& result,
    const AddressList& list, AddressMatching::MatchingLogic::IDPVConfirmationLookup* dpvLookup) {
  // Without a lookup the list stays as it is, and BuildOnce then gives up on several addresses.
  if (dpvLookup == nullptr || list.size() < 2) return list;
  AddressList kept;
  for (const CLACSLinkAddressRecord& r : list) {
    AddressMatching::MatchingLogic::CDPVQuery query;
    query.zip = result.zip4Text.substr(0, 5);
    query.addOn = result.zip4Text.substr(5, 4);
    query.primary = TrimmedText(r.primaryNumber);
    query.predirectional = TrimmedText(r.preDirectional);
    query.street = TrimmedText(r.streetName);
    query.suffix = TrimmedText(r.suffix);
    query.postdirectional = TrimmedText(r.postDirectional);
    query.unitNumber = TrimmedText(r.secondaryNumber);
    query.unitDesignator = TrimmedText(r.secondaryDesignator);
    query.recordLetter = r.recordTypeLetter;
    query.hasCarrierRoute = true;  // a ZIP+4 record of the data
    AddressMatching::MatchingLogic::CDPVResultBlock answer;
    dpvLookup->LookupDPV(dpvContext, query, answer);
    if (answer.confirmation == 'D' || answer.confirmation == 'S' || answer.confirmation == 'Y') kept.push_back(r);
  }
  return kept.empty() ? list : kept;
}

}  // namespace LACSLink
