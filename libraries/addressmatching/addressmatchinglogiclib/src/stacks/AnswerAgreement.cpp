/*
 * Keeps a set of flags that tell in which components a group of address answers agrees. Component
 * flags start set and Compare clears those in which its pair differs, so running it over several
 * pairs gathers the differences of the whole group. At its end Compare derives the combined flags,
 * such as SameStreet, from the component flags. GetAmbiguityCode runs one comparison on a fresh
 * set and turns the first difference it meets into a code from 413 to 421.
 */
#include "matchinglogic/AnswerStack.h"

namespace AddressMatching::MatchingLogic {

void CAnswerAgreement::Reset() {
  for (std::uint8_t& flag : flags_) flag = 1;
  // The one flag that starts at zero: a set that has compared no pair does not claim the same
  // street and ZIP. Compare overwrites it.
  flags_[SameStreetAndZip] = 0;
}

bool CAnswerAgreement::All(std::initializer_list<int> flags) const {
  for (const int flag : flags) {
    if (!Get(flag)) return false;
  }
  return true;
}

bool CAnswerAgreement::AllComponents() const {
  if (!Get(PrimaryNumber)) return false;
  // The walk depends on the enumeration's order, since each flag numbered from Zip up to kCount
  // must be set. A flag added in that range becomes part of this test.
  for (int flag = Zip; flag < kCount; ++flag) {
    if (!Get(flag)) return false;
  }
  return true;
}

void CAnswerAgreement::Compare(const CAnswerCandidate& l, const CAnswerCandidate& r) {
  const DataFiles::CLocationMinusData& el = l.GetEffectiveLocation();
  const DataFiles::CLocationMinusData& er = r.GetEffectiveLocation();
  if (l.GetEffectivePrimaryNumber().Format() != r.GetEffectivePrimaryNumber().Format()) Clear(PrimaryNumber);
  if (l.Location().number24 != r.Location().number24) Clear(Zip);
  if (l.Record.addOnLow != r.Record.addOnLow) Clear(AddOnLow);
  if (el.firstWordId != er.firstWordId) Clear(Predirectional);
  if (el.secondWordId != er.secondWordId) Clear(Postdirectional);
  if (el.number16 != er.number16) Clear(Suffix);
  if (!(l.GetEffectiveStreetKeys() == r.GetEffectiveStreetKeys())) Clear(StreetName);
  if (l.Record.secondaryCode != r.Record.secondaryCode) Clear(SecondaryCode);
  if (l.UnitMatch.Format() != r.UnitMatch.Format()) Clear(SecondaryNumber);
  if (!(l.Record.nameKeys == r.Record.nameKeys)) Clear(RecordName);
  if (l.Record.firstKeyNumber != r.Record.firstKeyNumber) Clear(Urbanization);
  if (l.Record.carrierRoute != r.Record.carrierRoute) Clear(CarrierRoute);
  if (l.Location().recordNumber != r.Location().recordNumber) Clear(City);
  // Read from the right side alone, so swapping the arguments can change the result.
  // GetAmbiguityCode passes the newcomer there.
  if (!r.LocationMatch.ZipInInputCity) Clear(ZipInCity);

  // Has to follow the component tests, because each combined flag is worked out from them. A part
  // lost to an earlier pair keeps its combined flags at zero in later calls too.
  auto set = [this](int flag, std::initializer_list<int> parts) { flags_[flag] = All(parts) ? 1 : 0; };
  set(SameStreet, {Predirectional, StreetName, Urbanization, Suffix, Postdirectional, Zip});
  set(SameLocation, {Predirectional, StreetName, Urbanization, Postdirectional, Zip});
  set(SameButPredir, {StreetName, Suffix, Urbanization, Postdirectional, Zip});
  set(SameButZip, {Predirectional, StreetName, Urbanization, Suffix, Postdirectional});
  set(SameStreetAndZip, {Predirectional, StreetName, Suffix, Postdirectional, Zip});
}

// The order of the tests ranks the differences. A pair that differs in both ZIP and suffix gets
// 419, because Zip is tested before Suffix.
int GetAmbiguityCode(const CAnswerCandidate& stored, const CAnswerCandidate& newcomer) {
  CAnswerAgreement a;
  a.Compare(stored, newcomer);
  using F = CAnswerAgreement;
  if (!a.Get(F::Urbanization)) return 421;
  if (!a.Get(F::ZipInCity)) return 420;
  if (!a.Get(F::Zip)) return 419;
  // A differing suffix gives 417 when both directionals agree and 418 when a directional differs
  // as well.
  if (a.Get(F::Predirectional) && a.Get(F::Postdirectional)) {
    if (!a.Get(F::Suffix)) return 417;
  } else if (!a.Get(F::Suffix)) {
    return 418;
  }
  if (!a.Get(F::Predirectional)) return 415;
  if (!a.Get(F::Postdirectional)) return 416;
  return a.Get(F::AddOnLow) ? 413 : 414;
}

}  // namespace AddressMatching::MatchingLogic
