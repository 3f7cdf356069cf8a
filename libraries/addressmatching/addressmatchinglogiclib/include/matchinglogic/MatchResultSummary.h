#pragma once
// The summary of one address's match: result code, match type and one byte
// per yes-or-no fact of the answer. The tasks keep one per address, count it
// in their statistics and store it as a match code word.

#include <cstdint>

namespace AddressMatching::MatchingLogic {

class CMatchResultSummary {
 public:
  // Every field at its initial value: result code -1, match type 17 (none),
  // DPV confirmation a blank, every flag byte 0.
  CMatchResultSummary& Init() {
    *this = CMatchResultSummary();
    return *this;
  }
  void Reset() { *this = CMatchResultSummary(); }

  // With a carrier route, the letter (F, G, H, P, R, S) of the match type's
  // record type, a blank for a match type outside 0-16; without one, a blank.
  char GetRecordTypeLetter() const;

  // The match type is also called the result type.
  std::int32_t GetResultType() const { return matchType_; }
  void SetResultType(std::int32_t value) { matchType_ = value; }

  std::uint8_t GetCoded() const { return coded_; }
  void SetCoded(std::uint8_t value) { coded_ = value; }
  std::int32_t GetResultCode() const { return resultCode_; }
  void SetResultCode(std::int32_t value) { resultCode_ = value; }
  std::int32_t GetMatchType() const { return matchType_; }
  void SetMatchType(std::int32_t value) { matchType_ = value; }
  std::uint8_t GetLACSCoded() const { return lacsCoded_; }
  void SetLACSCoded(std::uint8_t value) { lacsCoded_ = value; }
  std::uint8_t GetEWSCoded() const { return ewsCoded_; }
  void SetEWSCoded(std::uint8_t value) { ewsCoded_ = value; }
  std::uint8_t GetHasCarrierRoute() const { return hasCarrierRoute_; }
  void SetHasCarrierRoute(std::uint8_t value) { hasCarrierRoute_ = value; }
  std::uint8_t GetHasZipPlus4() const { return hasZipPlus4_; }
  void SetHasZipPlus4(std::uint8_t value) { hasZipPlus4_ = value; }
  std::uint8_t GetHasLotNumber() const { return hasLotNumber_; }
  void SetHasLotNumber(std::uint8_t value) { hasLotNumber_ = value; }
  std::uint8_t GetDPVCoded() const { return dpvCoded_; }
  void SetDPVCoded(std::uint8_t value) { dpvCoded_ = value; }
  std::uint8_t GetDPVPBSA() const { return dpvPbsa_; }
  void SetDPVPBSA(std::uint8_t value) { dpvPbsa_ = value; }
  std::uint8_t GetDPVCMRA() const { return dpvCmra_; }
  void SetDPVCMRA(std::uint8_t value) { dpvCmra_ = value; }
  std::uint8_t GetDPVVacant() const { return dpvVacant_; }
  void SetDPVVacant(std::uint8_t value) { dpvVacant_ = value; }
  std::uint8_t GetDPVNoStat() const { return dpvNoStat_; }
  void SetDPVNoStat(std::uint8_t value) { dpvNoStat_ = value; }
  std::uint8_t GetDPVDrop() const { return dpvDrop_; }
  void SetDPVDrop(std::uint8_t value) { dpvDrop_ = value; }
  std::uint8_t GetDPVNonDeliveryDay() const { return dpvNonDeliveryDay_; }
  void SetDPVNonDeliveryDay(std::uint8_t value) { dpvNonDeliveryDay_ = value; }
  char GetDPVConfirmation() const { return dpvConfirmation_; }
  void SetDPVConfirmation(char value) { dpvConfirmation_ = value; }
  std::uint8_t GetDPVThrowback() const { return dpvThrowback_; }
  void SetDPVThrowback(std::uint8_t value) { dpvThrowback_ = value; }
  std::uint8_t GetDPVDoorNotAccessible() const { return dpvDoorNotAccessible_; }
  void SetDPVDoorNotAccessible(std::uint8_t value) { dpvDoorNotAccessible_ = value; }
  std::uint8_t GetDPVNoSecureLocation() const { return dpvNoSecureLocation_; }
  void SetDPVNoSecureLocation(std::uint8_t value) { dpvNoSecureLocation_ = value; }
  std::uint8_t GetDSFEducational() const { return dsfEducational_; }
  void SetDSFEducational(std::uint8_t value) { dsfEducational_ = value; }
  std::uint8_t GetDSFBusiness() const { return dsfBusiness_; }
  void SetDSFBusiness(std::uint8_t value) { dsfBusiness_ = value; }
  std::uint8_t GetDSFSeasonal() const { return dsfSeasonal_; }
  void SetDSFSeasonal(std::uint8_t value) { dsfSeasonal_ = value; }
  std::uint8_t GetDSFLACS() const { return dsfLacs_; }
  void SetDSFLACS(std::uint8_t value) { dsfLacs_ = value; }
  std::uint8_t GetResidential() const { return residential_; }
  void SetResidential(std::uint8_t value) { residential_ = value; }
  std::uint8_t GetLACSLinkConverted() const { return lacsLinkConverted_; }
  void SetLACSLinkConverted(std::uint8_t value) { lacsLinkConverted_ = value; }
  std::uint8_t GetSuiteLinkMatched() const { return suiteLinkMatched_; }
  void SetSuiteLinkMatched(std::uint8_t value) { suiteLinkMatched_ = value; }

 private:
  std::uint8_t coded_ = 0;
  std::int32_t resultCode_ = -1;
  std::int32_t matchType_ = 17;
  std::uint8_t lacsCoded_ = 0;
  std::uint8_t ewsCoded_ = 0;
  std::uint8_t hasCarrierRoute_ = 0;
  std::uint8_t hasZipPlus4_ = 0;
  std::uint8_t hasLotNumber_ = 0;
  std::uint8_t dpvCoded_ = 0;
  std::uint8_t dpvPbsa_ = 0;
  std::uint8_t dpvCmra_ = 0;
  std::uint8_t dpvVacant_ = 0;
  std::uint8_t dpvNoStat_ = 0;
  std::uint8_t dpvDrop_ = 0;
  std::uint8_t dpvNonDeliveryDay_ = 0;
  char dpvConfirmation_ = ' ';
  std::uint8_t dpvThrowback_ = 0;
  std::uint8_t dpvDoorNotAccessible_ = 0;
  std::uint8_t dpvNoSecureLocation_ = 0;
  std::uint8_t dsfEducational_ = 0;
  std::uint8_t dsfBusiness_ = 0;
  std::uint8_t dsfSeasonal_ = 0;
  std::uint8_t dsfLacs_ = 0;
  std::uint8_t residential_ = 0;
  std::uint8_t lacsLinkConverted_ = 0;
  std::uint8_t suiteLinkMatched_ = 0;
};

}  // namespace AddressMatching::MatchingLogic
